#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// Plays nothing aloud but keeps what was played, so tests and headless reports can look at
/// it. Sounds last their clip's length on the time passed to Update (paused time excluded);
/// looping ones until stopped.
class RecordingAudioDevice final : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float volume = 0.0f;  // at the start
    bool loop = false;
    double time = 0.0;  // device seconds at the start
  };
  struct Voice {
    VoiceId id = 0;
    std::string clip;
    float volume = 0.0f;
    bool loop = false;
    bool paused = false;
    double elapsed = 0.0;
    double length = 0.0;
  };

  std::string_view name() const override { return "recording"; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  float volume(VoiceId voice) const override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double realSeconds) override;

  /// Every sound started, in order.
  const std::vector<Played>& played() const { return played_; }
  /// The sounds playing now.
  const std::vector<Voice>& voices() const { return voices_; }
  double now() const { return now_; }

 private:
  const Voice* Find(VoiceId voice) const;
  Voice* Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const RecordingAudioDevice*>(this)->Find(voice));
  }

  std::vector<Played> played_;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  double now_ = 0.0;
};

}  // namespace engine
