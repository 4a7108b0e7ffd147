/*
 * Turns each request on a handle into a scheduler call by sequence id, made only after the weak
 * owner reference is checked again, so a handle can outlive its component.
 */
#include "engine/core/SequenceHandle.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SequenceHandle::SequenceHandle(Component& owner) : owner_(&owner), bound_(true) {}
SequenceHandle::SequenceHandle(Component& owner, SequenceId id)
    : owner_(&owner), id_(id), bound_(true) {}

// The source ends up like a default-constructed handle: unbound and idle, so a later Restart on it
// warns instead of starting anything.
SequenceHandle::SequenceHandle(SequenceHandle&& other) noexcept
    : owner_(std::exchange(other.owner_, {})),
      id_(std::exchange(other.id_, 0)),
      bound_(std::exchange(other.bound_, false)) {}

SequenceHandle& SequenceHandle::operator=(SequenceHandle&& other) noexcept {
  if (this != &other) {
    owner_ = std::exchange(other.owner_, {});
    id_ = std::exchange(other.id_, 0);
    bound_ = std::exchange(other.bound_, false);
  }
  return *this;
}

Component* SequenceHandle::LiveOwner() const {
  Component* owner = owner_.get();
  return owner && owner->gameObject_ ? owner : nullptr;
}

bool SequenceHandle::running() const {
  Component* owner = LiveOwner();
  return id_ != 0 && owner && owner->engine().sequences().IsRunning(id_);
}

void SequenceHandle::Stop() {
  if (Component* owner = LiveOwner(); owner && id_ != 0) owner->engine().sequences().Stop(id_);
  id_ = 0;
}

void SequenceHandle::Restart(Sequence sequence, std::string_view name) {
  // Must come before id_ is overwritten below, or the old sequence would run on with no handle to
  // stop it.
  Stop();
  Component* owner = owner_.get();
  if (!owner) {
    // The weak reference is null both for a destroyed owner and for one never given; bound_ tells
    // them apart, and only the second warns.
    if (!bound_ && sequence.valid()) {
      log::Warn("sequence '{}' not started: its handle has no component",
                SequenceName(sequence.function()));
    }
    return;
  }
  id_ = owner->StartSequence(std::move(sequence), name).id_;
}

}  // namespace engine
