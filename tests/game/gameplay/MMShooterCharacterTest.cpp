#include <gtest/gtest.h>

#include <string>

#include "engine/render/SkeletonAnimation.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;

constexpr int Frames(float seconds) {
  return static_cast<int>(seconds * 60.0f);
}

/// The shooter's character follows the play: blows out a shot, juggles on a change, chews
/// once settled, yawns when left alone, and rests when the game ends.
class MMShooterCharacterTest : public ::testing::Test {
 protected:
  MMShooterCharacterTest() {
    game_.Open();
    // The shooter is made with the level and starts when the countdown ends.
    game_.StepUntil(
        [&] {
          return game_.controller().Shooter != nullptr && game_.controller().Shooter->isStart;
        },
        kEntryFrames);
    shooter_ = game_.controller().Shooter;
    if (shooter_ != nullptr) {
      character_ = shooter_->GetComponentInChildren<engine::SkeletonAnimation>();
    }
  }

  const std::string& Playing() const { return character_->currentAnimation(); }

  /// Fires the loaded marble at the chain (a shot ends once it has joined it).
  void ShootAtTheChain() {
    MMMarble* target = game_.At(0, 4);
    ASSERT_NE(target, nullptr);
    shooter_->Shooting(target->transform().position());
  }

  GameFixture game_{{{C::RED, C::RED, C::BLUE, C::BLUE, C::GREEN, C::GREEN, C::YELLOW, C::YELLOW,
                      C::RED, C::BLUE, C::GREEN, C::YELLOW}},
                    {},
                    60,
                    /*trackHalfLength=*/80.0f};  // long enough that the chain stays out of the hole
  MMShooterController* shooter_ = nullptr;
  engine::SkeletonAnimation* character_ = nullptr;
};

TEST_F(MMShooterCharacterTest, ShotChangeAndIdleTimeSwitchTheAnimation) {
  ASSERT_NE(shooter_, nullptr);
  ASSERT_NE(character_, nullptr);
  ASSERT_TRUE(shooter_->isStart);
  EXPECT_EQ(Playing(), "none");

  // Left alone after the start, it yawns only once the idle time has passed.
  game_.Step(Frames(MMShooterController::kIdleSeconds) - 10);
  EXPECT_EQ(Playing(), "none");
  game_.Step(20);
  EXPECT_EQ(Playing(), "Ngap");

  // A shot: blowing, then chewing once it settles.
  ShootAtTheChain();
  EXPECT_EQ(shooter_->State, SHOOTER_STATE::RELOAD);
  EXPECT_EQ(Playing(), "Thoi_keo");
  game_.Step(Frames(MMShooterController::kSettleSeconds) + 2);
  EXPECT_EQ(Playing(), "Nhai");
  ASSERT_LT(game_.WaitShotEnd(), 60 * 20);
  ASSERT_FALSE(game_.controller().IsEndGame);

  // A change of marbles juggles them, then settles and, left alone, yawns again.
  shooter_->Click();
  EXPECT_EQ(Playing(), "thay_di_thay_ve");
  game_.Step(Frames(MMShooterController::kSettleSeconds) + 2);
  EXPECT_EQ(Playing(), "Nhai");
  game_.Step(Frames(MMShooterController::kIdleSeconds - MMShooterController::kSettleSeconds) - 10);
  EXPECT_EQ(Playing(), "Nhai");
  game_.Step(20);
  EXPECT_EQ(Playing(), "Ngap");

  // A shot interrupts a yawn at once.
  ShootAtTheChain();
  EXPECT_EQ(Playing(), "Thoi_keo");
  game_.WaitShotEnd();
}

TEST_F(MMShooterCharacterTest, EndOfTheGameRestsTheCharacterAndIdleStops) {
  ASSERT_NE(shooter_, nullptr);
  ASSERT_NE(character_, nullptr);
  shooter_->Shooting({0.0f, -12.0f, 0.0f});
  ASSERT_EQ(Playing(), "Thoi_keo");
  shooter_->EndGame();
  EXPECT_EQ(Playing(), "none");
  game_.Step(Frames(MMShooterController::kIdleSeconds) + 30);
  EXPECT_EQ(Playing(), "none");
}

}  // namespace
}  // namespace game_test
