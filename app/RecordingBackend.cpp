/*
 * Wraps the inner backend: the filter set in Start sees each pushed event, and PumpEvents marks
 * the ones the inner backend pushes.
 */
#include "app/RecordingBackend.h"

#include "engine/core/Engine.h"

namespace app {

bool RecordingBackend::Start(engine::Engine& engine, std::string* error) {
  if (!inner_->Start(engine, error)) return false;
  engine.input().SetPushFilter([this](const engine::InputEvent& e) {
    // Returning true lets the event through whether or not it is noted.
    if (pumping_) recording_.events.push_back({frame_, e});
    return true;
  });
  return true;
}

void RecordingBackend::PumpEvents(engine::Engine& engine, std::uint64_t frame) {
  frame_ = frame;
  pumping_ = true;
  inner_->PumpEvents(engine, frame);
  pumping_ = false;
}

engine::GameClock::Nanos RecordingBackend::Now(std::uint64_t frame) {
  const engine::GameClock::Nanos now = inner_->Now(frame);
  // Appended in call order, so Now must run once per frame.
  recording_.times.push_back(now);
  return now;
}

void RecordingBackend::EndFrame(engine::Engine& engine, std::uint64_t frame) {
  inner_->EndFrame(engine, frame);
}

void RecordingBackend::Stop(engine::Engine& engine) {
  engine.input().SetPushFilter(nullptr);
  inner_->Stop(engine);
}

}  // namespace app
