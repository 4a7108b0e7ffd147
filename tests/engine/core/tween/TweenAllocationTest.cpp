// The tween manager's steady state and the tweens and sequences of a shot allocate nothing
// once warmed up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/core/tween/ValueTween.h"
#include "tests/AllocationCounting.h"

namespace engine {
namespace {

TEST(TweenAllocation, SteadyStateUpdateOfManyPathTweensAllocatesNothing) {
  TweenManager tweens;
  std::vector<Vec3> track;
  for (int i = 0; i < 60; ++i) track.push_back({static_cast<float>(i), (i % 2) * 0.5f, 0.0f});
  int waypoints = 0;
  int updates = 0;
  int completions = 0;
  int ramps = 0;
  for (int i = 0; i < 500; ++i) {
    auto& t = tweens.Add<PathTween>(track, 10.0 + i * 0.01);
    t.SetLookAhead(0.01).OnWaypointChange([&waypoints](int) { ++waypoints; });
    t.SetEase(Ease::Linear).SetId(i).SetDelay(i % 3 * 0.05);
    t.OnUpdate([&updates] { ++updates; }).OnComplete([&completions] { ++completions; });
    if (i % 5 == 0) t.RampTimeScale(4.0f, 0.5, [&ramps] { ++ramps; });
    if (i % 7 == 0) t.SetLoops(-1, LoopType::Yoyo);
  }
  float value = 0.0f;
  tweens.Add<ValueTween<float>>(0.0f, 1.0f, 3.0, [&value](float v) { value = v; });

  alloc_test::StartCounting();
  for (int frame = 0; frame < 240; ++frame) {
    tweens.Update(1.0 / 60.0, 1.0 / 60.0);
    if (frame == 100) tweens.Kill(3);  // removals are compacted in place
  }
  EXPECT_EQ(alloc_test::StopCounting(), 0);
  EXPECT_GT(waypoints, 500);
  EXPECT_GT(updates, 500 * 200);
  EXPECT_EQ(ramps, 100);
  EXPECT_GT(completions, 0);  // the sped-up ones reach the end within the window
  EXPECT_EQ(value, 1.0f);
}

// A shot's frames start short tweens and sequences and end them again; once the first round
// has been made, later rounds must come back out of the recycling pool.
engine::Sequence Pause(int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
}

TEST(TweenAllocation, TweensAndSequencesThatEndAndStartAgainReuseTheirStorage) {
  Engine engine;
  GameObject& obj = engine.CreateObject("o");
  auto& owner = obj.AddComponent<Component>();
  const auto table = PathTable::Make({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
  float value = 0.0f;
  long frames = 0;
  auto round = [&] {
    for (int i = 0; i < 20; ++i) {
      engine.tweens().Add<PathTween>(table, 0.1);
      engine.tweens().Add<ValueTween<float>>(0.0f, 1.0f, 0.1, [&value](float v) { value = v; });
      owner.StartSequence(Pause(3 + i % 4));
    }
    for (int frame = 0; frame < 20; ++frame) {
      engine.RunFrame(static_cast<GameClock::Nanos>((++frames) * GameClock::kSecond / 60));
    }
  };
  round();
  alloc_test::StartCounting();
  round();
  EXPECT_EQ(alloc_test::StopCounting(), 0);
  EXPECT_EQ(value, 1.0f);
}

}  // namespace
}  // namespace engine
