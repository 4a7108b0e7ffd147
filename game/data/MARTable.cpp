#include "game/data/MARTable.h"

#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace ZOLT::MARBLE {

namespace {
// Only reached when no engine is running (tools, stray calls at shutdown): keeps the draw defined.
engine::Random& FallbackRandom() {
  static engine::Random random;
  return random;
}

engine::Random& CurrentRandom() {
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().random();
  static bool warned = false;
  if (!warned) {
    warned = true;
    engine::log::Warn("[MARTable] - [GenerateNewMarble] - no engine running, using a fixed seed");
  }
  return FallbackRandom();
}
}  // namespace

void MARTable::AddCollection(const std::vector<MARMarble>& list) {
  _listCollections.emplace_back(list);
}

void MARTable::Reset() {
  for (MARCollection& collection : _listCollections) collection.Reset();
  _listCollections.clear();
}

MARMarble MARTable::GenerateNewMarble() const {
  // The draw is over every track's colours one after another (a colour on two tracks counts
  // twice), walked twice instead of gathered, so that a refill allocates nothing.
  static constexpr MARMarbleColor kAllColors[] = {
      MARMarbleColor::Red,  MARMarbleColor::Orange, MARMarbleColor::Yellow, MARMarbleColor::Green,
      MARMarbleColor::Blue, MARMarbleColor::Indigo, MARMarbleColor::Violet};
  int n = 0;
  for (const MARCollection& collection : _listCollections) {
    n += static_cast<int>(collection.GetMarbleColorExist().size());
  }
  if (n == 0) {
    n = static_cast<int>(std::size(kAllColors));
    const int draw = CurrentRandom().Range(0, 10 * n);
    return MARMarble(kAllColors[draw % n]);
  }
  const int draw = CurrentRandom().Range(0, 10 * n);
  int pick = draw % n;
  for (const MARCollection& collection : _listCollections) {
    const MARCollection::ColorList colors = collection.GetMarbleColorExist();
    if (pick < static_cast<int>(colors.size()))
      return MARMarble(colors[static_cast<std::size_t>(pick)]);
    pick -= static_cast<int>(colors.size());
  }
  return MARMarble(kAllColors[0]);  // not reached: the walk covers all n colours
}

MARMarble MARTable::GenerateNewMarble(MARMarbleColor color) const {
  return MARMarble(color);
}

}  // namespace ZOLT::MARBLE
