// The aim guide's preview is the shot's own decision: over a table of shots at a chain that
// stands still, the group the preview rings is the group the shot then bursts.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

// The result is a vector of its own, so a list taken before the shot stays as it was while the
// chain changes.
std::vector<MARMarble> Records(MMMablesController& ctl) {
  return ctl.Collection(0)->ListMarbles();
}

// Each row builds a new game, asks for the preview, then fires the same marble along the same line
// and compares the records. The preview has to come first, since the shot changes the chain.
TEST(MMAimGuideTest, ThePreviewedGroupIsTheGroupTheShotBursts) {
  struct Shot {
    const char* name;
    std::vector<C> chain;  // front (nearest the hole) first
    M color;
    int marble;    // aimed beside this marble...
    float along;   // ...this many radii toward the hole
    bool barrier;  // a barrier stands in the shot's way
    int bursts;    // chain marbles the shot bursts at once
  };
  // No two neighbours share a colour. Marble 4 is yellow between blue at 3 and green at 5, so a
  // yellow shot there makes only two and bursts nothing, and red finds no partner anywhere.
  const std::vector<C> mixed = {C::BLUE,  C::YELLOW, C::GREEN,  C::BLUE, C::YELLOW,
                                C::GREEN, C::BLUE,   C::YELLOW, C::GREEN};
  const Shot shots[] = {
      {"a pair made three",
       {C::BLUE, C::GREEN, C::RED, C::RED, C::GREEN, C::BLUE},
       M::Red,
       3,
       1.2f,
       false,
       2},
      {"a run of three made four",
       {C::GREEN, C::RED, C::RED, C::RED, C::BLUE, C::GREEN},
       M::Red,
       2,
       0.4f,
       false,
       3},
      {"no match", mixed, M::Red, 4, 1.3f, false, 0},
      {"one beside a single marble", mixed, M::Yellow, 4, 0.4f, false, 0},
      {"a destroy marble takes its nearer neighbour", mixed, M::Destroy, 4, 0.4f, false, 1},
      {"a boom takes what it reaches", mixed, M::Boom, 4, 0.4f, false, 5},
      {"a barrier stops the shot",
       {C::BLUE, C::GREEN, C::RED, C::RED, C::GREEN, C::BLUE},
       M::Red,
       3,
       1.2f,
       true,
       0},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    GameFixture game({s.chain});
    MMMablesController& ctl = game.Open();
    game.Step(kEntryFrames);
    // The aimed position is read once below, so the chain must not move between that reading, the
    // preview and the hit.
    game.Freeze(0);
    const float r = ctl.MarblesRadius;
    const engine::Vec3 aimed = game.At(0, s.marble)->transform().position();
    // The shot starts 3 units below the chain and flies straight up, so the sideways offset alone
    // decides where it meets the chain.
    const engine::Vec3 from = aimed + engine::Vec3{s.along * r, -3.0f, 0.0f};
    if (s.barrier) {
      engine::GameObject& obj = game.engine().CreateObject("Barrier");
      // Halfway along the 3 unit flight, so the shot meets the barrier before the chain.
      obj.transform().SetPosition(from + engine::Vec3{0.0f, 1.5f, 0.0f});
      obj.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
      obj.AddComponent<MMBarrierCotroller>();
      // Without a registered barrier the row would only repeat the first one, so the test stops
      // here.
      ASSERT_EQ(ctl._barrier.size(), 1u);
    }
    MMMarble& fly = game.FlyingMarble(s.color, from);
    const engine::Vec3 toward = from + engine::Vec3{0.0f, 1.0f, 0.0f};

    MMMablesController::AimPreview preview;
    ctl.PreviewShot(from, MMMarble::FlightTarget(toward, from, fly.transform().up()), fly.Data(),
                    preview);
    EXPECT_EQ(preview.enters, !s.barrier);
    std::vector<MARMarble> predicted;
    // Records are copied now, so the comparison after the burst does not go through pointers to
    // marbles that may be gone.
    for (const MMMarble* m : preview.burst) predicted.push_back(m->Data());

    const std::vector<MARMarble> before = Records(ctl);
    fly.Fly(toward, from, MMShooterController::kPower);
    ctl.Shooter->FlyingMarble(&fly);
    ctl.Shooter->State = SHOOTER_STATE::RELOAD;
    game.WaitShotEnd();
    game.Step(120);  // the burst plays out
    const std::vector<MARMarble> after = Records(ctl);
    std::vector<MARMarble> burst;
    // What was there before and is missing afterwards has burst. The fired marble is not in the
    // earlier list, so a pair made three counts 2, not 3.
    for (const MARMarble& record : before) {
      if (std::find(after.begin(), after.end(), record) == after.end()) burst.push_back(record);
    }
    // Vector equality depends on order, so both lists are sorted by the same number first.
    auto byNumber = [](const MARMarble& a, const MARMarble& b) { return a.Index() < b.Index(); };
    std::sort(predicted.begin(), predicted.end(), byNumber);
    std::sort(burst.begin(), burst.end(), byNumber);
    // The count from the table keeps two equally wrong or empty lists from passing as a match.
    EXPECT_EQ(static_cast<int>(burst.size()), s.bursts);
    EXPECT_EQ(predicted, burst);
  }
}

}  // namespace
}  // namespace game_test
