/*
 * Turns an arbitrary outline into small convex polygons. The outline is first welded, checked for
 * area and made counter-clockwise. A convex one is then reduced to its hull and, if too large, cut
 * into a fan; others go through ear clipping. Each raw piece is finally welded and hulled again,
 * and dropped if it ends up too small.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Positive when o, a, b turn left, negative when they turn right, zero when collinear; (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float Distance2(Vec2 a, Vec2 b) {
  return glm::dot(a - b, a - b);
}

bool Finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Merges neighbours along the outline (the closing pair too); drops points that are not numbers.
std::vector<Vec2> WeldOutline(const std::vector<Vec2>& in, float weld) {
  const float w2 = weld * weld;
  std::vector<Vec2> out;
  out.reserve(in.size());
  for (Vec2 p : in) {
    if (!Finite(p)) continue;
    // Measured from the last point kept, not the last one read: with weld 1, points at x = 0, 0.6
    // and 1.2 keep 0 and 1.2.
    if (!out.empty() && Distance2(p, out.back()) < w2) continue;
    out.push_back(p);
  }
  while (out.size() > 1 && Distance2(out.front(), out.back()) < w2) out.pop_back();
  return out;
}

// Merges any two points of a piece that are too close (the physics engine would, and then
// might be left with fewer than three).
std::vector<Vec2> WeldAll(const std::vector<Vec2>& in, float weld) {
  const float w2 = weld * weld;
  std::vector<Vec2> out;
  out.reserve(in.size());
  for (Vec2 p : in) {
    const bool near =
        std::any_of(out.begin(), out.end(), [&](Vec2 q) { return Distance2(p, q) < w2; });
    if (!near) out.push_back(p);
  }
  return out;
}

bool IsConvex(const std::vector<Vec2>& ccw) {
  const std::size_t n = ccw.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Cross(ccw[(i + n - 1) % n], ccw[i], ccw[(i + 1) % n]) < 0.0f) return false;
  }
  return true;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise outline into triangles.
void Triangulate(const std::vector<Vec2>& v, std::vector<std::vector<Vec2>>& out) {
  std::vector<std::size_t> idx(v.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  while (idx.size() > 3) {
    const std::size_t m = idx.size();
    bool clipped = false;
    for (std::size_t k = 0; k < m && !clipped; ++k) {
      // Adding m before subtracting keeps the unsigned index from wrapping below zero when k is 0.
      const std::size_t ip = idx[(k + m - 1) % m], ic = idx[k], in = idx[(k + 1) % m];
      const float c = Cross(v[ip], v[ic], v[in]);
      if (c < 0.0f) continue;  // reflex
      if (c > 0.0f) {
        // A corner is an ear only if no other remaining vertex lies in its triangle; cutting it
        // off otherwise would cover area outside the outline.
        const bool blocked = std::any_of(idx.begin(), idx.end(), [&](std::size_t q) {
          return q != ip && q != ic && q != in && InTriangle(v[q], v[ip], v[ic], v[in]);
        });
        if (blocked) continue;
        out.push_back({v[ip], v[ic], v[in]});
      }
      // A collinear point or a spike is dropped without a triangle.
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(k));
      // Ends this scan because the erase shifted the positions; the next one starts again from the
      // first remaining vertex.
      clipped = true;
    }
    if (!clipped) return;  // self-intersecting remainder: nothing sound to make of it
  }
  if (idx.size() == 3) out.push_back({v[idx[0]], v[idx[1]], v[idx[2]]});
}

}  // namespace

// Shoelace sum over the edges, including the one from last to first. A counter-clockwise unit
// square gives 2, an empty polygon 0.
float SignedArea2(const std::vector<Vec2>& polygon) {
  float a = 0.0f;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
  // Both chains rely on this order by x, then y; it also puts equal points side by side for
  // std::unique.
  std::sort(points.begin(), points.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  std::vector<Vec2> hull(2 * points.size());
  std::size_t k = 0;
  for (Vec2 p : points) {  // lower chain
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // Stops the upper chain from popping the rightmost point, where the lower chain ended.
  const std::size_t lower = k + 1;
  for (std::size_t i = points.size() - 1; i-- > 0;) {  // upper chain
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);  // the last point repeats the first
  return hull;
}

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline,
                                            std::size_t maxVertices, float weldDistance,
                                            float minArea) {
  maxVertices = std::max<std::size_t>(maxVertices, 3);
  std::vector<Vec2> poly = WeldOutline(outline, weldDistance);
  if (poly.size() < 3) return {};
  const float area2 = SignedArea2(poly);
  // Written as a negated >= so that a NaN area is rejected too.
  if (!(std::abs(area2) * 0.5f >= minArea)) return {};
  // IsConvex and Triangulate both read a left turn as convex, so clockwise input is reversed
  // first.
  if (area2 < 0.0f) std::reverse(poly.begin(), poly.end());

  std::vector<std::vector<Vec2>> raw;
  if (IsConvex(poly)) {
    // IsConvex lets collinear points through; the hull removes them before the count is compared
    // with maxVertices.
    const std::vector<Vec2> hull = ConvexHull(poly);
    if (hull.size() <= maxVertices) {
      raw.push_back(hull);
    } else {
      // A fan from the first point, each blade as wide as allowed.
      std::size_t i = 1;
      while (i + 1 < hull.size()) {
        std::vector<Vec2> piece{hull[0]};
        std::size_t j = i;
        for (; j < hull.size() && piece.size() < maxVertices; ++j) piece.push_back(hull[j]);
        raw.push_back(std::move(piece));
        // The next blade starts at the last point used, so neighbours share an edge. Ten points
        // with a limit of 8 give 0 to 7, then 0, 7, 8, 9.
        i = j - 1;
      }
    }
  } else {
    Triangulate(poly, raw);
  }

  std::vector<std::vector<Vec2>> pieces;
  pieces.reserve(raw.size());
  for (auto& r : raw) {
    // WeldOutline compared only neighbours, but a piece can join vertices that were far apart
    // along the outline. The hull also restores counter-clockwise order, so the area test needs no
    // abs.
    std::vector<Vec2> piece = ConvexHull(WeldAll(r, weldDistance));
    if (piece.size() >= 3 && piece.size() <= maxVertices && SignedArea2(piece) * 0.5f >= minArea) {
      pieces.push_back(std::move(piece));
    }
  }
  return pieces;
}

}  // namespace engine
