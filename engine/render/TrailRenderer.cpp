/*
 * Samples the object's position into a queue ordered by age and turns that queue into a strip of
 * quads. LateUpdate stores the time and head position once per frame; drawing, bounds and ages
 * read those stored values, so they agree with each other.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

void TrailRenderer::Bind(Fields& fields) {
  Renderer::Bind(fields);
  fields("time", time_);
  fields("startWidth", startWidth_);
  fields("endWidth", endWidth_);
  fields("startColor", startColor_);
  fields("endColor", endColor_);
  fields("minVertexDistance", minVertexDistance_);
  fields("emitting", emitting_);
  fields("sprite", sprite_);
}

void TrailRenderer::OnEnable() {
  points_.clear();
  head_ = transform().position();
  now_ = engine().clock().time();
}

void TrailRenderer::DropOld(double now) {
  const double life = std::max(time_, 0.0f);
  while (!points_.empty() && now - points_.front().time > life) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
  now_ = engine().clock().time();
  head_ = transform().position();
  if (emitting_) {
    const float minDistance = std::max(minVertexDistance_, 0.0f);
    if (points_.empty() || glm::distance(points_.back().position, head_) >= minDistance) {
      points_.push_back({head_, now_});
    }
  }
  // Runs even when not emitting, so a stopped trail still fades away.
  DropOld(now_);
}

double TrailRenderer::oldestAge() const {
  return points_.empty() ? 0.0 : now_ - points_.front().time;
}

Bounds TrailRenderer::worldBounds() const {
  // Starting from the head gives a valid box even with no points.
  Bounds b{head_, head_};
  for (const Point& p : points_) b.Encapsulate(p.position);
  // Half the larger width covers the ribbon's sides; z needs no padding because the ribbon widens
  // only in x and y.
  const float pad = 0.5f * std::max(std::abs(startWidth_), std::abs(endWidth_));
  b.min -= Vec3{pad, pad, 0.0f};
  b.max += Vec3{pad, pad, 0.0f};
  return b;
}

void TrailRenderer::Draw(DrawContext& ctx) {
  // The ribbon runs from the oldest point to the head; the head joins only while it has
  // moved off the newest point.
  std::vector<Point> line(points_.begin(), points_.end());
  if (emitting_ && (line.empty() || glm::distance(line.back().position, head_) > 1e-6f)) {
    line.push_back({head_, now_});
  }
  if (line.size() < 2) return;
  // The lower limit avoids dividing by zero when time_ is 0 or less.
  const double life = std::max(time_, 1e-6f);
  const UvRect uv = sprite_ ? sprite_->uv() : UvRect{};
  auto& verts = ctx.vertices();
  auto& idx = ctx.indices();
  verts.clear();
  idx.clear();
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The direction runs from the previous point to the next, so the sides bend evenly at corners;
    // the two ends use themselves as the missing neighbour.
    const Vec3 before = line[i > 0 ? i - 1 : i].position;
    const Vec3 after = line[i + 1 < n ? i + 1 : i].position;
    Vec2 dir{after.x - before.x, after.y - before.y};
    const float len = glm::length(dir);
    // Coinciding neighbours have no direction, and dividing by their length would give NaN.
    dir = len > 1e-6f ? dir / len : Vec2{1.0f, 0.0f};
    const Vec2 normal{-dir.y, dir.x};
    // Age as a share of the lifetime: with time 5, a point 2.5 seconds old gets 0.5, and widths 1
    // to 0 make it 0.5 wide there.
    const float age = static_cast<float>(std::clamp((now_ - line[i].time) / life, 0.0, 1.0));
    const float width = startWidth_ + (endWidth_ - startWidth_) * age;
    const Color color = Lerp(startColor_, endColor_, age);
    const Vec3 side{normal * (0.5f * width), 0.0f};
    // The sprite's u1 edge sits at age 0 and its u0 edge at full age.
    const float u = uv.u0 + (uv.u1 - uv.u0) * (1.0f - age);
    const Vec2 left = ctx.ToDevice(line[i].position + side);
    const Vec2 right = ctx.ToDevice(line[i].position - side);
    verts.push_back({left, color, {u, uv.v0}});
    verts.push_back({right, color, {u, uv.v1}});
  }
  // Each point added two vertices, left then right, so three points make six vertices and two
  // quads, at l = 0 and 2.
  for (int l = 0; l + 3 < static_cast<int>(verts.size()); l += 2) {
    AppendQuad(idx, verts, l, l + 1, l + 3, l + 2);
  }
  Submit(ctx, sprite_ ? sprite_->Texture(ctx.device()) : 0, verts, idx);
}

}  // namespace engine
