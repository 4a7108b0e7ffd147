#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceHandle.h"

namespace engine {

class Engine;
class Fields;
class GameObject;
class Transform;
struct PointerEvent;
class Collider2D;

/// Base of every scene-object behaviour.
///
/// Lifecycle contract (tested by a component that records its calls):
/// - `Awake` once, when the object is first active in the hierarchy (at creation for an
///   active object, otherwise at its first activation). Components of an object being
///   created are all bound before any of them gets `Awake`.
/// - `OnEnable` right after `Awake`, and whenever the component or its object becomes
///   active again; `OnDisable` whenever it stops being active, and before `OnDestroy`.
/// - `Start` once, before the component's first `Update`, in the frame's start phase; a
///   component made during an update gets its `Start` and first `Update` next frame.
/// - `FixedUpdate`, `Update`, `LateUpdate` only while the component is enabled and its
///   object active in the hierarchy.
/// - Deactivating the object or destroying the component ends every sequence it owns;
///   disabling the component alone does not (sequences belong to the object's life).
/// - `OnDestroy` once, when the component or its object is destroyed, if it was awoken.
class Component : public Object {
 public:
  /// What the frame loop's own passes look for, known without a cast.
  enum class Kind : std::uint8_t { Plain, Renderer, Camera };

  Component();
  ~Component() override;

  Kind kind() const { return kind_; }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  /// Starts a sequence owned by this component; it runs at once up to its first wait.
  /// Log lines name it after its function ("Shooter::Reload"); pass `name` only where a
  /// test or a report needs another. The handle may be dropped (the sequence runs on) or
  /// kept to stop or restart it; on an inactive object nothing runs and it reads as idle.
  SequenceHandle StartSequence(Sequence sequence, std::string_view name = {});
  void StopAllSequences();

  /// For an object a pool switched off and hands out again: `Start` runs once more after the
  /// component's next activation, as for a new component. No effect on an active component.
  void StartAgainWhenEnabled() {
    if (!isActiveAndEnabled()) started_ = false;
  }

  /// Binds the component's fields by name; one function serves loading and inspection.
  virtual void Bind(Fields& fields);
  /// The registered class name (set by the registry when the component is created).
  const std::string& typeName() const { return typeName_; }

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame hooks. These defaults note that the component has no hook of its own, and the
  // engine's passes skip it from then on: most components of a scene (every marble's sprite
  // and effects) have none, and a virtual call each, three times a frame, added up. An
  // override must not call these.
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Pointer events on the object's collider or UI rectangle.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  // 2D trigger contacts.
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  // Application events, delivered to every active and enabled component.
  /// The application goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// The application window gains (true) or loses (false) the focus.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  /// The program is about to end; the last chance to keep what must last.
  virtual void OnApplicationQuit() {}
  /// The window, and so the game's screen, changed size; sent before the frame that first
  /// draws at the new size.
  virtual void OnScreenResized() {}
  /// A renderer of this object stopped being seen by every camera.
  virtual void OnBecameInvisible() {}
  virtual void OnBecameVisible() {}

 protected:
  explicit Component(Kind kind);

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentRegistry;
  friend class SequenceHandle;

  static constexpr std::uint8_t kIdleFixedUpdate = 1;
  static constexpr std::uint8_t kIdleUpdate = 2;
  static constexpr std::uint8_t kIdleLateUpdate = 4;

  GameObject* gameObject_ = nullptr;
  Kind kind_ = Kind::Plain;
  std::uint8_t idleHooks_ = 0;  // the kIdle* hooks found to be the defaults
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and no OnDisable since
  bool destroyed_ = false;
  bool destroyPending_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

// Inline: game code asks for its transform many times a frame per object.
inline Transform& Component::transform() const {
  return gameObject_->transform();
}
inline Engine& Component::engine() const {
  return gameObject_->engine();
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
