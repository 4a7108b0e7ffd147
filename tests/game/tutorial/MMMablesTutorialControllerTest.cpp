// The tutorial game on the fixture track: the level and texts of each kind, the item bar's
// lock, hands and free items, the explosions that keep nothing, the win and the loss with
// their result panel, the result's ways on, and a tutorial that costs no life.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMLevel.h"
#include "game/tutorial/MMUIHubTutorial.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

// No two neighbours share a colour: no single shot makes a group, and the game lasts.
const std::vector<C> kLong = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN,
                              C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};
const std::vector<C> kBoomLevel = {C::RED, C::GREEN, C::RED, C::GREEN, C::RED, C::GREEN,
                                   C::RED, C::GREEN, C::RED, C::GREEN, C::RED, C::GREEN};

bool Active(const engine::GameObject* obj) {
  return obj != nullptr && obj->activeSelf();
}

/// The stored "a result screen is open" flag.
bool IsEndMap() {
  return ZOLT::CORE::IOManager::Instance().GetBool("IS_END_MAP", false);
}

TEST(MMMablesTutorialControllerTest, EachKindPlaysItsLevelWithOnlyItsItemAndTitle) {
  struct Case {
    int kind;
    bool destroy;  // the Destroy tutorial
  };
  for (const Case& k : {Case{1, true}, Case{2, false}, Case{0, false}, Case{7, false}}) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind);
    TutorialGame g(kLong, kBoomLevel);
    MMMablesTutorialController& c = g.Open(k.kind);
    g.fixture().Step();
    EXPECT_EQ(c.PlayedKind(), k.destroy ? 1 : 2);
    EXPECT_EQ(c._currentLvlData, k.destroy ? c._destroyTutorialLevel : c._boomTutorialLevel);
    // Only the level played is switched on: its track is built, its hole is the "star".
    EXPECT_EQ(Active(&c._destroyTutorialLevel->gameObject()), k.destroy);
    EXPECT_EQ(Active(&c._boomTutorialLevel->gameObject()), !k.destroy);
    EXPECT_EQ(g.fixture().Colors(0).front(), k.destroy ? M::Blue : M::Red);
    ASSERT_NE(c._tunnelGate, nullptr);
    EXPECT_TRUE(c._tunnelGate->transform().IsChildOf(&c._currentLvlData->transform()));

    MMBtnItemTutorial& items = g.Items();
    EXPECT_EQ(Active(items._btnDestroyTutorial), k.destroy);
    EXPECT_EQ(Active(items._btnBoomTutorial), !k.destroy);
    EXPECT_EQ(g.engine().FindObjectOfType<MMUIHubTutorial>()->_lblTutorial->text(),
              k.destroy ? "Destroy Tutorial" : "Boom Tutorial");
    // Nothing of a classic game is involved.
    EXPECT_EQ(c.CurrentLevelIndex, 0);
    EXPECT_EQ(c.RankingLevel.get(), nullptr);
  }
}

TEST(MMMablesTutorialControllerTest, TheChainIsSpacedForTheTutorialSpeedSoItsMarblesTouch) {
  TutorialGame g(kLong, kLong);
  MMMablesTutorialController& c = g.Play(2);
  EXPECT_FLOAT_EQ(g.fixture().At(0, 0)->_speedMarble, MMMablesTutorialController::kTutorialSpeed);
  for (int i = 0; i + 1 < static_cast<int>(c._Marbles.size()); ++i) {
    const float d = glm::length(g.fixture().At(0, i)->transform().position() -
                                g.fixture().At(0, i + 1)->transform().position());
    EXPECT_NEAR(d, 2.0f * c.MarblesRadius, 0.02f) << "marbles " << i << " and " << i + 1;
  }
}

TEST(MMMablesTutorialControllerTest, ItemsLockForEightSecondsThenEachWorksOnceForNothing) {
  for (const int kind : {1, 2}) {
    const bool destroy = kind == 1;
    SCOPED_TRACE(destroy ? "Destroy tutorial" : "Boom tutorial");
    TutorialGame g(kLong, kLong);
    MMDataManager& data = MMDataManager::Instance();
    data.TimesBoom(3);
    data.TimesDestroy(2);
    g.Play(kind);
    MMBtnItemTutorial& items = g.Items();
    engine::GameObject* hand = destroy ? items._imaHandDestroy : items._imaHandBoom;
    auto press = [&] { destroy ? items._BtnDestroy() : items._BtnBoom(); };
    auto started = [&] { return destroy ? items._isDestroy : items._isBoom; };

    ASSERT_LT(g.engine().clock().time(), MMBtnItem::kLockSeconds);
    press();
    EXPECT_FALSE(started());
    EXPECT_EQ(items._imaBoom->color(), items._black);
    EXPECT_EQ(items._imaDestroy->color(), items._black);
    EXPECT_FALSE(Active(hand));

    g.Unlock();
    EXPECT_TRUE(destroy ? items.CanUseDestroy() : items.CanUseBoom());
    EXPECT_EQ(items._imaBoom->color(), items._normal);
    EXPECT_EQ(items._imaDestroy->color(), items._normal);
    EXPECT_TRUE(Active(hand));

    press();
    EXPECT_TRUE(started());
    EXPECT_FALSE(Active(hand));
    EXPECT_TRUE(Active(destroy ? items._effectDestroy : items._effectBoom));
    g.WaitLoaded();
    EXPECT_EQ(g.Loaded(), destroy ? M::Destroy : M::Boom);
    // Fired (the whole Destroy run): the item is free again for the shooter, yet used.
    for (int shot = 0; shot < (destroy ? 6 : 1); ++shot) g.FireAway();
    g.fixture().Step(30);
    EXPECT_FALSE(started());
    EXPECT_FALSE(Active(hand));
    press();
    EXPECT_FALSE(started());
    g.WaitLoaded();
    EXPECT_NE(g.Loaded(), destroy ? M::Destroy : M::Boom);

    // Nothing was spent, stored or counted.
    EXPECT_EQ(data.TimesBoom(), 3);
    EXPECT_EQ(data.TimesDestroy(), 2);
    EXPECT_EQ(data.TotalTimesUseItem(), 0);
    EXPECT_EQ(data.TotalTimesUseItemBoom(), 0);
    EXPECT_EQ(data.TotalTimesUseItemDestroy(), 0);
  }
}

TEST(MMMablesTutorialControllerTest, DestroyGivesARunOfSixShotsAndSpendsNothingStored) {
  TutorialGame g(kLong, kLong);
  MMDataManager::Instance().TimesDestroy(1);
  ZOLT::CORE::IOManager::Instance().SaveAll();
  g.Play(1);
  g.Unlock();
  MMBtnItemTutorial& items = g.Items();
  g.Click("BtnDestroy");
  ASSERT_TRUE(items._isDestroy);
  EXPECT_EQ(items._TimesDestroy, MMBtnItem::kDestroyRun);
  g.WaitLoaded();
  for (int shot = 1; shot <= 6; ++shot) {
    SCOPED_TRACE(testing::Message() << "shot " << shot);
    EXPECT_EQ(g.Loaded(), M::Destroy);
    g.FireAway();
  }
  g.fixture().StepUntil([&] { return g.Shooter()._BallBefore() != nullptr; }, 30);
  EXPECT_NE(g.Loaded(), M::Destroy);
  EXPECT_EQ(MMDataManager::Instance().TimesDestroy(), 1);
  // What a new run would read.
  MMDataManager::ResetInstanceForTests();
  EXPECT_EQ(MMDataManager::Instance().TimesDestroy(), 1);
}

TEST(MMMablesTutorialControllerTest, ExplosionsShowTheirPointsButKeepNoScoreOrCounts) {
  TutorialGame g(kLong, {C::GREEN, C::RED, C::RED, C::YELLOW, C::RED, C::BLUE, C::GREEN});
  MMMablesTutorialController& c = g.Play(2);
  g.fixture().Freeze(0);
  // Reds 1 and 2 and the shot explode; green and yellow do not match, so the front stops.
  g.fixture().ShootAt(M::Red, 0, 2, -0.5f);
  std::vector<std::string> labels = g.fixture().Labels();
  EXPECT_NE(std::find(labels.begin(), labels.end(), "+30"), labels.end());
  EXPECT_EQ(g.fixture().Colors(0),
            (std::vector<M>{M::Green, M::Yellow, M::Red, M::Blue, M::Green}));
  EXPECT_EQ(c.Score(), 0);
  EXPECT_EQ(c._numberExplosiveRed, 0);
  EXPECT_EQ(c.Stats().groupsExploded, 1);
}

TEST(MMMablesTutorialControllerTest, AGapLeftNearTheHoleSpeedsTheTrackUp) {
  // The two reds and a shot explode between green and yellow, which do not match, so a gap
  // stays. With the front marble (alone ahead) near the hole, the "star", the track runs on
  // faster half a second later; far from it, it does not.
  for (const bool nearHole : {true, false}) {
    SCOPED_TRACE(nearHole ? "near the hole" : "far from it");
    TutorialGame g(kLong, {C::BLUE, C::GREEN, C::RED, C::RED, C::YELLOW, C::BLUE, C::YELLOW,
                           C::GREEN, C::BLUE, C::YELLOW});
    MMMablesTutorialController& c = g.Play(2);
    g.fixture().Freeze(0);
    if (nearHole) {
      // Four radii before the hole, cut off from the rest so the shot does not push it in.
      MMMarble* front = g.fixture().At(0, 0);
      front->Motion()->Goto(front->pathLenght - 4.0f * c.MarblesRadius / front->_speedMarble,
                            false);
      front->UIBehind(nullptr);
      front->Behind->UIFoward(nullptr);
      g.fixture().Step();
    }
    g.fixture().ShootAt(M::Red, 0, 3, -0.5f);
    ASSERT_EQ(g.fixture().Colors(0).size(), 8u);
    const MMMarble* tail = g.fixture().At(0, 7);
    g.fixture().StepUntil([&] { return tail->Motion()->timeScale() > 1.0f; }, 45);
    if (nearHole) {
      EXPECT_GT(tail->Motion()->timeScale(), 1.0f);
    } else {
      EXPECT_FLOAT_EQ(tail->Motion()->timeScale(), 1.0f);
    }
  }
}

TEST(MMMablesTutorialControllerTest, WinShowsTheBonusLabelsThenTheResultWithoutScoreOrProgress) {
  TutorialGame g(kLong, {C::RED, C::RED});
  MMMablesTutorialController& c = g.Play(2);
  MMDataManager& data = MMDataManager::Instance();
  data.LevelMain(3);
  const int gold = data.Gold();
  g.fixture().Freeze(0);
  g.fixture().ShootAt(M::Red, 0, 1, 0.5f);
  g.fixture().StepUntil([&] { return c.IsEndGame; }, 60);
  ASSERT_TRUE(c.Won());
  EXPECT_STREQ(c.TutorialResultText(), "YOU WON!");
  g.fixture().Step(10);
  std::vector<std::string> labels = g.fixture().Labels();
  EXPECT_NE(std::find(labels.begin(), labels.end(), "+20"), labels.end());
  EXPECT_FALSE(g.Result()._panelResultTutorial->activeSelf());

  ASSERT_TRUE(g.WaitResult());
  MMTutorialResult& result = g.Result();
  EXPECT_EQ(result._txtresult->text(), "YOU WON!");
  EXPECT_TRUE(result._txtresult->gameObject().activeSelf());
  EXPECT_FALSE(result._ImaLose->activeSelf());
  EXPECT_EQ(result._imaItem->sprite(), result._imaBoom);
  EXPECT_EQ(result._information1->text(), MMTutorialResult::kBoomText);
  EXPECT_EQ(c.Score(), 0);
  EXPECT_EQ(c.GameStars(), 0);
  EXPECT_EQ(data.LevelMain(), 3);
  EXPECT_EQ(data.Gold(), gold);
  EXPECT_EQ(data.getSaveGameLevel(0).Star, 0);
  EXPECT_FALSE(MMGamePlayManager::getInstance().GamePlaying);
}

TEST(MMMablesTutorialControllerTest, LossShowsTheLosePictureAndStillExplainsTheItem) {
  TutorialGame g(kLong, kLong);
  MMDataManager& data = MMDataManager::Instance();
  const int lives = data.Live();
  MMMablesTutorialController& c = g.Play(1);
  c.IsLose = true;  // a marble reached the hole
  ASSERT_TRUE(g.WaitResult());
  EXPECT_FALSE(c.Won());
  EXPECT_STREQ(c.TutorialResultText(), "LOSE");
  MMTutorialResult& result = g.Result();
  EXPECT_EQ(result._txtresult->text(), "LOSE");
  EXPECT_FALSE(result._txtresult->gameObject().activeSelf());
  EXPECT_TRUE(result._ImaLose->activeSelf());
  EXPECT_EQ(result._imaItem->sprite(), result._imaDestroy);
  EXPECT_EQ(result._information1->text(), MMTutorialResult::kDestroyText);
  EXPECT_EQ(data.Live(), lives);
}

TEST(MMMablesTutorialControllerTest, TheResultMarksAResultScreenOpenAfterTheSceneStartClearedIt) {
  TutorialGame g(kLong, {C::RED, C::RED});
  MMMablesTutorialController& c = g.Play(2);
  // The panel was made before the scene manager first ran and cleared the flag.
  EXPECT_FALSE(IsEndMap());
  g.fixture().Freeze(0);
  g.fixture().ShootAt(M::Red, 0, 1, 0.5f);
  ASSERT_TRUE(g.WaitResult());
  ASSERT_TRUE(c.Won());
  EXPECT_TRUE(IsEndMap());
}

TEST(MMMablesTutorialControllerTest, RetryPlaysTheSameTutorialAgain) {
  TutorialGame g(kLong, kLong);
  g.Play(1).IsLose = true;
  ASSERT_TRUE(g.WaitResult());
  g.Click("btnResultRetry");
  g.fixture().Step(2);
  EXPECT_EQ(g.engine().scenes().activeSceneName(), "TutorialScene");
  MMMablesTutorialController& again = g.Controller();
  EXPECT_FALSE(again.IsEndGame);
  EXPECT_EQ(again.PlayedKind(), 1);
  EXPECT_EQ(again._currentLvlData, again._destroyTutorialLevel);
  EXPECT_FALSE(g.Result()._panelResultTutorial->activeSelf());
}

TEST(MMMablesTutorialControllerTest, NextLevelFirstLetsTheStoredLevelsRuleDecideTheAdventureFlag) {
  struct Case {
    int levelMain;
    bool adventureBefore;
    bool adventureAfter;
  };
  for (const Case& k : {Case{1, false, true}, Case{0, true, false}}) {
    SCOPED_TRACE(testing::Message() << "LevelMain " << k.levelMain);
    TutorialGame g(kLong, kLong);
    // Level index 1 is an adventure level (a one-colour law), level index 0 a classic one.
    g.fixture().LoadLevels({{C::RED, C::BLUE}, {C::RED, C::BLUE}}, {}, {"", R"("GameLaw": 1)"});
    g.Play(2).IsLose = true;
    ASSERT_TRUE(g.WaitResult());
    MMDataManager& data = MMDataManager::Instance();
    data.LevelMain(k.levelMain);
    data.IsPlayAdventure(k.adventureBefore);
    g.Click("btnResultNext");
    EXPECT_EQ(data.IsPlayAdventure(), k.adventureAfter);
    g.fixture().Step(2);
    EXPECT_EQ(g.engine().scenes().activeSceneName(), "LoadScene");
    EXPECT_EQ(data.LevelMain(), k.levelMain);
  }
}

TEST(MMMablesTutorialControllerTest, ResultMenuLeavesForTheMenu) {
  TutorialGame g(kLong, kLong);
  g.Play(2).IsLose = true;
  ASSERT_TRUE(g.WaitResult());
  g.Click("btnResultMenu");
  g.fixture().Step(2);
  EXPECT_EQ(g.engine().scenes().activeSceneName(), "MenuScene");
}

TEST(MMMablesTutorialControllerTest, ATutorialIsNeverARunningGameThatQuittingWouldCharge) {
  TutorialGame g(kLong, kLong);
  MMGamePlayManager& play = MMGamePlayManager::getInstance();
  play.GamePlaying = true;  // left over from a game before
  MMDataManager& data = MMDataManager::Instance();
  data.Live(3);
  MMMablesTutorialController& c = g.Play(2);
  EXPECT_FALSE(c.IsEndGame);
  EXPECT_FALSE(play.GamePlaying);
  g.engine().SendAppEvent(engine::Engine::AppEvent::Quit);
  EXPECT_EQ(data.Live(), 3);
}

}  // namespace
}  // namespace game_test
