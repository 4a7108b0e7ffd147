// Full-screen backgrounds (1080x1920 portrait): the six play-field grounds seen from above, the
// menu, loading and resource scenes, and the map screen's strips (1080x1280, tiling vertically).
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/Recipes.h"
#include "tools/artgen/Svg.h"

namespace artgen {

namespace {

// Builds each picture as SVG text: play-field grounds, scene backgrounds, map strips and single
// decorations. A picture function creates a document, fills it from back to front and returns its
// text; the small piece functions return fragments drawn around the origin, which Place moves,
// turns and scales. Fragments may use gradients made through the document they were given, so they
// belong in that document. Random details come from generators with fixed seeds, shared by the
// layers of a picture, so one draw more or less shifts everything placed after it.
// AddBackgroundRecipes files the functions under their names.
constexpr double kPi = 3.14159265358979323846;
// Several scenes also write 540, 960, 1080 and 1920 out in their paths, so changing the size here
// does not move those parts.
constexpr int kW = 1080;
constexpr int kH = 1920;

// `scale` multiplies a piece drawn at unit size, and `angle` is in degrees, as SVG's rotate
// expects.
struct Spot {
  double x, y, scale, angle;
};

// Random places, denser toward the left and right edges when `edgeBias` > 0 (the middle is where
// the tracks lie), at least `gap` apart (scaled by size).
std::vector<Spot> Scatter(Random& rnd, int count, double w, double h, double edgeBias, double gap,
                          double minScale, double maxScale, double yMargin = 0) {
  std::vector<Spot> spots;
  // The limit of 40 tries for each wanted spot ends the loop when the area is too crowded, so the
  // result may hold fewer than `count` spots. For 60 spots it gives up after 2400 tries.
  for (int tries = 0; tries < count * 40 && static_cast<int>(spots.size()) < count; ++tries) {
    // `yMargin` keeps centres away from the top and bottom only; the map strips use it where two
    // pictures meet.
    const double x = rnd.Range(0, w), y = rnd.Range(yMargin, h - yMargin);
    const double edge = std::fabs(x - w / 2) / (w / 2);  // 0 middle, 1 edge
    // The chance of keeping a place grows with the square of its distance from the middle. With a
    // bias of 0.8 it is 0.2 in the middle, 0.2 + 0.8 * 0.25 = 0.4 halfway out and 1 at the edge;
    // with a bias of 0 it is the same everywhere.
    if (rnd.Range(0, 1) > (1 - edgeBias) + edgeBias * edge * edge) continue;
    const double s = rnd.Range(minScale, maxScale);
    bool clear = true;
    for (const Spot& o : spots) {
      const double d = std::hypot(o.x - x, o.y - y);
      // The gap is multiplied by the mean of both scales: a gap of 260 between pieces of scale 1.0
      // and 1.5 asks for 325 px. Only spots of this same call are compared, so pieces from
      // separate calls may overlap.
      if (d < gap * (s + o.scale) * 0.5) {
        clear = false;
        break;
      }
    }
    // The angle is drawn for accepted spots only, while rejected candidates have already used up
    // draws for place and scale.
    if (clear) spots.push_back({x, y, s, rnd.Range(0, 360)});
  }
  return spots;
}

// Returns a whole transform attribute. SVG applies the list from right to left, so the piece is
// scaled first, then turned about its own origin, and moved last by an unscaled distance.
std::string Place(const Spot& s) {
  return "transform=\"translate(" + N(s.x) + " " + N(s.y) + ") rotate(" + N(s.angle) + ") scale(" +
         N(s.scale) + ")\"";
}

void Blotches(SvgDoc& doc, Random& rnd, int count, Rgb a, Rgb b, double opacity, double w = kW,
              double h = kH) {
  // Both stops use the same colour and only the opacity falls to 0, so a blotch fades out without
  // a rim or a change of tint.
  const std::string ga = doc.Radial(0.5, 0.5, 0.5, {{0, a, opacity}, {1, a, 0}});
  const std::string gb = doc.Radial(0.5, 0.5, 0.5, {{0, b, opacity}, {1, b, 0}});
  for (int i = 0; i < count; ++i) {
    // Centres may lie up to 100 px outside the picture, so the blotches do not thin out along the
    // border. Colours alternate, starting with `b`.
    const double x = rnd.Range(-100, w + 100), y = rnd.Range(-100, h + 100),
                 rx = rnd.Range(150, 380), ry = rx * rnd.Range(0.5, 1.0);
    doc.body() << "<ellipse cx=\"" << N(x) << "\" cy=\"" << N(y) << "\" rx=\"" << N(rx)
               << "\" ry=\"" << N(ry) << "\" transform=\"rotate(" << N(rnd.Range(0, 180)) << " "
               << N(x) << " " << N(y) << ")\" fill=\"" << (i % 2 ? ga : gb) << "\"/>\n";
  }
}

// Darkens whatever has been drawn so far, so it is called last. The gradient stays clear up to
// 0.55 of its radius. A corner lies at 0.707 / 0.75, or 94 percent of the radius, and gets about
// 87 percent of `strength`; the middle of a side gets about 26 percent.
void Vignette(SvgDoc& doc, double strength, double w = kW, double h = kH) {
  const std::string v =
      doc.Radial(0.5, 0.5, 0.75, {{0.55, FromHex(0x000000), 0}, {1, FromHex(0x000000), strength}});
  doc.body() << "<rect width=\"" << N(w) << "\" height=\"" << N(h) << "\" fill=\"" << v << "\"/>\n";
}

// --- Pieces, each drawn around the origin at unit scale (about 100 px across). ---

std::string GrassTuft(Rgb c) {
  std::ostringstream o;
  for (int i = -2; i <= 2; ++i) {
    // Five blades fan out at 22 degree steps, from -44 to 44, and get shorter outward: 34, 28 and
    // 22. The two odd ones are darker, so neighbours stand apart.
    const double a = i * 22.0 * kPi / 180.0, len = 34 - std::abs(i) * 6;
    o << "<path d=\"M" << N(i * 4 - 5) << ",0 Q" << N(std::sin(a) * len * 0.5) << ","
      << N(-len * 0.6) << " " << N(std::sin(a) * len) << "," << N(-len) << " Q"
      << N(std::sin(a) * len * 0.4 + 3) << "," << N(-len * 0.4) << " " << N(i * 4 + 5)
      << ",0 Z\" fill=\"" << Hex(i % 2 ? Darken(c, 0.15) : c) << "\"/>";
  }
  return o.str();
}

// The petals are one ellipse turned about the origin in steps of 72 degrees. Its lower end touches
// the origin, and the centre is drawn last to cover the place where they meet.
std::string Flower(Rgb petal, Rgb centre) {
  std::ostringstream o;
  for (int i = 0; i < 5; ++i) {
    o << "<ellipse cx=\"0\" cy=\"-11\" rx=\"7\" ry=\"11\" transform=\"rotate(" << i * 72
      << ")\" fill=\"" << Hex(petal) << "\" stroke=\"" << Hex(Darken(petal, 0.25))
      << "\" stroke-width=\"1.5\"/>";
  }
  o << "<circle r=\"6\" fill=\"" << Hex(centre) << "\" stroke=\"" << Hex(Darken(centre, 0.3))
    << "\" stroke-width=\"1.5\"/>";
  return o.str();
}

std::string Pebble(SvgDoc& doc, Rgb c) {
  const std::string g =
      doc.Radial(0.35, 0.3, 0.8, {{0, Lighten(c, 0.35)}, {0.6, c}, {1, Darken(c, 0.35)}});
  // The shadow is the same ellipse shifted and written first, so the stone covers all but its rim.
  return "<ellipse cx=\"3\" cy=\"5\" rx=\"24\" ry=\"17\" fill=\"#000000\" "
         "fill-opacity=\"0.2\"/><ellipse rx=\"24\" ry=\"17\" fill=\"" +
         g + "\" stroke=\"" + Hex(Darken(c, 0.5)) + "\" stroke-width=\"2\"/>";
}

std::string Leaf(SvgDoc& doc, Rgb c) {
  // A big glossy jungle leaf pointing along +x.
  const std::string g = doc.Linear(0, 0, 0, 1, {{0, Lighten(c, 0.25)}, {1, Darken(c, 0.3)}});
  std::ostringstream o;
  // The stem is at the origin and the tip at x = 220, so turning the leaf swings it around its
  // stem. That lets callers put the stem outside the picture and have the leaf reach in.
  o << "<path d=\"M0,0 C40,-60 140,-70 220,0 C140,70 40,60 0,0 Z\" fill=\"" << g << "\" stroke=\""
    << Hex(Darken(c, 0.5)) << "\" stroke-width=\"4\"/>";
  o << "<path d=\"M4,0 Q110,-6 214,0\" fill=\"none\" stroke=\"" << Hex(Lighten(c, 0.4))
    << "\" stroke-width=\"4\" stroke-linecap=\"round\"/>";
  for (int i = 1; i <= 5; ++i) {
    // Vein pairs start at 34 to 170 and end 30 further on, at 200 at most, short of the tip.
    const double x = i * 34;
    o << "<path d=\"M" << N(x) << ",0 Q" << N(x + 18) << ",-22 " << N(x + 30) << ",-36 M" << N(x)
      << ",0 Q" << N(x + 18) << ",22 " << N(x + 30) << ",36\" fill=\"none\" stroke=\""
      << Hex(Lighten(c, 0.25)) << "\" stroke-width=\"2.5\" stroke-opacity=\"0.7\"/>";
  }
  return o.str();
}

std::string Bush(SvgDoc& doc, Rgb c, Random& rnd) {
  const std::string g =
      doc.Radial(0.35, 0.3, 0.8, {{0, Lighten(c, 0.3)}, {0.6, c}, {1, Darken(c, 0.4)}});
  std::ostringstream o;
  o << "<circle cx=\"8\" cy=\"12\" r=\"62\" fill=\"#000000\" fill-opacity=\"0.22\"/>";
  for (int i = 0; i < 7; ++i) {
    // The first circle sits in the centre with a fixed radius, and six smaller ones overlap it at
    // distance 30. A bush takes thirteen numbers from `rnd`: seven angles, the first without
    // effect because its distance is 0, and six radii.
    const double a = i * 2 * kPi / 7 + rnd.Range(-0.3, 0.3), d = i == 0 ? 0 : 30;
    o << "<circle cx=\"" << N(std::cos(a) * d) << "\" cy=\"" << N(std::sin(a) * d) << "\" r=\""
      << N(i == 0 ? 34 : rnd.Range(24, 32)) << "\" fill=\"" << g << "\" stroke=\""
      << Hex(Darken(c, 0.5)) << "\" stroke-width=\"3\"/>";
  }
  return o.str();
}

// `snow` has an effect only when `snowy` is set.
std::string TreeTop(SvgDoc& doc, Rgb c, Rgb snow, bool snowy) {
  // A conifer from above: layered stars of needles.
  std::ostringstream o;
  o << "<circle cx=\"10\" cy=\"14\" r=\"70\" fill=\"#000000\" fill-opacity=\"0.2\"/>";
  for (int layer = 0; layer < 3; ++layer) {
    // The layers shrink from 70 to 50 to 30, and each one's inner corners lie at 0.6 of its
    // radius, so the bottom star runs between 70 and 42.
    const double r = 70 - layer * 20, inner = r * 0.6;
    std::string d = "M";
    for (int i = 0; i < 18; ++i) {
      // Eighteen points alternate between tip and notch, which makes nine tips 40 degrees apart.
      // Each layer is turned by another 0.3 radians, so the tips of one show between those of the
      // layer below.
      const double a = i * kPi / 9 + layer * 0.3, rr = i % 2 ? inner : r;
      d += N(std::cos(a) * rr) + "," + N(std::sin(a) * rr) + (i == 17 ? "Z" : " L");
    }
    const Rgb col = Lighten(c, layer * 0.12);
    o << "<path d=\"" << d << "\" fill=\"" << Hex(col) << "\" stroke=\"" << Hex(Darken(c, 0.45))
      << "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>";
    // The snow reuses the star's outline at 0.7 of its size. The shift stands after the scale and
    // is shrunk with it, from 6 to 4.2 units up and to the left.
    if (snowy) {
      const std::string g = doc.Radial(0.3, 0.3, 0.8, {{0, snow, 0.95}, {1, snow, 0.2}});
      o << "<path d=\"" << d << "\" fill=\"" << g
        << "\" transform=\"scale(0.7) translate(-6 -6)\"/>";
    }
  }
  return o.str();
}

std::string Cactus(SvgDoc& doc) {
  const Rgb c = FromHex(0x4f9a3a);
  const std::string g =
      doc.Radial(0.35, 0.3, 0.8, {{0, Lighten(c, 0.35)}, {0.6, c}, {1, Darken(c, 0.4)}});
  std::ostringstream o;
  o << "<circle cx=\"8\" cy=\"10\" r=\"42\" fill=\"#000000\" fill-opacity=\"0.22\"/>";
  o << "<circle r=\"40\" fill=\"" << g << "\" stroke=\"" << Hex(Darken(c, 0.5))
    << "\" stroke-width=\"3\"/>";
  for (int i = 0; i < 8; ++i) {
    // Eight ribs, 45 degrees apart, run from 8 to 38 and so stay inside the body of radius 40. The
    // light dots sit 0.4 radians further on, about midway between two ribs.
    const double a = i * kPi / 4;
    o << "<line x1=\"" << N(std::cos(a) * 8) << "\" y1=\"" << N(std::sin(a) * 8) << "\" x2=\""
      << N(std::cos(a) * 38) << "\" y2=\"" << N(std::sin(a) * 38) << "\" stroke=\""
      << Hex(Darken(c, 0.3)) << "\" stroke-width=\"3\"/>";
    o << "<circle cx=\"" << N(std::cos(a + 0.4) * 30) << "\" cy=\"" << N(std::sin(a + 0.4) * 30)
      << "\" r=\"2\" fill=\"#fff6d0\"/>";
  }
  // Written last, so that the flower covers the inner ends of the ribs.
  o << "<g transform=\"translate(0 -2)\">" << Flower(FromHex(0xff6fa0), FromHex(0xffe066))
    << "</g>";
  return o.str();
}

std::string Rock(SvgDoc& doc, Rgb c, Random& rnd) {
  std::string d = "M";
  const int n = 9;
  for (int i = 0; i < n; ++i) {
    // Nine corners at 40 degree steps, each with its own radius between 34 and 50. Heights are
    // flattened to 0.8, so the rock looks wider than tall.
    const double a = i * 2 * kPi / n, r = rnd.Range(34, 50);
    d += N(std::cos(a) * r) + "," + N(std::sin(a) * r * 0.8) + (i == n - 1 ? "Z" : " L");
  }
  const std::string g =
      doc.Radial(0.35, 0.3, 0.8, {{0, Lighten(c, 0.3)}, {0.6, c}, {1, Darken(c, 0.4)}});
  // The same outline serves for the shadow and for the stone, so they match whatever shape was
  // drawn. The highlight is a fixed stroke and does not follow the random corners.
  return "<path d=\"" + d +
         "\" transform=\"translate(8 10)\" fill=\"#000000\" fill-opacity=\"0.25\"/><path d=\"" + d +
         "\" fill=\"" + g + "\" stroke=\"" + Hex(Darken(c, 0.5)) +
         "\" stroke-width=\"3\" stroke-linejoin=\"round\"/><path d=\"M-22,-16 Q-4,-28 16,-22\" "
         "fill=\"none\" stroke=\"" +
         Hex(Lighten(c, 0.5)) +
         "\" stroke-width=\"4\" stroke-linecap=\"round\" stroke-opacity=\"0.6\"/>";
}

std::string Crystal(SvgDoc& doc, Rgb c) {
  const std::string g =
      doc.Linear(0, 0, 1, 1, {{0, Lighten(c, 0.6)}, {0.5, c}, {1, Darken(c, 0.4)}});
  std::ostringstream o;
  // Each row holds the sideways shift, the scale and the tilt in degrees. The tall middle shard
  // comes first, so the two side shards stand in front of it.
  const double shards[][3] = {{0, 1.0, 0}, {-22, 0.7, -25}, {22, 0.75, 22}};
  for (const auto& s : shards) {
    o << "<g transform=\"translate(" << N(s[0]) << " 10) rotate(" << N(s[2]) << ") scale("
      << N(s[1]) << ")\">"
      << "<path d=\"M0,-60 L16,-30 L12,20 L-12,20 L-16,-30 Z\" fill=\"" << g << "\" stroke=\""
      << Hex(Darken(c, 0.55))
      << "\" stroke-width=\"3\" stroke-linejoin=\"round\"/><path d=\"M0,-60 L4,-30 L2,20\" "
         "fill=\"none\" stroke=\"#ffffff\" "
      << "stroke-opacity=\"0.55\" stroke-width=\"3\"/></g>";
  }
  return o.str();
}

std::string Cloud(SvgDoc& doc, Random& rnd) {
  const std::string g = doc.Radial(
      0.4, 0.3, 0.8, {{0, FromHex(0xffffff)}, {0.7, FromHex(0xf4fbff)}, {1, FromHex(0xc9e4f5)}});
  std::ostringstream o;
  // The puffs are stored because they are drawn in two passes: first all shadows, then all white
  // circles. In a single pass the shadow of one puff would fall on the puff before it.
  std::vector<std::array<double, 3>> puffs;
  puffs.reserve(6);
  for (int i = 0; i < 6; ++i)
    puffs.push_back({rnd.Range(-90, 90), rnd.Range(-30, 25), rnd.Range(38, 62)});
  for (const auto& p : puffs) {
    o << "<circle cx=\"" << N(p[0] + 14) << "\" cy=\"" << N(p[1] + 22) << "\" r=\"" << N(p[2])
      << "\" fill=\"#5a8fc0\" fill-opacity=\"0.18\"/>";
  }
  for (const auto& p : puffs)
    o << "<circle cx=\"" << N(p[0]) << "\" cy=\"" << N(p[1]) << "\" r=\"" << N(p[2]) << "\" fill=\""
      << g << "\"/>";
  return o.str();
}

std::string Sparkle(Rgb c, double opacity) {
  // A four-pointed star: tips 14 from the centre, with the corners between them pulled in to 3 on
  // both axes.
  return "<path d=\"M0,-14 L3,-3 L14,0 L3,3 L0,14 L-3,3 L-14,0 L-3,-3 Z\" fill=\"" + Hex(c) +
         "\" fill-opacity=\"" + N(opacity) + "\"/>";
}

// Fills the whole area with a vertical gradient, so it has to be the first thing in a picture.
// Giving the same colour twice makes a flat ground, as the map strips need.
std::string Ground(Rgb top, Rgb bottom, SvgDoc& doc, double w = kW, double h = kH) {
  const std::string g = doc.Linear(0, 0, 0, 1, {{0, top}, {1, bottom}});
  return "<rect width=\"" + N(w) + "\" height=\"" + N(h) + "\" fill=\"" + g + "\"/>\n";
}

// --- Play-field grounds. ---

std::string Jungle() {
  SvgDoc doc(kW, kH);
  // Each seeded picture has a seed of its own, so changing the draws in one leaves the others as
  // they are.
  Random rnd(101);
  std::ostringstream& b = doc.body();
  b << Ground(FromHex(0x3f9a3c), FromHex(0x2f7d34), doc);
  Blotches(doc, rnd, 14, FromHex(0x5cb648), FromHex(0x24662b), 0.5);
  // The angle is set to 0 here because a tuft has an upright side; flowers and pebbles keep their
  // random turn.
  for (const Spot& s : Scatter(rnd, 60, kW, kH, 0.5, 60, 0.8, 1.4))
    b << "<g " << Place({s.x, s.y, s.scale, 0}) << ">" << GrassTuft(FromHex(0x69c74c)) << "</g>\n";
  const Rgb petals[] = {FromHex(0xffffff), FromHex(0xffd84a), FromHex(0xff8fb8)};
  // Counts the flowers, so the three petal colours take turns whatever places were found.
  int k = 0;
  for (const Spot& s : Scatter(rnd, 26, kW, kH, 0.6, 70, 0.8, 1.2))
    b << "<g " << Place(s) << ">" << Flower(petals[k++ % 3], FromHex(0xffb020)) << "</g>\n";
  for (const Spot& s : Scatter(rnd, 14, kW, kH, 0.7, 90, 0.5, 1.0))
    b << "<g " << Place(s) << ">" << Pebble(doc, FromHex(0x9a9488)) << "</g>\n";
  // With a bias of 0.95, a place in the middle is kept only once in twenty tries, which leaves the
  // field between the bushes open.
  for (const Spot& s : Scatter(rnd, 8, kW, kH, 0.95, 260, 1.0, 1.5))
    b << "<g " << Place(s) << ">" << Bush(doc, FromHex(0x2f8a2c), rnd) << "</g>\n";
  // Big leaves reaching in from the sides.
  for (int i = 0; i < 9; ++i) {
    // Nine leaves alternate between the sides, about 215 px apart from top to bottom. Stems lie 40
    // px outside the picture, and the right-hand ones are turned by 180 degrees, give or take 30,
    // to point inward.
    const bool left = i % 2 == 0;
    const double y = 80 + i * 215 + rnd.Range(-40, 40),
                 a = left ? rnd.Range(-30, 30) : 180 + rnd.Range(-30, 30);
    b << "<g " << Place({left ? -40.0 : kW + 40.0, y, rnd.Range(1.1, 1.6), a}) << ">"
      << Leaf(doc, FromHex(0x2e9a3a)) << "</g>\n";
  }
  Vignette(doc, 0.35);
  return doc.Text();
}

std::string Temple() {
  SvgDoc doc(kW, kH);
  Random rnd(202);
  std::ostringstream& b = doc.body();
  b << Ground(FromHex(0xd8bf8e), FromHex(0xc4a574), doc);
  // Eight tiles fill the width exactly (8 * 135 = 1080). The height takes fifteen rows, of which
  // the last shows only its top 30 px.
  const double tile = 135;
  for (int row = 0; row * tile < kH; ++row) {
    for (int col = 0; col * tile < kW; ++col) {
      const double x = col * tile, y = row * tile;
      const Rgb c = Mix(FromHex(0xe2cc9c), FromHex(0xb89866), rnd.Range(0, 1));
      // An inset of 4 px on each side leaves a joint 8 px wide through which the ground shows.
      b << "<rect x=\"" << N(x + 4) << "\" y=\"" << N(y + 4) << "\" width=\"" << N(tile - 8)
        << "\" height=\"" << N(tile - 8) << "\" rx=\"10\" fill=\"" << Hex(c) << "\" stroke=\""
        << Hex(Darken(c, 0.3)) << "\" stroke-width=\"3\"/>\n";
      // A light line up the left side and along the top makes the slab look raised, lit from the
      // upper left.
      b << "<path d=\"M" << N(x + 10) << "," << N(y + tile - 12) << " L" << N(x + 10) << ","
        << N(y + 10) << " L" << N(x + tile - 12) << "," << N(y + 10)
        << "\" fill=\"none\" stroke=\"#fff4d8\" stroke-opacity=\"0.5\" stroke-width=\"3\"/>\n";
      // Roughly one tile in six gets a crack: two short strokes that wander sideways but always
      // lead downward.
      if (rnd.Range(0, 1) < 0.18) {
        const double cx = x + rnd.Range(30, 100), cy = y + rnd.Range(30, 100);
        b << "<path d=\"M" << N(cx) << "," << N(cy) << " l" << N(rnd.Range(-30, 30)) << ","
          << N(rnd.Range(10, 30)) << " l" << N(rnd.Range(-20, 20)) << "," << N(rnd.Range(10, 25))
          << "\" fill=\"none\" stroke=\"#6e5634\" stroke-width=\"2.5\" stroke-opacity=\"0.7\"/>\n";
      }
    }
  }
  // A large carved sun disc in the middle, worn flat.
  b << "<g opacity=\"0.28\" fill=\"none\" stroke=\"#7a5a2a\" stroke-width=\"8\">";
  // Four rings, at 120, 220, 320 and 420. The 24 rays below run from 130 to 210 and so fit between
  // the first two.
  for (int r = 120; r <= 420; r += 100) b << "<circle cx=\"540\" cy=\"960\" r=\"" << r << "\"/>";
  for (int i = 0; i < 24; ++i) {
    const double a = i * kPi / 12;
    b << "<line x1=\"" << N(540 + 130 * std::cos(a)) << "\" y1=\"" << N(960 + 130 * std::sin(a))
      << "\" x2=\"" << N(540 + 210 * std::cos(a)) << "\" y2=\"" << N(960 + 210 * std::sin(a))
      << "\"/>";
  }
  b << "</g>\n";
  // Comes after the disc, so the stains lie over the carving as well as over the slabs.
  Blotches(doc, rnd, 10, FromHex(0xfff0d0), FromHex(0x8a6a3a), 0.22);
  // Moss creeping in along the sides only.
  const std::string moss =
      doc.Radial(0.5, 0.5, 0.5, {{0, FromHex(0x5aa040), 0.55}, {1, FromHex(0x5aa040), 0}});
  for (int i = 0; i < 10; ++i) {
    // Odd turns go to the right edge and even ones to the left, within 120 px of the border or
    // slightly outside it.
    const double x = i % 2 ? rnd.Range(kW - 120, kW + 40) : rnd.Range(-40, 120),
                 y = rnd.Range(0, kH);
    b << "<ellipse cx=\"" << N(x) << "\" cy=\"" << N(y) << "\" rx=\"" << N(rnd.Range(80, 160))
      << "\" ry=\"" << N(rnd.Range(50, 110)) << "\" fill=\"" << moss << "\"/>\n";
  }
  for (const Spot& s : Scatter(rnd, 30, kW, kH, 0.8, 70, 0.8, 1.2))
    b << "<g " << Place({s.x, s.y, s.scale, 0}) << ">" << GrassTuft(FromHex(0x6aa84a)) << "</g>\n";
  // Column tops at the corners.
  const double cols[][2] = {{90, 160}, {990, 160}, {90, 1760}, {990, 1760}, {60, 960}, {1020, 960}};
  // Drawn after moss and grass, so the column tops cover any that landed beneath them.
  for (const auto& c : cols) {
    const std::string g = doc.Radial(
        0.4, 0.35, 0.7, {{0, FromHex(0xf3e4c0)}, {0.7, FromHex(0xc9ad7a)}, {1, FromHex(0x8a7048)}});
    b << "<circle cx=\"" << N(c[0] + 14) << "\" cy=\"" << N(c[1] + 18)
      << "\" r=\"96\" fill=\"#000000\" fill-opacity=\"0.25\"/>"
      << "<circle cx=\"" << N(c[0]) << "\" cy=\"" << N(c[1]) << "\" r=\"92\" fill=\"" << g
      << "\" stroke=\"#5e4a2e\" stroke-width=\"5\"/>"
      << "<circle cx=\"" << N(c[0]) << "\" cy=\"" << N(c[1])
      << "\" r=\"66\" fill=\"none\" stroke=\"#8a7048\" stroke-width=\"4\"/>"
      << "<circle cx=\"" << N(c[0]) << "\" cy=\"" << N(c[1])
      << "\" r=\"18\" fill=\"#f2c94c\" stroke=\"#8a6100\" stroke-width=\"3\"/>\n";
  }
  Vignette(doc, 0.4);
  return doc.Text();
}

std::string Desert() {
  SvgDoc doc(kW, kH);
  Random rnd(303);
  std::ostringstream& b = doc.body();
  b << Ground(FromHex(0xf3d08e), FromHex(0xe3ae66), doc);
  Blotches(doc, rnd, 12, FromHex(0xffe2a8), FromHex(0xd0904c), 0.45);
  // Wind ripples.
  for (int i = 0; i < 34; ++i) {
    const double y = rnd.Range(0, kH), x = rnd.Range(-200, kW - 200), len = rnd.Range(300, 600),
                 amp = rnd.Range(10, 24);
    // The q command draws the crest and t mirrors its control point for the trough, so one ripple
    // is a full wave of length `len`. Even the leftmost start, -200, reaches into the picture
    // because a ripple is at least 300 long.
    b << "<path d=\"M" << N(x) << "," << N(y) << " q" << N(len / 4) << "," << N(-amp) << " "
      << N(len / 2) << ",0 t" << N(len / 2) << ",0\" fill=\"none\" stroke=\""
      << (i % 2 ? "#fff0c8" : "#c98e4e")
      << "\" stroke-width=\"5\" stroke-opacity=\"0.5\" stroke-linecap=\"round\"/>\n";
  }
  for (const Spot& s : Scatter(rnd, 16, kW, kH, 0.8, 120, 0.6, 1.3))
    b << "<g " << Place(s) << ">" << Rock(doc, FromHex(0xb0764a), rnd) << "</g>\n";
  // Rocks were scattered by a separate call, so a cactus may land on one; it is then drawn on top.
  for (const Spot& s : Scatter(rnd, 10, kW, kH, 0.9, 160, 0.9, 1.4))
    b << "<g " << Place(s) << ">" << Cactus(doc) << "</g>\n";
  for (const Spot& s : Scatter(rnd, 20, kW, kH, 0.6, 70, 0.7, 1.0))
    b << "<g " << Place({s.x, s.y, s.scale, 0}) << ">" << GrassTuft(FromHex(0xb8a050)) << "</g>\n";
  Vignette(doc, 0.3);
  return doc.Text();
}

std::string Ice() {
  SvgDoc doc(kW, kH);
  Random rnd(404);
  std::ostringstream& b = doc.body();
  b << Ground(FromHex(0xeaf7ff), FromHex(0xc6e6f7), doc);
  Blotches(doc, rnd, 12, FromHex(0xffffff), FromHex(0xa8d4ee), 0.55);
  // Frozen ponds with glossy streaks and cracks.
  for (const Spot& s : Scatter(rnd, 7, kW, kH, 0.3, 360, 1.0, 1.6)) {
    // A pond is 240 wide at unit scale and the gap is 360, so two ponds cannot touch whatever
    // their scales and angles are.
    const std::string g = doc.Radial(
        0.4, 0.35, 0.8, {{0, FromHex(0xd8f3ff)}, {0.7, FromHex(0x8fd0f0)}, {1, FromHex(0x5aa8d8)}});
    b << "<g " << Place(s) << "><ellipse rx=\"120\" ry=\"70\" fill=\"" << g
      << "\" stroke=\"#ffffff\" stroke-width=\"8\"/>"
      << "<path d=\"M-70,-20 L-20,-40 M-50,10 L30,-25 M10,30 L60,10\" stroke=\"#ffffff\" "
         "stroke-width=\"6\" stroke-opacity=\"0.7\" stroke-linecap=\"round\"/>"
      << "<path d=\"M-30,40 L0,5 L40,-5 M0,5 L-10,-30\" fill=\"none\" stroke=\"#4a90c0\" "
         "stroke-width=\"2\" stroke-opacity=\"0.6\"/></g>\n";
  }
  // Snow drifts come after the ponds and may cover part of the ice.
  for (const Spot& s : Scatter(rnd, 16, kW, kH, 0.85, 150, 0.5, 1.0)) {
    const std::string g =
        doc.Radial(0.4, 0.3, 0.8, {{0, FromHex(0xffffff)}, {1, FromHex(0xcfe6f5)}});
    b << "<g " << Place(s)
      << "><ellipse cx=\"8\" cy=\"12\" rx=\"60\" ry=\"34\" fill=\"#6aa0c8\" "
         "fill-opacity=\"0.3\"/><ellipse rx=\"60\" ry=\"34\" fill=\""
      << g << "\"/></g>\n";
  }
  for (const Spot& s : Scatter(rnd, 12, kW, kH, 0.95, 200, 0.9, 1.5))
    b << "<g " << Place(s) << ">" << TreeTop(doc, FromHex(0x2a6a4a), FromHex(0xffffff), true)
      << "</g>\n";
  // The weak bias of 0.2 spreads the sparkles nearly evenly, and coming after the trees they can
  // glint on those too.
  for (const Spot& s : Scatter(rnd, 40, kW, kH, 0.2, 60, 0.5, 1.2))
    b << "<g " << Place(s) << ">" << Sparkle(FromHex(0xffffff), 0.9) << "</g>\n";
  Vignette(doc, 0.25);
  return doc.Text();
}

std::string Lava() {
  SvgDoc doc(kW, kH);
  Random rnd(505);
  std::ostringstream& b = doc.body();
  b << Ground(FromHex(0x3a2c3e), FromHex(0x2a2030), doc);
  Blotches(doc, rnd, 12, FromHex(0x56405a), FromHex(0x1a1420), 0.5);
  // Glowing cracks across the rock.
  for (int i = 0; i < 26; ++i) {
    double x = rnd.Range(0, kW), y = rnd.Range(0, kH);
    std::string d = "M" + N(x) + "," + N(y);
    for (int k = 0; k < 4; ++k) {
      // A crack wanders to either side but only ever downward, 20 to 70 px at each of its four
      // steps, so it is between 80 and 280 px tall.
      x += rnd.Range(-70, 70);
      y += rnd.Range(20, 70);
      d += " L" + N(x) + "," + N(y);
    }
    // The same line is drawn twice: a wide, faint orange one for the glow, then a thin bright one
    // for the melt.
    b << "<path d=\"" << d
      << "\" fill=\"none\" stroke=\"#ff7a1a\" stroke-opacity=\"0.35\" stroke-width=\"12\" "
         "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
      << "<path d=\"" << d
      << "\" fill=\"none\" stroke=\"#ffd060\" stroke-width=\"3\" stroke-linecap=\"round\" "
         "stroke-linejoin=\"round\"/>\n";
  }
  // Lava rivers along both sides.
  for (int side = 0; side < 2; ++side) {
    std::string d = side ? "M1080,0" : "M0,0";
    // The bank gets a point every 160 px. Since 12 * 160 is 1920, the last one lies exactly on the
    // bottom edge, where the outline turns to the corner.
    for (int y = 0; y <= kH; y += 160) {
      // The left bank stays between 30 and 140 px from its side, and the right one mirrors that
      // range. The extra 1 in the right-hand sine shifts its bends, so the two rivers are not
      // mirror images.
      const double x = side ? kW - 70 - 40 * std::sin(y * 0.004 + 1) - rnd.Range(0, 30)
                            : 70 + 40 * std::sin(y * 0.004) + rnd.Range(0, 30);
      d += " L" + N(x) + "," + N(y);
    }
    d += side ? " L1080,1920 Z" : " L0,1920 Z";
    // Both gradients start at the outer border with the brightest colour; for the right river this
    // means running from right to left.
    const std::string g =
        side
            ? doc.Linear(1, 0, 0, 0,
                         {{0, FromHex(0xffe27a)}, {0.6, FromHex(0xff8a1a)}, {1, FromHex(0xd8401a)}})
            : doc.Linear(
                  0, 0, 1, 0,
                  {{0, FromHex(0xffe27a)}, {0.6, FromHex(0xff8a1a)}, {1, FromHex(0xd8401a)}});
    // The glow is the river's own shape moved 18 px toward the middle and drawn first, so only a
    // strip along the bank shows.
    b << "<path d=\"" << d << "\" fill=\"#ff6a00\" fill-opacity=\"0.35\" transform=\"translate("
      << (side ? -18 : 18) << " 0)\"/>"
      << "<path d=\"" << d << "\" fill=\"" << g << "\" stroke=\"#5a1a0a\" stroke-width=\"6\"/>\n";
  }
  for (const Spot& s : Scatter(rnd, 12, kW, kH, 0.8, 140, 0.6, 1.2))
    b << "<g " << Place(s) << ">" << Rock(doc, FromHex(0x4a3a50), rnd) << "</g>\n";
  // Crystals have an upright side, so the full turn chosen by Scatter is replaced with a tilt of
  // at most 20 degrees.
  for (const Spot& s : Scatter(rnd, 9, kW, kH, 0.9, 200, 0.8, 1.3))
    b << "<g " << Place({s.x, s.y, s.scale, rnd.Range(-20, 20)}) << ">"
      << Crystal(doc, FromHex(0xb06ae8)) << "</g>\n";
  for (const Spot& s : Scatter(rnd, 40, kW, kH, 0.3, 50, 0.3, 0.8))
    b << "<circle cx=\"" << N(s.x) << "\" cy=\"" << N(s.y) << "\" r=\"" << N(4 * s.scale)
      << "\" fill=\"#ffb040\" fill-opacity=\"0.8\"/>\n";
  Vignette(doc, 0.45);
  return doc.Text();
}

std::string Sky() {
  SvgDoc doc(kW, kH);
  Random rnd(606);
  std::ostringstream& b = doc.body();
  b << Ground(FromHex(0x6cc4f5), FromHex(0xb6e6ff), doc);
  const std::string sun = doc.Radial(
      0.5, 0.5, 0.5,
      {{0, FromHex(0xfffbe0), 0.95}, {0.3, FromHex(0xfff1a8), 0.5}, {1, FromHex(0xffffff), 0}});
  b << "<circle cx=\"880\" cy=\"200\" r=\"420\" fill=\"" << sun << "\"/>\n";
  for (int i = 0; i < 10; ++i) {
    // Ten thin rays, each 0.08 radians wide, fan out from the sun between about 1.7 and 3.7
    // radians. With y pointing down, that goes from nearly straight down round to the left. A
    // length of 2400 reaches past the far corner, some 1930 px away.
    const double a = -0.2 + i * 0.22;
    b << "<path d=\"M880,200 L" << N(880 + 2400 * std::cos(a + 1.9)) << ","
      << N(200 + 2400 * std::sin(a + 1.9)) << " L" << N(880 + 2400 * std::cos(a + 1.98)) << ","
      << N(200 + 2400 * std::sin(a + 1.98)) << " Z\" fill=\"#ffffff\" fill-opacity=\"0.08\"/>\n";
  }
  // Clouds are not turned, since their shadow has to fall below them.
  for (const Spot& s : Scatter(rnd, 13, kW, kH, 0.75, 280, 1.0, 1.8))
    b << "<g " << Place({s.x, s.y, s.scale, 0}) << ">" << Cloud(doc, rnd) << "</g>\n";
  // A few birds far below.
  for (const Spot& s : Scatter(rnd, 7, kW, kH, 0.2, 200, 0.7, 1.1)) {
    // Place returns an attribute, so it can sit directly on the path without a group around it.
    b << "<path " << Place({s.x, s.y, s.scale, 0})
      << " d=\"M-18,0 Q-9,-10 0,0 Q9,-10 18,0\" fill=\"none\" stroke=\"#3a6a9a\" "
         "stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
  }
  Vignette(doc, 0.18);
  return doc.Text();
}

// --- Scene backgrounds. ---

std::string Sunburst(SvgDoc& doc, double cx, double cy, Rgb a, Rgb b, int rays, double w = kW,
                     double h = kH) {
  std::ostringstream o;
  const std::string g = doc.Linear(0, 0, 0, 1, {{0, a}, {1, b}});
  o << "<rect width=\"" << N(w) << "\" height=\"" << N(h) << "\" fill=\"" << g << "\"/>\n";
  for (int i = 0; i < rays; ++i) {
    // A ray fills half of its share of the circle: with 24 rays they start every 15 degrees and
    // are 7.5 degrees wide. The length of 3000 puts their ends outside the picture, so no tips are
    // seen.
    const double a0 = i * 2 * kPi / rays, a1 = a0 + kPi / rays;
    o << "<path d=\"M" << N(cx) << "," << N(cy) << " L" << N(cx + 3000 * std::cos(a0)) << ","
      << N(cy + 3000 * std::sin(a0)) << " L" << N(cx + 3000 * std::cos(a1)) << ","
      << N(cy + 3000 * std::sin(a1)) << " Z\" fill=\"#ffffff\" fill-opacity=\"0.07\"/>\n";
  }
  // This gradient takes pixel coordinates, the same centre and radius as the circle it fills, so
  // the glow reaches zero exactly at the circle's rim.
  const std::string glow =
      doc.RadialUser(cx, cy, 700, {{0, FromHex(0xffffff), 0.5}, {1, FromHex(0xffffff), 0}});
  o << "<circle cx=\"" << N(cx) << "\" cy=\"" << N(cy) << "\" r=\"700\" fill=\"" << glow
    << "\"/>\n";
  return o.str();
}

std::string Menu() {
  SvgDoc doc(kW, kH);
  Random rnd(707);
  std::ostringstream& b = doc.body();
  // The last stop is at 0.62, about 1190 px down. Below it the colour stays the same, and the
  // hills cover that part.
  const std::string sky = doc.Linear(
      0, 0, 0, 1, {{0, FromHex(0x3aa8e8)}, {0.45, FromHex(0x9ad8f0)}, {0.62, FromHex(0xffe2a0)}});
  b << "<rect width=\"1080\" height=\"1920\" fill=\"" << sky << "\"/>\n";
  const std::string sun = doc.RadialUser(
      540, 900, 520,
      {{0, FromHex(0xfffbe0), 1}, {0.25, FromHex(0xffe79a), 0.7}, {1, FromHex(0xffd27a), 0}});
  b << "<circle cx=\"540\" cy=\"900\" r=\"520\" fill=\"" << sun << "\"/>\n";
  for (int i = 0; i < 18; ++i) {
    // Eighteen rays, each 10 degrees wide with a gap of 10 degrees, centred on the sun at (540,
    // 900).
    const double a0 = i * 2 * kPi / 18, a1 = a0 + kPi / 18;
    b << "<path d=\"M540,900 L" << N(540 + 2200 * std::cos(a0)) << ","
      << N(900 + 2200 * std::sin(a0)) << " L" << N(540 + 2200 * std::cos(a1)) << ","
      << N(900 + 2200 * std::sin(a1)) << " Z\" fill=\"#fff6d0\" fill-opacity=\"0.12\"/>\n";
  }
  for (int i = 0; i < 4; ++i)
    b << "<g " << Place({rnd.Range(100, 980), rnd.Range(120, 560), rnd.Range(0.8, 1.3), 0})
      << " opacity=\"0.9\">" << Cloud(doc, rnd) << "</g>\n";
  // The stepped temple on the horizon, in haze.
  const std::string haze = doc.Linear(0, 0, 0, 1, {{0, FromHex(0x6aa7a0)}, {1, FromHex(0x4f8f7c)}});
  b << "<path d=\"M300,1120 L340,1120 L340,1060 L380,1060 L380,1000 L420,1000 L420,940 L470,940 "
       "L470,880 L610,880 L610,940 L660,940 L660,1000 "
    << "L700,1000 L700,1060 L740,1060 L740,1120 L780,1120 L780,1180 L300,1180 Z\" fill=\"" << haze
    << "\"/>\n"
    << "<rect x=\"510\" y=\"820\" width=\"60\" height=\"60\" fill=\"" << haze
    << "\"/><rect x=\"524\" y=\"836\" width=\"32\" height=\"44\" rx=\"14\" fill=\"#3a6e60\"/>\n";
  // Rolling jungle hills, back to front.
  const unsigned hills[] = {0x5aa86a, 0x3f9a4a, 0x2f8a3c, 0x24742f};
  for (int layer = 0; layer < 4; ++layer) {
    // Each hill starts 140 px lower than the one behind it, at 1120, 1260, 1400 and 1540, so a
    // band of every hill stays visible.
    const double base = 1120 + layer * 140;
    std::string d = "M0," + N(base);
    // The last curve starts at x = 1080 and ends at 1170, so the ridge runs past the right edge
    // before the outline drops to the bottom corner.
    for (int x = 0; x <= kW; x += 90)
      d += " Q" + N(x + 45) + "," + N(base - rnd.Range(30, 110)) + " " + N(x + 90) + "," +
           N(base + rnd.Range(-20, 20));
    d += " L1080,1920 L0,1920 Z";
    const Rgb c = FromHex(hills[layer]);
    const std::string g = doc.Linear(0, 0, 0, 1, {{0, Lighten(c, 0.15)}, {1, Darken(c, 0.3)}});
    b << "<path d=\"" << d << "\" fill=\"" << g << "\"/>\n";
    // Only the two front hills carry bushes, three each, at scales 1.1 and 1.35. They are written
    // before the next hill, which can hide their lower parts.
    for (int t = 0; t < (layer >= 2 ? 3 : 0); ++t) {
      b << "<g " << Place({rnd.Range(0, kW), base + rnd.Range(0, 80), 0.6 + layer * 0.25, 0}) << ">"
        << Bush(doc, Lighten(c, 0.05), rnd) << "</g>\n";
    }
  }
  // Foreground leaves framing the lower corners.
  for (int i = 0; i < 6; ++i) {
    // The leaves alternate between the sides and rise more steeply toward the bottom: -20, -36 and
    // -52 degrees on the left, 208, 224 and 240 on the right, all pointing inward and up.
    const bool left = i % 2 == 0;
    b << "<g "
      << Place({left ? -30.0 : kW + 30.0, 1500 + i * 70.0, 1.6 + rnd.Range(0, 0.4),
                left ? -20.0 - i * 8 : 200.0 + i * 8})
      << ">" << Leaf(doc, FromHex(0x2aa23a)) << "</g>\n";
  }
  Vignette(doc, 0.3);
  return doc.Text();
}

std::string Loading() {
  SvgDoc doc(kW, kH);
  Random rnd(808);
  std::ostringstream& b = doc.body();
  b << Sunburst(doc, 540, 820, FromHex(0x1fa37a), FromHex(0x0d5a5a), 24);
  // Soft out-of-focus marbles drifting in the light.
  const unsigned colours[] = {0xff5a4a, 0xffb020, 0xffe040, 0x5ad84a, 0x4aa8ff, 0x7a6aff, 0xe060f0};
  for (int i = 0; i < 16; ++i) {
    const double x = rnd.Range(0, kW), y = rnd.Range(0, kH), r = rnd.Range(20, 70);
    const Rgb c = FromHex(colours[i % 7]);
    // The opacity falls from 0.5 to 0.12 instead of 0, so a faint disc remains visible out to the
    // rim and the rays show through it.
    const std::string g = doc.Radial(0.4, 0.35, 0.6, {{0, Lighten(c, 0.5), 0.5}, {1, c, 0.12}});
    b << "<circle cx=\"" << N(x) << "\" cy=\"" << N(y) << "\" r=\"" << N(r) << "\" fill=\"" << g
      << "\"/>\n";
  }
  Vignette(doc, 0.45);
  return doc.Text();
}

std::string Resource() {
  SvgDoc doc(kW, kH);
  std::ostringstream& b = doc.body();
  b << Sunburst(doc, 540, 860, FromHex(0xffb347), FromHex(0xd8642a), 20);
  // A carved stone ring with a marble socket, the studio's plate behind the logo.
  const std::string stone =
      doc.Radial(0.45, 0.4, 0.7, {{0, FromHex(0xf6e2b0)}, {1, FromHex(0xb8905a)}});
  // The ring is a stroke 40 wide on a radius of 280, so it ends at 300, which is the radius of the
  // dark disc beneath it.
  b << "<circle cx=\"540\" cy=\"860\" r=\"300\" fill=\"#000000\" fill-opacity=\"0.15\"/><circle "
       "cx=\"540\" cy=\"860\" r=\"280\" fill=\"none\" stroke=\""
    << stone
    << "\" stroke-width=\"40\"/><circle cx=\"540\" cy=\"860\" r=\"280\" fill=\"none\" "
       "stroke=\"#7a5a2a\" stroke-width=\"4\" stroke-dasharray=\"22 16\"/>\n";
  Vignette(doc, 0.35);
  return doc.Text();
}

// Map screen strip: a winding path through the jungle; it tiles with itself and with its sibling.
std::string MapStrip(int variant) {
  const int h = 1280;
  SvgDoc doc(kW, h);
  // Each variant has its own seed, so the plants differ while the path stays the same.
  Random rnd(900 + variant);
  std::ostringstream& b = doc.body();
  // Both colours are equal on purpose: a gradient would leave a visible step where one strip
  // follows another. Blotches and the darkened border are left out of the strips too.
  b << Ground(FromHex(0x4aa640), FromHex(0x4aa640), doc, kW, h);
  // The path: x follows a sine whose period is the strip height, the same on both pictures,
  // so the ends meet smoothly whichever picture follows (game/map/MMMapPath puts the level
  // buttons on this curve).
  std::string d;
  // The line starts 20 px above the strip and ends 20 px below it, so its round ends are cut off
  // and the path fills the full width at the seam.
  for (int y = -20; y <= h + 20; y += 20) {
    // The path swings between 240 and 840: at y = 320 the sine is 1 and x is 840, at y = 960 it is
    // 240. At y = 0 and y = 1280 it is back at 540.
    const double x = 540 + 300 * std::sin(2 * kPi * y / h);
    d += (d.empty() ? "M" : " L") + N(x) + "," + N(y);
  }
  // One line is drawn three times: 150 wide in dark brown, 130 wide in sand, which leaves a border
  // of 10 px, and then short dashes whose round caps make worn patches along the middle.
  b << "<path d=\"" << d
    << "\" fill=\"none\" stroke=\"#6b4a2b\" stroke-width=\"150\" stroke-linecap=\"round\"/>\n"
    << "<path d=\"" << d
    << "\" fill=\"none\" stroke=\"#d8b27a\" stroke-width=\"130\" stroke-linecap=\"round\"/>\n"
    << "<path d=\"" << d
    << "\" fill=\"none\" stroke=\"#e9cc98\" stroke-width=\"60\" stroke-linecap=\"round\" "
       "stroke-dasharray=\"2 44\"/>\n";
  // Measures sideways at the height of the spot, not the shortest distance to the curve. At scale
  // 1 a piece must stay 190 px from the path's centre line, whose half width is 75.
  auto offPath = [&](const Spot& s) {
    const double px = 540 + 300 * std::sin(2 * kPi * s.y / h);
    return std::fabs(s.x - px) > 130 + 60 * s.scale;
  };
  if (variant == 1) {
    // At this height the path is near its rightmost point, x = 840, so the pond, which ends at
    // 410, stays well clear of it.
    const std::string water = doc.Radial(
        0.4, 0.35, 0.8, {{0, FromHex(0x9fe4ff)}, {0.7, FromHex(0x3aa8e0)}, {1, FromHex(0x2a7ab8)}});
    b << "<ellipse cx=\"240\" cy=\"330\" rx=\"170\" ry=\"110\" fill=\"" << water
      << "\" stroke=\"#e9d8a8\" stroke-width=\"14\"/>\n"
      << "<path d=\"M160,300 Q210,280 260,300 M200,360 Q250,340 300,360\" stroke=\"#ffffff\" "
         "stroke-width=\"6\" stroke-opacity=\"0.7\" fill=\"none\" stroke-linecap=\"round\"/>\n";
  }
  // Spots too near the path are dropped after scattering, so fewer than 40 tufts appear. The
  // margin of 40 keeps their centres away from the seams.
  for (const Spot& s : Scatter(rnd, 40, kW, h, 0.3, 60, 0.8, 1.3, 40)) {
    if (offPath(s))
      b << "<g " << Place({s.x, s.y, s.scale, 0}) << ">" << GrassTuft(FromHex(0x74cc54))
        << "</g>\n";
  }
  const Rgb petals[] = {FromHex(0xffffff), FromHex(0xffd84a), FromHex(0xff8fb8)};
  int k = 0;
  for (const Spot& s : Scatter(rnd, 24, kW, h, 0.3, 60, 0.8, 1.2, 40)) {
    if (offPath(s))
      b << "<g " << Place(s) << ">" << Flower(petals[k++ % 3], FromHex(0xffb020)) << "</g>\n";
  }
  for (const Spot& s : Scatter(rnd, 9, kW, h, 0.9, 260, 1.0, 1.4, 90)) {
    // In the strip with the pond, bushes also stay 260 px from its centre. The larger margin of 90
    // above allows for their size.
    if (offPath(s) && !(variant == 1 && std::hypot(s.x - 240, s.y - 330) < 260))
      b << "<g " << Place(s) << ">" << Bush(doc, FromHex(0x2f8a2c), rnd) << "</g>\n";
  }
  for (const Spot& s : Scatter(rnd, 10, kW, h, 0.5, 90, 0.5, 0.9, 40)) {
    if (offPath(s)) b << "<g " << Place(s) << ">" << Pebble(doc, FromHex(0x9a9488)) << "</g>\n";
  }
  return doc.Text();
}

// A single piece on a transparent square, for decoration groups placed by the scenes.
std::string Decoration(int size, double scale, const std::function<std::string(SvgDoc&)>& piece) {
  // The piece is called with this new document, because any gradients it makes have to be defined
  // in the same picture that uses them. The origin is moved to the middle of the square before
  // scaling, so the piece stays centred at any scale.
  SvgDoc doc(size, size);
  doc.body() << "<g transform=\"translate(" << size / 2 << " " << size / 2 << ") scale(" << N(scale)
             << ")\">" << piece(doc) << "</g>\n";
  return doc.Text();
}

std::string Thorn(SvgDoc& doc) {
  // A spiky seed pod the menu tree drops.
  const std::string g = doc.Radial(
      0.4, 0.35, 0.7, {{0, FromHex(0xc8e07a)}, {0.6, FromHex(0x7a9a2a)}, {1, FromHex(0x3a5a10)}});
  std::string d = "M";
  for (int i = 0; i < 16; ++i) {
    // Sixteen points alternate between 40 and 22, which gives eight spikes 45 degrees apart. The
    // circle of radius 20 drawn afterwards sits just inside the notches.
    const double a = i * kPi / 8, r = i % 2 ? 22 : 40;
    d += N(std::cos(a) * r) + "," + N(std::sin(a) * r) + (i == 15 ? "Z" : " L");
  }
  return "<path d=\"" + d + "\" fill=\"" + g +
         "\" stroke=\"#2a3a08\" stroke-width=\"4\" stroke-linejoin=\"round\"/>"
         "<circle r=\"20\" fill=\"" +
         g +
         "\" stroke=\"#2a3a08\" stroke-width=\"3\"/><ellipse cx=\"-7\" cy=\"-8\" rx=\"7\" ry=\"4\" "
         "fill=\"#ffffff\" fill-opacity=\"0.6\"/>";
}

}  // namespace

// Stores functions only; a picture is drawn when its entry is called. Decorations with random
// parts create their generator inside the function, so each call starts from the same seed and
// gives the same picture, regardless of which others were drawn before.
void AddBackgroundRecipes(RecipeBook& book) {
  book["deco_bush"] = [] {
    return Decoration(160, 1.1, [](SvgDoc& d) {
      Random r(1);
      return Bush(d, FromHex(0x2f8a2c), r);
    });
  };
  book["deco_bush_purple"] = [] {
    return Decoration(160, 1.1, [](SvgDoc& d) {
      Random r(2);
      return Bush(d, FromHex(0x7a3ab0), r);
    });
  };
  book["deco_pine"] = [] {
    return Decoration(160, 1.05, [](SvgDoc& d) {
      return TreeTop(d, FromHex(0x2a7a3a), FromHex(0xffffff), false);
    });
  };
  book["deco_pine_snow"] = [] {
    return Decoration(160, 1.05, [](SvgDoc& d) {
      return TreeTop(d, FromHex(0x2a6a4a), FromHex(0xffffff), true);
    });
  };
  book["deco_cactus"] = [] { return Decoration(112, 1.2, [](SvgDoc& d) { return Cactus(d); }); };
  book["deco_rock"] = [] {
    return Decoration(128, 1.1, [](SvgDoc& d) {
      Random r(3);
      return Rock(d, FromHex(0xb0764a), r);
    });
  };
  book["deco_rock_dark"] = [] {
    return Decoration(128, 1.1, [](SvgDoc& d) {
      Random r(4);
      return Rock(d, FromHex(0x5a4a60), r);
    });
  };
  book["deco_crystal"] = [] {
    return Decoration(160, 1.15, [](SvgDoc& d) { return Crystal(d, FromHex(0xb06ae8)); });
  };
  book["deco_leaf"] = [] {
    return Decoration(256, 1.0, [](SvgDoc& d) {
      // The leaf extends 220 to the right of its stem, so moving it back by 110 centres it in the
      // square.
      return "<g transform=\"translate(-110 0)\">" + Leaf(d, FromHex(0x2e9a3a)) + "</g>";
    });
  };
  book["deco_flower"] = [] {
    return Decoration(64, 1.35,
                      [](SvgDoc&) { return Flower(FromHex(0xff8fb8), FromHex(0xffd84a)); });
  };
  book["deco_cloud"] = [] {
    return Decoration(320, 0.98, [](SvgDoc& d) {
      Random r(5);
      return Cloud(d, r);
    });
  };
  book["deco_thorn"] = [] { return Decoration(96, 1.0, [](SvgDoc& d) { return Thorn(d); }); };
  book["bg_jungle"] = Jungle;
  book["bg_temple"] = Temple;
  book["bg_desert"] = Desert;
  book["bg_ice"] = Ice;
  book["bg_lava"] = Lava;
  book["bg_sky"] = Sky;
  book["bg_menu"] = Menu;
  book["bg_loading"] = Loading;
  book["bg_resource"] = Resource;
  // MapStrip needs to know which variant to draw, so it is wrapped; the backgrounds above take no
  // arguments and are stored directly.
  book["map_strip_0"] = [] { return MapStrip(0); };
  book["map_strip_1"] = [] { return MapStrip(1); };
}

}  // namespace artgen
