/*
 * Keeps the list of sounds started by sources and matches it to the device's voices. Play adds an
 * entry once the device has accepted the sound, the source calls find entries by the source's
 * address, and EndFrame drops entries that are over and refreshes the volume of the rest. An entry
 * can outlast its sound until the next EndFrame, so code that needs to know what is audible asks
 * the device. Counts and peaks go into the report as they change.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Report.h"

namespace engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(Engine& engine, AudioDevice* device)
    : engine_(engine), device_(device), previous_(g_current) {
  g_current = this;
  nlohmann::json& report = engine_.report().Section("audio");
  report["device"] = device_ ? std::string(device_->name()) : std::string("none");
  report["plays"] = 0;
  report["clips"] = nlohmann::json::object();
  report["maxCopies"] = 0;
  ReportMix(true);
}

AudioSystem::~AudioSystem() {
  // The device is not owned, and it must still be alive here so that its voices can be stopped.
  if (device_) {
    for (const Voice& v : voices_) device_->Stop(v.id);
  }
  engine_.RemoveSystem(this);
  if (g_current == this) g_current = previous_;
}

AudioSystem* AudioSystem::Current() {
  return g_current;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Play(AudioSource& source, std::shared_ptr<AudioClip> clip, float scale, bool loop,
                       bool main) {
  if (!clip) return;
  // Counted before the device is consulted, so the report lists requested plays even when there is
  // no device or the sound is turned away.
  Record(*clip);
  if (!device_ || !MakeRoomFor(*clip)) return;
  const VoiceId id = device_->Play(clip, source.EffectiveVolume(scale), loop);
  if (id == 0) return;
  // The scale is kept with the voice so that EndFrame can work out the volume afresh from the
  // source's current settings. The list stays in starting order, which MakeRoomFor relies on to
  // find the oldest copy.
  voices_.push_back({id, &source, &source, clip, scale, main, false, loop});
  const int copies = CopiesOf(*clip);
  if (copies > maxCopies_) {
    maxCopies_ = copies;
    engine_.report().Section("audio")["maxCopies"] = copies;
  }
}

// A sound played again and again (every marble the hole swallows) piles up copies that add
// only loudness. The newest copy is the one in step with what the player sees, and the oldest
// is furthest into its fading tail, so the oldest makes way rather than the new one being
// dropped: the sound then lasts until the last event instead of falling silent after the
// first few. Loops are somebody's music and are never cut.
bool AudioSystem::MakeRoomFor(const AudioClip& clip) {
  // Needs a device, which Play checks first. Paused copies still count, because the device reports
  // them as playing.
  if (CopiesOf(clip) < kMaxCopiesPerClip) return true;
  const auto oldest = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.clip.get() == &clip && !v.loop && device_->IsPlaying(v.id);
  });
  // With three looping copies there is nothing to cut, and Play then drops the new sound.
  if (oldest == voices_.end()) return false;
  device_->Stop(oldest->id);
  voices_.erase(oldest);
  return true;
}

int AudioSystem::CopiesOf(const AudioClip& clip) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.clip.get() == &clip && device_->IsPlaying(v.id);
  }));
}

void AudioSystem::Stop(const AudioSource& source, bool mainOnly) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.key != &source || (mainOnly && !v.main)) return false;
    if (device_) device_->Stop(v.id);
    return true;
  });
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
  for (Voice& v : voices_) {
    // Only voices already in the list are touched, so a sound started after a pause plays at once.
    // The device is not told again about a voice already in the wanted state.
    if (v.key != &source || v.paused == paused) continue;
    v.paused = paused;
    if (device_) device_->SetPaused(v.id, paused);
  }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.key == &source && !v.paused && device_ && device_->IsPlaying(v.id);
  });
}

std::vector<VoiceId> AudioSystem::VoicesOf(const AudioSource& source) const {
  std::vector<VoiceId> out;
  for (const Voice& v : voices_) {
    if (v.key != &source) continue;
    if (v.main) {
      out.insert(out.begin(), v.id);
    } else {
      out.push_back(v.id);
    }
  }
  return out;
}

void AudioSystem::EndFrame() {
  if (!device_) return;
  std::erase_if(voices_, [this](const Voice& v) {
    const AudioSource* source = v.source.get();
    // The weak reference is checked before the source is used, because the key may point to a
    // destroyed object.
    if (!source || !source->isActiveAndEnabled()) {
      device_->Stop(v.id);
      return true;
    }
    if (!device_->IsPlaying(v.id)) return true;
    device_->SetVolume(v.id, source->EffectiveVolume(v.scale));
    return false;
  });
  // Volumes are set before the device advances, so a change made during the frame applies to the
  // stretch mixed now. Unscaled time keeps sounds at their real speed when game time is slowed or
  // stopped.
  device_->Update(engine_.clock().unscaledDeltaTime());
  ReportMix(false);
}

void AudioSystem::ReportMix(bool always) {
  const auto peak = device_ ? device_->mixPeak() : std::nullopt;
  // Unchanged peaks are not written again. The constructor passes true so that the report has both
  // values from the start, even if nothing ever plays.
  if (!peak ||
      (!always && peak->summed == reportedPeak_.summed && peak->output == reportedPeak_.output)) {
    return;
  }
  reportedPeak_ = *peak;
  // Rounds to four decimals, so 0.81237 is reported as 0.8124.
  auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
  nlohmann::json& report = engine_.report().Section("audio");
  report["peakSummed"] = rounded(peak->summed);
  report["peak"] = rounded(peak->output);
}

void AudioSystem::Record(const AudioClip& clip) {
  nlohmann::json& report = engine_.report().Section("audio");
  report["plays"] = report.value("plays", 0) + 1;
  nlohmann::json& clips = report["clips"];
  // Counted by name, so different clips with the same name share one count.
  clips[clip.name()] = clips.value(clip.name(), 0) + 1;
}

}  // namespace engine
