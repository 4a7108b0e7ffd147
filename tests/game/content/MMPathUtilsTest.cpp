/*
 * Checks how file names and save paths are built and which of them are refused. Save paths depend
 * on the persistent data folder of the running engine, so those tests build an engine on a
 * temporary folder, and a refusal shows as an empty path. Scrambled names also depend on the
 * cipher settings singleton, which is reset around each fixture test. The name checks and the
 * cloud path need no engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/content/CipherSettings.h"
#include "game/content/MMPathUtils.h"
#include "tests/game/content/ContentTestUtil.h"

namespace {

using ZOLT::CORE::CipherSettings;
using ZOLT::CORE::MMPathUtils;
using namespace content_test;

class MMPathUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { CipherSettings::ResetInstanceForTests(); }
  void TearDown() override { CipherSettings::ResetInstanceForTests(); }

  // Has to stand before the engine, whose options take this folder's path.
  TempDir data_;
  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, data_.path().string()}};
};

TEST_F(MMPathUtilsTest, MakesPlainAndScrambledNames) {
  EXPECT_EQ(MMPathUtils::MakeName("levels", "json"), "levels.json");
  EXPECT_EQ(MMPathUtils::MakeName("", ""), ".");
  const Keys keys = GameKeys();
  EXPECT_EQ(MMPathUtils::MakeEncryptName("data", "up"),
            ReferenceScramble(keys.nameKey, "data") + ".up");
  // Scrambling turns the 4 characters of "data" into 8, and ".up" adds 3.
  EXPECT_EQ(MMPathUtils::MakeEncryptName("data", "up").size(), 8u + 3u);
}

TEST_F(MMPathUtilsTest, SavePathsLieInThePersistentDataFolder) {
  const std::filesystem::path data = data_.path();
  EXPECT_EQ(MMPathUtils::GetSavePath("bundle.up"), data / "bundle.up");
  EXPECT_EQ(MMPathUtils::GetSavePath("maps/m1.up"), data / "maps" / "m1.up");
  EXPECT_EQ(MMPathUtils::GetSavePath("maps", "m1.up"), data / "maps" / "m1.up");
  EXPECT_EQ(MMPathUtils::GetSavePath("", "m1.up"), data / "m1.up");
  // An empty name is not refused; it gives the data folder itself.
  EXPECT_EQ(MMPathUtils::GetSavePath(""), data);
  EXPECT_EQ(MMPathUtils::GetSavePath("..data.up"), data / "..data.up");  // a name, not a climb
}

TEST_F(MMPathUtilsTest, RefusesPathsThatLeaveTheDataFolder) {
  // The explicit length of 10 keeps the characters behind the NUL, which a plain literal would
  // lose.
  const std::string withNul("a\0/../../x", 10);
  // Any ".." part is refused, even in "a/../b", which would end up inside the folder. The check
  // looks at the parts and not at where the path leads.
  for (const std::string path :
       {"..", "../x", "a/../../x", "a/..", "a/../b", "/etc/passwd", "//x", "./../x"}) {
    EXPECT_TRUE(MMPathUtils::GetSavePath(path).empty()) << path;
  }
  EXPECT_TRUE(MMPathUtils::GetSavePath(withNul).empty());
  const std::pair<const char*, const char*> pairs[] = {
      {"..", "x"}, {"a", "../x"}, {"a", "/etc/passwd"}, {"/tmp", "x"}, {"a/..", "b"}};
  // Either half can spoil the pair: an absolute or climbing first part is refused as well as a
  // second one.
  for (const auto& [first, second] : pairs) {
    EXPECT_TRUE(MMPathUtils::GetSavePath(first, second).empty()) << first << " + " << second;
  }
}

TEST(MMPathUtilsNameTest, PlainFileNamesAreOneHarmlessPart) {
  // Dots are fine as long as the name is not exactly "." or "..", and so are spaces and bytes
  // beyond ASCII.
  for (const std::string name : {"a.png", "..a", "a..b", "...", "Promote Game 2", "\xc3\xa9"}) {
    EXPECT_TRUE(MMPathUtils::IsPlainFileName(name)) << name;
  }
  // Separators of both kinds, control characters, an inner NUL and more than 255 bytes are
  // refused. A name of exactly 255 still passes.
  for (const std::string& name :
       std::vector<std::string>{"", ".", "..", "a/b", "/a", "a\\b", "a\nb", "\x7f",
                                std::string("a\0b", 3), std::string(256, 'n')}) {
    EXPECT_FALSE(MMPathUtils::IsPlainFileName(name)) << name;
  }
  EXPECT_TRUE(MMPathUtils::IsPlainFileName(std::string(255, 'n')));
}

TEST(MMPathUtilsNoDataTest, RefusesEverySavePathWithoutADataFolder) {
  // The empty last option means no data folder, so even names that are fine elsewhere have no
  // place to go.
  engine::Engine engine(engine::Engine::Options{1, TEST_CONTENT_DIR, ""});
  EXPECT_TRUE(MMPathUtils::GetSavePath("bundle.up").empty());
  EXPECT_TRUE(MMPathUtils::GetSavePath("maps", "m1.up").empty());
}

}  // namespace

namespace ZOLT::CORE {
namespace {

TEST(MMPathUtilsNamesTest, OutsideTextsStandAsOnePathPartOnlyWhenPlain) {
  const struct {
    const char* name;
    bool plain;
  } names[] = {{"3", true},    {"1.2.2", true}, {"", false},    {".", false},    {"..", false},
               {"a/b", false}, {"a\\b", false}, {"c:x", false}, {"a\nb", false}, {"2?x=1", true}};
  // A colon is refused here along with separators and control characters, while "?" and "=" are
  // allowed.
  for (const auto& n : names) EXPECT_EQ(MMPathUtils::IsPlainName(n.name), n.plain) << n.name;

  // Parts are joined with "/" as they are: the space, "#" and "?" come out unescaped.
  EXPECT_EQ(MMPathUtils::CloudPath({"Android", "Resources", "1.2 #2?", "Ab.up"}),
            "Android/Resources/1.2 #2?/Ab.up");
}

}  // namespace
}  // namespace ZOLT::CORE
