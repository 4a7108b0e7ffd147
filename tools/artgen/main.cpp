// artgen: draws the game's parametric pictures (marble frames, characters, backgrounds, map-kind
// thumbnails) as SVG for the content build to rasterise.
//   artgen --list            print every picture name, one a line
//   artgen <name> <out.svg>  write one picture
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/artgen/Recipes.h"

int main(int argc, char** argv) {
  const artgen::RecipeBook& book = artgen::AllRecipes();
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& [name, recipe] : book) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: artgen --list | artgen <name> <out.svg>\n");
    return 2;
  }
  const auto it = book.find(argv[1]);
  if (it == book.end()) {
    std::fprintf(stderr, "artgen: no picture named '%s' (artgen --list shows the names)\n",
                 argv[1]);
    return 1;
  }
  const std::string text = it->second();
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "artgen: cannot write '%s'\n", argv[2]);
    return 1;
  }
  return 0;
}
