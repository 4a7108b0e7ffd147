/*
 * Renders a small scene to a 64x64 image and compares single pixels with exact colours, covering
 * sorting order, additive blending, flipping and PNG output. The fixture places two overlapping
 * squares; a test changes their renderer settings and captures again. Sample points sit well
 * inside a square or the background, away from edges.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/backend/sdl/FrameCapture.h"
#include "engine/backend/sdl/SdlImage.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

// Drawn for real by the software renderer on a memory surface: no window or video driver.
class RenderPixels : public ::testing::Test {
 protected:
  RenderPixels() {
    world.camera->SetOrthographicSize(2.0f);  // 64 px over 4 units: 16 px a unit
    world.camera->SetBackgroundColor(Color::Bytes(10, 20, 30));
    red = &world.AddSprite("red", {0, 0, 0}, Color::Bytes(255, 0, 0));  // x, y 24..40
    // World y points up but image rows count down: 0.5 units is 8 px, so the centre is at row 32 -
    // 8 = 24.
    blue =
        &world.AddSprite("blue", {0.5f, 0.5f, 0}, Color::Bytes(0, 0, 255));  // x 32..48, y 16..32
  }

  Image Capture() {
    std::string error;
    Image img = capturer.CaptureImage(world.system, 64, 64, &error);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed capture is
    // reported here and the empty image still goes back to the caller.
    EXPECT_FALSE(img.empty()) << error;
    return img;
  }

  test::RenderWorld world;  // no device of its own: only the captures draw
  SpriteRenderer* red = nullptr;
  SpriteRenderer* blue = nullptr;
  FrameCapturer capturer;
};

// Colours are packed as red, green, blue, alpha from the high byte down: 10, 20, 30 gives 0A, 14,
// 1E.
constexpr std::uint32_t kBackground = 0x0A141EFF;
constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr std::uint32_t kBlue = 0x0000FFFF;

TEST_F(RenderPixels, TopSpriteWinsWhereTheyOverlap) {
  red->SetSortingOrder(1);
  world.frames.Step();
  const Image img = Capture();
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 64);
  EXPECT_EQ(img.PixelAt(36, 28), kRed);  // the overlap
  EXPECT_EQ(img.PixelAt(28, 36), kRed);
  EXPECT_EQ(img.PixelAt(44, 20), kBlue);
  EXPECT_EQ(img.PixelAt(4, 4), kBackground);
  EXPECT_EQ(img.PixelAt(60, 60), kBackground);

  // No frame step comes between this change and the capture, so the capture itself must pick up
  // the new order.
  red->SetSortingOrder(-1);
  EXPECT_EQ(Capture().PixelAt(36, 28), kBlue);
}

TEST_F(RenderPixels, AdditiveMaterialAddsOntoWhatIsBelow) {
  blue->SetSortingOrder(1);
  blue->SetMaterial(Material("Additive"));
  const Image img = Capture();
  EXPECT_EQ(img.PixelAt(36, 28), 0xFF00FFFF);  // red + blue
  // Blue saturates: 0x1E + 0xFF stays at 0xFF, while red and green keep the background's values.
  EXPECT_EQ(img.PixelAt(44, 20), 0x0A14FFFF);  // background + blue
}

TEST_F(RenderPixels, FlipMirrorsThePicture) {
  // Left half red, right half green, drawn 2 units (32 px) wide at the centre.
  auto img = test::SolidImage(4, 2, 255, 0, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 2; x < 4; ++x) {
      std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(y) * 4 + x) * 4];
      p[0] = 0, p[1] = 255;
    }
  }
  // Four pixels at 2 per unit span x 16..48, 8 px each, so the samples at x 20 and 44 hit the
  // centres of the outer columns.
  red->SetSprite(Sprite::FromImage(img, {}, {0.5f, 0.5f}, 2.0f));
  // The fixture's red tint would turn the green half black.
  red->SetColor(Color::White());
  // The blue square covers the sample at (44, 30).
  blue->SetEnabled(false);
  struct Case {
    bool flipX, flipY;
    std::uint32_t left, right;
  };
  // Both rows of the picture are alike, so flipY must leave the colours as they are.
  for (const Case& c : {Case{false, false, kRed, 0x00FF00FF}, Case{true, false, 0x00FF00FF, kRed},
                        Case{true, true, 0x00FF00FF, kRed}}) {
    red->SetFlipX(c.flipX);
    red->SetFlipY(c.flipY);
    const Image shot = Capture();
    EXPECT_EQ(shot.PixelAt(20, 30), c.left) << c.flipX << c.flipY;
    EXPECT_EQ(shot.PixelAt(44, 30), c.right) << c.flipX << c.flipY;
  }
}

TEST_F(RenderPixels, CaptureFrameWritesThePng) {
  red->SetSortingOrder(1);
  // The process id keeps test processes running side by side from sharing a file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("render_capture_" + std::to_string(::getpid()) + ".png"))
                               .string();
  std::string error;
  ASSERT_TRUE(CaptureFrame(world.engine, world.system, 64, 64, path, &error)) << error;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<std::uint8_t> bytes;
  // An int can tell EOF from a 0xFF byte.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  std::filesystem::remove(path);
  Image decoded;
  ASSERT_TRUE(DecodeImage(bytes, &decoded, &error)) << error;
  EXPECT_EQ(decoded.rgba, Capture().rgba);

  EXPECT_FALSE(CaptureFrame(world.engine, world.system, 0, 64, path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(CaptureFrame(world.engine, world.system, 64, 64, "/nonexistent-dir/x.png", &error));
}

}  // namespace
}  // namespace engine
