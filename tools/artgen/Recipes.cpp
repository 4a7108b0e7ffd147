/*
 * Fills the shared recipe book on its first use and supplies the seeded number sequence with which
 * drawings scatter their details.
 */
#include "tools/artgen/Recipes.h"

namespace artgen {

const RecipeBook& AllRecipes() {
  static const RecipeBook book = [] {
    RecipeBook b;
    AddMarbleRecipes(b);
    AddCharacterRecipes(b);
    AddBackgroundRecipes(b);
    AddMapKindRecipes(b);
    AddTrackRecipes(b);
    return b;
  }();
  return book;
}

std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double Random::Range(double lo, double hi) {
  // Dropping 11 bits leaves 53, as many as a double holds exactly.
  return lo + (hi - lo) * static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
}

}  // namespace artgen
