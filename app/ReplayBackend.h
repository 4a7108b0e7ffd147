#pragma once

#include <cstddef>
#include <memory>

#include "app/RunRecording.h"
#include "engine/backend/Backend.h"

namespace app {

/// Plays a recording through another backend (headless, or a window to watch it in): every
/// frame gets the recorded time and the recorded touches and keys, and what the inner
/// backend reads from a real mouse or keyboard is dropped, so nothing but the recording
/// steers the run. Closing the window still ends it.
class ReplayBackend final : public engine::Backend {
 public:
  ReplayBackend(std::unique_ptr<engine::Backend> inner, const RunRecording& recording)
      : inner_(std::move(inner)), recording_(recording) {}

  bool Start(engine::Engine& engine, std::string* error) override;
  void PumpEvents(engine::Engine& engine, std::uint64_t frame) override;
  engine::GameClock::Nanos Now(std::uint64_t frame) override;
  void EndFrame(engine::Engine& engine, std::uint64_t frame) override;
  void Stop(engine::Engine& engine) override;
  int failedScreenshots() const override { return inner_->failedScreenshots(); }

 private:
  std::unique_ptr<engine::Backend> inner_;
  const RunRecording& recording_;
  std::size_t nextEvent_ = 0;
  bool dropping_ = false;
};

}  // namespace app
