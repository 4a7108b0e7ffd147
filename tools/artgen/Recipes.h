// The named pictures artgen can draw. Each recipe returns a whole SVG document.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace artgen {

using Recipe = std::function<std::string()>;
using RecipeBook = std::map<std::string, Recipe>;

void AddMarbleRecipes(RecipeBook& book);
void AddCharacterRecipes(RecipeBook& book);
void AddBackgroundRecipes(RecipeBook& book);
void AddMapKindRecipes(RecipeBook& book);
void AddTrackRecipes(RecipeBook& book);

/// Every recipe, built once.
const RecipeBook& AllRecipes();

/// Deterministic generator so a picture is the same on every build.
class Random final {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  /// Uniform in [lo, hi).
  double Range(double lo, double hi);

 private:
  std::uint64_t state_;
};

}  // namespace artgen
