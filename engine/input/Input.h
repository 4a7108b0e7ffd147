#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};  // screen pixels, origin at the bottom-left corner
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : std::uint8_t { Escape, Space, Return, Left, Right, Up, Down, Count };

/// A raw event from the backend or an input script. Positions are screen pixels with the
/// origin at the bottom-left corner (backends convert from their own).
struct InputEvent {
  enum class Type : std::uint8_t { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp };
  Type type = Type::TouchDown;
  int finger = 0;  // 0 for the mouse
  Vec2 position{0.0f};
  Key key = Key::Escape;
};

/// Touches and keys of the current frame. Backends push events as they arrive; the frame
/// loop turns them into this frame's state at its start. Escape is the platform's back key.
/// With multi-touch off (the default) only the first finger down is seen.
class Input final {
 public:
  /// Sees every pushed event first; an event it returns false for is dropped. Runs are
  /// recorded and replayed through it.
  using PushFilter = std::function<bool(const InputEvent&)>;

  void Push(const InputEvent& e) {
    if (pushFilter_ && !pushFilter_(e)) return;
    queued_.push_back(e);
  }
  void SetPushFilter(PushFilter filter) { pushFilter_ = std::move(filter); }
  /// Applies the events queued since the last frame.
  void BeginFrame();

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[static_cast<std::size_t>(i)]; }

  bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame_; }
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame_; }
  Vec2 mousePosition() const { return pointer_; }

  bool GetKeyDown(Key k) const { return keyDown_[static_cast<std::size_t>(k)]; }
  bool GetKey(Key k) const { return keyHeld_[static_cast<std::size_t>(k)]; }
  bool GetKeyUp(Key k) const { return keyUp_[static_cast<std::size_t>(k)]; }

  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

  static bool ParseKey(std::string_view name, Key& out);

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  PushFilter pushFilter_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> applying_;
  std::vector<Touch> touches_;
  Vec2 pointer_{0.0f};
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  int primaryFinger_ = -1;
  bool multiTouch_ = false;
  std::array<bool, kKeys> keyDown_{}, keyHeld_{}, keyUp_{};
};

}  // namespace engine
