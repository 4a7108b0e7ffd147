// MARCollection::Insert with its cascade on a 300-record track.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/data/MARCollection.h"

namespace {

using ZOLT::MARBLE::MARCollection;
using ZOLT::MARBLE::MARMarble;
using ZOLT::MARBLE::MARMarbleColor;
using ZOLT::MARBLE::MARSide;

constexpr int kTrack = 300;

// Mirror-symmetric runs around the middle, so a shot between the two middle records sets off a
// cascade that runs out to both ends of the track (75 groups: 5 records, then 4 each).
std::vector<MARMarble> SymmetricTrack() {
  const MARMarbleColor palette[] = {MARMarbleColor::Green, MARMarbleColor::Blue,
                                    MARMarbleColor::Yellow, MARMarbleColor::Red};
  std::vector<MARMarble> half;
  for (int k = 0; k < kTrack / 2; ++k) half.emplace_back(palette[(k / 2) % 4]);
  std::vector<MARMarble> track(half.rbegin(), half.rend());
  for (const MARMarble& m : half) track.emplace_back(m.ColorIndex());
  return track;
}

// Runs of two in changing colours: a shot matches its pair and the cascade stops at once.
std::vector<MARMarble> PairTrack() {
  const MARMarbleColor palette[] = {MARMarbleColor::Red, MARMarbleColor::Green,
                                    MARMarbleColor::Blue, MARMarbleColor::Yellow,
                                    MARMarbleColor::Orange};
  std::vector<MARMarble> track;
  for (int k = 0; k < kTrack; ++k) track.emplace_back(palette[(k / 2) % 5]);
  return track;
}

// Each iteration inserts a record and removes it again, so the track stays at 300 records; the
// figure is Insert plus one Remove (a linear search and erase).
void RunInserts(benchmark::State& state, const std::vector<MARMarble>& track, int before, int after,
                MARMarbleColor color) {
  MARCollection collection(track);
  const MARMarble side1 = track[before];
  const MARMarble side2 = track[after];
  std::size_t groups = 0;
  for (auto _ : state) {
    const MARMarble shot(color);
    const auto result = collection.Insert(shot, side1, side2, MARSide::Front, false);
    groups += result.size();
    benchmark::DoNotOptimize(result.data());
    collection.Remove(shot);
  }
  state.counters["groups/insert"] =
      static_cast<double>(groups) / static_cast<double>(state.iterations());
}

void BM_InsertFullCascade(benchmark::State& state) {
  const std::vector<MARMarble> track = SymmetricTrack();
  RunInserts(state, track, kTrack / 2 - 1, kTrack / 2, track[kTrack / 2].ColorIndex());
}
BENCHMARK(BM_InsertFullCascade);

void BM_InsertOneGroup(benchmark::State& state) {
  // Inside the pair at 150/151: one match; the next runs differ, so the cascade stops.
  const std::vector<MARMarble> track = PairTrack();
  RunInserts(state, track, 150, 151, track[150].ColorIndex());
}
BENCHMARK(BM_InsertOneGroup);

void BM_InsertNoMatch(benchmark::State& state) {
  // A colour of neither neighbour, between two pairs at the middle of the track.
  const std::vector<MARMarble> track = PairTrack();
  RunInserts(state, track, 151, 152, MARMarbleColor::Violet);
}
BENCHMARK(BM_InsertNoMatch);

void BM_InsertNearRear(benchmark::State& state) {
  // Worst case for the neighbour searches: both are at the end of the list.
  const std::vector<MARMarble> track = PairTrack();
  RunInserts(state, track, kTrack - 2, kTrack - 1, track[kTrack - 1].ColorIndex());
}
BENCHMARK(BM_InsertNearRear);

}  // namespace

BENCHMARK_MAIN();
