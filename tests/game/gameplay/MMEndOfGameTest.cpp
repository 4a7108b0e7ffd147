/*
 * Plays levels to their end, one won and one lost, and checks what follows: score, labels, stars,
 * saved progress and the result screen. Each test freezes the first track and shoots its only pair
 * away. IsEndGame is set before the result screen is checked, so the tests step further frames in
 * between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/MMDataManager.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

TEST(MMEndOfGameTest, WinWithTheRearAtThirtyPercentPaysSevenHundredInThirtyFiveLabels) {
  GameFixture game({{C::RED, C::RED}});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  MMMarble* tail = game.At(0, 1);
  // The shift puts the tail at 0.29995 of the path plus S, which leaves the pusher at 0.29995.
  const float S = c.MarblesRadiusWithScaleAndMove;
  // The pusher rides one spacing behind the tail: put it just short of 30 %.
  game.ShiftTrack(0, 0.29995f * tail->pathLenght + S - tail->GetPositionPath());
  game.Step();
  game.ShootAt(M::Red, 0, 1, 0.5f);
  game.Step();
  EXPECT_TRUE(c.IsEndGame);
  EXPECT_STREQ(c.ResultText(), "win");
  EXPECT_EQ(c.Score(), 30 + 700);
  game.Step(static_cast<int>(60 * 1.9));
  // 35 labels of 20 make up the 700 added to the 30 for the three reds.
  const auto labels = game.Labels();
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "+20"), 35);
  // No combo shot, pusher within half the track: two stars, stored with the best score.
  EXPECT_EQ(c.RankingLevel->GetStar(), 2);
  EXPECT_EQ(MMDataManager::Instance().getSaveGameLevel(0).Star, 2);
  EXPECT_EQ(MMDataManager::Instance().getSaveGameLevel(0).Score, 730);
  EXPECT_EQ(MMDataManager::Instance().LevelMain(), 1);
  game.Step(60 * 4);
  EXPECT_TRUE(game.engine().Find("Win")->activeSelf());
}

TEST(MMEndOfGameTest, TwoTrackLossOpensTheLoseScreenWhenTheRemainingTailArrives) {
  GameFixture game({{C::RED, C::RED}}, {{C::BLUE, C::GREEN, C::YELLOW, C::BLUE, C::GREEN}});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  game.ShootAt(M::Red, 0, 1, 0.5f);
  // Track 0 is empty, but five marbles remain on the other, so the game must go on.
  ASSERT_TRUE(c._Marbles.empty());
  EXPECT_FALSE(c.IsEndGame);
  game.StepUntil([&] { return c.IsEndGame; }, 60 * 60);
  EXPECT_STREQ(c.ResultText(), "lose");
  game.StepUntil(
      [&] {
        // The null test comes first because this runs on repeated frames and Find may not have the
        // screen yet.
        return game.engine().Find("Lose") != nullptr && game.engine().Find("Lose")->activeSelf();
      },
      60 * 10);
  EXPECT_EQ(c._PusherCount, 1);
  EXPECT_TRUE(game.engine().Find("Lose")->activeSelf());
}

}  // namespace
}  // namespace game_test
