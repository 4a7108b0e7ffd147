#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/effects/MMPopupGameResult.h"
#include "game/effects/MMPopupResultControll.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

class MMPopupResultTest : public ::testing::Test {
 protected:
  MMPopupResultTest() {
    engine::GameObject& root = engine_.CreateObject("PopupResult");
    control_ = &root.AddComponent<MMPopupResultControll>();
    control_->_panelResult = &Hidden("PanelResult", &root);
    control_->_popupLose = &Hidden("PopupLose", &root);
    engine::GameObject& win = Hidden("PopupWin", &root);
    control_->_popupWin = &win;
    win_ = &win.AddComponent<MMPopupGameResult>();
    win_->LblScore = &engine_.CreateObject("LblScore", &win.transform()).AddComponent<engine::ui::Text>();
    win_->_star1 = &Hidden("Star1", &win);
    win_->_star2 = &Hidden("Star2", &win);
    win_->_star3 = &Hidden("Star3", &win);
    control_->_resultWin = win_;
  }

  engine::GameObject& Hidden(const char* name, engine::GameObject* parent) {
    engine::GameObject& obj = engine_.CreateObject(name, &parent->transform());
    obj.SetActive(false);
    return obj;
  }
  std::vector<bool> Stars() const {
    return {win_->_star1->activeSelf(), win_->_star2->activeSelf(), win_->_star3->activeSelf()};
  }

  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames_{engine_};
  MMPopupResultControll* control_ = nullptr;
  MMPopupGameResult* win_ = nullptr;
};

TEST_F(MMPopupResultTest, LoseShowsTheLoseScreenOverTheBackdrop) {
  control_->LoseGame(7);
  EXPECT_TRUE(control_->_popupLose->activeSelf());
  EXPECT_TRUE(control_->_panelResult->activeSelf());
  EXPECT_FALSE(control_->_popupWin->activeSelf());
  EXPECT_EQ(control_->_levelCurent, 7);
}

TEST_F(MMPopupResultTest, WinShowsTheScoreAndTheStarsOneByOne) {
  struct Case {
    int star;
    std::vector<bool> shown;
  };
  const std::vector<Case> cases = {{1, {true, false, false}},
                                   {2, {true, true, false}},
                                   {3, {true, true, true}},
                                   {0, {true, true, true}},  // any other count shows all three
                                   {5, {true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.star);
    control_->WinGame(4);
    win_->Show(1234, c.star, 4);
    EXPECT_TRUE(control_->_panelResult->activeSelf());
    EXPECT_FALSE(control_->_popupLose->activeSelf());
    EXPECT_EQ(control_->_levelCurent, 4);
    EXPECT_EQ(win_->LblScore->text(), "Score: 1234");
    EXPECT_EQ(Stars(), (std::vector<bool>{false, false, false}));
    frames_.Step(24);  // 0.4 s: the first star only
    EXPECT_EQ(Stars(), (std::vector<bool>{true, false, false}));
    frames_.Step(36);  // 1.0 s: every star due
    EXPECT_EQ(Stars(), c.shown);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
