// Checks the game's real level content (content/data/*.json and content/templates/*.json):
// counts, references, colours as a player meets them, and tracks that fit a portrait screen
// once a game has built them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/gameplay/MMLevel.h"
#include "game/register_game_components.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = GAME_CONTENT_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
  // Binary mode keeps the bytes unchanged. If the file cannot be opened, the test is marked failed
  // and an empty string is returned, since EXPECT does not leave the function.
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

/// Removes every "sprite" field of every component, at any depth.
void DropPictures(nlohmann::json& node) {
  if (node.is_object()) {
    // Both members must be present, so a "sprite" in an object without a type is kept. The erase
    // comes before the loop because erasing the current member during iteration would invalidate
    // the iterator.
    if (node.contains("type") && node.contains("sprite")) node.erase("sprite");
    for (auto& [key, value] : node.items()) DropPictures(value);
  } else if (node.is_array()) {
    for (auto& value : node) DropPictures(value);
  }
}

/// The content's templates copied where an engine finds built-in templates.
class TemplateFolder {
 public:
  TemplateFolder() {
    std::string pattern = (fs::temp_directory_path() / "rm-content-levels-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
    fs::create_directories(root_ / "resources" / "templates");
    // Copied without their pictures: this engine has no sprites, and the tests look at the
    // tracks only (feature objects on the maps carry pictures).
    for (const auto& entry : fs::directory_iterator(kContent / "templates")) {
      if (entry.path().extension() != ".json") continue;
      // The last argument turns exceptions off, so a bad file yields a discarded value. It is
      // reported by name and skipped, and the remaining templates are still copied.
      nlohmann::json doc = nlohmann::json::parse(ReadText(entry.path()), nullptr, false);
      if (doc.is_discarded()) {
        ADD_FAILURE() << entry.path() << " is not JSON";
        continue;
      }
      DropPictures(doc);
      // The stream is a temporary that closes at the end of the statement, so the text is on disk
      // before an engine reads it.
      std::ofstream(root_ / "resources" / "templates" / entry.path().filename()) << doc.dump();
    }
  }
  ~TemplateFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

class MMReadDataJsonContentTest : public ::testing::Test {
 protected:
  MMReadDataJsonContentTest() {
    RegisterGameComponents(engine_.registry());
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
    std::string error;
    // The result is stored because ASSERT macros cannot be used in a constructor. Tests that
    // depend on the content therefore begin by asserting loaded_, with loadError_ as the
    // explanation.
    loaded_ = data().InitDataMarble(ReadText(kContent / "data" / "collection_marbles.json"),
                                    ReadText(kContent / "data" / "map_kinds.json"),
                                    ReadText(kContent / "data" / "levels.json"), &error);
    loadError_ = error;
  }
  ~MMReadDataJsonContentTest() override {
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }

  MMReadDataJson& data() { return *MMReadDataJson::Instance(); }

  /// A copy of a map kind's template placed as a game places it: turned by 90 degrees for
  /// kinds up to 56.
  MMLevel* BuildAsInGame(const std::string& templateName, int kindNumber) {
    std::string error;
    const engine::Template* tmpl = engine_.assets().LoadTemplate(templateName, &error);
    EXPECT_NE(tmpl, nullptr) << error;
    if (!tmpl) return nullptr;
    // A quarter turn sends (x, y) to (-y, x), so a track drawn wide becomes a tall one. Kinds
    // above 56 must be drawn upright already.
    const engine::Quat turn = engine::RotationZ(kindNumber <= 56 ? 90.0f : 0.0f);
    engine::GameObject* copy = engine_.Instantiate(*tmpl, engine::Vec3(0.0f), turn);
    EXPECT_NE(copy, nullptr) << templateName;
    return copy ? copy->GetComponent<MMLevel>() : nullptr;
  }

  // Declared before the engine, which takes the folder's path when it is constructed and is
  // destroyed before the folder is removed.
  TemplateFolder templates_;
  engine::Engine engine_{engine::Engine::Options{1, templates_.path(), ""}};
  bool loaded_ = false;
  std::string loadError_;
};

float Distance2D(engine::Vec3 a, engine::Vec3 b) {
  // Depth is ignored: two points that differ in z alone have distance 0.
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(MMReadDataJsonContentTest, FilesParseAndEveryReferenceResolves) {
  ASSERT_TRUE(loaded_) << loadError_;
  EXPECT_GE(data().MapKindJson().size(), 10u);
  for (int i = 0; i < data().MainLevelsCount(); ++i) {
    SCOPED_TRACE(MMReadDataJson::LevelKey(i));
    EXPECT_TRUE(data().MapKindJson().contains(data().GetMapKindId(i)));
    EXPECT_NE(data().CollectionMarbles(i), nullptr);
    EXPECT_GT(data().GetMapKindNumber(i), 0);
  }
  // Every map kind is played somewhere.
  std::set<std::string> used;
  // The first loop showed that these ids are in the map-kind table. A set drops repeats, so equal
  // sizes mean that no kind in the table is left without a level.
  for (int i = 0; i < data().MainLevelsCount(); ++i) used.insert(data().GetMapKindId(i));
  EXPECT_EQ(used.size(), data().MapKindJson().size());
}

TEST_F(MMReadDataJsonContentTest, ClassicAndAdventureLevels) {
  ASSERT_TRUE(loaded_) << loadError_;
  int classic = 0;
  std::set<int> laws;
  for (int i = 0; i < data().MainLevelsCount(); ++i) {
    const MMDataJson& c = *data().CollectionMarbles(i);
    // Law 0 marks a classic level. The other laws go into a set, because the checks below ask
    // which laws occur and not how often.
    if (c.GameLaw == 0) {
      ++classic;
    } else {
      laws.insert(c.GameLaw);
    }
    EXPECT_GT(c.BounsGold, 0) << i;
    // A time law without a time, or law 31 without a score, would give a level whose goal has no
    // value.
    if (c.GameLaw == 8) {
      EXPECT_GT(c.FItimeLaw, 0) << i;
    }
    if (c.GameLaw == 31) {
      EXPECT_GT(c.ScoreLaw, 0) << i;
    }
  }
  EXPECT_GE(classic, 40);
  const auto any = [&](int lo, int hi) {
    return std::any_of(laws.begin(), laws.end(), [&](int l) { return l >= lo && l <= hi; });
  };
  EXPECT_TRUE(any(1, 7)) << "a one-colour law";
  EXPECT_TRUE(any(10, 30)) << "a two-colour law";
  EXPECT_TRUE(laws.contains(8)) << "the time law";
  EXPECT_TRUE(laws.contains(9) || laws.contains(31)) << "a score law";
}

TEST_F(MMReadDataJsonContentTest, TheLevelPlanCoversEveryMapKindAndCyclesTheLaws) {
  ASSERT_TRUE(loaded_) << loadError_;
  ASSERT_GE(data().MainLevelsCount(), 200);
  std::set<int> kinds;
  for (const auto& [id, entry] : data().MapKindJson())
    kinds.insert(MMReadDataJson::MapKindNumber(id));
  for (int n = 1; n <= 57; ++n) EXPECT_TRUE(kinds.contains(n)) << "map kind " << n;
  // Every tenth level (from the tenth) is an adventure level and no other is; each law class
  // comes back, the boss too.
  std::map<std::string, int> classes;
  for (int i = 0; i < data().MainLevelsCount(); ++i) {
    const int law = data().CollectionMarbles(i)->GameLaw;
    // The index is zero-based while players count from one, so 9, 19 and 29 are levels 10, 20 and
    // 30. The equality checks both directions: a law on another level fails as well as a missing
    // one here.
    EXPECT_EQ(law != 0, i % 10 == 9) << "level " << i + 1 << " law " << law;
    if (law == 0) continue;
    // The order of the tests matters, since each one sees what the former ones let through. Law 8
    // fails the first and stops at the second, 9 is a score law, 10 to 30 take two colours and 31
    // falls through to the boss.
    classes[law <= 7    ? "one colour"
            : law == 8  ? "time"
            : law == 9  ? "score"
            : law <= 30 ? "two colours"
                        : "boss"]++;
  }
  for (const char* c : {"one colour", "time", "score", "two colours", "boss"}) {
    // Indexing a map adds a missing class with the count 0, so an absent class fails this check
    // like a rare one.
    EXPECT_GE(classes[c], 2) << c;
  }
}

TEST_F(MMReadDataJsonContentTest, ColoursAndLengthsGrowWithTheLevels) {
  ASSERT_TRUE(loaded_) << loadError_;
  const int count = data().MainLevelsCount();
  ASSERT_GE(count, 20);
  std::vector<int> colours, marbles;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(MMReadDataJson::LevelKey(i));
    const MMDataJson& c = *data().CollectionMarbles(i);
    // The parser drops unknown codes and short tails, so the lengths agree just when nothing was
    // dropped. A chain of 24 characters with one unknown code gives two colours, and 2 * 8 = 16 is
    // not 24.
    for (const std::string* codes : {&c.CollectionMarbleOne, &c.CollectionMarbleTwo}) {
      // Every code is one of the table's.
      EXPECT_EQ(MMReadDataJson::ParseUIColors(*codes).size() * 8, codes->size());
    }
    MMLevel* level = data().GetMainLevels(i);
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->MarblesNumber.empty());
    // A second chain needs a second track to run on, and a second track needs marbles, so one
    // without the other is a content error.
    EXPECT_EQ(level->Paths2 != nullptr, !level->MarblesNumber2.empty());
    // The numbers are copied out at once, because levels on the same map kind share one record and
    // a later lookup overwrites it.
    colours.push_back(static_cast<int>(level->GetBasicColorExist().size()));
    marbles.push_back(static_cast<int>(level->MarblesNumber.size() + level->MarblesNumber2.size()));
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_GE(colours[i], 3) << i;
    EXPECT_LE(colours[i], 4) << i;
  }
  // At least 20 levels were asserted above, so the windows of ten at the front and at the back
  // stay inside the lists and do not overlap.
  EXPECT_GE(*std::max_element(colours.end() - 10, colours.end()), 6);
  EXPECT_LE(*std::max_element(colours.begin(), colours.end()), 7);
  const auto average = [](auto from, auto to) {
    // The start value 0.0 makes the sum a double; an int start would make accumulate add in int.
    return std::accumulate(from, to, 0.0) / static_cast<double>(std::distance(from, to));
  };
  EXPECT_GT(average(marbles.end() - 10, marbles.end()),
            1.5 * average(marbles.begin(), marbles.begin() + 10));
  // Equal neighbours count as sorted, so the number of colours may stay level but must not drop.
  EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end()));
}

TEST_F(MMReadDataJsonContentTest, EveryMapKindBuildsTracksThatFitAPortraitScreen) {
  ASSERT_TRUE(loaded_) << loadError_;
  int twoTracks = 0, turned = 0, upright = 0;
  for (const auto& [id, entry] : data().MapKindJson()) {
    SCOPED_TRACE(id);
    const int number = MMReadDataJson::MapKindNumber(id);
    // An id without digits gives -1, which would otherwise pass as a kind of 56 or less and be
    // turned.
    ASSERT_GT(number, 0);
    ASSERT_TRUE(entry.contains("mk_name"));
    const std::string& name = entry.at("mk_name");
    ASSERT_TRUE(fs::is_regular_file(kContent / "templates" / (name + ".json"))) << name;
    (number <= 56 ? turned : upright) += 1;

    MMLevel* level = BuildAsInGame(name, number);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->Paths, nullptr);
    ASSERT_NE(level->Shooter, nullptr);
    std::vector<const engine::BezierPath*> tracks = {level->Paths};
    if (level->Paths2) {
      tracks.push_back(level->Paths2);
      ++twoTracks;
    }

    const engine::Vec3 shooter = level->Shooter->position();
    float maxX = 0.0f, maxY = 0.0f;
    for (const engine::BezierPath* track : tracks) {
      const auto& points = track->VertexPoints();
      // The distances below are measured at the sampled points and not along the curve between
      // them, so a coarse track could slip past the shooter unnoticed.
      ASSERT_GT(points.size(), 100u);
      const engine::Bounds box = track->WorldBounds();
      // The largest distance from the origin is kept, not the width of the box. A track from x =
      // -5 to x = 3 counts as 5, because a view centred on the origin must reach its farther side.
      maxX = std::max({maxX, std::fabs(box.min.x), std::fabs(box.max.x)});
      maxY = std::max({maxY, std::fabs(box.min.y), std::fabs(box.max.y)});
      float nearest = 1e9f;
      for (const engine::Vec3& p : points) nearest = std::min(nearest, Distance2D(p, shooter));
      EXPECT_GE(nearest, 1.5f) << "the track passes over the shooter";
      EXPECT_GE(Distance2D(points.back(), shooter), 1.5f) << "the hole is at the shooter";
      EXPECT_GE(Distance2D(points.front(), points.back()), 2.0f);
    }
    // Portrait once built, and the camera fit of a 9:16 screen (half-height h + h / 6 with
    // h = max(Y, X * 16 / 9)) stays close to the usual 9.6.
    EXPECT_GT(maxY, maxX);
    const float h = std::max(maxY, maxX * 16.0f / 9.0f);
    // The limit works out as h <= 9.8 * 6 / 7 = 8.4, so a track may reach 8.4 units up or down and
    // 8.4 * 9 / 16 = 4.725 units to a side.
    EXPECT_LE(h + h / 6.0f, 9.8f) << "x " << maxX << " y " << maxY;
    if (tracks.size() == 2) {
      float apart = 1e9f;
      // Each sample of one track is compared with each of the other, and the smallest gap decides.
      for (const engine::Vec3& a : tracks[0]->VertexPoints()) {
        for (const engine::Vec3& b : tracks[1]->VertexPoints())
          apart = std::min(apart, Distance2D(a, b));
      }
      EXPECT_GE(apart, 1.2f) << "the two tracks touch";
    }
  }
  // These counts show that the loop met maps with two tracks, turned maps and upright maps, so the
  // checks for them did run.
  EXPECT_GE(twoTracks, 2);
  EXPECT_GE(turned, 1);
  EXPECT_GE(upright, 1);
}

}  // namespace
}  // namespace ZOLT::MARBLE
