// Frames of play allocate nothing once a game has warmed up, shot frames included: the
// refill marble and the labels come from the controller's pools, a shot's sequences and
// tweens from the recycling pool, and the lists a shot keeps reuse their storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/AllocationCounting.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

/// Pairs of one colour, so that most shots that land make a group.
std::vector<UIColor> Pairs(int count, int offset) {
  static const UIColor kColors[] = {UIColor::RED, UIColor::BLUE, UIColor::GREEN, UIColor::YELLOW};
  std::vector<UIColor> out;
  for (int i = 0; i < count; ++i) out.push_back(kColors[(i / 2 + offset) % 4]);
  return out;
}

TEST(ShotFramesAllocation, AWarmedUpGameFiringWheneverTheShooterIsReadyAllocatesNothing) {
  GameFixture game({Pairs(120, 0)}, {Pairs(120, 1)}, 60, 60.0f);
  game.UseInsertionSprite();
  MMMablesController& c = game.Play();
  ASSERT_NE(c.MarbleAt(0, 0)->MarbleSprite, nullptr);
  int shots = 0;
  const auto frame = [&] {
    if (c.Shooter->State == SHOOTER_STATE::READY && !c._Marbles.empty()) {
      // At a marble some way into the first track, a different one each time.
      const int count = static_cast<int>(c._Marbles.size());
      if (MMMarble* target = c.MarbleAt(0, std::min(count - 1, 5 + shots % 40))) {
        c.Shooter->Shooting(target->transform().position());
        ++shots;
      }
    }
    game.Step();
  };
  // The first shots fill what is kept for reuse: the first time a kind of event happens (a
  // gap closing, a group of a new size) its sequence frame or group storage is made.
  for (int i = 0; i < 1800; ++i) frame();
  const int shotsBefore = shots;
  const int groupsBefore = c.Stats().groupsExploded;

  alloc_test::StartCounting();
  for (int i = 0; i < 900 && !c.IsEndGame; ++i) frame();
  const long allocations = alloc_test::StopCounting();

  EXPECT_EQ(allocations, 0);
  EXPECT_GE(shots - shotsBefore, 10);
  EXPECT_GE(c.Stats().groupsExploded - groupsBefore, 3);
}

}  // namespace
}  // namespace game_test
