/*
 * Turns the bytes of a WAV clip into floats for mixing, and bends loud mixed samples back under
 * full scale. DecodePcm walks the chunks, remembers the format chunk and converts the data chunk
 * one sample at a time. SoftLimit is separate and keeps no state, so it can be applied to each
 * summed sample on its own.
 */
#include "engine/audio/AudioMix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kKnee = 0.75f;
constexpr float kCeiling = 0.98f;

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

float Sample(std::span<const std::uint8_t> b, std::size_t at, int bits, bool isFloat) {
  if (isFloat) {
    const std::uint32_t raw = Le(b, at, 4);
    float f;
    std::memcpy(&f, &raw, sizeof f);
    return f;
  }
  if (bits == 8) return (static_cast<float>(b[at]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
  const int bytes = bits / 8;
  // Sign-extend by moving the sample to the top of a 32-bit word.
  const auto v = static_cast<std::int32_t>(Le(b, at, bytes) << (32 - bits));
  return static_cast<float>(v) / 2147483648.0f;
}

}  // namespace

std::shared_ptr<const PcmSamples> DecodePcm(const AudioClip& clip) {
  if (clip.format() != AudioClip::Format::Wav) return nullptr;
  const auto b = clip.bytes();
  int formatTag = 0, channels = 0, rate = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::size_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
      formatTag = static_cast<int>(Le(b, body, 2));
      channels = static_cast<int>(Le(b, body + 2, 2));
      rate = static_cast<int>(Le(b, body + 4, 4));
      bits = static_cast<int>(Le(b, body + 14, 2));
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      const bool isFloat = formatTag == 3 && bits == 32;
      const bool isInt = formatTag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      // If no usable format chunk came before the data, the tag is still 0, so the clip is refused
      // here and the step below is never 0.
      if ((!isFloat && !isInt) || channels <= 0 || rate <= 0) return nullptr;
      const std::size_t step = static_cast<std::size_t>(bits / 8);
      const std::size_t end = std::min(body + size, b.size());
      auto pcm = std::make_shared<PcmSamples>();
      pcm->sampleRate = rate;
      pcm->channels = channels;
      pcm->samples.reserve((end - body) / step);
      for (std::size_t s = body; s + step <= end; s += step) {
        pcm->samples.push_back(Sample(b, s, bits, isFloat));
      }
      // Data cut off inside a frame leaves spare samples: 7 stereo samples make 3 frames, so 6 are
      // kept.
      pcm->samples.resize(pcm->frames() * static_cast<std::size_t>(channels));  // whole frames
      return pcm;
    }
    at = body + size + (size & 1);
  }
  return nullptr;
}

float SoftLimit(float sample) {
  const float a = std::fabs(sample);
  if (a <= kKnee) return sample;
  // The curve meets the straight part at the knee with the same slope, so there is no audible
  // corner. An input of 1.0 comes out at about 0.933, and no input passes the ceiling.
  const float bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
  return std::copysign(bent, sample);
}

}  // namespace engine
