#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;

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

}  // namespace engine
