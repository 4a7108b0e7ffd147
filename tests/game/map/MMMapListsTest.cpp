/*
 * Runs the map scene's two level lists, the scrolling rows of three and the pages of ten, in a
 * small engine with no window. The fixture writes row, page and holder templates and a scene to a
 * temporary folder; a test then sets the player's progress, loads generated levels with Open and
 * wakes one list with Show. The lists stay hidden until then, so they build themselves from data
 * already in place. From there the tests scroll the content, step frames, tap buttons and read the
 * results back through the shared data manager. Numbers expected here follow from the fixture's
 * own sizes, such as 300 units a row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/map/MMButtonChild.h"
#include "game/map/MMButtonMap.h"
#include "game/map/MMLevelTap.h"
#include "game/map/MMMapChild.h"
#include "game/map/MMMapPath.h"
#include "game/map/MMPopupMap.h"
#include "game/map/MMScrollView.h"
#include "game/map/MMSelectChild.h"
#include "game/map/MMSellectContant.h"
#include "game/menu/MMSound.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/audio/WavBytes.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

/// A level button of either list: an animator with the bounce flag, a button.
std::string Animator() {
  // This is a bare component object without a trailing comma, spliced into the middle of a
  // components array by both templates. The flag's name must stay "jum", since the bounce checks
  // read it by that name.
  return R"({ "type": "Animator", "parameters": [ { "name": "jum", "value": false } ],
              "clips": [ { "name": "c", "length": 1, "tracks": [] } ],
              "states": [ { "name": "Idle", "clip": "c", "loop": true } ] })";
}

// Builds one row of three buttons. Each button b0 to b2 carries the animator and the MMMapChild,
// while its child, b0f to b2f, carries the clickable face. The two are separate objects so that
// the face can move while the button keeps its place. References are by id, so an id changed in
// one spot must change in the others.
std::string RowTemplate() {
  std::string kids;
  for (int i = 0; i < 3; ++i) {
    const std::string id = "b" + std::to_string(i);
    kids += std::string(i ? "," : "") + R"({ "id": ")" + id + R"(", "components": [
        { "type": "RectTransform" }, )" +
            Animator() + R"(,
        { "type": "MMMapChild", "_animator": ")" +
            id + R"(", "_btnChild": ")" + id + R"(f" } ],
      "children": [ { "id": ")" +
            id + R"(f", "components": [ { "type": "RectTransform" },
        { "type": "Image", "raycastTarget": true }, { "type": "Button" },
        { "type": "MMButtonChild", "_btnChild": ")" +
            id + R"(f", "_imgChild": ")" + id + R"(f" } ] } ] })";
  }
  // The order of _lsChild decides which level a button gets: the first takes the row's lowest
  // level.
  return R"({ "objects": [ { "components": [ { "type": "RectTransform" },
      { "type": "MMSelectChild", "_lsChild": ["b0", "b1", "b2"] } ], "children": [ )" +
         kids + "] } ] }";
}

// Builds one page of ten buttons. Unlike in a row, animator, button and MMButtonMap share a single
// object. The id list and the children grow in the same loop, so entry i of the list is child p
// followed by i.
std::string PageTemplate() {
  std::string kids;
  std::string list;
  for (int i = 0; i < 10; ++i) {
    const std::string id = "p" + std::to_string(i);
    list += std::string(i ? "," : "") + "\"" + id + "\"";
    kids += std::string(i ? "," : "") + R"({ "id": ")" + id + R"(", "components": [
        { "type": "RectTransform" }, { "type": "Image", "raycastTarget": true }, { "type": "Button" },
        )" + Animator() +
            R"(, { "type": "MMButtonMap", "_anim": ")" + id + R"(", "BtnLevel": ")" + id +
            R"(" } ] })";
  }
  return R"({ "objects": [ { "components": [ { "type": "RectTransform" },
      { "type": "MMSellectContant", "_listButtonMapClassic": [)" +
         list + "] } ], \"children\": [ " + kids + "] } ] }";
}

// Both lists start inactive so that a test can choose which one runs and when. "row", "holder" and
// "page" are the names of the template files the fixture writes. Both contents hang from the top
// edge with their pivot there, so a positive y on the content moves it up and brings lower rows
// into view.
const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1080, 1920] } ],
    "children": [
      { "id": "rows", "name": "Rows", "active": false, "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -520] },
          { "type": "ScrollRect", "content": "rowContent", "viewport": "rowView" },
          { "type": "MMLazyRows" },
          { "type": "MMScrollView", "_oSelectG": "row", "_oBottle": "holder", "_scrollRect": "rows",
            "uI_ScrollRect": "rows", "_sizeChild": 300, "content": "rowContent" } ],
        "children": [ { "id": "rowView", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
          "children": [ { "id": "rowContent", "components": [ { "type": "RectTransform",
            "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0] } ] } ] } ] },
      { "id": "pages", "name": "Pages", "active": false, "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "MMPopupMap", "pnlSelectLevels": "page", "rectContent": "pageContent" } ],
        "children": [ { "id": "pageContent", "components": [ { "type": "RectTransform",
            "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0] } ] } ] } ] },
  { "name": "Lives", "tag": "PlusLives" } ] })";

/// `count` levels; every tenth (index 9, 19, ...) has the time law, so is an adventure level.
std::string Levels(int count) {
  // Level i is keyed "map_i" and takes kind i % 13, so level 13 uses mk_0 again. The collection
  // names must match the two that Open defines.
  std::string out = "{";
  for (int i = 0; i < count; ++i) {
    out += std::string(i ? ", " : "") + "\"map_" + std::to_string(i) + R"(": { "mapkind": "mk_)" +
           std::to_string(i % 13) + R"(", "collection": ")" + (i % 10 == 9 ? "timed" : "plain") +
           "\" }";
  }
  return out + "}";
}

// Must define mk_0 to mk_12, the full range of i % 13 that Levels refers to.
std::string MapKinds() {
  std::string out = "{";
  for (int k = 0; k < 13; ++k) {
    out +=
        std::string(k ? ", " : "") + "\"mk_" + std::to_string(k) + R"(": { "mk_name": "Track" })";
  }
  return out + "}";
}

// Holds a complete engine for each test, with audio recorded rather than played. Tests set the
// player's progress before Open or Show when the list has to see it as it builds.
class MMMapListsTest : public ::testing::Test {
 protected:
  // The template and scene files are written before anything is loaded, and the singletons are
  // cleared so that progress saved by an earlier test in this process cannot change which levels
  // are open.
  MMMapListsTest() {
    fs::create_directories(dir_.path() / "resources" / "templates");
    fs::create_directories(dir_.path() / "resources" / "scenes");
    std::ofstream(dir_.path() / "resources" / "templates" / "row.json") << RowTemplate();
    std::ofstream(dir_.path() / "resources" / "templates" / "page.json") << PageTemplate();
    std::ofstream(dir_.path() / "resources" / "templates" / "holder.json")
        << R"({ "objects": [ { "components": [ { "type": "RectTransform" } ] } ] })";
    std::ofstream(dir_.path() / "resources" / "scenes" / "Map.json") << kScene;
    ResetAll();
    // Half the canvas's 1080 by 1920 reference in both directions, so one canvas unit is exactly
    // half a pixel.
    engine::Screen::SetSize(540, 960);
    RegisterGameComponents(engine_.registry());
    engine_.AddSystem(&audio_);
  }
  // The body runs before the members are destroyed, so the singletons are reset while the engine
  // still exists.
  ~MMMapListsTest() override { ResetAll(); }

  static void ResetAll() {
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }

  /// Loads `levels` levels, then the scene with both lists hidden.
  void Open(int levels) {
    // A failed ASSERT here leaves Open but not the calling test, which then carries on without a
    // scene. The level data goes in ahead of the scene so that the lists find it when they are
    // first shown.
    std::string error;
    ASSERT_TRUE(MMReadDataJson::Instance()->InitDataMarble(
        R"({ "plain": { "CollectionMarbleOne": "00000000" },
             "timed": { "CollectionMarbleOne": "00000000", "GameLaw": 8, "FItimeLaw": 60 } })",
        MapKinds(), Levels(levels), &error))
        << error;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("Map", &error)) << error;
    frames_.Step();
  }
  // Wakes the named object and steps one frame so that its list can build before the caller looks
  // at it. The name must exist in the scene and the object must carry a T, because the result is
  // dereferenced. If several live objects share the name, the last one found is used.
  template <typename T>
  T& Show(const char* name) {
    engine::GameObject* obj = nullptr;
    for (const auto& o : engine_.objects()) {
      if (!o->isDestroyed() && o->name() == name) obj = o.get();
    }
    EXPECT_NE(obj, nullptr);
    obj->SetActive(true);
    frames_.Step();
    return *obj->GetComponent<T>();
  }

  /// A sound player that knows only the button sound (the sound a level tap makes).
  void AddSound() {
    // The object stays inactive while it is being wired, so MMSound first becomes active with its
    // sources and its clip already set.
    engine::GameObject& obj = engine_.CreateObject("Sound");
    obj.SetActive(false);
    MMSound& sound = obj.AddComponent<MMSound>();
    auto& music =
        engine_.CreateObject("Music", &obj.transform()).AddComponent<engine::AudioSource>();
    music.SetPlayOnAwake(false);
    auto& effects =
        engine_.CreateObject("Effects", &obj.transform()).AddComponent<engine::AudioSource>();
    effects.SetPlayOnAwake(false);
    sound.BackgroundSource = &music;
    sound.EffectSource = &effects;
    // The clip's name is what the recording device reports, so the tests compare against "Button".
    sound.Button = engine::AudioClip::FromBytes(engine::test::WavBytes(8000, 1, 800), "Button");
    obj.SetActive(true);
  }
  // Take device_.played().size() before an action and pass it here afterwards to get the clips
  // that action started, in order. The result is empty when nothing was played.
  std::vector<std::string> PlayedSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < device_.played().size(); ++i)
      out.push_back(device_.played()[i].clip);
    return out;
  }

  // The declaration order matters: the engine is built from the folder's path, and the frame
  // driver and audio system are built from the engine. Destruction runs the other way, so the
  // folder goes last.
  engine::test::TempDir dir_{"rm-maplists"};
  engine::Engine engine_{engine::Engine::Options{3, dir_.path().string(), ""}};
  engine::test::FrameDriver frames_{engine_};
  engine::RecordingAudioDevice device_;
  engine::AudioSystem audio_{engine_, &device_};
};

// Collects buttons from the rows made so far, not from the whole list, so a level far down may be
// absent. Passing true takes in inactive rows as well, and the hidden spare buttons of a
// part-filled row are included, so callers must filter by level or by activeSelf.
std::vector<MMMapChild*> MadeRowButtons(engine::Engine& engine) {
  std::vector<MMMapChild*> out;
  for (MMSelectChild* row : engine.FindObjectsOfType<MMSelectChild>(true)) {
    for (MMMapChild* b : row->_lsChild) out.push_back(b);
  }
  return out;
}

// At three levels a row, 100 levels need 34 rows, and one empty end row makes 35. The 34 rows have
// 34 * 3 = 102 places, which leaves 2 missing.
TEST_F(MMMapListsTest, RowListOf100LevelsHas34RowsAndAnEmptyOneTheLastShowingLevel100) {
  Open(100);
  MMScrollView& list = Show<MMScrollView>("Rows");
  EXPECT_EQ(list.levels(), 100);
  EXPECT_EQ(list.rows(), 35);
  EXPECT_EQ(list.missing(), 2);
  EXPECT_FLOAT_EQ(list.contentHeight(), 300.0f * 35);
  ASSERT_NE(list.content, nullptr);
  // Holders exist for the full list from the start, which gives the content its final height of
  // 10500; the row objects inside them come later.
  EXPECT_EQ(list.content->transform().children().size(), 35u);
  EXPECT_FLOAT_EQ(list.content->sizeDelta().y, 300.0f * 35);

  // The rows near the top are made at once, the far ones not yet.
  const std::size_t madeAtFirst = engine_.FindObjectsOfType<MMSelectChild>(true).size();
  EXPECT_GT(madeAtFirst, 0u);
  EXPECT_LT(madeAtFirst, 34u);

  // Scrolled down the list, every row of levels is made once; the end row stays empty.
  for (int step = 0; step < 40; ++step) {
    // One row's height per frame, so that no row is jumped over. The last step, 39 * 300 = 11700,
    // lies beyond the end of the content on purpose.
    list.content->SetAnchoredPosition({0.0f, 300.0f * step});
    frames_.Step();
  }
  engine::Transform& holders = list.content->transform();
  EXPECT_TRUE(holders.children()[34]->children().empty());
  ASSERT_EQ(holders.children()[33]->children().size(), 1u);
  auto* last = holders.children()[33]->children()[0]->gameObject().GetComponent<MMSelectChild>();
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->_lsChild.size(), 3u);
  // Row 33 starts at level 33 * 3 = 99. Levels count from 0, so this is the hundredth and the only
  // one in its row; the other two buttons are switched off rather than left out.
  EXPECT_EQ(last->_countChild, 1);
  EXPECT_EQ(last->_lsChild[0]->Level(), 99);
  EXPECT_TRUE(last->_lsChild[0]->gameObject().activeSelf());
  EXPECT_FALSE(last->_lsChild[1]->gameObject().activeSelf());
  EXPECT_FALSE(last->_lsChild[2]->gameObject().activeSelf());
  // The count equals the number of level rows, so no row was made twice while scrolling and the
  // end row got none.
  EXPECT_EQ(engine_.FindObjectsOfType<MMSelectChild>(true).size(), 34u);
}

TEST_F(MMMapListsTest, RowListScrollsToTheRowOfTheHighestLevel) {
  // Set before the list is shown, because the list picks its starting position from the highest
  // level.
  MMDataManager::Instance().HightMapClassic(30);
  Open(100);
  MMScrollView& list = Show<MMScrollView>("Rows");
  // The viewport is 1920 - 520 canvas units tall: half is 700. Row b = ceil(30 / 3) = 10.
  EXPECT_FLOAT_EQ(list.ScrollTarget(30), 300.0f * 10 - 700.0f + 75.0f);
  EXPECT_FLOAT_EQ(list.ScrollTarget(0), 0.0f);  // the top of the list, never above it
  frames_.Step(5);                              // past the two settling moves
  // The list comes to rest 20 units short of its target, here at 2355.
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, list.ScrollTarget(30) - 20.0f);
}

TEST_F(MMMapListsTest, LevelButtonsFollowTheLevelRules) {
  MMDataManager& data = MMDataManager::Instance();
  data.HightMapClassic(4);
  data.SaveGameLevel(2, 100, 2);
  data.SaveGameLevel(7, 100, 3);  // starred above the highest level
  Open(30);
  struct Case {
    int level;
    MMEnumButton look;
    bool bounces;
    bool open;
  };
  // With 4 as the highest level, 3 is open without stars, 4 itself is the bouncing one, and 5 is
  // closed. Level 7 lies above the highest but has stars, and stars alone are enough to open it.
  const std::vector<Case> cases = {
      {2, MMEnumButton::Success, false, true}, {3, MMEnumButton::Gray, false, true},
      {4, MMEnumButton::Orange, true, true},   {5, MMEnumButton::Gray, false, false},
      {7, MMEnumButton::Success, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const int stars = data.getSaveGameLevel(c.level).Star;
    EXPECT_EQ(MMLevelTap::Look(c.level, 4, stars), c.look);
    EXPECT_EQ(MMLevelTap::Bounces(c.level, 4, stars), c.bounces);
    EXPECT_EQ(MMLevelTap::IsOpen(c.level, 4, stars), c.open);
  }

  MMScrollView& list = Show<MMScrollView>("Rows");
  (void)list;
  // Levels 4 and 5 share the second row, which holds 3 to 5. It lies near the top, so it is made
  // without scrolling.
  MMMapChild* current = nullptr;
  MMMapChild* locked = nullptr;
  for (MMMapChild* b : MadeRowButtons(engine_)) {
    if (b->Level() == 4) current = b;
    if (b->Level() == 5) locked = b;
  }
  ASSERT_NE(current, nullptr);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(current->_animator->enabled());
  EXPECT_TRUE(current->_animator->GetBool("jum"));
  // A locked button has its whole animator switched off, not just the bounce flag cleared.
  EXPECT_FALSE(locked->_animator->enabled());

  // A locked level does nothing; an open one stores itself and starts loading.
  data.LevelMain(0);
  // LevelMain was set to 0 just before, so a value other than 0 afterwards would show that the
  // locked tap stored its level.
  EXPECT_FALSE(locked->OnClick());
  EXPECT_EQ(data.LevelMain(), 0);
  EXPECT_TRUE(current->OnClick());
  EXPECT_EQ(data.LevelMain(), 4);
  // An accepted tap disables the button, so a second tap cannot start another load. The first
  // _btnChild is the MMButtonChild, the second is its Button.
  EXPECT_FALSE(current->_btnChild->_btnChild->interactable());
}

TEST_F(MMMapListsTest, ALockedTapShakesItsButtonAndSoundsButOpensNothing) {
  MMDataManager& data = MMDataManager::Instance();
  data.HightMapClassic(4);
  Open(30);
  AddSound();
  Show<MMScrollView>("Rows");
  MMMapChild* current = nullptr;
  MMMapChild* locked = nullptr;
  for (MMMapChild* b : MadeRowButtons(engine_)) {
    if (b->Level() == 4) current = b;
    if (b->Level() == 5) locked = b;
  }
  ASSERT_NE(current, nullptr);
  ASSERT_NE(locked, nullptr);
  // The shake moves the face, which is the child object, so its local position is the one to
  // watch.
  engine::Transform& face = locked->_btnChild->transform();
  const engine::Vec3 home = face.localPosition();
  data.LevelMain(0);

  std::size_t before = device_.played().size();
  EXPECT_FALSE(locked->OnClick());
  EXPECT_EQ(PlayedSince(before), std::vector<std::string>{"Button"});
  frames_.Step(6);  // 0.1 s into the shake
  // The shake is sideways only: x has left home while y has not changed at all.
  EXPECT_NE(face.localPosition().x, home.x);
  EXPECT_EQ(face.localPosition().y, home.y);
  // A second tap mid-shake starts over from home, not from where the first one had got to.
  EXPECT_FALSE(locked->OnClick());
  // The cast drops any part of a frame, and the two extra frames make sure that the shake has
  // ended.
  frames_.Step(static_cast<int>(MMLevelTap::kShakeTime * 60) + 2);
  // Compared exactly, since the shake must put the face back on its starting point; a small
  // leftover would add up over repeated taps.
  EXPECT_EQ(face.localPosition(), home);
  EXPECT_EQ(data.LevelMain(), 0);
  EXPECT_TRUE(locked->_btnChild->_btnChild->interactable());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Map");

  // An open level opens without a shake.
  before = device_.played().size();
  const engine::Vec3 currentHome = current->_btnChild->transform().localPosition();
  EXPECT_TRUE(current->OnClick());
  EXPECT_EQ(PlayedSince(before), std::vector<std::string>{"Button"});
  EXPECT_EQ(data.LevelMain(), 4);
  frames_.Step(6);
  EXPECT_EQ(current->_btnChild->transform().localPosition(), currentHome);
}

// Compares where the buttons really appear on the screen with the spots that MMMapPath computes,
// then checks the spacing of those spots.
TEST_F(MMMapListsTest, RowButtonsStandOnTheMapPathEvenlyAlongIt) {
  Open(30);
  MMScrollView& list = Show<MMScrollView>("Rows");
  frames_.Step(10);
  // The fixture's rows are 300 tall: 3 levels per 300 units of depth, 12.8 to a strip.
  const float perStrip = 3.0f * MMMapPath::kStripHeight / 300.0f;
  const engine::ui::UiRect map = list.content->screenRect();
  const float scale = 0.5f;  // a 540-pixel screen shows the 1080-unit canvas
  // Counts the compared buttons, so that the test cannot pass by finding none.
  int checked = 0;
  for (MMMapChild* b : MadeRowButtons(engine_)) {
    if (!b->gameObject().activeSelf()) continue;
    SCOPED_TRACE(b->Level());
    const engine::ui::UiRect r = b->GetComponent<engine::ui::RectTransform>()->screenRect();
    const engine::Vec2 centre = (r.min + r.max) * 0.5f;
    // Turns screen pixels into canvas units measured from the map's top left corner. Screen y
    // grows upwards while path depth grows downwards, hence map.max.y minus the centre.
    const engine::Vec2 at{(centre.x - map.min.x) / scale, (map.max.y - centre.y) / scale};
    const engine::Vec2 spot = MMMapPath::Spot(b->Level(), perStrip);
    EXPECT_NEAR(at.x, spot.x, 0.5f);
    EXPECT_NEAR(at.y, spot.y, 0.5f);
    // The tolerance is wider here because the path's x is taken at the measured depth, which may
    // itself be half a unit off.
    EXPECT_NEAR(at.x, MMMapPath::X(at.y), 1.0f);
    ++checked;
  }
  EXPECT_GT(checked, 6);
  // Neighbours are as far apart along the path wherever they are: on steep stretches, and
  // across the seam between two strips (12 and 13).
  const float step = MMMapPath::StripLength() / perStrip;
  for (int level : {0, 3, 5, 12, 20}) {
    SCOPED_TRACE(level);
    const engine::Vec2 a = MMMapPath::Spot(level, perStrip);
    const engine::Vec2 b = MMMapPath::Spot(level + 1, perStrip);
    // A straight line is never longer than the path between its ends, so the step is the upper
    // bound. The lower bound of 0.8 allows for bends but catches buttons that bunch together.
    const float chord = std::hypot(b.x - a.x, b.y - a.y);
    EXPECT_LE(chord, step + 0.5f);
    EXPECT_GT(chord, step * 0.8f);
  }
}

// Level 3 lies below the highest level and would open, so the lack of lives is the one thing that
// stops it. LevelMain starts at 1 to make a wrongly stored 3 visible.
TEST_F(MMMapListsTest, WithoutLivesATapStoresNothing) {
  MMDataManager& data = MMDataManager::Instance();
  data.HightMapClassic(4);
  Open(30);
  data.Live(0);
  data.LevelMain(1);
  Show<MMScrollView>("Rows");
  for (MMMapChild* b : MadeRowButtons(engine_)) {
    if (b->Level() != 3) continue;
    EXPECT_FALSE(b->OnClick());
    EXPECT_TRUE(b->_btnChild->_btnChild->interactable());
  }
  EXPECT_EQ(data.LevelMain(), 1);
}

// Levels 9 and 19 use the timed collection and 8 the plain one, so a row button must choose
// adventure for the first two and classic for the last. A page button chooses classic for all
// three.
TEST_F(MMMapListsTest, RowButtonsLetTheLevelRuleDecideAndPageButtonsOpenClassicGames) {
  MMDataManager& data = MMDataManager::Instance();
  data.HightMapClassic(20);
  Open(30);
  Show<MMScrollView>("Rows");
  Show<MMPopupMap>("Pages");
  struct Case {
    int level;
    bool adventure;  // from the row list
  };
  for (const Case& c : {Case{9, true}, Case{8, false}, Case{19, true}}) {
    SCOPED_TRACE(c.level);
    for (MMMapChild* b : MadeRowButtons(engine_)) {
      if (b->Level() != c.level) continue;
      // Set to the opposite of the expected answer first, so the check passes only if the tap
      // writes the flag.
      data.IsPlayAdventure(!c.adventure);
      EXPECT_TRUE(b->OnClick());
      EXPECT_EQ(data.IsPlayAdventure(), c.adventure);
    }
    for (MMButtonMap* b : engine_.FindObjectsOfType<MMButtonMap>(true)) {
      if (b->Level != c.level) continue;
      data.IsPlayAdventure(true);
      EXPECT_TRUE(b->OnClick());
      EXPECT_FALSE(data.IsPlayAdventure());
    }
  }
}

// A page needs ten levels: 95 / 10 gives 9 full pages, and the five levels left over are not shown
// in this list.
TEST_F(MMMapListsTest, PageListOf95LevelsMakesNinePagesAsItScrolls) {
  Open(95);
  MMPopupMap& list = Show<MMPopupMap>("Pages");
  EXPECT_EQ(list.sumPages(), 9);
  ASSERT_FALSE(list.pages().empty());
  std::vector<int> first;
  for (MMButtonMap* b : list.pages()[0]->_listButtonMapClassic) first.push_back(b->Level);
  // The template's first five buttons take the even levels and the last five the odd ones. Entry
  // 6, for example, is the second odd one, level 3.
  EXPECT_EQ(first, (std::vector<int>{0, 2, 4, 6, 8, 1, 3, 5, 7, 9}));

  for (int page = 1; page <= 12; ++page) {
    // This list scrolls towards negative y: page 1 is at 0, page 2 at -915. The loop runs on to
    // page 12 to show that scrolling past the end makes no tenth page.
    list.rectContent->SetAnchoredPosition({0.0f, 915.0f - 915.0f * static_cast<float>(page)});
    frames_.Step();
  }
  ASSERT_EQ(list.pages().size(), 9u);
  std::vector<int> levels;
  for (MMSellectContant* page : list.pages()) {
    for (MMButtonMap* b : page->_listButtonMapClassic) levels.push_back(b->Level);
  }
  // Each page lists its even levels first, so the numbers must be sorted before the two ends mean
  // anything.
  std::sort(levels.begin(), levels.end());
  ASSERT_EQ(levels.size(), 90u);
  EXPECT_EQ(levels.front(), 0);
  EXPECT_EQ(levels.back(), 89);  // levels 90 to 94 get no page
  // At the last page (9) pages 8 and 7, counted from 1, stay shown.
  std::vector<bool> shown;
  // Pages scrolled past are hidden, not destroyed: all nine stay in the list and just the last two
  // entries are active.
  for (MMSellectContant* page : list.pages()) shown.push_back(page->gameObject().activeSelf());
  EXPECT_EQ(shown,
            (std::vector<bool>{false, false, false, false, false, false, false, true, true}));
}

// The expected keys follow number / 5 + 1 in whole numbers: 0 to 4 share key 1, 5 starts key 2,
// and 12 gives 2 + 1 = 3.
TEST_F(MMMapListsTest, MapKindPictureKeys) {
  const struct {
    int number;
    int key;
  } cases[] = {{0, 1}, {4, 1}, {5, 2}, {12, 3}, {60, 13}};
  for (const auto& c : cases) EXPECT_EQ(MMButtonMap::MapKindKey(c.number), c.key) << c.number;
}

}  // namespace
}  // namespace ZOLT::MARBLE
