/*
 * Drives the engine without a window, taking time from the frame number and input from a script.
 * Start must set the Screen size before PumpEvents can map scripted window positions to screen
 * positions, and Resize keeps the two in step. After a frame, EndFrame passes each screenshot due
 * on it to the capture callback and counts those that fail.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

bool HeadlessBackend::Start(Engine&, std::string*) {
  Screen::SetWindowSize(width_, height_);
  return true;
}

void HeadlessBackend::Resize(Engine& engine, int width, int height) {
  width_ = width;
  height_ = height;
  if (Screen::SetWindowSize(width_, height_)) engine.SendAppEvent(Engine::AppEvent::ScreenResized);
}

void HeadlessBackend::PumpEvents(Engine& engine, std::uint64_t frame) {
  Input& input = engine.input();
  script_.Take(frame, [&](InputEvent e) {
    using Type = InputEvent::Type;
    if (e.type == Type::TouchDown) {
      const std::optional<Vec2> onScreen = Screen::WindowToScreen(e.position);
      if (!onScreen) {
        pressedOnBar_.insert(e.finger);
        return;
      }
      // A new press on the screen also clears a mark left by an earlier press that had no release.
      pressedOnBar_.erase(e.finger);
      e.position = *onScreen;
    } else if (e.type == Type::TouchMove || e.type == Type::TouchUp) {
      if (pressedOnBar_.contains(e.finger)) {
        if (e.type == Type::TouchUp) pressedOnBar_.erase(e.finger);
        return;
      }
      // A drag that began on the screen may wander onto a bar, so it is clamped and its release
      // still arrives.
      e.position = Screen::WindowToScreenClamped(e.position);
    }
    input.Push(e);
  });
}

GameClock::Nanos HeadlessBackend::Now(std::uint64_t frame) {
  // Frame n starts at n/60 s exactly; integer division keeps every whole second exact.
  return static_cast<GameClock::Nanos>(frame) * GameClock::kSecond / 60;
}

void HeadlessBackend::EndFrame(Engine& engine, std::uint64_t frame) {
  for (const Screenshot& s : shots_) {
    if (s.frame != frame) continue;
    // Remains the logged reason when no capture callback is set.
    std::string err = "screenshots are not available in this build";
    if (!capture_ || !capture_(engine, width_, height_, s.path, &err)) {
      log::Error("[Headless] - [Screenshot] - frame {}: {}", frame, err);
      ++failedShots_;
    } else {
      log::Info("[Headless] - [Screenshot] - frame {} written to {}", frame, s.path);
    }
  }
}

void HeadlessBackend::Stop(Engine&) {}

}  // namespace engine
