// The loading scene: which scene it opens next, its bar, and the layout of the level's colours.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/MMLoadScene.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/StartupTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

// The colour names build the icon ids, the object names and the component's field names in
// LoadingScene, and the tests look icons up by them.
const char* const kIcons[] = {"indigo", "orange", "violet", "red", "yellow", "green", "blue"};

// The two anchor rows differ in y (0 and -200) and each place has its own x, so a position read
// back from an icon tells both its row and its place. EvenAnchor(3) is (300, 0) and OddAnchor(3)
// is (300, -200).
engine::Vec2 EvenAnchor(int k) {
  return {100.0f * k, 0.0f};
}
engine::Vec2 OddAnchor(int k) {
  return {100.0f * k, -200.0f};
}
// No unshifted anchor has this y, so an icon still found here has not been moved.
const engine::Vec2 kIconStart{0.0f, 500.0f};

/// A loading scene whose anchors sit at EvenAnchor / OddAnchor moved by `shift`, with every
/// icon shown at kIconStart.
std::string LoadingScene(float shift = 0.0f) {
  std::string objects;
  std::string fields = R"("type": "MMLoadScene", "LoadBar": "bar")";
  auto rect = [](engine::Vec2 p) {
    return R"({ "type": "RectTransform", "anchoredPosition": [)" + std::to_string(p.x) + ", " +
           std::to_string(p.y) + "] }";
  };
  // Seven places in each row, one for each of the seven colours. Every place becomes an object
  // plus a field that refers to it by id: k = 2 adds the object "even2" and the field "_even2".
  for (int k = 1; k <= 7; ++k) {
    const std::string even = "even" + std::to_string(k);
    const std::string odd = "odd" + std::to_string(k);
    // The comma after each object is valid JSON only because the LoadScene object follows the
    // whole list.
    objects += R"({ "id": ")" + even + R"(", "components": [ )" +
               rect(EvenAnchor(k) + engine::Vec2(shift)) + " ] },\n";
    objects += R"({ "id": ")" + odd + R"(", "components": [ )" +
               rect(OddAnchor(k) + engine::Vec2(shift)) + " ] },\n";
    fields += R"(, "_)" + even + R"(": ")" + even + R"(", "_)" + odd + R"(": ")" + odd + R"(")";
  }
  for (const char* icon : kIcons) {
    objects += R"({ "id": "icon_)" + std::string(icon) + R"(", "name": "Icon_)" + icon +
               R"(", "components": [ )" + rect(kIconStart) + " ] },\n";
    fields += R"(, "_)" + std::string(icon) + R"(": "icon_)" + icon + R"(")";
  }
  return R"({ "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
      { "id": "bar", "name": "Bar", "components": [ { "type": "Image", "imageType": 3 } ] },
      )" +
         objects + R"(
      { "name": "LoadScene", "components": [ { )" +
         fields + R"( }, { "type": "MMLoadSceneManager" } ] } ] })";
}

/// Level i's collection is collections[i]; levels with a law are adventure levels.
struct LevelSpec {
  // Codes are joined without a separator, so "0100000006000000" is a marble of 01000000 followed
  // by one of 06000000.
  const char* colours;  // 8-character colour codes
  int law;
};

// Sets up an engine on a temporary scene folder with the loading scene, a small level map and
// marker scenes for the three places the loading scene may lead to. Tests add their levels, open
// the scene and step frames.
class MMLoadSceneTest : public ::testing::Test {
 protected:
  MMLoadSceneTest() {
    // The game data outlives an engine, so it is cleared both here and in the destructor. The
    // destructor body runs before the members are destroyed, which means the engine still exists
    // during that second reset.
    startup_test::ResetRun();
    RegisterGameComponents(engine_.registry());
    // The map named by "mk_1" in Levels, with just a two-point path and a shooter.
    folder_.Template("Track", R"({ "objects": [
        { "id": "map", "components": [ { "type": "MMLevel", "Paths": "t", "Shooter": "s" } ],
          "children": [
            { "id": "t", "components": [ { "type": "BezierPath", "points": [[0, 5], [3, 0]] } ] },
            { "id": "s", "position": [0, -3] } ] } ] })");
    folder_.Scene("Load", LoadingScene());
    for (const char* scene : {"MenuScene", "SceneGame", "SceneAdventure"})
      folder_.MarkerScene(scene);
  }
  ~MMLoadSceneTest() override { startup_test::ResetRun(); }

  // Level i becomes the entry "map_i" that points to collection "c<i>", and all levels share one
  // map kind. A failed ASSERT here leaves only this helper, not the calling test.
  void Levels(const std::vector<LevelSpec>& levels) {
    std::string collections = "{";
    std::string list = "{";
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const std::string id = "c" + std::to_string(i);
      // The comma goes before every entry but the first, so the lists need no trimming before the
      // closing brace.
      collections += (i ? ", \"" : "\"") + id + R"(": { "CollectionMarbleOne": ")" +
                     levels[i].colours + R"(", "GameLaw": )" + std::to_string(levels[i].law) + " }";
      list += (i ? ", \"map_" : "\"map_") + std::to_string(i) +
              R"(": { "mapkind": "mk_1", "collection": ")" + id + "\" }";
    }
    std::string error;
    ASSERT_TRUE(MMReadDataJson::Instance()->InitDataMarble(
        collections + "}", R"({ "mk_1": { "mk_name": "Track" } })", list + "}", &error))
        << error;
  }

  void Open(const std::string& scene = "Load") {
    std::string error;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow(scene, &error)) << error;
  }
  // Searches by name and skips destroyed objects, so icons of a scene that was left are not taken
  // for those of the current one. Hidden icons are found as well, which the tests need to check
  // activeSelf.
  engine::GameObject* Icon(const std::string& colour) {
    for (const auto& obj : engine_.objects()) {
      if (!obj->isDestroyed() && obj->name() == "Icon_" + colour) return obj.get();
    }
    return nullptr;
  }
  engine::Vec2 IconPosition(const std::string& colour) {
    // The icon must exist in the open scene, as the pointer is not checked.
    return Icon(colour)->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  }

  // Declared before the engine because the engine's options take its path, and members are built
  // in this order.
  startup_test::SceneFolder folder_;
  engine::Engine engine_{engine::Engine::Options{3, folder_.path(), ""}};
  engine::test::FrameDriver frames_{engine_};
};

TEST_F(MMLoadSceneTest, OpensTheMenuWithoutALifeElseTheGameOfTheLevelKind) {
  struct Case {
    const char* name;
    int lives;
    bool adventure;
    const char* expected;
  };
  const Case cases[] = {
      {"no life: back to the menu", 0, false, "MenuScene"},
      {"no life, adventure level: back to the menu", 0, true, "MenuScene"},
      {"classic level", 3, false, "SceneGame"},
      {"adventure level", 1, true, "SceneAdventure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the data of the previous case has to go before lives and
    // levels are set again.
    startup_test::ResetRun();
    engine_.settings().SetInt("LIVE", c.lives);
    // Level 0 has no law and is the classic one; level 1 has a law and is the adventure one.
    // LevelMain below picks the one that fits the case.
    Levels({{"0000000001000000", 0}, {"0200000003000000", 6}});
    MMDataManager& data = MMDataManager::Instance();
    data.IsPlayAdventure(c.adventure);
    data.LevelMain(c.adventure ? 1 : 0);
    engine_.clock().SetTimeScale(0.0f);  // a paused game left for the loading scene
    Open();

    // The bar fills over 2 s on the game clock, which the loading scene sets running again.
    frames_.Step(61);
    EXPECT_FLOAT_EQ(engine_.clock().timeScale(), 1.0f);
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Load");
    // After 61 frames at 60 a second about 1 s of the 2 s has passed: 61 / 120 is 0.508, inside
    // the tolerance of 0.01.
    auto* bar = engine_.Find("Bar")->GetComponent<engine::ui::Image>();
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);

    // About 60 more frames fill the bar, so a limit of 120 leaves room for the scene change.
    startup_test::StepUntilScene(engine_, frames_, c.expected, 120);
    EXPECT_EQ(engine_.scenes().activeSceneName(), c.expected);
    // Passing through the loading scene must not spend a life, neither in the data nor in the
    // stored setting.
    EXPECT_EQ(data.Live(), c.lives);
    EXPECT_EQ(engine_.settings().GetInt("LIVE", -1), c.lives);
  }
}

TEST_F(MMLoadSceneTest, CameraSizeFollowsTheScreenShape) {
  struct Case {
    int width, height;
    float size;
  };
  // The last two cases pin the limit at a height of 1.8 times the width: 1944 / 1080 is exactly
  // 1.8 and still gives 5, while one pixel more gives 7.
  const Case cases[] = {
      {1080, 2340, 7.0f}, {1080, 1920, 5.0f}, {1080, 1944, 5.0f}, {1080, 1945, 7.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_FLOAT_EQ(MMLoadScene::OrthographicSizeFor(c.width, c.height), c.size);
  }
  engine::Screen::SetSize(1080, 2340);
  Open();
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), 7.0f);
  // 960 / 540 is about 1.78, below the limit, so the camera has to change from 7 to 5 once the
  // resize event arrives.
  engine::Screen::SetSize(540, 960);  // a resize of the window
  engine_.SendAppEvent(engine::Engine::AppEvent::ScreenResized);
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize(), 5.0f);
}

TEST_F(MMLoadSceneTest, FourColoursTakeTheFourMiddlePlacesInTheirOrder) {
  // green, red, blue, red, yellow: four basic colours in order of first appearance
  Levels({{"0300000000000000040000000000000002000000", 0}});
  Open();
  frames_.Step();

  // Repeated red counts once, which leaves four colours. An even number of icons is centred on the
  // even row, here places 2 to 5.
  const std::map<std::string, engine::Vec2> shown = {{"green", EvenAnchor(2)},
                                                     {"red", EvenAnchor(3)},
                                                     {"blue", EvenAnchor(4)},
                                                     {"yellow", EvenAnchor(5)}};
  for (const char* colour : kIcons) {
    SCOPED_TRACE(colour);
    engine::GameObject* icon = Icon(colour);
    ASSERT_NE(icon, nullptr);
    const auto it = shown.find(colour);
    // The three colours that the level does not use are hidden, not just left where they were.
    EXPECT_EQ(icon->activeSelf(), it != shown.end());
    if (it != shown.end()) {
      EXPECT_EQ(IconPosition(colour), it->second);
    }
  }
  const auto& layouts = MMLoadScene::_dicStorePositionMapping();
  // One layout for each number of colours from 1 to 7, keyed by that number. A single icon takes
  // the middle odd place, and six icons mix the rows, with the outer two on odd places 1 and 7.
  ASSERT_EQ(layouts.size(), 7u);
  EXPECT_EQ(layouts.at(1), std::vector<engine::Vec3>{engine::Vec3(OddAnchor(4), 0.0f)});
  EXPECT_EQ(layouts.at(6),
            (std::vector<engine::Vec3>{
                engine::Vec3(OddAnchor(1), 0.0f), engine::Vec3(EvenAnchor(2), 0.0f),
                engine::Vec3(EvenAnchor(3), 0.0f), engine::Vec3(EvenAnchor(4), 0.0f),
                engine::Vec3(EvenAnchor(5), 0.0f), engine::Vec3(OddAnchor(7), 0.0f)}));
}

TEST_F(MMLoadSceneTest, ASecondVisitUsesThePositionsCopiedOnTheFirst) {
  // Level 0 has two colours, orange and violet; level 1 has three: red, orange and yellow.
  Levels({{"0100000006000000", 0}, {"000000000100000002000000", 0}});
  Open();
  frames_.Step();
  // Two icons take the middle pair of the even row, places 3 and 4.
  EXPECT_EQ(IconPosition("orange"), EvenAnchor(3));
  EXPECT_EQ(IconPosition("violet"), EvenAnchor(4));
  // The real scene change matters here: it destroys the anchor objects, so layouts that kept
  // references to them would fail on the second visit.
  startup_test::StepUntilScene(engine_, frames_, "SceneGame", 200);
  ASSERT_EQ(engine_.scenes().activeSceneName(), "SceneGame");  // the first anchors are gone

  // The next visit comes with anchors elsewhere; the layouts are built once per run, from
  // copies, so the icons go where the first visit's anchors were.
  folder_.Scene("Load", LoadingScene(1000.0f));
  MMDataManager::Instance().LevelMain(1);
  Open();
  frames_.Step();
  // Three icons take odd places 3 to 5 in order of first appearance. Had the shifted anchors been
  // read, red would be at x = 1300 instead of 300.
  EXPECT_EQ(IconPosition("red"), OddAnchor(3));
  EXPECT_EQ(IconPosition("orange"), OddAnchor(4));
  EXPECT_EQ(IconPosition("yellow"), OddAnchor(5));
  // Violet was shown on the first visit, but the second level lacks it, so visibility is worked
  // out anew each time.
  EXPECT_FALSE(Icon("violet")->activeSelf());
}

TEST_F(MMLoadSceneTest, WithoutALevelOrALayoutTheIconsStayAsTheSceneHasThem) {
  struct Case {
    const char* name;
    int level;
  };
  // Only level 0 is defined. The first case finds a level but counts zero basic colours, for which
  // there is no layout; the second finds no level at all.
  const Case cases[] = {{"a level of special marbles only", 0}, {"no such level", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startup_test::ResetRun();
    Levels({{"0700000008000000", 0}});  // Boom and Destroy: no basic colour
    MMDataManager::Instance().LevelMain(c.level);
    Open();
    frames_.Step();
    for (const char* colour : kIcons) {
      SCOPED_TRACE(colour);
      // Icons are left visible here, unlike the unused colours of a level that does have a layout.
      EXPECT_TRUE(Icon(colour)->activeSelf());
      EXPECT_EQ(IconPosition(colour), kIconStart);
    }
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
