/*
 * Runs MMLevelManager against a scratch content folder with a single track template. The test data
 * goes into MMReadDataJson, and the manager answers counts and level records from it, so a test
 * that needs levels calls Load before it asks. The fixture resets the three single instances
 * before and after each test, because they would otherwise carry state from one test to the next.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/gameplay/MMLevel.h"
#include "game/register_game_components.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

/// A content folder holding one track template, "Track".
class TrackContent {
 public:
  TrackContent() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; afterwards
    // the same string holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "rm-levelmgr-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
    fs::create_directories(root_ / "resources" / "templates");
    std::ofstream(root_ / "resources" / "templates" / "Track.json") << R"({ "objects": [
      { "id": "map", "components": [ { "type": "MMLevel", "Paths": "t", "Shooter": "s" } ],
        "children": [
          { "id": "t", "components": [ { "type": "BezierPath", "points": [[0, 5], [3, 0]] } ] },
          { "id": "s", "position": [0, -3] } ] } ] })";
  }
  ~TrackContent() {
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string path() const { return root_.string(); }

 private:
  fs::path root_;
};

/// `count` levels on the one map kind; every tenth one has the time law.
std::string Levels(int count) {
  std::string out = "{";
  // Indexes are zero-based: i % 10 == 9 picks 9, 19, 29 and so on, which are the tenth, twentieth
  // and thirtieth levels.
  for (int i = 0; i < count; ++i) {
    out += (i ? ", \"map_" : "\"map_") + std::to_string(i) +
           R"(": { "mapkind": "mk_07", "collection": ")" + (i % 10 == 9 ? "timed" : "plain") +
           "\" }";
  }
  return out + "}";
}

class MMLevelManagerTest : public ::testing::Test {
 protected:
  MMLevelManagerTest() {
    RegisterGameComponents(engine_.registry());
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }
  ~MMLevelManagerTest() override {
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }

  void Load(int count) {
    std::string error;
    // A failed ASSERT leaves Load but not the calling test. The plain chain is sixteen characters,
    // two codes of eight, and the timed chain is one code.
    ASSERT_TRUE(MMReadDataJson::Instance()->InitDataMarble(
        R"({ "plain": { "CollectionMarbleOne": "0000000004000000" },
             "timed": { "CollectionMarbleOne": "03000000", "GameLaw": 8, "FItimeLaw": 60 } })",
        R"({ "mk_07": { "mk_name": "Track" } })", Levels(count), &error))
        << error;
  }

  // The folder must be declared before the engine: its path is needed to construct the engine, and
  // members are destroyed in reverse, so the files outlast it.
  TrackContent content_;
  engine::Engine engine_{engine::Engine::Options{1, content_.path(), ""}};
};

TEST_F(MMLevelManagerTest, CountsFollowTheLevelsFile) {
  MMLevelManager* manager = MMLevelManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->MainLevelsCount(), 0);  // nothing parsed yet
  EXPECT_EQ(manager->GetMainLevelData(0), nullptr);

  Load(120);
  EXPECT_EQ(manager->MainLevelsCount(), 120);
  EXPECT_EQ(manager->AdventureLevelsCount(), 120);
}

TEST_F(MMLevelManagerTest, LevelDataOnlyForIndexesInsideTheList) {
  Load(12);
  MMLevelManager* manager = MMLevelManager::Instance();
  // With twelve levels the last valid index is 11, so 11 and 12 test both sides of the upper limit
  // and -1 tests the lower one.
  const struct {
    int index;
    bool found;
  } cases[] = {{-1, false}, {0, true}, {9, true}, {11, true}, {12, false}, {500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(manager->GetMainLevelData(c.index) != nullptr, c.found);
    EXPECT_EQ(manager->GetAdventureLevelData(c.index) != nullptr, c.found);
  }
  MMLevel* timed = manager->GetAdventureLevelData(9);
  ASSERT_NE(timed, nullptr);
  EXPECT_EQ(timed->GAME_LAW, 8);
  EXPECT_FLOAT_EQ(timed->_fltimeLaw, 60.0f);
  EXPECT_EQ(timed->MarblesNumber, std::vector<UIColor>{UIColor::GREEN});
  MMLevel* plain = manager->GetMainLevelData(3);
  EXPECT_EQ(plain, timed);  // one map kind: one record, filled by the last lookup
  // The law went from 8 back to 0, so a lookup also clears what the former level set. Code that
  // needs two levels of one map kind at once must copy the values between lookups.
  EXPECT_EQ(plain->GAME_LAW, 0);
  EXPECT_EQ(plain->MarblesNumber, (std::vector<UIColor>{UIColor::RED, UIColor::BLUE}));
}

TEST_F(MMLevelManagerTest, OneInstanceThatIsGoneWhileQuitting) {
  MMLevelManager* manager = MMLevelManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject().name(), "MMLevelManager");
  EXPECT_EQ(manager->gameObject().sceneHandle(), -1);
  EXPECT_EQ(MMLevelManager::Instance(), manager);

  // The quit event alone is enough to make Instance() answer null, which keeps late callers from
  // making a new manager during shutdown.
  engine_.SendAppEvent(engine::Engine::AppEvent::Quit);
  EXPECT_EQ(MMLevelManager::Instance(), nullptr);
  MMLevelManager::ResetInstanceForTests();
  // The same address comes back, so the reset lifts the quitting state without replacing the
  // object.
  EXPECT_EQ(MMLevelManager::Instance(), manager);
  engine_.Quit();
  EXPECT_EQ(MMLevelManager::Instance(), nullptr);
}

}  // namespace
}  // namespace ZOLT::MARBLE
