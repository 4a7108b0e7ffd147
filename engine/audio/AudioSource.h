#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays sounds from a scene object through the AudioSystem: its own clip (Play, looping
/// or not) and any number of one-shots on top. The source's volume and mute apply to
/// every sound it is playing, including one-shots already started; disabling or destroying
/// the source stops them all. Without an AudioSystem nothing plays and nothing fails.
///
///   { "type": "AudioSource", "clip": "music_map", "volume": 0.8, "loop": true,
///     "playOnAwake": true, "mute": false }
class AudioSource final : public Component {
 public:
  void Bind(Fields& fields) override;
  /// Starts the clip when `playOnAwake` is set (each time the source is enabled).
  void OnEnable() override;
  void OnDisable() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  /// 0..1 (clamped).
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  /// Plays the clip from the start, ending its previous play (one-shots go on).
  void Play();
  /// Plays `clip` once at `volumeScale` times the source's volume, over whatever plays.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  /// Ends the clip and every one-shot of this source.
  void Stop();
  /// Holds every sound of this source where it is, until UnPause.
  void Pause();
  void UnPause();
  /// True while any sound of this source plays (a paused one does not count).
  bool isPlaying() const;
  /// The volume a sound played at `scale` gets now (volume, mute and the master volume).
  float EffectiveVolume(float scale) const;

 private:
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
};

}  // namespace engine
