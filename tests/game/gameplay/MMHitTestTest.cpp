#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Report.h"
#include "game/dev/MMGameRecorder.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

// No two neighbours share a colour, so a red shot never makes a match.
std::vector<C> MixedChain(int length) {
  const C cycle[] = {C::BLUE, C::YELLOW, C::GREEN};
  std::vector<C> out;
  for (int i = 0; i < length; ++i) out.push_back(cycle[i % 3]);
  return out;
}

int WaitingMarbles(MMMablesController& ctl) {
  int waiting = 0;
  for (engine::GameObject* obj : ctl._Marbles)
    waiting += ctl.GetMarbleViaObj(obj)->IsWaiting() ? 1 : 0;
  return waiting;
}

int IndexOf(MMMablesController& ctl, const MMMarble& m) {
  const auto& list = ctl._Marbles;
  const auto it = std::find(list.begin(), list.end(), &m.gameObject());
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A long chain's rear waits on the track's first point for its start delay. A shot there
// passes over it, and a shot that joins the rolling rear shifts no waiting marble: once the
// whole chain has entered, no two marbles share a place.
TEST(MMHitTestTest, MarblesWaitingAtTheStartAreNeitherHitNorShifted) {
  const std::vector<C> chain = MixedChain(78);
  GameFixture game({chain}, {}, 60, 40.0f);
  MMMablesController& ctl = game.Play();
  const int waiting = WaitingMarbles(ctl);
  ASSERT_GT(waiting, 2) << "the chain must be long enough for its rear to wait";
  EXPECT_EQ(ctl.StackedMarbles(), 0);

  // Just behind the track's start, out of reach of the rear marble that rolls (once it is
  // more than 0.6 radii on), within reach of the waiting ones and their pusher.
  const float r = ctl.MarblesRadius;
  const engine::Vec3 start = ctl.TrackPoints(0).front();
  const auto rearRolling = [&] {
    return game.At(0, static_cast<int>(chain.size()) - WaitingMarbles(ctl) - 1);
  };
  game.StepUntil(
      [&] {
        const float d =
            MMMablesController::_Distance2D(rearRolling()->transform().position(), start);
        return d > 0.6f * r && d < 1.5f * r;
      },
      600);
  ASSERT_GT(WaitingMarbles(ctl), 2);
  MMMarble& fly = game.FlyingMarble(M::Red, start + engine::Vec3{-1.4f * r, 0.0f, 0.0f});
  ctl.Shooter->FlyingMarble(&fly);
  ctl.Shooter->State = SHOOTER_STATE::RELOAD;
  game.Step(3);
  EXPECT_EQ(fly.State(), MARBLE_STATE::FLY);
  EXPECT_EQ(ctl._Marbles.size(), chain.size());

  // Now onto the rear side of the last marble that rolls.
  const engine::Vec3 at =
      rearRolling()->transform().position() + engine::Vec3{-0.8f * r, 0.2f, 0.0f};
  fly.transform().SetPosition(at);
  fly.flightTrace = at;
  game.WaitShotEnd();
  ASSERT_EQ(ctl._Marbles.size(), chain.size() + 1);
  EXPECT_GT(WaitingMarbles(ctl), 0);

  const int frames = game.StepUntil([&] { return WaitingMarbles(ctl) == 0; }, 60 * 60);
  ASSERT_EQ(WaitingMarbles(ctl), 0) << "after " << frames << " frames";
  game.Step(30);
  EXPECT_EQ(ctl.StackedMarbles(), 0);
}

// A shot flies a long way between two frames at a low frame rate; the hit test sweeps the
// whole way, so a shot aimed between two marbles hits the same marble on the same side
// whatever the frame rate.
TEST(MMHitTestTest, ShotsBetweenMarblesHitTheSameAtEveryFrameRate) {
  struct AimCase {
    const char* name;
    int marble;    // aimed beside this marble...
    float along;   // ...this many radii toward the hole
    int expected;  // where the shot lands in the track's order
  };
  const AimCase cases[] = {
      {"gap 3-4, nearer the front marble", 4, 1.3f, 4},
      {"gap 3-4, nearer the rear marble", 4, 0.7f, 4},
      {"gap 4-5, just off the middle toward the hole", 5, 1.1f, 5},
      {"marble 4, front side", 4, 0.4f, 4},
      {"marble 4, rear side", 4, -0.4f, 5},
  };
  const std::vector<C> chain = MixedChain(10);
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int fps : {15, 30, 60, 120}) {
      SCOPED_TRACE(fps);
      GameFixture game({chain}, {}, fps);
      MMMablesController& ctl = game.Open();
      game.Step(kEntryFrames * fps / 60);
      game.Freeze(0);
      const float r = ctl.MarblesRadius;
      const engine::Vec3 target = game.At(0, c.marble)->transform().position();
      const engine::Vec3 from = target + engine::Vec3{c.along * r, -3.0f, 0.0f};
      MMMarble& fly = game.FlyingMarble(M::Red, from);
      fly.Fly(from + engine::Vec3{0.0f, 1.0f, 0.0f}, from, MMShooterController::kPower);
      ctl.Shooter->FlyingMarble(&fly);
      ctl.Shooter->State = SHOOTER_STATE::RELOAD;
      game.WaitShotEnd();
      ASSERT_EQ(ctl._Marbles.size(), chain.size() + 1) << "the shot passed through";
      EXPECT_EQ(IndexOf(ctl, fly), c.expected);
      EXPECT_EQ(ctl.StackedMarbles(), 0);
    }
  }
}

// The report's count of stacked marbles: both marbles of a pair sharing one place count, a
// marble a little apart does not, and the figure goes into the "game" section at the end.
TEST(MMHitTestTest, StackedMarblesCountsEachMarbleSharingItsPlace) {
  GameFixture game({MixedChain(8)});
  engine::GameObject& holder = game.engine().CreateObject("MMGameRecorder");
  game.engine().DontDestroyOnLoad(holder);
  auto& recorder = holder.AddComponent<MMGameRecorder>();
  MMMablesController& ctl = game.Play();
  game.Freeze(0);
  EXPECT_EQ(ctl.StackedMarbles(), 0);

  const auto moveOnto = [&](int marble, int onto, float offset) {
    MMMarble* m = game.At(0, marble);
    m->Motion()->Goto(game.At(0, onto)->GetPositionPath() + offset, false);
  };
  moveOnto(2, 3, 0.0f);
  moveOnto(6, 5, 0.05f);  // a twentieth of a second of track apart: not stacked
  EXPECT_EQ(ctl.StackedMarbles(), 2);

  recorder.OnApplicationQuit();
  const nlohmann::json& doc = game.engine().report().document();
  ASSERT_TRUE(doc.contains("game"));
  EXPECT_EQ(doc["game"]["stacked_marbles"], 2);
}

}  // namespace
}  // namespace game_test
