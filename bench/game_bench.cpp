// Frame update of a classic game scene without drawing: two tracks of 120 marbles rolling,
// the shooter firing every 1.5 s, so shots fly, insert and explode while the chains roll.
// Reports the median and 95th percentile frame time, the heap allocations per frame and the
// share of frames that allocate at all: a rolling frame allocates nothing, nor does a shot
// (refill marbles and labels come from the controller's pools) once each kind of shot event
// has happened once (its sequence frames and group storage are then kept for reuse).
//
// BM_GameScaling plays the same scene on a real map's tracks (about 450 points each) and on
// the same tracks made 5.3 times longer (about 2,400 points), with 60 to 960 marbles on one
// or two tracks, rolling only or with a shot every frame the shooter is ready; it reports the
// cost per marble, the worst frame and the peak heap besides.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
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

/// The frames of one benchmark: each one's time and heap allocations, and the figures both
/// game benchmarks report from them.
class FrameSamples {
 public:
  explicit FrameSamples(int frames) { times_.reserve(static_cast<std::size_t>(frames)); }

  /// Runs one frame of `game`, timing it and counting what it allocates.
  void Step(GameFixture& game) {
    const std::uint64_t a0 = bench::g_allocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    game.Step();
    const auto t1 = std::chrono::steady_clock::now();
    const std::uint64_t a = bench::g_allocations.load(std::memory_order_relaxed) - a0;
    times_.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    allocations_ += a;
    if (a > 0) ++allocatingFrames_;
  }

  /// median_ms, p95_ms, worst_ms, allocs_per_frame, allocating_frames and frames; the median.
  double Report(benchmark::State& state) {
    std::sort(times_.begin(), times_.end());
    const double n = static_cast<double>(std::max<std::size_t>(times_.size(), 1));
    const double median = times_.empty() ? 0.0 : times_[times_.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = times_.empty() ? 0.0 : times_[times_.size() * 95 / 100];
    state.counters["worst_ms"] = times_.empty() ? 0.0 : times_.back();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations_) / n;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames_);
    state.counters["frames"] = static_cast<double>(times_.size());
    return median;
  }

 private:
  std::vector<double> times_;
  std::uint64_t allocations_ = 0;
  std::uint64_t allocatingFrames_ = 0;
};

void BM_GameFrame(benchmark::State& state) {
  constexpr int kFrames = 3000;
  // 0: no shots at all, the chains only roll.
  const int kShotEvery = static_cast<int>(state.range(0));
  GameFixture game({Chain(120, 0)}, {Chain(120, 1)}, 60, 60.0f);
  game.UseInsertionSprite();
  MMMablesController& c = game.Play();
  FrameSamples samples(kFrames);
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
      samples.Step(game);
    }
  }
  samples.Report(state);
  state.counters["shots"] = c.Stats().shots;
  state.counters["groups"] = c.Stats().groupsExploded;
  state.counters["marbles_left"] = static_cast<double>(c._Marbles.size() + c._Marbles2.size());
}
BENCHMARK(BM_GameFrame)->Arg(90)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The anchor points of the two tracks of a real map, scaled by `scale`, as JSON text.
std::vector<std::string> RealTrackPoints(float scale) {
  std::ifstream in(std::string(SOURCE_CONTENT_DIR) + "/templates/MapKind60.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<std::string> out;
  for (const auto& child : doc["objects"][0]["children"]) {
    if (!child.contains("components")) continue;
    for (const auto& c : child["components"]) {
      if (c["type"] != "BezierPath") continue;
      nlohmann::json points = nlohmann::json::array();
      for (const auto& p : c["points"]) {
        points.push_back({p[0].get<float>() * scale, p[1].get<float>() * scale});
      }
      out.push_back(points.dump());
    }
  }
  return out;
}

/// Replaces the fixture's straight maps with the real map's tracks (spacing 0.1).
void WriteRealMaps(GameFixture& game, float scale) {
  const std::vector<std::string> tracks = RealTrackPoints(scale);
  auto track = [&](const char* id, const std::string& points) {
    return std::string(R"({ "id": ")") + id +
           R"(", "components": [ { "type": "BezierPath", "spacing": 0.1, "points": )" + points +
           " } ] }";
  };
  const std::string rest =
      R"(, { "id": "hole", "name": "Hole1", "tag": "star" }, { "id": "s", "position": [0, 0] } ] } ] })";
  game.WriteResource("templates/FixtureMap.json",
                     R"({ "objects": [ { "id": "map", "name": "FixtureMap",
      "components": [ { "type": "MMLevel", "Paths": "t1", "Shooter": "s" } ], "children": [ )" +
                         track("t1", tracks.at(0)) + rest);
  game.WriteResource("templates/FixtureMap2.json",
                     R"({ "objects": [ { "id": "map", "name": "FixtureMap2",
      "components": [ { "type": "MMLevel", "Paths": "t1", "Paths2": "t2", "Shooter": "s" } ],
      "children": [ )" + track("t1", tracks.at(0)) +
                         ", " + track("t2", tracks.at(1)) + rest);
}

// Arguments: marbles in all, tracks (1 or 2), geometry (0 real, 1 long), shots (0 or 1).
void BM_GameScaling(benchmark::State& state) {
  constexpr int kFrames = 1200;
  const int marbles = static_cast<int>(state.range(0));
  const int trackCount = static_cast<int>(state.range(1));
  const bool longTracks = state.range(2) != 0;
  const bool shots = state.range(3) != 0;
  bench::ResetPeak();
  std::vector<std::vector<UIColor>> second;
  if (trackCount == 2) second.push_back(Chain(marbles / 2, 1));
  GameFixture game({Chain(trackCount == 2 ? marbles / 2 : marbles, 0)}, second, 60, 20.0f);
  WriteRealMaps(game, longTracks ? 5.3f : 1.0f);
  game.UseInsertionSprite();
  MMMablesController& c = game.Play();
  FrameSamples samples(kFrames);
  int shotCount = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < kFrames && !c.IsEndGame; ++frame) {
      if (shots && c.Shooter->State == SHOOTER_STATE::READY && !c._Marbles.empty()) {
        // At a marble some way into the first track, a different one each time.
        const int count = static_cast<int>(c._Marbles.size());
        MMMarble* target = c.MarbleAt(0, std::min(count - 1, 5 + shotCount % 40));
        if (target != nullptr) {
          c.Shooter->Shooting(target->transform().position());
          ++shotCount;
        }
      }
      samples.Step(game);
    }
  }
  const double median = samples.Report(state);
  state.counters["ns_per_marble"] = median * 1e6 / marbles;
  state.counters["shots"] = shotCount;
  state.counters["peak_heap_MB"] =
      static_cast<double>(bench::g_peakBytes.load(std::memory_order_relaxed)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GameScaling)
    ->ArgNames({"marbles", "tracks", "long", "shots"})
    ->ArgsProduct({{60, 120, 240, 480, 960}, {1, 2}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
