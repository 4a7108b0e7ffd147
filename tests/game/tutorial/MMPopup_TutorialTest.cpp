// The item tutorial popup in the menu (arrows, closing) and in the classic game scene (no
// arrows; closing goes on to the next game), and its play buttons.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tutorial/MMPopup_Tutorial.h"
#include "tests/game/tutorial/TutorialTestScenes.h"

namespace ZOLT::MARBLE {
namespace {

/// The popup as both scenes hold it, arrows and all.
constexpr const char* kPopup = R"({ "name": "PopupTutorial", "components": [
      { "type": "MMPopup_Tutorial", "_panelTutorial": "panel", "_anim": "panel", "_imaItem": "item",
        "_txtInformation1": "info", "_btnPlayTutorialBoom": "playBoom",
        "_btnPlayTutorialDestroy": "playDestroy", "_imaBtnLeft": "left", "_imaBtnRight": "right",
        "_btnEndPanel": "close", "_btnOpen": "open" } ],
    "children": [ { "id": "panel", "name": "PanelTutorial", "active": false, "components": [
        { "type": "Animator", "parameters": [ { "name": "Setting_End", "value": false } ] } ],
      "children": [
        { "id": "item", "name": "Item", "components": [ { "type": "Image" } ] },
        { "id": "info", "name": "Info", "components": [ { "type": "Text" } ] },
        { "id": "left", "name": "BtnTutorialLeft", "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "id": "right", "name": "BtnTutorialRight", "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "id": "close", "name": "BtnTutorialClose", "components": [ { "type": "Button" } ] },
        { "id": "playBoom", "name": "BtnPlayTutorialBoom", "components": [ { "type": "Button" } ] },
        { "id": "playDestroy", "name": "BtnPlayTutorialDestroy", "components": [ { "type": "Button" } ] }
      ] } ] })";

/// The menu's way in, and the classic game scene's manager and button manager.
constexpr const char* kMenuButton =
    R"({ "id": "open", "name": "BtnTutorial", "components": [ { "type": "Button" } ] })";
// Two objects with no comma after the last one; PopupScene adds the separator before it appends
// the popup.
constexpr const char* kGameManagers = R"(
    { "name": "Manager", "components": [ { "type": "MMGamePlaySceneManager" } ] },
    { "name": "Buttons", "components": [ { "type": "MMButtonManager" } ] })";

// Joins the objects for one scene into a comma-separated list, with either the game managers or
// the menu button ahead of the popup. The game scene holds no object with the id "open", so the
// popup's reference to it has to be cut out there.
std::string PopupScene(bool gameScene) {
  std::string popup = kPopup;
  // The 20 is the exact length of the text searched for, so the two must change together. If
  // kPopup no longer held that text, find would return npos and replace would throw.
  if (gameScene) popup.replace(popup.find(R"(, "_btnOpen": "open")"), 20, "");
  return std::string(gameScene ? kGameManagers : kMenuButton) + ", " + popup;
}

// Lies outside the opacity range of 0 to 1, so a switched-off arrow cannot be mistaken for a
// dimmed one.
constexpr float kHidden = -1.0f;

// One row of the table below: how the popup is opened, what is clicked, and what must then be on
// show or loaded.
struct Case {
  const char* what;
  bool gameScene;
  /// Buttons clicked in turn, 0.5 s apart; "<Destroy>" / "<Boom>" open the popup as the
  /// result screen does.
  std::vector<std::string> clicks;
  /// The item on show, or "" when the panel is closed.
  std::string item;
  // Expected opacity of each arrow, or kHidden. Neither is read when the panel is closed or the
  // scene has changed, so such rows simply hold 0.
  float left;
  float right;
  // The scene expected at the end. Naming another scene than the one opened makes the test wait
  // for it and skip the popup checks.
  std::string scene;
  // The stored tutorial kind: 1 after playing Destroy, 2 after Boom, 0 when no tutorial was
  // started.
  int kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes. The same name becomes part of the test name, so it must be unique and hold only letters
// and digits.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class MMPopup_TutorialTest : public ::testing::TestWithParam<Case> {};

// Opens the row's scene, plays its clicks, then checks from the outside in: stored kind, active
// scene, panel, and last the item with its buttons and arrows.
TEST_P(MMPopup_TutorialTest, Buttons) {
  const Case& c = GetParam();
  tutorial_test::TutorialScenes scenes;
  const std::string scene = c.gameScene ? "PopupGame" : "PopupMenu";
  scenes.Open(scene, PopupScene(c.gameScene));
  auto* popup = scenes.engine().FindObjectOfType<MMPopup_Tutorial>();
  ASSERT_NE(popup, nullptr);
  // The scene text never sets this flag, so its value has to come from the popup itself.
  EXPECT_EQ(popup->_isGamePlayScene, c.gameScene);
  // The scene text names no item pictures either; both are set before the first click, because
  // opening the popup puts one of them on show.
  popup->_imaDestroy = engine::Sprite::FromImage(nullptr);
  popup->_imaBoom = engine::Sprite::FromImage(nullptr);

  for (const std::string& click : c.clicks) {
    if (click == "<Destroy>") {
      // The game scene has no opening button, so these two entries call the popup's methods
      // directly.
      popup->_BtnTutorialDestroy();
    } else if (click == "<Boom>") {
      popup->_BtnTutorialBoom();
    } else {
      scenes.Click(click);
    }
    // Half a second at 60 frames a second, so a close or page turn is over before the next click.
    scenes.Step(30);
  }

  // Checked ahead of the scene branch so that rows which leave for the tutorial have their stored
  // kind checked too.
  EXPECT_EQ(MMDataManager::Instance()._FlagTutorial(), c.kind);
  // Everything after this block reads the popup of the scene first opened, so a row that leaves
  // that scene must stop here.
  if (c.scene != scene) {
    EXPECT_TRUE(scenes.WaitForScene(c.scene)) << scenes.engine().scenes().activeSceneName();
    return;
  }
  EXPECT_EQ(scenes.engine().scenes().activeSceneName(), scene);
  EXPECT_EQ(popup->_panelTutorial->activeSelf(), !c.item.empty());
  // A closed panel shows no item; what is left to check is that closing set the animator's flag.
  if (c.item.empty()) {
    EXPECT_TRUE(popup->_anim->GetBool("Setting_End"));
    return;
  }
  // Any item but "Destroy" is treated as Boom in the expectations below; the comparison with
  // ShownItem still catches a misspelt row.
  const bool destroy = c.item == "Destroy";
  EXPECT_EQ(popup->ShownItem(), c.item);
  EXPECT_EQ(popup->_txtInformation1->text(),
            destroy ? MMPopup_Tutorial::kTextDestroy : MMPopup_Tutorial::kTextBoom);
  EXPECT_EQ(popup->_imaItem->sprite(), destroy ? popup->_imaDestroy : popup->_imaBoom);
  EXPECT_EQ(popup->_btnPlayTutorialDestroy->activeSelf(), destroy);
  EXPECT_EQ(popup->_btnPlayTutorialBoom->activeSelf(), !destroy);
  // Folds visibility and opacity into one number: the image's alpha while its object is switched
  // on, kHidden otherwise.
  const auto arrow = [](const engine::ui::Image* image) {
    return image->gameObject().activeSelf() ? image->color().a : kHidden;
  };
  EXPECT_FLOAT_EQ(arrow(popup->_imaBtnLeft), c.left);
  EXPECT_FLOAT_EQ(arrow(popup->_imaBtnRight), c.right);
  // Hidden arrows have no colour worth checking.
  if (c.left != kHidden) {
    EXPECT_EQ(popup->_imaBtnLeft->color().r, 1.0f);  // white, only the opacity changes
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MMPopup_TutorialTest, ::testing::Values(
    Case{"MenuOpensOnDestroyWithTheLeftArrowDimmed", false, {"BtnTutorial"},
         "Destroy", 0.5f, 1.0f, "PopupMenu", 0},
    Case{"RightArrowShowsBoomAndDimsItself", false, {"BtnTutorial", "BtnTutorialRight"},
         "Boom", 1.0f, 0.5f, "PopupMenu", 0},
    Case{"LeftArrowGoesBackToDestroy", false,
         {"BtnTutorial", "BtnTutorialRight", "BtnTutorialLeft"},
         "Destroy", 0.5f, 1.0f, "PopupMenu", 0},
    Case{"MenuCloseOnlyCloses", false, {"BtnTutorial", "BtnTutorialClose"},
         "", 0, 0, "PopupMenu", 0},
    Case{"ReopenedFromTheMenuStartsOnDestroyAgain", false,
         {"BtnTutorial", "BtnTutorialRight", "BtnTutorialClose", "BtnTutorial"},
         "Destroy", 0.5f, 1.0f, "PopupMenu", 0},
    Case{"MenuPlaysTheDestroyTutorial", false, {"BtnTutorial", "BtnPlayTutorialDestroy"},
         "", 0, 0, "TutorialScene", 1},
    Case{"MenuPlaysTheBoomTutorial", false,
         {"BtnTutorial", "BtnTutorialRight", "BtnPlayTutorialBoom"},
         "", 0, 0, "TutorialScene", 2},
    Case{"GameSceneHidesTheArrows", true, {"<Boom>"},
         "Boom", kHidden, kHidden, "PopupGame", 0},
    Case{"GameSceneCloseGoesOnToTheNextGame", true, {"<Destroy>", "BtnTutorialClose"},
         "", 0, 0, "LoadScene", 0},
    Case{"GameScenePlaysTheOfferedTutorial", true, {"<Destroy>", "BtnPlayTutorialDestroy"},
         "", 0, 0, "TutorialScene", 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
}  // namespace ZOLT::MARBLE
