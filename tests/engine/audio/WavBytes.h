/*
 * Builds a complete WAV file in memory, a 44-byte header and then the samples, so audio tests need
 * no files on disk. The small helpers append to one buffer, so their calls must follow the order
 * of the format.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::test {

/// A 16-bit PCM WAV file of a 440 Hz tone, quiet unless told (`amplitude` up to 32767).
inline std::vector<std::uint8_t> WavBytes(int rate, int channels, int frames,
                                          double amplitude = 2000.0) {
  std::vector<std::uint8_t> b;
  auto u16 = [&b](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&u16](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
  const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
  tag("RIFF");
  // Counts what follows this field: 36 more header bytes and the samples, so 8000 mono frames give
  // 36 + 16000 = 16036.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint32_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint32_t>(channels * 2));
  u16(16);
  tag("data");
  u32(data);
  for (int i = 0; i < frames; ++i) {
    const auto s =
        static_cast<std::int16_t>(amplitude * std::sin(i * 2.0 * 3.14159265 * 440.0 / rate));
    for (int c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(s));
  }
  return b;
}

}  // namespace engine::test
