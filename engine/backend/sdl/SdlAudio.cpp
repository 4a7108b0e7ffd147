/*
 * Loads audio clips and chooses the audio device. The clip factory tries the header reader first
 * and the mixer second, so clips in other codecs load only while an SdlAudioDevice is open.
 * Opening a device falls back to a recording one, which lets callers use the result without a null
 * test.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Bytes the header reader does not know (another codec) are tried on the open mixer, which
// also tells the length of what it decoded.
std::shared_ptr<AudioClip> DecodeWithMixer(std::span<const std::uint8_t> bytes) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!SdlAudioDevice::IsOpen() || !Mix_QuerySpec(&rate, &format, &channels)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return nullptr;
  // The chunk is already converted to the mixer's output format, so its length is counted in that
  // format: with 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, and 176400 bytes make 44100
  // frames.
  const std::uint32_t frameBytes =
      SDL_AUDIO_BITSIZE(format) / 8 * static_cast<std::uint32_t>(channels);
  AudioClip::Info info{AudioClip::Format::Other, rate, channels,
                       frameBytes ? chunk->alen / frameBytes : 0};
  Mix_FreeChunk(chunk);
  // The clip keeps the encoded bytes; the decoded chunk served only to measure the length.
  return std::make_shared<AudioClip>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), info);
}

}  // namespace

void RegisterSdlAudioFactories(AssetDatabase& assets) {
  assets.RegisterFactory<AudioClip>(
      [](std::span<const std::uint8_t> bytes, std::string_view name) -> std::shared_ptr<AudioClip> {
        std::string error;
        if (auto clip = AudioClip::FromBytes(bytes, name, &error)) return clip;
        if (auto clip = DecodeWithMixer(bytes)) return clip;
        log::Error("[Audio] - [Load] - '{}': {}", name, error);
        return nullptr;
      });
}

std::unique_ptr<AudioDevice> OpenAudioDeviceOrFallback() {
  std::string error;
  if (auto device = SdlAudioDevice::Open(&error)) return device;
  log::Warn("[Audio] - [Open] - no sound ({}); sounds are recorded, not played", error);
  return std::make_unique<RecordingAudioDevice>();
}

}  // namespace engine
