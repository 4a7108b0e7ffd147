/*
 * Fires single shots into chains of known colours and checks where the fired marble lands, how far
 * its neighbours move and what state the chain is left in. Each test opens its own fixture game,
 * waits until play is under way, shoots beside a chosen marble, then reads the track's order, path
 * positions, states and score. Index 0 is the marble nearest the hole, and path positions grow
 * toward the hole. Marble pointers are kept across steps because indices change whenever marbles
 * join or leave.
 */
#include <gtest/gtest.h>

#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

// No two neighbours share a colour, so no shot below makes a match.
const std::vector<C> kMixed = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};

// A shot on the hole side takes the target's own index and the target moves back one; a shot on
// the rear side gets the next index. With target 2, along 0.6 gives index 2 and along -0.6 gives
// 3.
struct SideCase {
  const char* name;
  std::vector<C> chain;
  int target;
  float along;  // radii toward the hole from the hit marble
  float across;
  int expectedIndex;  // where the fired marble lands in the track's order
};

TEST(MMInsertionTest, SideOfInsertionFollowsTheDistances) {
  const SideCase cases[] = {
      {"middle marble, arriving on its front side", kMixed, 2, 0.6f, 0.3f, 2},
      {"middle marble, arriving on its rear side", kMixed, 2, -0.6f, 0.3f, 3},
      {"single marble from the pusher's side", {C::BLUE}, 0, -1.4f, 0.2f, 1},
      {"single marble from ahead", {C::BLUE}, 0, 1.0f, 0.2f, 0},
      {"front marble from ahead", kMixed, 0, 1.0f, 0.2f, 0},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture game({c.chain});
    MMMablesController& ctl = game.Play();
    game.Freeze(0);
    // Positions must be read before the shot, while index i still names the same marble; after a
    // front insertion that marble is at i + 1.
    std::vector<float> before;
    for (std::size_t i = 0; i < c.chain.size(); ++i)
      before.push_back(game.At(0, static_cast<int>(i))->GetPositionPath());
    MMMarble& fired = game.ShootAt(M::Red, 0, c.target, c.along, c.across);
    ASSERT_EQ(ctl._Marbles.size(), c.chain.size() + 1);
    EXPECT_EQ(game.At(0, c.expectedIndex), &fired);
    EXPECT_EQ(ctl._chainTime, 0);
    if (c.expectedIndex == static_cast<int>(c.chain.size())) {
      // Appended behind the rear: the new tail, with the pusher behind it.
      EXPECT_TRUE(fired.isTail);
      EXPECT_EQ(ctl.GetPusherViaObj(ctl._Pushers[0])->Tail(), &fired);
    }
    if (c.expectedIndex == 0) {
      // Put in front of the front marble: nothing shifts (a shift is a whole spacing; the
      // rear marble has rolled on for a frame since the shot ended).
      for (std::size_t i = 0; i < c.chain.size(); ++i) {
        EXPECT_NEAR(game.At(0, static_cast<int>(i) + 1)->GetPositionPath(), before[i], 0.05f);
      }
    }
  }
}

// The two frame rates give different step lengths, and the tolerance is tight, so a shift that
// stopped on a frame boundary instead of its exact end would fail.
TEST(MMMarbleMotionTest, ForwardShiftEndsExactlyOneOrOnePointOneFiveSpacingsAhead) {
  for (const int fps : {60, 23}) {
    for (const bool stopped : {false, true}) {
      SCOPED_TRACE(testing::Message() << fps << " fps, stopped " << stopped);
      GameFixture game({kMixed}, {}, fps);
      MMMablesController& c = game.Open();
      game.StepUntil([&] { return c.Shooter != nullptr && c.Shooter->isStart; }, fps * 10);
      game.Step(fps);  // past the fast entry's ramp
      MMMarble* m = game.At(0, 0);
      // The stop comes before the start position is read, so both expected lengths are measured
      // from the state the shift begins in.
      if (stopped) m->Corrupted();
      const float start = m->GetPositionPath();
      m->MoveToFoward();
      EXPECT_FALSE(m->isCompleteMove());
      game.StepUntil([&] { return m->isCompleteMove(); }, fps);
      const float S = c.MarblesRadiusWithScaleAndMove;
      EXPECT_NEAR(m->GetPositionPath(), start + (stopped ? 1.0f : 1.15f) * S, 1e-4);
    }
  }
}

// The shot joins the two reds, so 7 + 1 - 3 = 5 marbles remain. Yellow and green then face each
// other across the gap: yellow has no neighbour behind it until green reaches it, and the contact
// neither removes marbles nor adds score.
TEST(MMExplosionTest, GapBetweenDifferentColoursStopsTheFrontAndTheRearRejoinsByContact) {
  GameFixture game({{C::BLUE, C::YELLOW, C::RED, C::RED, C::GREEN, C::YELLOW, C::BLUE}});
  MMMablesController& c = game.Play();
  game.Freeze(0);
  game.ShootAt(M::Red, 0, 2, 0.5f);
  EXPECT_EQ(c.Score(), 30);
  ASSERT_EQ(game.Colors(0), (std::vector<M>{M::Blue, M::Yellow, M::Green, M::Yellow, M::Blue}));
  MMMarble* frontRear = game.At(0, 1);
  MMMarble* rearFront = game.At(0, 2);
  EXPECT_EQ(frontRear->State(), MARBLE_STATE::CORRUPTED);
  EXPECT_EQ(frontRear->UIBehind(), nullptr);
  game.StepUntil([&] { return frontRear->UIBehind() != nullptr; }, 60 * 10);
  EXPECT_EQ(frontRear->UIBehind(), &rearFront->gameObject());
  EXPECT_EQ(c._Marbles.size(), 5u);
  EXPECT_EQ(c.Score(), 30);
  game.Step(30);
  EXPECT_EQ(frontRear->State(), MARBLE_STATE::MOVE);
}

// An offset of -0.6 from marble 0 puts the shot between the two reds. With the whole group gone
// from the front, no marble is left ahead of a gap, so the remaining three keep moving.
TEST(MMExplosionTest, GroupAtTheFrontLeavesNoGapToClose) {
  GameFixture game({{C::RED, C::RED, C::GREEN, C::BLUE, C::YELLOW}});
  MMMablesController& c = game.Play();
  game.ShootAt(M::Red, 0, 0, -0.6f);
  EXPECT_EQ(c.Score(), 30);
  ASSERT_EQ(game.Colors(0), (std::vector<M>{M::Green, M::Blue, M::Yellow}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game.At(0, i)->State(), MARBLE_STATE::MOVE) << i;
}

TEST(MMInsertionTest, NearTheHoleOnlyAShotWithoutMatchPushesTheFrontMarbleIn) {
  for (const bool matching : {true, false}) {
    SCOPED_TRACE(matching);
    GameFixture game({{C::BLUE, C::YELLOW, C::RED, C::RED, C::GREEN}});
    MMMablesController& c = game.Play();
    game.Freeze(0);
    MMMarble* front = game.At(0, 0);
    const float S = c.MarblesRadiusWithScaleAndMove;
    // ShiftTrack takes a distance, not a position: this one leaves the front marble half a spacing
    // short of the path's end. An insertion behind it pushes it at least one spacing, so it ends
    // at least half a spacing beyond.
    game.ShiftTrack(0, front->pathLenght - 0.5f * S - front->GetPositionPath());
    game.Step();
    const float frontBefore = front->GetPositionPath();
    // Both shots land at index 2, between yellow and red. Red completes a group of three and the
    // front marble stays put; blue matches neither neighbour, so the marbles ahead must make room.
    game.ShootAt(matching ? M::Red : M::Blue, 0, 2, 0.5f);
    if (matching) {
      EXPECT_FALSE(c.IsLose);
      EXPECT_NEAR(front->GetPositionPath(), frontBefore, 1e-4);
    } else {
      game.Step(5);
      EXPECT_TRUE(c.IsLose);
    }
  }
}

}  // namespace
}  // namespace game_test
