/*
 * Feeds a RunRecording to the engine: PumpEvents lets the inner backend run with its input
 * dropped, then pushes the recorded events that are due, and Now answers from the recorded times.
 */
#include "app/ReplayBackend.h"

#include "engine/core/Engine.h"

namespace app {

bool ReplayBackend::Start(engine::Engine& engine, std::string* error) {
  if (!inner_->Start(engine, error)) return false;
  engine.input().SetPushFilter([this](const engine::InputEvent&) { return !dropping_; });
  return true;
}

void ReplayBackend::PumpEvents(engine::Engine& engine, std::uint64_t frame) {
  dropping_ = true;
  inner_->PumpEvents(engine, frame);
  dropping_ = false;
  const auto& events = recording_.events;
  // Events are in frame order, so one cursor is enough. dropping_ must be false by now, or the
  // filter would refuse these too.
  while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame) {
    engine.input().Push(events[nextEvent_++].event);
  }
}

engine::GameClock::Nanos ReplayBackend::Now(std::uint64_t frame) {
  const auto& times = recording_.times;
  if (frame >= 1 && frame <= times.size()) return times[frame - 1];
  // Past the recording (a replay asked to run on): plain 1/60 s frames.
  const engine::GameClock::Nanos last = times.empty() ? 0 : times.back();
  // With 100 recorded times, frame 103 gets the last one plus three steps.
  return last + static_cast<engine::GameClock::Nanos>(frame - times.size()) *
                    (engine::GameClock::kSecond / 60);
}

void ReplayBackend::EndFrame(engine::Engine& engine, std::uint64_t frame) {
  inner_->EndFrame(engine, frame);
}

void ReplayBackend::Stop(engine::Engine& engine) {
  engine.input().SetPushFilter(nullptr);
  inner_->Stop(engine);
}

}  // namespace app
