/*
 * Draws the game's marbles as SVG pictures: a still, a set of rolling frames and a badge icon for
 * each style. A table built once holds the styles, and the recipes keep pointers into it and draw
 * only when they are called. Each drawing appends to the body of one SvgDoc, so the order of the
 * calls is the order of the paint layers. Rolling is imitated by sliding bands of longitude across
 * a disc, while emblem, shading and highlights stay in place.
 */
#include "tools/artgen/Marbles.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Recipes.h"

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) {
  return deg * kPi / 180.0;
}

// Derives the band colour from the light tone; fields not set here keep the defaults of
// MarbleStyle, and the special marbles override them afterwards.
MarbleStyle Basic(const char* name, unsigned light, unsigned base, unsigned dark) {
  MarbleStyle s;
  s.name = name;
  s.light = FromHex(light);
  s.base = FromHex(base);
  s.dark = FromHex(dark);
  s.band = Lighten(s.light, 0.35);
  return s;
}

// The visible part of the sphere between longitudes lam1 < lam2 (degrees, 0 faces the viewer), for
// a sphere turning about its vertical axis: each meridian projects to half an ellipse.
std::string MeridianBand(double cx, double cy, double r, double lam1, double lam2) {
  // Longitudes beyond 90 degrees lie on the far side. A band wholly out of sight ends up with its
  // limits crossed and returns an empty path, which callers skip.
  lam1 = std::max(lam1, -90.0);
  lam2 = std::min(lam2, 90.0);
  if (lam2 - lam1 < 0.5) return {};
  // A meridian's half-ellipse is as wide as the sine of its longitude: with radius 60, longitudes
  // 30 and 90 give 30 and 60.
  const double a1 = r * std::sin(Rad(lam1)), a2 = r * std::sin(Rad(lam2));
  // The first arc runs down and the second back up, so bulging to the right takes sweep 1 for the
  // first but 0 for the second. Swapping them would mirror the edge to the other side of the
  // centre.
  const int s1 = a1 >= 0 ? 1 : 0, s2 = a2 >= 0 ? 0 : 1;
  return "M" + N(cx) + "," + N(cy - r) + " A" + N(std::fabs(a1)) + "," + N(r) + " 0 0 " +
         std::to_string(s1) + " " + N(cx) + "," + N(cy + r) + " A" + N(std::fabs(a2)) + "," + N(r) +
         " 0 0 " + std::to_string(s2) + " " + N(cx) + "," + N(cy - r) + "Z";
}

void DrawEmblem(SvgDoc& doc, Emblem emblem, double cx, double cy, double r) {
  std::ostringstream& b = doc.body();
  // Emblems are laid out for a marble of radius 60 and scaled from there; the icon's radius of 39
  // gives 0.65.
  const double k = r / 60.0;
  auto P = [&](double x, double y) { return N(cx + x * k) + "," + N(cy + y * k); };
  switch (emblem) {
    case Emblem::None:
      break;
    case Emblem::Boom: {
      // A flaring star: the blast waiting inside.
      std::string d = "M";
      for (int i = 0; i < 16; ++i) {
        // Starts at the top and alternates tips and notches. Every fourth corner keeps its full
        // length, so four tips reach 38 and the four between them about 32.7.
        const double a = Rad(i * 22.5 - 90),
                     rr = (i % 2 == 0 ? 38.0 : 17.0) * (i % 4 == 0 ? 1.0 : 0.86);
        d += P(rr * std::cos(a), rr * std::sin(a)) + (i == 15 ? "Z" : " L");
      }
      // The glow has faded to nothing at 42, inside the circle of 44 that carries it, so no hard
      // edge shows.
      const std::string glow = doc.RadialUser(cx, cy, 42 * k,
                                              {{0, FromHex(0xfff7c2), 0.95},
                                               {0.45, FromHex(0xffb020), 0.7},
                                               {1, FromHex(0xff5a00), 0}});
      b << "<circle cx=\"" << N(cx) << "\" cy=\"" << N(cy) << "\" r=\"" << N(44 * k) << "\" fill=\""
        << glow << "\"/>\n";
      const std::string fill = doc.RadialUser(
          cx, cy, 38 * k,
          {{0, FromHex(0xffffff)}, {0.35, FromHex(0xffe45c)}, {1, FromHex(0xff7a00)}});
      b << "<path d=\"" << d << "\" fill=\"" << fill << "\" stroke=\"" << Hex(FromHex(0x7a1a00))
        << "\" stroke-width=\"" << N(2.2 * k) << "\" stroke-linejoin=\"round\"/>\n";
      break;
    }
    case Emblem::Destroy: {
      const std::string d = "M" + P(8, -40) + " L" + P(-20, 4) + " L" + P(-2, 4) + " L" +
                            P(-10, 40) + " L" + P(22, -8) + " L" + P(3, -8) + " L" + P(14, -40) +
                            "Z";
      const std::string fill = doc.Linear(
          0, 0, 0, 1, {{0, FromHex(0xffffff)}, {0.4, FromHex(0xfff27a)}, {1, FromHex(0xffb300)}});
      b << "<path d=\"" << d << "\" fill=\"" << fill << "\" stroke=\"" << Hex(FromHex(0x0d2f5c))
        << "\" stroke-width=\"" << N(3 * k) << "\" stroke-linejoin=\"round\"/>\n";
      break;
    }
    case Emblem::Question: {
      // The anchor centres the text only sideways; the baseline is set 19 units below the centre
      // to balance the glyph's height. Painting the stroke first keeps the outline from eating
      // into the fill.
      b << "<text x=\"" << N(cx) << "\" y=\"" << N(cy + 19 * k)
        << "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" "
        << "font-size=\"" << N(58 * k)
        << "\" text-anchor=\"middle\" fill=\"#f4f1ea\" stroke=\"#3b3f47\" stroke-width=\""
        << N(2.5 * k) << "\" paint-order=\"stroke\">?</text>\n";
      break;
    }
  }
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers to its entries stay valid.
const std::vector<MarbleStyle>& MarbleStyles() {
  static const std::vector<MarbleStyle> styles = [] {
    std::vector<MarbleStyle> v;
    v.push_back(Basic("red", 0xff8f73, 0xe5262a, 0x7d0a10));
    v.push_back(Basic("orange", 0xffd08a, 0xff8a12, 0x9e4400));
    v.push_back(Basic("yellow", 0xfff7ae, 0xffd21a, 0xa87a00));
    v.push_back(Basic("green", 0xbaf79c, 0x3cc32a, 0x135f10));
    v.push_back(Basic("blue", 0xaedaff, 0x2b8cff, 0x0a3592));
    v.push_back(Basic("indigo", 0xb1b4ff, 0x4a3fd0, 0x1a145e));
    v.push_back(Basic("violet", 0xf6b0ff, 0xc23ad8, 0x5e0a72));

    MarbleStyle boom = Basic("boom", 0x6f6a78, 0x34303c, 0x0c0a10);
    boom.band = FromHex(0xff6a1a);
    boom.bandOpacity = 0.55;
    boom.bandWidth = 9.0;
    // The roll repeats without a jump only if kLoopTurn is a whole multiple of this period.
    boom.bandPeriod = 45.0;
    boom.emblem = Emblem::Boom;
    v.push_back(boom);

    MarbleStyle destroy = Basic("destroy", 0xf2fbff, 0x8fb6d6, 0x284a6e);
    destroy.band = FromHex(0x5fe3ff);
    destroy.bandOpacity = 0.45;
    destroy.bandWidth = 14.0;
    destroy.bandPeriod = 45.0;
    destroy.emblem = Emblem::Destroy;
    v.push_back(destroy);

    MarbleStyle uni = Basic("unicolor", 0xffffff, 0xf2f2f2, 0x5a4a6a);
    uni.rainbow = {FromHex(0xff3b3b), FromHex(0xff9a1f), FromHex(0xffe12b), FromHex(0x4fd13a),
                   FromHex(0x2f95ff), FromHex(0x5746e0), FromHex(0xd24ee6)};
    // Seven colours side by side fill exactly one loop turn, so the last frame leads back into the
    // first.
    uni.bandWidth = kLoopTurn / 7;
    uni.bandPeriod = kLoopTurn;
    v.push_back(uni);

    MarbleStyle unknown = Basic("unknown", 0xd9dde3, 0x8d939c, 0x3b3f47);
    unknown.band = FromHex(0xffffff);
    unknown.bandOpacity = 0.14;
    unknown.emblem = Emblem::Question;
    v.push_back(unknown);
    return v;
  }();
  return styles;
}

void DrawMarble(SvgDoc& doc, const MarbleStyle& s, int frame, double cx, double cy, double r) {
  std::ostringstream& b = doc.body();
  // Left without its closing bracket so that each layer can add its own fill or stroke to the same
  // circle.
  const std::string circle = "<circle cx=\"" + N(cx) + "\" cy=\"" + N(cy) + "\" r=\"" + N(r) + "\"";
  const std::string clip = doc.Clip(circle + "/>");

  // Body: lit from the upper left.
  const std::string body =
      doc.Radial(0.4, 0.36, 0.72, {{0, s.light}, {0.42, s.base}, {1, s.dark}}, 0.36, 0.3);
  b << circle << " fill=\"" << body << "\"/>\n";

  // Rolling surface: bands of longitude moving toward +x frame by frame.
  b << "<g clip-path=\"" << clip << "\">\n";
  const double shift = kLoopTurn * frame / kRollFrames;
  if (!s.rainbow.empty()) {
    const int n = static_cast<int>(s.rainbow.size());
    // Starting two full sets to the left keeps the left side covered as the shift pushes bands to
    // the right.
    for (int i = -2 * n; i <= 2 * n; ++i) {
      const double lam1 = -90.0 + shift + i * s.bandWidth;
      // The extra 0.6 degrees run under the next band, which is painted later, and hide hairline
      // gaps between neighbours.
      const std::string d = MeridianBand(cx, cy, r, lam1, lam1 + s.bandWidth + 0.6);
      if (d.empty()) continue;
      // The remainder of a negative number is negative in C++, so n is added before the second
      // one: with seven colours, -1 becomes 6.
      const Rgb c = s.rainbow[static_cast<std::size_t>(((i % n) + n) % n)];
      b << "<path d=\"" << d << "\" fill=\"" << Hex(c) << "\"/>\n";
    }
  } else {
    // With a period of 45 the bands start at -270 to 90 degrees in frame 0, which leaves spare
    // ones on the left to roll into view.
    for (int i = -4; i <= 4; ++i) {
      const double lam1 = -90.0 + shift + i * s.bandPeriod;
      const std::string d = MeridianBand(cx, cy, r, lam1, lam1 + s.bandWidth);
      if (d.empty()) continue;
      b << "<path d=\"" << d << "\" fill=\"" << Hex(s.band) << "\" fill-opacity=\""
        << N(s.bandOpacity) << "\"/>\n";
    }
  }
  b << "</g>\n";

  // Drawn outside the rolling group, so it does not move with the frame, and before the shading,
  // so it is darkened towards the rim like the surface.
  DrawEmblem(doc, s.emblem, cx, cy, r);

  // Sphere shading over everything painted on the surface, then a soft reflected light at the lower
  // right.
  const std::string shade = doc.Radial(
      0.42, 0.38, 0.68,
      {{0, s.dark, 0}, {0.62, s.dark, 0.05}, {0.88, s.dark, 0.42}, {1, Darken(s.dark, 0.4), 0.75}});
  b << circle << " fill=\"" << shade << "\"/>\n";
  const std::string rim = doc.Radial(0.72, 0.82, 0.42, {{0, s.light, 0.45}, {1, s.light, 0}});
  // The tilted ellipse would reach past the marble's edge, so it reuses the clip.
  b << "<g clip-path=\"" << clip << "\"><ellipse cx=\"" << N(cx + 0.3 * r) << "\" cy=\""
    << N(cy + 0.5 * r) << "\" rx=\"" << N(0.55 * r) << "\" ry=\"" << N(0.32 * r)
    << "\" transform=\"rotate(-35 " << N(cx + 0.3 * r) << " " << N(cy + 0.5 * r) << ")\" fill=\""
    << rim << "\"/></g>\n";

  // Gloss: a large soft window highlight and a sharp glint.
  const std::string gloss =
      doc.Linear(0, 0, 0, 1, {{0, FromHex(0xffffff), 0.92}, {1, FromHex(0xffffff), 0.08}});
  b << "<ellipse cx=\"" << N(cx - 0.3 * r) << "\" cy=\"" << N(cy - 0.42 * r) << "\" rx=\""
    << N(0.42 * r) << "\" ry=\"" << N(0.25 * r) << "\" transform=\"rotate(-32 " << N(cx - 0.3 * r)
    << " " << N(cy - 0.42 * r) << ")\" fill=\"" << gloss << "\"/>\n";
  b << "<ellipse cx=\"" << N(cx + 0.5 * r) << "\" cy=\"" << N(cy + 0.46 * r) << "\" rx=\""
    << N(0.11 * r) << "\" ry=\"" << N(0.06 * r) << "\" transform=\"rotate(-45 " << N(cx + 0.5 * r)
    << " " << N(cy + 0.46 * r) << ")\" fill=\"#ffffff\" fill-opacity=\"0.55\"/>\n";
  // Half of this stroke lies outside the circle: radius 61 reaches about 62.5, which still fits
  // the 64 available in a 128 picture.
  b << circle << " fill=\"none\" stroke=\"" << Hex(Darken(s.dark, 0.25))
    << "\" stroke-opacity=\"0.85\" stroke-width=\"" << N(r * 0.05) << "\"/>\n";
}

void AddMarbleRecipes(RecipeBook& book) {
  for (const MarbleStyle& style : MarbleStyles()) {
    // The recipes run after this loop has ended; the pointer refers to the static table and not to
    // anything local.
    const MarbleStyle* s = &style;
    // The plain name shows the same picture as frame 0.
    book["marble_" + s->name] = [s] {
      SvgDoc doc(128, 128);
      DrawMarble(doc, *s, 0, 64, 64, 61);
      return doc.Text();
    };
    for (int f = 0; f < kRollFrames; ++f) {
      book["marble_" + s->name + "_" + std::to_string(f)] = [s, f] {
        SvgDoc doc(128, 128);
        DrawMarble(doc, *s, f, 64, 64, 61);
        return doc.Text();
      };
    }
    // Loading-scene colour icon: the marble on a white badge with a soft drop shadow.
    book["color_icon_" + s->name] = [s] {
      SvgDoc doc(112, 112);
      std::ostringstream& b = doc.body();
      const std::string shadow =
          doc.Radial(0.5, 0.5, 0.5, {{0.7, FromHex(0x000000), 0.35}, {1, FromHex(0x000000), 0}});
      // Centred 5 pixels below the badge, the shadow shows beneath it and ends exactly at the
      // picture's lower edge, 60 + 52 = 112.
      b << "<circle cx=\"56\" cy=\"60\" r=\"52\" fill=\"" << shadow << "\"/>\n";
      const std::string ring =
          doc.Linear(0, 0, 0, 1, {{0, FromHex(0xffffff)}, {1, FromHex(0xe3d6bd)}});
      b << "<circle cx=\"56\" cy=\"55\" r=\"48\" fill=\"" << ring
        << "\" stroke=\"#8a6a3a\" stroke-width=\"3\"/>\n";
      DrawMarble(doc, *s, 0, 56, 55, 39);
      return doc.Text();
    };
  }
}

}  // namespace artgen
