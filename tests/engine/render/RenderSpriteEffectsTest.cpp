// The "Sprite/Effects" shader drawn for real by the software renderer: each float property
// changes the pixels it should and leaves the rest alone.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/backend/sdl/FrameCapture.h"
#include "engine/render/SpriteEffects.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

struct Rgba {
  int r, g, b, a;
};
Rgba At(const Image& img, int x, int y) {
  const std::uint32_t p = img.PixelAt(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
          static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}
int Sum(Rgba c) {
  return c.r + c.g + c.b;
}

// A 32 px disc of one colour on transparency, drawn 32 px across at the centre of a 64 px
// capture (camera size 2: 16 px a unit, sprite at 16 ppu).
std::shared_ptr<Image> Disc(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto img = test::SolidImage(32, 32, r, g, b, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float dx = x + 0.5f - 16.0f, dy = y + 0.5f - 16.0f;
      if (dx * dx + dy * dy <= 15.5f * 15.5f)
        img->rgba[(static_cast<std::size_t>(y) * 32 + x) * 4 + 3] = 255;
    }
  }
  return img;
}

class RenderSpriteEffects : public ::testing::Test {
 protected:
  RenderSpriteEffects() {
    world.camera->SetOrthographicSize(2.0f);
    world.camera->SetBackgroundColor(Color::Bytes(0, 0, 0));
    marble = &world.AddSprite("marble", {0, 0, 0});
    marble->SetSprite(Sprite::FromImage(Disc(160, 60, 40), {}, {0.5f, 0.5f}, 16.0f));
  }

  Image Draw(const Material& m) {
    marble->SetMaterial(m);
    std::string error;
    Image img = capturer.CaptureImage(world.system, 64, 64, &error);
    EXPECT_FALSE(img.empty()) << error;
    return img;
  }

  static Material With(std::string_view name, float value) {
    Material m{std::string(SpriteEffects::kShader)};
    m.SetFloat(name, value);
    return m;
  }

  test::RenderWorld world;
  SpriteRenderer* marble = nullptr;
  FrameCapturer capturer;
};

// Places on the capture (disc centre 32,32, radius 16).
constexpr int kCx = 32, kCy = 32;

TEST_F(RenderSpriteEffects, EachPropertyChangesThePixels) {
  const Image plain = Draw(Material(std::string(SpriteEffects::kShader)));
  const Rgba centre = At(plain, kCx, kCy);
  EXPECT_EQ(centre.r, 160);
  EXPECT_EQ(centre.g, 60);
  EXPECT_EQ(centre.b, 40);
  EXPECT_EQ(Sum(At(plain, 18, 18)), 0);  // the square's corner is outside the disc

  {  // Shine across an unturned sprite (rotate pi): a vertical band at the middle.
    Material m = With(SpriteEffects::kShineGlow, 0.6f);
    m.SetFloat(SpriteEffects::kShineLocation, 0.5f);
    m.SetFloat(SpriteEffects::kShineRotate, std::numbers::pi_v<float>);
    const Image img = Draw(m);
    EXPECT_GT(Sum(At(img, kCx, kCy)), Sum(centre) + 100);
    EXPECT_GT(Sum(At(img, kCx, kCy - 10)), Sum(centre) + 100);  // along the band
    EXPECT_EQ(Sum(At(img, kCx - 10, kCy)), Sum(centre));        // beside it
    EXPECT_EQ(Sum(At(img, 18, 18)), 0);                         // still inside the shape only
    // Turned a quarter more, the band lies across.
    m.SetFloat(SpriteEffects::kShineRotate, 1.5f * std::numbers::pi_v<float>);
    const Image turned = Draw(m);
    EXPECT_GT(Sum(At(turned, kCx - 10, kCy)), Sum(centre) + 100);
    EXPECT_EQ(Sum(At(turned, kCx, kCy - 10)), Sum(centre));
    // At the start of the sweep the band has not reached the sprite.
    m.SetFloat(SpriteEffects::kShineLocation, 0.0f);
    EXPECT_EQ(Sum(At(Draw(m), kCx, kCy)), Sum(centre));
  }
  {  // Inner outline: the rim lights, the middle does not.
    const Image img = Draw(With(SpriteEffects::kInnerOutlineAlpha, 1.0f));
    EXPECT_GT(Sum(At(img, kCx - 14, kCy)), Sum(At(plain, kCx - 14, kCy)) + 150);
    EXPECT_LE(Sum(At(img, kCx, kCy)), Sum(centre) + 6);
    EXPECT_EQ(Sum(At(img, 18, 18)), 0);
  }
  {  // Fade half-way over black: half the colour.
    const Rgba c = At(Draw(With(SpriteEffects::kFadeAmount, 0.5f)), kCx, kCy);
    EXPECT_NEAR(c.r, 80, 2);
    EXPECT_NEAR(c.g, 30, 2);
    EXPECT_NEAR(Sum(At(Draw(With(SpriteEffects::kFadeAmount, 1.0f)), kCx, kCy)), 0, 1);
  }
  {  // Ghost: see-through, pale blue.
    const Rgba c = At(Draw(With(SpriteEffects::kGhostBlend, 1.0f)), kCx, kCy);
    EXPECT_LT(c.r, centre.r - 40);
    EXPECT_GT(c.b, centre.b + 20);
    EXPECT_GT(c.b, c.g / 2);
  }
  {  // Colour swap: the shading recoloured warm (green and red now lead blue).
    Material m = With(SpriteEffects::kColorSwapBlend, 1.0f);
    m.SetColor("_ColorSwapColor", Color::Bytes(40, 220, 40));
    const Rgba c = At(Draw(m), kCx, kCy);
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, 150);
    EXPECT_EQ(Sum(At(Draw(m), 18, 18)), 0);
  }
}

TEST(RenderSpriteEffectsMasks, MadeOncePerImageAndDrawnOnlyWhenUsed) {
  test::RecordingDevice device;
  test::RenderWorld world{&device};
  SpriteRenderer& a = world.AddSprite("a", {0, 0, 0});
  SpriteRenderer& b = world.AddSprite("b", {1, 1, 0});
  a.SetSprite(Sprite::FromImage(Disc(200, 200, 200), {}, {0.5f, 0.5f}, 16.0f));
  b.SetSprite(a.sprite());  // another sprite of the same image
  Material m{std::string(SpriteEffects::kShader)};
  a.SetMaterial(m);
  b.SetMaterial(m);
  world.frames.Step();
  EXPECT_EQ(device.draws.size(), 2u);  // all properties at 0: the plain sprites only
  EXPECT_EQ(SpriteEffects::MaskCountFor(device), 0u);

  for (std::string_view name : {SpriteEffects::kShineGlow, SpriteEffects::kInnerOutlineAlpha,
                                SpriteEffects::kGhostBlend, SpriteEffects::kColorSwapBlend}) {
    m.SetFloat(name, 0.5f);
  }
  m.SetFloat(SpriteEffects::kShineLocation, 0.5f);
  a.SetMaterial(m);
  b.SetMaterial(m);
  world.frames.Step();
  // Per sprite: base, colour swap, ghost glow, rim, shine.
  EXPECT_EQ(device.draws.size(), 10u);
  EXPECT_EQ(SpriteEffects::MaskCountFor(device), 3u);  // silhouette, grey, rim of one image
  const std::size_t textures = device.textures.size();
  world.frames.Step(5);
  EXPECT_EQ(SpriteEffects::MaskCountFor(device), 3u);
  EXPECT_EQ(device.textures.size(), textures);
}

}  // namespace
}  // namespace engine
