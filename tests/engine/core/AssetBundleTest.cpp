/*
 * Tests the asset bundle format from both ends: AssetBundleWriter produces the bytes, and
 * AssetBundle reads them back from memory, from a handed-over buffer or from disk. Most tests
 * start from SmallBundle, a fixed bundle of five entries whose order and names the expected
 * results repeat. For the corruption tests, Walk finds the position of each field in a good
 * bundle, one field is then damaged, and the reader must refuse it with a message naming that
 * damage. Other tests cover the checksum, the rules for names, and how long loaded data stays
 * valid.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AssetBundle.h"
#include "engine/core/AssetBundleWriter.h"
#include "tests/engine/TempDir.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// Makes an owned copy of what LoadAsset returns, which is a view into the bundle's bytes. The copy
// can be compared with == and outlives an Unload.
Bytes ToBytes(std::span<const std::uint8_t> s) {
  return Bytes(s.begin(), s.end());
}

// Where the fields of a bundle sit, found by walking the documented layout independently of the
// reader, so that corruption cases can hit one field exactly.
struct Layout {
  // The header has a fixed start: four bytes of magic, two of version and two of flags put the
  // count at 8. Everything after the bundle name moves with the name's length, so Walk has to
  // compute it.
  std::size_t countAt = 8;
  std::size_t bundleNameLengthAt = 12;
  std::size_t bundleNameAt = 16;
  std::vector<std::size_t> entryAt;  // kind byte; name length at +1, name at +3
  std::vector<std::size_t> rangeAt;  // data offset; data length at +4
  std::size_t checksumAt = 0;
  std::size_t dataAt = 0;
};

// Reads little-endian, without a bounds check, so four bytes must exist at the position. The top
// byte is cast first because shifting it by 24 as a plain int could run into the sign bit.
std::uint32_t U32At(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Overwrites the field in place and leaves the stored checksum as it was. A bundle patched this
// way is therefore wrong in its checksum too.
void PutU32At(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// Follows the lengths stored in the bytes without checking them, so it must only be given an
// undamaged bundle.
Layout Walk(const Bytes& b) {
  Layout l;
  // For SmallBundle the name "base" has four bytes, so the first entry starts at 16 + 4 = 20.
  std::size_t pos = l.bundleNameAt + U32At(b, l.bundleNameLengthAt);
  for (std::uint32_t i = 0, n = U32At(b, l.countAt); i < n; ++i) {
    l.entryAt.push_back(pos);
    // Skips the kind byte, the two length bytes and the name. "MenuScene" has nine letters, so its
    // range sits at 20 + 3 + 9 = 32 and the next entry starts at 40.
    pos += 3 + (b[pos + 1] | b[pos + 2] << 8);
    l.rangeAt.push_back(pos);
    pos += 8;
  }
  // The checksum comes straight after the table, and the data begins four bytes later.
  l.checksumAt = pos;
  l.dataAt = pos + 4;
  return l;
}

// Five entries: a scene, a template with '/' in its name, a sprite and an audio entry sharing a
// name (the audio one empty), and a text.
Bytes SmallBundle() {
  // The corruption cases address these entries by index, so adding or reordering one means
  // updating them. The last entry must not be empty: its data reaches the end of the file, which
  // is why cutting even one byte is noticed.
  AssetBundleWriter w;
  EXPECT_TRUE(w.AddText(AssetKind::Scene, "MenuScene", R"({"objects":[]})"));
  EXPECT_TRUE(w.AddText(AssetKind::Template, "ui/Button", R"({"name":"Button"})"));
  EXPECT_TRUE(w.Add(AssetKind::Sprite, "coin", Bytes{0x89, 'P', 'N', 'G', 0, 0, 0xFF}));
  EXPECT_TRUE(w.Add(AssetKind::Audio, "coin", {}));
  EXPECT_TRUE(w.AddText(AssetKind::Text, "levels/01.txt", "track 1\nspeed 3\n"));
  return w.Finish("base");
}

std::unique_ptr<AssetBundle> Load(const Bytes& bytes, std::string* error = nullptr) {
  return AssetBundle::LoadFromMemory(bytes, error);
}

TEST(AssetBundleKind, NamesRoundTripAndParseIgnoringCase) {
  for (AssetKind kind : kAllAssetKinds) {
    EXPECT_EQ(AssetKindFromString(ToString(kind)), kind) << ToString(kind);
    EXPECT_EQ(AssetKindFromByte(static_cast<std::uint8_t>(kind)), kind);
  }
  EXPECT_EQ(ToString(AssetKind::Template), "template");
  EXPECT_EQ(AssetKindFromString("Scene"), AssetKind::Scene);
  EXPECT_EQ(AssetKindFromString("SPRITE"), AssetKind::Sprite);
  for (std::string_view bad : {"", "scenes", "scen", "image", "text "}) {
    EXPECT_EQ(AssetKindFromString(bad), std::nullopt) << bad;
  }
  // Kind bytes 0 and 7 lie just outside the valid range. ToString still answers for a value that
  // is no kind, so messages can be built from bad input.
  EXPECT_EQ(AssetKindFromByte(0), std::nullopt);
  EXPECT_EQ(AssetKindFromByte(7), std::nullopt);
  EXPECT_EQ(ToString(static_cast<AssetKind>(9)), "unknown");
}

TEST(AssetBundleFormat, Crc32IsTheStandardOneAndChains) {
  // The digits 1 to 9 are the customary check input for CRC-32, and 0xCBF43926 is its published
  // result.
  const Bytes check = ToBytes("123456789");
  EXPECT_EQ(bundle_format::Crc32(check), 0xCBF43926u);
  // The second argument is the CRC of the bytes before, so the CRC of the first four bytes carries
  // on over the other five and must equal the CRC of all nine.
  EXPECT_EQ(bundle_format::Crc32(std::span(check).subspan(4),
                                 bundle_format::Crc32(std::span(check).first(4))),
            0xCBF43926u);
  EXPECT_EQ(bundle_format::Crc32({}), 0u);
  EXPECT_EQ(bundle_format::Crc32({}, 0xCBF43926u), 0xCBF43926u) << "nothing added keeps the CRC";

  // The library's wide loops against the plain bitwise definition, over every length and
  // alignment around their steps, chained at every split, and over a buffer long enough for
  // their widest path.
  Bytes data(200);
  // 37 is odd, so the 200 values are all different modulo 256, and a byte skipped or read from the
  // wrong place changes the result.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // The reference takes one bit at a time: start with all ones, shift right, fold in the reversed
  // polynomial whenever a one drops out, and invert at the end.
  auto bitwise = [](std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
  };
  // The offset moves the start through eight alignments. Offset and length together stay within
  // 40, so offset 7 is tried with lengths 0 to 33.
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t length = 0; length + offset <= 40; ++length) {
      const auto piece = std::span(data).subspan(offset, length);
      EXPECT_EQ(bundle_format::Crc32(piece), bitwise(piece)) << offset << "+" << length;
    }
  }
  // Both ends are included, so the first or the second part is empty once.
  for (std::size_t split = 0; split <= data.size(); ++split) {
    EXPECT_EQ(bundle_format::Crc32(std::span(data).subspan(split),
                                   bundle_format::Crc32(std::span(data).first(split))),
              bitwise(data));
  }
  // The odd length leaves a tail that no wide step can cover evenly.
  Bytes long_(100003);
  for (std::size_t i = 0; i < long_.size(); ++i) long_[i] = static_cast<std::uint8_t>(i * i + 7);
  EXPECT_EQ(bundle_format::Crc32(long_), bitwise(long_));
}

TEST(AssetBundleFormat, WriterLaysOutTheDocumentedBytes) {
  AssetBundleWriter w;
  ASSERT_TRUE(w.AddText(AssetKind::Text, "t", "xy"));
  const Bytes file = w.Finish("b");
  const Bytes head = {'R', 'M', 'B', 'N', 1, 0, 0, 0,       // magic, version, flags
                      1,   0,   0,   0,   1, 0, 0, 0, 'b',  // count, bundle name
                      6,   1,   0,   't',                   // kind, name
                      0,   0,   0,   0,   2, 0, 0, 0};      // offset, length
  // 29 bytes of header and table, four of checksum and two of data make 35. The entry's offset is
  // 0 although its data sits at byte 33, because offsets count from the start of the data.
  ASSERT_EQ(file.size(), head.size() + 4 + 2);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + head.size()), head);
  EXPECT_EQ(file[file.size() - 2], 'x');
  EXPECT_EQ(file[file.size() - 1], 'y');
  // The checksum covers everything except its own four bytes: the header and table first, then the
  // data.
  Bytes covered = head;
  covered.push_back('x');
  covered.push_back('y');
  EXPECT_EQ(U32At(file, head.size()), bundle_format::Crc32(covered));
}

TEST(AssetBundleFormat, NameRules) {
  // The longest name has 65535 bytes, the most that an entry's two-byte length field can hold.
  const std::string longest(bundle_format::kMaxNameLength, 'n');
  for (std::string_view good : {"a", "levels/01.txt", "caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC",
                                "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "a b"}) {
    EXPECT_EQ(bundle_format::NameProblem(good), "") << good;
  }
  EXPECT_EQ(bundle_format::NameProblem(longest), "");
  struct Case {
    std::string name;
    std::string_view problem;
  };
  // The name with a zero byte is built with an explicit length, because a plain literal would end
  // at the zero and pass as "a".
  const Case bad[] = {
      {"", "is empty"},
      {longest + "n", "longer than 65535"},
      {"\x80", "not valid UTF-8"},              // stray continuation byte
      {"\xC0\xAF", "not valid UTF-8"},          // overlong '/'
      {"\xE0\x80\xAF", "not valid UTF-8"},      // overlong, three bytes
      {"\xED\xA0\x80", "not valid UTF-8"},      // surrogate
      {"\xF4\x90\x80\x80", "not valid UTF-8"},  // past U+10FFFF
      {"\xF5\x80\x80\x80", "not valid UTF-8"},
      {"ok\xE6\x97", "not valid UTF-8"},  // cut off at the end
      {"\xE6x\x97", "not valid UTF-8"},
      {std::string("a\0b", 3), "control character"},
      {"line\nbreak", "control character"},
      {"\x7F", "control character"},
      {"\xC2\x85", "control character"},  // U+0085, a C1 control
  };
  for (const Case& c : bad) {
    EXPECT_NE(bundle_format::NameProblem(c.name).find(c.problem), std::string_view::npos)
        << "name of " << c.name.size() << " bytes: " << bundle_format::NameProblem(c.name);
  }
}

TEST(AssetBundleRoundTrip, KeepsEveryEntryByNameAndKind) {
  std::string error;
  const auto bundle = Load(SmallBundle(), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(bundle->name(), "base");
  EXPECT_EQ(bundle->entryCount(), 5u);
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"MenuScene", "ui/Button", "coin", "coin", "levels/01.txt"}));
  EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"MenuScene"});
  EXPECT_EQ(bundle->GetAllAssetNames(AssetKind::Sprite), std::vector<std::string>{"coin"});
  EXPECT_TRUE(bundle->GetAllAssetNames(AssetKind::Font).empty());

  EXPECT_TRUE(bundle->Contains("ui/Button", AssetKind::Template));
  EXPECT_FALSE(bundle->Contains("ui/Button", AssetKind::Scene));
  // Names match only in full: neither the last part of a path nor its folder finds the entry.
  EXPECT_FALSE(bundle->Contains("Button", AssetKind::Template));
  EXPECT_FALSE(bundle->Contains("ui/", AssetKind::Template));

  const auto sprite = bundle->LoadAsset("coin", AssetKind::Sprite);
  ASSERT_TRUE(sprite.has_value());
  EXPECT_EQ(ToBytes(*sprite), (Bytes{0x89, 'P', 'N', 'G', 0, 0, 0xFF}));
  const auto audio = bundle->LoadAsset("coin", AssetKind::Audio);
  // An empty entry is present with no bytes, while a missing one gives nullopt. Callers can tell
  // the two apart.
  ASSERT_TRUE(audio.has_value());
  EXPECT_TRUE(audio->empty());
  EXPECT_EQ(bundle->LoadAsset("coin", AssetKind::Font), std::nullopt);

  EXPECT_EQ(bundle->LoadText("levels/01.txt"), "track 1\nspeed 3\n");
  EXPECT_EQ(bundle->LoadText("MenuScene", AssetKind::Scene), R"({"objects":[]})");
  EXPECT_EQ(bundle->LoadText("ui/Button", AssetKind::Template), R"({"name":"Button"})");
  EXPECT_EQ(bundle->LoadText("MenuScene"), std::nullopt);  // a scene, not a text
}

TEST(AssetBundleRoundTrip, ManyScenesKeepTableOrderAndLookUpByName) {
  AssetBundleWriter w;
  std::vector<std::string> scenes;
  // 7919 and 1000 share no factor, so the 300 names are all different and the writer refuses none
  // as a duplicate. They begin Scene0, Scene919, Scene838.
  for (int i = 0; i < 300; ++i) {
    // Names out of sorted order, so table order and lookup order differ.
    scenes.push_back("Scene" + std::to_string((i * 7919) % 1000));
    ASSERT_TRUE(w.AddText(AssetKind::Scene, scenes.back(), "body of " + scenes.back()));
    // The same name under a second kind, with another body, shows that a lookup goes by kind as
    // well as by name.
    ASSERT_TRUE(w.AddText(AssetKind::Template, scenes.back(), "template " + scenes.back()));
  }
  const std::string longest(bundle_format::kMaxNameLength, 'x');
  ASSERT_TRUE(w.AddText(AssetKind::Font, longest, "f"));
  const auto bundle = Load(w.Finish("levels/pack 2"));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "levels/pack 2");
  EXPECT_EQ(bundle->GetAllScenePaths(), scenes);
  for (const std::string& s : scenes) {
    EXPECT_EQ(bundle->LoadText(s, AssetKind::Scene), "body of " + s);
    EXPECT_EQ(bundle->LoadText(s, AssetKind::Template), "template " + s);
  }
  EXPECT_EQ(bundle->LoadText(longest, AssetKind::Font), "f");
}

TEST(AssetBundleRoundTrip, EmptyBundle) {
  const auto bundle = Load(AssetBundleWriter().Finish("nothing"));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->name(), "nothing");
  EXPECT_EQ(bundle->entryCount(), 0u);
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_FALSE(bundle->Contains("x", AssetKind::Scene));
}

TEST(AssetBundleWriter, RefusesBadEntriesAndKeepsTheGoodOnes) {
  AssetBundleWriter w;
  ASSERT_TRUE(w.AddText(AssetKind::Sprite, "coin", "a"));
  struct Case {
    AssetKind kind;
    std::string name;
    std::string_view problem;
  };
  // Each of these has the body "b", so finding "a" under the sprite "coin" at the end proves that
  // the refused duplicate did not replace the first entry.
  const Case bad[] = {
      {AssetKind::Sprite, "coin", "duplicate sprite entry \"coin\""},
      {AssetKind::Text, "", "name is empty"},
      {AssetKind::Text, "bad\xFFname", "not valid UTF-8"},
      {AssetKind::Text, std::string(70000, 'n'), "longer than 65535"},
      {static_cast<AssetKind>(0), "zero", "unknown asset kind 0"},
      {static_cast<AssetKind>(7), "seven", "unknown asset kind 7"},
  };
  for (const Case& c : bad) {
    std::string error;
    EXPECT_FALSE(w.AddText(c.kind, c.name, "b", &error));
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  EXPECT_TRUE(w.AddText(AssetKind::Audio, "coin", "c"));  // same name, other kind
  EXPECT_EQ(w.entryCount(), 2u);

  std::string error;
  // A refused bundle name yields no bytes but does not use up the writer: the next Finish still
  // packs both entries.
  EXPECT_TRUE(w.Finish("", &error).empty());
  EXPECT_EQ(error, "bundle name is empty");
  const auto bundle = Load(w.Finish("ok"));
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->LoadText("coin", AssetKind::Sprite), "a");
  EXPECT_EQ(bundle->LoadText("coin", AssetKind::Audio), "c");
}

TEST(AssetBundleCorruption, EveryShorterPrefixIsTruncated) {
  const Bytes full = SmallBundle();
  ASSERT_NE(Load(full), nullptr);
  // Starts at 1 because an empty file has a message of its own. Even one to three bytes must count
  // as truncated here, since they match the start of the magic; other short input such as "PK" is
  // reported as bad magic.
  for (std::size_t n = 1; n < full.size(); ++n) {
    std::string error;
    const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(Load(prefix, &error), nullptr) << n;
    EXPECT_NE(error.find("truncated"), std::string::npos) << n << ": " << error;
    EXPECT_NE(error.find("file has " + std::to_string(n) + " bytes"), std::string::npos)
        << n << ": " << error;
  }
}

TEST(AssetBundleCorruption, EachDamageIsRefusedWithAMessageNamingIt) {
  const Bytes good = SmallBundle();
  // The lambdas below capture these offsets by reference. They stay valid for each case because
  // every case damages a fresh copy of the same good bytes.
  const Layout at = Walk(good);
  ASSERT_EQ(at.entryAt.size(), 5u);
  struct Case {
    std::string_view what;
    std::function<void(Bytes&)> damage;
    std::string expected;
  };
  // The stored checksum is not repaired after the damage, so the expected messages also fix the
  // order of checks: a broken structure must be reported before the checksum mismatch. Some
  // numbers are worked out from the layout. Setting the high version byte gives 1 + 256 = 257. The
  // bundle name would end at 16 + 2147483648 = 2147483664. An entry takes at least 12 bytes (kind,
  // two of length, a one-letter name, eight of range), so a count of size / 12 leaves no room for
  // the header.
  const Case cases[] = {
      {"empty file", [](Bytes& b) { b.clear(); }, "not a bundle: file is empty"},
      {"bad magic", [](Bytes& b) { b[0] = 'X'; }, "not a bundle: bad magic"},
      {"short non-bundle", [](Bytes& b) { b = ToBytes("PK"); }, "not a bundle: bad magic"},
      {"bad version", [](Bytes& b) { b[4] = 2; }, "unsupported bundle version 2"},
      {"high version byte", [](Bytes& b) { b[5] = 1; }, "unsupported bundle version 257"},
      {"flags set", [](Bytes& b) { b[6] = 4; }, "unsupported bundle flags 0x0004"},
      {"huge count", [&](Bytes& b) { PutU32At(b, at.countAt, 0xFFFFFFFFu); },
       "entry count implausible: 4294967295 entries"},
      {"count the file cannot hold",
       [&](Bytes& b) { PutU32At(b, at.countAt, static_cast<std::uint32_t>(b.size() / 12)); },
       "entry count implausible"},
      {"huge bundle name length", [&](Bytes& b) { PutU32At(b, at.bundleNameLengthAt, 1u << 31); },
       "bundle truncated: bundle name ends at 2147483664"},
      {"empty bundle name",
       [&](Bytes& b) {
         // The four letters of "base" are removed along with the length, so the table still
         // follows directly and the empty name is the only fault in the structure.
         PutU32At(b, at.bundleNameLengthAt, 0);
         b.erase(b.begin() + 16, b.begin() + 20);
       },
       "bundle name is empty"},
      {"unknown kind 0", [&](Bytes& b) { b[at.entryAt[1]] = 0; }, "entry 1 has unknown kind 0"},
      {"unknown kind 7", [&](Bytes& b) { b[at.entryAt[4]] = 7; }, "entry 4 has unknown kind 7"},
      {"name length past end",
       [&](Bytes& b) { b[at.entryAt[0] + 1] = b[at.entryAt[0] + 2] = 0xFF; },
       "bundle truncated: entry 0 name ends at"},
      {"empty entry name", [&](Bytes& b) { b[at.entryAt[0] + 1] = 0; }, "entry 0 name is empty"},
      {"name not UTF-8", [&](Bytes& b) { b[at.entryAt[2] + 4] = 0xFF; },
       "entry 2 name is not valid UTF-8"},
      {"control character in name", [&](Bytes& b) { b[at.entryAt[2] + 3] = '\n'; },
       "entry 2 name contains a control character"},
      {"offset past end", [&](Bytes& b) { PutU32At(b, at.rangeAt[2], 0xFFFFFFF0u); },
       "bundle truncated: entry 2 (sprite \"coin\") data ends at"},
      {"length one past end", [&](Bytes& b) { b[at.rangeAt[4] + 4] += 1; },
       "entry 4 (text \"levels/01.txt\") data ends at " + std::to_string(good.size() + 1) +
           ", file has " + std::to_string(good.size()) + " bytes"},
      {"offset plus length wraps 32 bits",
       [&](Bytes& b) {
         // In 32 bits 0xFFFFFFFF + 2 would wrap to 1 and seem to lie inside the file. The end has
         // to be computed in a wider type to be seen as too large.
         PutU32At(b, at.rangeAt[0], 0xFFFFFFFFu);
         PutU32At(b, at.rangeAt[0] + 4, 2);
       },
       "entry 0 (scene \"MenuScene\") data ends at"},
      {"empty entry placed past end", [&](Bytes& b) { PutU32At(b, at.rangeAt[3], 1000); },
       "entry 3 (audio \"coin\") data ends at"},
      {"duplicate name in one kind", [&](Bytes& b) { b[at.entryAt[3]] = 3; },
       "duplicate sprite entry \"coin\" (entries 2 and 3)"},
      {"data byte flipped", [&](Bytes& b) { b[at.dataAt + 3] ^= 0x10; }, "checksum mismatch"},
      {"stored checksum flipped", [&](Bytes& b) { b[at.checksumAt] ^= 1; }, "checksum mismatch"},
      {"bundle name changed", [&](Bytes& b) { b[at.bundleNameAt] = 'c'; }, "checksum mismatch"},
      {"entry name changed", [&](Bytes& b) { b[at.entryAt[0] + 3] = 'N'; }, "checksum mismatch"},
      {"empty entry moved inside the data", [&](Bytes& b) { PutU32At(b, at.rangeAt[3], 1); },
       "checksum mismatch"},
      {"byte appended", [](Bytes& b) { b.push_back(0); }, "checksum mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    Bytes bytes = good;
    c.damage(bytes);
    // Preset so that a load which fails without writing a message cannot match the expected text.
    std::string error = "unset";
    EXPECT_EQ(Load(bytes, &error), nullptr);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // A message must stay on one line, even when the damaged name contains a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(AssetBundleCorruption, NullErrorPointerIsAllowed) {
  EXPECT_EQ(AssetBundle::LoadFromMemory(ToBytes("junk"), nullptr), nullptr);
  EXPECT_NE(AssetBundle::LoadFromMemory(SmallBundle(), nullptr), nullptr);
}

TEST(AssetBundleMemory, KeepsItsOwnCopyOfTheInput) {
  auto input = std::make_unique<Bytes>(SmallBundle());
  const auto bundle = Load(*input);
  ASSERT_NE(bundle, nullptr);
  // Overwriting before freeing matters: a bundle that still pointed into the input could otherwise
  // read the old bytes from freed memory and seem correct.
  std::fill(input->begin(), input->end(), 0xAA);
  input.reset();
  EXPECT_EQ(bundle->name(), "base");
  EXPECT_EQ(bundle->LoadText("levels/01.txt"), "track 1\nspeed 3\n");
  EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"MenuScene"});
}

// Bytes handed over are kept as they are: entries are views into them, not into a copy.
TEST(AssetBundleMemory, BytesHandedOverAreReadInPlace) {
  Bytes input = SmallBundle();
  // Taken before the move. Moving a vector hands over its buffer, so these addresses still bound
  // the bytes once the bundle owns them.
  const std::uint8_t* const begin = input.data();
  const std::uint8_t* const end = begin + input.size();
  const auto bundle = AssetBundle::LoadFromBytes(std::move(input), nullptr);
  ASSERT_NE(bundle, nullptr);
  const auto entry = bundle->LoadAsset("levels/01.txt", AssetKind::Text);
  ASSERT_TRUE(entry.has_value());
  EXPECT_GE(entry->data(), begin);
  EXPECT_LE(entry->data() + entry->size(), end);
  EXPECT_EQ(bundle->LoadText("levels/01.txt"), "track 1\nspeed 3\n");

  std::string error;
  EXPECT_EQ(AssetBundle::LoadFromBytes(ToBytes("junk"), &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(AssetBundleMemory, UnloadDropsEntriesButNotWhatCallersCopied) {
  // Both values of the flag must empty the bundle in the same way.
  for (bool unloadAll : {false, true}) {
    SCOPED_TRACE(unloadAll);
    const auto bundle = Load(SmallBundle());
    ASSERT_NE(bundle, nullptr);
    // LoadAsset gives a view that must not be used after Unload, so the bytes are copied first.
    // LoadText already returns a string of its own.
    const Bytes copied = ToBytes(*bundle->LoadAsset("coin", AssetKind::Sprite));
    const std::optional<std::string> text = bundle->LoadText("levels/01.txt");

    bundle->Unload(unloadAll);
    EXPECT_TRUE(bundle->isUnloaded());
    EXPECT_EQ(bundle->LoadAsset("coin", AssetKind::Sprite), std::nullopt);
    EXPECT_EQ(bundle->LoadText("levels/01.txt"), std::nullopt);
    EXPECT_FALSE(bundle->Contains("MenuScene", AssetKind::Scene));
    EXPECT_EQ(bundle->entryCount(), 0u);
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_TRUE(bundle->GetAllScenePaths().empty());
    // The name is the one thing that survives unloading.
    EXPECT_EQ(bundle->name(), "base");

    EXPECT_EQ(copied, (Bytes{0x89, 'P', 'N', 'G', 0, 0, 0xFF}));
    EXPECT_EQ(text, "track 1\nspeed 3\n");
    bundle->Unload(unloadAll);  // again: harmless
    EXPECT_EQ(bundle->entryCount(), 0u);
  }
}

class AssetBundleFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = temp_.path(); }

  // A folder of its own per test: shards of this program may run at once with one process id
  // (under node every process has the same one).
  test::TempDir temp_{"asset_bundle_test"};

  // The stream is a temporary, so it is flushed and closed at the end of its statement, before the
  // path goes back to a caller that opens the file. Binary mode keeps newline bytes from being
  // translated.
  std::string Write(const std::string& name, const Bytes& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(AssetBundleFile, LoadsFromDiskAndPrefixesErrorsWithThePath) {
  std::string error;
  const auto bundle = AssetBundle::LoadFromFile(Write("base.bundle", SmallBundle()), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_EQ(bundle->LoadText("levels/01.txt"), "track 1\nspeed 3\n");

  // Larger than one read chunk.
  AssetBundleWriter w;
  // 204800 bytes in a repeating pattern, compared whole, so a chunk that is lost, repeated or out
  // of order shows up.
  Bytes big(std::size_t{200} * 1024);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 31);
  ASSERT_TRUE(w.Add(AssetKind::Audio, "music", big));
  const auto large = AssetBundle::LoadFromFile(Write("big.bundle", w.Finish("big")), &error);
  ASSERT_NE(large, nullptr) << error;
  EXPECT_EQ(ToBytes(*large->LoadAsset("music", AssetKind::Audio)), big);

  const std::string junk = Write("junk.bundle", ToBytes("<html>"));
  EXPECT_EQ(AssetBundle::LoadFromFile(junk, &error), nullptr);
  // The path is put in front of the same message that loading from memory gives.
  EXPECT_EQ(error, junk + ": not a bundle: bad magic");

  const std::string missing = (dir_ / "missing.bundle").string();
  EXPECT_EQ(AssetBundle::LoadFromFile(missing, &error), nullptr);
  // rfind with position 0 is a test for a prefix, so whatever follows "cannot open" is left free.
  EXPECT_EQ(error.rfind(missing + ": cannot open", 0), 0u) << error;

  // A folder may fail on opening or only on reading, depending on the platform, so only the path
  // in front is checked.
  EXPECT_EQ(AssetBundle::LoadFromFile(dir_.string(), &error), nullptr);
  EXPECT_EQ(error.rfind(dir_.string() + ": ", 0), 0u) << error;
}

}  // namespace
}  // namespace engine
