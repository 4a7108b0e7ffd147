#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMix.h"

namespace engine {

/// Plays nothing aloud but keeps what was played, so tests and headless reports can look at
/// it. Sounds last their clip's length on the time passed to Update (paused time excluded);
/// looping ones until stopped. Update also mixes the WAV voices as a sound card would (each
/// at its volume and the mix headroom, summed, then the soft limiter) and keeps the peaks,
/// so a headless run shows how loud its loudest moment was. Other clips count but are not
/// mixed. A stretch whose voices, each at its loudest, could not add up to more than the
/// loudest sample already heard is not mixed at all: the peaks are all a mix is kept for,
/// and most frames of a game carry only the music.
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
    std::shared_ptr<const PcmSamples> pcm;  // null: not mixed
    float pcmPeak = 0.0f;                   // the loudest sample of pcm
  };
  /// The rate the mix is made at.
  static constexpr int kMixRate = 44100;

  std::string_view name() const override { return "recording"; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  float volume(VoiceId voice) const override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(double realSeconds) override;
  std::optional<MixPeak> mixPeak() const override { return peak_; }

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

  /// Whether the voices could sum to a sample louder than the loudest one so far.
  bool CouldBeLouder() const;
  void Mix(std::size_t frames);

  struct Decoding {
    std::weak_ptr<const AudioClip> clip;
    std::shared_ptr<const PcmSamples> pcm;
    float peak = 0.0f;
  };
  const Decoding& Decoded(const std::shared_ptr<const AudioClip>& clip);

  std::unordered_map<const AudioClip*, Decoding> decoded_;
  std::vector<float> mix_;  // stereo frames of the current update
  MixPeak peak_;
  std::vector<Played> played_;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  double now_ = 0.0;
};

}  // namespace engine
