/*
 * Plays clips on SDL_mixer channels and tracks them by voice id. Play decodes the clip or finds
 * its cached chunk, takes a free channel, starts it and records the voice; the other calls look
 * the channel up by id and do nothing for a voice that is gone. Update should run regularly, as it
 * releases finished voices and frees the chunks of dead clips. One global flag, set by Open and
 * cleared when Impl is destroyed, keeps a second device from opening.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMix.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Channels double when all are busy: 32, 64, 128, then 256 at most.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
bool g_open = false;

// SDL_mixer adds its channels up and clamps the sum to full scale, with no limiter we could
// put in between, so the headroom has to go on each channel's volume.
int MixVolume(float volume) {
  // Clamping comes before the headroom, so a volume of 3 is no louder than 1. If the headroom were
  // 0.5, full volume would map to 64 of SDL_mixer's 128.
  return static_cast<int>(
      std::lround(std::clamp(volume, 0.0f, 1.0f) * kMixHeadroom * MIX_MAX_VOLUME));
}
}  // namespace

struct SdlAudioDevice::Impl {
  struct Channel {
    // Zero marks a slot with no voice; real ids start at 1.
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;  // keeps the decoded chunk alive while it plays
    float volume = 0.0f;
  };
  struct Decoded {
    // Weak, so the cache does not keep a clip alive and can tell when it has died.
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;  // null: the clip could not be decoded
  };

  // Indexed by mixer channel number, so its size must follow what Mix_AllocateChannels returns.
  std::vector<Channel> channels;
  std::unordered_map<VoiceId, int> channelOf;
  std::unordered_map<const AudioClip*, Decoded> decoded;
  VoiceId next = 1;

  // Playback is halted before the chunks are freed, since the mixer reads them while it plays, and
  // the chunks go before the mixer closes.
  ~Impl() {
    Mix_HaltChannel(-1);
    channels.clear();
    for (auto& [clip, d] : decoded) {
      if (d.chunk) Mix_FreeChunk(d.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
  }

  // Finds the chunk by clip address. An address can be reused after a clip dies, so a hit counts
  // only while the stored weak pointer is alive. A chunk freed here is not in use, because a
  // playing channel holds its clip.
  Mix_Chunk* Decode(const std::shared_ptr<const AudioClip>& clip) {
    auto it = decoded.find(clip.get());
    if (it != decoded.end()) {
      if (!it->second.clip.expired()) return it->second.chunk;
      if (it->second.chunk) Mix_FreeChunk(it->second.chunk);  // another clip at that address
      decoded.erase(it);
    }
    const auto bytes = clip->bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) log::Error("[Audio] - [Decode] - '{}': {}", clip->name(), Mix_GetError());
    // A failure is stored too, so a broken clip is decoded and logged once rather than at every
    // play.
    decoded[clip.get()] = Decoded{clip, chunk};
    return chunk;
  }

  // Forgets the voice but does not silence the channel; callers have halted it or seen it finish.
  void Release(int ch) {
    channelOf.erase(channels[ch].id);
    channels[ch] = Channel{};
  }

  // Returns an idle channel, or -1 when none can be had. Voices that ended since the last Update
  // are released on the way. Mix_Playing also counts paused channels, so a paused voice keeps its
  // place.
  int FreeChannel() {
    const int n = static_cast<int>(channels.size());
    for (int ch = 0; ch < n; ++ch) {
      if (Mix_Playing(ch)) continue;
      if (channels[ch].id) Release(ch);
      return ch;
    }
    if (n >= kMaxChannels) return -1;
    const int grown = std::min(n * 2, kMaxChannels);
    channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(grown)));
    // The old channels were all busy, so the first new one, at index n, is taken.
    return static_cast<int>(channels.size()) > n ? n : -1;
  }

  int Find(VoiceId voice) const {
    auto it = channelOf.find(voice);
    return it == channelOf.end() ? -1 : it->second;
  }
};

bool SdlAudioDevice::IsOpen() {
  return g_open;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
  if (g_open) {
    if (error) *error = "the mixer is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  // Every failure from here on undoes the earlier steps itself, as no Impl exists yet to do it.
  Mix_Init(MIX_INIT_OGG);  // Ogg support may also be built in; failure is not fatal
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = std::string("mixer: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_open = true;
  auto impl = std::make_unique<Impl>();
  impl->channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(impl)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlAudioDevice::~SdlAudioDevice() = default;

// Returns 0 when nothing was started. Decoding comes first, so a clip that cannot be decoded takes
// no channel.
VoiceId SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) return 0;
  Mix_Chunk* chunk = impl_->Decode(clip);
  if (!chunk) return 0;
  const int ch = impl_->FreeChannel();
  if (ch < 0) {
    log::Warn("[Audio] - [Play] - '{}': all {} channels are busy", clip->name(), kMaxChannels);
    return 0;
  }
  // The volume goes on before the sound starts, so no sample plays at a stale level.
  Mix_Volume(ch, MixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    log::Error("[Audio] - [Play] - '{}': {}", clip->name(), Mix_GetError());
    return 0;
  }
  const VoiceId id = impl_->next++;
  // Recorded only after the start succeeded, so a failed start leaves the channel free.
  impl_->channels[ch] = Impl::Channel{id, std::move(clip), volume};
  impl_->channelOf[id] = ch;
  return id;
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  const int ch = impl_->Find(voice);
  if (ch < 0 || impl_->channels[ch].volume == volume) return;
  // The volume is stored as asked, before headroom, so volume() returns the caller's number and a
  // repeated value skips the mixer call.
  impl_->channels[ch].volume = volume;
  Mix_Volume(ch, MixVolume(volume));
}

float SdlAudioDevice::volume(VoiceId voice) const {
  const int ch = impl_->Find(voice);
  return ch < 0 ? 0.0f : impl_->channels[ch].volume;
}

void SdlAudioDevice::SetPaused(VoiceId voice, bool paused) {
  const int ch = impl_->Find(voice);
  if (ch < 0) return;
  if (paused) {
    Mix_Pause(ch);
  } else {
    Mix_Resume(ch);
  }
}

void SdlAudioDevice::Stop(VoiceId voice) {
  const int ch = impl_->Find(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  impl_->Release(ch);
}

// True for a paused voice as well, since Mix_Playing ignores pausing.
bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
  const int ch = impl_->Find(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

// Finished channels are released first: one may hold the last reference to its clip, and letting
// go makes that clip expire in time for its chunk to be freed in the same call.
void SdlAudioDevice::Update(double /*realSeconds*/) {
  for (int ch = 0; ch < static_cast<int>(impl_->channels.size()); ++ch) {
    if (impl_->channels[ch].id && !Mix_Playing(ch)) impl_->Release(ch);
  }
  std::erase_if(impl_->decoded, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    if (entry.second.chunk) Mix_FreeChunk(entry.second.chunk);
    return true;
  });
}

int SdlAudioDevice::channelCount() const {
  return static_cast<int>(impl_->channels.size());
}

}  // namespace engine
