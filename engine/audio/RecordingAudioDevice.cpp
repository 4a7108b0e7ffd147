#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId RecordingAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) return 0;
  const VoiceId id = next_++;
  played_.push_back({clip->name(), volume, loop, now_});
  voices_.push_back({id, clip->name(), volume, loop, false, 0.0, clip->length()});
  return id;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) const {
  for (const Voice& v : voices_) {
    if (v.id == voice) return &v;
  }
  return nullptr;
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

float RecordingAudioDevice::volume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.0f;
}

void RecordingAudioDevice::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Find(voice)) v->paused = paused;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
  return Find(voice) != nullptr;
}

void RecordingAudioDevice::Update(double realSeconds) {
  now_ += realSeconds;
  for (Voice& v : voices_) {
    if (!v.paused) v.elapsed += realSeconds;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.elapsed >= v.length; });
}

}  // namespace engine
