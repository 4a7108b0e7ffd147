#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// One pointer event (down, up, click, drag) for the first touch or the mouse, as the
/// EventSystem delivers it to `Component::OnPointerDown/Up/Click` and to scroll views.
///
/// An event goes to every enabled component of the object under the pointer, then up the
/// parents (UI: up to the canvas object) until a component calls `Use()`. Hooks receive the
/// event const; `Use()` is const too, marking only the delivery state.
struct PointerEvent {
  int pointerId = 0;                   // finger id, 0 for the mouse
  Vec2 position{0.0f};                 // screen pixels, origin bottom-left
  Vec2 pressPosition{0.0f};            // where the press began
  Vec2 delta{0.0f};                    // movement since the previous event of this press
  Vec2 worldPosition{0.0f};            // position on the main camera's plane (world objects only)
  GameObject* pointerPress = nullptr;  // object that took the press (null during the down)
  GameObject* pointerCurrentRaycast = nullptr;  // object under the pointer now
  bool overUi = false;    // the press went to a UI element, not a world object
  bool dragging = false;  // a scroll view took over this press

  /// Marks the event handled: delivery stops after the current object.
  void Use() const { used_ = true; }
  bool used() const { return used_; }
  /// Clears the handled mark before the event is delivered again.
  void Reset() const { used_ = false; }

 private:
  mutable bool used_ = false;
};

}  // namespace engine
