#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

class AudioClip;

/// One playing sound on a device; 0 is none.
using VoiceId = std::uint32_t;

/// What sounds play on: the SDL mixer, or a recorder for tests and headless runs.
/// Every call is made on the main thread. Ids of ended voices are simply unknown: calls on
/// them do nothing and `IsPlaying` is false.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  /// "sdl", "recording", ...
  virtual std::string_view name() const = 0;
  /// Starts `clip` at `volume` (0..1), once or looping; 0 when it cannot play.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// The voice's volume as last set; 0 for an unknown voice.
  virtual float volume(VoiceId voice) const = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Stop(VoiceId voice) = 0;
  /// True from Play until the sound ends or is stopped (also while paused).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Once a frame, with the real seconds since the previous call.
  virtual void Update(double realSeconds) = 0;

  /// The loudest samples of the summed voices so far, in full-scale units (1 is the most a
  /// sample can hold): before the device's limiter, and as it left the device.
  struct MixPeak {
    float summed = 0.0f;
    float output = 0.0f;
  };
  /// Empty when the device cannot tell (SDL_mixer sums its channels out of our sight).
  virtual std::optional<MixPeak> mixPeak() const { return std::nullopt; }
};

}  // namespace engine
