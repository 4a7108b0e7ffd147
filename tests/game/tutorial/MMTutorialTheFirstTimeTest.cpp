// The menu's first-time pointer: the play button drawn (and touched) above everything while
// the hand shows, back in its place at order 6000 once dismissed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/MMTutorialTheFirstTime.h"
#include "tests/game/tutorial/TutorialTestScenes.h"

namespace ZOLT::MARBLE {
namespace {

/// A menu canvas with the play button in its bottom bar, a full-screen popup over it (closed),
/// and the pointer as the menu holds it.
constexpr const char* kMenu =
    R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "id": "bar", "name": "BottomBar", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 330], "pivot": [0.5, 0] } ],
      "children": [
        { "name": "BtnShop", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [140, 165], "sizeDelta": [190, 190] }, { "type": "Image" }, { "type": "Button" } ] },
        { "id": "play", "name": "BtnPlayNow", "components": [ { "type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "anchoredPosition": [0, 165], "sizeDelta": [560, 230] }, { "type": "Image" },
            { "type": "Button" } ] },
        { "name": "BtnQuit", "components": [ { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
            "anchoredPosition": [-140, 165], "sizeDelta": [190, 190] }, { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "Popup", "active": false, "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0] }, { "type": "Image" } ] },
    { "id": "layer", "name": "FirstTimeTutorial", "components": [ { "type": "Canvas", "sortingOrder": 6000 },
        { "type": "MMTutorialTheFirstTime", "_StLBtnPlay": "layer", "_imaHand1": "hand", "_btnPlay": "play",
          "_playSlot": "slot" } ],
      "children": [
        { "id": "slot", "name": "PlaySlot", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 0], "sizeDelta": [0, 330], "pivot": [0.5, 0] } ] },
        { "id": "hand", "name": "Hand", "components": [ { "type": "RectTransform", "anchorMin": [0.5, 0],
            "anchorMax": [0.5, 0], "anchoredPosition": [190, 150], "sizeDelta": [170, 170] }, { "type": "Image" },
            { "type": "Button" } ] } ] } ] })";

/// The menu scene with an event system, on a fresh player data store.
class Menu {
 public:
  Menu() {
    engine::Screen::SetSize(540, 960);
    scenes.engine().AddSystem(&events);
  }
  ~Menu() { scenes.engine().RemoveSystem(&events); }

  void Open() { scenes.Open("Menu", kMenu); }
  engine::GameObject* Find(const char* name) { return scenes.engine().Find(name); }
  /// The popup, found while closed too (the canvas's second child).
  engine::GameObject& Popup() { return Find("Canvas")->transform().GetChild(1)->gameObject(); }
  /// The name of what a touch there reaches.
  std::string Touched(engine::Vec2 at) {
    const engine::GameObject* hit = events.RaycastUi(at);
    return hit ? hit->name() : "";
  }

  tutorial_test::TutorialScenes scenes;
  engine::EventSystem events{scenes.engine()};
};

TEST(MMTutorialTheFirstTimeTest, LiftsThePlayButtonUntilDismissed) {
  const std::pair<const char*, const char*> dismissals[] = {{"play pressed", "BtnPlayNow"},
                                                            {"hand tapped", "Hand"}};
  for (const auto& [what, button] : dismissals) {
    SCOPED_TRACE(what);
    Menu menu;
    menu.Open();
    auto* pointer = menu.scenes.engine().FindObjectOfType<MMTutorialTheFirstTime>();
    ASSERT_NE(pointer, nullptr);
    engine::ui::Canvas* layer = pointer->_StLBtnPlay;
    engine::GameObject* play = menu.Find("BtnPlayNow");
    ASSERT_NE(play, nullptr);
    auto* rect = play->GetComponent<engine::ui::RectTransform>();
    const engine::Vec2 centre = rect->screenRect().center();

    EXPECT_EQ(layer->sortingOrder(), MMTutorialTheFirstTime::kLiftedOrder);
    EXPECT_EQ(rect->canvas(), layer);
    EXPECT_EQ(menu.Touched(centre), "BtnPlayNow");
    ASSERT_NE(menu.Find("Hand"), nullptr);

    // A popup opened over the menu covers the button like the rest: the pointer steps aside
    // until it closes.
    engine::GameObject* popup = &menu.Popup();
    engine::GameObject* hand = menu.Find("Hand");
    popup->SetActive(true);
    menu.scenes.Step();
    EXPECT_EQ(menu.Touched(centre), "Popup");
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(&play->transform().parent()->gameObject(), menu.Find("BottomBar"));
    EXPECT_EQ(rect->screenRect().center(), centre);
    popup->SetActive(false);
    menu.scenes.Step();
    EXPECT_EQ(menu.Touched(centre), "BtnPlayNow");
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(rect->canvas(), layer);

    menu.scenes.Click(button);
    EXPECT_EQ(layer->sortingOrder(), MMTutorialTheFirstTime::kRestingOrder);
    menu.scenes.Step();
    EXPECT_EQ(menu.Find("Hand"), nullptr);
    EXPECT_EQ(menu.Find("FirstTimeTutorial"), nullptr);
    // Home again, at its place among the bar's buttons and on the same spot of the screen.
    ASSERT_NE(menu.Find("BtnPlayNow"), nullptr);
    EXPECT_EQ(&play->transform().parent()->gameObject(), menu.Find("BottomBar"));
    EXPECT_EQ(play->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(rect->screenRect().center(), centre);
    popup->SetActive(true);
    EXPECT_EQ(menu.Touched(centre), "Popup");
    // The press that dismissed it is not heard again.
    EXPECT_EQ(play->GetComponent<engine::ui::Button>()->onClick().listenerCount(), 0u);
  }
}

TEST(MMTutorialTheFirstTimeTest, APlayerWhoHasWonNeverSeesIt) {
  const std::pair<const char*, std::function<void(MMDataManager&)>> winners[] = {
      {"highest level 1", [](MMDataManager& d) { d.HightMapClassic(1); }},
      {"level 1 starred", [](MMDataManager& d) { d.SaveGameLevel(0, 500, 1); }}};
  for (const auto& [what, won] : winners) {
    SCOPED_TRACE(what);
    Menu menu;
    won(MMDataManager::Instance());
    menu.Open();
    menu.scenes.Step();
    EXPECT_EQ(menu.Find("FirstTimeTutorial"), nullptr);
    EXPECT_EQ(menu.Find("Hand"), nullptr);
    engine::GameObject* play = menu.Find("BtnPlayNow");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(&play->transform().parent()->gameObject(), menu.Find("BottomBar"));
    menu.Popup().SetActive(true);
    EXPECT_EQ(menu.Touched(play->GetComponent<engine::ui::RectTransform>()->screenRect().center()),
              "Popup");
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
