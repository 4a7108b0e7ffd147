#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine::test {

/// A render device that keeps a log of what it was asked to draw, for tests of draw order,
/// culling and geometry. Text "rasterises" to a block 6 pixels a byte wide and 1.25 ems tall,
/// so layouts are predictable.
class RecordingDevice final : public RenderDevice {
 public:
  struct Draw {
    TextureId texture = 0;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    BlendMode blend = BlendMode::Alpha;
  };

  RecordingDevice(int width = 540, int height = 960) : width_(width), height_(height) {}

  int width() const override { return width_; }
  int height() const override { return height_; }
  TextureId CreateTexture(const Image& image, bool) override {
    if (image.empty()) return 0;
    textures[next_] = image;
    return next_++;
  }
  void DestroyTexture(TextureId id) override { textures.erase(id); }
  void BeginFrame(Color clear) override {
    draws.clear();
    clearColor = clear;
    ++frames;
  }
  void DrawGeometry(TextureId texture, std::span<const DrawVertex> vertices,
                    std::span<const int> indices, BlendMode blend) override {
    draws.push_back(
        {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, blend});
  }
  void SetClip(const PixelRect&) override {}
  void EndFrame() override {}
  Image ReadPixels() override { return {}; }
  Image RasterizeText(std::span<const std::uint8_t>, std::string_view text, int pixelSize,
                      int) override {
    ++rasterized;
    Image img;
    img.width = static_cast<int>(text.size()) * 6;
    img.height = pixelSize + pixelSize / 4;
    img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 255);
    return img;
  }

  std::vector<Draw> draws;           // of the last frame
  std::vector<PixelRect> viewports;  // every viewport set, in order
  std::map<TextureId, Image> textures;
  Color clearColor;
  int frames = 0;
  int rasterized = 0;

 protected:
  void ApplyViewport(const PixelRect& rect) override { viewports.push_back(rect); }

 private:
  int width_;
  int height_;
  TextureId next_ = 1;
};

}  // namespace engine::test
