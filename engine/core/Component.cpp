/*
 * Handles a component's enabled switch and its sequences, both of which take effect only while the
 * owning object is active in the hierarchy.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"

namespace engine {

Component::Component() = default;
Component::Component(Kind kind) : kind_(kind) {}
Component::~Component() = default;

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Here only the flag changes; no hook runs.
  if (!gameObject_ || gameObject_->awakeHeld_ || !gameObject_->activeInHierarchy()) return;
  if (enabled) {
    gameObject_->AwakeAndEnable(*this);
  } else if (enabledCalled_) {
    // Cleared before the hook, so code called from OnDisable already sees it as delivered.
    enabledCalled_ = false;
    OnDisable();
  }
}

SequenceHandle Component::StartSequence(Sequence sequence, std::string_view name) {
  // The handle returned here has no sequence behind it.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return SequenceHandle(*this);
  return SequenceHandle(*this, engine().sequences().Start(this, std::move(sequence), name));
}

void Component::StopAllSequences() {
  if (gameObject_) engine().sequences().StopAll(this);
}

void Component::Bind(Fields&) {}

}  // namespace engine
