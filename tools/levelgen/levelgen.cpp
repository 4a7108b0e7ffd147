// Authoring helper for the level content: writes content/templates/MapKind<NN>.json (one track
// template per map kind) and the three level files content/data/{levels,map_kinds,
// collection_marbles}.json, and checks every track it writes (fits a portrait screen, lanes
// apart, clear of the shooter, no sharp bends). The written JSON files are the committed
// sources; the build never runs this program.
//
//   g++ -std=c++20 -O2 -I. tools/levelgen/levelgen.cpp engine/core/BezierCurve.cpp
//       engine/core/Math.cpp -o /tmp/levelgen && /tmp/levelgen content
//
// Tracks are designed here in portrait screen coordinates (x right, y up, about 9 by 16 world
// units around the shooter's field). Map kinds up to 56 are turned by 90 degrees about the
// view axis when a game builds them, so their templates hold the design turned back by -90
// degrees (landscape); later kinds hold the design as it is.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/BezierCurve.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr int kTurnedKindsUpTo = 56;  // kinds up to this number are turned when built

// Limits every track is checked against (portrait coordinates, world units).
constexpr float kHalfWidth = 4.6f;
constexpr float kHalfHeight = 8.2f;
constexpr float kLaneGap = 1.3f;           // between any two parts of the tracks
constexpr float kShooterClearance = 1.6f;  // from the shooter to any track point
constexpr float kHoleClearance = 1.8f;     // from the shooter to a track's end
constexpr float kMinBendRadius = 0.6f;
constexpr float kSampleSpacing = 0.1f;  // the templates' vertex spacing
constexpr float kRoadWidth = 0.95f;
constexpr float kMarbleSpacing = 0.72f;  // about one marble diameter along a track
constexpr float kMarbleRadius = 0.36f;   // what the game adds to a feature's radius
constexpr float kCrossingRadius = 1.5f;  // around a bridge, lanes may meet
constexpr float kBridgeScale = 0.8f;     // the bridge picture: 2 by 1.5 units

// ---- track drawing: a pen that moves along lines and arcs, dropping anchors on the way

class Pen {
 public:
  Pen(float x, float y, float headingDeg) : p_(x, y), heading_(headingDeg) { pts_.push_back(p_); }

  Pen& Line(float length) {
    const int n = std::max(1, static_cast<int>(std::ceil(length / 1.0f)));
    const Vec2 d = Dir() * length;
    const Vec2 from = p_;
    for (int k = 1; k <= n; ++k) pts_.push_back(from + d * (static_cast<float>(k) / n));
    p_ = pts_.back();
    return *this;
  }
  /// Turns by `sweepDeg` (positive: to the left) on a circle of `radius`.
  Pen& Arc(float radius, float sweepDeg) {
    const float sweep = sweepDeg * kPi / 180.0f;
    const float side = sweep >= 0.0f ? 1.0f : -1.0f;
    const float h = heading_ * kPi / 180.0f;
    // The centre lies on the side the pen turns to.
    const Vec2 centre = p_ + Vec2(-std::sin(h), std::cos(h)) * (radius * side);
    const float start = std::atan2(p_.y - centre.y, p_.x - centre.x);
    const int n = std::max({2, static_cast<int>(std::ceil(std::fabs(sweepDeg) / 15.0f)),
                            static_cast<int>(std::ceil(radius * std::fabs(sweep) / 0.8f))});
    for (int k = 1; k <= n; ++k) {
      const float a = start + sweep * (static_cast<float>(k) / n);
      pts_.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    p_ = pts_.back();
    heading_ += sweepDeg;
    return *this;
  }
  const std::vector<Vec2>& points() const { return pts_; }

 private:
  Vec2 Dir() const {
    const float a = heading_ * kPi / 180.0f;
    return {std::cos(a), std::sin(a)};
  }
  std::vector<Vec2> pts_;
  Vec2 p_;
  float heading_;
};

/// Elliptic spiral around `c`: radii go from (rx0, ry0) to (rx1, ry1) while the angle runs
/// from `startDeg` over `turns` (negative: clockwise). `leadIn` adds a straight run of that
/// length in front, along the spiral's first direction.
std::vector<Vec2> EllipseSpiral(Vec2 c, float rx0, float ry0, float rx1, float ry1, float startDeg,
                                float turns, float leadIn = 0.0f) {
  std::vector<Vec2> out;
  const float sweep = turns * 360.0f;
  const float a0 = startDeg * kPi / 180.0f, da = sweep * kPi / 180.0f;
  if (leadIn > 0.0f) {
    // d/du of (rx(u) cos a(u), ry(u) sin a(u)) at u = 0.
    const Vec2 d((rx1 - rx0) * std::cos(a0) - rx0 * std::sin(a0) * da,
                 (ry1 - ry0) * std::sin(a0) + ry0 * std::cos(a0) * da);
    const Vec2 unit = d / std::hypot(d.x, d.y);
    const Vec2 p0(c.x + rx0 * std::cos(a0), c.y + ry0 * std::sin(a0));
    const int n = std::max(1, static_cast<int>(std::ceil(leadIn / 1.0f)));
    for (int k = n; k >= 1; --k) out.push_back(p0 - unit * (leadIn * static_cast<float>(k) / n));
  }
  const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 12.0f)));
  for (int k = 0; k <= n; ++k) {
    const float u = static_cast<float>(k) / n;
    const float a = a0 + da * u;
    out.emplace_back(c.x + (rx0 + (rx1 - rx0) * u) * std::cos(a),
                     c.y + (ry0 + (ry1 - ry0) * u) * std::sin(a));
  }
  return out;
}

std::vector<Vec2> Mirrored(const std::vector<Vec2>& pts, bool flipX, bool flipY) {
  std::vector<Vec2> out;
  for (Vec2 p : pts) out.emplace_back(flipX ? -p.x : p.x, flipY ? -p.y : p.y);
  return out;
}

// ---- map kinds

/// A track feature placed on a map (portrait design coordinates, like the tracks).
struct Feature {
  enum Kind { kMouth, kBridge, kArea, kExit, kBarrier };
  Kind kind = kMouth;
  Vec2 at{0.0f};
  float rotationDeg = 0.0f;  // mouths: the picture's up; bridges: the upper road's direction
  std::vector<Vec2> path;    // barriers that move: the places they pass, back and forth
  float period = 0.0f;       // seconds of one way along `path`
};

struct MapKind {
  MapKind(int n, std::string name, std::vector<std::vector<Vec2>> t, Vec2 s)
      : number(n), title(std::move(name)), tracks(std::move(t)), shooter(s) {}
  int number = 0;
  std::string title;
  std::vector<std::vector<Vec2>> tracks;  // portrait design, one or two tracks
  Vec2 shooter{0.0f};
  std::vector<Feature> features;
  std::vector<Vec2> crossings;  // where a track passes under another part (under a bridge)
};

/// A tunnel on a straight stretch: an entry and an exit mouth `length` apart from `from`
/// along `headingDeg`; together the two pictures cover the stretch between them.
void AddTunnel(MapKind& k, Vec2 from, float headingDeg, float length) {
  const float a = headingDeg * kPi / 180.0f;
  const Vec2 dir(std::cos(a), std::sin(a));
  k.features.push_back({Feature::kMouth, from, headingDeg - 90.0f, {}, 0.0f});
  k.features.push_back({Feature::kMouth, from + dir * length, headingDeg + 90.0f, {}, 0.0f});
}

/// A bridge at `at` where the stretch heading `overDeg` passes over the one heading `underDeg`:
/// the bridge picture at the crossing; on the lower stretch an area `in` before it that puts
/// what passes under the picture (and out of reach of shots) and one `out` past it that
/// brings it back; on the upper stretch an area `in` before it that keeps pushers and lights
/// above the picture.
void AddBridge(MapKind& k, Vec2 at, float overDeg, float underDeg, float in, float out) {
  auto dir = [](float deg) {
    const float a = deg * kPi / 180.0f;
    return Vec2(std::cos(a), std::sin(a));
  };
  k.features.push_back({Feature::kBridge, at, overDeg, {}, 0.0f});
  k.features.push_back({Feature::kArea, at - dir(underDeg) * in, 0.0f, {}, 0.0f});
  k.features.push_back({Feature::kExit, at + dir(underDeg) * out, 0.0f, {}, 0.0f});
  k.features.push_back({Feature::kExit, at - dir(overDeg) * in, 0.0f, {}, 0.0f});
  k.crossings.push_back(at);
}

/// A squarish spiral: like EllipseSpiral, but on superellipses of exponent `n` (2 is the
/// ellipse; larger is closer to a rectangle with round corners).
std::vector<Vec2> SquareSpiral(Vec2 c, float rx0, float ry0, float rx1, float ry1, float startDeg,
                               float turns, float n, float leadIn = 0.0f) {
  auto at = [&](float u) {
    const float a = (startDeg + turns * 360.0f * u) * kPi / 180.0f;
    const float ca = std::cos(a), sa = std::sin(a);
    const float e = 2.0f / n;
    const float px = std::copysign(std::pow(std::fabs(ca), e), ca);
    const float py = std::copysign(std::pow(std::fabs(sa), e), sa);
    return Vec2(c.x + (rx0 + (rx1 - rx0) * u) * px, c.y + (ry0 + (ry1 - ry0) * u) * py);
  };
  std::vector<Vec2> out;
  if (leadIn > 0.0f) {
    const Vec2 p0 = at(0.0f), d = at(0.002f) - p0;
    const Vec2 unit = d / std::hypot(d.x, d.y);
    const int k = std::max(1, static_cast<int>(std::ceil(leadIn)));
    for (int i = k; i >= 1; --i) out.push_back(p0 - unit * (leadIn * static_cast<float>(i) / k));
  }
  const int steps = std::max(8, static_cast<int>(std::ceil(std::fabs(turns) * 48.0f)));
  for (int i = 0; i <= steps; ++i) out.push_back(at(static_cast<float>(i) / steps));
  return out;
}

/// A serpentine of `rows` horizontal runs from `top` downward, U-turns of radius `r` at the
/// sides (rows 2r apart), from the left edge heading right or the right edge heading left;
/// the last run is `last` long. `halfWidth` is where the U-turns reach.
std::vector<Vec2> Rows(float top, int rows, float r, bool fromLeft, float last,
                       float halfWidth = 4.4f) {
  Pen p(fromLeft ? -halfWidth : halfWidth, top, fromLeft ? 0.0f : 180.0f);
  p.Line(2 * halfWidth - r - 0.0f);
  bool right = fromLeft;
  for (int k = 1; k < rows; ++k) {
    p.Arc(r, right ? -180.0f : 180.0f);
    right = !right;
    p.Line(k + 1 == rows ? last : 2 * halfWidth - 2 * r);
  }
  return p.points();
}

/// A serpentine of `cols` vertical runs from `left` rightward, 2r apart, from `top` down to
/// `bottom` and back; the last run is `last` long.
std::vector<Vec2> Columns(float left, float top, float bottom, int cols, float r, float last) {
  Pen p(left, top, 270.0f);
  p.Line(top - bottom - r);
  bool down = true;
  for (int k = 1; k < cols; ++k) {
    p.Arc(r, down ? 180.0f : -180.0f);
    down = !down;
    p.Line(k + 1 == cols ? last : top - bottom - 2 * r);
  }
  return p.points();
}

Vec2 MirrorPoint(Vec2 p, bool flipX, bool flipY) {
  return {flipX ? -p.x : p.x, flipY ? -p.y : p.y};
}

float MirrorHeading(float deg, bool flipX, bool flipY) {
  if (flipX) deg = 180.0f - deg;
  if (flipY) deg = -deg;
  return deg;
}

/// Another map kind with the layout of `k` seen in a mirror: the same tracks, shooter and
/// features on the other hand (and the chain still entering where the track starts).
MapKind MirrorKind(const MapKind& k, int number, std::string title, bool flipX, bool flipY) {
  std::vector<std::vector<Vec2>> tracks;
  for (const auto& t : k.tracks) tracks.push_back(Mirrored(t, flipX, flipY));
  MapKind m{number, std::move(title), tracks, MirrorPoint(k.shooter, flipX, flipY)};
  for (Feature f : k.features) {
    f.at = MirrorPoint(f.at, flipX, flipY);
    f.rotationDeg = MirrorHeading(f.rotationDeg, flipX, flipY);
    for (Vec2& q : f.path) q = MirrorPoint(q, flipX, flipY);
    m.features.push_back(f);
  }
  for (Vec2 c : k.crossings) m.crossings.push_back(MirrorPoint(c, flipX, flipY));
  return m;
}

/// Barriers standing still at `places`.
void AddBarriers(MapKind& k, const std::vector<Vec2>& places) {
  for (Vec2 p : places) k.features.push_back({Feature::kBarrier, p, 0, {}, 0.0f});
}

std::string KindId(int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "mk_%02d", number);
  return buf;
}
std::string TemplateName(int number) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "MapKind%02d", number);
  return buf;
}

std::vector<MapKind> Designs() {
  std::vector<MapKind> kinds;

  // 1: a short clockwise spiral from the top edge round the central shooter.
  kinds.push_back({1,
                   "Spiral",
                   {EllipseSpiral({0, 0}, 4.3f, 7.7f, 2.0f, 3.2f, 90, -1.5f, 3.6f)},
                   {0.0f, 0.0f}});

  // 3: rows back and forth, an open field in the middle for the shooter.
  {
    Pen p(-4.4f, 7.4f, 0);
    p.Line(7.6f)
        .Arc(1.2f, -180)
        .Line(6.4f)
        .Arc(1.2f, 180)
        .Line(6.4f)
        .Arc(1.2f, -90)
        .Line(4.8f)
        .Arc(1.2f, -90)
        .Line(6.4f)
        .Arc(1.2f, 180)
        .Line(5.0f);
    kinds.push_back({3, "Snake", {p.points()}, {-0.4f, -1.0f}});
  }

  // 5: a horseshoe round the screen that hooks back round the shooter.
  {
    Pen p(-4.3f, -8.0f, 90);
    p.Line(11.6f).Arc(4.3f, -180).Line(9.0f).Arc(1.3f, -180).Line(7.0f).Arc(1.7f, 180).Line(4.6f);
    kinds.push_back({5, "Horseshoe", {p.points()}, {0.0f, -2.0f}});
  }

  // 8: a counter-clockwise spiral entering at the bottom.
  kinds.push_back({8,
                   "Whirl",
                   {EllipseSpiral({0, 0.5f}, 4.3f, 7.5f, 1.75f, 2.6f, -70, 1.85f, 2.0f)},
                   {0.0f, 0.5f}});

  // 12: two tracks, top and bottom, each folding four times toward the middle.
  {
    Pen p(-4.4f, 7.8f, 0);
    p.Line(8.2f)
        .Arc(0.725f, -180)
        .Line(7.6f)
        .Arc(0.725f, 180)
        .Line(7.6f)
        .Arc(0.725f, -180)
        .Line(7.6f)
        .Arc(0.725f, 180)
        .Line(4.8f);
    kinds.push_back({12, "Twin Folds", {p.points(), Mirrored(p.points(), true, true)}, {0, 0}});
  }

  // 17: columns up and down the top of the screen, the shooter below them.
  {
    Pen p(-4.2f, 8.0f, 270);
    p.Line(9.5f)
        .Arc(0.84f, 180)
        .Line(8.1f)
        .Arc(0.84f, -180)
        .Line(8.1f)
        .Arc(0.84f, 180)
        .Line(8.1f)
        .Arc(0.84f, -180)
        .Line(8.1f)
        .Arc(0.84f, 180)
        .Line(6.5f);
    kinds.push_back({17, "Columns", {p.points()}, {0.0f, -5.0f}});
  }

  // 24: two tracks, left and right, each in from the top (bottom) edge and down (up) a double
  // hairpin beside the shooter.
  {
    Pen p(1.4f, 7.9f, 180);
    p.Line(4.9f)
        .Arc(0.75f, 90)
        .Line(14.5f)
        .Arc(0.75f, 180)
        .Line(13.1f)
        .Arc(0.75f, -180)
        .Line(3.65f);
    kinds.push_back(
        {24, "Twin Hairpins", {p.points(), Mirrored(p.points(), true, true)}, {0.0f, -0.5f}});
  }

  // 33: four rows at the top, down the right side, two rows at the bottom.
  {
    Pen p(4.4f, 7.8f, 180);
    p.Line(7.6f)
        .Arc(1.1f, 180)
        .Line(6.4f)
        .Arc(1.1f, -180)
        .Line(6.4f)
        .Arc(1.1f, 180)
        .Line(6.4f)
        .Arc(1.2f, -90)
        .Line(4.8f)
        .Arc(1.2f, -90)
        .Line(6.4f)
        .Arc(0.95f, 180)
        .Line(4.6f);
    kinds.push_back({33, "Long Snake", {p.points()}, {0.0f, -2.4f}});
  }

  // 41: a spiral that starts low on the left edge and winds in twice.
  kinds.push_back({41,
                   "Coil",
                   {EllipseSpiral({0, 0}, 4.4f, 7.75f, 1.8f, 2.3f, 200, -1.95f, 3.8f)},
                   {0.0f, 0.0f}});

  // 48: a rounded frame along the edges that turns into a second, inner frame.
  {
    Pen p(4.3f, -7.0f, 90);
    p.Line(13.7f)
        .Arc(1.2f, 90)
        .Line(6.2f)
        .Arc(1.2f, 90)
        .Line(13.4f)
        .Arc(1.2f, 90)
        .Line(4.9f)
        .Arc(1.0f, 90)
        .Line(12.3f)
        .Arc(1.0f, 90)
        .Line(3.6f)
        .Arc(1.0f, 90)
        .Line(10.8f)
        .Arc(1.0f, 90)
        .Line(1.8f);
    kinds.push_back({48, "Frame", {p.points()}, {0.0f, 0.0f}});
  }

  // 56: the longest spiral, counter-clockwise from the top right.
  kinds.push_back({56,
                   "Great Spiral",
                   {EllipseSpiral({0, 0}, 4.4f, 7.75f, 1.7f, 2.45f, 90, 2.0f, 4.0f)},
                   {0.0f, 0.0f}});

  // 57 (authored upright): wide bends from the top down to a hole above the shooter.
  {
    Pen p(-4.4f, 7.6f, 0);
    p.Line(7.4f).Arc(1.3f, -180).Line(6.0f).Arc(1.3f, 180).Line(6.0f).Arc(1.3f, -180).Line(4.4f);
    kinds.push_back({57, "Cascade", {p.points()}, {0.0f, -3.5f}});
  }

  // 58 (authored upright): down the left, round the bottom, up the right and back down the
  // middle: the shooter stands high inside the last bend.
  {
    Pen p(-4.3f, 8.0f, 270);
    p.Line(11.2f).Arc(4.3f, 180).Line(9.6f).Arc(1.25f, 180).Line(8.8f).Arc(1.8f, -180).Line(6.0f);
    kinds.push_back({58, "Loop", {p.points()}, {0.0f, 0.5f}});
  }

  // 60 (authored upright), two tracks: a snail above and a snail below the shooter, each in
  // along a side edge and winding clockwise twice round to a hole in its middle.
  {
    Pen p(-4.3f, -0.4f, 90);
    p.Line(6.6f)
        .Arc(1.5f, -90)
        .Line(5.6f)
        .Arc(1.5f, -90)
        .Line(2.8f)
        .Arc(1.5f, -90)
        .Line(4.45f)
        .Arc(1.2f, -90)
        .Line(2.15f)
        .Arc(1.0f, -90)
        .Line(3.7f)
        .Arc(1.0f, -90)
        .Line(1.1f)
        .Arc(0.8f, -90)
        .Line(2.65f)
        .Arc(0.725f, -180)
        .Line(0.6f);
    const auto top = p.points();
    kinds.push_back({60, "Twin Snails", {top, Mirrored(top, true, true)}, {0.0f, 0.0f}});
  }

  // 63 (authored upright): a spiral entering at the bottom left.
  kinds.push_back({63,
                   "Vortex",
                   {EllipseSpiral({0, 0.4f}, 4.35f, 7.5f, 1.9f, 2.9f, 225, -1.8f, 3.0f)},
                   {0.0f, 0.4f}});

  // 64 (authored upright): five rows down to a shooter low on the screen; the track runs
  // through a tunnel on the second and on the fourth row.
  {
    Pen p(-4.4f, 7.6f, 0);
    p.Line(7.4f)
        .Arc(1.3f, -180)
        .Line(6.0f)
        .Arc(1.3f, 180)
        .Line(6.0f)
        .Arc(1.3f, -180)
        .Line(6.0f)
        .Arc(1.3f, 180)
        .Line(4.0f);
    MapKind k{64, "Tunnel Rows", {p.points()}, {0.0f, -6.0f}};
    AddTunnel(k, {1.5f, 5.0f}, 180, 1.5f);
    AddTunnel(k, {0.2f, -0.2f}, 180, 1.5f);
    kinds.push_back(k);
  }

  // 65 (authored upright): along the top, round a loop that passes under its own start on a
  // bridge, then down the right, along the bottom and up the left to a hole above the shooter.
  {
    Pen p(-4.4f, 5.0f, 0);
    p.Line(5.8f)
        .Arc(1.3f, -180)
        .Line(0.4f)
        .Arc(1.0f, -90)
        .Line(3.4f)
        .Arc(1.2f, -90)
        .Line(2.0f)
        .Arc(1.2f, -90)
        .Line(13.2f)
        .Arc(1.2f, -90)
        .Line(6.4f)
        .Arc(1.2f, -90)
        .Line(7.4f)
        .Arc(1.2f, -90)
        .Line(1.4f)
        .Arc(1.0f, -90)
        .Line(1.0f);
    MapKind k{65, "Bridge Loop", {p.points()}, {0.0f, -2.5f}};
    AddBridge(k, {0.0f, 5.0f}, 0, 90, 1.3f, 1.8f);
    kinds.push_back(k);
  }

  // 66 (authored upright): a spiral in from the bottom, counter-clockwise round the shooter;
  // stone barriers stand in the field, one of them sliding to and fro below the shooter.
  {
    MapKind k{66,
              "Barrier Spiral",
              {EllipseSpiral({0, 0}, 4.35f, 7.7f, 2.2f, 3.4f, 270, 1.4f, 3.0f)},
              {0.0f, 0.0f}};
    k.features.push_back({Feature::kBarrier, {-1.7f, 1.6f}, 0, {}, 0.0f});
    k.features.push_back({Feature::kBarrier, {0.0f, 4.4f}, 0, {}, 0.0f});
    k.features.push_back(
        {Feature::kBarrier, {0.0f, -2.4f}, 0, {{-1.0f, -2.4f}, {1.0f, -2.4f}}, 2.0f});
    kinds.push_back(k);
  }

  // ---- the rest of the kinds 1 to 56 (all turned when built, so authored landscape)
  auto kind = [&kinds](int number) -> const MapKind& {
    return *std::find_if(kinds.begin(), kinds.end(),
                         [number](const MapKind& k) { return k.number == number; });
  };
  auto spiral = [&kinds](int number, const char* title, Vec2 c, float rx0, float ry0, float rx1,
                         float ry1, float start, float turns, float lead) {
    kinds.push_back({number, title, {EllipseSpiral(c, rx0, ry0, rx1, ry1, start, turns, lead)}, c});
  };
  auto square = [&kinds](int number, const char* title, Vec2 c, float rx0, float ry0, float rx1,
                         float ry1, float start, float turns, float n, float lead) {
    kinds.push_back(
        {number, title, {SquareSpiral(c, rx0, ry0, rx1, ry1, start, turns, n, lead)}, c});
  };

  // Spirals: in from each side and corner, either way round, the eye high or low.
  spiral(2, "Drop Spiral", {0, 0}, 4.3f, 7.7f, 2.0f, 3.1f, 0, -1.5f, 3.0f);
  spiral(9, "Left Whirl", {0, 0}, 4.3f, 7.6f, 1.9f, 2.9f, 180, 1.6f, 3.0f);
  spiral(14, "Low Coil", {0, 0}, 4.35f, 7.7f, 2.0f, 3.0f, 270, -1.6f, 3.2f);
  spiral(20, "Corner Swirl", {0, 0.3f}, 4.3f, 7.5f, 1.9f, 2.8f, 45, 1.55f, 2.0f);
  spiral(27, "Side Coil", {0, -0.3f}, 4.3f, 7.5f, 2.0f, 3.0f, 135, -1.7f, 2.0f);
  spiral(35, "High Spiral", {0, 1.3f}, 4.3f, 6.5f, 1.9f, 2.6f, 90, 1.5f, 3.0f);
  spiral(43, "Low Spiral", {0, -1.3f}, 4.3f, 6.7f, 1.9f, 2.6f, 300, -1.5f, 2.5f);
  spiral(50, "Round Spiral", {0, 0}, 4.3f, 6.2f, 1.9f, 2.4f, 90, -1.75f, 3.5f);

  // Squarish spirals: frames that wind in.
  square(11, "Square Spiral", {0, 0}, 4.3f, 7.6f, 2.1f, 3.0f, 225, -1.5f, 3.2f, 1.5f);
  square(23, "Box Whirl", {0, 0}, 4.3f, 7.6f, 2.0f, 2.9f, 315, 1.55f, 3.2f, 1.5f);
  square(34, "Tall Frame", {0, 0.4f}, 4.3f, 7.4f, 1.9f, 2.6f, 90, -1.8f, 2.8f, 3.0f);
  square(49, "Low Frame", {0, -0.4f}, 4.3f, 7.4f, 1.9f, 2.6f, 270, 1.8f, 2.8f, 3.0f);
  square(54, "Great Frame", {0, 0}, 4.35f, 7.8f, 1.9f, 2.6f, 180, -1.8f, 3.0f, 3.5f);

  // Serpentines of rows.
  kinds.push_back({4, "Zigzag", {Rows(7.6f, 6, 0.7f, true, 5.0f)}, {0.0f, -4.6f}});
  kinds.push_back(
      {10, "Rising Rows", {Mirrored(Rows(7.6f, 5, 0.8f, false, 4.5f), false, true)}, {0, 3.6f}});
  kinds.push_back({22, "Fine Rows", {Rows(7.7f, 5, 0.68f, true, 4.2f, 4.3f)}, {0.0f, -3.2f}});
  kinds.push_back({37, "Middle Rows", {Rows(4.6f, 6, 0.7f, false, 3.4f)}, {0.0f, -5.2f}});
  kinds.push_back({45, "Long Zigzag", {Rows(7.7f, 7, 0.68f, true, 6.0f)}, {0.0f, -5.2f}});
  {
    // Three rows at the top, down the left side, a row along the bottom and up the right.
    Pen p(4.4f, 7.6f, 180);
    p.Line(7.5f)
        .Arc(1.3f, 180)
        .Line(6.2f)
        .Arc(1.3f, -180)
        .Line(6.2f)
        .Arc(1.3f, 90)
        .Line(6.6f)
        .Arc(1.3f, 90)
        .Line(6.2f)
        .Arc(1.3f, 90)
        .Line(2.0f);
    kinds.push_back({16, "Hook Rows", {p.points()}, {0.0f, -2.2f}});
  }
  {
    // Rows at the top and rows at the bottom, joined down the right side; the shooter between.
    Pen p(-4.4f, 7.7f, 0);
    p.Line(8.0f)
        .Arc(0.8f, -180)
        .Line(7.2f)
        .Arc(0.8f, 180)
        .Line(7.2f)
        .Arc(0.8f, -90)
        .Line(7.4f)
        .Arc(0.8f, -90)
        .Line(7.2f)
        .Arc(0.8f, 180)
        .Line(7.2f)
        .Arc(0.8f, -180)
        .Line(5.0f);
    kinds.push_back({29, "Two Blocks", {p.points()}, {0.0f, 0.0f}});
  }

  // Columns.
  kinds.push_back({13, "Broad Columns", {Columns(-4.1f, 7.9f, -1.6f, 4, 1.1f, 7.0f)}, {0, -5.4f}});
  kinds.push_back({6,
                   "Low Columns",
                   {Mirrored(Columns(-4.2f, 7.9f, -0.4f, 5, 0.95f, 6.2f), true, true)},
                   {0.0f, 4.8f}});
  kinds.push_back({39, "Narrow Columns", {Columns(-4.3f, 7.9f, -1.2f, 7, 0.7f, 6.0f)}, {0, -5.0f}});
  {
    // Columns across the top, then down the right side and back along the bottom.
    Pen p(-4.2f, 7.9f, 270);
    p.Line(6.2f)
        .Arc(0.9f, 180)
        .Line(5.3f)
        .Arc(0.9f, -180)
        .Line(5.3f)
        .Arc(0.9f, 180)
        .Line(5.3f)
        .Arc(0.9f, -180)
        .Line(12.5f)
        .Arc(1.2f, -90)
        .Line(4.5f)
        .Arc(1.2f, -90)
        .Line(2.0f);
    kinds.push_back({25, "Column Hook", {p.points()}, {-0.6f, -3.0f}});
  }
  kinds.push_back({52,
                   "Right Columns",
                   {Mirrored(Columns(-4.3f, 7.9f, -1.0f, 6, 0.8f, 6.4f), true, false)},
                   {0.0f, -5.0f}});

  // Horseshoes and loops.
  kinds.push_back(MirrorKind(kind(5), 7, "Arch", true, false));
  kinds.push_back(MirrorKind(kind(58), 31, "Bowl", true, true));
  {
    // Up the left, over the top, down the right and up the middle to a hole above the shooter.
    Pen p(-4.3f, -8.0f, 90);
    p.Line(11.0f).Arc(4.3f, -180).Line(9.4f).Arc(1.45f, -180).Line(6.2f);
    kinds.push_back({19, "Hairpin Arch", {p.points()}, {-0.4f, -5.6f}});
  }
  kinds.push_back(MirrorKind(kind(19), 44, "Hairpin Arch Right", true, false));

  // Two tracks.
  kinds.push_back(
      {15,
       "Twin Rows",
       {Rows(7.7f, 3, 1.0f, false, 5.0f), Mirrored(Rows(7.7f, 3, 1.0f, false, 5.0f), true, true)},
       {0, 0}});
  {
    Pen p(-4.3f, 8.0f, 270);
    p.Line(14.4f).Arc(1.0f, 180).Line(12.0f).Arc(0.9f, -90).Line(0.6f);
    const auto left = p.points();
    kinds.push_back({21, "Twin Columns", {left, Mirrored(left, true, true)}, {0, 0}});
  }
  kinds.push_back(MirrorKind(kind(60), 28, "Twin Snails Left", true, false));
  kinds.push_back(MirrorKind(kind(12), 38, "Twin Folds Right", true, false));
  kinds.push_back(MirrorKind(kind(24), 46, "Twin Hairpins Left", true, false));
  kinds.push_back(MirrorKind(kind(15), 53, "Twin Rows Left", true, false));

  // Tunnels on rows and spirals.
  {
    MapKind k{18, "Tunnel Zigzag", {Rows(7.6f, 6, 0.75f, false, 4.0f)}, {0.0f, -4.8f}};
    AddTunnel(k, {0.8f, 6.1f}, 0, 1.5f);
    AddTunnel(k, {-0.7f, 3.1f}, 0, 1.5f);
    kinds.push_back(k);
  }
  {
    MapKind k{26, "Tunnel Cascade", {Rows(7.5f, 4, 1.3f, true, 4.6f)}, {0.0f, -5.8f}};
    AddTunnel(k, {0.2f, 7.5f}, 0, 1.5f);
    AddTunnel(k, {0.8f, 2.3f}, 0, 1.5f);
    kinds.push_back(k);
  }
  {
    // A long straight down the left runs through a tunnel before the spiral.
    MapKind k{36,
              "Tunnel Coil",
              {EllipseSpiral({0, 0}, 4.3f, 7.7f, 2.0f, 3.0f, 180, 1.55f, 6.0f)},
              {0, 0}};
    AddTunnel(k, {-4.39f, 3.0f}, 270, 1.5f);
    kinds.push_back(k);
  }
  {
    MapKind k = MirrorKind(kind(64), 42, "Tunnel Rows Right", true, false);
    kinds.push_back(k);
  }

  // Bridges: a loop that passes under its own start, on the other hand or upside down.
  kinds.push_back(MirrorKind(kind(65), 30, "Bridge Loop Right", true, false));
  kinds.push_back(MirrorKind(kind(65), 40, "Low Bridge Loop", false, true));
  kinds.push_back(MirrorKind(kind(65), 51, "Low Bridge Right", true, true));

  // Barriers in the field.
  {
    MapKind k{32,
              "Barrier Coil",
              {EllipseSpiral({0, 0}, 4.3f, 7.7f, 2.4f, 3.6f, 90, -1.35f, 3.0f)},
              {0, 0}};
    AddBarriers(k, {{0.0f, 2.3f}, {0.0f, -2.3f}});
    kinds.push_back(k);
  }
  {
    MapKind k{47, "Barrier Rows", {Rows(7.6f, 4, 1.3f, false, 4.0f)}, {0.0f, -5.4f}};
    // Beside and below the shooter, and one sliding along the left of its field: they take
    // some shots, not the way up the middle.
    AddBarriers(k, {{-3.0f, -6.9f}, {3.0f, -6.9f}});
    k.features.push_back(
        {Feature::kBarrier, {-2.7f, -3.3f}, 0, {{-3.6f, -3.3f}, {-1.8f, -3.3f}}, 2.5f});
    kinds.push_back(k);
  }
  {
    MapKind k{55,
              "Barrier Frame",
              {SquareSpiral({0, 0}, 4.3f, 7.6f, 2.8f, 4.0f, 270, 1.1f, 3.0f, 3.0f)},
              {0, 0}};
    // One, high above the shooter: two beside it blocked most shots.
    AddBarriers(k, {{0.0f, 2.9f}});
    kinds.push_back(k);
  }
  std::sort(kinds.begin(), kinds.end(),
            [](const MapKind& a, const MapKind& b) { return a.number < b.number; });
  return kinds;
}

// ---- feature templates: the map templates carry copies of the feature objects of
// content/templates, so a map needs no other template to be built.

struct FeatureTemplate {
  nlohmann::ordered_json object;
  float radius = 0.0f;  // circle collider radius × scale
  Vec2 box{0.0f};       // box collider size × scale
};

struct FeatureTemplates {
  FeatureTemplate mouth, bridge, exit, barrier, movingBarrier;
};

bool LoadFeature(const std::filesystem::path& file, FeatureTemplate& out) {
  std::ifstream in(file);
  if (!in) {
    std::printf("missing feature template %s\n", file.string().c_str());
    return false;
  }
  const auto doc = nlohmann::ordered_json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("objects") || doc["objects"].empty()) {
    std::printf("feature template %s holds no object\n", file.string().c_str());
    return false;
  }
  out.object = doc["objects"][0];
  Vec2 scale(1.0f);
  if (out.object.contains("scale")) {
    const auto& sc = out.object["scale"];
    scale = sc.is_number() ? Vec2(sc.get<float>()) : Vec2(sc[0].get<float>(), sc[1].get<float>());
  }
  for (const auto& c : out.object["components"]) {
    if (c.value("type", "") == "CircleCollider2D") out.radius = c.value("radius", 0.5f) * scale.x;
    if (c.value("type", "") == "BoxCollider2D" && c.contains("size")) {
      out.box = {c["size"][0].get<float>() * scale.x, c["size"][1].get<float>() * scale.y};
    }
  }
  return true;
}

bool LoadFeatures(const std::filesystem::path& templates, FeatureTemplates& f) {
  bool ok = LoadFeature(templates / "tunnel_mouth.json", f.mouth);
  ok = LoadFeature(templates / "bridge.json", f.bridge) && ok;
  ok = LoadFeature(templates / "bridge_exit.json", f.exit) && ok;
  ok = LoadFeature(templates / "barrier.json", f.barrier) && ok;
  ok = LoadFeature(templates / "barrier_moving.json", f.movingBarrier) && ok;
  return ok;
}

// ---- checks

struct TrackInfo {
  std::vector<Vec3> samples;
  float length = 0;
};

TrackInfo Sample(const std::vector<Vec2>& anchors) {
  std::vector<Vec3> p3;
  for (Vec2 p : anchors) p3.emplace_back(p.x, p.y, 0.0f);
  const auto curve = engine::BezierCurve::FromPoints(p3);
  return {curve.SampleEvenly(kSampleSpacing), curve.Length()};
}

float Dist(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

struct Nearest {
  std::size_t track = 0, index = 0;
  float distance = 1e9f;
};

Nearest NearestSample(const std::vector<TrackInfo>& infos, Vec2 p) {
  Nearest n;
  for (std::size_t t = 0; t < infos.size(); ++t) {
    for (std::size_t i = 0; i < infos[t].samples.size(); ++i) {
      const float d = Dist(infos[t].samples[i], Vec3(p.x, p.y, 0));
      if (d < n.distance) n = {t, i, d};
    }
  }
  return n;
}

/// Track samples within `reach` of `p` must form one short run of one track: the feature
/// acts on one stretch and on no other lane.
bool OnOneStretch(const std::vector<TrackInfo>& infos, Vec2 p, float reach) {
  int runs = 0;
  for (const auto& info : infos) {
    bool inside = false;
    for (const Vec3& s : info.samples) {
      const bool now = Dist(s, Vec3(p.x, p.y, 0)) < reach;
      if (now && !inside) ++runs;
      inside = now;
    }
  }
  return runs == 1;
}

/// How far from its centre a bridge area catches a marble: the game tests a circle of the
/// box's smaller edge (× the object's scale) plus the marble radius.
float AreaReach(const FeatureTemplate& t) {
  return std::min(t.box.x, t.box.y) + kMarbleRadius;
}

template <typename Fail>
void CheckFeatures(const MapKind& k, const FeatureTemplates& ft,
                   const std::vector<TrackInfo>& infos, Fail&& fail) {
  const Vec3 shooter(k.shooter.x, k.shooter.y, 0);
  auto where = [](Vec2 p) { return " at " + std::to_string(p.x) + ", " + std::to_string(p.y); };
  for (const Feature& f : k.features) {
    switch (f.kind) {
      case Feature::kMouth:
        if (NearestSample(infos, f.at).distance > 0.1f)
          fail("tunnel mouth off the track" + where(f.at));
        if (!OnOneStretch(infos, f.at, ft.mouth.radius + kMarbleRadius)) {
          fail("tunnel mouth reaches another lane" + where(f.at));
        }
        break;
      case Feature::kArea:
      case Feature::kExit: {
        const float reach = AreaReach(f.kind == Feature::kArea ? ft.bridge : ft.exit);
        if (NearestSample(infos, f.at).distance > 0.1f)
          fail("bridge area off the track" + where(f.at));
        if (!OnOneStretch(infos, f.at, reach))
          fail("bridge area reaches another lane" + where(f.at));
        break;
      }
      case Feature::kBridge: {
        // A real crossing: two stretches meet at the bridge, at a wide angle.
        std::vector<Vec3> dirs;
        for (const auto& info : infos) {
          const auto& s = info.samples;
          for (std::size_t i = 1; i + 1 < s.size(); ++i) {
            if (Dist(s[i], Vec3(f.at.x, f.at.y, 0)) < 0.1f) {
              const Vec3 d = s[i + 1] - s[i - 1];
              const float len = std::hypot(d.x, d.y);
              const Vec3 u(d.x / len, d.y / len, 0);
              bool known = false;
              for (const Vec3& e : dirs) known = known || std::fabs(u.x * e.x + u.y * e.y) > 0.9f;
              if (!known) dirs.push_back(u);
            }
          }
        }
        if (dirs.size() != 2) {
          fail("bridge not on a crossing of two stretches" + where(f.at));
        } else if (std::fabs(dirs[0].x * dirs[1].x + dirs[0].y * dirs[1].y) > 0.5f) {
          fail("bridge crossing narrower than 60 degrees" + where(f.at));
        }
        break;
      }
      case Feature::kBarrier: {
        const float r = (f.path.empty() ? ft.barrier : ft.movingBarrier).radius;
        std::vector<Vec2> places = {f.at};
        for (std::size_t i = 0; i + 1 < f.path.size(); ++i) {
          for (int s = 0; s <= 10; ++s)
            places.push_back(f.path[i] + (f.path[i + 1] - f.path[i]) * (s / 10.0f));
        }
        for (Vec2 p : places) {
          if (NearestSample(infos, p).distance < kRoadWidth / 2 + r + 0.1f) {
            fail("barrier on a lane" + where(p));
            break;
          }
          if (Dist(Vec3(p.x, p.y, 0), shooter) < kShooterClearance + r) {
            fail("barrier too near the shooter" + where(p));
            break;
          }
        }
        break;
      }
    }
  }
}

bool NearCrossing(const MapKind& k, Vec3 p) {
  for (Vec2 c : k.crossings) {
    if (std::hypot(p.x - c.x, p.y - c.y) < kCrossingRadius) return true;
  }
  return false;
}

bool Check(const MapKind& k, const FeatureTemplates& ft, std::vector<float>& lengths) {
  bool ok = true;
  auto fail = [&](const std::string& what) {
    std::printf("  %s: %s\n", KindId(k.number).c_str(), what.c_str());
    ok = false;
  };
  std::vector<TrackInfo> infos;
  for (const auto& t : k.tracks) infos.push_back(Sample(t));
  const Vec3 shooter(k.shooter.x, k.shooter.y, 0);
  float minLane = 1e9f, minShooter = 1e9f, minBend = 1e9f;
  for (std::size_t ti = 0; ti < infos.size(); ++ti) {
    const auto& s = infos[ti].samples;
    lengths.push_back(infos[ti].length);
    bool outside = false;
    for (const Vec3& p : s) {
      outside = outside || std::fabs(p.x) > kHalfWidth || std::fabs(p.y) > kHalfHeight;
      minShooter = std::min(minShooter, Dist(p, shooter));
    }
    if (outside) fail("track leaves the screen frame");
    if (Dist(s.back(), shooter) < kHoleClearance) fail("hole too near the shooter");
    // Lane gap: points more than a U-turn apart along the track must stay a lane apart.
    const std::size_t skip = static_cast<std::size_t>(2.3f / kSampleSpacing);
    for (std::size_t i = 0; i < s.size(); i += 2) {
      for (std::size_t j = i + skip; j < s.size(); j += 2) {
        if (NearCrossing(k, s[i]) && NearCrossing(k, s[j])) continue;  // under a bridge
        minLane = std::min(minLane, Dist(s[i], s[j]));
      }
    }
    // Bend radius from three points 0.4 apart.
    for (std::size_t i = 4; i + 4 < s.size(); ++i) {
      const Vec3 a = s[i - 4], b = s[i], c = s[i + 4];
      const float ab = Dist(a, b), bc = Dist(b, c), ca = Dist(c, a);
      const float cross = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
      if (cross > 1e-6f) minBend = std::min(minBend, ab * bc * ca / (2.0f * cross));
    }
  }
  if (infos.size() == 2) {
    for (const Vec3& a : infos[0].samples) {
      for (const Vec3& b : infos[1].samples) {
        if (NearCrossing(k, a) && NearCrossing(k, b)) continue;
        minLane = std::min(minLane, Dist(a, b));
      }
    }
  }
  CheckFeatures(k, ft, infos, fail);
  if (minLane < kLaneGap) fail("lanes too close: " + std::to_string(minLane));
  if (minShooter < kShooterClearance)
    fail("track too near the shooter: " + std::to_string(minShooter));
  if (minBend < kMinBendRadius) fail("bend too sharp: " + std::to_string(minBend));
  std::printf("%s %-14s tracks %zu length", KindId(k.number).c_str(), k.title.c_str(),
              infos.size());
  for (const auto& i : infos) std::printf(" %.1f", i.length);
  std::printf("  lane %.2f shooter %.2f bend %.2f\n", minLane, minShooter, minBend);
  return ok;
}

// ---- writing

/// The authored coordinates: turned back by -90 degrees for kinds that the game turns.
Vec2 Authored(const MapKind& k, Vec2 p) {
  return k.number <= kTurnedKindsUpTo ? Vec2(p.y, -p.x) : p;
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 0.0005f ? 0.0f : v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
double Number(float v) {
  return std::stod(Num(v));
}
std::string Point(Vec2 p) {
  return "[" + Num(p.x) + ", " + Num(p.y) + "]";
}

float AuthoredRotation(const MapKind& k, float deg) {
  return k.number <= kTurnedKindsUpTo ? deg - 90.0f : deg;
}

/// A copy of a feature object: without the components of `drop` types; `values` maps a
/// component type to members given to every component of that type.
nlohmann::ordered_json FeatureObject(const FeatureTemplate& t, const std::string& id,
                                     const std::string& name, const std::vector<std::string>& drop,
                                     const nlohmann::ordered_json& values) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  o["id"] = id;
  o["name"] = name;
  for (const auto& [key, value] : t.object.items()) {
    if (key == "id" || key == "name" || key == "comment" || key == "components") continue;
    o[key] = value;
  }
  o["components"] = nlohmann::ordered_json::array();
  for (auto c : t.object["components"]) {
    const std::string type = c.value("type", "");
    if (std::find(drop.begin(), drop.end(), type) != drop.end()) continue;
    if (values.contains(type)) {
      for (const auto& [key, value] : values[type].items()) c[key] = value;
    }
    o["components"].push_back(c);
  }
  return o;
}

nlohmann::ordered_json Place(const MapKind& k, nlohmann::ordered_json o, Vec2 at,
                             float rotationDeg) {
  const Vec2 a = Authored(k, at);
  o["position"] = {Number(a.x), Number(a.y)};
  const float r = AuthoredRotation(k, rotationDeg);
  const float wrapped = std::fmod(std::fmod(r, 360.0f) + 360.0f, 360.0f);
  if (wrapped != 0.0f) o["rotation"] = Number(wrapped);
  return o;
}

std::vector<nlohmann::ordered_json> FeatureJson(const MapKind& k, const FeatureTemplates& ft) {
  std::vector<nlohmann::ordered_json> out;
  int mouths = 0, bridges = 0, areas = 0, exits = 0, barriers = 0;
  for (const Feature& f : k.features) {
    switch (f.kind) {
      case Feature::kMouth: {
        std::vector<TrackInfo> infos;
        for (const auto& t : k.tracks) infos.push_back(Sample(t));
        const int track = static_cast<int>(NearestSample(infos, f.at).track);
        const std::string n = std::to_string(++mouths);
        out.push_back(
            Place(k,
                  FeatureObject(ft.mouth, "mouth" + n, "TunnelMouth" + n, {},
                                {{"MMTunnelGate", {{"Style", 0}, {"_listIndex", track}}}}),
                  f.at, f.rotationDeg));
        break;
      }
      case Feature::kBridge: {
        const std::string n = std::to_string(++bridges);
        // The picture only (its area would catch both stretches at the crossing), a little
        // smaller, so a marble coming out from under it is clear of it before the exit area.
        auto o = FeatureObject(ft.bridge, "bridge" + n, "Bridge" + n,
                               {"MMTopDownMarble", "BoxCollider2D"}, {});
        o["scale"] = Number(kBridgeScale);
        out.push_back(Place(k, o, f.at, f.rotationDeg));
        break;
      }
      case Feature::kArea: {
        const std::string n = std::to_string(++areas);
        out.push_back(
            Place(k, FeatureObject(ft.bridge, "area" + n, "BridgeArea" + n, {"SpriteRenderer"}, {}),
                  f.at, 0.0f));
        break;
      }
      case Feature::kExit: {
        const std::string n = std::to_string(++exits);
        out.push_back(
            Place(k, FeatureObject(ft.exit, "exit" + n, "BridgeExit" + n, {}, {}), f.at, 0.0f));
        break;
      }
      case Feature::kBarrier: {
        const std::string n = std::to_string(++barriers);
        if (f.path.empty()) {
          out.push_back(Place(k, FeatureObject(ft.barrier, "barrier" + n, "Barrier" + n, {}, {}),
                              f.at, 0.0f));
          break;
        }
        // The template's slide, made to run there and back along the path: the keys are the
        // places relative to the barrier object (turned like the map), one way in `period`.
        std::vector<Vec2> stops = f.path;
        for (std::size_t i = f.path.size() - 1; i-- > 0;) stops.push_back(f.path[i]);
        const float step = f.period / static_cast<float>(f.path.size() - 1);
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < stops.size(); ++i) {
          const Vec2 a = Authored(k, stops[i]) - Authored(k, f.at);
          keys.push_back({Number(step * static_cast<float>(i)), {Number(a.x), Number(a.y)}});
        }
        auto o = FeatureObject(ft.movingBarrier, "barrier" + n, "MovingBarrier" + n, {}, {});
        for (auto& c : o["components"]) {
          if (c.value("type", "") != "Animator") continue;
          for (auto& clip : c["clips"]) {
            clip["length"] = Number(step * static_cast<float>(stops.size() - 1));
            for (auto& track : clip["tracks"]) {
              if (track.value("property", "") == "position") track["keys"] = keys;
            }
          }
        }
        out.push_back(Place(k, o, f.at, 0.0f));
        break;
      }
    }
  }
  return out;
}

std::string TemplateJson(const MapKind& k, const FeatureTemplates& ft) {
  std::ostringstream o;
  o << "{\n  \"objects\": [\n    {\n      \"id\": \"map\", \"name\": \"" << TemplateName(k.number)
    << "\",\n      \"components\": [\n        { \"type\": \"MMLevel\", \"Paths\": \"track1\"";
  if (k.tracks.size() > 1) o << ", \"Paths2\": \"track2\"";
  o << ", \"Shooter\": \"shooter\" }\n      ],\n      \"children\": [\n";
  for (std::size_t t = 0; t < k.tracks.size(); ++t) {
    const std::string n = std::to_string(t + 1);
    o << "        {\n          \"id\": \"track" << n << "\", \"name\": \"Track" << n
      << "\",\n          \"components\": [\n            { \"type\": \"BezierPath\", \"spacing\": "
      << Num(kSampleSpacing) << ", \"roadWidth\": " << Num(kRoadWidth)
      << ", \"roadTileLength\": 1,\n              \"points\": [\n";
    const auto& pts = k.tracks[t];
    for (std::size_t i = 0; i < pts.size(); ++i) {
      o << (i % 6 == 0 ? "                " : " ") << Point(Authored(k, pts[i]))
        << (i + 1 < pts.size() ? "," : "") << ((i % 6 == 5 || i + 1 == pts.size()) ? "\n" : "");
    }
    o << "              ] }\n          ]\n        },\n";
    // The first track's hole carries the "star" tag the game looks the map's hole up by.
    o << "        { \"id\": \"hole" << n << "\", \"name\": \"Hole" << n << "\", "
      << (t == 0 ? "\"tag\": \"star\", " : "") << "\"position\": " << Point(Authored(k, pts.back()))
      << " },\n";
  }
  for (const auto& f : FeatureJson(k, ft)) o << "        " << f.dump() << ",\n";
  o << "        { \"id\": \"shooter\", \"name\": \"Shooter\", \"position\": "
    << Point(Authored(k, k.shooter)) << " }\n      ]\n    }\n  ]\n}\n";
  return o.str();
}

// ---- levels

enum Law { DEFAUL_LAW = 0, TIME_LAW = 8, SCORE_LAW = 9, SCORE_BOSS_LAW = 31 };

struct Adventure {
  int index;
  int law;
  int numberTwoMarble;
  int timeLaw;
};

// The basic colours (0 RED .. 6 VIOLET) in the order the laws name them: RED, BLUE, GREEN,
// YELLOW, ORANGE, INDIGO, VIOLET. One-colour laws 1..7 run RED BLUE GREEN YELLOW INDIGO ORANGE
// VIOLET; two-colour laws 10..30 are the pairs of the first order, in order.
constexpr int kLawPairOrder[] = {0, 4, 3, 2, 1, 5, 6};
constexpr int kOneColourLaw[] = {0, 4, 3, 2, 5, 1, 6};

/// The colours a law needs on the board.
std::vector<int> LawColours(int law) {
  if (law >= 1 && law <= 7) return {kOneColourLaw[law - 1]};
  if (law >= 10 && law <= 30) {
    int n = 10;
    for (int a = 0; a < 7; ++a) {
      for (int b = a + 1; b < 7; ++b, ++n) {
        if (n == law) return {kLawPairOrder[a], kLawPairOrder[b]};
      }
    }
  }
  return {};
}

// Small deterministic generator, so the files only change when this program does.
struct Lcg {
  std::uint64_t s;
  std::uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(s >> 33);
  }
  int Range(int lo, int hiExclusive) { return lo + static_cast<int>(Next() % (hiExclusive - lo)); }
};

int ColoursFor(int index) {
  if (index < 6) return 3;
  if (index < 18) return 4;
  if (index < 40) return 5;
  if (index < 80) return 6;
  return 7;
}

// The first colours of a level: which basic colours it draws from (0 RED .. 6 VIOLET); an
// adventure level's palette holds the colours its law counts.
std::vector<int> Palette(int index, int count, const Adventure* adv) {
  std::vector<int> all = {0, 4, 3, 2, 6, 1, 5};  // red, blue, green, yellow, violet, orange, indigo
  std::rotate(all.begin(), all.begin() + (index % 3), all.begin() + 4);
  std::vector<int> pal(all.begin(), all.begin() + count);
  if (!adv) return pal;
  const std::vector<int> wanted = LawColours(adv->law);
  std::size_t slot = pal.size();
  for (int c : wanted) {
    if (std::find(pal.begin(), pal.end(), c) != pal.end()) continue;
    // Replace a colour the law does not need, from the back.
    while (slot > 0 && std::find(wanted.begin(), wanted.end(), pal[slot - 1]) != wanted.end())
      --slot;
    if (slot == 0) break;
    pal[--slot] = c;
  }
  return pal;
}

std::string Chain(Lcg& rng, const std::vector<int>& pal, int length, int index) {
  // Early chains come in longer runs of one colour (easier matches); later ones are choppier.
  const int maxRun = index < 15 ? 3 : 2;
  std::string out;
  int last = -1, n = 0;
  while (n < length) {
    int c;
    do c = pal[rng.Range(0, static_cast<int>(pal.size()))];
    while (c == last);
    const int run = std::min(length - n, rng.Range(1, maxRun + 1));
    for (int k = 0; k < run; ++k) {
      char code[16];
      std::snprintf(code, sizeof code, "%02d000000", c);
      out += code;
    }
    n += run;
    last = c;
  }
  return out;
}

/// A level shows every colour of its palette: a colour the random chains left out replaces
/// the marble at an even share of the first chain (without drawing from the generator, so
/// levels that already show every colour stay as they were).
void EnsureEveryColour(std::string& one, const std::string& two, const std::vector<int>& pal) {
  auto has = [&](int c) {
    char code[16];
    std::snprintf(code, sizeof code, "%02d000000", c);
    const std::string* const chains[] = {&one, &two};
    for (const std::string* s : chains) {
      for (std::size_t k = 0; k + 8 <= s->size(); k += 8) {
        if (s->compare(k, 8, code) == 0) return true;
      }
    }
    return false;
  };
  std::vector<int> missing;
  for (int c : pal) {
    if (!has(c)) missing.push_back(c);
  }
  const std::size_t marbles = one.size() / 8;
  for (std::size_t m = 0; m < missing.size() && marbles > 0; ++m) {
    const std::size_t at = (m + 1) * marbles / (missing.size() + 1);
    char code[16];
    std::snprintf(code, sizeof code, "%02d000000", missing[m]);
    one.replace(at * 8, 8, code);
  }
}

}  // namespace

/// Shots the built-in player takes per marble of the chain on each map kind (classic levels,
/// median of seeds 1 to 3, averaged over the kind's levels; from `rmlevels --seeds 1,2,3`):
/// two-track kinds, barriers and tight tracks take more. A level carries fewer marbles on a
/// kind that takes more shots, so the difficulty follows the level and not the map.
float ShotsPerMarble(int kind) {
  static const std::map<int, float> measured = {
      {1, 0.51f},  {2, 0.30f},  {3, 0.43f},  {4, 0.42f},  {5, 0.38f},  {6, 0.71f},  {7, 0.37f},
      {8, 0.47f},  {9, 0.50f},  {10, 0.44f}, {11, 0.40f}, {12, 0.78f}, {13, 0.72f}, {14, 0.39f},
      {15, 0.76f}, {16, 0.53f}, {17, 0.64f}, {18, 0.53f}, {19, 0.60f}, {20, 0.41f}, {21, 0.88f},
      {22, 0.50f}, {23, 0.35f}, {24, 0.80f}, {25, 0.68f}, {26, 0.71f}, {27, 0.42f}, {28, 0.55f},
      {29, 0.44f}, {30, 0.73f}, {31, 0.35f}, {32, 0.62f}, {33, 0.50f}, {34, 0.44f}, {35, 0.62f},
      {36, 0.41f}, {37, 0.52f}, {38, 0.74f}, {39, 0.56f}, {40, 0.63f}, {41, 0.45f}, {42, 0.61f},
      {43, 0.40f}, {44, 0.46f}, {45, 0.45f}, {46, 0.77f}, {47, 0.80f}, {48, 0.32f}, {49, 0.47f},
      {50, 0.38f}, {51, 0.60f}, {52, 0.55f}, {53, 0.78f}, {54, 0.43f}, {55, 0.80f}, {56, 0.34f},
      {57, 0.43f}, {58, 0.35f}, {60, 0.75f}, {63, 0.53f}, {64, 0.56f}, {65, 0.80f}, {66, 0.56f}};
  const auto it = measured.find(kind);
  return it == measured.end() ? 0.5f : it->second;
}

/// A boss level's target score: about four fifths of what the built-in player scores by
/// clearing the chain (some 15 points a marble), in steps of 50, so the boss falls before the
/// tracks are empty.
int BossTarget(int marbles) {
  return std::max(300, marbles * 12 / 50 * 50);
}

/// The marbles a kind carries for a level that wants `marbles` on a typical kind.
int MarblesOn(int kind, int marbles) {
  const float weight = std::clamp(0.47f / ShotsPerMarble(kind), 0.6f, 1.25f);
  return static_cast<int>(std::lround(static_cast<float>(marbles) * weight));
}

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = argc > 1 ? argv[1] : "content";
  const auto kinds = Designs();

  FeatureTemplates features;
  bool ok = LoadFeatures(root / "templates", features);
  std::vector<std::vector<float>> lengths;
  for (const auto& k : kinds) {
    lengths.emplace_back();
    ok = Check(k, features, lengths.back()) && ok;
  }
  if (!ok) {
    std::printf("checks failed; nothing written\n");
    return 1;
  }

  fs::create_directories(root / "templates");
  fs::create_directories(root / "data");
  for (const auto& k : kinds) {
    std::ofstream(root / "templates" / (TemplateName(k.number) + ".json"))
        << TemplateJson(k, features);
  }

  // How many marbles a level starts with: rising slowly over the game and faster through
  // each ten levels, back down after each adventure level (the tenth). Each track holds at
  // most 70 % of its length in marbles, so a level plays on a map kind that holds its chain.
  constexpr int kLevelCount = 200;
  auto wantedMarbles = [](int i) {
    return static_cast<int>(std::lround(20.0 + 0.12 * i + 0.9 * (i % 10)));
  };
  auto capacity = [&](std::size_t kindIndex) {
    int total = 0;
    for (float length : lengths[kindIndex])
      total += static_cast<int>(length * 0.7f / kMarbleSpacing);
    return total;
  };
  // The map kind of each level: every kind once in the first levels (the plain one-track
  // kinds first, then spirals and rows, then the two-track kinds and those with tunnels,
  // bridges and barriers, as `introduction` lists them), then each level takes, of the kinds
  // not played in the last 24 levels that hold its chain, the one played least often (the
  // smallest first, so the large ones are left for the long chains later).
  const std::vector<int> introduction = {
      1,  57, 3,  5,  7,  58, 31, 13, 16, 19, 44, 2,  9,  14, 20, 8,  63, 27, 35, 43, 50,
      10, 4,  22, 37, 6,  25, 33, 29, 11, 23, 41, 12, 64, 56, 24, 42, 34, 15, 18, 49, 21,
      26, 54, 65, 60, 45, 30, 36, 28, 39, 66, 38, 40, 52, 46, 32, 17, 53, 51, 47, 48, 55};
  for (const auto& k : kinds) {
    if (std::count(introduction.begin(), introduction.end(), k.number) != 1) {
      std::printf("the introduction lists %s %d times\n", KindId(k.number).c_str(),
                  static_cast<int>(std::count(introduction.begin(), introduction.end(), k.number)));
      return 1;
    }
  }
  auto indexOf = [&](int number) {
    return static_cast<std::size_t>(
        std::find_if(kinds.begin(), kinds.end(),
                     [&](const MapKind& k) { return k.number == number; }) -
        kinds.begin());
  };
  std::vector<int> order;
  std::vector<int> plays(kinds.size(), 0), lastPlayed(kinds.size(), -1000);
  for (int i = 0; i < kLevelCount; ++i) {
    std::size_t pick = kinds.size();
    if (i < static_cast<int>(introduction.size())) pick = indexOf(introduction[i]);
    if (pick == kinds.size()) {
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (i - lastPlayed[k] < 24 || capacity(k) < MarblesOn(kinds[k].number, wantedMarbles(i)))
          continue;
        if (pick == kinds.size() || plays[k] < plays[pick] ||
            (plays[k] == plays[pick] && capacity(k) < capacity(pick))) {
          pick = k;
        }
      }
    }
    if (pick == kinds.size()) {
      std::printf("no map kind holds the %d marbles of level %d\n", wantedMarbles(i), i + 1);
      return 1;
    }
    ++plays[pick];
    lastPlayed[pick] = i;
    order.push_back(kinds[pick].number);
  }
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (plays[k] == 0) {
      std::printf("%s is never played\n", KindId(kinds[k].number).c_str());
      return 1;
    }
  }
  // Every tenth level is an adventure level, the laws in turn (one colour, time, two colours,
  // score) and the boss at levels 60, 120 and 200 (1-based): each law several times over the
  // game. {level index, law, NumberTwoMarble, seconds of a time law}.
  const std::vector<Adventure> adventures = {{9, 1, 0, 0},
                                             {19, TIME_LAW, 0, 150},
                                             {29, 16, 2, 0},
                                             {39, SCORE_LAW, 0, 0},
                                             {49, 25, 3, 0},
                                             {59, SCORE_BOSS_LAW, 0, 0},
                                             {69, 3, 0, 0},
                                             {79, TIME_LAW, 0, 170},
                                             {89, 12, 2, 0},
                                             {99, SCORE_LAW, 0, 0},
                                             {109, 2, 0, 0},
                                             {119, SCORE_BOSS_LAW, 0, 0},
                                             {129, TIME_LAW, 0, 180},
                                             {139, 24, 3, 0},
                                             {149, SCORE_LAW, 0, 0},
                                             {159, 4, 0, 0},
                                             {169, TIME_LAW, 0, 190},
                                             {179, 18, 2, 0},
                                             {189, SCORE_LAW, 0, 0},
                                             {199, SCORE_BOSS_LAW, 0, 0}};
  const int levelCount = kLevelCount;

  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  nlohmann::ordered_json mapKinds = nlohmann::ordered_json::object();
  nlohmann::ordered_json collections = nlohmann::ordered_json::object();
  for (const auto& k : kinds) mapKinds[KindId(k.number)] = {{"mk_name", TemplateName(k.number)}};

  std::printf("\nlevel kind   colours marbles law\n");
  for (int i = 0; i < levelCount; ++i) {
    const int kindNumber = order[static_cast<std::size_t>(i)];
    const auto kindIt = std::find_if(kinds.begin(), kinds.end(),
                                     [&](const MapKind& k) { return k.number == kindNumber; });
    const auto& kindLengths = lengths[static_cast<std::size_t>(kindIt - kinds.begin())];
    const Adventure* adv = nullptr;
    for (const auto& a : adventures)
      if (a.index == i) adv = &a;

    const int colours = ColoursFor(i);
    const auto pal = Palette(i, colours, adv);
    Lcg rng{0x5eedull * 1000003ull + static_cast<std::uint64_t>(i) * 7919ull};
    // The chain shared over the tracks, each at most 70 % of its length.
    const int tracks = static_cast<int>(kindLengths.size());
    std::string one, two;
    int total = 0;
    int left = MarblesOn(kindNumber, wantedMarbles(i));
    for (int t = 0; t < tracks; ++t) {
      const int cap = static_cast<int>(kindLengths[t] * 0.7f / kMarbleSpacing);
      const int n = std::min(cap, (left + (tracks - t) - 1) / (tracks - t));
      (t == 0 ? one : two) = Chain(rng, pal, n, i);
      total += n;
      left -= n;
    }
    EnsureEveryColour(one, two, pal);
    const std::string id = "cm_" + std::to_string(i);
    const int law = adv ? adv->law : DEFAUL_LAW;
    collections[id] = {
        {"CollectionMarbleOne", one},
        {"CollectionMarbleTwo", two},
        {"GameLaw", law},
        {"IsLawTwo", law >= 10 && law <= 30},
        {"IsLawOne", law >= 1 && law <= 7},
        {"IsLawSpecial", law == TIME_LAW || law == SCORE_LAW || law == SCORE_BOSS_LAW},
        {"IsBoss", law == SCORE_BOSS_LAW},
        {"NumberTwoMarble", adv ? adv->numberTwoMarble : 0},
        {"FItimeLaw", adv ? adv->timeLaw : 0},
        {"ScoreLaw", law == SCORE_BOSS_LAW ? BossTarget(total) : 0},
        {"BounsGold", 20 + 5 * (i / 10)}};
    levels["map_" + std::to_string(i)] = {{"mapkind", KindId(kindNumber)}, {"collection", id}};
    std::printf("%5d %s %7d %7d %d\n", i, KindId(kindNumber).c_str(), colours, total, law);
  }
  std::ofstream(root / "data" / "levels.json") << levels.dump(2) << "\n";
  std::ofstream(root / "data" / "map_kinds.json") << mapKinds.dump(2) << "\n";
  std::ofstream(root / "data" / "collection_marbles.json") << collections.dump(2) << "\n";
  std::printf("wrote %zu templates and %d levels under %s\n", kinds.size(), levelCount,
              root.string().c_str());
  return 0;
}
