/*
 * Turns a sprite into a quad, or into a 3 by 3 grid of quads for sliced drawing, and submits it
 * with the sprite's texture. The bounds methods and Draw derive their corners from the same
 * DrawnSize, pivot and flips, so a change to one must be made in the other or the bounds no longer
 * match what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

void SpriteRenderer::Bind(Fields& fields) {
  Renderer::Bind(fields);
  fields("sprite", sprite_);
  fields("color", color_);
  fields("flipX", flipX_);
  fields("flipY", flipY_);
  fields("drawMode", drawMode_);
  fields("size", size_);
}

Vec2 SpriteRenderer::DrawnSize() const {
  if (!sprite_) return Vec2{0.0f};
  // Only sliced drawing uses size_; a negative size counts as 0.
  return drawMode_ == SpriteDrawMode::Sliced ? glm::max(size_, Vec2{0.0f}) : sprite_->worldSize();
}

Bounds SpriteRenderer::localBounds() const {
  if (!sprite_) return {};
  const Vec2 size = DrawnSize();
  const Vec2 pivot = sprite_->pivot();
  // The pivot lands on the object's origin: a 2 by 1 sprite with pivot (0.5, 0) spans (-1, 0) to
  // (1, 1).
  const Vec2 lo = -pivot * size;
  const Vec2 hi = (Vec2{1.0f} - pivot) * size;
  // A flip mirrors the quad about the object's origin.
  const Vec2 a{flipX_ ? -hi.x : lo.x, flipY_ ? -hi.y : lo.y};
  // Flipping negates and swaps the two ends, so the minimum stays the minimum: -0.5 to 1.5 becomes
  // -1.5 to 0.5.
  const Vec2 b{flipX_ ? -lo.x : hi.x, flipY_ ? -lo.y : hi.y};
  return {Vec3{a, 0.0f}, Vec3{b, 0.0f}};
}

Bounds SpriteRenderer::worldBounds() const {
  if (!sprite_) {
    // Without a sprite the bounds shrink to a point at the object's position.
    const Vec3 p = transform().position();
    return {p, p};
  }
  return WorldBoundsOf(localBounds());
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite_ || sprite_->rect().w <= 0 || sprite_->rect().h <= 0) return;
  const Vec2 size = DrawnSize();
  const Vec2 pivot = sprite_->pivot();
  const UvRect uv = sprite_->uv();
  const Vec2 lo = -pivot * size;
  const Vec2 hi = (Vec2{1.0f} - pivot) * size;

  // Grid lines across and up (2 for Simple, 4 for Sliced), with their texture coordinates;
  // v runs down the image while y runs up.
  float xs[4], ys[4], us[4], vs[4];
  int nx = 2, ny = 2;
  xs[0] = lo.x, xs[1] = hi.x, us[0] = uv.u0, us[1] = uv.u1;
  ys[0] = lo.y, ys[1] = hi.y, vs[0] = uv.v1, vs[1] = uv.v0;
  if (drawMode_ == SpriteDrawMode::Sliced) {
    const Vec4 border = sprite_->border();  // left, bottom, right, top (pixels)
    const float ppu = sprite_->pixelsPerUnit();
    const Vec2 px = sprite_->pixelSize();
    // Borders keep their world size; when the size cannot hold them they shrink together.
    float left = border.x / ppu, right = border.z / ppu, bottom = border.y / ppu,
          top = border.w / ppu;
    // Borders of 0.6 and 0.6 in a width of 0.6 get a factor of 0.5 and meet in the middle. The
    // test for a positive sum avoids dividing by zero when there are no borders.
    const float fitX = left + right > size.x && left + right > 0 ? size.x / (left + right) : 1.0f;
    const float fitY = bottom + top > size.y && bottom + top > 0 ? size.y / (bottom + top) : 1.0f;
    left *= fitX, right *= fitX, bottom *= fitY, top *= fitY;
    const float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
    nx = ny = 4;
    xs[0] = lo.x, xs[1] = lo.x + left, xs[2] = hi.x - right, xs[3] = hi.x;
    // Texture lines use the unshrunk pixel borders, so a border that had to shrink is squeezed
    // rather than cropped.
    us[0] = uv.u0, us[1] = uv.u0 + du * border.x / px.x, us[2] = uv.u1 - du * border.z / px.x,
    us[3] = uv.u1;
    ys[0] = lo.y, ys[1] = lo.y + bottom, ys[2] = hi.y - top, ys[3] = hi.y;
    vs[0] = uv.v1, vs[1] = uv.v1 - dv * border.y / px.y, vs[2] = uv.v0 + dv * border.w / px.y,
    vs[3] = uv.v0;
  }

  const Mat4 m = ctx.worldToDevice() * transform().localToWorldMatrix();
  const float sx = flipX_ ? -1.0f : 1.0f;
  const float sy = flipY_ ? -1.0f : 1.0f;
  auto& verts = ctx.vertices();
  auto& idx = ctx.indices();
  verts.clear();
  idx.clear();
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      // The flip mirrors positions and leaves texture coordinates alone, which turns the quad
      // about the origin as localBounds expects.
      const Vec4 p = m * Vec4{xs[i] * sx, ys[j] * sy, 0.0f, 1.0f};
      verts.push_back({{p.x, p.y}, color_, {us[i], vs[j]}});
    }
  }
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx; ++i) {
      // Vertices are stored row by row from the bottom, so a and b are the cell's lower corners, c
      // and d the upper ones. In a 4 by 4 grid, cell (1, 1) uses 5, 6, 9 and 10. Passing a, b, d,
      // c walks round the cell; a, b, c, d would cross it.
      const int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
      AppendQuad(idx, verts, a, b, d, c);
    }
  }
  Submit(ctx, sprite_->Texture(ctx.device()), verts, idx);
}

}  // namespace engine
