/*
 * Checks the file cipher and the name scrambling against values written out by hand and against
 * plain reference versions. The cipher XORs a file with the key, at every position of the head and
 * at sparse positions after it, so the same call enciphers and deciphers. Encrypt holds its keys
 * in static state; the fixture sets the game's file key before each of its tests, which lets a
 * test put in other keys without spoiling the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/Encrypt.h"
#include "tests/game/content/ContentTestUtil.h"

namespace {

using ZOLT::UTILS::Encrypt;
using namespace content_test;

class EncryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Encrypt::Initialize(keys_.fileKey, "");
    fileKey_ = AsciiUtf16Le(keys_.fileKey);
  }

  // Takes a copy because DecryptBytes works in place, so the caller still has the plain bytes to
  // compare with. The key is the one last given to Initialize.
  std::vector<uint8_t> Cipher(std::vector<uint8_t> bytes) {
    Encrypt::DecryptBytes(bytes);
    return bytes;
  }

  Keys keys_ = GameKeys();
  std::vector<uint8_t> fileKey_;
};

TEST_F(EncryptTest, InitializeKeepsUtf16LittleEndianBytes) {
  Encrypt::Initialize("Ab", "\xC3\xA9");  // "é"
  // Each character gives its low byte first, so "A" is 41 00. The mini key arrives as two UTF-8
  // bytes but is one code unit, U+00E9, and becomes E9 00.
  EXPECT_EQ(Encrypt::KeyDecryptFile(), (std::vector<uint8_t>{0x41, 0x00, 0x62, 0x00}));
  EXPECT_EQ(Encrypt::KeyDecryptMiniFile(), (std::vector<uint8_t>{0xE9, 0x00}));

  Encrypt::Initialize(keys_.fileKey, "");
  // 59 characters at two bytes each.
  EXPECT_EQ(Encrypt::KeyDecryptFile().size(), 118u);
  EXPECT_EQ(Encrypt::KeyDecryptFile(), fileKey_);
  EXPECT_TRUE(Encrypt::KeyDecryptMiniFile().empty());
}

TEST_F(EncryptTest, ShortFileIsXoredWithTheKeyByteOfEachPosition) {
  // All lengths stay below the 118 bytes of the key, so the sparse walk that follows the head
  // never begins.
  for (const size_t length : {0u, 1u, 2u, 64u, 117u}) {
    const auto plain = RandomBytes(length, static_cast<uint32_t>(length));
    const auto out = Cipher(plain);
    ASSERT_EQ(out.size(), length);
    for (size_t i = 0; i < length; ++i) {
      ASSERT_EQ(out[i], plain[i] ^ fileKey_[i]) << "length " << length << " position " << i;
    }
  }
}

TEST_F(EncryptTest, LongFileChangesTheHeadAndTheSparsePositionsOnly) {
  // Zero bytes show the mask itself: each output byte is the key byte applied there, or 0.
  const auto mask = Cipher(std::vector<uint8_t>(1000, 0));
  for (size_t i = 0; i < 118; ++i) EXPECT_EQ(mask[i], fileKey_[i]) << i;

  // After the head: 1000 mod 7 = 6, so the walk goes 118, 125, 132, 141, 151, 162, ...
  std::vector<size_t> visited;
  // Worked out apart from the cipher. With c = 6 the first step is 7, to 125; 125 mod 5 adds
  // nothing, so the next is 7 again, to 132. That adds 2, and c = 8 gives a step of 9, to 141.
  // Since c is cut to below 15 first, no step is longer than 15.
  size_t p = 118;
  size_t c = 1000 % 7;
  while (p < 1000) {
    visited.push_back(p);
    c %= 15;
    p += c + 1;
    c += p % 5;
  }
  ASSERT_GE(visited.size(), 6u);
  EXPECT_EQ(std::vector<size_t>(visited.begin(), visited.begin() + 6),
            (std::vector<size_t>{118, 125, 132, 141, 151, 162}));

  std::vector<bool> isVisited(1000, false);
  for (const size_t v : visited) isVisited[v] = true;
  size_t changed = 0;
  for (size_t i = 118; i < 1000; ++i) {
    // The key byte follows from the position, not from the count of steps: position 125 takes key
    // byte 7.
    const uint8_t expected = isVisited[i] ? fileKey_[i % 118] : 0;
    EXPECT_EQ(mask[i], expected) << "position " << i;
    changed += mask[i] != 0;
  }
  // Key bytes of 0 (the high bytes of ASCII) leave their positions as they are.
  EXPECT_GT(changed, 0u);
  EXPECT_LT(changed, visited.size());

  const auto plain = RandomBytes(1000, 7);
  EXPECT_EQ(Cipher(Cipher(plain)), plain);
}

TEST_F(EncryptTest, MatchesThePlainStepsForAnyLengthAndKey) {
  // Key sizes 2 and 6 are below one stride, 40 below four strides, 118 the game's, 602 long.
  const std::vector<std::string> keyTexts = {"A", "abc", "abcdefghijklmnopqrst", keys_.fileKey,
                                             std::string(300, 'q') + "Z"};
  const std::vector<size_t> lengths = {0, 1, 2, 6, 7, 117, 118, 119, 120, 601, 1000, 4099, 65537};
  for (const auto& keyText : keyTexts) {
    const auto key = AsciiUtf16Le(keyText);
    for (const size_t length : lengths) {
      const auto plain = RandomBytes(length, static_cast<uint32_t>(length + key.size()));
      auto bytes = plain;
      Encrypt::DecryptBytes(bytes, key);
      // Compared before the second pass, because a cipher that changed nothing would also give the
      // plain bytes back.
      ASSERT_EQ(bytes, ReferenceCipher(plain, key)) << "key " << key.size() << " length " << length;
      Encrypt::DecryptBytes(bytes, key);
      ASSERT_EQ(bytes, plain) << "key " << key.size() << " length " << length;
    }
  }
}

TEST_F(EncryptTest, EmptyKeyLeavesBytesAsTheyAre) {
  const auto plain = RandomBytes(300, 3);
  auto bytes = plain;
  // ReferenceCipher cannot serve here, as it takes a remainder by the key size.
  Encrypt::DecryptBytes(bytes, std::span<const uint8_t>());
  EXPECT_EQ(bytes, plain);
}

TEST_F(EncryptTest, DecryptFileReadsTheWholeFileAndDeciphersIt) {
  TempDir dir;
  // Large files are read and deciphered in pieces: one size ends inside a piece.
  for (const size_t size : {size_t{5000}, size_t{(1u << 20) + 12345}}) {
    const auto plain = RandomBytes(size, 11);
    WriteBytes(dir.path() / "bundle.up", ReferenceCipher(plain, fileKey_));
    const auto read = Encrypt::DecryptFile(dir.path() / "bundle.up");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, plain) << size;
  }
  WriteBytes(dir.path() / "empty.up", {});

  const auto empty = Encrypt::DecryptFile(dir.path() / "empty.up");
  // An empty file is a successful read of no bytes, unlike the missing file and the folder below,
  // which give no value.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());

  EXPECT_FALSE(Encrypt::DecryptFile(dir.path() / "missing.up").has_value());
  EXPECT_FALSE(Encrypt::DecryptFile(dir.path()).has_value());  // a folder

  // DecryptBytes accepts an empty key and changes nothing, but DecryptFile has to refuse it.
  Encrypt::Initialize("", "");
  EXPECT_FALSE(Encrypt::DecryptFile(dir.path() / "bundle.up").has_value())
      << "no key must not hand back enciphered bytes as plain";
}

TEST(EncryptNameTest, ScramblesEachCodeUnitAsHex) {
  struct Case {
    const char* key;
    const char* data;
    const char* scrambled;
  };
  // Each code unit is XORed with the key unit of its place: "G" is 47, the key "4" is 34, which
  // gives 73. Units above 0xff take four digits, so the length of the result does not tell the
  // number of characters.
  const Case cases[] = {
      {"4", "GOLD", "737b7870"},
      {"8", "SAVEGAME", "6b796e7d7f79757d"},
      {"anything", "", ""},
      {"4", "5", "01"},                       // at least two digits
      {"ab", "abc", "000002"},                // the key repeats
      {"4", "\xE2\x82\xAC", "2098"},          // U+20AC: a unit above 0xff
      {"4", "\xF0\x9F\x98\x80", "d809de34"},  // U+1F600: two surrogate units
      {"\xC3\xA9", "A", "a8"},                // key unit U+00E9
      {"", "A", "41"},                        // no key: the units themselves
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encrypt::EncryptName(c.key, c.data), c.scrambled) << c.key << " / " << c.data;
  }
  const Keys keys = GameKeys();
  // The reference works on single bytes and matches for ASCII only, which this name is.
  EXPECT_EQ(Encrypt::EncryptName(keys.nameKey, "levels"),
            ReferenceScramble(keys.nameKey, "levels"));
}

}  // namespace
