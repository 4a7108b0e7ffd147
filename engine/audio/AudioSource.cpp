/*
 * Holds a source's settings and passes its requests to the current AudioSystem, which owns the
 * list of playing sounds. The system is looked up on each call, so a source keeps no pointer to it
 * and does nothing when there is none. Setters change only fields; the system reads volume and
 * mute back through EffectiveVolume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"

namespace engine {

void AudioSource::Bind(Fields& f) {
  f("clip", clip_);
  f("volume", volume_);
  f("loop", loop_);
  f("playOnAwake", playOnAwake_);
  f("mute", mute_);
  if (f.loading()) volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  if (AudioSystem* s = AudioSystem::Current()) s->Stop(*this, false);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
  AudioSystem* s = AudioSystem::Current();
  if (!s || !isActiveAndEnabled()) return;
  // The old play ends even when the clip is now null. The scale passed on is 1 because
  // EffectiveVolume already applies the source's own volume.
  s->Stop(*this, true);
  if (clip_) s->Play(*this, clip_, 1.0f, loop_, true);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  AudioSystem* s = AudioSystem::Current();
  if (!s || !clip || !isActiveAndEnabled()) return;
  // The scale has no upper limit here, since EffectiveVolume clamps the product instead: volume
  // 0.5 at scale 3 plays at 1.
  s->Play(*this, std::move(clip), std::max(0.0f, volumeScale), false, false);
}

void AudioSource::Stop() {
  if (AudioSystem* s = AudioSystem::Current()) s->Stop(*this, false);
}

void AudioSource::Pause() {
  if (AudioSystem* s = AudioSystem::Current()) s->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* s = AudioSystem::Current()) s->SetPaused(*this, false);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* s = AudioSystem::Current();
  return s && s->IsPlaying(*this);
}

float AudioSource::EffectiveVolume(float scale) const {
  const AudioSystem* s = AudioSystem::Current();
  const float master = s ? s->masterVolume() : 1.0f;
  return mute_ ? 0.0f : std::clamp(volume_ * scale * master, 0.0f, 1.0f);
}

}  // namespace engine
