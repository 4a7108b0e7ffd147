#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;

TEST(MMGameFlowTest, CountdownEntryAndLossWithoutInput) {
  GameFixture game({{C::RED, C::RED, C::BLUE, C::BLUE, C::GREEN, C::GREEN, C::RED, C::BLUE}});
  MMMablesController& c = game.Open(0);
  EXPECT_EQ(c._Marbles.size(), 8u);
  EXPECT_FALSE(c._beginending);
  game.Step(60 * 4 + 1);
  EXPECT_TRUE(c._beginending);
  game.Step(60 * 4);
  ASSERT_NE(c.Shooter, nullptr);
  EXPECT_TRUE(c.Shooter->isStart);
  EXPECT_GT(game.At(0, 0)->GetPositionPath(), 0.0f);
  game.StepUntil([&] { return c.IsEndGame; }, 60 * 60);
  EXPECT_TRUE(c.IsEndGame);
  EXPECT_STREQ(c.ResultText(), "lose");
}

TEST(MMGameFlowTest, AResizedScreenFitsTheCameraToTheTracksAgain) {
  GameFixture game({{C::RED, C::BLUE, C::GREEN}});
  game.Open(0);
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The straight track is wide, so its width decides: the size goes with height / width.
  const float portrait = camera->orthographicSize();
  engine::Screen::SetSize(960, 960);
  game.engine().SendAppEvent(engine::Engine::AppEvent::ScreenResized);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), portrait * 540.0f / 960.0f);
  engine::Screen::SetSize(540, 960);
  game.engine().SendAppEvent(engine::Engine::AppEvent::ScreenResized);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), portrait);
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

using C = UIColor;

// Front first: a match of red in the middle; green on both sides of it makes the chain
// reaction of four; yellow around those gives only two and stops the reaction.
const std::vector<C> kReaction = {C::BLUE,  C::YELLOW, C::GREEN,  C::GREEN, C::RED, C::RED,
                                  C::GREEN, C::GREEN,  C::YELLOW, C::BLUE,  C::BLUE};

TEST(MMExplosionTest, ThreeMatchScoresThirtyAndTheStreakPaysTheChainBonus) {
  for (const int streakBefore : {0, 2}) {
    SCOPED_TRACE(streakBefore);
    GameFixture game({{C::BLUE, C::YELLOW, C::RED, C::RED, C::GREEN, C::BLUE, C::YELLOW}});
    MMMablesController& c = game.Play();
    game.Freeze(0);
    c._chainTime = streakBefore;
    game.ShootAt(MARMarbleColor::Red, 0, 2, 0.5f);
    EXPECT_EQ(c._chainTime, streakBefore + 1);
    EXPECT_EQ(game.Colors(0),
              (std::vector<MARMarbleColor>{MARMarbleColor::Blue, MARMarbleColor::Yellow,
                                           MARMarbleColor::Green, MARMarbleColor::Blue,
                                           MARMarbleColor::Yellow}));
    EXPECT_EQ(c.Score(), streakBefore == 0 ? 30 : 90);
    const auto labels = game.Labels();
    const bool chainLabel =
        std::find(labels.begin(), labels.end(), "CHAIN BONUS x3") != labels.end();
    EXPECT_EQ(chainLabel, streakBefore == 2);
    EXPECT_EQ(c.RankingLevel->ComboExplosive(), 0);
  }
}

TEST(MMExplosionTest, ClosingGapOfOneColourRollsBackAndExplodesTheSecondGroup) {
  GameFixture game({kReaction});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  game.ShootAt(MARMarbleColor::Red, 0, 4, 0.5f);
  // 30 for the three reds, then the four greens as the second group: 4 × 10 + 2 × 50 − 50.
  EXPECT_EQ(c.Score(), 30 + 90);
  EXPECT_EQ(c.RankingLevel->ComboExplosive(), 1);
  const auto labels = game.Labels();
  EXPECT_NE(std::find(labels.begin(), labels.end(), "COMBO x2"), labels.end());
  EXPECT_EQ(game.Colors(0),
            (std::vector<MARMarbleColor>{MARMarbleColor::Blue, MARMarbleColor::Yellow,
                                         MARMarbleColor::Yellow, MARMarbleColor::Blue,
                                         MARMarbleColor::Blue}));
  // The two yellows met again: the front part is joined to the rest, evenly spaced.
  MMMarble* y1 = game.At(0, 1);
  MMMarble* y2 = game.At(0, 2);
  EXPECT_EQ(y1->UIBehind(), &y2->gameObject());
  EXPECT_NEAR(y1->GetPositionPath() - y2->GetPositionPath(), c.MarblesRadiusWithScaleAndMove, 1e-3);
}

TEST(MMExplosionTest, AShotsLabelsComeToRestApart) {
  GameFixture game({kReaction});
  game.Play();
  game.Freeze(0);
  game.ShootAt(MARMarbleColor::Red, 0, 4, 0.5f);
  game.Step(40);  // every label has risen to where it stays
  std::vector<const engine::TextMesh*> labels;
  for (const auto* t : game.engine().FindObjectsOfType<engine::TextMesh>()) {
    if (!t->text().empty()) labels.push_back(t);
  }
  ASSERT_GE(labels.size(), 3u);  // two scores and the combo, made where the groups were
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const engine::Bounds a = labels[i]->worldBounds(), b = labels[j]->worldBounds();
      const bool apart =
          a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
      EXPECT_TRUE(apart) << labels[i]->text() << " over " << labels[j]->text();
    }
  }
}

}  // namespace
}  // namespace game_test
