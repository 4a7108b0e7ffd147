#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

bool HeadlessBackend::Start(Engine&, std::string*) {
  return true;
}

void HeadlessBackend::PumpEvents(Engine& engine, std::uint64_t frame) {
  script_.Feed(frame, height_, engine.input());
}

GameClock::Nanos HeadlessBackend::Now(std::uint64_t frame) {
  // Frame n starts at n/60 s exactly; integer division keeps every whole second exact.
  return static_cast<GameClock::Nanos>(frame) * GameClock::kSecond / 60;
}

void HeadlessBackend::EndFrame(Engine& engine, std::uint64_t frame) {
  for (const Screenshot& s : shots_) {
    if (s.frame != frame) continue;
    std::string err = "screenshots are not available in this build";
    if (!capture_ || !capture_(engine, s.path, &err)) {
      log::Error("[Headless] - [Screenshot] - frame {}: {}", frame, err);
      ++failedShots_;
    } else {
      log::Info("[Headless] - [Screenshot] - frame {} written to {}", frame, s.path);
    }
  }
}

void HeadlessBackend::Stop(Engine&) {}

}  // namespace engine
