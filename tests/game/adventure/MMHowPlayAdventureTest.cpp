// The adventure how-to-play panel on the fixture game: what each kind of law puts on it, and
// that nothing timed runs until Begin is pressed. Also the UI marble's choice of picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMHowPlayAdventure.h"
#include "game/adventure/MMMarbleUI.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/data/MMResouces.h"
#include "game/gameplay/MMLevel.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using C = UIColor;

/// The fixture game played by the adventure controller under a how-to-play panel. The panel
/// is the first object of the scene, so it wakes before the controller.
class HowPlayGame {
 public:
  // Prepares everything on disk before Open loads the scene: the level record carrying the law,
  // the controller type, the panel's objects, the extra pictures and finally the object order. The
  // law is a fragment of JSON members, empty for a classic level.
  HowPlayGame(const std::vector<UIColor>& chain, const std::string& law) : game_({chain}) {
    game_.LoadLevels({chain}, {}, {law});
    game_.UseController("MMarbleAdventureController");
    // The panel's fields refer to the objects below by id, and its pictures by sprite name. The
    // three texts start as "as made", "n1" and "n2", so a test can tell a text the law wrote from
    // one it left alone.
    game_.AddSceneObjects(R"(
      { "id": "howPlay", "name": "HowPlay", "components": [ { "type": "MMHowPlayAdventure",
          "_panelHowPlay": "panel", "_ObjectBoss": "boss", "_imaRed": "marble_red",
          "_imaBlue": "marble_blue", "_imaGreen": "marble_green", "_imaBoss": "marble_yellow",
          "_imaLaw1": "law1", "_imaLaw3_1": "law31", "_imaLaw3_2": "law32",
          "_txtTalkSomeThingLaw": "talk", "_txtNumber1Law": "number1", "_txtNumber2Law": "number2",
          "_marble1": "marble1", "_marble2": "marble2", "_btnBegin": "begin" } ],
        "children": [ { "id": "panel", "name": "PanelHowPlay", "children": [
          { "id": "law1", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "id": "law31", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "id": "law32", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "id": "talk", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "as made" } ] },
          { "id": "number1", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "n1" } ] },
          { "id": "number2", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "n2" } ] },
          { "id": "marble1", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "MMMarbleUI" } ] },
          { "id": "marble2", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "MMMarbleUI" } ] },
          { "id": "boss", "name": "Boss" },
          { "id": "begin", "name": "BtnBegin", "components": [ { "type": "RectTransform" }, { "type": "Image" },
              { "type": "Button" } ] } ] } ] })");
    // The panel names blue, green and yellow pictures, so each is copied into the game's resources
    // together with its .meta file. Overwriting lets the copy succeed when a file of that name is
    // already there.
    const fs::path resources = game_.engine().assets().resourcesDir();
    for (const char* colour : {"blue", "green", "yellow"}) {
      for (const char* ext : {".png", ".meta"}) {
        const std::string file = std::string("marble_") + colour + ext;
        fs::copy_file(fs::path(TEST_CONTENT_DIR) / "resources" / file, resources / file,
                      fs::copy_options::overwrite_existing);
      }
    }
    // The panel first: its Awake then runs before the controller has worked out the law.
    const fs::path scene = resources / "scenes" / "FixtureGame.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
    auto& objects = doc["objects"];
    // The panel was added last, so the last array element is copied to the front and the old copy
    // is then removed. This relies on AddSceneObjects appending and on no other objects being
    // added after the panel.
    objects.insert(objects.begin(), objects.back());
    objects.erase(objects.end() - 1);
    std::ofstream(scene) << doc.dump();
  }

  /// Loads the scene; `beforeFirstFrame` runs once every object has woken, before any Start.
  MMHowPlayAdventure& Open(const std::function<void(MMHowPlayAdventure&)>& beforeFirstFrame = {}) {
    // LoadLevels received a single chain, so level 0 is the one to play; it is chosen before the
    // scene wakes and reads its level.
    MMDataManager::Instance().LevelMain(0);
    std::string error;
    EXPECT_TRUE(game_.engine().scenes().LoadSceneNow("FixtureGame", &error)) << error;
    panel_ = game_.engine().FindObjectOfType<MMHowPlayAdventure>(true);
    // An ASSERT macro returns without a value, so it cannot be used in a function that returns a
    // reference; EXPECT is used instead.
    EXPECT_NE(panel_, nullptr);
    if (beforeFirstFrame) beforeFirstFrame(*panel_);
    game_.Step();
    return *panel_;
  }

  // Valid only after Open, because the controller comes into being with the scene.
  MMarbleAdventureController& Controller() {
    return *MMarbleAdventureController::CurrentAdventureInstance();
  }
  GameFixture& fixture() { return game_; }
  float TimeScale() { return game_.engine().clock().timeScale(); }

 private:
  GameFixture game_;
  MMHowPlayAdventure* panel_ = nullptr;
};

/// The picture an image shows, "" when it is hidden.
std::string Shown(const engine::ui::Image* image) {
  // Hidden gives an empty string, while a visible image without a sprite gives "(none)", so the
  // two cannot be mistaken for each other in a comparison.
  if (image == nullptr || !image->gameObject().activeSelf()) return "";
  return image->sprite() ? image->sprite()->name() : "(none)";
}

// An empty optional means the marble is hidden, so no real colour has to stand for that state.
std::optional<UIColor> ShownColor(const MMMarbleUI* marble) {
  if (marble == nullptr || !marble->gameObject().activeSelf()) return std::nullopt;
  return marble->Color();
}

// One law and the whole panel expected for it. An empty picture name or an empty optional expects
// a hidden object, and every field is compared in every case, so something left visible by the
// wrong law fails too.
struct PanelCase {
  const char* name;
  std::vector<UIColor> chain;
  std::string law;
  bool clearBossFlag;  // the record says the score law has no boss
  std::string law1, law31, law32;
  std::optional<UIColor> marble1, marble2;
  bool boss;
  std::string talk, number1, number2;
};

TEST(MMHowPlayAdventureTest, ThePanelExplainsEachKindOfLaw) {
  // 28 reds and blues among greens, which the red-blue law does not count.
  std::vector<UIColor> pairs;
  // Seven rounds give 7 x 2 reds and 7 x 2 blues, 28 in all, plus 7 greens. Counting the greens as
  // well would show x35 instead of x28.
  for (int i = 0; i < 7; ++i)
    pairs.insert(pairs.end(), {C::RED, C::RED, C::GREEN, C::BLUE, C::BLUE});
  // One blue and one green make the x2 expected for the blue-green law; the two reds must not
  // count there.
  const std::vector<UIColor> plain = {C::RED, C::RED, C::BLUE, C::GREEN};
  const std::string clear = "Clear marble balls to complete.";
  // The boss picture is wired to marble_yellow, which is why the boss law expects that name in
  // law1. One-colour and boss laws use the single picture and the first number, two-colour laws
  // the pair of pictures and the second number.
  const PanelCase cases[] = {
      {"red law", plain, R"("GameLaw": 1)", false, "marble_red", "", "", C::RED, std::nullopt,
       false, clear, "All.", "n2"},
      {"red-blue law, 28 to explode", pairs, R"("GameLaw": 10, "NumberTwoMarble": 1)", false, "",
       "marble_red", "marble_blue", C::RED, C::BLUE, false, clear, "n1", "x28"},
      {"blue-green law: the colours in the order of the law's name", plain,
       R"("GameLaw": 16, "NumberTwoMarble": 1)", false, "", "marble_blue", "marble_green", C::BLUE,
       C::GREEN, false, clear, "n1", "x2"},
      {"boss law, 1500", plain, R"("GameLaw": 31, "ScoreLaw": 1500)", false, "marble_yellow", "",
       "", std::nullopt, std::nullopt, true, "Reach 1500 point to destroy the boss.", "+1500",
       "n2"},
      {"boss law on a record without the boss", plain, R"("GameLaw": 31, "ScoreLaw": 1500)", true,
       "", "", "", std::nullopt, std::nullopt, false, "Score Law : 1500", "n1", "n2"},
      {"score law: the panel stays as made", plain, R"("GameLaw": 9)", false, "", "", "",
       std::nullopt, std::nullopt, false, "as made", "n1", "n2"},
      {"time law", plain, R"("GameLaw": 8, "FItimeLaw": 150)", false, "", "", "", std::nullopt,
       std::nullopt, false, "TIME LAW: 150", "n1", "n2"},
      {"classic level", plain, "", false, "", "", "", std::nullopt, std::nullopt, false,
       "Destroy all Marble!", "n1", "n2"},
  };
  for (const PanelCase& pc : cases) {
    SCOPED_TRACE(pc.name);
    HowPlayGame game(pc.chain, pc.law);
    MMHowPlayAdventure& p = game.Open([&](MMHowPlayAdventure& panel) {
      // The flag has to change after Awake has given the panel its level data and before Start
      // fills the panel. With it cleared, law 31 shows the plain score text and no boss.
      if (pc.clearBossFlag) panel._currentLvlData->_isBoss = false;
    });
    EXPECT_EQ(Shown(p._imaLaw1), pc.law1);
    EXPECT_EQ(Shown(p._imaLaw3_1), pc.law31);
    EXPECT_EQ(Shown(p._imaLaw3_2), pc.law32);
    EXPECT_EQ(ShownColor(p._marble1), pc.marble1);
    EXPECT_EQ(ShownColor(p._marble2), pc.marble2);
    EXPECT_EQ(p._ObjectBoss->activeSelf(), pc.boss);
    EXPECT_EQ(p._txtTalkSomeThingLaw->text(), pc.talk);
    EXPECT_EQ(p._txtNumber1Law->text(), pc.number1);
    EXPECT_EQ(p._txtNumber2Law->text(), pc.number2);
    EXPECT_EQ(game.TimeScale(), 0.0f);
  }
}

TEST(MMHowPlayAdventureTest, NothingTimedRunsUntilBeginIsPressed) {
  // The red law has no clock and the time law has one, so both the entry sequence and the play
  // clock are covered.
  for (const char* law : {R"("GameLaw": 1)", R"("GameLaw": 8, "FItimeLaw": 150)"}) {
    SCOPED_TRACE(law);
    HowPlayGame game({C::RED, C::RED, C::BLUE, C::GREEN}, law);
    MMHowPlayAdventure& panel = game.Open();
    MMarbleAdventureController& c = game.Controller();
    // Looks the front marble up again on each call, so comparisons use its current position and
    // not a stored one.
    const auto front = [&] { return c.MarbleAt(0, 0)->transform().position(); };
    const engine::Vec3 start = front();

    // The same number of frames is enough for the countdown to finish once Begin is pressed, as
    // the second half shows. That makes the lack of progress here meaningful and not just a wait
    // that was too short.
    game.fixture().Step(kEntryFrames);
    EXPECT_EQ(game.TimeScale(), 0.0f);
    EXPECT_FALSE(c.BeginEnding());  // the countdown has not run
    EXPECT_EQ(c.Shooter, nullptr);
    EXPECT_EQ(front(), start);
    EXPECT_EQ(c.TimePlayNanos(), 0);
    EXPECT_TRUE(panel._panelHowPlay->activeSelf());

    // Invokes the button's listeners directly, so the test depends on the wiring of Begin and not
    // on pointer input or layout.
    panel._btnBegin->onClick().Invoke();
    EXPECT_EQ(game.TimeScale(), 1.0f);
    EXPECT_FALSE(panel._panelHowPlay->activeSelf());
    game.fixture().Step(kEntryFrames);
    EXPECT_TRUE(c.BeginEnding());
    EXPECT_NE(c.Shooter, nullptr);
    EXPECT_NE(front(), start);
    // Only the time law is required to have counted play time here.
    if (c.GameLaw() == 8) {
      EXPECT_GT(c.TimePlayNanos(), 0);
    }
  }
}

TEST(MMMarbleUITest, TheColourPicksTheChainsPictureElseTheOneOfItsName) {
  engine::Engine engine{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  // The sprite factories have to be registered before the first colour is set, because setting it
  // loads a picture.
  engine::RegisterSdlAssetFactories(engine.assets());
  engine::test::FrameDriver frames{engine};
  engine::GameObject& obj = engine.CreateObject("Marble");
  obj.AddComponent<engine::ui::Image>();
  obj.SetActive(false);  // a hidden marble takes its colour all the same
  MMMarbleUI& marble = obj.AddComponent<MMMarbleUI>();
  // Dereferences the sprite, so it may be called only after a colour with a picture has been set.
  const auto picture = [&] { return obj.GetComponent<engine::ui::Image>()->sprite()->name(); };

  // No marble list exists yet, so the picture is found by the colour's name.
  marble.Color(C::BLUE);
  EXPECT_EQ(marble.Color(), C::BLUE);
  EXPECT_EQ(picture(), "marble_blue");

  // The kept marble list decides where it has the colour: here red (0) is drawn green.
  engine::GameObject& kept = engine.CreateObject("Resources");
  MMResouces& resources = kept.AddComponent<MMResouces>();
  // The list is indexed by colour and holds one entry, so it covers only red. Putting green there
  // shows that the list was used, since a lookup by name would give marble_red.
  resources.UIMarbles = {engine.assets().Load<engine::Sprite>("marble_green")};
  frames.Step();
  marble.Color(C::RED);
  EXPECT_EQ(picture(), "marble_green");
  marble.Color(C::YELLOW);  // beyond the list
  EXPECT_EQ(picture(), "marble_yellow");
  marble.Color(C::VIOLET);  // no picture at all: the last one stays
  EXPECT_EQ(marble.Color(), C::VIOLET);
  EXPECT_EQ(picture(), "marble_yellow");
}

}  // namespace
}  // namespace game_test
