#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// Sounds through SDL_mixer: one mixer channel per playing sound (more channels are made
/// when all are busy), each at its volume times the mix headroom (kMixHeadroom). Clips are
/// decoded on first play and kept while the clip lives. Only one can be open at a time (the
/// mixer is global).
class SdlAudioDevice final : public AudioDevice {
 public:
  /// Opens SDL audio and the mixer; null and the reason when that fails.
  static std::unique_ptr<SdlAudioDevice> Open(std::string* error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// True while a device is open (decoders may then use the mixer's output format).
  static bool IsOpen();

  std::string_view name() const override { return "sdl"; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  float volume(VoiceId voice) const override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double realSeconds) override;

  /// Mixer channels allocated now.
  int channelCount() const;

 private:
  struct Impl;
  explicit SdlAudioDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
