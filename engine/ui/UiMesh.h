#pragma once

#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiMath.h"

namespace engine::ui {

/// Triangles in an element's own space (canvas units, y up), built by a graphic and then
/// mapped to the device by UiDrawContext.
struct UiMesh {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
  int AddVertex(Vec2 position, Color color, Vec2 uv) {
    vertices.push_back({position, color, uv});
    return static_cast<int>(vertices.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
  /// A rectangle with texture coordinates `uv` (v0 at its top edge, since image rows run
  /// downward while y runs up). Empty rectangles add nothing.
  void AddQuad(const UiRect& r, const UvRect& uv, Color color) {
    if (r.empty()) return;
    const int bl = AddVertex(r.min, color, {uv.u0, uv.v1});
    const int tl = AddVertex({r.min.x, r.max.y}, color, {uv.u0, uv.v0});
    const int tr = AddVertex(r.max, color, {uv.u1, uv.v0});
    const int br = AddVertex({r.max.x, r.min.y}, color, {uv.u1, uv.v1});
    // Split along the top-left to bottom-right diagonal: SDL's software renderer copies such
    // an upright quad as one scaled blit, and its general triangle path mis-samples large
    // textures (a 1080x1920 background came out as noise in one half).
    AddTriangle(tl, tr, br);
    AddTriangle(tl, br, bl);
  }
};

}  // namespace engine::ui
