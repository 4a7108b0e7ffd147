#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class Material;
class Renderer;
class TextCache;

/// What world renderers draw with during one camera's pass.
class DrawContext final {
 public:
  DrawContext(RenderDevice& device, TextCache& text, const Camera& camera,
              const Mat4& worldToDevice, float pixelsPerUnit)
      : device_(device),
        text_(text),
        camera_(camera),
        worldToDevice_(worldToDevice),
        pixelsPerUnit_(pixelsPerUnit) {}

  RenderDevice& device() const { return device_; }
  TextCache& text() const { return text_; }
  const Camera& camera() const { return camera_; }
  /// World point to device pixels (origin top-left, y down); z is ignored.
  Vec2 ToDevice(Vec3 world) const {
    const Vec4 p = worldToDevice_ * Vec4{world, 1.0f};
    return {p.x, p.y};
  }
  const Mat4& worldToDevice() const { return worldToDevice_; }
  /// Device pixels per world unit.
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  /// Buffers renderers fill before Submit, reused across renderers to spare allocations.
  std::vector<DrawVertex>& vertices() { return vertices_; }
  std::vector<int>& indices() { return indices_; }

 private:
  RenderDevice& device_;
  TextCache& text_;
  const Camera& camera_;
  Mat4 worldToDevice_;
  float pixelsPerUnit_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
};

/// Appends the two triangles of the quad whose corners, in order around it, are vertices
/// a, b, c, d of `vertices`. The quad is split along the diagonal that runs from its top-left
/// to its bottom-right corner on the device: a software renderer draws such a pair, when
/// upright and of one colour, as a single rectangle copy, several times faster than triangles.
inline void AppendQuad(std::vector<int>& indices, std::span<const DrawVertex> vertices, int a,
                       int b, int c, int d) {
  const Vec2 pa = vertices[static_cast<std::size_t>(a)].position;
  const Vec2 pc = vertices[static_cast<std::size_t>(c)].position;
  if ((pa.x - pc.x) * (pa.y - pc.y) >= 0.0f) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
  } else {
    indices.insert(indices.end(), {b, c, d, b, d, a});
  }
}

/// One renderer's geometry about to be drawn (device pixels), handed to its material's
/// effect. The effect may change the geometry, draw it (DrawBase) or not, and draw more.
struct SpriteDrawContext {
  DrawContext& draw;
  const Renderer& renderer;
  TextureId texture = 0;
  BlendMode blend = BlendMode::Alpha;
  std::span<DrawVertex> vertices;
  std::span<const int> indices;

  /// Draws the geometry as it stands.
  void DrawBase() const { draw.device().DrawGeometry(texture, vertices, indices, blend); }
  /// Draws the geometry again with every vertex colour multiplied by `tint`, in `blend`
  /// (a glow: Additive; a darkening: Multiply).
  void DrawTinted(Color tint, BlendMode blendMode) const;
  /// Draws other geometry in the same pass.
  void DrawExtra(TextureId tex, std::span<const DrawVertex> verts, std::span<const int> idx,
                 BlendMode blendMode) const {
    draw.device().DrawGeometry(tex, verts, idx, blendMode);
  }
  /// Multiplies every vertex colour by `tint` (before DrawBase).
  void Tint(Color tint);
};

}  // namespace engine
