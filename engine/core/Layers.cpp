/*
 * Keeps one process-wide table that maps 32 layer numbers to names, built with five names on first
 * use. Lookups scan it in order, and an empty entry marks a free slot. Masks are built through the
 * same lookup.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Table() {
  static std::array<std::string, Layers::kCount> table = [] {
    std::array<std::string, Layers::kCount> t{};
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  const auto& t = Table();
  for (int i = 0; i < kCount; ++i) {
    // Skipping free slots keeps an empty name from matching one.
    if (!t[i].empty() && t[i] == name) return i;
  }
  return -1;
}

int Layers::Define(std::string_view name) {
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  auto& t = Table();
  // New names fill slots 8 to 31 in order, so the first one gets 8.
  for (int i = 8; i < kCount; ++i) {
    if (t[i].empty()) {
      t[i] = std::string(name);
      return i;
    }
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Table()[layer];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
