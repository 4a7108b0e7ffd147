#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

struct Box {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};
Box BoxOf(const test::RecordingDevice::Draw& d) {
  Box b;
  for (const DrawVertex& v : d.vertices) {
    b.minX = std::min(b.minX, v.position.x), b.maxX = std::max(b.maxX, v.position.x);
    b.minY = std::min(b.minY, v.position.y), b.maxY = std::max(b.maxY, v.position.y);
  }
  return b;
}

// The recording device rasterises 6 px a byte and 1.25 ems tall, so layout is exact.
class RenderTextMesh : public ::testing::Test {
 protected:
  RenderTextMesh() {
    GameObject& o = world.engine.CreateObject("label");
    text = &o.AddComponent<TextMesh>();
    text->SetFont(std::make_shared<Font>(std::vector<std::uint8_t>(16, 0)));
    text->SetFontSize(10);  // a 1-unit em: 96 px on this 960 px screen
  }
  test::RecordingDevice device;
  test::RenderWorld world{&device};
  TextMesh* text = nullptr;
};

TEST_F(RenderTextMesh, LinesAreAnchoredAndAligned) {
  text->SetText("AB\nABCD");  // 12 px and 24 px wide rasters of 96 + 24 px lines
  text->SetAnchor(TextAnchor::MiddleCenter);
  text->SetAlignment(TextAlignment::Right);
  world.frames.Step();
  ASSERT_EQ(device.draws.size(), 2u);
  const Box first = BoxOf(device.draws[0]);
  const Box second = BoxOf(device.draws[1]);
  EXPECT_NEAR(second.minX, 270 - 12, 1e-3);  // the wide line is centred on the origin
  EXPECT_NEAR(second.maxX, 270 + 12, 1e-3);
  EXPECT_NEAR(first.maxX, second.maxX, 1e-3);  // right-aligned
  EXPECT_NEAR(first.minY, 480 - 120, 1e-3);    // two 120 px lines centred vertically
  EXPECT_NEAR(second.maxY, 480 + 120, 1e-3);
  EXPECT_EQ(device.rasterized, 2);
  world.frames.Step(3);
  EXPECT_EQ(device.rasterized, 2);  // cached while unchanged
  text->SetText("AB\nABCDE");
  world.frames.Step();
  EXPECT_EQ(device.rasterized, 3);
}

TEST_F(RenderTextMesh, AnchorsPlaceTheBlock) {
  struct Case {
    TextAnchor anchor;
    float minX, maxY;  // device pixels of the single 24 x 120 px line
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 270, 480 + 120},
      {TextAnchor::LowerRight, 270 - 24, 480},
      {TextAnchor::MiddleLeft, 270, 480 + 60},
  };
  text->SetText("WXYZ");
  for (const Case& c : cases) {
    text->SetAnchor(c.anchor);
    world.frames.Step();
    ASSERT_EQ(device.draws.size(), 1u);
    const Box b = BoxOf(device.draws[0]);
    EXPECT_NEAR(b.minX, c.minX, 1e-3) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.maxY, c.maxY, 1e-3) << static_cast<int>(c.anchor);
  }
}

TEST_F(RenderTextMesh, OutlineIsTheTextDrawnDarkAllRoundUnderIt) {
  text->SetText("AB");  // one 12 x 120 px raster
  text->SetColor(Color{1.0f, 0.5f, 0.0f, 0.5f});
  text->SetOutlineColor(Color{0.1f, 0.1f, 0.1f, 1.0f});
  text->SetOutlineWidth(0.1f);  // 9.6 px
  world.frames.Step();
  ASSERT_EQ(device.draws.size(), 9u);
  const test::RecordingDevice::Draw& main = device.draws.back();
  EXPECT_EQ(main.vertices[0].color.r, 1.0f);
  const Box at = BoxOf(main);
  Box around;
  for (std::size_t i = 0; i + 1 < device.draws.size(); ++i) {
    const test::RecordingDevice::Draw& d = device.draws[i];
    EXPECT_EQ(d.texture, main.texture);
    EXPECT_EQ(d.vertices[0].color.r, 0.1f);
    EXPECT_FLOAT_EQ(d.vertices[0].color.a, 0.5f);  // fades with the text
    const Box b = BoxOf(d);
    EXPECT_NEAR(b.maxX - b.minX, at.maxX - at.minX, 1e-3);  // a shifted copy, not a bigger one
    around.minX = std::min(around.minX, b.minX), around.maxX = std::max(around.maxX, b.maxX);
    around.minY = std::min(around.minY, b.minY), around.maxY = std::max(around.maxY, b.maxY);
  }
  EXPECT_NEAR(at.minX - around.minX, 9.6f, 1e-3);
  EXPECT_NEAR(around.maxX - at.maxX, 9.6f, 1e-3);
  EXPECT_NEAR(at.minY - around.minY, 9.6f, 1e-3);
  EXPECT_NEAR(around.maxY - at.maxY, 9.6f, 1e-3);

  text->SetOutlineColor(Color{0.1f, 0.1f, 0.1f, 0.0f});  // a clear outline draws nothing extra
  world.frames.Step();
  EXPECT_EQ(device.draws.size(), 1u);
  text->SetOutlineColor(Color{0.1f, 0.1f, 0.1f, 1.0f});
  text->SetOutlineWidth(-1.0f);
  world.frames.Step();
  EXPECT_EQ(device.draws.size(), 1u);
}

TEST_F(RenderTextMesh, BoundsAreEstimatedBeforeTheFirstDraw) {
  world.system.SetDrawingEnabled(false);
  text->SetText("Hello");
  const Bounds estimate = text->worldBounds();
  EXPECT_GT(estimate.size().x, 1.0f);  // about half an em a letter
  EXPECT_LT(estimate.size().x, 5.0f);
  EXPECT_NEAR(estimate.max.y, 0.0f, 1e-5);  // upper-left anchor: the text hangs below
  text->SetText("");
  EXPECT_EQ(text->worldBounds().size(), Vec3(0.0f));
}

}  // namespace
}  // namespace engine
