#include "game/data/MARTable.h"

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
  std::vector<MARMarbleColor> colors;
  for (const MARCollection& collection : _listCollections) {
    const std::vector<MARMarbleColor> present = collection.GetMarbleColorExist();
    colors.insert(colors.end(), present.begin(), present.end());
  }
  if (colors.empty()) {
    colors = {MARMarbleColor::Red,   MARMarbleColor::Orange, MARMarbleColor::Yellow,
              MARMarbleColor::Green, MARMarbleColor::Blue,   MARMarbleColor::Indigo,
              MARMarbleColor::Violet};
  }
  const int n = static_cast<int>(colors.size());
  const int draw = CurrentRandom().Range(0, 10 * n);
  return MARMarble(colors[static_cast<std::size_t>(draw % n)]);
}

MARMarble MARTable::GenerateNewMarble(MARMarbleColor color) const {
  return MARMarble(color);
}

}  // namespace ZOLT::MARBLE
