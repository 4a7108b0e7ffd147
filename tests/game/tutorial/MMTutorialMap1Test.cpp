// The classic game scene's how-to-play panel: three pages on the first level, the gift tip on
// level 101, gone on every other level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tutorial/MMTutorialMap1.h"
#include "tests/game/tutorial/TutorialTestScenes.h"

namespace ZOLT::MARBLE {
namespace {

// The panel is switched on in this text, so on a level without a tip it is the component that has
// to take it away.
constexpr const char* kPanel =
    R"({ "name": "TutorialMap1", "components": [ { "type": "MMTutorialMap1",
      "_panelHowPlay": "panel", "_btnOff": "off", "_talkHowPlay": "talk", "_howPlay": "picture",
      "_imaBtnNext": "next", "_imaBtnBack": "back", "_imaBtnPlay": "play" } ],
    "children": [ { "id": "panel", "name": "PanelHowPlay", "components": [], "children": [
      { "id": "picture", "name": "Picture", "components": [ { "type": "Image" } ] },
      { "id": "talk", "name": "Talk", "components": [ { "type": "Text" } ] },
      { "id": "off", "name": "BtnHowOff", "components": [ { "type": "Button" } ] },
      { "id": "back", "name": "BtnHowBack", "components": [ { "type": "Image" }, { "type": "Button" } ] },
      { "id": "play", "name": "BtnHowPlay", "components": [ { "type": "Image" }, { "type": "Button" } ] },
      { "id": "next", "name": "BtnHowNext", "components": [ { "type": "Image" }, { "type": "Button" } ] } ] } ] })";

// Holds one set of scenes for a whole test. Tests that loop call Open again for every round, which
// loads the scene afresh with the level just stored.
class MMTutorialMap1Test : public ::testing::Test {
 protected:
  /// Opens the panel with `level` stored as the level to play.
  MMTutorialMap1* Open(int level) {
    // Stored before the scene opens, since the component picks its content while loading. Levels
    // count from 0, so 0 is the first level.
    MMDataManager::Instance().LevelMain(level);
    scenes_.Open("HowToPlay", kPanel);
    // Null on levels where the panel has removed itself, so callers that use the result assert on
    // it first.
    return scenes_.engine().FindObjectOfType<MMTutorialMap1>(true);
  }
  // A panel that cannot be found and one that is found but inactive both count as not shown.
  bool Shown() {
    const engine::GameObject* panel = scenes_.engine().Find("TutorialMap1/PanelHowPlay");
    return panel != nullptr && panel->activeInHierarchy();
  }
  float TimeScale() { return scenes_.engine().clock().timeScale(); }

  tutorial_test::TutorialScenes scenes_;
};

// Walks one open panel through its pages and checks page number, text and button opacities after
// each click, with time held from the moment of opening.
TEST_F(MMTutorialMap1Test, FirstLevelPagesThroughThreePagesAndHoldsTime) {
  MMTutorialMap1* how = Open(0);
  ASSERT_NE(how, nullptr);
  EXPECT_EQ(TimeScale(), 0.0f);
  // The pictures are bound after load here, so each page is checked by its text and buttons.
  struct Page {
    // Null in the first row, which checks the panel as it opened.
    const char* click;
    int page;
    const char* text;
    float next, back, play;
  };
  // Each row starts from the page the row before it left. The play button's opacity follows the
  // furthest page reached, not the current one: page 1 has it at 0.5 on the way forward, but at
  // 1.0 when returned to from page 2.
  const std::vector<Page> walk = {
      {nullptr, 0, MMTutorialMap1::kTextPage1, 1.0f, 0.5f, 0.5f},
      {"BtnHowBack", 0, MMTutorialMap1::kTextPage1, 1.0f, 0.5f, 0.5f},  // no page before the first
      {"BtnHowNext", 1, MMTutorialMap1::kTextPage2, 1.0f, 1.0f, 0.5f},
      {"BtnHowNext", 2, MMTutorialMap1::kTextPage3, 0.5f, 1.0f, 1.0f},
      {"BtnHowNext", 2, MMTutorialMap1::kTextPage3, 0.5f, 1.0f, 1.0f},  // none after the last
      {"BtnHowBack", 1, MMTutorialMap1::kTextPage2, 1.0f, 1.0f, 1.0f},
  };
  for (const Page& p : walk) {
    SCOPED_TRACE(p.click ? p.click : "opened");
    // No frame is run after the click, so the page must change within the click itself.
    if (p.click) scenes_.Click(p.click);
    EXPECT_EQ(how->_flagTutorialMap, p.page);
    EXPECT_EQ(how->_talkHowPlay->text(), p.text);
    EXPECT_FLOAT_EQ(how->_imaBtnNext->color().a, p.next);
    EXPECT_FLOAT_EQ(how->_imaBtnBack->color().a, p.back);
    EXPECT_FLOAT_EQ(how->_imaBtnPlay->color().a, p.play);
    EXPECT_TRUE(Shown());
  }
}

TEST_F(MMTutorialMap1Test, BeginDoesNothingUntilTheThirdPageHasBeenShown) {
  // In the third row Back on the first page does nothing, so the one Next only reaches the second
  // page. The last row sees the third page and returns to the first, and Begin must still work
  // from there.
  const std::vector<std::vector<const char*>> before = {
      {},
      {"BtnHowNext"},
      {"BtnHowBack", "BtnHowNext"},
      {"BtnHowNext", "BtnHowNext"},
      {"BtnHowNext", "BtnHowNext", "BtnHowBack", "BtnHowBack"}};
  for (const auto& clicks : before) {
    SCOPED_TRACE(clicks.size());
    Open(0);
    int next = 0;
    for (const char* click : clicks) {
      scenes_.Click(click);
      // Back clicks are not subtracted, which holds only while no row goes Next, Back, Next: that
      // would count 2 without the third page having been shown.
      next = std::string(click) == "BtnHowNext" ? next + 1 : next;
    }
    const bool thirdShown = next >= 2;
    scenes_.Click("BtnHowPlay");
    scenes_.Step();
    EXPECT_EQ(Shown(), !thirdShown);
    // Time follows the panel: held at 0 while Begin is refused, back to 1 once it closes.
    EXPECT_EQ(TimeScale(), thirdShown ? 1.0f : 0.0f);
  }
}

TEST_F(MMTutorialMap1Test, OffButtonClosesOnAnyPage) {
  // The page number is also the number of Next clicks needed to reach it, from 0 up to and
  // including the last.
  for (int page = 0; page <= MMTutorialMap1::kLastPage; ++page) {
    SCOPED_TRACE(page);
    Open(0);
    for (int i = 0; i < page; ++i) scenes_.Click("BtnHowNext");
    scenes_.Click("BtnHowOff");
    scenes_.Step();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(TimeScale(), 1.0f);
  }
}

// The gift tip is a single page, so Begin closes it without the third-page condition of the first
// level.
TEST_F(MMTutorialMap1Test, LevelOneHundredAndOneShowsTheGiftTipThatBeginClosesAtOnce) {
  MMTutorialMap1* how = Open(MMTutorialMap1::kGiftLevel);
  ASSERT_NE(how, nullptr);
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_EQ(how->_talkHowPlay->text(), MMTutorialMap1::kTextGift);
  // These buttons must not be found by name at all; Begin is the one way out of the tip.
  for (const char* hidden : {"BtnHowOff", "BtnHowBack", "BtnHowNext"}) {
    EXPECT_EQ(scenes_.engine().Find(hidden), nullptr) << hidden;
  }
  scenes_.Click("BtnHowPlay");
  scenes_.Step();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(MMTutorialMap1Test, EveryOtherLevelRemovesThePanel) {
  // Stored numbers count from 0, so 101 here is the level after the gift level, not the gift level
  // itself.
  for (const int level : {1, 8, 99, 101, 119}) {
    SCOPED_TRACE(level);
    Open(level);
    // Checked straight after opening, with no frame run: both the component and its whole object
    // must already be gone, and time must not be held.
    EXPECT_EQ(scenes_.engine().FindObjectOfType<MMTutorialMap1>(true), nullptr);
    EXPECT_EQ(scenes_.engine().Find("TutorialMap1"), nullptr);
    EXPECT_EQ(TimeScale(), 1.0f);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
