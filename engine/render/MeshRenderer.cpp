/*
 * Cuts the road of a BezierPath at whole tile positions and draws the pieces as textured quads.
 * Draw takes them from TiledRoad, transforms them to device space and submits them. TiledRoad
 * rebuilds its buffer on each call, so road changes show at once and a returned reference holds
 * its contents only until the next call.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/BezierPath.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

void MeshRenderer::Bind(Fields& fields) {
  Renderer::Bind(fields);
  fields("sprite", sprite_);
  fields("color", color_);
}

const BezierPath* MeshRenderer::Path() const {
  return GetComponent<BezierPath>();
}

Bounds MeshRenderer::worldBounds() const {
  const BezierPath* path = Path();
  if (!path || path->Road().empty()) {
    const Vec3 p = transform().position();
    // With no road the bounds shrink to a single point at the object's position.
    return {p, p};
  }
  return WorldBoundsOf(path->Road().bounds());
}

const std::vector<MeshRenderer::TiledVertex>& MeshRenderer::TiledRoad() const {
  tiled_.clear();
  const BezierPath* path = Path();
  if (!path) return tiled_;
  const auto& verts = path->Road().vertices();
  const UvRect uv = sprite_ ? sprite_->uv() : UvRect{};
  // Road u (0 left .. 1 right) runs across the picture; road v (tiles along) runs up it.
  auto texel = [&](float u, float tileFraction) {
    // v runs backwards: tile fraction 0 gives v1 and fraction 1 gives v0.
    return Vec2{uv.u0 + u * (uv.u1 - uv.u0), uv.v1 - tileFraction * (uv.v1 - uv.v0)};
  };
  // Vertices come in left and right pairs, so a step of 2 makes each segment's end pair the start
  // of the next.
  for (std::size_t i = 0; i + 3 < verts.size(); i += 2) {
    const RoadMesh::Vertex &l0 = verts[i], &r0 = verts[i + 1], &l1 = verts[i + 2],
                           &r1 = verts[i + 3];
    const float a = l0.uv.y, b = l1.uv.y;
    // The negated test also catches NaN. Empty segments would divide by zero below, and an
    // infinite end would keep the loop from finishing.
    if (!(b > a) || !std::isfinite(a) || !std::isfinite(b)) continue;
    float s = a;
    while (s < b) {
      const float tile = std::floor(s);
      // Each piece ends at the next whole number or the segment's end. From 0.5 to 2.25 the pieces
      // are 0.5 to 1, 1 to 2 and 2 to 2.25.
      const float e = std::min(b, tile + 1.0f);
      const float ts = (s - a) / (b - a), te = (e - a) / (b - a);
      // Both fractions count from the tile that s lies in, so a piece ending on a boundary gets 1
      // there, not 0.
      const float fs = s - tile, fe = e - tile;
      tiled_.push_back({glm::mix(l0.position, l1.position, ts), texel(0.0f, fs)});
      tiled_.push_back({glm::mix(r0.position, r1.position, ts), texel(1.0f, fs)});
      tiled_.push_back({glm::mix(l0.position, l1.position, te), texel(0.0f, fe)});
      tiled_.push_back({glm::mix(r0.position, r1.position, te), texel(1.0f, fe)});
      if (e <= s) break;  // float steps too small to advance
      s = e;
    }
  }
  return tiled_;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  const auto& tiled = TiledRoad();
  if (tiled.empty()) return;
  const Mat4 m = ctx.worldToDevice() * transform().localToWorldMatrix();
  auto& verts = ctx.vertices();
  auto& idx = ctx.indices();
  verts.clear();
  idx.clear();
  verts.reserve(tiled.size());
  for (const TiledVertex& v : tiled) {
    const Vec4 p = m * Vec4{v.position, 1.0f};
    verts.push_back({{p.x, p.y}, color_, v.uv});
  }
  for (int q = 0; q + 3 < static_cast<int>(tiled.size()); q += 4) {
    // Vertices are stored left, right, left, right; taking q + 3 before q + 2 walks round the
    // quad's edge instead of crossing it.
    AppendQuad(idx, verts, q, q + 1, q + 3, q + 2);
  }
  Submit(ctx, sprite_ ? sprite_->Texture(ctx.device()) : 0, verts, idx);
}

}  // namespace engine
