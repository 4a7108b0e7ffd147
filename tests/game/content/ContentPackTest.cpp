/*
 * Runs the content packer, the check over its output and the command line tool on scratch copies
 * of the fixture content. A PackFixture supplies sources and stage, Build() packs them, and the
 * helpers read the result back: Open deciphers a bundle, Entries and Tree turn bundles and folders
 * into values that compare with ==. Broken sources have to be written before Build(), while damage
 * to a packed bundle has to come after it, and the check runs last. Each broken case gets its own
 * fixture, so no damage carries over to the next one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "engine/core/AssetBundle.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentPacker.h"
#include "game/content/Encrypt.h"
#include "tests/game/content/ContentPackFixture.h"

namespace {

using namespace content_test;
using engine::AssetKind;
using ZOLT::CORE::ContentCheck;
using ZOLT::CORE::ContentPacker;
using ZOLT::UTILS::Encrypt;

// The order matters: the first test compares this list index by index with what Build() returns,
// so a bundle added or moved in the packer has to be added or moved here too.
const std::vector<std::string> kBundles = {"resourcescene", "menuscene", "loadscene",
                                           "tutorialscene", "gamesceneadventure", "gamescene",
                                           "duplicate", "resourcemap", "data"};

// Reads the whole file, deciphers it in place with the game's file key and parses the result.
// Initialize has to come before DecryptBytes, as it sets the key through a static call. Parsing
// reports failure as a null pointer, with the reason in `error`.
std::unique_ptr<engine::AssetBundle> Open(const fs::path& file, std::string* error) {
  auto bytes = ReadBytes(file);
  Encrypt::Initialize(GameKeys().fileKey, "");
  Encrypt::DecryptBytes(bytes);
  return engine::AssetBundle::LoadFromMemory(bytes, error);
}

/// Every entry of a bundle as "kind name".
std::set<std::string> Entries(const engine::AssetBundle& bundle) {
  // The kind is part of each string, so a sprite and a text of the same name stay two entries.
  // Being a set, the result does not depend on the order in which the bundle lists its names.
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
  // Keys are paths relative to `root` with forward slashes, so trees under two different roots
  // compare equal when their files do. Folders themselves are not recorded, so an empty one makes
  // no difference.
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
    }
  }
  return files;
}

// All parts have to be found in the same line; parts spread over two lines do not count. Their
// order within the line is free, and an empty `parts` matches the first line there is.
bool AnyContains(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  for (const auto& line : lines) {
    bool all = true;
    for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(ContentPackTest, BuildWritesTheNineEncipheredBundlesAndTheBuiltInResources) {
  PackFixture fixture;
  const auto built = fixture.Build();
  // Fatal on purpose: the loop below indexes `built` by the positions of kBundles, and the
  // fixture's Build() returns an empty list when packing fails.
  ASSERT_EQ(built.size(), kBundles.size());

  // Whole sets are compared, so a surplus entry fails as surely as a lost one. Pictures, sounds
  // and the font are listed without their extension, texts with it. The stage holds no logo.meta,
  // so that entry has to come from the copied sources.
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
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    // The reported size is that of the enciphered file on disk.
    EXPECT_EQ(built[i].size, fs::file_size(file));

    // Enciphered on disk: the raw file is not a bundle; deciphered it is, under its own name.
    const auto raw = ReadBytes(file);
    EXPECT_EQ(engine::AssetBundle::LoadFromMemory(raw, nullptr), nullptr);
    std::string error;
    const auto bundle = Open(file, &error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->name(), name);
    EXPECT_EQ(Entries(*bundle), expected.at(name));
  }

  // Entries carry the source bytes unchanged.
  std::string error;
  const auto data = Open(fixture.BundleFile("data"), &error);
  ASSERT_NE(data, nullptr) << error;
  EXPECT_EQ(data->LoadText("levels.json"), ReadText(fixture.source() / "data" / "levels.json"));
  const auto shared = Open(fixture.BundleFile("duplicate"), &error);
  const auto ping = shared->LoadAsset("ping", AssetKind::Audio);
  ASSERT_TRUE(ping);
  // The sound is 300 random bytes rather than a real recording, so this holds only if the packer
  // stores audio as it is, without parsing or converting it.
  EXPECT_EQ(std::vector<uint8_t>(ping->begin(), ping->end()),
            ReadBytes(fixture.stage() / "resources" / "ping.wav"));

  // Built-in: the project file, the start-up scene, the picture it names with its sidecar,
  // the font; not the picture nobody at start-up names.
  const fs::path resources = fixture.out() / "resources";
  for (const char* path : {"project.json", "scenes/SceneFlash.json", "logo.png", "logo.meta",
                           "DejaVuSans.ttf"}) {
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
  // The first result is kept in memory because the second build writes into the same folder, over
  // the files of the first.
  const auto first = Tree(fixture.out());
  fixture.Build();
  EXPECT_EQ(Tree(fixture.out()), first);

  // A copy in a second folder has the same bytes.
  std::string error;
  TempDir other;
  ASSERT_TRUE(ContentPacker::Build(fixture.source(), fixture.stage(), other.path(), error)) << error;
  EXPECT_EQ(Tree(other.path()), first);

  // A built-in file dropped from the sources leaves the output with the next build; a file
  // the packer never wrote stays.
  WriteText(fixture.source() / "resources" / "extra.json", "{}");
  WriteText(fixture.out() / "notes.txt", "mine");
  fixture.Build();
  // Proves that the file was delivered at all; without this, its absence after the next build
  // would show nothing.
  ASSERT_TRUE(fs::exists(fixture.out() / "resources" / "extra.json"));
  fs::remove(fixture.source() / "resources" / "extra.json");
  fixture.Build();
  EXPECT_FALSE(fs::exists(fixture.out() / "resources" / "extra.json"));
  EXPECT_TRUE(fs::exists(fixture.out() / "notes.txt"));
}

TEST(ContentPackTest, BuildRefusesSourcesItCannotSort) {
  // `file` is relative to the fixture's source folder. The last case climbs out of it with "..",
  // as source and stage are siblings, and puts dot.jpg beside the stage's dot.png: two files, one
  // name.
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"unknown scene bundle folder", "scenes/menuscenes/X.json", "{}", "menuscenes"},
      {"map kinds not JSON", "data/map_kinds.json", "{ nope", "map_kinds.json"},
      {"two pictures of one name", "../stage/resources/dot.jpg", "x", "dot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackFixture fixture;
    WriteText(fixture.source() / c.file, c.text);
    std::string error;
    const auto built = ContentPacker::Build(fixture.source(), fixture.stage(), fixture.out(), error);
    EXPECT_FALSE(built);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }

  PackFixture fixture;
  std::string error;
  // Here the output folder is the source folder itself. This runs while cipher.json still exists,
  // so the refusal cannot be put down to missing keys.
  EXPECT_FALSE(ContentPacker::Build(fixture.source(), fixture.stage(), fixture.source(), error));
  fs::remove(fixture.source() / "config" / "cipher.json");
  EXPECT_FALSE(ContentPacker::Build(fixture.source(), fixture.stage(), fixture.out(), error));
  EXPECT_NE(error.find("cipher.json"), std::string::npos) << error;
}

TEST(ContentPackTest, CheckPassesTheFixtureAndNamesEachBrokenReference) {
  {
    // The baseline: the untouched fixture has to give no problems, so that a problem found in a
    // case below comes from that case's change.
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
  // `file` and `text` together choose the damage. Both set: the source file is replaced. Only
  // `file` set, as for FixtureLoad.json: the source file is removed, which leaves loadscene with 0
  // scenes. Only `text` set: the packed bundle of that name is damaged or deleted after the build.
  const std::vector<Case> cases = {
      {"a level naming a missing map kind", "data/levels.json",
       R"({ "map_0": { "mapkind": "mk_01", "collection": "cm_0" },
            "map_1": { "mapkind": "mk_99", "collection": "cm_1" } })",
       {"levels.json", "map_1", "mk_99"}},
      {"a scene naming a missing template", "scenes/menuscene/FixtureMenu.json",
       R"({ "objects": [ { "name": "Decor", "template": "NoSuchDecor" } ] })",
       {"FixtureMenu", "NoSuchDecor"}},
      {"a template naming a missing template", "templates/FixtureDecor.json",
       R"({ "objects": [ { "name": "Outer", "children": [ { "name": "In", "template": "Gone" } ] } ] })",
       {"FixtureDecor", "Gone"}},
      {"an unknown colour code", "data/collection_marbles.json",
       R"({ "cm_0": { "CollectionMarbleOne": "0000000011000000" },
            "cm_1": { "CollectionMarbleOne": "00000000" } })",
       {"cm_0", "CollectionMarbleOne", "11000000"}},
      {"a map kind without its track template", "data/map_kinds.json",
       R"({ "mk_01": { "mk_name": "FixtureTrack" }, "mk_02": { "mk_name": "NoTrack" } })",
       {"mk_02", "NoTrack", "resourcemap"}},
      {"a track template without MMLevel", "templates/FixtureTrack.json",
       R"({ "objects": [ { "name": "FixtureTrack" } ] })",
       {"FixtureTrack", "MMLevel"}},
      {"a scene with an unknown component", "scenes/gamescene/FixtureGame.json",
       R"({ "objects": [ { "name": "G", "components": [ { "type": "NoSuchComponent" } ] } ] })",
       {"FixtureGame", "NoSuchComponent"}},
      {"a level file that is not JSON", "data/levels.json", "{ \"map_0\": ", {"levels.json", "JSON"}},
      {"a scene bundle without its scene", "scenes/loadscene/FixtureLoad.json", "",
       {"loadscene", "0 scenes"}},
      {"a damaged bundle", "", "resourcemap", {"resourcemap", "damaged"}},
      {"a missing bundle", "", "gamescene", {"gamescene", "missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackFixture fixture;
    if (!c.file.empty() && c.text.empty()) {
      fs::remove(fixture.source() / c.file);
    } else if (!c.file.empty()) {
      WriteText(fixture.source() / c.file, c.text);
    }
    // The fixture's Build() expects success, so a source case belongs here only if the packer
    // accepts it and the check is what reports it. That is why broken JSON in levels.json is
    // listed here, while broken JSON in map_kinds.json is among the sources the packer refuses.
    fixture.Build();
    if (c.file.empty()) {
      const fs::path file = fixture.BundleFile(c.text);
      // Both packed-bundle cases share the branch and are told apart by their second expected
      // word, so a new case without a `file` needs at least two entries in `expected`.
      if (c.expected[1] == "missing") {
        fs::remove(file);
      } else {
        auto bytes = ReadBytes(file);
        // XOR with a nonzero value changes the byte whatever it was (0x00 becomes 0x5A, 0x5A
        // becomes 0x00), and the file keeps its length, so the damage has to be noticed from the
        // content.
        bytes[bytes.size() / 2] ^= 0x5A;
        WriteBytes(file, bytes);
      }
    }
    const auto problems = ContentCheck::Run(fixture.out());
    // Further problem lines are allowed, since one broken source may upset more than one thing;
    // only the expected line has to be among them.
    EXPECT_TRUE(AnyContains(problems, c.expected)) << Joined(problems);
  }
}

/// Runs the real tool; returns its exit status and its standard output.
std::pair<int, std::string> Tool(const std::string& args, const TempDir& scratch) {
  // Each call overwrites this file, so the text returned belongs to the latest run alone. The 2>&1
  // below sends error messages to it as well, which lets failed runs be explained in the test
  // output.
  const fs::path output = scratch.path() / "tool-output.txt";
  const std::string command =
      std::string(RMCONTENT_PATH) + " " + args + " > " + output.string() + " 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code itself, so the code has to be extracted.
  // -1 stands for a command that did not exit normally, and no expectation here matches it.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(output)};
}

TEST(ContentPackTest, ToolBuildsListsAndChecks) {
  PackFixture fixture;
  TempDir scratch;
  // The content gets a folder of its own below the scratch folder, so tool-output.txt lies beside
  // it and is not taken for a stray file by the check.
  const fs::path out = scratch.path() / "content";
  auto [status, text] = Tool("build " + fixture.source().string() + " " +
                                 fixture.stage().string() + " " + out.string(),
                             scratch);
  ASSERT_EQ(status, 0) << text;
  EXPECT_NE(text.find("9 bundles"), std::string::npos) << text;

  // The fixture's own out() is never built in this test. BundleFile serves only for the enciphered
  // file name, which is then looked up in the folder the tool wrote.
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

  // Comes after the passing check on purpose: from here on the content has a file that belongs to
  // no bundle, and the check exits with 1.
  WriteText(out / "bundles" / "stray.up", "x");
  std::tie(status, text) = Tool("check " + out.string(), scratch);
  EXPECT_EQ(status, 1) << text;
  EXPECT_NE(text.find("stray.up"), std::string::npos) << text;

  // Status 2 is kept apart from 1: the tool could not do its work, rather than having found
  // problems in the content. The three cases are a missing argument, a folder that does not exist
  // and a bundle file that does not exist.
  for (const std::string& bad : {std::string("check"), "check " + (scratch.path() / "none").string(),
                                 "list " + (scratch.path() / "none.up").string()}) {
    std::tie(status, text) = Tool(bad, scratch);
    EXPECT_EQ(status, 2) << bad << ": " << text;
  }
}

}  // namespace
