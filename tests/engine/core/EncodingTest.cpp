#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Encoding.h"

namespace engine::encoding {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

TEST(EncodingBase64, Rfc4648VectorsRoundTrip) {
  const std::pair<std::string_view, std::string_view> kVectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : kVectors) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded) << plain;
    const auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(*decoded, Bytes(plain)) << encoded;
  }
}

TEST(EncodingBase64, AllByteValuesUseTheWholeAlphabet) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  const std::string encoded = Base64Encode(all);
  EXPECT_THAT(encoded, testing::HasSubstr("+"));
  EXPECT_THAT(encoded, testing::HasSubstr("/"));
  EXPECT_EQ(Base64Decode(encoded), all);
}

TEST(EncodingBase64, AcceptsMissingPadding) {
  EXPECT_EQ(Base64Decode("Zg"), Bytes("f"));
  EXPECT_EQ(Base64Decode("Zm9vYmE"), Bytes("fooba"));
}

TEST(EncodingBase64, RejectsMalformedInput) {
  // clang-format off
  const std::string_view kBad[] = {
      "Z",                            // a lone character cannot carry a byte
      "Zm9vY",                        // length % 4 == 1
      "Zg=",                          // padded but not a multiple of 4
      "Zg===",                        // too much padding
      "====",                         // nothing but padding
      "Zm=v",                         // padding in the middle
      "Zm9v\nYmFy", "Zm9v YmFy",      // whitespace
      "Zm9-", "Zm9_",                 // the URL-safe alphabet is not standard Base64
      "Zh==", "Zm9=",                 // unused low bits set
      std::string_view("Zm\0v", 4),   // NUL
  };
  // clang-format on

  for (const std::string_view bad : kBad) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << testing::PrintToString(std::string(bad));
  }
}

TEST(EncodingMd5, KnownDigests) {
  EXPECT_EQ(Md5Hex(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex(std::string_view("The quick brown fox jumps over the lazy dog")),
            "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(Md5Hex(std::string_view("The quick brown fox jumps over the lazy dog.")),
            "e4d909c290d0fb1ca068ffaddf22cbd0");
  const std::array<uint8_t, 16> raw = Md5(std::string_view(""));
  EXPECT_EQ(raw[0], 0xd4);
  EXPECT_EQ(raw[15], 0x7e);
}

TEST(EncodingUtf16, LittleEndianBytes) {
  EXPECT_EQ(Utf16LeBytes("Ab"), (std::vector<uint8_t>{'A', 0, 'b', 0}));
  EXPECT_EQ(Utf16LeBytes("\xC3\xA9"), (std::vector<uint8_t>{0xE9, 0x00}));      // é
  EXPECT_EQ(Utf16LeBytes("\xE2\x82\xAC"), (std::vector<uint8_t>{0xAC, 0x20}));  // €
  // U+1F600 needs a surrogate pair, D83D DE00.
  EXPECT_EQ(Utf16LeBytes("\xF0\x9F\x98\x80"), (std::vector<uint8_t>{0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_TRUE(Utf16LeBytes("").empty());
}

TEST(EncodingUtf16, RoundTrips) {
  const std::string_view kTexts[] = {
      "",
      "plain ASCII",
      "caf\xC3\xA9",                       // é
      "\xE2\x82\xAC 5",                    // €
      "\xF0\x9F\x98\x80\xF0\x9F\x8E\xB2",  // two emoji
      "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",      // U+FFFF and U+10FFFF, the edges
      std::string_view("a\0b", 3),
  };
  for (const std::string_view text : kTexts) {
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    EXPECT_EQ(FromUtf16LeBytes(Utf16LeBytes(text)), text);
  }
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST(EncodingUtf16, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string_view input;
    std::u16string_view expected;
  };
  const Case kCases[] = {
      {"a\x80z", u"a\uFFFDz"},                            // stray continuation byte
      {"a\xC3", u"a\uFFFD"},                              // truncated at the end
      {"\xC3z", u"\uFFFDz"},                              // truncated before ASCII
      {"\xE2\x82z", u"\uFFFDz"},                          // a truncated 3-byte form is one subpart
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong 3-byte
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate D800
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD"},                // emoji cut short
      {"\xF0\x9F\x98\xC3\xA9", u"\uFFFD\u00E9"},  // cut short, then a valid é
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf8ToUtf16(c.input), c.expected) << testing::PrintToString(std::string(c.input));
  }
  EXPECT_EQ(Utf16LeBytes("\x80"), (std::vector<uint8_t>{0xFD, 0xFF}));
}

TEST(EncodingUtf16, UnpairedSurrogatesAndOddBytes) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD83D"), "a\xEF\xBF\xBD");  // high surrogate at the end
  EXPECT_EQ(Utf16ToUtf8(u"\xDE00"
                        u"b"),
            "\xEF\xBF\xBD"
            "b");  // lone low surrogate
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80");
  // The trailing odd byte is replaced, never read past.
  const std::vector<uint8_t> odd{'h', 0, 'i', 0, 'x'};
  EXPECT_EQ(FromUtf16LeBytes(odd), "hi\xEF\xBF\xBD");
  EXPECT_EQ(FromUtf16LeBytes(std::vector<uint8_t>{0x41}), "\xEF\xBF\xBD");
  EXPECT_EQ(FromUtf16LeBytes({}), "");
}

}  // namespace
}  // namespace engine::encoding
