/*
 * Keeps one program-wide list of layer names and turns a name into a draw rank by its distance
 * from "Default". SetLayers rebuilds the list and raises the version, which tells holders of a
 * cached rank to ask ValueOf again.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
  std::vector<std::string> layers{"Default"};
  int defaultIndex = 0;
  std::uint32_t version = 0;
  std::set<std::string, std::less<>> warned;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void SortingLayers::SetLayers(std::vector<std::string> names) {
  State& s = state();
  std::vector<std::string> kept;
  for (std::string& n : names) {
    if (n.empty() || std::find(kept.begin(), kept.end(), n) != kept.end()) continue;
    kept.push_back(std::move(n));
  }
  // The index lookup below relies on "Default" being in the list.
  if (std::find(kept.begin(), kept.end(), "Default") == kept.end()) {
    kept.insert(kept.begin(), "Default");
  }
  s.layers = std::move(kept);
  s.defaultIndex =
      static_cast<int>(std::find(s.layers.begin(), s.layers.end(), "Default") - s.layers.begin());
  // A name the new list lacks is logged again, even if it was logged under the old list.
  s.warned.clear();
  ++s.version;
}

const std::vector<std::string>& SortingLayers::layers() {
  return state().layers;
}

bool SortingLayers::Exists(std::string_view name) {
  const auto& l = state().layers;
  return std::find(l.begin(), l.end(), name) != l.end();
}

int SortingLayers::ValueOf(std::string_view name) {
  State& s = state();
  auto it = std::find(s.layers.begin(), s.layers.end(), name);
  if (it == s.layers.end()) {
    if (s.warned.insert(std::string(name)).second) {
      log::Warn("[SortingLayers] unknown sorting layer '{}', drawn as Default", name);
    }
    return 0;
  }
  // With the layers Back, Default, Front the default index is 1, so the ranks are -1, 0 and 1.
  return static_cast<int>(it - s.layers.begin()) - s.defaultIndex;
}

std::uint32_t SortingLayers::version() {
  return state().version;
}

}  // namespace engine
