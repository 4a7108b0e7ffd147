/*
 * Turns a sprite or plain colour into triangles for the canvas. Draw works out the final colour,
 * has BuildMesh fill the context's scratch mesh and submits it with the sprite's texture.
 * BuildMesh picks a builder by image type: one quad, nine quads for a sliced picture, or a part of
 * the picture cut by `fillAmount_`. Positions are in the element's space with y upward, while v
 * runs downward, so the builders pair the bottom edge with `v1`.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

namespace {
constexpr float kNoFill = 1e-4f;

// Point where the ray at `degrees` from the centre leaves the square [-1, 1]^2.
Vec2 SquareEdgeAt(float degrees) {
  const Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
  // Dividing by the larger component pushes the point out to the edge: 30 degrees gives (0.866,
  // 0.5), which becomes (1, 0.577). The divisor cannot be zero, as sine and cosine never vanish
  // together.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 comes out as -90 and is lifted to 270.
  return r < 0.0f ? r + 360.0f : r;
}
}  // namespace

void Image::SetFillAmount(float amount) {
  // NaN would pass through clamp unchanged, so a value that is not finite counts as an empty fill.
  fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  if (auto* rt = GetComponent<RectTransform>()) rt->SetSizeDelta(sprite_->pixelSize());
}

UiRect Image::FittedRect(const UiRect& rect) const {
  if (!preserveAspect_ || !sprite_) return rect;
  const Vec2 px = sprite_->pixelSize();
  const Vec2 size = rect.size();
  // Both aspects are divisions, so an empty sprite or rectangle is returned unfitted.
  if (px.x <= 0.0f || px.y <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return rect;
  const float spriteAspect = px.x / px.y;
  Vec2 fitted = size;
  // A rectangle wider than the sprite's shape loses width, otherwise height. A square sprite in a
  // 200x100 rectangle becomes 100x100.
  if (size.x / size.y > spriteAspect) {
    fitted.x = size.y * spriteAspect;
  } else {
    fitted.y = size.x / spriteAspect;
  }
  // The element's pivot sits at 0,0 of its space; keep it where it is.
  const Vec2 pivot = -rect.min / size;
  // The spare space is shared out by the pivot: with 100 units spare and a centred pivot, the left
  // edge moves in by 50.
  const Vec2 min = rect.min + (size - fitted) * pivot;
  return {min, min + fitted};
}

void Image::BuildMesh(const UiRect& rect, Color color, UiMesh& out) const {
  const UvRect uv = sprite_ ? sprite_->uv() : UvRect{};
  switch (type_) {
    case Type::Sliced:
      BuildSliced(rect, uv, color, out);
      return;
    case Type::Filled:
      BuildFilled(FittedRect(rect), uv, color, out);
      return;
    default:
      out.AddQuad(FittedRect(rect), uv, color);
      return;
  }
}

void Image::BuildSliced(const UiRect& rect, const UvRect& uv, Color color, UiMesh& out) const {
  const Vec4 border = sprite_ ? glm::max(sprite_->border(), Vec4{0.0f}) : Vec4{0.0f};
  const Vec2 px = sprite_ ? sprite_->pixelSize() : Vec2{0.0f};
  if (border == Vec4{0.0f} || px.x <= 0.0f || px.y <= 0.0f) {
    out.AddQuad(rect, uv, color);
    return;
  }
  // Borders on screen, shrunk together when the rectangle is too small for them.
  float l = border.x, b = border.y, r = border.z, t = border.w;
  const Vec2 size = rect.size();
  // Both sides shrink by one factor, keeping their proportion: borders of 30 and 50 in a width of
  // 40 become 15 and 25, leaving a middle column of no width.
  if (l + r > size.x && l + r > 0.0f) {
    const float k = std::max(size.x, 0.0f) / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > size.y && b + t > 0.0f) {
    const float k = std::max(size.y, 0.0f) / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {rect.min.x, rect.min.x + l, rect.max.x - r, rect.max.x};
  const float ys[4] = {rect.min.y, rect.min.y + b, rect.max.y - t, rect.max.y};
  // Texture coordinates keep the sprite's own border; v runs downward.
  const float du = (uv.u1 - uv.u0) / px.x, dv = (uv.v1 - uv.v0) / px.y;
  // These use the unshrunk border, so a squeezed corner still shows its whole picture. For a 64
  // pixel sprite spanning u 0 to 0.5, a 16 pixel border ends at 0.125.
  const float us[4] = {uv.u0, uv.u0 + border.x * du, uv.u1 - border.z * du, uv.u1};
  const float vs[4] = {uv.v1, uv.v1 - border.y * dv, uv.v0 + border.w * dv, uv.v0};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      out.AddQuad(UiRect{{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}},
                  UvRect{us[i], vs[j + 1], us[i + 1], vs[j]}, color);
    }
  }
}

void Image::BuildFilled(const UiRect& rect, const UvRect& uv, Color color, UiMesh& out) const {
  const float f = fillAmount_;
  if (f <= kNoFill) return;
  UiRect r = rect;
  UvRect u = uv;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      if (fillOrigin_ == 1) {
        // The picture is cropped, not squeezed, by cutting position and texture by the same
        // fraction. A quarter fill from the right of a 0 to 200 rectangle starts at x 150 and
        // three quarters along u.
        r.min.x = rect.max.x - rect.width() * f;
        u.u0 = uv.u1 - (uv.u1 - uv.u0) * f;
      } else {
        r.max.x = rect.min.x + rect.width() * f;
        u.u1 = uv.u0 + (uv.u1 - uv.u0) * f;
      }
      out.AddQuad(r, u, color);
      return;
    case FillMethod::Vertical:
      if (fillOrigin_ == 1) {
        r.min.y = rect.max.y - rect.height() * f;
        // Filling from the top keeps `v0`, the top edge of the texture, and pulls `v1` towards it.
        u.v1 = uv.v0 + (uv.v1 - uv.v0) * f;
      } else {
        r.max.y = rect.min.y + rect.height() * f;
        u.v0 = uv.v1 - (uv.v1 - uv.v0) * f;
      }
      out.AddQuad(r, u, color);
      return;
    case FillMethod::Radial360:
      BuildRadial(rect, uv, color, out);
      return;
    default:
      out.AddQuad(rect, uv, color);
      return;
  }
}

void Image::BuildRadial(const UiRect& rect, const UvRect& uv, Color color, UiMesh& out) const {
  if (rect.empty()) return;
  static constexpr float kOriginAngles[4] = {-90.0f, 0.0f, 90.0f,
                                             180.0f};  // bottom, right, top, left
  static constexpr float kCornerAngles[4] = {45.0f, 135.0f, 225.0f, 315.0f};
  // The origin is a plain integer that Bind can load, so it is clamped before it indexes the
  // table.
  const float start = kOriginAngles[std::clamp(fillOrigin_, 0, 3)];
  const float sweep = 360.0f * fillAmount_;
  const float dir = fillClockwise_ ? -1.0f : 1.0f;

  // Boundary points of the swept wedge: its two edges and every corner between them.
  std::vector<float> offsets{0.0f};
  for (float corner : kCornerAngles) {
    // How far the edge turns before it meets this corner. Clockwise from the bottom (-90), the
    // corner at 225 is 45 degrees away; a quarter fill sweeps 90, so it is the only corner passed.
    const float d = Wrap360(dir * (corner - start));
    if (d > 0.0f && d < sweep) offsets.push_back(d);
  }
  // Corners are listed by angle, not by distance from the start, and the fan below needs them in
  // sweep order. The end of the sweep exceeds them all, so it goes last.
  std::sort(offsets.begin(), offsets.end());
  offsets.push_back(sweep);

  const Vec2 c = rect.center();
  const Vec2 half = rect.size() * 0.5f;
  auto vertexAt = [&](Vec2 square) {  // square coordinates in [-1, 1]^2
    // The same square point places the vertex and picks its texel, so a rectangle that is not
    // square stretches the wedge and picture alike.
    const Vec2 t = (square + 1.0f) * 0.5f;
    return out.AddVertex(c + square * half, color,
                         {uv.u0 + (uv.u1 - uv.u0) * t.x, uv.v1 - (uv.v1 - uv.v0) * t.y});
  };
  const int centre = vertexAt(Vec2{0.0f});
  int prev = vertexAt(SquareEdgeAt(start));
  for (std::size_t i = 1; i < offsets.size(); ++i) {
    const int next = vertexAt(SquareEdgeAt(start + dir * offsets[i]));
    // A fan about the centre: a quarter fill from the bottom makes two triangles, a full one five,
    // since the start edge lies mid-side.
    out.AddTriangle(centre, prev, next);
    prev = next;
  }
}

void Image::Draw(UiDrawContext& context, const UiLayout& layout, float alpha) {
  const Color c = drawColor(alpha);
  if (c.a <= 0.0f) return;
  UiMesh& mesh = context.scratch();
  BuildMesh(layout.rect, c, mesh);
  if (mesh.empty()) return;
  // Whole-pixel corners for the rectangular looks: the nine pieces of a sliced picture, and
  // pictures laid edge to edge (the map's pages), then meet without a gap.
  context.Draw(layout, mesh, sprite_ ? sprite_->Texture(context.device()) : 0, BlendMode::Alpha,
               type_ == Type::Sliced || type_ == Type::Simple);
}

void Image::Bind(Fields& f) {
  Graphic::Bind(f);
  f("sprite", sprite_);
  f("imageType", type_);  // "type" names the component class in files
  f("fillMethod", fillMethod_);
  f("fillOrigin", fillOrigin_);
  f("fillAmount", fillAmount_);
  f("fillClockwise", fillClockwise_);
  f("preserveAspect", preserveAspect_);
  // Loading writes the field directly, so the value is passed through the setter to get its range
  // check.
  if (f.loading()) SetFillAmount(fillAmount_);
}

}  // namespace engine::ui
