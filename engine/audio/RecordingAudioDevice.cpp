/*
 * Simulates a sound card on a clock that only Update moves. Play logs the sound and adds a voice
 * with its decoded samples; Update mixes the stretch of time just passed, then ages the voices and
 * removes finished one-shots. The mix is thrown away after its peaks are taken, and those only
 * ever rise, which is what lets quiet stretches be skipped.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId RecordingAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) return 0;
  const VoiceId id = next_++;
  played_.push_back({clip->name(), volume, loop, now_});
  const Decoding& decoded = Decoded(clip);
  // The voice shares the samples rather than the clip, so it can be mixed to its end after the
  // clip is gone.
  voices_.push_back(
      {id, clip->name(), volume, loop, false, 0.0, clip->length(), decoded.pcm, decoded.peak});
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

const RecordingAudioDevice::Decoding& RecordingAudioDevice::Decoded(
    const std::shared_ptr<const AudioClip>& clip) {
  Decoding& d = decoded_[clip.get()];
  // The map is keyed by address, and a new clip can land where a freed one was. The weak pointer
  // tells them apart and also makes a fresh entry decode. A clip that cannot be decoded is
  // remembered with null samples, so it is not tried again.
  if (d.clip.expired() || d.clip.lock() != clip) {
    d = {clip, DecodePcm(*clip), 0.0f};
    if (d.pcm) {
      for (const float s : d.pcm->samples) d.peak = std::max(d.peak, std::fabs(s));
    }
  }
  return d;
}

namespace {
bool Mixed(const RecordingAudioDevice::Voice& v) {
  return !v.paused && v.pcm && v.volume > 0.0f && v.pcm->frames() > 0;
}
}  // namespace

bool RecordingAudioDevice::CouldBeLouder() const {
  // Summed in the mix's order from the same products, so rounding never lets a mixed sample
  // pass the bound: skipping a stretch under it leaves both peaks as they are (the limiter
  // never makes a quieter sample louder).
  float bound = 0.0f;
  for (const Voice& v : voices_) {
    if (Mixed(v)) bound += v.volume * kMixHeadroom * v.pcmPeak;
  }
  // Two voices at volume 1 with peaks of 0.9 can reach 2 * 0.34 * 0.9 = 0.612, so after a peak of
  // 0.7 they are not mixed.
  return bound > peak_.summed;
}

void RecordingAudioDevice::Mix(std::size_t frames) {
  if (!CouldBeLouder()) return;
  mix_.assign(frames * 2, 0.0f);
  for (const Voice& v : voices_) {
    if (!Mixed(v)) continue;
    const PcmSamples& pcm = *v.pcm;
    const std::size_t length = pcm.frames();
    const std::size_t right = pcm.channels > 1 ? 1 : 0;  // a mono clip plays on both sides
    const float gain = v.volume * kMixHeadroom;
    const double first = v.elapsed * pcm.sampleRate;
    // Clip frames per mixed frame: a 22050 Hz clip has a step of 0.5, so each of its frames is
    // used twice. Positions are cut down to whole frames, with no interpolation.
    const double step = static_cast<double>(pcm.sampleRate) / kMixRate;
    for (std::size_t f = 0; f < frames; ++f) {
      auto at = static_cast<std::size_t>(first + static_cast<double>(f) * step);
      if (at >= length) {
        // A one-shot that ends inside the stretch adds nothing to the rest. A loop's elapsed time
        // keeps growing, so its position is wrapped instead.
        if (!v.loop) break;
        at %= length;
      }
      const float* frame = &pcm.samples[at * static_cast<std::size_t>(pcm.channels)];
      mix_[2 * f] += gain * frame[0];
      mix_[2 * f + 1] += gain * frame[right];
    }
  }
  for (const float s : mix_) {
    peak_.summed = std::max(peak_.summed, std::fabs(s));
    peak_.output = std::max(peak_.output, std::fabs(SoftLimit(s)));
  }
}

void RecordingAudioDevice::Update(double realSeconds) {
  // Both ends are rounded from the running clock so that fractions are not lost: ten updates of 1
  // ms mix 441 frames in all, where rounding each one to 44 would give 440.
  const std::int64_t from = std::llround(now_ * kMixRate);
  now_ += realSeconds;
  const std::int64_t to = std::llround(now_ * kMixRate);
  // Must run before the voices age, because Mix takes elapsed as the start of the stretch, and
  // before finished ones are removed, so that their last part is heard.
  if (to > from) Mix(static_cast<std::size_t>(to - from));
  // Voices keep their own samples; an entry whose clip is gone is only memory.
  std::erase_if(decoded_, [](const auto& entry) { return entry.second.clip.expired(); });
  for (Voice& v : voices_) {
    if (!v.paused) v.elapsed += realSeconds;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.elapsed >= v.length; });
}

}  // namespace engine
