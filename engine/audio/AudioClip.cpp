/*
 * Checks the headers of a WAV or Ogg Vorbis file held in memory and works out its channels, rate
 * and frame count without decoding a sample. FromBytes tries the WAV reader first, and the Ogg
 * reader only if the first left no reason, then copies the bytes into a new clip. The readers
 * therefore share a convention: an empty result with no reason means "not my format", while one
 * with a reason means a recognised but unusable file.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <optional>

namespace engine {

namespace {

using Bytes = std::span<const std::uint8_t>;

// The little-endian readers do no bounds checks; each caller first makes sure that the bytes it
// asks for are there.
std::uint32_t U16(Bytes b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t U32(Bytes b, std::size_t at) {
  // The top byte is widened to unsigned first, because as an int a value of 128 or more would be
  // shifted into the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint64_t U64(Bytes b, std::size_t at) {
  return U32(b, at) | (std::uint64_t{U32(b, at + 4)} << 32);
}
bool Tag(Bytes b, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

std::optional<AudioClip::Info> ReadWav(Bytes b, std::string* error) {
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return std::nullopt;
  AudioClip::Info info;
  info.format = AudioClip::Format::Wav;
  std::uint32_t blockAlign = 0;
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint64_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    if (Tag(b, at, "fmt ")) {
      // The file may end inside the chunk, so both the claimed size and the bytes present must
      // cover the 16 that are read.
      if (size < 16 || body + 16 > b.size()) {
        *error = "WAV format chunk is cut short";
        return std::nullopt;
      }
      info.channels = static_cast<int>(U16(b, body + 2));
      info.sampleRate = static_cast<int>(U32(b, body + 4));
      blockAlign = U16(b, body + 12);
      haveFormat = true;
    } else if (Tag(b, at, "data")) {
      if (!haveFormat) break;
      // A zero block size would divide by zero below. A rate of 2^31 or more turns negative in the
      // cast and is refused here too.
      if (info.channels <= 0 || info.sampleRate <= 0 || blockAlign == 0) {
        *error = "WAV format chunk has no channels, rate or block size";
        return std::nullopt;
      }
      const std::uint64_t there = b.size() - body;
      // With a claimed size of 1000, 400 bytes present and blocks of 4, this gives 100 frames. A
      // partial last block is dropped by the integer division.
      info.frames = (size < there ? size : there) / blockAlign;
      return info;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  *error = haveFormat ? "WAV has no data chunk" : "WAV has no format chunk before its data";
  return std::nullopt;
}

// Ogg pages: "OggS", version, flags, granule (8), serial (4), sequence (4), crc (4),
// segment count, segment sizes, then the packets' bytes.
constexpr std::size_t kPageHeader = 27;

std::optional<AudioClip::Info> ReadOgg(Bytes b, std::string* error) {
  if (!Tag(b, 0, "OggS")) return std::nullopt;
  if (b.size() < kPageHeader || b[26] == 0 || kPageHeader + b[26] > b.size()) {
    *error = "Ogg page header is cut short";
    return std::nullopt;
  }
  const std::uint32_t serial = U32(b, 14);
  // The first packet starts after the segment table, which has one byte per segment: with one
  // segment it is at 27 + 1 = 28.
  const std::size_t packet = kPageHeader + b[26];
  // The identification header: type 1, "vorbis", version, channels, rate.
  if (packet + 16 > b.size() || b[packet] != 1 || !Tag(b, packet + 1, "vorbis")) {
    *error = "Ogg stream is not Vorbis";
    return std::nullopt;
  }
  AudioClip::Info info;
  info.format = AudioClip::Format::OggVorbis;
  info.channels = b[packet + 11];
  info.sampleRate = static_cast<int>(U32(b, packet + 12));
  if (info.channels <= 0 || info.sampleRate <= 0) {
    *error = "Vorbis header has no channels or rate";
    return std::nullopt;
  }
  // The length is the granule position (sample frames) of the stream's last page.
  for (std::size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
    // The scan runs backwards from the last offset where a whole page header fits, so the first
    // match is the last page. The serial check passes over pages of other streams in the same
    // file.
    if (b[at] != 'O' || !Tag(b, at, "OggS") || U32(b, at + 14) != serial) continue;
    const std::uint64_t granule = U64(b, at + 6);
    if (granule == ~std::uint64_t{0}) continue;  // a page where no packet ends
    info.frames = granule;
    return info;
  }
  *error = "Ogg stream has no page with a position";
  return std::nullopt;
}

}  // namespace

AudioClip::AudioClip(std::vector<std::uint8_t> bytes, Info info)
    : bytes_(std::move(bytes)), info_(info) {}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::uint8_t> bytes,
                                                std::string_view name, std::string* error) {
  std::string reason;
  std::optional<Info> info = ReadWav(bytes, &reason);
  if (!info && reason.empty()) info = ReadOgg(bytes, &reason);
  if (!info) {
    if (error) *error = reason.empty() ? "neither WAV nor Ogg Vorbis" : reason;
    return nullptr;
  }
  auto clip =
      std::make_shared<AudioClip>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), *info);
  clip->SetName(std::string(name));
  return clip;
}

double AudioClip::length() const {
  // A clip built directly from an Info may have a rate of 0, and then counts as 0 seconds long.
  // Otherwise 441000 frames at 44100 Hz give 10 seconds.
  return info_.sampleRate > 0 ? static_cast<double>(info_.frames) / info_.sampleRate : 0.0;
}

}  // namespace engine
