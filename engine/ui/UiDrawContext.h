#pragma once

#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {
class TextCache;
}

namespace engine::ui {

/// What graphics draw with during one canvas's pass: maps element-space meshes to device
/// pixels (origin top-left) and keeps the nested clip rectangles of masks.
class UiDrawContext final {
 public:
  UiDrawContext(RenderDevice& device, TextCache& text);
  ~UiDrawContext();
  UiDrawContext(const UiDrawContext&) = delete;
  UiDrawContext& operator=(const UiDrawContext&) = delete;

  RenderDevice& device() const { return device_; }
  TextCache& text() const { return text_; }
  /// Size of what is drawn on (the device's viewport); canvases lay out to it.
  Vec2 outputSize() const;

  /// A cleared mesh for a graphic to fill (one buffer reused by every graphic).
  UiMesh& scratch() {
    scratch_.Clear();
    return scratch_;
  }
  /// Draws `mesh` (in the element's space) placed by `layout`; texture 0 draws plain colour.
  /// `snapToPixels` rounds every corner to a whole pixel: pieces that share an edge then
  /// meet exactly (a rasteriser leaves a hairline gap between two triangles that meet at a
  /// fraction of a pixel).
  void Draw(const UiLayout& layout, const UiMesh& mesh, TextureId texture,
            BlendMode blend = BlendMode::Alpha, bool snapToPixels = false);

  /// Narrows the clip to a screen rectangle (pixels, origin bottom-left), within the current
  /// one. Returns false when nothing is left to draw in. Pair each with PopClip.
  bool PushClip(const UiRect& screenRect);
  void PopClip();
  /// Removes any limit left on the device.
  void ResetClip();

 private:
  void ApplyClip();

  RenderDevice& device_;
  TextCache& text_;
  UiMesh scratch_;
  std::vector<DrawVertex> mapped_;
  std::vector<UiRect> clips_;
};

}  // namespace engine::ui
