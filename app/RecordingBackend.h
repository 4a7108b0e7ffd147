#pragma once

#include <memory>

#include "app/RunRecording.h"
#include "engine/backend/Backend.h"

namespace app {

/// Runs another backend and notes into a recording what it hands the engine: the time of
/// every frame and every touch and key it pushes. Events others push (the built-in player
/// taps from inside a frame) are not the backend's and are left out: a replay makes them again.
class RecordingBackend final : public engine::Backend {
 public:
  RecordingBackend(std::unique_ptr<engine::Backend> inner, RunRecording& recording)
      : inner_(std::move(inner)), recording_(recording) {}

  bool Start(engine::Engine& engine, std::string* error) override;
  void PumpEvents(engine::Engine& engine, std::uint64_t frame) override;
  engine::GameClock::Nanos Now(std::uint64_t frame) override;
  void EndFrame(engine::Engine& engine, std::uint64_t frame) override;
  void Stop(engine::Engine& engine) override;
  int failedScreenshots() const override { return inner_->failedScreenshots(); }

 private:
  std::unique_ptr<engine::Backend> inner_;
  RunRecording& recording_;
  std::uint64_t frame_ = 1;
  bool pumping_ = false;
};

}  // namespace app
