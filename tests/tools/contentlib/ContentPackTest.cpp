/*
 * Packs small content folders, opens the encrypted bundles that come out and runs the content
 * check over the result. A fixture supplies valid sources, which a test may edit; a build packs
 * them, and the output is then compared or checked. Faults in the sources go in before the build,
 * while damage to a packed bundle goes in after it and before the check. Opening a bundle sets the
 * key in Encrypt and then decrypts, because the decrypting call takes no key itself. Two tests
 * also run the real tool through a shell.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AssetBundle.h"
#include "game/content/Encrypt.h"
#include "tests/game/content/ContentPackFixture.h"
#include "tools/contentlib/ContentCheck.h"
#include "tools/contentlib/ContentPacker.h"

namespace {

using namespace content_test;
using engine::AssetKind;
using ZOLT::CORE::ContentCheck;
using ZOLT::CORE::ContentPacker;
using ZOLT::UTILS::Encrypt;

// The order counts: the first test compares the packer's result with this list index by index, and
// looks every name up in its table of expected entries. A new bundle has to be added here, at the
// packer's position, and in that table.
const std::vector<std::string> kBundles = {"resourcescene", "menuscene",          "loadscene",
                                           "tutorialscene", "gamesceneadventure", "gamescene",
                                           "duplicate",     "resourcemap",        "data"};

// Decrypts the whole file in memory, in place, and parses the plain bytes. The key is set again on
// every call, so the result does not depend on what an earlier build or check left in Encrypt. A
// null result means the bytes did not parse as a bundle, with the reason in `error`.
std::unique_ptr<engine::AssetBundle> Open(const fs::path& file, std::string* error) {
  auto bytes = ReadBytes(file);
  Encrypt::Initialize(GameKeys().fileKey, "");
  Encrypt::DecryptBytes(bytes);
  return engine::AssetBundle::LoadFromMemory(bytes, error);
}

/// Every entry of a bundle as "kind name".
std::set<std::string> Entries(const engine::AssetBundle& bundle) {
  // Being a set, it makes comparisons independent of the order in the bundle. The kind is part of
  // the string, so a sprite and a text of one name stay two entries.
  std::set<std::string> out;
  for (const AssetKind kind : engine::kAllAssetKinds) {
    for (const auto& name : bundle.GetAllAssetNames(kind)) {
      out.insert(std::string(engine::ToString(kind)) + " " + name);
    }
  }
  return out;
}

/// Every file below `root` with its bytes.
std::map<std::string, std::vector<uint8_t>> Tree(const fs::path& root) {
  // Keys are paths relative to `root` with forward slashes, so the trees of two different folders
  // compare equal when their files and bytes agree. Folders themselves are not recorded, so an
  // empty one makes no difference.
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
    }
  }
  return files;
}

// True when a single line holds all of `parts`, in any order. Parts spread over two lines do not
// count, which ties the level, the file and the reason to one and the same problem. With no parts,
// the first line already matches.
bool AnyContains(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  for (const auto& line : lines) {
    bool all = true;
    for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// Puts every problem on its own line for a failure message, so a failed expectation shows what the
// check really reported.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(ContentPackTest, BuildWritesTheNineEncipheredBundlesAndTheBuiltInResources) {
  PackFixture fixture;
  const auto built = fixture.Build();
  // Fatal on purpose: the loop below indexes `built` by positions in kBundles and would read past
  // the end of a shorter result.
  ASSERT_EQ(built.size(), kBundles.size());

  // Entries are named without their extension for scenes, templates, sprites, audio and fonts,
  // while texts keep theirs, as in "text logo.meta" beside "sprite logo". The comparison is for
  // equality, so an extra entry in a bundle fails as surely as a missing one.
  const std::map<std::string, std::set<std::string>> expected = {
      {"resourcescene", {"scene FixtureResource"}},
      {"menuscene", {"scene FixtureMenu"}},
      {"loadscene", {"scene FixtureLoad"}},
      {"tutorialscene", {"scene FixtureTutorial"}},
      {"gamesceneadventure", {"scene FixtureAdventure"}},
      {"gamescene", {"scene FixtureGame"}},
      {"duplicate",
       {"template FixtureDecor", "sprite logo", "sprite dot", "audio ping", "font DejaVuSans",
        "text logo.meta"}},
      {"resourcemap", {"template FixtureTrack"}},
      {"data", {"text levels.json", "text map_kinds.json", "text collection_marbles.json"}}};
  for (std::size_t i = 0; i < kBundles.size(); ++i) {
    const std::string& name = kBundles[i];
    SCOPED_TRACE(name);
    EXPECT_EQ(built[i].name, name);
    const fs::path file = fixture.BundleFile(name);
    // Stops here when the file is absent, since fs::file_size on the next line would throw instead
    // of giving a readable failure.
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(built[i].size, fs::file_size(file));

    // Enciphered on disk: the raw file is not a bundle; deciphered it is, under its own name.
    const auto raw = ReadBytes(file);
    // A null error pointer is passed because the reason does not matter here; what counts is that
    // the encrypted bytes do not load.
    EXPECT_EQ(engine::AssetBundle::LoadFromMemory(raw, nullptr), nullptr);
    std::string error;
    const auto bundle = Open(file, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->name(), name);
    EXPECT_EQ(Entries(*bundle), expected.at(name));
  }

  // Entries carry the source bytes unchanged.
  std::string error;
  // The texts of this bundle come from the data folder of the sources, whereas the sound compared
  // below comes from the resources of the stage folder, so both input folders are covered.
  const auto data = Open(fixture.BundleFile("data"), &error);
  ASSERT_NE(data, nullptr) << error;
  EXPECT_EQ(data->LoadText("levels.json"), ReadText(fixture.source() / "data" / "levels.json"));
  const auto shared = Open(fixture.BundleFile("duplicate"), &error);
  const auto ping = shared->LoadAsset("ping", AssetKind::Audio);
  ASSERT_TRUE(ping);
  EXPECT_EQ(std::vector<uint8_t>(ping->begin(), ping->end()),
            ReadBytes(fixture.stage() / "resources" / "ping.wav"));

  // Built-in: the project file, the start-up scene, the picture it names with its sidecar,
  // the font; not the picture nobody at start-up names.
  const fs::path resources = fixture.out() / "resources";
  // logo.png and logo.meta are here although the "duplicate" bundle holds them too: resources
  // needed at start-up are also written as loose files.
  for (const char* path :
       {"project.json", "scenes/SceneFlash.json", "logo.png", "logo.meta", "DejaVuSans.ttf"}) {
    EXPECT_TRUE(fs::is_regular_file(resources / path)) << path;
  }
  EXPECT_FALSE(fs::exists(resources / "dot.png"));
  EXPECT_FALSE(fs::exists(resources / "ping.wav"));
  EXPECT_EQ(ReadText(fixture.out() / "config" / "cipher.json"),
            ReadText(fixture.source() / "config" / "cipher.json"));
}

TEST(ContentPackTest, SameInputGivesSameBytesAndStaleOutputsGo) {
  PackFixture fixture;
  fixture.Build();
  // A snapshot of the complete output, paths and bytes, that the later builds have to reproduce.
  const auto first = Tree(fixture.out());
  fixture.Build();
  // The second build runs over the output of the first, so leftovers from an earlier build must
  // not change the result.
  EXPECT_EQ(Tree(fixture.out()), first);

  // A copy in a second folder has the same bytes.
  std::string error;
  TempDir other;
  // Only the output folder differs from the builds above, so a path or anything else particular to
  // that folder leaking into the files would show up in the comparison.
  ASSERT_TRUE(ContentPacker::Build(fixture.source(), fixture.stage(), other.path(), error))
      << error;
  EXPECT_EQ(Tree(other.path()), first);

  // A built-in file dropped from the sources leaves the output with the next build; a file
  // the packer never wrote stays.
  WriteText(fixture.source() / "resources" / "extra.json", "{}");
  WriteText(fixture.out() / "notes.txt", "mine");
  fixture.Build();
  // Proves that the file got into the output at all. Without this, its absence after the next
  // build would say nothing about stale files being removed.
  ASSERT_TRUE(fs::exists(fixture.out() / "resources" / "extra.json"));
  fs::remove(fixture.source() / "resources" / "extra.json");
  fixture.Build();
  EXPECT_FALSE(fs::exists(fixture.out() / "resources" / "extra.json"));
  EXPECT_TRUE(fs::exists(fixture.out() / "notes.txt"));
}

TEST(ContentPackTest, BuildRefusesSourcesItCannotSort) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::string expected;
  };
  // The last case climbs from the source folder into the stage folder beside it and adds dot.jpg
  // where the fixture already has a picture named dot. Names drop the extension, so both would
  // become the sprite "dot" and the packer has to refuse.
  const std::vector<Case> cases = {
      {"unknown scene bundle folder", "scenes/menuscenes/X.json", "{}", "menuscenes"},
      {"map kinds not JSON", "data/map_kinds.json", "{ nope", "map_kinds.json"},
      {"two pictures of one name", "../stage/resources/dot.jpg", "x", "dot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for every case, so that a fault written for one case cannot be what stops the
    // build in the next.
    PackFixture fixture;
    WriteText(fixture.source() / c.file, c.text);
    std::string error;
    const auto built =
        ContentPacker::Build(fixture.source(), fixture.stage(), fixture.out(), error);
    EXPECT_FALSE(built);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }

  PackFixture fixture;
  std::string error;
  // The output folder is the source folder here. This comes before cipher.json is removed, while
  // the sources are still complete, so the refusal has to come from the choice of output folder.
  EXPECT_FALSE(ContentPacker::Build(fixture.source(), fixture.stage(), fixture.source(), error));
  // From here on the folders are right again and the missing key file is the one fault left, which
  // the message has to name.
  fs::remove(fixture.source() / "config" / "cipher.json");
  EXPECT_FALSE(ContentPacker::Build(fixture.source(), fixture.stage(), fixture.out(), error));
  EXPECT_NE(error.find("cipher.json"), std::string::npos) << error;
}

TEST(ContentPackTest, CheckPassesTheFixtureAndNamesEachBrokenReference) {
  {
    // The baseline for the table below: the untouched fixture has no problems, so a problem found
    // in a case comes from the change that case makes.
    PackFixture fixture;
    fixture.Build();
    const auto problems = ContentCheck::Run(fixture.out());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
  }

  struct Case {
    const char* what;
    std::string file;  // in the sources; empty: damage the packed bundle named by `text`
    std::string text;
    std::vector<std::string> expected;  // all in one problem line
  };
  // The faults have to be ones the packer lets through, since the check is meant to find them. In
  // the colour case, "0000000011000000" is read in groups of eight digits, "00000000" and
  // "11000000"; the second begins with 11, which is no colour code, and the message quotes that
  // whole group.
  const std::vector<Case> cases = {
      {"a level naming a missing map kind",
       "data/levels.json",
       R"({ "map_0": { "mapkind": "mk_01", "collection": "cm_0" },
            "map_1": { "mapkind": "mk_99", "collection": "cm_1" } })",
       {"levels.json", "map_1", "mk_99"}},
      {"a scene naming a missing template",
       "scenes/menuscene/FixtureMenu.json",
       R"({ "objects": [ { "name": "Decor", "template": "NoSuchDecor" } ] })",
       {"FixtureMenu", "NoSuchDecor"}},
      {"a template naming a missing template",
       "templates/FixtureDecor.json",
       R"({ "objects": [ { "name": "Outer", "children": [ { "name": "In", "template": "Gone" } ] } ] })",
       {"FixtureDecor", "Gone"}},
      {"an unknown colour code",
       "data/collection_marbles.json",
       R"({ "cm_0": { "CollectionMarbleOne": "0000000011000000" },
            "cm_1": { "CollectionMarbleOne": "00000000" } })",
       {"cm_0", "CollectionMarbleOne", "11000000"}},
      {"a map kind without its track template",
       "data/map_kinds.json",
       R"({ "mk_01": { "mk_name": "FixtureTrack" }, "mk_02": { "mk_name": "NoTrack" } })",
       {"mk_02", "NoTrack", "resourcemap"}},
      {"a track template without MMLevel",
       "templates/FixtureTrack.json",
       R"({ "objects": [ { "name": "FixtureTrack" } ] })",
       {"FixtureTrack", "MMLevel"}},
      {"a scene with an unknown component",
       "scenes/gamescene/FixtureGame.json",
       R"({ "objects": [ { "name": "G", "components": [ { "type": "NoSuchComponent" } ] } ] })",
       {"FixtureGame", "NoSuchComponent"}},
      {"a level file that is not JSON",
       "data/levels.json",
       "{ \"map_0\": ",
       {"levels.json", "JSON"}},
      {"a scene bundle without its scene",
       "scenes/loadscene/FixtureLoad.json",
       "",
       {"loadscene", "0 scenes"}},
      {"a built-in scene that extends another",
       "resources/scenes/Extra.json",
       R"({ "extends": "gamescene/FixtureGame.json", "objects": [] })",
       {"Extra", "resources/scenes/Extra.json", "\"extends\""}},
      {"a damaged bundle", "", "resourcemap", {"resourcemap", "damaged"}},
      {"a missing bundle", "", "gamescene", {"gamescene", "missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackFixture fixture;
    // A named file with empty text means that the source is deleted. For FixtureLoad.json this
    // leaves the loadscene bundle to be packed without a scene, which the check reports as "0
    // scenes".
    if (!c.file.empty() && c.text.empty()) {
      fs::remove(fixture.source() / c.file);
    } else if (!c.file.empty()) {
      WriteText(fixture.source() / c.file, c.text);
    }
    fixture.Build();
    // Cases without a source file act on the finished output, so this has to follow the build; an
    // earlier change would be overwritten by it.
    if (c.file.empty()) {
      const fs::path file = fixture.BundleFile(c.text);
      // The second expected word doubles as the switch between deleting the bundle and damaging
      // it, so the order of the words in those two cases must stay as it is.
      if (c.expected[1] == "missing") {
        fs::remove(file);
      } else {
        auto bytes = ReadBytes(file);
        // XOR with a mask that is not zero is certain to change the byte, whatever it was, and the
        // file keeps its size. The check therefore has to notice altered content and not merely a
        // shorter file.
        bytes[bytes.size() / 2] ^= 0x5A;
        WriteBytes(file, bytes);
      }
    }
    const auto problems = ContentCheck::Run(fixture.out());
    // Looks for the one expected problem and tolerates others beside it, because a single fault
    // can break several references.
    EXPECT_TRUE(AnyContains(problems, c.expected)) << Joined(problems);
  }
}

TEST(ContentPackTest, CheckRefusesAdventureLevelsThatEndOnTheirFirstFrame) {
  // Colour codes: 00 red, 01 orange, 02 yellow, 03 green, 04 blue, 05 indigo, 06 violet.
  struct Level {
    const char* what;
    const char* mapKind;  // mk_01 has one track, mk_02 two
    const char* collection;
    std::vector<std::string> expected;  // in the level's problem line; empty: a good level
  };
  // Several rows form pairs that differ in one point. Law 7 with violet marbles on the second
  // chain is good on mk_02, which has two tracks, and refused on mk_01, where that chain is not
  // shown. Law 31 passes with a score of 5000 and fails with 0. The laws -1 and 32 lie just
  // outside the accepted range on either side.
  const std::vector<Level> levels = {
      {"a classic level ignores the law values",
       "mk_01",
       R"({ "CollectionMarbleOne": "0300000003000000", "GameLaw": 0, "FItimeLaw": 0 })",
       {}},
      {"one colour on the track",
       "mk_01",
       R"({ "CollectionMarbleOne": "0300000000000000", "GameLaw": 1 })",
       {}},
      {"one colour on the second track of a two-track map",
       "mk_02",
       R"({ "CollectionMarbleOne": "00000000", "CollectionMarbleTwo": "06000000", "GameLaw": 7 })",
       {}},
      {"time law with time",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "GameLaw": 8, "FItimeLaw": 90 })",
       {}},
      {"two colours, one marble of the second at 0.9",
       "mk_01",
       R"({ "CollectionMarbleOne": "0300000004000000", "GameLaw": 10, "NumberTwoMarble": 0 })",
       {}},
      {"boss score law with a target",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "GameLaw": 31, "ScoreLaw": 5000 })",
       {}},

      {"time law without time",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "GameLaw": 8, "FItimeLaw": 0 })",
       {"TIME_LAW with a time limit of 0 would lose on its first frame"}},
      {"time law with negative time",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "GameLaw": 8, "FItimeLaw": -5 })",
       {"TIME_LAW", "-5"}},
      {"boss score law without a target",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "GameLaw": 31, "ScoreLaw": 0 })",
       {"SCORE_BOSS_LAW", "score of 0"}},
      {"one colour missing",
       "mk_01",
       R"({ "CollectionMarbleOne": "0300000000000000", "GameLaw": 2 })",
       {"BLUE_LAW", "Blue", "none"}},
      {"indigo law over violet marbles (the colour tables differ)",
       "mk_01",
       R"({ "CollectionMarbleOne": "0600000006000000", "GameLaw": 5 })",
       {"INDIGO_LAW", "Indigo"}},
      {"one colour only on a second chain the one-track map never shows",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "CollectionMarbleTwo": "06000000", "GameLaw": 7 })",
       {"VIOLET_LAW", "Violet"}},
      {"two colours, none on the tracks",
       "mk_02",
       R"({ "CollectionMarbleOne": "0300000003000000", "CollectionMarbleTwo": "02000000",
            "GameLaw": 10, "NumberTwoMarble": 3 })",
       {"RED_BLUE_LAW", "target 0", "0 Red or Blue"}},
      {"a law beyond the last",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "GameLaw": 32 })",
       {"\"GameLaw\" 32 is not a law"}},
      {"a negative law",
       "mk_01",
       R"({ "CollectionMarbleOne": "00000000", "GameLaw": -1 })",
       {"\"GameLaw\" -1 is not a law"}},
      {"two colours with a target share no game knows",
       "mk_01",
       R"({ "CollectionMarbleOne": "0000000004000000", "GameLaw": 10, "NumberTwoMarble": 4 })",
       {"RED_BLUE_LAW", "\"NumberTwoMarble\" 4"}},
  };

  // All levels go into one fixture and are checked in one run, so every problem line has to be
  // traced back to its level by number and key.
  PackFixture fixture;
  std::string levelsFile = "{", collections = "{";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string n = std::to_string(i);
    // Row i becomes level "map_i" with a collection "cm_i" of its own, so no two levels share
    // marbles. The comma goes in front of every row but the first; row 1, for example, adds
    // ,"map_1": { "mapkind": "mk_01", "collection": "cm_1" }.
    levelsFile += std::string(i ? "," : "") + "\"map_" + n + "\": { \"mapkind\": \"" +
                  levels[i].mapKind + "\", \"collection\": \"cm_" + n + "\" }";
    collections += std::string(i ? "," : "") + "\"cm_" + n + "\": " + levels[i].collection;
  }
  WriteText(fixture.source() / "data" / "levels.json", levelsFile + "}");
  WriteText(fixture.source() / "data" / "collection_marbles.json", collections + "}");
  WriteText(
      fixture.source() / "data" / "map_kinds.json",
      R"({ "mk_01": { "mk_name": "FixtureTrack" }, "mk_02": { "mk_name": "FixtureTrack2" } })");
  // The map for mk_02. Its MMLevel component names a path in both "Paths" and "Paths2", by the ids
  // of two child objects, and that is what gives the map its second track.
  WriteText(fixture.source() / "templates" / "FixtureTrack2.json", R"({ "objects": [
    { "id": "map", "name": "FixtureTrack2", "components": [
        { "type": "MMLevel", "Paths": "track1", "Paths2": "track2", "Shooter": "shooter" } ],
      "children": [
        { "id": "track1", "name": "Track1", "components": [
          { "type": "BezierPath", "points": [[-4, 6], [0, 7], [4, 6], [3, 2], [0, 1]] } ] },
        { "id": "track2", "name": "Track2", "components": [
          { "type": "BezierPath", "points": [[-4, -6], [0, -7], [4, -6], [3, -2], [0, -1]] } ] },
        { "id": "hole1", "name": "Hole1" }, { "id": "shooter", "name": "Shooter" } ] } ] })");
  fixture.Build();
  const auto problems = ContentCheck::Run(fixture.out());

  std::size_t bad = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    SCOPED_TRACE(level.what);
    // Levels count from 1 in messages and from 0 in keys, so row 6 is "level 7 (map_6): ". The
    // closing bracket keeps map_1 from matching map_10.
    const std::string named =
        "level " + std::to_string(i + 1) + " (map_" + std::to_string(i) + "): ";
    // The collection name is searched together with its quotes for the same reason: "cm_1" must
    // not be found inside "cm_10".
    std::vector<std::string> parts = {named, "collection_marbles.json",
                                      "\"cm_" + std::to_string(i) + "\""};
    if (level.expected.empty()) {
      // A good level may not appear in any problem line, whatever the reason given there.
      EXPECT_FALSE(AnyContains(problems, {named})) << Joined(problems);
      continue;
    }
    ++bad;
    parts.insert(parts.end(), level.expected.begin(), level.expected.end());
    EXPECT_TRUE(AnyContains(problems, parts)) << Joined(problems);
  }
  // Ten of the sixteen rows are refused, so exactly ten lines are due. This catches a level
  // reported twice and a problem that belongs to none of the rows.
  EXPECT_EQ(problems.size(), bad) << Joined(problems);
}

TEST(ContentPackTest, CheckNamesMapKindPicturesThatAreMissingOrOfNoMapKind) {
  PackFixture fixture;
  // Kinds 1, 3 and 4 exist; levels play 1, 3 and 4. The list shows 1 (fine), 2 (no such
  // kind), 3 (a picture no resource holds) and nothing for 4.
  WriteText(fixture.source() / "data" / "map_kinds.json",
            R"({ "mk_01": { "mk_name": "FixtureTrack" }, "mk_03": { "mk_name": "FixtureTrack" },
                 "mk_04": { "mk_name": "FixtureTrack" } })");
  // Kind 4 is played by two levels, map_2 and map_3. The message is expected to name level 3,
  // which is map_2, the first of them.
  WriteText(fixture.source() / "data" / "levels.json",
            R"({ "map_0": { "mapkind": "mk_01", "collection": "cm_0" },
                 "map_1": { "mapkind": "mk_03", "collection": "cm_1" },
                 "map_2": { "mapkind": "mk_04", "collection": "cm_0" },
                 "map_3": { "mapkind": "mk_04", "collection": "cm_1" } })");
  // The position in _allMapKind is the number of the map kind: entry 0 is null, 1 is "dot", 2 is
  // "logo" and 3 is the unknown picture. The list ends there, so kind 4 has no entry.
  WriteText(fixture.source() / "scenes" / "menuscene" / "FixtureMenu.json", R"({ "objects": [
    { "name": "FixtureMenuRoot", "children": [
      { "name": "MapKinds", "tag": "MapKind", "components": [
        { "type": "MMListAllMapKind", "_allMapKind": [null, "dot", "logo", "no_such_picture"] } ] } ] },
    { "id": "decor", "name": "Decor", "template": "FixtureDecor" } ] })");
  fixture.Build();
  const auto problems = ContentCheck::Run(fixture.out());
  EXPECT_TRUE(AnyContains(problems, {"FixtureMenu", "entry 2", "\"logo\"", "no map kind 2"}))
      << Joined(problems);
  EXPECT_TRUE(AnyContains(problems, {"FixtureMenu", "_allMapKind",
                                     "no sprite asset named "
                                     "'no_such_picture'"}))
      << Joined(problems);
  EXPECT_TRUE(AnyContains(problems, {"FixtureMenu", "none for map kind 4", "level 3"}))
      << Joined(problems);
  // One problem for each of the three faults: the fine entry 1 adds nothing, and neither does the
  // second level that plays kind 4.
  EXPECT_EQ(problems.size(), 3u) << Joined(problems);
}

/// Runs the real tool; returns its exit status and its standard output.
std::pair<int, std::string> Tool(const std::string& args, const TempDir& scratch) {
  const fs::path output = scratch.path() / "tool-output.txt";
  // The arguments reach the shell unquoted so that it splits them, which means that a path with
  // spaces would fall apart. Error output is sent to the same file, so the returned text holds
  // both streams.
  const std::string command =
      std::string(RMCONTENT_PATH) + " " + args + " > " + output.string() + " 2>&1";
  const int status = std::system(command.c_str());
  // Gives -1 when the command did not exit normally, a value that no exit status can have. The
  // next call overwrites the output file, so its text is read right here.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(output)};
}

TEST(ContentPackTest, ToolBuildsListsAndChecks) {
  PackFixture fixture;
  TempDir scratch;
  const fs::path out = scratch.path() / "content";
  auto [status, text] = Tool(
      "build " + fixture.source().string() + " " + fixture.stage().string() + " " + out.string(),
      scratch);
  // Fatal, because every later step works on the folder that this build writes.
  ASSERT_EQ(status, 0) << text;
  EXPECT_NE(text.find("9 bundles"), std::string::npos) << text;

  // The bundle is read from the tool's own output folder; the fixture supplies nothing but the
  // file name. The keys come from the cipher.json that the build copied there.
  std::tie(status, text) =
      Tool("--keys " + (out / "config" / "cipher.json").string() + " list " +
               (out / "bundles" / fixture.BundleFile("menuscene").filename()).string(),
           scratch);
  EXPECT_EQ(status, 0) << text;
  EXPECT_NE(text.find("bundle menuscene: 1 entries"), std::string::npos) << text;
  EXPECT_NE(text.find("scene"), std::string::npos) << text;
  EXPECT_NE(text.find("FixtureMenu"), std::string::npos) << text;

  std::tie(status, text) = Tool("check " + out.string(), scratch);
  EXPECT_EQ(status, 0) << text;

  WriteText(out / "bundles" / "stray.up", "x");
  std::tie(status, text) = Tool("check " + out.string(), scratch);
  // Status 1 means that the check ran and found problems, here a file in the bundles folder that
  // is none of the packed ones.
  EXPECT_EQ(status, 1) << text;
  EXPECT_NE(text.find("stray.up"), std::string::npos) << text;

  // Status 2 stands for a command that could not do its work: a missing argument, a folder that
  // does not exist and a file that does not exist.
  for (const std::string& bad :
       {std::string("check"), "check " + (scratch.path() / "none").string(),
        "list " + (scratch.path() / "none.up").string()}) {
    std::tie(status, text) = Tool(bad, scratch);
    EXPECT_EQ(status, 2) << bad << ": " << text;
  }
}

TEST(ContentPackTest, AnExtendingSceneIsPackedMergedAndItsFaultsStopTheBuild) {
  PackFixture fixture;
  const fs::path adventure =
      fixture.source() / "scenes" / "gamesceneadventure" / "FixtureAdventure.json";
  // The second edit refers to the object the first one adds, so the expected scene holds "law"
  // once, already inactive, after the root object of the base.
  WriteText(adventure, R"({ "extends": "gamescene/FixtureGame.json", "edits": [
      { "add": [ { "id": "law", "name": "LawLabel" } ] },
      { "set": "law", "active": false } ] })");
  fixture.Build();

  std::string error;
  const auto bundle = Open(fixture.BundleFile("gamesceneadventure"), &error);
  ASSERT_NE(bundle, nullptr) << error;
  const auto scene = bundle->LoadText("FixtureAdventure", AssetKind::Scene);
  ASSERT_TRUE(scene);
  // Compared as parsed JSON, since the layout of a merged scene is not fixed. The base further
  // down is compared as text, because it must be packed byte for byte.
  EXPECT_EQ(nlohmann::json::parse(*scene),
            nlohmann::json::parse(R"({ "objects": [ { "name": "FixtureGameRoot" },
                                                    { "id": "law", "name": "LawLabel", "active": false } ] })"));
  // The base itself is packed as written.
  const auto game = Open(fixture.BundleFile("gamescene"), &error);
  ASSERT_NE(game, nullptr) << error;
  EXPECT_EQ(game->LoadText("FixtureGame", AssetKind::Scene),
            ReadText(fixture.source() / "scenes" / "gamescene" / "FixtureGame.json"));
  const auto problems = ContentCheck::Run(fixture.out());
  EXPECT_TRUE(problems.empty()) << Joined(problems);

  // A failing edit fails the build, naming the bundle, the file and the edit (objects are
  // found by id, never by name).
  WriteText(adventure, R"({ "extends": "gamescene/FixtureGame.json",
                            "edits": [ { "remove": "FixtureGameRoot" } ] })");
  TempDir scratch;
  // Run through the tool, because the exit status and the printed message are what this part is
  // about.
  const auto [status, text] = Tool("build " + fixture.source().string() + " " +
                                       fixture.stage().string() + " " + fixture.out().string(),
                                   scratch);
  EXPECT_EQ(status, 2) << text;
  for (const char* part : {"gamesceneadventure", "FixtureAdventure.json", "edits[0]",
                           "no object has the id \"FixtureGameRoot\""}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
  }
}

}  // namespace
