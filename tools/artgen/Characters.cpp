// The shooter mascot (a temple frog seen from above, facing down the picture), its stone table, and
// the boss.
#include <cmath>
#include <string>
#include <vector>

#include "tools/artgen/Recipes.h"
#include "tools/artgen/Svg.h"

namespace artgen {

namespace {

// Plain input to Frog. A default-made pose is the resting frog: eyes open, pupils 5 px down, a
// closed smile. FrogAnimations therefore sets just the fields in which a frame differs, and a
// changed default here shows up in each animation that leaves that field alone.
struct FrogPose {
  double breathe = 0;  // 0..1 body swell
  double eyeOpen = 1;  // 1 open, 0 shut
  double lookX = 0;    // pupil offset, pixels
  // Positive moves the pupil down the picture, towards the mouth, because SVG's y axis grows
  // downwards.
  double lookY = 5;
  double mouthOpen = 0;  // 0 smile, 1 wide yawn
  double cheekL = 0;     // puffed cheeks 0..1
  double cheekR = 0;
  double bubble = 0;    // candy bubble radius, pixels
  double tongue = 0;    // tongue length, pixels
  // Takes effect only while tongue is above 0, since Frog draws the fly inside the tongue branch.
  bool fly = false;     // a fly caught on the tongue tip
  double headTurn = 0;  // degrees
};

const Rgb kFrogLight = FromHex(0xa8ef6a);
const Rgb kFrogBase = FromHex(0x4cbf3a);
const Rgb kFrogDark = FromHex(0x1d6b2a);
const Rgb kFrogLine = FromHex(0x134a1c);

// Returns a fragment rather than writing to a document, so the caller decides where it sits in the
// paint order. At angle 0 the toes point up the picture.
std::string Foot(double x, double y, double angle, double size, const std::string& fill) {
  // Three round toes fanned around the given direction, webbed by a soft triangle.
  std::ostringstream o;
  // SVG applies these from right to left: the foot is scaled and turned about its heel at 0,0 and
  // only then moved to x,y. The outline scales too, so size 0.9 thins the 3 px stroke to 2.7.
  o << "<g transform=\"translate(" << N(x) << " " << N(y) << ") rotate(" << N(angle) << ") scale("
    << N(size) << ")\">";
  o << "<path d=\"M0,0 L-16,-24 Q0,-32 16,-24 Z\" fill=\"" << fill << "\" stroke=\""
    << Hex(kFrogLine) << "\" stroke-width=\"3\" stroke-linejoin=\"round\"/>";
  // Toes land at x -15, 0 and 15, the middle one 5 further out. Drawing them after the web hides
  // its edge beneath them.
  for (int t = -1; t <= 1; ++t) {
    o << "<circle cx=\"" << N(t * 15.0) << "\" cy=\"" << N(t == 0 ? -30.0 : -25.0)
      << "\" r=\"7\" fill=\"" << fill << "\" stroke=\"" << Hex(kFrogLine)
      << "\" stroke-width=\"3\"/>";
  }
  o << "</g>";
  return o.str();
}

// Draws in the coordinates of the group open at the time of the call, so the eyes turn with the
// head. The skin fill is passed in to make the socket and the lid match the head.
void Eye(SvgDoc& doc, double cx, double cy, const FrogPose& p, const std::string& skin) {
  std::ostringstream& b = doc.body();
  b << "<circle cx=\"" << N(cx) << "\" cy=\"" << N(cy) << "\" r=\"37\" fill=\"" << skin
    << "\" stroke=\"" << Hex(kFrogLine) << "\" stroke-width=\"4\"/>\n";
  // Left without its closing "/>" on purpose: the same circle is finished once as the visible
  // eyeball and once as the clip shape, so the two can't drift apart.
  const std::string ball = "<circle cx=\"" + N(cx) + "\" cy=\"" + N(cy + 3) + "\" r=\"27\"";
  const std::string white =
      doc.Radial(0.45, 0.35, 0.7, {{0, FromHex(0xffffff)}, {1, FromHex(0xdfe8e0)}});
  b << ball << " fill=\"" << white << "\" stroke=\"" << Hex(kFrogLine)
    << "\" stroke-width=\"3\"/>\n";
  // Keeps the pupil and lid inside the ball. The lid shape below is wider than the ball and relies
  // on this to be trimmed to a round edge.
  const std::string clip = doc.Clip(ball + "/>");
  b << "<g clip-path=\"" << clip << "\">";
  // The 3 repeats the ball's own downward shift, so a zero look offset centres the pupil in the
  // ball.
  const double px = cx + p.lookX, py = cy + 3 + p.lookY;
  b << "<ellipse cx=\"" << N(px) << "\" cy=\"" << N(py)
    << "\" rx=\"15\" ry=\"16\" fill=\"#1b1b24\"/>";
  b << "<circle cx=\"" << N(px - 5) << "\" cy=\"" << N(py - 6) << "\" r=\"5.5\" fill=\"#ffffff\"/>";
  b << "<circle cx=\"" << N(px + 6) << "\" cy=\"" << N(py + 5)
    << "\" r=\"2.5\" fill=\"#ffffff\" fill-opacity=\"0.8\"/>";
  // The ball runs from cy - 24 to cy + 30, a height of 54. With eyeOpen 0.5 the edge is at cy + 3,
  // its middle; with 0.12 it is at about cy + 23.5, leaving a slit.
  if (p.eyeOpen < 1.0) {
    // The lid comes down from the top (the back of the head).
    const double edge = cy + 3 - 27 + 54 * (1.0 - p.eyeOpen);
    // The top and sides lie outside the ball, where the clip hides their stroke, so only the lower
    // edge shows as a line. That curve ends at edge - 6 with its control point at edge + 6, which
    // puts its middle exactly on edge.
    b << "<path d=\"M" << N(cx - 30) << "," << N(cy - 30) << " L" << N(cx + 30) << "," << N(cy - 30)
      << " L" << N(cx + 30) << "," << N(edge - 6) << " Q" << N(cx) << "," << N(edge + 6) << " "
      << N(cx - 30) << "," << N(edge - 6) << " Z\" fill=\"" << skin << "\" stroke=\""
      << Hex(kFrogLine) << "\" stroke-width=\"3\"/>";
  }
  b << "</g>\n";
}

// Builds the picture back to front: shadow, limbs, body, head, cheeks, mouth, tongue, bubble,
// eyes. SVG paints in document order, so moving a block changes what covers what. Two nested
// groups carry the motion: the outer one swells, the inner one turns the head.
std::string Frog(const FrogPose& p) {
  SvgDoc doc(320, 320);
  std::ostringstream& b = doc.body();
  const std::string skin =
      doc.Radial(0.38, 0.3, 0.8, {{0, kFrogLight}, {0.5, kFrogBase}, {1, kFrogDark}});
  const std::string limb = doc.Linear(0, 0, 1, 1, {{0, kFrogBase}, {1, kFrogDark}});
  const std::string shadow =
      doc.Radial(0.5, 0.5, 0.5, {{0.55, FromHex(0x000000), 0.32}, {1, FromHex(0x000000), 0}});
  // Written before the breathing group opens, so the shadow keeps its size while the frog swells.
  b << "<ellipse cx=\"160\" cy=\"170\" rx=\"150\" ry=\"146\" fill=\"" << shadow << "\"/>\n";

  // The pair of translates holds 160,150 still while the rest grows around it. At breathe 1 the
  // scale is 1.03, so a point at y 250 moves to 253.
  const double s = 1.0 + 0.03 * p.breathe;
  b << "<g transform=\"translate(160 150) scale(" << N(s) << ") translate(-160 -150)\">\n";
  // Back legs, folded at the top corners; front feet at the bottom corners.
  for (int side = 0; side < 2; ++side) {
    // Limbs are written for the left side only; the second pass maps x to 320 - x, so the foot at
    // x 30 appears at 290.
    b << "<g" << (side ? " transform=\"translate(320 0) scale(-1 1)\"" : "") << ">";
    b << "<ellipse cx=\"34\" cy=\"92\" rx=\"16\" ry=\"42\" transform=\"rotate(8 34 92)\" fill=\""
      << limb << "\" stroke=\"" << Hex(kFrogLine) << "\" stroke-width=\"4\"/>";
    // 180 would point the toes straight down the picture; the extra 16 degrees splay them
    // outwards. The thigh is drawn next and overlaps the folded leg.
    b << Foot(30, 132, 196, 1.0, Hex(Mix(kFrogBase, kFrogDark, 0.3)));
    b << "<ellipse cx=\"68\" cy=\"64\" rx=\"44\" ry=\"26\" transform=\"rotate(30 68 64)\" fill=\""
      << limb << "\" stroke=\"" << Hex(kFrogLine) << "\" stroke-width=\"4\"/>";
    b << "<ellipse cx=\"76\" cy=\"236\" rx=\"14\" ry=\"30\" transform=\"rotate(35 76 236)\" fill=\""
      << limb << "\" stroke=\"" << Hex(kFrogLine) << "\" stroke-width=\"4\"/>";
    b << Foot(62, 258, 205, 0.9, Hex(Mix(kFrogBase, kFrogDark, 0.2)));
    b << "</g>\n";
  }
  // Body with darker spots and a lighter spine.
  b << "<ellipse cx=\"160\" cy=\"140\" rx=\"102\" ry=\"100\" fill=\"" << skin << "\" stroke=\""
    << Hex(kFrogLine) << "\" stroke-width=\"5\"/>\n";
  // Opacity is 0 at both ends and peaks at 0.55, so the highlight fades into the back at its tips.
  const std::string spine =
      doc.Linear(0, 0, 0, 1, {{0, kFrogLight, 0.0}, {0.4, kFrogLight, 0.55}, {1, kFrogLight, 0}});
  b << "<ellipse cx=\"160\" cy=\"105\" rx=\"20\" ry=\"58\" fill=\"" << spine << "\"/>\n";
  // Each row is x, y, radius. The spots aren't clipped, so a new one must fit within the body
  // ellipse or it will spill over the outline.
  const double spots[][3] = {
      {116, 92, 15}, {204, 84, 11}, {196, 126, 8}, {110, 132, 8}, {150, 64, 7}};
  for (const auto& sp : spots) {
    b << "<circle cx=\"" << N(sp[0]) << "\" cy=\"" << N(sp[1]) << "\" r=\"" << N(sp[2])
      << "\" fill=\"" << Hex(kFrogDark) << "\" fill-opacity=\"0.45\"/>\n";
  }

  // Head (turns as one piece).
  b << "<g transform=\"rotate(" << N(p.headTurn) << " 160 200)\">\n";
  // From here to the closing tags after the eyes, everything is inside the head group and turns
  // with it, tongue and bubble included.
  b << "<ellipse cx=\"160\" cy=\"204\" rx=\"100\" ry=\"66\" fill=\"" << skin << "\" stroke=\""
    << Hex(kFrogLine) << "\" stroke-width=\"5\"/>\n";
  // A golden temple gem on the brow.
  const std::string gold = doc.Linear(
      0, 0, 0, 1, {{0, FromHex(0xfff1a0)}, {0.5, FromHex(0xffc22e)}, {1, FromHex(0xc77800)}});
  b << "<path d=\"M160,170 L172,184 L160,198 L148,184 Z\" fill=\"" << gold
    << "\" stroke=\"#7a4a00\" stroke-width=\"3\" "
    << "stroke-linejoin=\"round\"/><circle cx=\"160\" cy=\"184\" r=\"5\" fill=\"#e8324a\" "
       "stroke=\"#7a1020\" stroke-width=\"1.5\"/>\n";
  // Cheeks: blush, and a puff when chewing or blowing.
  for (int side = 0; side < 2; ++side) {
    const double cx = side ? 226 : 94, puff = side ? p.cheekR : p.cheekL;
    // A puff of 0 draws nothing. Above that the cheek starts at radius 12 and also slides
    // outwards: 0.2 gives radius 14.8, and 1 gives radius 26 with a 6 px shift.
    if (puff > 0) {
      const std::string cheek =
          doc.Radial(0.4, 0.35, 0.7, {{0, Lighten(kFrogLight, 0.2)}, {1, kFrogBase}});
      b << "<circle cx=\"" << N(cx + (side ? 6 : -6) * puff) << "\" cy=\"230\" r=\""
        << N(12 + 14 * puff) << "\" fill=\"" << cheek << "\" stroke=\"" << Hex(kFrogLine)
        << "\" stroke-width=\"3\"/>\n";
    }
    // Drawn after the puff so the blush stays visible on a swollen cheek.
    b << "<ellipse cx=\"" << N(cx + (side ? -4 : 4))
      << "\" cy=\"236\" rx=\"15\" ry=\"8\" fill=\"#ff7b8a\" fill-opacity=\"0.55\"/>\n";
  }
  // Mouth at the front.
  if (p.mouthOpen < 0.05 && p.tongue <= 0 && p.bubble <= 0) {
    // The closed smile needs the tongue and bubble to be absent as well, since both need an
    // opening to come out of.
    b << "<path d=\"M116,240 Q160,268 204,240\" fill=\"none\" stroke=\"" << Hex(kFrogLine)
      << "\" stroke-width=\"6\" stroke-linecap=\"round\"/>\n";
  } else if (p.bubble > 0 && p.mouthOpen < 0.2) {
    // Small pursed lips for blowing. A bubble with mouthOpen at 0.2 or more falls through to the
    // open mouth instead.
    b << "<ellipse cx=\"160\" cy=\"252\" rx=\"13\" ry=\"9\" fill=\"#8a2436\" stroke=\""
      << Hex(kFrogLine) << "\" stroke-width=\"4\"/>\n";
  } else {
    // mouthOpen 1 gives radii 44 and 30. The centre drops by a fifth of ry, so the mouth opens
    // more downwards than upwards: here from y 222 to 282 less the 6 px shift back, that is 228
    // less 6 to 282.
    const double rx = 30 + 14 * p.mouthOpen, ry = 6 + 24 * p.mouthOpen;
    b << "<ellipse cx=\"160\" cy=\"" << N(246 + ry * 0.2) << "\" rx=\"" << N(rx) << "\" ry=\""
      << N(ry) << "\" fill=\"#8a2436\" stroke=\"" << Hex(kFrogLine) << "\" stroke-width=\"5\"/>\n";
    // The tongue inside the mouth reaches 246 + 1.1 * ry, just short of the lower lip at 246 + 1.2
    // * ry, whatever the opening.
    b << "<ellipse cx=\"160\" cy=\"" << N(246 + ry * 0.75) << "\" rx=\"" << N(rx * 0.55)
      << "\" ry=\"" << N(ry * 0.35) << "\" fill=\"#ff7f96\"/>\n";
  }
  if (p.tongue > 0) {
    // The length counts from y 252, inside the mouth. At 40 the tip is at 292 and its round end
    // reaches 305; the picture is 320 high, which limits how far a longer tongue can go.
    const double tip = 252 + p.tongue;
    b << "<path d=\"M152,250 L152," << N(tip) << " L168," << N(tip)
      << " L168,250 Z\" fill=\"#ff6f8e\" stroke=\"#a8324e\" "
      << "stroke-width=\"3\"/>\n<circle cx=\"160\" cy=\"" << N(tip)
      << "\" r=\"13\" fill=\"#ff6f8e\" stroke=\"#a8324e\" "
      << "stroke-width=\"3\"/>\n<line x1=\"160\" y1=\"256\" x2=\"160\" y2=\"" << N(tip - 6)
      << "\" stroke=\"#d8486a\" stroke-width=\"2\" stroke-linecap=\"round\"/>\n";
    if (p.fly) {
      // Hangs the fly 6 px past the tip. Its wings come first so that the body covers their roots.
      const double fy = tip + 6;
      b << "<ellipse cx=\"150\" cy=\"" << N(fy - 4)
        << "\" rx=\"9\" ry=\"5\" transform=\"rotate(-30 150 " << N(fy - 4)
        << ")\" fill=\"#dff3ff\" fill-opacity=\"0.85\" stroke=\"#7a8ea0\" stroke-width=\"1.5\"/>"
        << "<ellipse cx=\"170\" cy=\"" << N(fy - 4)
        << "\" rx=\"9\" ry=\"5\" transform=\"rotate(30 170 " << N(fy - 4)
        << ")\" fill=\"#dff3ff\" fill-opacity=\"0.85\" stroke=\"#7a8ea0\" stroke-width=\"1.5\"/>"
        << "<ellipse cx=\"160\" cy=\"" << N(fy) << "\" rx=\"7\" ry=\"9\" fill=\"#2b2b35\"/>"
        << "<circle cx=\"157\" cy=\"" << N(fy + 6)
        << "\" r=\"2.2\" fill=\"#e03030\"/><circle cx=\"163\" cy=\"" << N(fy + 6)
        << "\" r=\"2.2\" fill=\"#e03030\"/>\n";
    }
  }
  if (p.bubble > 0) {
    // Placing the centre 0.85 of a radius below y 256 keeps the top of the bubble overlapping the
    // lips at any size. At radius 30 the bottom is at 311.5, close to the picture's edge at 320.
    const double by = 256 + p.bubble * 0.85;
    const std::string gum = doc.Radial(0.38, 0.32, 0.75,
                                       {{0, FromHex(0xffe0f0), 0.95},
                                        {0.5, FromHex(0xff8fcb), 0.9},
                                        {1, FromHex(0xe0509a), 0.92}});
    b << "<circle cx=\"160\" cy=\"" << N(by) << "\" r=\"" << N(p.bubble) << "\" fill=\"" << gum
      << "\" stroke=\"#b0306e\" stroke-width=\"3\"/>\n<ellipse cx=\"" << N(160 - p.bubble * 0.35)
      << "\" cy=\"" << N(by - p.bubble * 0.4) << "\" rx=\"" << N(p.bubble * 0.28) << "\" ry=\""
      << N(p.bubble * 0.16) << "\" fill=\"#ffffff\" fill-opacity=\"0.8\"/>\n";
  }
  // The eyes come last in the head group so nothing on the face covers them. Both get the same
  // pose, so they look and blink together.
  Eye(doc, 108, 168, p, skin);
  Eye(doc, 212, 168, p, skin);
  b << "</g>\n</g>\n";
  return doc.Text();
}

// The name is the stem of the recipe keys, and a frame's index in the vector becomes its number,
// so reordering frames changes which picture each key yields. The pointer isn't owned; string
// literals, as used here, live as long as the program.
struct FrogAnimation {
  const char* name;
  std::vector<FrogPose> frames;
};

// Builds six animations of four frames each. Each block fills its own local animation and copies
// it into the result; the parallel arrays in a block are indexed by frame and must keep four
// entries.
std::vector<FrogAnimation> FrogAnimations() {
  std::vector<FrogAnimation> all;
  {
    FrogAnimation a{"shooter_none", {}};
    // Rises and falls again, so going from the last frame back to the first is a half step like
    // the others.
    const double breathe[] = {0, 0.5, 1, 0.5};
    for (int i = 0; i < 4; ++i) {
      FrogPose p;
      p.breathe = breathe[i];
      // The blink falls on one frame only, leaving a thin slit of eye.
      if (i == 3) p.eyeOpen = 0.12;
      a.frames.push_back(p);
    }
    all.push_back(a);
  }
  {
    FrogAnimation a{"shooter_ngap", {}};
    // The three arrays peak together at frame 2: mouth widest, eyes almost shut, body fully
    // swollen.
    const double mouth[] = {0.25, 0.6, 1.0, 0.5}, eye[] = {0.8, 0.4, 0.08, 0.45},
                 breathe[] = {0.3, 0.7, 1, 0.6};
    for (int i = 0; i < 4; ++i) {
      FrogPose p;
      p.mouthOpen = mouth[i];
      p.eyeOpen = eye[i];
      p.breathe = breathe[i];
      p.lookY = 2;
      a.frames.push_back(p);
    }
    all.push_back(a);
  }
  {
    FrogAnimation a{"shooter_nhai", {}};
    // The cheeks trade volume, adding up to 1.2 in each frame, so the food seems to pass from side
    // to side. The mouth values stay above 0.05, which keeps Frog off the closed smile.
    const double l[] = {1, 0.6, 0.2, 0.6}, r[] = {0.2, 0.6, 1, 0.6}, m[] = {0.12, 0.25, 0.12, 0.25};
    for (int i = 0; i < 4; ++i) {
      FrogPose p;
      p.cheekL = l[i];
      p.cheekR = r[i];
      p.mouthOpen = m[i];
      p.eyeOpen = 0.75;
      a.frames.push_back(p);
    }
    all.push_back(a);
  }
  {
    FrogAnimation a{"shooter_thoi_keo", {}};
    // mouthOpen is left at 0, so Frog picks the pursed lips for all four sizes.
    const double bubble[] = {8, 16, 24, 30}, cheek[] = {0.7, 0.8, 0.9, 0.9},
                 eye[] = {1, 1, 0.8, 0.6};
    for (int i = 0; i < 4; ++i) {
      FrogPose p;
      p.bubble = bubble[i];
      p.cheekL = p.cheekR = cheek[i];
      p.eyeOpen = eye[i];
      p.lookY = 9;
      a.frames.push_back(p);
    }
    all.push_back(a);
  }
  {
    FrogAnimation a{"shooter_chop_cai_gi_do_an", {}};
    // Frame 0 has no tongue yet, just an open mouth; it then shoots out to 40 and is half drawn
    // back at 20.
    const double tongue[] = {0, 24, 40, 20}, mouth[] = {0.35, 0.5, 0.5, 0.35};
    for (int i = 0; i < 4; ++i) {
      FrogPose p;
      p.tongue = tongue[i];
      p.mouthOpen = mouth[i];
      // The fly appears when the tongue is longest and stays on it while it pulls back.
      p.fly = i >= 2;
      p.lookY = 9;
      a.frames.push_back(p);
    }
    all.push_back(a);
  }
  {
    FrogAnimation a{"shooter_thay_di_thay_ve", {}};
    // Pupils and head move in the same frames and both pass through the centre in frames 1 and 3,
    // which makes those two pictures alike.
    const double look[] = {-10, 0, 10, 0}, turn[] = {-7, 0, 7, 0};
    for (int i = 0; i < 4; ++i) {
      FrogPose p;
      p.lookX = look[i];
      p.headTurn = turn[i];
      a.frames.push_back(p);
    }
    all.push_back(a);
  }
  return all;
}

// Takes no input, so it gives the same picture each time. Layers go from the outside in, and each
// smaller disc covers the inner edge of what lies beneath it.
std::string ShooterTable() {
  SvgDoc doc(400, 400);
  std::ostringstream& b = doc.body();
  const std::string shadow =
      doc.Radial(0.5, 0.5, 0.5, {{0.8, FromHex(0x000000), 0.35}, {1, FromHex(0x000000), 0}});
  b << "<circle cx=\"200\" cy=\"208\" r=\"196\" fill=\"" << shadow << "\"/>\n";
  const std::string outer = doc.Radial(
      0.42, 0.36, 0.7, {{0, FromHex(0xd9cdb0)}, {0.7, FromHex(0xa8977a)}, {1, FromHex(0x6e604c)}});
  b << "<circle cx=\"200\" cy=\"200\" r=\"184\" fill=\"" << outer
    << "\" stroke=\"#4a3f31\" stroke-width=\"6\"/>\n";
  // Carved blocks around the rim.
  for (int i = 0; i < 16; ++i) {
    // 16 steps of 22.5 degrees make a full turn. With y growing downwards, i = 4 is 90 degrees and
    // lands at the bottom, its line running from y 350 to 382.
    const double a = i * 22.5 * 3.14159265358979 / 180.0;
    const double x1 = 200 + 150 * std::cos(a), y1 = 200 + 150 * std::sin(a);
    const double x2 = 200 + 182 * std::cos(a), y2 = 200 + 182 * std::sin(a);
    b << "<line x1=\"" << N(x1) << "\" y1=\"" << N(y1) << "\" x2=\"" << N(x2) << "\" y2=\"" << N(y2)
      << "\" stroke=\"#5e503e\" stroke-width=\"4\" stroke-linecap=\"round\" "
         "stroke-opacity=\"0.7\"/>\n";
    // 0.196 radians is about 11.25 degrees, half a step, so each stud sits midway between two
    // lines; radius 166 is midway along them. A different block count needs both this offset and
    // the 22.5 changed.
    const double gx = 200 + 166 * std::cos(a + 0.196), gy = 200 + 166 * std::sin(a + 0.196);
    b << "<circle cx=\"" << N(gx) << "\" cy=\"" << N(gy)
      << "\" r=\"5\" fill=\"#f2c94c\" stroke=\"#8a6100\" stroke-width=\"2\"/>\n";
  }
  const std::string inner = doc.Radial(
      0.45, 0.4, 0.7, {{0, FromHex(0xf1e7cf)}, {0.8, FromHex(0xc9b994)}, {1, FromHex(0x9a8a6c)}});
  // With its stroke this disc reaches radius 150.5, just covering the inner ends of the rim lines.
  b << "<circle cx=\"200\" cy=\"200\" r=\"148\" fill=\"" << inner
    << "\" stroke=\"#5e503e\" stroke-width=\"5\"/>\n";
  b << "<circle cx=\"200\" cy=\"200\" r=\"122\" fill=\"none\" stroke=\"#b49a62\" "
       "stroke-width=\"3\" stroke-dasharray=\"14 10\"/>\n";
  // Moss on the lower left of the rim.
  const std::string moss =
      doc.Radial(0.5, 0.5, 0.5, {{0, FromHex(0x6cbf3a), 0.85}, {1, FromHex(0x3f8a22), 0}});
  b << "<ellipse cx=\"82\" cy=\"300\" rx=\"60\" ry=\"34\" transform=\"rotate(40 82 300)\" fill=\""
    << moss << "\"/>\n";
  // A second, smaller patch on the opposite side of the rim, sharing the first one's gradient.
  b << "<ellipse cx=\"318\" cy=\"96\" rx=\"44\" ry=\"22\" transform=\"rotate(40 318 96)\" fill=\""
    << moss << "\"/>\n";
  // Clear in the middle and darker towards the edge, which makes the top look sunken. It goes on
  // last so that it shades the dashed ring too.
  const std::string hollow = doc.Radial(
      0.5, 0.45, 0.55,
      {{0, FromHex(0x000000), 0}, {0.75, FromHex(0x000000), 0.08}, {1, FromHex(0x000000), 0.3}});
  b << "<circle cx=\"200\" cy=\"200\" r=\"146\" fill=\"" << hollow << "\"/>\n";
  return doc.Text();
}

// Input to Boss; the defaults are the calm standing boss, and each frame sets only its
// differences. When dead and hit are both set, dead decides the eyes and mouth, while the white
// flash still depends on hit alone.
struct BossPose {
  // Negative lifts the boss, the opposite sign to footL and footR, where positive is up.
  double bob = 0;
  // Stretch on each axis, multiplied with scale and measured from the ground point, so the feet
  // stay put when the body is squashed.
  double sx = 1, sy = 1;
  double tilt = 0;
  double footL = 0, footR = 0;  // lift in pixels
  double angry = 0;             // 0..1
  bool hit = false;
  bool dead = false;
  double steam = 0;  // 0 none, else puff size
  double scale = 1;
  double opacity = 1;
};

// Paints back to front like Frog. One group carries bob, tilt, stretch and fade; the shadow before
// it and the stars after it are left out of that group, so they don't lean with the body.
std::string Boss(const BossPose& p) {
  SvgDoc doc(256, 256);
  std::ostringstream& b = doc.body();
  // Outline, feet, arms, body and belly derive from this one colour, so anger tints them together.
  // Even at angry 1 the mix goes no further than 0.7.
  const Rgb purple = Mix(FromHex(0x8e44c8), FromHex(0xd8343a), p.angry * 0.7);
  const std::string body = doc.Radial(
      0.38, 0.3, 0.8, {{0, Lighten(purple, 0.45)}, {0.5, purple}, {1, Darken(purple, 0.55)}});
  const Rgb line = Darken(purple, 0.7);
  const std::string shadow =
      doc.Radial(0.5, 0.5, 0.5, {{0.4, FromHex(0x000000), 0.35}, {1, FromHex(0x000000), 0}});
  // Ignores bob and tilt, so it stays on the ground as the boss moves, but shrinks and fades with
  // it: scale 0.45 narrows the radius from 78 to 35.1.
  b << "<ellipse cx=\"128\" cy=\"238\" rx=\"" << N(78 * p.scale) << "\" ry=\"14\" fill=\"" << shadow
    << "\" opacity=\"" << N(p.opacity) << "\"/>\n";
  // Read from right to left: the ground point 128,236 goes to the origin, then come tilt and
  // scale, then the way back. With sy 0.92 the top of the body at y 56 moves to 70.4 while the
  // ground line holds. Bob is added to the first shift, so it is scaled along with the body.
  b << "<g opacity=\"" << N(p.opacity) << "\" transform=\"translate(128 236) scale("
    << N(p.scale * p.sx) << " " << N(p.scale * p.sy) << ") rotate(" << N(p.tilt)
    << ") translate(-128 " << N(-236 + p.bob) << ")\">\n";
  const std::string foot = Hex(Darken(purple, 0.35));
  b << "<ellipse cx=\"92\" cy=\"" << N(222 - p.footL) << "\" rx=\"26\" ry=\"14\" fill=\"" << foot
    << "\" stroke=\"" << Hex(line) << "\" stroke-width=\"4\"/>\n<ellipse cx=\"164\" cy=\""
    << N(222 - p.footR) << "\" rx=\"26\" ry=\"14\" fill=\"" << foot << "\" stroke=\"" << Hex(line)
    << "\" stroke-width=\"4\"/>\n";
  // Arms.
  b << "<ellipse cx=\"42\" cy=\"150\" rx=\"18\" ry=\"30\" transform=\"rotate(25 42 150)\" fill=\""
    << body << "\" stroke=\"" << Hex(line)
    << "\" stroke-width=\"4\"/>\n<ellipse cx=\"214\" cy=\"150\" rx=\"18\" ry=\"30\" "
       "transform=\"rotate(-25 214 150)\" fill=\""
    << body << "\" stroke=\"" << Hex(line) << "\" stroke-width=\"4\"/>\n";
  // Horns.
  const std::string bone = doc.Linear(0, 1, 0, 0, {{0, FromHex(0xd8c9a8)}, {1, FromHex(0xfffaf0)}});
  // Horns precede the body, which then hides their bases.
  b << "<path d=\"M72,86 Q40,60 50,18 Q72,52 100,66 Z\" fill=\"" << bone
    << "\" stroke=\"#6a5a40\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n";
  // The left horn mirrored by hand, x becoming 256 - x; change both paths together.
  b << "<path d=\"M184,86 Q216,60 206,18 Q184,52 156,66 Z\" fill=\"" << bone
    << "\" stroke=\"#6a5a40\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n";
  // Body and belly.
  b << "<path d=\"M128,56 C196,56 214,110 212,156 C210,204 176,226 128,226 C80,226 46,204 44,156 "
       "C42,110 60,56 128,56 Z\" fill=\""
    << body << "\" stroke=\"" << Hex(line) << "\" stroke-width=\"5\"/>\n";
  const std::string belly =
      doc.Radial(0.5, 0.4, 0.6, {{0, Lighten(purple, 0.75)}, {1, Lighten(purple, 0.35)}});
  b << "<ellipse cx=\"128\" cy=\"176\" rx=\"56\" ry=\"42\" fill=\"" << belly << "\"/>\n";
  b << "<path d=\"M96,64 Q128,52 160,64 Q128,74 96,64 Z\" fill=\"#ffffff\" "
       "fill-opacity=\"0.25\"/>\n";
  // Eyes.
  const double ey = 118;
  for (int side = 0; side < 2; ++side) {
    // dir points from each eye towards the middle of the face, +1 on the left and -1 on the right,
    // so one set of offsets serves both sides.
    const double ex = side ? 156 : 100, dir = side ? -1 : 1;
    if (p.dead) {
      b << "<path d=\"M" << N(ex - 12) << "," << N(ey - 12) << " L" << N(ex + 12) << ","
        << N(ey + 12) << " M" << N(ex + 12) << "," << N(ey - 12) << " L" << N(ex - 12) << ","
        << N(ey + 12) << "\" stroke=\"" << Hex(line)
        << "\" stroke-width=\"7\" stroke-linecap=\"round\"/>\n";
    } else if (p.hit) {
      // A chevron with its point towards the nose, giving ">" on the left and "<" on the right,
      // like eyes squeezed shut.
      b << "<path d=\"M" << N(ex - 12 * dir) << "," << N(ey - 12) << " L" << N(ex + 10 * dir) << ","
        << N(ey) << " L" << N(ex - 12 * dir) << "," << N(ey + 12) << "\" fill=\"none\" stroke=\""
        << Hex(line)
        << "\" stroke-width=\"7\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    } else {
      // Iris and slit pupil shift 3 px inwards through dir, but the highlight uses a plain -5,
      // because the light comes from the same side for both eyes.
      b << "<ellipse cx=\"" << N(ex) << "\" cy=\"" << N(ey)
        << "\" rx=\"19\" ry=\"21\" fill=\"#fff7d6\" stroke=\"" << Hex(line)
        << "\" stroke-width=\"4\"/>\n<ellipse cx=\"" << N(ex + 3 * dir) << "\" cy=\"" << N(ey + 3)
        << "\" rx=\"11\" ry=\"13\" fill=\"#ffc21a\"/>\n"
        << "<ellipse cx=\"" << N(ex + 3 * dir) << "\" cy=\"" << N(ey + 3)
        << "\" rx=\"4\" ry=\"10\" fill=\"#1b1020\"/>\n"
        << "<circle cx=\"" << N(ex - 5) << "\" cy=\"" << N(ey - 7)
        << "\" r=\"4\" fill=\"#ffffff\"/>\n";
    }
    // Sits outside the branches above, so brows are drawn in each state. The inner end is lower
    // than the outer by this amount: calm gives y 88 to 96, full anger 81 to 103.
    const double tiltBrow = 8 + 14 * p.angry;
    b << "<path d=\"M" << N(ex - 22 * dir) << "," << N(ey - 26 - tiltBrow * 0.5) << " L"
      << N(ex + 20 * dir) << "," << N(ey - 26 + tiltBrow * 0.5) << "\" stroke=\"" << Hex(line)
      << "\" stroke-width=\"9\" stroke-linecap=\"round\"/>\n";
  }
  // Grinning mouth with fangs.
  if (p.dead) {
    // The control point lies above the ends, so the mouth arches into a frown, with the tongue
    // hanging from one side.
    b << "<path d=\"M96,172 Q128,160 160,172\" fill=\"none\" stroke=\"" << Hex(line)
      << "\" stroke-width=\"6\" stroke-linecap=\"round\"/>\n"
      << "<path d=\"M132,168 Q146,196 156,170\" fill=\"#ff7f96\" stroke=\"" << Hex(line)
      << "\" stroke-width=\"3\"/>\n";
  } else {
    // A hit opens the mouth as far as full anger does. Each curve's middle lies halfway between
    // 160 and its control point: at 14 that is y 176 and 180.4, while at 6 the two almost meet and
    // the mouth shows as a thin line.
    const double open = p.hit ? 14 : 6 + 8 * p.angry;
    b << "<path d=\"M88,160 Q128," << N(178 + open) << " 168,160 Q128," << N(170 + open * 2.2)
      << " 88,160 Z\" fill=\"#3a0f2a\" stroke=\"" << Hex(line)
      << "\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n"
      << "<path d=\"M100,164 L106,180 L112,167 Z M144,167 L150,180 L156,164 Z\" fill=\"#ffffff\" "
         "stroke=\"#6a5a40\" stroke-width=\"1.5\"/>\n";
  }
  // The flash repeats the body path, so an edit to that outline must be made here too. Coming
  // after the face, it also pales the eyes and mouth.
  if (p.hit)
    b << "<path d=\"M128,56 C196,56 214,110 212,156 C210,204 176,226 128,226 C80,226 46,204 44,156 "
         "C42,110 60,56 128,56 Z\" fill=\"#ffffff\" fill-opacity=\"0.35\"/>\n";
  if (p.steam > 0) {
    for (int side = 0; side < 2; ++side) {
      // An x position for the puffs, not the stretch factor of the same name in the pose.
      const double sx = side ? 214 : 42;
      for (int k = 0; k < 3; ++k) {
        // Each further puff is 8 px farther out, higher, larger and fainter. Steam scales both
        // rise and radius: at 0.7 the third puff sits at y 16 with radius 8.4.
        b << "<circle cx=\"" << N(sx + (side ? 1 : -1) * k * 8) << "\" cy=\""
          << N(30 - k * 10 * p.steam) << "\" r=\"" << N((6 + k * 3) * p.steam)
          << "\" fill=\"#ffffff\" fill-opacity=\"" << N(0.85 - k * 0.2) << "\"/>\n";
      }
    }
  }
  b << "</g>\n";
  // The group is closed by now, so the stars keep full opacity and size while the boss shrinks and
  // fades.
  if (p.dead) {
    for (int k = 0; k < 3; ++k) {
      // 2.1 radians is close to a third of a turn, which spaces the three stars evenly on a flat
      // ellipse above the head. Tilt doubles as the clock: each 10 degrees in the dying frames
      // moves them on by half a radian.
      const double a = k * 2.1 + p.tilt * 0.05, x = 128 + 70 * std::cos(a),
                   y = 50 + 16 * std::sin(a);
      b << "<path transform=\"translate(" << N(x) << " " << N(y)
        << ")\" d=\"M0,-10 L3,-3 L10,0 L3,3 L0,10 L-3,3 L-10,0 L-3,-3 Z\" "
        << "fill=\"#ffe45c\" stroke=\"#a87a00\" stroke-width=\"1.5\"/>\n";
    }
  }
  return doc.Text();
}

}  // namespace

// Only registers recipes; nothing is drawn until a stored function is called. Frog keys are the
// animation name plus the frame number, such as "shooter_none_0".
void AddCharacterRecipes(RecipeBook& book) {
  for (const FrogAnimation& a : FrogAnimations()) {
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
      // The copy matters: the vector from FrogAnimations is gone once the loop ends, so a stored
      // function holding a reference into it would dangle.
      const FrogPose pose = a.frames[i];
      book[std::string(a.name) + "_" + std::to_string(i)] = [pose] { return Frog(pose); };
    }
  }
  book["shooter_table"] = [] { return ShooterTable(); };

  // Captures book by reference because the helper is used only during this call, while the stored
  // function takes its own copy of the pose, as each p dies with its loop pass.
  auto add = [&book](const std::string& name, const BossPose& pose) {
    book[name] = [pose] { return Boss(pose); };
  };
  const double bob[] = {0, -3, -5, -3};
  for (int i = 0; i < 4; ++i) {
    BossPose p;
    p.bob = bob[i];
    // Slight narrowing in the odd frames and a small stretch at the top of the bob keep the idle
    // boss from looking rigid.
    p.sx = (i % 2) ? 0.99 : 1.0;
    p.sy = (i == 2) ? 1.015 : 1.0;
    add("boss_idle_" + std::to_string(i), p);
  }
  // The lift array serves both feet, the right one reading it two frames later: left up in frame
  // 0, right up in frame 2. Frames 1 and 3 have both feet down and no tilt.
  const double tilt[] = {-4, 0, 4, 0}, lift[] = {12, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    BossPose p;
    p.tilt = tilt[i];
    p.footL = lift[i];
    p.footR = lift[(i + 2) % 4];
    p.bob = (i % 2 == 0) ? -5 : 0;
    add("boss_walk_" + std::to_string(i), p);
  }
  for (int i = 0; i < 2; ++i) {
    BossPose p;
    p.angry = 1;
    // Both frames are fully angry; only the steam and a 3 percent stretch change between them.
    p.steam = i == 0 ? 0.7 : 1.0;
    p.sy = i == 0 ? 1.0 : 1.03;
    add("boss_angry_" + std::to_string(i), p);
  }
  for (int i = 0; i < 2; ++i) {
    BossPose p;
    p.hit = true;
    // Squash, then stretch: width and height change in opposite directions, so the body seems to
    // keep its volume.
    p.sx = i == 0 ? 1.08 : 0.96;
    p.sy = i == 0 ? 0.92 : 1.04;
    add("boss_hit_" + std::to_string(i), p);
  }
  // The boss topples, shrinks and fades in step. The last frame is still faintly there, at 0.45
  // size and 0.3 opacity.
  const double dieTilt[] = {0, -10, -20, -30}, dieScale[] = {1, 0.85, 0.65, 0.45},
               dieFade[] = {1, 0.85, 0.6, 0.3};
  for (int i = 0; i < 4; ++i) {
    BossPose p;
    p.dead = true;
    p.tilt = dieTilt[i];
    p.scale = dieScale[i];
    p.opacity = dieFade[i];
    add("boss_die_" + std::to_string(i), p);
  }
}

}  // namespace artgen
