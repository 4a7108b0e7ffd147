#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

/// A sound: the encoded bytes of a WAV or Ogg Vorbis file with the facts read from its
/// headers (rate, channels, length), so headless runs know how long a sound plays without
/// decoding it. Audio devices decode it when they first play it.
class AudioClip final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Audio;

  enum class Format : std::uint8_t { Wav, OggVorbis, Other };
  struct Info {
    Format format = Format::Other;
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;  // samples per channel
  };

  /// Reads a RIFF/WAVE or Ogg Vorbis file's headers; null (and a reason in `error`) when the
  /// bytes are neither, or their headers are cut short or inconsistent. A data chunk that
  /// claims more bytes than the file holds is taken as what is there.
  static std::shared_ptr<AudioClip> FromBytes(std::span<const std::uint8_t> bytes,
                                              std::string_view name, std::string* error = nullptr);
  /// A clip whose facts the caller found some other way (a decoder that knows the format).
  AudioClip(std::vector<std::uint8_t> bytes, Info info);

  const Info& info() const { return info_; }
  Format format() const { return info_.format; }
  int sampleRate() const { return info_.sampleRate; }
  int channels() const { return info_.channels; }
  /// Seconds of one pass.
  double length() const;
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  Info info_;
};

}  // namespace engine
