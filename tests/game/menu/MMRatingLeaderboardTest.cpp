// The menu's rating prompt and leaderboard panel, on small scenes of their own objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/services/Application.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/menu/GameLinks.h"
#include "game/menu/MMLearderboard.h"
#include "game/menu/MMMenuSceneManager.h"
#include "game/menu/MMPopupRating.h"
#include "game/register_game_components.h"
#include "game/services/MMGameServicesSingleton.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"

namespace ZOLT::MARBLE {
namespace {

// Gives the tests an engine on a temporary data folder, a clock set by hand and a launcher that
// only records. The members depend on one another in declaration order: the folder comes before
// the engine, and the engine before the application and the frame driver.
class MenuAidsTest : public ::testing::Test {
 protected:
  MenuAidsTest() {
    MMDataManager::ResetInstanceForTests();
    MMGameServicesSingleton::ResetInstanceForTests();
    RegisterGameComponents(engine.registry());
    engine.SetLocalClock(clock);
    // Keeps the last argument of the command, which is the address to open, and reports success
    // without starting a program.
    app.SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  ~MenuAidsTest() override {
    // Drops the singleton's share of the services while the engine they were built on still
    // exists; the members go only after this body.
    MMGameServicesSingleton::SetServices(nullptr);
    MMGameServicesSingleton::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }
  MMDataManager& data() { return MMDataManager::Instance(); }

  /// The menu's rating prompt and the manager that asks it at the menu's entry.
  MMPopupRating& RatingMenu() {
    // One menu at a time, as a scene has: the manager finds the prompt by its type.
    for (engine::GameObject* old : {ratingHolder, menuObject}) {
      // Both pointers are null on the first call, so nothing is destroyed then. Later calls remove
      // the old pair at once, before the new manager looks for a prompt.
      if (old != nullptr) engine.DestroyImmediate(*old);
    }
    engine::GameObject& holder = engine.CreateObject("Rating");
    ratingHolder = &holder;
    panel = &engine.CreateObject("Panel", &holder.transform());
    // Starts hidden, so an active panel after the frame below means the manager has shown it.
    panel->SetActive(false);
    auto& rating = holder.AddComponent<MMPopupRating>();
    rating._panelRating = panel;
    engine::GameObject& menu = engine.CreateObject("Menu");
    menuObject = &menu;
    // Kept inactive while the component is added, so that it wakes only after its panel is set.
    menu.SetActive(false);
    menu.AddComponent<MMMenuSceneManager>()._panelRating = panel;
    menu.SetActive(true);
    frames.Step();
    return rating;
  }

  engine::test::TempDir dir;
  engine::Engine engine{engine::Engine::Options{1, TEST_CONTENT_DIR, dir.path().string()}};
  engine::Application app{engine};
  std::shared_ptr<engine::FakeLocalClock> clock =
      std::make_shared<engine::FakeLocalClock>(engine::TicksFromDate(2026, 3, 1, 9, 0, 0));
  engine::test::FrameDriver frames{engine};
  engine::GameObject* panel = nullptr;
  engine::GameObject* ratingHolder = nullptr;
  engine::GameObject* menuObject = nullptr;
  std::vector<std::string> opened;
};

TEST_F(MenuAidsTest, TheRatingPromptShowsFromTheThirdStartOrAfterThreeWinsUntilRated) {
  struct Case {
    int launches;  // RatingTimeOpen at the menu's entry (-1: rated)
    int wins;
    bool shown;
    int winsAfter;
  };
  // Three launches are enough on their own, and with 5 launches the 2 wins stay untouched. With 0
  // launches, 3 wins show the panel and are set back to 0. Once rated, even 5 wins neither show it
  // nor change.
  const Case cases[] = {
      {-1, 0, false, 0}, {-1, 5, false, 5}, {2, 0, false, 0},
      {3, 0, true, 0},   {5, 2, true, 2},   {0, 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "launches " << c.launches << ", wins " << c.wins);
    // Clears the previous case's counts. The new ones must be stored before RatingMenu, whose
    // manager reads them as it starts.
    MMDataManager::ResetInstanceForTests();
    data().RatingTimeOpen(c.launches);
    data().WinNumber(c.wins);
    RatingMenu();
    EXPECT_EQ(panel->activeSelf(), c.shown);
    EXPECT_EQ(data().WinNumber(), c.winsAfter);
  }
}

TEST_F(MenuAidsTest, RateOpensTheStorePageOnceAndLaterAsksAgainFromTheThirdStart) {
  data().RatingTimeOpen(4);
  MMPopupRating& rating = RatingMenu();
  ASSERT_TRUE(panel->activeSelf());
  rating.LaterClick();
  // Gives the panel time to close; its state is checked only after these frames.
  frames.Step(30);
  EXPECT_FALSE(panel->activeSelf());
  // Later starts the launch count again from zero, so the next prompt by launches needs three more
  // starts. The stored time can be compared exactly because the fake clock stands still during the
  // frames.
  EXPECT_EQ(data().RatingTimeOpen(), 0);
  EXPECT_EQ(data().TimePlayRating(), clock->NowTicks());

  rating.Show();
  rating.RateClick();
  EXPECT_EQ(data().RatingTimeOpen(), -1);
  // Counts the whole test, so it also shows that Later opened nothing.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], GameLinks::Read(TEST_CONTENT_DIR).StorePage());
  EXPECT_NE(opened[0].find("/store/apps/details?id=com.quillo.rollamarble"), std::string::npos);
}

TEST_F(MenuAidsTest, TheLeaderboardSubmitsTheTotalsAndShowsTheBoardOnce) {
  // Highest level index 10, won with a star: levels 0 to 10 count, 11 levels.
  for (int level = 0; level <= 10; ++level) data().SaveGameLevel(level, 100, 1);
  data().HightMapClassic(10);
  engine::GameObject& holder = engine.CreateObject("Leaderboard");
  holder.SetActive(false);
  auto& board = holder.AddComponent<MMLearderboard>();
  // Walks over the addresses of the fields, so that each field gets an object of its own. They
  // must all be filled before the holder is activated below.
  for (engine::GameObject** part : {&board._Popup, &board._btnSubmit, &board._btnOk,
                                    &board._txttotalScore, &board._txtMapLevel, &board._txttalk}) {
    *part = &engine.CreateObject("Part", &holder.transform());
  }
  board._txttotalScore->AddComponent<engine::ui::Text>();
  board._txtMapLevel->AddComponent<engine::ui::Text>();
  // Waking the board adds up the totals and writes both texts at once: the checks that follow step
  // no frame.
  holder.SetActive(true);
  EXPECT_EQ(board._intMapLevel, 11);
  // Eleven levels saved with 100 points each give 11 * 100 = 1100.
  EXPECT_EQ(board._intTotalScore, 1100);
  EXPECT_EQ(data().TotalMap(), 11);
  EXPECT_EQ(board._txtMapLevel->GetComponent<engine::ui::Text>()->text(),
            " Total Level Classic: 11");
  EXPECT_EQ(board._txttotalScore->GetComponent<engine::ui::Text>()->text(), "Total Score: 1100");

  // Both rounds share one board and one services folder. The refusal goes first, so the scores
  // found in the second round come from its own submissions.
  for (const auto mode :
       {engine::LocalGameServices::Mode::Refuse, engine::LocalGameServices::Mode::Ok}) {
    auto services =
        std::make_shared<engine::LocalGameServices>(engine, mode, dir.path() / "services");
    MMGameServicesSingleton::SetServices(services);
    board._BtnShowPanel();
    board._BtnLearderboard();
    frames.Step(3);
    if (mode == engine::LocalGameServices::Mode::Refuse) {
      EXPECT_TRUE(board._txttalk->activeSelf()) << "a refused login shows the failure message";
      EXPECT_FALSE(board._btnSubmit->activeSelf());
      EXPECT_EQ(services->boardsShown(), 0);
      continue;
    }
    EXPECT_EQ(services->best().at("TotalScore"), 1100);
    EXPECT_EQ(services->best().at("TotalMap"), 11);
    EXPECT_EQ(services->boardsShown(), 1) << "two successful submissions, one board";
    EXPECT_TRUE(services->boardOnScreen());
  }
}

TEST_F(MenuAidsTest, AScoreOfNothingIsSubmittedAsOneAndTheBestIsKept) {
  auto services = std::make_shared<engine::LocalGameServices>(
      engine, engine::LocalGameServices::Mode::Ok, dir.path() / "services");
  MMGameServicesSingleton::SetServices(services);
  MMGameServicesSingleton::Instance().BtnLoginLeaderBoard(nullptr);
  frames.Step(3);
  // No level has been saved in this test, so the total is zero, yet the stored score is 1.
  EXPECT_EQ(services->best().at("TotalScore"), 1);
  // 50 replaces the 1 from the login; the lower 20 that follows must not replace 50.
  services->SubmitScore("TotalScore", 50, nullptr);
  services->SubmitScore("TotalScore", 20, nullptr);
  frames.Step();
  EXPECT_EQ(services->best().at("TotalScore"), 50);
  // Kept between runs.
  engine::LocalGameServices again(engine, engine::LocalGameServices::Mode::Ok,
                                  dir.path() / "services");
  // This second object has had nothing submitted to it, so the 50 can only come from the folder it
  // shares with the first.
  EXPECT_EQ(again.best().at("TotalScore"), 50);
}

}  // namespace
}  // namespace ZOLT::MARBLE
