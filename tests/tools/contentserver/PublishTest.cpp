// rmcontent publish, run end to end: the content folder that rmserver serves.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImage.h"
#include "engine/core/AssetBundle.h"
#include "game/content/Encrypt.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/tools/ToolRun.h"
#include "tools/contentlib/ContentPacker.h"
#include "tools/contentserver/WebServiceQuery.h"

namespace {

namespace fs = std::filesystem;
using namespace content_test;
using namespace tool_test;
using nlohmann::json;
using ZOLT::CORE::ContentPacker;
using ZOLT::MARBLE::MMDownLoadSceneManager;

// Runs the content tool's publish command as a real process on generated input and checks the
// folder tree it leaves behind. The fixture writes bundles of random bytes and small numbered
// pictures into a temporary folder, Publish starts the tool on them, and the tests read the result
// back from the output folder. Stored files are compared with their sources and with the digests
// in the JSON files beside them. One test publishes twice into the same folder to see what an
// unchanged input leaves alone, and another feeds in arguments that have to be refused.
std::string Sha256(const std::vector<uint8_t>& bytes) {
  return contentserver::HexDigest("SHA256", bytes, /*upperCase=*/false);
}

json ReadJson(const fs::path& path) {
  return json::parse(ReadText(path));
}

/// A one-colour picture, so that every input PNG differs from the others.
void WritePicture(const fs::path& path, uint8_t shade) {
  engine::Image image;
  image.width = 4;
  image.height = 3;
  // Four bytes for each of the twelve pixels, 48 in all. The shade fills the alpha byte too, so
  // the pictures are partly transparent.
  image.rgba.assign(4 * 3 * 4, shade);
  std::string error;
  // A fatal assertion inside a helper returns from the helper only, so the calling test carries on
  // with the picture missing.
  ASSERT_TRUE(engine::WritePng(image, path.string(), &error)) << error;
}

class PublishTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(bundles_);
    // The seed sets both the content and the length of each bundle (501 bytes for the first, 502
    // for the second), so a bundle stored under another one's name shows up in the comparisons.
    uint32_t seed = 1;
    for (const std::string& name : ContentPacker::BundleNames()) {
      WriteBytes(bundles_ / ContentPacker::BundleFileName(keys_.nameKey, name),
                 RandomBytes(500 + seed, seed));
      ++seed;
    }
    fs::create_directories(backgrounds_);
    fs::create_directories(mapKinds_);
    // Backgrounds count from 0 and map kinds from 1. Both folders hold two pictures, which lets
    // the expected totals tell a highest number from a count.
    WritePicture(backgrounds_ / "0.png", 10);
    WritePicture(backgrounds_ / "1.png", 20);
    WritePicture(mapKinds_ / "1.png", 30);
    WritePicture(mapKinds_ / "2.png", 40);
  }

  // `extra` is added after the fixed arguments, so it can hold only options of the publish
  // command. Each call writes to the same output folder, so a second call in one test publishes
  // over the first.
  ToolRun Publish(std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--keys",          (fs::path(GAME_CONTENT_SOURCE_DIR) / "config/cipher.json").string(),
        "publish",         "--bundles",
        bundles_.string(), "--out",
        root_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTool(RMCONTENT_PATH, args, dir_.path());
  }

  /// The stored file of a cloud path.
  fs::path Cloud(const std::string& path) const { return root_ / "storage" / path; }
  std::string Pack(const std::string& kind, const std::string& n) const {
    return "Android/" + kind + "/" + ContentPacker::BundleFileName(keys_.nameKey, n);
  }

  // Members are initialised in the order they are declared, so this one has to stay above the
  // paths built from it.
  TempDir dir_;
  Keys keys_ = GameKeys();
  fs::path bundles_ = dir_.path() / "bundles";
  fs::path backgrounds_ = dir_.path() / "backgrounds";
  fs::path mapKinds_ = dir_.path() / "mapkinds";
  fs::path root_ = dir_.path() / "root";
};

TEST(HexDigestTest, Sha256OfAKnownText) {
  const std::string abc = "abc";
  EXPECT_EQ(Sha256({abc.begin(), abc.end()}),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(PublishTest, LaysOutBundlesPicturesConfigurationAndWebService) {
  const ToolRun run = Publish({"--app-version", "1.2.2", "--data-version", "3", "--backgrounds",
                               backgrounds_.string(), "--mapkinds", mapKinds_.string(),
                               "--link-resources", "https://cdn.example/"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The eight scene and map bundles as built, stamped with the digest of the stored file.
  const json stamps = ReadJson(Cloud("Android/AssetBundles/2/2.json"));
  // The equal size matters as much as the lookups below: it shows that no other name was stamped.
  ASSERT_EQ(stamps.size(), MMDownLoadSceneManager::ALLFILEUP.size());
  for (const std::string_view name : MMDownLoadSceneManager::ALLFILEUP) {
    const std::string file = ContentPacker::BundleFileName(keys_.nameKey, name);
    const auto stored = ReadBytes(Cloud("Android/AssetBundles/2/" + file));
    EXPECT_EQ(stored, ReadBytes(bundles_ / file)) << name;
    // The stamps are keyed by the plain bundle name, although the file itself lies under the name
    // made with the name key.
    EXPECT_EQ(stamps.at(std::string(name)), Sha256(stored)) << name;
  }
  // The data version given above, 3, names only the folder of this bundle; the scene and map
  // bundles stay under 2.
  const std::string data = ContentPacker::BundleFileName(keys_.nameKey, "data");
  EXPECT_EQ(ReadBytes(Cloud("Android/Resources/3/" + data)), ReadBytes(bundles_ / data));

  // Each picture pack deciphers to a bundle holding the picture as the sprite of its number.
  const struct {
    std::string kind;
    fs::path folder;
    std::vector<std::string> numbers;
  } kinds[] = {{"BackGround", backgrounds_, {"0", "1"}}, {"MapKind", mapKinds_, {"1", "2"}}};
  const auto fileKey = ContentPacker::FileKeyBytes(keys_.fileKey);
  for (const auto& kind : kinds) {
    const json kindStamps = ReadJson(Cloud("Android/" + kind.kind + "/" + kind.kind + ".json"));
    EXPECT_EQ(kindStamps.size(), kind.numbers.size());
    for (const std::string& n : kind.numbers) {
      auto bytes = ReadBytes(Cloud(Pack(kind.kind, n)));
      // The stamp covers the enciphered bytes, so it is compared before DecryptBytes changes the
      // buffer.
      EXPECT_EQ(kindStamps.at(n), Sha256(bytes));
      ZOLT::UTILS::Encrypt::DecryptBytes(bytes, fileKey);
      std::string why;
      const auto bundle = engine::AssetBundle::LoadFromMemory(bytes, &why);
      ASSERT_TRUE(bundle) << kind.kind << " " << n << ": " << why;
      EXPECT_EQ(bundle->entryCount(), 1u);
      const auto sprite = bundle->LoadAsset(n, engine::AssetKind::Sprite);
      ASSERT_TRUE(sprite) << kind.kind << " " << n;
      // The sprite holds the PNG file byte for byte, not decoded pixels.
      EXPECT_EQ(std::vector<uint8_t>(sprite->begin(), sprite->end()),
                ReadBytes(kind.folder / (n + ".png")));
    }
  }
  // These are the highest picture numbers: backgrounds 0 and 1 give 1, map kinds 1 and 2 give 2.
  EXPECT_EQ(ReadJson(Cloud("totalsprites.json")),
            json({{"totalspritebackground", 1}, {"totalspritemapkind", 2}}));

  const json config = ReadJson(root_ / "config.json");
  // The value is a string that itself contains JSON, hence the second parse. It maps the app
  // version to the data version for each platform.
  EXPECT_EQ(json::parse(config.at("stable_version_data").get<std::string>()),
            json({{"android", {{"1.2.2", 3}}}, {"ios", {{"1.2.2", 3}}}}));
  EXPECT_EQ(config.at("link_resources"), "https://cdn.example/");
  EXPECT_EQ(config.at("current_version_android"), "1.2.2");
  EXPECT_EQ(config.at("current_version_ios"), "1.2.2");

  const json web = ReadJson(root_ / "webservice.json");
  EXPECT_EQ(web.at("token").get<std::string>().size(), 32u);
  EXPECT_EQ(web.at("gameName"), "MARBLE-QUILLO");
  EXPECT_EQ(web.at("devName"), "DEVMORVE-MARBLE-QUILLO");
  // Without this check an empty list would let the loop below pass without testing a picture.
  ASSERT_FALSE(web.at("promote").empty());
  for (const json& game : web.at("promote")) {
    const auto png = ReadBytes(root_ / "promote" / game.at("image").get<std::string>());
    engine::Image image;
    std::string why;
    EXPECT_TRUE(engine::DecodeImage(png, &image, &why)) << game.dump() << ": " << why;
  }
}

TEST_F(PublishTest, PublishingAgainTouchesOnlyWhatChanged) {
  const std::vector<std::string> pictures = {"--backgrounds", backgrounds_.string(), "--mapkinds",
                                             mapKinds_.string()};
  ASSERT_EQ(Publish(pictures).exitCode, 0);
  const json bundles = ReadJson(Cloud("Android/AssetBundles/2/2.json"));
  const json backgrounds = ReadJson(Cloud("Android/BackGround/BackGround.json"));
  const std::string token = ReadJson(root_ / "webservice.json").at("token");
  // With no version on the command line, the tool falls back to the one it was built with.
  EXPECT_EQ(ReadJson(root_ / "config.json").at("current_version_android"), ROLLAMARBLE_VERSION);

  // One picture changes and one disappears, while background 0 and map kind 1 stay as they were
  // and must not be written again.
  WritePicture(backgrounds_ / "1.png", 99);
  fs::remove(mapKinds_ / "2.png");
  const ToolRun again = Publish(pictures);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  std::set<std::string> lines;
  std::istringstream out(again.out);
  for (std::string line; std::getline(out, line);) {
    // The lines go into a set, so their order is free. The summary line is left out.
    if (!line.starts_with("published ")) lines.insert(line);
  }
  // Removing map kind 2 lowers the highest number to 1, which is why the totals are rewritten as
  // well. Bundles, config.json and webservice.json must not appear.
  EXPECT_EQ(lines, (std::set<std::string>{
                       "wrote storage/" + Pack("BackGround", "1"),
                       "wrote storage/Android/BackGround/BackGround.json",
                       "removed storage/" + Pack("MapKind", "2"),
                       "wrote storage/Android/MapKind/MapKind.json",
                       "wrote storage/totalsprites.json",
                   }));
  EXPECT_FALSE(fs::exists(Cloud(Pack("MapKind", "2"))));
  EXPECT_EQ(ReadJson(Cloud("Android/AssetBundles/2/2.json")), bundles);
  const json changed = ReadJson(Cloud("Android/BackGround/BackGround.json"));
  EXPECT_EQ(changed.at("0"), backgrounds.at("0"));
  EXPECT_NE(changed.at("1"), backgrounds.at("1"));
  EXPECT_EQ(ReadJson(Cloud("Android/MapKind/MapKind.json")).size(), 1u);
  // The token has to survive a second publish.
  EXPECT_EQ(ReadJson(root_ / "webservice.json").at("token"), token);
}

TEST_F(PublishTest, RefusesBadInputWithOneLine) {
  fs::create_directories(dir_.path() / "odd");
  WritePicture(dir_.path() / "odd" / "first.png", 1);
  // In turn: a negative version, a leading zero, a picture whose name is not a number, a folder
  // that does not exist and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {"--data-version", "-1"},
      {"--data-version", "01"},
      {"--backgrounds", (dir_.path() / "odd").string()},
      {"--mapkinds", (dir_.path() / "missing").string()},
      {"--colour", "red"},
  };
  for (const auto& extra : cases) {
    const ToolRun run = Publish(extra);
    EXPECT_EQ(run.exitCode, 2) << extra[0];
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  // This comes after the loop because the cases above need the bundles in place, so that each
  // fails for its own reason.
  fs::remove_all(bundles_);
  EXPECT_EQ(Publish({}).exitCode, 2);
  EXPECT_EQ(RunTool(RMCONTENT_PATH, {"publish", "--out", root_.string()}, dir_.path()).exitCode, 2);
}

}  // namespace
