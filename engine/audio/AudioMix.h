#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

/// Every device scales each voice by this (about -9.4 dB) before the voices are summed. The
/// clips are normalised close to full scale, so at 1 two of them on top of each other clip.
/// The loudest moment of a lost level (three hole copies, the lose jingle and the music)
/// sums to 0.82 to 1.0 at 0.4, depending on which frame the level starts on (scene loads
/// finish on a worker); at 0.34 it stays under full scale on a mixer without a limiter of
/// its own.
inline constexpr float kMixHeadroom = 0.34f;

/// The decoded samples of a clip in full-scale units (-1..1), channels interleaved.
struct PcmSamples {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
};

/// Decodes a WAV clip of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples; null for
/// anything else (Ogg Vorbis needs the mixer's decoder).
std::shared_ptr<const PcmSamples> DecodePcm(const AudioClip& clip);

/// The summed mix as it leaves the device: unchanged below a knee, then bent smoothly toward
/// a ceiling just under full scale, so loud moments get squashed instead of clipped.
float SoftLimit(float sample);

}  // namespace engine
