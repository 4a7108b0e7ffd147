/*
 * Checks that AudioClip::FromBytes reads format, channels, rate and length from WAV and Ogg Vorbis
 * headers, and refuses malformed bytes with an error text. The inputs are built in memory:
 * WavBytes makes the WAV data, while OggPage and VorbisFile here assemble just enough of an Ogg
 * stream for the header reader. The refusal cases are made by cutting or altering bytes of those
 * same valid inputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/WavBytes.h"

namespace engine {
namespace {

// An Ogg page with one packet (no checksum: the reader does not need it).
void OggPage(std::vector<std::uint8_t>& out, std::uint64_t granule, std::uint32_t serial,
             const std::vector<std::uint8_t>& packet) {
  const char* magic = "OggS";
  out.insert(out.end(), magic, magic + 4);
  out.push_back(0);  // version
  out.push_back(0);  // flags
  // Ogg stores its numbers with the lowest byte first.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(serial >> (8 * i)));
  for (int i = 0; i < 8; ++i) out.push_back(0);  // sequence, checksum
  // One segment, followed by its size in one byte, so a packet must stay below 255 bytes. The page
  // header comes to 28 bytes, and the packet starts at offset 28.
  out.push_back(1);
  out.push_back(static_cast<std::uint8_t>(packet.size()));
  out.insert(out.end(), packet.begin(), packet.end());
}

// The length has to come from the last page of the stream that carries the identification header,
// serial 7. For 44100 frames at 22050 Hz that is 2 s; the middle page would give 1 s and the page
// of serial 8 about 45 s.
std::vector<std::uint8_t> VorbisFile(int channels, std::uint32_t rate, std::uint64_t frames) {
  std::vector<std::uint8_t> ident = {1,   'v', 'o', 'r', 'b', 'i',
                                     's', 0,   0,   0,   0,   static_cast<std::uint8_t>(channels)};
  for (int i = 0; i < 4; ++i) ident.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
  ident.resize(30, 0);
  std::vector<std::uint8_t> out;
  OggPage(out, 0, 7, ident);
  OggPage(out, frames / 2, 7, std::vector<std::uint8_t>(40, 0x55));
  OggPage(out, 999999, 8, std::vector<std::uint8_t>(10, 0x55));  // another stream: ignored
  OggPage(out, frames, 7, std::vector<std::uint8_t>(40, 0x55));
  return out;
}

TEST(AudioClip, ReadsWavAndVorbisHeaders) {
  auto mono = AudioClip::FromBytes(test::WavBytes(8000, 1, 800), "pop");
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->format(), AudioClip::Format::Wav);
  EXPECT_EQ(mono->name(), "pop");
  EXPECT_EQ(mono->channels(), 1);
  EXPECT_EQ(mono->sampleRate(), 8000);
  EXPECT_DOUBLE_EQ(mono->length(), 0.1);

  auto stereo = AudioClip::FromBytes(test::WavBytes(44100, 2, 22050), "s");
  ASSERT_NE(stereo, nullptr);
  EXPECT_DOUBLE_EQ(stereo->length(), 0.5);

  // A data chunk claiming more than the file holds counts what is there.
  auto cut = test::WavBytes(8000, 1, 800);
  // Removes 800 bytes, which is 400 of the 800 mono frames, but leaves the size in the header as
  // it was. The remaining 400 frames at 8000 Hz last 0.05 s.
  cut.resize(cut.size() - 800);
  auto shorter = AudioClip::FromBytes(cut, "cut");
  ASSERT_NE(shorter, nullptr);
  EXPECT_DOUBLE_EQ(shorter->length(), 0.05);

  auto vorbis = AudioClip::FromBytes(VorbisFile(2, 22050, 44100), "music");
  ASSERT_NE(vorbis, nullptr);
  EXPECT_EQ(vorbis->format(), AudioClip::Format::OggVorbis);
  EXPECT_EQ(vorbis->channels(), 2);
  EXPECT_DOUBLE_EQ(vorbis->length(), 2.0);
}

TEST(AudioClip, RefusesBytesItCannotRead) {
  auto wav = test::WavBytes(8000, 1, 10);
  auto noFormat = wav;
  noFormat[12] = 'x';  // "fmt " chunk renamed: data comes without a format
  auto zeroChannels = wav;
  // Byte 22 is the low byte of the channel count, which was 1.
  zeroChannels[22] = 0;
  auto vorbis = VorbisFile(1, 8000, 100);
  auto notVorbis = vorbis;
  // Offset 29 is the second byte of the first packet, the "v" of "vorbis", so the Ogg page stays
  // readable while its content is no longer recognised.
  notVorbis[29] = 'X';
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"RIFF header only", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 12)},
      {"format chunk cut short", std::vector<std::uint8_t>(wav.begin(), wav.begin() + 30)},
      {"no format chunk", noFormat},
      {"no channels", zeroChannels},
      {"Ogg page cut short", std::vector<std::uint8_t>(vorbis.begin(), vorbis.begin() + 20)},
      {"Ogg but not Vorbis", notVorbis},
  };
  // A refusal needs both a null clip and a filled error, for empty input as well.
  for (const auto& [what, bytes] : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::FromBytes(bytes, "x", &error), nullptr) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace
}  // namespace engine
