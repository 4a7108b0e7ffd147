#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlRenderDevice.h"

namespace engine {
namespace {

constexpr int kSide = 32;

/// A software renderer on a memory surface with a device of a chosen packing.
class SoftTarget {
 public:
  explicit SoftTarget(TexturePacking packing) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) device_ = std::make_unique<SdlRenderDevice>(renderer_, packing);
  }
  ~SoftTarget() {
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SoftTarget(const SoftTarget&) = delete;
  SoftTarget& operator=(const SoftTarget&) = delete;

  SdlRenderDevice* device() { return device_.get(); }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
};

Image Gradient(int w, int h, std::uint8_t blue) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      img.rgba[i] = static_cast<std::uint8_t>(255 * x / std::max(w - 1, 1));
      img.rgba[i + 1] = static_cast<std::uint8_t>(255 * y / std::max(h - 1, 1));
      img.rgba[i + 2] = blue;
      img.rgba[i + 3] = static_cast<std::uint8_t>(128 + 127 * ((x + y) % 2));
    }
  }
  return img;
}

/// A quad from (x0,y0) to (x1,y1) in pixels, uv from u0 to u1 on both axes.
struct Quad {
  std::vector<DrawVertex> v;
  std::vector<int> i{0, 1, 2, 0, 2, 3};
  Quad(float x0, float y0, float x1, float y1, Color c, float u0 = 0.0f, float u1 = 1.0f) {
    v = {{{x0, y0}, c, {u0, u0}},
         {{x1, y0}, c, {u1, u0}},
         {{x1, y1}, c, {u1, u1}},
         {{x0, y1}, c, {u0, u1}}};
  }
};

TEST(RenderSdlBatch, JoinsRunsOfOneTextureAndBlendInDrawOrder) {
  SoftTarget target(TexturePacking::Off);
  SdlRenderDevice* device = target.device();
  ASSERT_NE(device, nullptr) << SDL_GetError();
  const TextureId a = device->CreateTexture(Gradient(4, 4, 0), false);
  const TextureId b = device->CreateTexture(Gradient(4, 4, 255), false);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};

  device->BeginFrame(Color::Black());
  // Untextured: the later green quad must cover the red one where they overlap.
  const Quad under(0, 0, 16, 16, red), over(8, 8, 24, 24, green);
  device->DrawGeometry(0, under.v, under.i, BlendMode::Alpha);
  device->DrawGeometry(0, over.v, over.i, BlendMode::Alpha);
  EXPECT_EQ(device->geometryCalls(), 0);  // still gathering
  const Quad q(24, 0, 32, 8, Color::White());
  device->DrawGeometry(a, q.v, q.i, BlendMode::Alpha);  // new texture: the first run goes out
  EXPECT_EQ(device->geometryCalls(), 1);
  device->DrawGeometry(a, q.v, q.i, BlendMode::Alpha);
  device->DrawGeometry(a, q.v, q.i, BlendMode::Additive);  // new blend
  device->DrawGeometry(b, q.v, q.i, BlendMode::Additive);  // new texture
  device->DrawGeometry(b, q.v, std::vector<int>{0, 1, 9},
                       BlendMode::Additive);  // refused, no split
  device->SetClip({0, 0, 4, 4});
  EXPECT_EQ(device->geometryCalls(), 4);
  device->SetClip({});
  device->EndFrame();
  EXPECT_EQ(device->geometryCalls(), 4);

  const Image img = device->ReadPixels();
  ASSERT_EQ(img.width, kSide);
  EXPECT_EQ(img.PixelAt(4, 4), 0xFF0000FFu);
  EXPECT_EQ(img.PixelAt(12, 12), 0x00FF00FFu);
  EXPECT_EQ(img.PixelAt(20, 20), 0x00FF00FFu);
  EXPECT_EQ(img.PixelAt(4, 28), 0x000000FFu);

  // A draw after the last flush shows up in a read without an EndFrame.
  const Quad late(0, 24, 8, 32, red);
  device->DrawGeometry(0, late.v, late.i, BlendMode::Alpha);
  EXPECT_EQ(device->ReadPixels().PixelAt(4, 28), 0xFF0000FFu);
}

// What a packed device draws must match a device with a texture per image: scaled, filtered,
// nearest, rotated and with uv past the edge (which falls back to a texture of its own).
TEST(RenderSdlBatch, PackedTexturesDrawLikeTexturesOfTheirOwn) {
  auto draw = [](TexturePacking packing, int* calls) {
    SoftTarget target(packing);
    SdlRenderDevice* device = target.device();
    if (!device) return Image{};
    std::vector<TextureId> ids;
    for (int k = 0; k < 4; ++k) {
      ids.push_back(device->CreateTexture(
          Gradient(3 + 2 * k, 5 + k, static_cast<std::uint8_t>(60 * k)), k % 2 == 0));
    }
    const TextureId big =
        device->CreateTexture(Gradient(SdlRenderDevice::kMaxPackedSide + 1, 2, 9));
    device->DestroyTexture(ids[1]);
    ids[1] = device->CreateTexture(Gradient(7, 7, 200), true);
    device->BeginFrame(Color{0.1f, 0.2f, 0.3f, 1.0f});
    for (int k = 0; k < 4; ++k) {
      const float o = static_cast<float>(k) * 7.0f;
      const Quad q(o, o, o + 13.0f, o + 9.0f, Color{1, 1, 1, 0.8f});
      device->DrawGeometry(ids[static_cast<std::size_t>(k)], q.v, q.i, BlendMode::Alpha);
    }
    const std::vector<DrawVertex> tri{{{2, 30}, Color::White(), {0, 1}},
                                      {{30, 20}, Color{1, 0.5f, 0.5f, 1}, {1, 0.2f}},
                                      {{12, 2}, Color::White(), {0.3f, 0}}};
    device->DrawGeometry(ids[2], tri, std::vector<int>{0, 1, 2}, BlendMode::Alpha);
    const Quad past(18, 2, 30, 14, Color::White(), -0.5f, 1.5f);
    device->DrawGeometry(ids[3], past.v, past.i, BlendMode::Additive);
    const Quad wide(0, 28, 32, 32, Color::White());
    device->DrawGeometry(big, wide.v, wide.i, BlendMode::Alpha);
    device->EndFrame();
    *calls = device->geometryCalls();
    return device->ReadPixels();
  };
  int ownCalls = 0, packedCalls = 0;
  const Image own = draw(TexturePacking::Off, &ownCalls);
  const Image packed = draw(TexturePacking::On, &packedCalls);
  ASSERT_FALSE(own.empty()) << SDL_GetError();
  ASSERT_EQ(packed.width, own.width);
  int differing = 0;
  for (std::size_t i = 0; i < own.rgba.size(); ++i) differing += own.rgba[i] != packed.rgba[i];
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(ownCalls, 7);
  // The first three quads share the linear page; the nearest quad has a page of its own kind,
  // the triangle goes back to the linear one; the past-edge draw and the oversized texture
  // stand alone.
  EXPECT_EQ(packedCalls, 5);
}

}  // namespace
}  // namespace engine
