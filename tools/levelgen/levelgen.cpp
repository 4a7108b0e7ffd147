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
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/BezierCurve.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr int kTurnedKindsUpTo = 56;  // kinds up to this number are turned when built

// Limits every track is checked against (portrait coordinates, world units).
constexpr float kHalfWidth = 4.6f;
constexpr float kHalfHeight = 8.2f;
constexpr float kLaneGap = 1.3f;          // between any two parts of the tracks
constexpr float kShooterClearance = 1.6f;  // from the shooter to any track point
constexpr float kHoleClearance = 1.8f;     // from the shooter to a track's end
constexpr float kMinBendRadius = 0.6f;
constexpr float kSampleSpacing = 0.1f;  // the templates' vertex spacing
constexpr float kRoadWidth = 0.95f;
constexpr float kMarbleSpacing = 0.72f;  // about one marble diameter along a track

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
std::vector<Vec2> EllipseSpiral(Vec2 c, float rx0, float ry0, float rx1, float ry1,
                                float startDeg, float turns, float leadIn = 0.0f) {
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

struct MapKind {
  int number = 0;
  std::string title;
  std::vector<std::vector<Vec2>> tracks;  // portrait design, one or two tracks
  Vec2 shooter{0.0f};
};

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
  kinds.push_back({1, "Spiral",
                   {EllipseSpiral({0, 0}, 4.3f, 7.7f, 2.0f, 3.2f, 90, -1.5f, 3.6f)},
                   {0.0f, 0.0f}});

  // 3: rows back and forth, an open field in the middle for the shooter.
  {
    Pen p(-4.4f, 7.4f, 0);
    p.Line(7.6f).Arc(1.2f, -180).Line(6.4f).Arc(1.2f, 180).Line(6.4f).Arc(1.2f, -90).Line(4.8f)
        .Arc(1.2f, -90).Line(6.4f).Arc(1.2f, 180).Line(5.0f);
    kinds.push_back({3, "Snake", {p.points()}, {-0.4f, -1.0f}});
  }

  // 5: a horseshoe round the screen that hooks back round the shooter.
  {
    Pen p(-4.3f, -8.0f, 90);
    p.Line(11.6f).Arc(4.3f, -180).Line(9.0f).Arc(1.3f, -180).Line(7.0f).Arc(1.7f, 180).Line(4.6f);
    kinds.push_back({5, "Horseshoe", {p.points()}, {0.0f, -2.0f}});
  }

  // 8: a counter-clockwise spiral entering at the bottom.
  kinds.push_back({8, "Whirl",
                   {EllipseSpiral({0, 0.5f}, 4.3f, 7.5f, 1.75f, 2.6f, -70, 1.85f, 2.0f)},
                   {0.0f, 0.5f}});

  // 12: two tracks, top and bottom, each folding four times toward the middle.
  {
    Pen p(-4.4f, 7.8f, 0);
    p.Line(8.2f).Arc(0.725f, -180).Line(7.6f).Arc(0.725f, 180).Line(7.6f).Arc(0.725f, -180)
        .Line(7.6f).Arc(0.725f, 180).Line(4.8f);
    kinds.push_back({12, "Twin Folds", {p.points(), Mirrored(p.points(), true, true)}, {0, 0}});
  }

  // 17: columns up and down the top of the screen, the shooter below them.
  {
    Pen p(-4.2f, 8.0f, 270);
    p.Line(9.5f).Arc(0.84f, 180).Line(8.1f).Arc(0.84f, -180).Line(8.1f).Arc(0.84f, 180)
        .Line(8.1f).Arc(0.84f, -180).Line(8.1f).Arc(0.84f, 180).Line(6.5f);
    kinds.push_back({17, "Columns", {p.points()}, {0.0f, -5.0f}});
  }

  // 24: two tracks, left and right, each in from the top (bottom) edge and down (up) a double
  // hairpin beside the shooter.
  {
    Pen p(1.4f, 7.9f, 180);
    p.Line(4.9f).Arc(0.75f, 90).Line(14.5f).Arc(0.75f, 180).Line(13.1f).Arc(0.75f, -180)
        .Line(3.65f);
    kinds.push_back({24, "Twin Hairpins", {p.points(), Mirrored(p.points(), true, true)},
                     {0.0f, -0.5f}});
  }

  // 33: four rows at the top, down the right side, two rows at the bottom.
  {
    Pen p(4.4f, 7.8f, 180);
    p.Line(7.6f).Arc(1.1f, 180).Line(6.4f).Arc(1.1f, -180).Line(6.4f).Arc(1.1f, 180).Line(6.4f)
        .Arc(1.2f, -90).Line(4.8f).Arc(1.2f, -90).Line(6.4f).Arc(0.95f, 180).Line(4.6f);
    kinds.push_back({33, "Long Snake", {p.points()}, {0.0f, -2.4f}});
  }

  // 41: a spiral that starts low on the left edge and winds in twice.
  kinds.push_back({41, "Coil",
                   {EllipseSpiral({0, 0}, 4.4f, 7.75f, 1.8f, 2.3f, 200, -1.95f, 3.8f)},
                   {0.0f, 0.0f}});

  // 48: a rounded frame along the edges that turns into a second, inner frame.
  {
    Pen p(4.3f, -7.0f, 90);
    p.Line(13.7f).Arc(1.2f, 90).Line(6.2f).Arc(1.2f, 90).Line(13.4f).Arc(1.2f, 90).Line(4.9f)
        .Arc(1.0f, 90).Line(12.3f).Arc(1.0f, 90).Line(3.6f).Arc(1.0f, 90).Line(10.8f)
        .Arc(1.0f, 90).Line(1.8f);
    kinds.push_back({48, "Frame", {p.points()}, {0.0f, 0.0f}});
  }

  // 56: the longest spiral, counter-clockwise from the top right.
  kinds.push_back({56, "Great Spiral",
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
    p.Line(6.6f).Arc(1.5f, -90).Line(5.6f).Arc(1.5f, -90).Line(2.8f).Arc(1.5f, -90).Line(4.45f)
        .Arc(1.2f, -90).Line(2.15f).Arc(1.0f, -90).Line(3.7f).Arc(1.0f, -90).Line(1.1f)
        .Arc(0.8f, -90).Line(2.65f).Arc(0.725f, -180).Line(0.6f);
    const auto top = p.points();
    kinds.push_back({60, "Twin Snails", {top, Mirrored(top, true, true)}, {0.0f, 0.0f}});
  }

  // 63 (authored upright): a spiral entering at the bottom left.
  kinds.push_back({63, "Vortex",
                   {EllipseSpiral({0, 0.4f}, 4.35f, 7.5f, 1.9f, 2.9f, 225, -1.8f, 3.0f)},
                   {0.0f, 0.4f}});
  return kinds;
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

float Dist(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Check(const MapKind& k, std::vector<float>& lengths) {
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
      for (std::size_t j = i + skip; j < s.size(); j += 2) minLane = std::min(minLane, Dist(s[i], s[j]));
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
      for (const Vec3& b : infos[1].samples) minLane = std::min(minLane, Dist(a, b));
    }
  }
  if (minLane < kLaneGap) fail("lanes too close: " + std::to_string(minLane));
  if (minShooter < kShooterClearance) fail("track too near the shooter: " + std::to_string(minShooter));
  if (minBend < kMinBendRadius) fail("bend too sharp: " + std::to_string(minBend));
  std::printf("%s %-14s tracks %zu length", KindId(k.number).c_str(), k.title.c_str(), infos.size());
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
std::string Point(Vec2 p) { return "[" + Num(p.x) + ", " + Num(p.y) + "]"; }

std::string TemplateJson(const MapKind& k) {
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
      << (t == 0 ? "\"tag\": \"star\", " : "") << "\"position\": "
      << Point(Authored(k, pts.back())) << " },\n";
  }
  o << "        { \"id\": \"shooter\", \"name\": \"Shooter\", \"position\": "
    << Point(Authored(k, k.shooter)) << " }\n      ]\n    }\n  ]\n}\n";
  return o.str();
}

// ---- levels

enum Law { DEFAUL_LAW = 0, RED_LAW = 1, TIME_LAW = 8, SCORE_LAW = 9, BLUE_GREEN_LAW = 16,
           YELLOW_ORANGE_LAW = 25, SCORE_BOSS_LAW = 31 };

struct Adventure {
  int index;
  int law;
  int numberTwoMarble;
  int timeLaw;
  int scoreLaw;
};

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
  if (index < 15) return 4;
  if (index < 28) return 5;
  if (index < 44) return 6;
  return 7;
}

// The first colours of a level: which basic colours it draws from (0 RED .. 6 VIOLET).
std::vector<int> Palette(int index, int count, const Adventure* adv) {
  std::vector<int> all = {0, 4, 3, 2, 6, 1, 5};  // red, blue, green, yellow, violet, orange, indigo
  std::rotate(all.begin(), all.begin() + (index % 3), all.begin() + 4);
  std::vector<int> pal(all.begin(), all.begin() + count);
  auto ensure = [&](int c) {
    if (std::find(pal.begin(), pal.end(), c) == pal.end()) pal.back() = c;
  };
  if (adv && adv->law == RED_LAW) ensure(0);
  if (adv && adv->law == BLUE_GREEN_LAW) { ensure(4); if (std::find(pal.begin(), pal.end(), 3) == pal.end()) pal[0] = 3; }
  if (adv && adv->law == YELLOW_ORANGE_LAW) { ensure(2); if (std::find(pal.begin(), pal.end(), 1) == pal.end()) pal[0] = 1; }
  return pal;
}

std::string Chain(Lcg& rng, const std::vector<int>& pal, int length, int index) {
  // Early chains come in longer runs of one colour (easier matches); later ones are choppier.
  const int maxRun = index < 15 ? 3 : 2;
  std::string out;
  int last = -1, n = 0;
  while (n < length) {
    int c;
    do c = pal[rng.Range(0, static_cast<int>(pal.size()))]; while (c == last);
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

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = argc > 1 ? argv[1] : "content";
  const auto kinds = Designs();

  bool ok = true;
  std::vector<std::vector<float>> lengths;
  for (const auto& k : kinds) {
    lengths.emplace_back();
    ok = Check(k, lengths.back()) && ok;
  }
  if (!ok) {
    std::printf("checks failed; nothing written\n");
    return 1;
  }

  fs::create_directories(root / "templates");
  fs::create_directories(root / "data");
  for (const auto& k : kinds) {
    std::ofstream(root / "templates" / (TemplateName(k.number) + ".json")) << TemplateJson(k);
  }

  // Which map kind each block of four levels plays on: short one-track maps first, two-track
  // and long spirals later.
  const std::vector<int> order = {1, 57, 3, 5, 12, 8, 63, 58, 24, 41, 56, 33, 60, 17, 48};
  const std::vector<Adventure> adventures = {
      {9, RED_LAW, 0, 0, 0},         {19, TIME_LAW, 0, 150, 0},
      {29, BLUE_GREEN_LAW, 2, 0, 0}, {39, SCORE_LAW, 0, 0, 0},
      {49, YELLOW_ORANGE_LAW, 3, 0, 0}, {59, SCORE_BOSS_LAW, 0, 0, 5000}};
  const int levelCount = static_cast<int>(order.size()) * 4;

  nlohmann::ordered_json levels = nlohmann::ordered_json::object();
  nlohmann::ordered_json mapKinds = nlohmann::ordered_json::object();
  nlohmann::ordered_json collections = nlohmann::ordered_json::object();
  for (const auto& k : kinds) mapKinds[KindId(k.number)] = {{"mk_name", TemplateName(k.number)}};

  std::printf("\nlevel kind   colours marbles law\n");
  for (int i = 0; i < levelCount; ++i) {
    const int kindNumber = order[i / 4];
    const auto kindIt = std::find_if(kinds.begin(), kinds.end(),
                                     [&](const MapKind& k) { return k.number == kindNumber; });
    const auto& kindLengths = lengths[static_cast<std::size_t>(kindIt - kinds.begin())];
    const Adventure* adv = nullptr;
    for (const auto& a : adventures) if (a.index == i) adv = &a;

    const int colours = ColoursFor(i);
    const auto pal = Palette(i, colours, adv);
    Lcg rng{0x5eedull * 1000003ull + static_cast<std::uint64_t>(i) * 7919ull};
    // Chain length grows with the level; each track holds at most 70 % of its length in marbles.
    const int wanted = 26 + i;
    const int tracks = static_cast<int>(kindLengths.size());
    std::string one, two;
    int total = 0;
    for (int t = 0; t < tracks; ++t) {
      const int cap = static_cast<int>(kindLengths[t] * 0.7f / kMarbleSpacing);
      const int n = std::min(cap, (wanted + tracks - 1) / tracks);
      (t == 0 ? one : two) = Chain(rng, pal, n, i);
      total += n;
    }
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
        {"ScoreLaw", adv ? adv->scoreLaw : 0},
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
