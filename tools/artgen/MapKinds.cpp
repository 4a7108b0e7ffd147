// Map-kind pictures (240x240) for the level buttons: a framed bird's-eye view of the kind's own
// track template (content/templates/MapKind<NN>.json), drawn as a game shows it (kinds up to 56
// are turned by 90 degrees when built), with its holes, shooter, tunnel mouths, bridges and
// barriers, on a ground whose theme follows the number. One picture per template.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/artgen/Recipes.h"
#include "tools/artgen/Svg.h"

namespace artgen {

namespace {

namespace fs = std::filesystem;

// The frame, clip and sheen markup in MapKind spells out 240 and its insets as literals, so a
// change here has to be carried into those strings as well.
constexpr double kSize = 240;
constexpr int kTurnedKindsUpTo = 56;

struct Pt {
  double x, y;
};

struct Theme {
  Rgb groundTop, groundBottom, road, roadEdge, frame, speck;
};

// MapKind picks a row with (number - 1) % 6, so kind 1 is jungle, kind 6 sky and kind 7 jungle
// again. The 6 is written out there and must follow the number of rows.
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

/// What the picture shows of a template, in the portrait world units a game sees.
struct Layout {
  std::vector<std::vector<Pt>> tracks;
  std::vector<Pt> holes;
  // Stays at the origin when the template has no child named Shooter.
  Pt shooter{0, 0};
  // The rotation is counter-clockwise in a world whose y axis points up, and already includes the
  // quarter turn of turned kinds. Drawing negates it, because SVG's y axis points down and its
  // positive angles run clockwise.
  struct Placed {
    Pt at;
    double rotationDeg;
  };
  std::vector<Placed> mouths, bridges, barriers;
};

fs::path TemplatesDir() {
  return fs::path(ARTGEN_CONTENT_DIR) / "templates";
}

// Gives the number in a template's file name, or -1 for a name that is not "MapKind" followed by
// digits only.
int KindNumber(const fs::path& file) {
  const std::string stem = file.stem().string();  // MapKind07
  // The bare name "MapKind" has 7 characters. It must be turned away here, since all_of accepts an
  // empty string and stoi would then throw.
  if (stem.rfind("MapKind", 0) != 0 || stem.size() <= 7) return -1;
  const std::string digits = stem.substr(7);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoi(digits);
}

// Collects the drawable parts from the direct children of the template's first object. A file that
// cannot be opened or parsed, or that has no objects, gives an empty layout, and MapKind still
// draws a picture from that.
Layout ReadLayout(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "MapKind%02d.json", number);
  std::ifstream in(TemplatesDir() / name);
  // The last argument turns parse exceptions off, so bad input comes back as a discarded value,
  // which is tested below.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  Layout out;
  if (doc.is_discarded() || !doc.contains("objects") || doc["objects"].empty()) return out;
  const bool turned = number <= kTurnedKindsUpTo;
  // A game turns kinds up to 56 counter-clockwise: (x, y) is seen at (-y, x).
  auto seen = [turned](double x, double y) { return turned ? Pt{-y, x} : Pt{x, y}; };
  // Positions and rotations must turn together. For kind 56 a child at (3, 5) with rotation 10 is
  // seen at (-5, 3) with rotation 100; for kind 57 both stay as they are.
  const double turn = turned ? 90.0 : 0.0;
  for (const auto& child : doc["objects"][0].value("children", nlohmann::json::array())) {
    const std::string childName = child.value("name", "");
    Pt at{0, 0};
    if (child.contains("position")) {
      at = seen(child["position"][0].get<double>(), child["position"][1].get<double>());
    }
    const double rotation = child.value("rotation", 0.0) + turn;
    for (const auto& c : child.value("components", nlohmann::json::array())) {
      if (c.value("type", "") != "BezierPath") continue;
      std::vector<Pt> track;
      // Points are taken as world coordinates: the quarter turn is applied to them, but not the
      // child's own position or rotation.
      for (const auto& p : c["points"])
        track.push_back(seen(p[0].get<double>(), p[1].get<double>()));
      out.tracks.push_back(track);
    }
    if (childName.rfind("Hole", 0) == 0) out.holes.push_back(at);
    if (childName == "Shooter") out.shooter = at;
    if (childName.rfind("TunnelMouth", 0) == 0) out.mouths.push_back({at, rotation});
    // Children such as "BridgeArea" or "BridgeExit" share the prefix but get no planks.
    if (childName.rfind("Bridge", 0) == 0 && childName.find("Area") == std::string::npos &&
        childName.find("Exit") == std::string::npos) {
      out.bridges.push_back({at, rotation});
    }
    // Unlike the prefixes above, "Barrier" may stand anywhere in the name. The rotation is left at
    // 0 because barriers are drawn without one.
    if (childName.find("Barrier") != std::string::npos) out.barriers.push_back({at, 0});
  }
  return out;
}

/// A smooth path through the points (Catmull-Rom segments as cubic Beziers).
std::string SmoothPath(const std::vector<Pt>& pts) {
  std::string d;
  if (pts.empty()) return d;
  d = "M" + N(pts[0].x) + "," + N(pts[0].y);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    // The first and last points stand in for their missing neighbours, so the curve begins and
    // ends exactly on them. A single point yields only the move command.
    const Pt p0 = pts[i ? i - 1 : i], p1 = pts[i], p2 = pts[i + 1];
    const Pt p3 = pts[std::min(i + 2, pts.size() - 1)];
    // The slope at a point is half the way between its neighbours, and a cubic Bezier handle is a
    // third of the slope, hence the 6. For two points (0,0) and (6,0) the handles fall at x = 1
    // and x = 5, a straight line.
    const Pt c1{p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
    const Pt c2{p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
    d += " C" + N(c1.x) + "," + N(c1.y) + " " + N(c2.x) + "," + N(c2.y) + " " + N(p2.x) + "," +
         N(p2.y);
  }
  return d;
}

// Paints from the bottom up, since SVG shows later elements on top: ground, roads, bridges,
// mouths, barriers, chains, holes, shooter, sheen, frame. Moving a block changes what covers what.
std::string MapKind(int number) {
  const Layout layout = ReadLayout(number);
  SvgDoc doc(static_cast<int>(kSize), static_cast<int>(kSize));
  std::ostringstream& b = doc.body();
  // The seed depends on the kind number alone. Specks draw from the generator first and bead
  // colours after them, so an extra draw in between shifts the colours of the chains.
  Random rnd(static_cast<std::uint64_t>(number) * 7919);
  // Needs a number of at least 1, because 0 would index row -1. AddMapKindRecipes registers only
  // positive numbers.
  const Theme& th = kThemes[(number - 1) % 6];

  // World to picture: the extent of the tracks and the shooter fitted into the frame, y up.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  auto grow = [&](Pt p, double margin) {
    minX = std::min(minX, p.x - margin);
    maxX = std::max(maxX, p.x + margin);
    minY = std::min(minY, p.y - margin);
    maxY = std::max(maxY, p.y + margin);
  };
  for (const auto& t : layout.tracks) {
    // Half a unit covers half the road's width of 0.95 units.
    for (const Pt& p : t) grow(p, 0.5);
  }
  // The stone disc's radius is 0.95 * 1.15 * 1.3, about 1.4 units. Without tracks the shooter is
  // left out, so the extent stays inverted and the next line can detect that nothing was measured.
  if (!layout.tracks.empty()) grow(layout.shooter, 1.4);
  // The commas make this one statement, so all four defaults are set together under the condition.
  if (minX > maxX) minX = -4.5, maxX = 4.5, minY = -8, maxY = 8;
  const double inner = 196;
  // One scale serves both axes, so the longer side fills 196 pixels and shapes keep their
  // proportions. The default 9 by 16 extent gives 12.25 pixels per unit and a map about 110 pixels
  // wide, centred.
  const double s = inner / std::max(maxX - minX, maxY - minY);
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  auto px = [&](Pt p) { return Pt{kSize / 2 + (p.x - cx) * s, kSize / 2 - (p.y - cy) * s}; };
  auto place = [&](const std::vector<Pt>& pts) {
    std::vector<Pt> out;
    for (const Pt& p : pts) out.push_back(px(p));
    return out;
  };
  // The floor of 7 keeps roads visible on large maps; it takes over once the longer side exceeds
  // about 26.5 units. Mouths, holes, beads and shooter are sized from this width.
  const double road = std::max(7.0, 0.95 * s);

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
  // Three strokes of the same path make a shadow, an edge and a surface. The edge is 4 wider than
  // the surface, so 2 pixels show on either side. Where tracks cross, the later one in the
  // template lies on top.
  for (const auto& track : layout.tracks) {
    const std::string d = SmoothPath(place(track));
    b << "<path d=\"" << d << "\" fill=\"none\" stroke=\"#000000\" stroke-opacity=\"0.25\" "
      << "stroke-width=\"" << N(road + 3) << "\" stroke-linecap=\"round\" "
      << "stroke-linejoin=\"round\" transform=\"translate(1.5 3)\"/>\n"
      << "<path d=\"" << d << "\" fill=\"none\" stroke=\"" << Hex(th.roadEdge)
      << "\" stroke-width=\"" << N(road + 3) << "\" stroke-linecap=\"round\" "
      << "stroke-linejoin=\"round\"/>\n"
      << "<path d=\"" << d << "\" fill=\"none\" stroke=\"" << Hex(th.road) << "\" stroke-width=\""
      << N(road - 1) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
  }
  // Bridges: planks across the upper road, rails along it.
  for (const auto& br : layout.bridges) {
    const Pt c = px(br.at);
    // The local x axis runs along the road, so the deck is 1.6 world units long and 1.7 road
    // widths across.
    const double len = 2.0 * 0.8 * s, wid = road * 1.7;
    b << "<g transform=\"translate(" << N(c.x) << " " << N(c.y) << ") rotate(" << N(-br.rotationDeg)
      << ")\"><rect x=\"" << N(-len / 2) << "\" y=\"" << N(-wid / 2) << "\" width=\"" << N(len)
      << "\" height=\"" << N(wid)
      << "\" rx=\"2\" fill=\"#a8743a\" stroke=\"#5a3a1a\" stroke-width=\"1.5\"/>";
    for (int k = 1; k < 6; ++k) {
      const double x = -len / 2 + len * k / 6;
      b << "<line x1=\"" << N(x) << "\" y1=\"" << N(-wid / 2) << "\" x2=\"" << N(x) << "\" y2=\""
        << N(wid / 2) << "\" stroke=\"#6a4420\" stroke-width=\"1\"/>";
    }
    b << "</g>\n";
  }
  // Tunnel mouths: stone arches over the road.
  for (const auto& m : layout.mouths) {
    const Pt c = px(m.at);
    const double r = road * 0.8;
    b << "<g transform=\"translate(" << N(c.x) << " " << N(c.y) << ") rotate(" << N(-m.rotationDeg)
      << ")\"><rect x=\"" << N(-r) << "\" y=\"" << N(-r * 0.8) << "\" width=\"" << N(2 * r)
      << "\" height=\"" << N(1.6 * r) << "\" rx=\"" << N(r * 0.5)
      << "\" fill=\"#7d7468\" stroke=\"#3a342c\" stroke-width=\"1.5\"/><ellipse rx=\"" << N(r * 0.6)
      << "\" ry=\"" << N(r * 0.45) << "\" fill=\"#1a1410\"/></g>\n";
  }
  // Barriers: grey spiked blocks.
  for (const auto& bar : layout.barriers) {
    const Pt c = px(bar.at);
    const double r = 0.5 * s;
    b << "<g transform=\"translate(" << N(c.x) << " " << N(c.y) << ")\">";
    std::string star;
    // Sixteen corners, 22.5 degrees apart, alternate between 1.12 and 0.78 of the radius, which
    // gives eight spikes.
    for (int k = 0; k < 16; ++k) {
      const double a = k * 3.14159265358979 / 8, rr = k % 2 ? r * 0.78 : r * 1.12;
      star += (k ? " L" : "M") + N(rr * std::cos(a)) + "," + N(rr * std::sin(a));
    }
    b << "<path d=\"" << star << " Z\" fill=\"#8a8f98\" stroke=\"#3c4048\" stroke-width=\"1.5\"/>"
      << "<circle r=\"" << N(r * 0.45) << "\" fill=\"#b8bec8\"/></g>\n";
  }
  // A short chain at each track's entry.
  const unsigned colours[] = {0xe5262a, 0xff8a12, 0xffd21a, 0x3cc32a, 0x2b8cff, 0x4a3fd0, 0xc23ad8};
  const double bead = std::max(3.5, road * 0.42);
  for (const auto& t : layout.tracks) {
    const std::vector<Pt> track = place(t);
    // Distance still to go before the next bead, carried from one segment to the next. With a bead
    // radius of 5 and segments 6 long, the first segment leaves 4 to go, the second takes a bead
    // at 4, and 10.4 - 2 = 8.4 carries on.
    double run = 2 * bead;
    int placed = 0;
    for (std::size_t i = 1; i < track.size() && placed < 9; ++i) {
      const double dx = track[i].x - track[i - 1].x, dy = track[i].y - track[i - 1].y;
      const double segment = std::hypot(dx, dy);
      double along = 0;
      // The distance to go stays above zero, so a zero-length segment never enters the loop and
      // the division below cannot be by zero.
      while (placed < 9 && along + run <= segment) {
        along += run;
        run = 2 * bead + 0.4;
        // Beads sit on the straight line between two track points, not on the smoothed curve.
        const double f = along / segment;
        const double x = track[i - 1].x + dx * f, y = track[i - 1].y + dy * f;
        const Rgb c = FromHex(colours[rnd.Next() % 7]);
        b << "<circle cx=\"" << N(x) << "\" cy=\"" << N(y) << "\" r=\"" << N(bead) << "\" fill=\""
          << Hex(c) << "\" stroke=\"" << Hex(Darken(c, 0.5)) << "\" stroke-width=\"1\"/>"
          << "<circle cx=\"" << N(x - bead * 0.3) << "\" cy=\"" << N(y - bead * 0.35) << "\" r=\""
          << N(bead * 0.3) << "\" fill=\"#ffffff\" fill-opacity=\"0.85\"/>\n";
        ++placed;
      }
      run -= segment - along;
    }
  }
  for (const Pt& h : layout.holes) {
    const Pt c = px(h);
    const double r = road * 0.9;
    const std::string hole = doc.RadialUser(
        c.x, c.y, r, {{0, FromHex(0x000000)}, {0.6, FromHex(0x2a1040)}, {1, FromHex(0xb06ae8)}});
    b << "<circle cx=\"" << N(c.x) << "\" cy=\"" << N(c.y) << "\" r=\"" << N(r) << "\" fill=\""
      << hole << "\" stroke=\"#ffd060\" stroke-width=\"2.5\"/>\n";
  }
  {
    // The shooter: a round green face with two eyes on its stone disc.
    const Pt c = px(layout.shooter);
    const double r = road * 1.15;
    b << "<circle cx=\"" << N(c.x) << "\" cy=\"" << N(c.y + 1) << "\" r=\"" << N(r * 1.3)
      << "\" fill=\"#8c8070\" stroke=\"#4a4238\" stroke-width=\"1.5\"/>"
      << "<circle cx=\"" << N(c.x) << "\" cy=\"" << N(c.y) << "\" r=\"" << N(r)
      << "\" fill=\"#4cc24a\" stroke=\"#1f6a22\" stroke-width=\"1.5\"/>";
    for (int side : {-1, 1}) {
      b << "<circle cx=\"" << N(c.x + side * r * 0.42) << "\" cy=\"" << N(c.y - r * 0.35)
        << "\" r=\"" << N(r * 0.3) << "\" fill=\"#ffffff\"/><circle cx=\""
        << N(c.x + side * r * 0.42) << "\" cy=\"" << N(c.y - r * 0.35) << "\" r=\"" << N(r * 0.14)
        << "\" fill=\"#101010\"/>";
    }
    b << "\n";
  }
  // Glass sheen.
  const std::string sheen =
      doc.Linear(0, 0, 0, 1, {{0, FromHex(0xffffff), 0.35}, {0.45, FromHex(0xffffff), 0}});
  // The group closed here clips everything since the ground to the rounded frame. The frame must
  // come after it: its 10 pixel stroke is centred on the clip edge, so the clip would cut off the
  // outer half.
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

// Registers one recipe per template found, with no leading zero in the key: MapKind07.json becomes
// "mapkind_7". The template itself is read only when the recipe runs.
void AddMapKindRecipes(RecipeBook& book) {
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(TemplatesDir(), ec)) {
    const int n = KindNumber(entry.path());
    if (n > 0) book["mapkind_" + std::to_string(n)] = [n] { return MapKind(n); };
  }
}

}  // namespace artgen
