// Frame loop cost: 2,000 objects with 3 components each and 500 running path tweens.
// Reports the time per frame and the heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TweenManager.h"

namespace {

using namespace engine;

// Three kinds of everyday per-frame work.
class Spinner final : public Component {
 public:
  void Update() override {
    // Scaling by the frame's time step keeps the turn rate independent of the frame rate.
    transform().RotateZ(static_cast<float>(90.0 * engine().clock().deltaTime()));
  }
};
class Bobber final : public Component {
 public:
  void Update() override {
    phase_ += static_cast<float>(engine().clock().deltaTime());
    Vec3 p = transform().localPosition();
    p.y = std::sin(phase_);
    transform().SetLocalPosition(p);
  }

 private:
  float phase_ = 0.0f;
};
class Watcher final : public Component {
 public:
  // Summing the result gives the position read a use, so it is not dead work that the compiler
  // could drop.
  void LateUpdate() override { sum_ += transform().position().x; }
  float sum_ = 0.0f;
};

struct World {
  Engine engine;
  std::int64_t frame = 0;

  World() {
    engine.tweens().Reserve(600);
    std::vector<Vec3> track;
    // 201 points of an outward spiral: the angle a runs from 0 to 10 radians while the radius 2 +
    // a grows from 2 to 12.
    for (int i = 0; i <= 200; ++i) {
      const float a = static_cast<float>(i) * 0.05f;
      track.push_back({std::cos(a) * (2.0f + a), std::sin(a) * (2.0f + a), 0.0f});
    }
    for (int i = 0; i < 2000; ++i) {
      GameObject& o = engine.CreateObject("o");
      o.AddComponent<Spinner>();
      o.AddComponent<Bobber>();
      o.AddComponent<Watcher>();
      if (i < 500) {
        // Durations run from 10.0 to 14.99, so the tweens reach their restarts on different frames
        // instead of all at once.
        auto& t = engine.tweens().Add<PathTween>(track, 10.0 + i * 0.01, PathType::Linear,
                                                 &o.transform());
        t.SetLookAhead(0.01).SetLoops(-1, LoopType::Restart).SetEase(Ease::Linear);
        t.SetId(i);
      }
    }
    Step(120);  // Start everything and reach the steady state
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      // The time comes from the running frame count, not from adding up steps, so rounding in the
      // division does not build up; frame 60 lands exactly on kSecond.
      engine.RunFrame(frame * GameClock::kSecond / 60);
    }
  }
};

void BM_FrameLoop(benchmark::State& state) {
  World world;
  // Read after World is built, so object creation and the 120 warm-up frames stay out of the
  // count.
  const std::uint64_t before = bench::g_allocations.load();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    world.Step();
    ++frames;
  }
  // Taken before the counters are filled in, since adding entries to them can allocate too.
  const std::uint64_t allocs = bench::g_allocations.load() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
  state.counters["objects"] = static_cast<double>(world.engine.objectCount());
  state.counters["tweens"] = static_cast<double>(world.engine.tweens().Count());
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
