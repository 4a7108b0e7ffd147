// Map-kind thumbnails (240x240): a framed bird's-eye picture of a track layout on a themed ground,
// shown on the level buttons. Numbers 1..12 and 57..60 exist; the theme and layout follow the
// number.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Recipes.h"
#include "tools/artgen/Svg.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSize = 240;

struct Pt {
  double x, y;
};

struct Theme {
  Rgb groundTop, groundBottom, road, roadEdge, frame, speck;
};

const Theme kThemes[] = {
    {FromHex(0x5cbf4a), FromHex(0x2f8a34), FromHex(0xd8b27a), FromHex(0x6b4a2b), FromHex(0xf2c94c),
     FromHex(0x2a6a2a)},  // jungle
    {FromHex(0xe6d2a4), FromHex(0xc4a574), FromHex(0x9aa6a0), FromHex(0x4a544e), FromHex(0xf2c94c),
     FromHex(0x8a6a3a)},  // temple
    {FromHex(0xf6d898), FromHex(0xe3ae66), FromHex(0xfff0c8), FromHex(0xa06a35), FromHex(0xff9a3a),
     FromHex(0xb0764a)},  // desert
    {FromHex(0xf2fbff), FromHex(0xb8e0f5), FromHex(0x8fd0f0), FromHex(0x2a6a9a), FromHex(0x7ad0ff),
     FromHex(0x2a6a4a)},  // ice
    {FromHex(0x4a3a50), FromHex(0x2a2030), FromHex(0x7a52a8), FromHex(0x2a1040), FromHex(0xff7a1a),
     FromHex(0xff8a1a)},  // lava
    {FromHex(0x8ad4ff), FromHex(0xd0efff), FromHex(0xffffff), FromHex(0x5a8fc0), FromHex(0x6ac0ff),
     FromHex(0xffffff)},  // sky
};

// Track layouts in the unit square, from the entry to the hole.
std::vector<Pt> Layout(int kind, Random& rnd) {
  std::vector<Pt> pts;
  const double j = rnd.Range(-0.04, 0.04);
  const int steps = 160;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    switch (kind) {
      case 0: {  // spiral in
        const double a = -kPi / 2 + t * 4.2 * kPi, r = 0.44 - 0.32 * t;
        pts.push_back({0.5 + r * std::cos(a), 0.52 + (r + j) * std::sin(a)});
        break;
      }
      case 1:  // serpentine from top to bottom
        pts.push_back({0.5 + (0.36 + j) * std::sin(t * 3.5 * kPi), 0.1 + t * 0.78});
        break;
      case 2: {  // wide U with a curl
        const double a = kPi * (1.0 - t * 1.9), r = 0.36 - 0.16 * t;
        pts.push_back({0.5 + r * std::cos(a),
                       0.42 + (0.4 + j) * std::sin(std::fabs(a)) * (1 - 0.6 * t) + 0.1 * t});
        break;
      }
      case 3:  // figure of eight
        pts.push_back({0.5 + (0.38 + j) * std::sin(2 * kPi * t * 0.92),
                       0.5 + 0.36 * std::sin(4 * kPi * t * 0.92) * (1 - 0.3 * t)});
        break;
      case 4: {  // wavy ring closing on the centre
        const double a = t * 3.4 * kPi, r = (0.42 - 0.26 * t) + 0.04 * std::sin(6 * a);
        pts.push_back({0.5 + r * std::cos(a), 0.5 + r * std::sin(a)});
        break;
      }
      default: {  // zigzag down the sides into the middle
        const double y = 0.1 + t * 0.72;
        pts.push_back({0.5 + (0.38 + j) * std::cos(t * 5 * kPi) * (1 - 0.5 * t), y});
        break;
      }
    }
  }
  return pts;
}

std::string PathOf(const std::vector<Pt>& pts, double ox, double s) {
  std::string d;
  for (const Pt& p : pts) d += (d.empty() ? "M" : " L") + N(ox + p.x * s) + "," + N(ox + p.y * s);
  return d;
}

std::string MapKind(int number) {
  SvgDoc doc(static_cast<int>(kSize), static_cast<int>(kSize));
  std::ostringstream& b = doc.body();
  Random rnd(static_cast<std::uint64_t>(number) * 7919);
  const Theme& th = kThemes[(number - 1) % 6];
  const int layout = number > 56 ? (number * 5) % 6 : ((number - 1) / 6 + (number - 1)) % 6;
  const bool twoTracks = number > 56;

  const std::string frameShape = "<rect x=\"10\" y=\"10\" width=\"220\" height=\"220\" rx=\"34\"/>";
  const std::string clip = doc.Clip(frameShape);
  b << "<rect x=\"8\" y=\"14\" width=\"224\" height=\"224\" rx=\"36\" fill=\"#000000\" "
       "fill-opacity=\"0.3\"/>\n";
  b << "<g clip-path=\"" << clip << "\">\n";
  const std::string ground = doc.Linear(0, 0, 0.3, 1, {{0, th.groundTop}, {1, th.groundBottom}});
  b << "<rect width=\"240\" height=\"240\" fill=\"" << ground << "\"/>\n";
  for (int i = 0; i < 18; ++i) {
    b << "<circle cx=\"" << N(rnd.Range(12, 228)) << "\" cy=\"" << N(rnd.Range(12, 228))
      << "\" r=\"" << N(rnd.Range(3, 9)) << "\" fill=\"" << Hex(th.speck)
      << "\" fill-opacity=\"0.35\"/>\n";
  }
  const double ox = 20, s = 200;
  std::vector<std::vector<Pt>> tracks;
  tracks.push_back(Layout(layout, rnd));
  if (twoTracks) {
    std::vector<Pt> mirror = Layout(layout, rnd);
    for (Pt& p : mirror) p = {1 - p.x, 1 - p.y};
    tracks.push_back(mirror);
  }
  const unsigned colours[] = {0xe5262a, 0xff8a12, 0xffd21a, 0x3cc32a, 0x2b8cff, 0x4a3fd0, 0xc23ad8};
  for (const auto& track : tracks) {
    const std::string d = PathOf(track, ox, s);
    b << "<path d=\"" << d
      << "\" fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.25\" stroke-width=\"22\" "
         "stroke-linecap=\"round\" "
      << "stroke-linejoin=\"round\" transform=\"translate(2 4)\"/>\n"
      << "<path d=\"" << d << "\" fill=\"none\" stroke=\"" << Hex(th.roadEdge)
      << "\" stroke-width=\"20\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
      << "<path d=\"" << d << "\" fill=\"none\" stroke=\"" << Hex(th.road)
      << "\" stroke-width=\"13\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  }
  for (const auto& track : tracks) {
    // A chain of marbles on the first part of the track.
    double run = 0;
    int placed = 0;
    for (std::size_t i = 1; i < track.size() && placed < 14; ++i) {
      run += std::hypot(track[i].x - track[i - 1].x, track[i].y - track[i - 1].y) * s;
      if (run < 10.5) continue;
      run = 0;
      const Rgb c = FromHex(colours[rnd.Next() % 7]);
      const double x = ox + track[i].x * s, y = ox + track[i].y * s;
      b << "<circle cx=\"" << N(x) << "\" cy=\"" << N(y) << "\" r=\"5.2\" fill=\"" << Hex(c)
        << "\" stroke=\"" << Hex(Darken(c, 0.5)) << "\" stroke-width=\"1.2\"/><circle cx=\""
        << N(x - 1.6) << "\" cy=\"" << N(y - 1.8)
        << "\" r=\"1.6\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
      ++placed;
    }
    const Pt end = track.back();
    const double hx = ox + end.x * s, hy = ox + end.y * s;
    const std::string hole = doc.RadialUser(
        hx, hy, 15, {{0, FromHex(0x000000)}, {0.6, FromHex(0x2a1040)}, {1, FromHex(0xb06ae8)}});
    b << "<circle cx=\"" << N(hx) << "\" cy=\"" << N(hy) << "\" r=\"15\" fill=\"" << hole
      << "\" stroke=\"#ffd060\" stroke-width=\"3\"/>\n";
  }
  // Glass sheen.
  const std::string sheen =
      doc.Linear(0, 0, 0, 1, {{0, FromHex(0xffffff), 0.35}, {0.45, FromHex(0xffffff), 0}});
  b << "<rect width=\"240\" height=\"240\" fill=\"" << sheen << "\"/>\n</g>\n";
  const std::string frame = doc.Linear(
      0, 0, 0, 1, {{0, Lighten(th.frame, 0.45)}, {0.5, th.frame}, {1, Darken(th.frame, 0.35)}});
  b << "<rect x=\"10\" y=\"10\" width=\"220\" height=\"220\" rx=\"34\" fill=\"none\" stroke=\""
    << frame << "\" stroke-width=\"10\"/>\n"
    << "<rect x=\"5\" y=\"5\" width=\"230\" height=\"230\" rx=\"38\" fill=\"none\" stroke=\""
    << Hex(Darken(th.frame, 0.6)) << "\" stroke-width=\"3\"/>\n"
    << "<rect x=\"15.5\" y=\"15.5\" width=\"209\" height=\"209\" rx=\"29\" fill=\"none\" stroke=\""
    << Hex(Darken(th.frame, 0.5)) << "\" stroke-width=\"2\"/>\n";
  return doc.Text();
}

}  // namespace

void AddMapKindRecipes(RecipeBook& book) {
  std::vector<int> numbers;
  for (int n = 1; n <= 12; ++n) numbers.push_back(n);
  for (int n = 57; n <= 60; ++n) numbers.push_back(n);
  for (int n : numbers) book["mapkind_" + std::to_string(n)] = [n] { return MapKind(n); };
}

}  // namespace artgen
