/*
 * Exercises text drawing from raw glyph rasterising, through the texture cache, to a text mesh
 * seen by a camera. The fixture loads one font and an offscreen device, and skips the test when
 * the font file is missing. The first three tests call the device or the cache directly, while the
 * last builds a small world and inspects the captured frame. Sizes and positions are mostly
 * checked as ranges, because exact glyph pixels are not the point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/backend/sdl/FrameCapture.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns null when the file cannot be opened, which SetUp turns into a skip instead of a failure.
std::shared_ptr<Font> LoadDejaVu() {
  std::ifstream in(kFontPath, std::ios::binary);
  if (!in) return nullptr;
  return std::make_shared<Font>(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()));
}

// The bounding box of pixels with any coverage.
struct Ink {
  // The box starts inside out so that the first inked pixel sets all four sides. With a count of 0
  // it stays that way, so check the count before using the box.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  int count = 0;
};
Ink FindInk(const Image& img, std::uint32_t background) {
  Ink ink;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // Compares the whole packed pixel, so partly blended glyph edges count as ink too.
      if (img.PixelAt(x, y) == background) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}

class RenderText : public ::testing::Test {
 protected:
  void SetUp() override {
    font = LoadDejaVu();
    // Skipping in SetUp also keeps the test body from running, so no test sees a null font or
    // device.
    if (!font) GTEST_SKIP() << kFontPath << " is not installed";
    std::string error;
    offscreen = SdlOffscreen::Create(256, 128, &error);
    ASSERT_NE(offscreen, nullptr) << error;
  }
  std::shared_ptr<Font> font;
  std::unique_ptr<SdlOffscreen> offscreen;
};

TEST_F(RenderText, RasterisesWhiteGlyphsOnTransparent) {
  const Image img = offscreen->device().RasterizeText(font->bytes(), "Hello", 32, 0);
  ASSERT_FALSE(img.empty());
  EXPECT_GT(img.width, img.height);
  EXPECT_GE(img.height, 32);
  int opaque = 0, clear = 0;
  // Walks RGBA in steps of four bytes, with alpha at offset 3. Partly covered edge pixels fall in
  // neither count.
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    if (img.rgba[i + 3] == 255) {
      ++opaque;
      EXPECT_EQ(img.rgba[i], 255);
    }
    clear += img.rgba[i + 3] == 0;
  }
  EXPECT_GT(opaque, 50);
  EXPECT_GT(clear, opaque);

  // The last argument limits the line width in pixels, and 0 leaves the text on one line. The
  // wrapped text needs at least two lines, with 4 px of slack for line spacing.
  const Image wrapped =
      offscreen->device().RasterizeText(font->bytes(), "Hello wide world", 32, 100);
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 2 * img.height - 4);

  const std::vector<std::uint8_t> junk(64, 7);
  EXPECT_TRUE(offscreen->device().RasterizeText(junk, "x", 32, 0).empty());
  EXPECT_TRUE(offscreen->device().RasterizeText(font->bytes(), "", 32, 0).empty());
}

TEST_F(RenderText, CarriageReturnsBreakLinesLikeNewlines) {
  RenderDevice& device = offscreen->device();
  const Image lf = device.RasterizeText(font->bytes(), "ab\ncd", 32, 0);
  const Image oneLine = device.RasterizeText(font->bytes(), "abcd", 32, 0);
  ASSERT_FALSE(lf.empty());
  // Proves that the reference image really has a second line before the other line endings are
  // compared with it.
  EXPECT_GT(lf.height, oneLine.height);
  for (const char* text : {"ab\r\ncd", "ab\rcd"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    const Image img = device.RasterizeText(font->bytes(), text, 32, 0);
    EXPECT_EQ(img.width, lf.width);  // no box drawn for the '\r'
    EXPECT_EQ(img.height, lf.height);
    EXPECT_EQ(img.rgba, lf.rgba);
  }
}

TEST_F(RenderText, CacheRasterisesOnceAndEvictsIdleEntries) {
  RenderDevice& device = offscreen->device();
  TextCache cache(2);
  const CachedText& first = cache.Get(device, *font, "Score 100", 24);
  ASSERT_NE(first.texture, 0u);
  const TextureId id = first.texture;
  EXPECT_EQ(cache.Get(device, *font, "Score 100", 24).texture, id);
  // The same texture id and a count still at 1 show that the second Get was a hit.
  EXPECT_EQ(cache.rasterizations(), 1u);
  cache.Get(device, *font, "Score 100", 25);  // a new size is a new raster
  EXPECT_EQ(cache.rasterizations(), 2u);
  EXPECT_EQ(offscreen->device().textureCount(), 2u);
  // Nothing asks for either entry during these three frames, so both go idle and are dropped.
  for (int i = 0; i < 3; ++i) cache.EndFrame();
  EXPECT_EQ(cache.size(), 0u);
  // Counted on the device as well, since eviction must also release the textures and not just
  // forget them.
  EXPECT_EQ(offscreen->device().textureCount(), 0u);
}

TEST_F(RenderText, WorldTextIsDrawnAroundItsAnchor) {
  test::RenderWorld world;
  world.camera->SetOrthographicSize(2.0f);  // 128 px tall: 32 px a unit
  world.camera->SetBackgroundColor(Color::Black());
  GameObject& o = world.engine.CreateObject("label");
  auto& text = o.AddComponent<TextMesh>();
  text.SetFont(font);
  text.SetText("MMMM");
  text.SetFontSize(10);  // 1 unit em: 32 px glyphs
  text.SetAnchor(TextAnchor::MiddleCenter);
  text.SetColor(Color::Bytes(0, 255, 0));
  world.frames.Step();
  FrameCapturer capturer;
  std::string error;
  const Image img = capturer.CaptureImage(world.system, 256, 128, &error);
  ASSERT_FALSE(img.empty()) << error;
  // The background is opaque black, packed with red in the highest byte and alpha in the lowest.
  const Ink ink = FindInk(img, 0x000000FF);
  ASSERT_GT(ink.count, 200);
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 128, 6);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 64, 6);
  // The mask keeps red and blue, which must be zero whether this pixel lands on a green glyph or
  // in a black gap.
  EXPECT_EQ(img.PixelAt((ink.minX + ink.maxX) / 2, (ink.minY + ink.maxY) / 2) & 0xFF00FF00u, 0u);
  // Once drawn, the bounds are the measured ones: about the inked box.
  const Bounds b = text.worldBounds();
  // World width times 32 px a unit gives pixels; the slack covers the blank margins beside the
  // glyphs.
  EXPECT_NEAR(b.size().x * 32, ink.maxX - ink.minX, 12);
}

}  // namespace
}  // namespace engine
