/*
 * Turns a polyline into a textured ribbon. Points that are not finite or repeat their predecessor
 * go first, so that every piece left has a direction to take a normal from. Joint offsets are then
 * mixed from neighbouring normals, and the vertices are laid down in left and right pairs. The
 * indices count on that pair order, and the bounding box is taken from the finished vertices.
 */
#include "engine/core/RoadMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinStep = 1e-5f;

bool IsFinite(Vec3 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

float PlanarDistanceSquared(Vec3 a, Vec3 b) {
  const Vec2 d{b.x - a.x, b.y - a.y};
  return glm::dot(d, d);
}

// Left-hand normal of the piece from a to b, which is at least kMinStep long in x-y.
Vec2 LeftNormal(Vec3 a, Vec3 b) {
  const Vec2 d = glm::normalize(Vec2{b.x - a.x, b.y - a.y});
  return {-d.y, d.x};
}

// Offset of a joint's left vertex, for a half width of 1.
Vec2 MiterOffset(Vec2 before, Vec2 after) {
  const Vec2 sum = before + after;
  const float len2 = glm::dot(sum, sum);
  // A full reversal has no miter; keep the incoming edge.
  if (len2 <= 1e-12f) return before;
  const Vec2 miter = sum / std::sqrt(len2);
  // Dividing by this cosine keeps the road's width constant through a bend. For a right angle, (0,
  // 1) then (-1, 0), it is 0.707 and the offset becomes (-1, 1), 1.414 long. Below 0.5, a turn of
  // more than 120 degrees, the cap holds the length at 2.
  const float cosHalfTurn = glm::dot(miter, before);
  return miter / std::max(cosHalfTurn, 1.0f / RoadMesh::kMaxMiter);
}

}  // namespace

RoadMesh RoadMesh::Build(std::span<const Vec3> points, float width, float tileLength) {
  RoadMesh mesh;
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(width > 0.0f) || !std::isfinite(width)) return mesh;
  if (!(tileLength > 0.0f) || !std::isfinite(tileLength)) tileLength = width;

  std::vector<Vec3> kept;
  kept.reserve(points.size());
  for (const Vec3& p : points) {
    if (!IsFinite(p)) continue;
    if (!kept.empty() && PlanarDistanceSquared(kept.back(), p) < kMinStep * kMinStep) continue;
    kept.push_back(p);
  }
  const std::size_t n = kept.size();
  if (n < 2) return mesh;

  std::vector<Vec2> normals(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) normals[i] = LeftNormal(kept[i], kept[i + 1]);
  // Three kept points with equal ends only run out and back, so a loop needs at least four.
  const bool loop =
      n >= 4 && PlanarDistanceSquared(kept.front(), kept.back()) < kMinStep * kMinStep;

  const float halfWidth = 0.5f * width;
  mesh.vertices_.reserve(2 * n);
  float distance = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) distance += glm::distance(kept[i - 1], kept[i]);
    Vec2 offset;
    if (i == 0 || i == n - 1) {
      // Both ends of a loop get the same offset, so the edges meet, yet they stay separate
      // vertices because v is 0 at one and the full length at the other.
      offset = loop ? MiterOffset(normals.back(), normals.front()) : normals[i == 0 ? 0 : n - 2];
    } else {
      offset = MiterOffset(normals[i - 1], normals[i]);
    }
    const Vec3 side{offset * halfWidth, 0.0f};
    const float v = distance / tileLength;
    mesh.vertices_.push_back({kept[i] + side, {0.0f, v}});
    mesh.vertices_.push_back({kept[i] - side, {1.0f, v}});
  }

  mesh.indices_.reserve(6 * (n - 1));
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    const std::uint32_t left = 2 * i, right = left + 1, nextLeft = left + 2, nextRight = left + 3;
    // Piece 0 gives 0, 1, 3 and 0, 3, 2.
    mesh.indices_.insert(mesh.indices_.end(), {left, right, nextRight, left, nextRight, nextLeft});
  }
  bool first = true;
  for (const Vertex& v : mesh.vertices_) {
    if (first) {
      mesh.bounds_ = {v.position, v.position};
      first = false;
    } else {
      mesh.bounds_.Encapsulate(v.position);
    }
  }
  return mesh;
}

}  // namespace engine
