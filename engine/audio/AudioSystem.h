#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;
class Engine;

/// Plays the sounds of AudioSources on one device. Once a frame (EndFrame) it sets each
/// playing sound's volume from its source (volume, mute) times the sound's own scale and
/// the master volume, stops the sounds of sources that were disabled or destroyed, forgets
/// ended ones and advances the device. It adds a summary of what played to the run's
/// report ("audio": device, plays, plays per clip, the most copies of one clip that played
/// at once, and where the device mixes itself, the loudest sample of the mix before and after
/// its limiter in full-scale units: peakSummed, peak).
///
/// At most kMaxCopiesPerClip copies of one clip play at once, whichever sources play them:
/// a further copy restarts the oldest one-shot copy (why: MakeRoomFor).
///
/// The app creates it with a device (null: nothing plays), registers it with
/// Engine::AddSystem, and destroys it before the engine.
class AudioSystem final : public EngineSystem {
 public:
  AudioSystem(Engine& engine, AudioDevice* device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static constexpr int kMaxCopiesPerClip = 3;

  /// The most recently made system still alive; null when there is none.
  static AudioSystem* Current();

  AudioDevice* device() const { return device_; }
  /// Scales every sound (the listener's volume), 0..1.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);

  // ---- used by AudioSource
  /// Starts a sound of `source`; `main` marks the source's own clip (at most one).
  void Play(AudioSource& source, std::shared_ptr<AudioClip> clip, float scale, bool loop,
            bool main);
  /// Stops the source's sounds (only its own clip with `mainOnly`).
  void Stop(const AudioSource& source, bool mainOnly);
  void SetPaused(const AudioSource& source, bool paused);
  bool IsPlaying(const AudioSource& source) const;

  /// Sounds playing now (for tests and reports).
  std::size_t voiceCount() const { return voices_.size(); }
  /// The device voices of one source, its own clip first when it plays.
  std::vector<VoiceId> VoicesOf(const AudioSource& source) const;

  void EndFrame() override;

 private:
  struct Voice {
    VoiceId id = 0;
    const AudioSource* key = nullptr;  // identity only; `source` says whether it lives
    WeakRef<AudioSource> source;
    std::shared_ptr<const AudioClip> clip;
    float scale = 1.0f;
    bool main = false;
    bool paused = false;
    bool loop = false;
  };
  void Record(const AudioClip& clip);
  int CopiesOf(const AudioClip& clip) const;
  void ReportMix(bool always);
  /// Makes room for one more copy of `clip`; false when every copy is a loop.
  bool MakeRoomFor(const AudioClip& clip);

  Engine& engine_;
  AudioDevice* device_;
  float masterVolume_ = 1.0f;
  std::vector<Voice> voices_;
  int maxCopies_ = 0;
  AudioDevice::MixPeak reportedPeak_;
  AudioSystem* previous_ = nullptr;
};

}  // namespace engine
