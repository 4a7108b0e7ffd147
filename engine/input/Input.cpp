/*
 * Turns the events queued since the last frame into the state the getters read. BeginFrame first
 * clears what lasted one frame, then applies the queue in arrival order, so several events can
 * merge into one frame's state. The first finger down becomes primary and drives the pointer and
 * the pressed, held and released flags until it lifts.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
  // Touches that ended last frame are gone; the rest stand still unless moved again.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended ||
                                         t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2{0.0f};
  }
  pressedThisFrame_ = releasedThisFrame_ = false;
  keyDown_.fill(false);
  keyUp_.fill(false);

  applying_.swap(queued_);
  queued_.clear();
  for (const InputEvent& e : applying_) {
    switch (e.type) {
      case InputEvent::Type::KeyDown:
        // A repeated KeyDown for a held key is not a new press. Down then up in one batch leaves
        // keyDown_ and keyUp_ true and keyHeld_ false.
        if (!keyHeld_[static_cast<std::size_t>(e.key)])
          keyDown_[static_cast<std::size_t>(e.key)] = true;
        keyHeld_[static_cast<std::size_t>(e.key)] = true;
        continue;
      case InputEvent::Type::KeyUp:
        keyHeld_[static_cast<std::size_t>(e.key)] = false;
        keyUp_[static_cast<std::size_t>(e.key)] = true;
        continue;
      default:
        break;
    }
    if (!multiTouch_ && primaryFinger_ >= 0 && e.finger != primaryFinger_) continue;
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.finger; });
    switch (e.type) {
      case InputEvent::Type::TouchDown:
        if (it == touches_.end()) {
          touches_.push_back({e.finger, e.position, Vec2{0.0f}, TouchPhase::Began});
        } else {
          it->phase = TouchPhase::Began;
          it->position = e.position;
        }
        if (primaryFinger_ < 0) primaryFinger_ = e.finger;
        if (e.finger == primaryFinger_) {
          held_ = true;
          pressedThisFrame_ = true;
          pointer_ = e.position;
        }
        break;
      case InputEvent::Type::TouchMove:
        if (it != touches_.end()) {
          // Deltas add up over the batch: moves from x 10 to 14 and then to 20 give 4 + 6 = 10.
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          // Began outlasts a move in the same batch, so a reader still sees the touch start.
          if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
        // With no primary finger, moves still carry the pointer, as a hovering mouse does.
        if (e.finger == primaryFinger_ || primaryFinger_ < 0) pointer_ = e.position;
        break;
      case InputEvent::Type::TouchUp:
        if (it != touches_.end()) {
          it->position = e.position;
          it->phase = TouchPhase::Ended;
        }
        if (e.finger == primaryFinger_) {
          held_ = false;
          releasedThisFrame_ = true;
          pointer_ = e.position;
          primaryFinger_ = -1;
        }
        break;
      default:
        break;
    }
  }
  applying_.clear();
}

// Matching is exact and case-sensitive; out keeps its value when the name is unknown.
bool Input::ParseKey(std::string_view name, Key& out) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {
      {"escape", Key::Escape}, {"back", Key::Escape}, {"space", Key::Space},
      {"return", Key::Return}, {"left", Key::Left},   {"right", Key::Right},
      {"up", Key::Up},         {"down", Key::Down}};
  for (const auto& [n, k] : kNames) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

}  // namespace engine
