#pragma once

#include <functional>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Component;
class Engine;
class GameObject;
namespace ui {
class ScrollRect;
}

/// Turns the first touch (or the mouse) into pointer events, once a frame in DispatchInput.
///
/// The pointer goes to the topmost UI raycast target under it: canvases by sorting order,
/// highest first, and within a canvas the element drawn last. When no UI takes it, it goes to
/// the world object that `worldPicker` finds at the point on the main camera's plane.
/// Events: OnPointerDown to the object under the press; OnPointerUp to the object that took
/// the press; OnPointerClick too when released over that object (or a child of it). Each goes
/// to the object's enabled components and on up the parents (for UI, up to the canvas
/// object) until a component calls `Use()`; the object where the down was used (else the one
/// hit) is the one that took the press. A scroll view above the pressed element takes the
/// press over once the pointer moves `dragThreshold` pixels: the pressed object gets its
/// OnPointerUp at once and no click, and the scroll view follows the pointer until release.
///
/// Create one per engine and register it (`engine.AddSystem(&events)`); the owner removes it
/// before destroying it while the engine lives.
class EventSystem final : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The most recently made event system still alive, or null.
  static EventSystem* current();
  /// `current()->IsPointerOverGameObject()`, false without an event system.
  static bool PointerOverUi();

  /// The world object at a world point, set by the physics layer (a collider overlap-point
  /// query). The default finds nothing, so without physics only UI gets the pointer.
  std::function<GameObject*(Vec2 worldPoint)> worldPicker = [](Vec2) -> GameObject* {
    return nullptr;
  };

  /// Pixels the pointer must move from the press before a scroll view takes it over.
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels > 0.0f ? pixels : 0.0f; }

  /// Whether this frame's pointer (pressed, held or released this frame) is over a UI
  /// raycast target, as found when input was dispatched (before any handler ran, so a click
  /// that closes a popup still counts as over UI for the rest of the frame).
  bool IsPointerOverGameObject() const { return overUi_ != nullptr; }
  /// That UI object, or null.
  GameObject* uiObjectUnderPointer() const { return overUi_.get(); }
  /// The topmost UI raycast target at a screen point now (pixels, origin bottom-left).
  GameObject* RaycastUi(Vec2 screenPoint) const;
  /// The object that took the current press, or null.
  GameObject* pressedObject() const { return press_.get(); }
  /// Whether a scroll view is following the pointer.
  bool dragging() const { return dragging_; }

  void DispatchInput() override;

 private:
  void BeginPress(Vec2 position, int pointerId);
  void MovePress(Vec2 position);
  void EndPress(Vec2 position);
  void ResetPress();
  GameObject* PickWorld(Vec2 screenPoint, Vec2& worldPoint) const;
  PointerEvent MakeEvent(Vec2 position) const;

  Engine& engine_;
  float dragThreshold_ = 10.0f;
  WeakRef<GameObject> overUi_;

  // The press in progress.
  bool pressActive_ = false;
  bool pressOnUi_ = false;
  bool eligibleForClick_ = false;
  bool dragging_ = false;
  int pointerId_ = 0;
  Vec2 pressPosition_{0.0f};
  Vec2 lastPosition_{0.0f};
  WeakRef<GameObject> press_;
  WeakRef<ui::ScrollRect> scroll_;
};

}  // namespace engine
