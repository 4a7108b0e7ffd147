// Road textures: the groove the marbles roll in, seen from above, running along the picture's
// height. Every road tiles vertically: the shading only varies across the road and scattered
// details wrap.
#include <cmath>
#include <string>

#include "tools/artgen/Recipes.h"
#include "tools/artgen/Svg.h"

namespace artgen {

namespace {

constexpr int kRoadW = 192;
constexpr int kRoadH = 192;

struct RoadTheme {
  const char* name;
  Rgb rim, bank, floorEdge, floorMid, speck, trim;
  double trimOpacity;
  std::uint64_t seed;
  bool crystals;  // purple road: bright facets instead of pebbles
  bool blocks;    // stone-block banks
};

// Draws `shape(y)` at y and at its wrapped copies so the tile seams match.
template <typename F>
void Wrapped(double y, double reach, F shape) {
  shape(y);
  if (y - reach < 0) shape(y + kRoadH);
  if (y + reach > kRoadH) shape(y - kRoadH);
}

std::string Road(const RoadTheme& t) {
  SvgDoc doc(kRoadW, kRoadH);
  std::ostringstream& b = doc.body();
  Random rnd(t.seed);
  // Banks: raised edges, lit on the left and in shade on the right.
  const std::string banks = doc.Linear(0, 0, 1, 0,
                                       {{0, Darken(t.rim, 0.15)},
                                        {0.05, t.rim},
                                        {0.13, Lighten(t.bank, 0.25)},
                                        {0.19, Darken(t.bank, 0.2)},
                                        {0.81, Darken(t.bank, 0.2)},
                                        {0.87, t.bank},
                                        {0.95, Darken(t.rim, 0.1)},
                                        {1, Darken(t.rim, 0.35)}});
  b << "<rect x=\"8\" y=\"0\" width=\"" << kRoadW - 16 << "\" height=\"" << kRoadH << "\" fill=\""
    << banks << "\"/>\n";
  // The concave floor of the groove.
  const std::string floor = doc.Linear(0, 0, 1, 0,
                                       {{0, Darken(t.floorEdge, 0.35)},
                                        {0.12, t.floorEdge},
                                        {0.5, t.floorMid},
                                        {0.88, t.floorEdge},
                                        {1, Darken(t.floorEdge, 0.4)}});
  b << "<rect x=\"34\" y=\"0\" width=\"" << kRoadW - 68 << "\" height=\"" << kRoadH << "\" fill=\""
    << floor << "\"/>\n";
  if (t.blocks) {
    // Joints between the stone blocks of the banks.
    for (int side = 0; side < 2; ++side) {
      const double x = side ? kRoadW - 34 : 8;
      for (int k = 0; k < 4; ++k) {
        const double y = k * 48.0 + (side ? 24 : 0);
        b << "<rect x=\"" << N(x) << "\" y=\"" << N(y) << "\" width=\"26\" height=\"3\" fill=\""
          << Hex(Darken(t.rim, 0.45)) << "\" fill-opacity=\"0.6\"/>\n";
      }
    }
  }
  // Specks on the floor: pebbles or crystal glints.
  for (int i = 0; i < 22; ++i) {
    const double x = rnd.Range(44, kRoadW - 44), y = rnd.Range(0, kRoadH),
                 r = rnd.Range(1.5, t.crystals ? 3.5 : 5.0);
    const double shade = rnd.Range(0, 0.35);
    Wrapped(y, r + 1, [&](double yy) {
      if (t.crystals) {
        b << "<path d=\"M" << N(x) << "," << N(yy - r * 1.6) << " L" << N(x + r) << "," << N(yy)
          << " L" << N(x) << "," << N(yy + r * 1.6) << " L" << N(x - r) << "," << N(yy)
          << " Z\" fill=\"" << Hex(Lighten(t.speck, shade)) << "\" fill-opacity=\"0.8\"/>\n";
      } else {
        b << "<ellipse cx=\"" << N(x) << "\" cy=\"" << N(yy) << "\" rx=\"" << N(r) << "\" ry=\""
          << N(r * 0.75) << "\" fill=\"" << Hex(Darken(t.speck, shade))
          << "\" fill-opacity=\"0.55\"/>\n<ellipse cx=\"" << N(x - r * 0.25) << "\" cy=\""
          << N(yy - r * 0.3) << "\" rx=\"" << N(r * 0.45) << "\" ry=\"" << N(r * 0.3)
          << "\" fill=\"#ffffff\" fill-opacity=\"0.25\"/>\n";
      }
    });
  }
  // Outer trim: grass blades, sand drifts or crystal tips overhanging the rim.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 14; ++i) {
      const double y = rnd.Range(0, kRoadH), len = rnd.Range(8, 16), w = rnd.Range(4, 7);
      const double x = side ? kRoadW - 10 : 10, dir = side ? -1 : 1;
      const Rgb colour = Mix(t.trim, Darken(t.trim, 0.3), rnd.Range(0, 1));
      Wrapped(y, len + w, [&](double yy) {
        b << "<path d=\"M" << N(x - dir * 8) << "," << N(yy - w) << " Q" << N(x + dir * len * 0.6)
          << "," << N(yy - w * 0.4) << " " << N(x + dir * len) << "," << N(yy + w * 0.6) << " Q"
          << N(x + dir * len * 0.2) << "," << N(yy + w * 0.5) << " " << N(x - dir * 8) << ","
          << N(yy + w) << " Z\" fill=\"" << Hex(colour) << "\" fill-opacity=\"" << N(t.trimOpacity)
          << "\"/>\n";
      });
    }
  }
  return doc.Text();
}

}  // namespace

void AddTrackRecipes(RecipeBook& book) {
  static const RoadTheme themes[] = {
      {"road_jungle", FromHex(0x6b4a2b), FromHex(0xa87a4c), FromHex(0x7a5634), FromHex(0xb08a5c),
       FromHex(0x5a4030), FromHex(0x4caf32), 1.0, 11, false, false},
      {"road_desert", FromHex(0xa06a35), FromHex(0xe0b070), FromHex(0xc08a4a), FromHex(0xf0cf8e),
       FromHex(0x9a6a3a), FromHex(0xf5d9a0), 0.9, 23, false, true},
      {"road_grass", FromHex(0x5f6a66), FromHex(0x9aa6a0), FromHex(0x6e7a74), FromHex(0xa9b5ae),
       FromHex(0x556058), FromHex(0x5cc23a), 1.0, 37, false, true},
      {"road_purple", FromHex(0x3a2456), FromHex(0x7a52a8), FromHex(0x4a2e6e), FromHex(0x74509e),
       FromHex(0xe6c8ff), FromHex(0xb98cf0), 0.9, 41, true, false},
  };
  for (const RoadTheme& t : themes) {
    const RoadTheme* theme = &t;
    book[t.name] = [theme] { return Road(*theme); };
  }
}

}  // namespace artgen
