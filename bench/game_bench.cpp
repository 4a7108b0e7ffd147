// Frame update of a classic game scene without drawing: two tracks of 120 marbles rolling,
// the shooter firing every 1.5 s, so shots fly, insert and explode while the chains roll.
// Reports the median and 95th percentile frame time, the heap allocations per frame and the
// share of frames that allocate at all: a rolling frame allocates nothing; a shot allocates
// when its refill marble is made, when it joins a chain and when labels appear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/AllocationCounter.h"
#include "tests/game/gameplay/GameFixture.h"

namespace {

using namespace game_test;

std::vector<UIColor> Chain(int count, int offset) {
  // Pairs of one colour: every shot that lands on a pair of its colour makes a group.
  static const UIColor kColors[] = {UIColor::RED, UIColor::BLUE, UIColor::GREEN, UIColor::YELLOW};
  std::vector<UIColor> out;
  for (int i = 0; i < count; ++i) out.push_back(kColors[(i / 2 + offset) % 4]);
  return out;
}

void BM_GameFrame(benchmark::State& state) {
  constexpr int kFrames = 3000;
  // 0: no shots at all, the chains only roll.
  const int kShotEvery = static_cast<int>(state.range(0));
  GameFixture game({Chain(120, 0)}, {Chain(120, 1)}, 60, 60.0f);
  MMMablesController& c = game.Play();
  std::vector<double> times;
  times.reserve(kFrames);
  std::uint64_t allocations = 0;
  std::uint64_t allocatingFrames = 0;
  int frame = 0;
  for (auto _ : state) {
    for (frame = 0; frame < kFrames && !c.IsEndGame; ++frame) {
      const bool shot =
          kShotEvery > 0 && frame % kShotEvery == 0 && c.Shooter->State == SHOOTER_STATE::READY;
      if (shot) {
        // Aim at a marble in the middle of the first track's visible part.
        MMMarble* target = c.MarbleAt(0, std::min<int>(10 + frame / kShotEvery % 20,
                                                       static_cast<int>(c._Marbles.size()) - 1));
        if (target != nullptr) c.Shooter->Shooting(target->transform().position());
      }
      const std::uint64_t a0 = bench::g_allocations.load(std::memory_order_relaxed);
      const auto t0 = std::chrono::steady_clock::now();
      game.Step();
      const auto t1 = std::chrono::steady_clock::now();
      const std::uint64_t a = bench::g_allocations.load(std::memory_order_relaxed) - a0;
      times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      allocations += a;
      if (a > 0) ++allocatingFrames;
    }
  }
  std::sort(times.begin(), times.end());
  const double n = static_cast<double>(std::max<std::size_t>(times.size(), 1));
  state.counters["median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
  state.counters["p95_ms"] = times.empty() ? 0.0 : times[times.size() * 95 / 100];
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["frames"] = static_cast<double>(times.size());
  state.counters["shots"] = c.Stats().shots;
  state.counters["groups"] = c.Stats().groupsExploded;
  state.counters["marbles_left"] = static_cast<double>(c._Marbles.size() + c._Marbles2.size());
}
BENCHMARK(BM_GameFrame)->Arg(90)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
