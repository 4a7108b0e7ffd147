#pragma once

namespace engine {

class RenderDevice;
class TextCache;

/// Something drawn in screen space after the world (UI canvases). Register with
/// RenderSystem::AddOverlay; overlays draw in ascending overlaySortingOrder, ties in the
/// order they were added.
class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual int overlaySortingOrder() const = 0;
  /// Draws in device pixels (origin top-left) between the device's BeginFrame and EndFrame.
  virtual void DrawOverlay(RenderDevice& device, TextCache& text) = 0;
};

}  // namespace engine
