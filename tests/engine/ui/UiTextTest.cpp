#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

using Align = ui::Text::Alignment;

// A 600x200 label centred on a 540x960 screen, so the canvas scale is 0.5: the label is
// screen x 120..420, device rows 430..530. The recording device sizes "Hello" at pixel size
// 20 as 50x20.
class UiText : public UiFixture {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    rect = &Box("Label", {540, 960}, {600, 200});
    label = &rect->gameObject().AddComponent<ui::Text>();
    label->SetFont(std::make_shared<Font>(std::vector<std::uint8_t>{0, 1, 2, 3}));
    label->SetText("Hello");
    label->SetFontSize(40);
    label->SetWrap(false);
  }
  const std::vector<UiRecordingDevice::Draw>& Draw() {
    device.draws.clear();
    canvas->DrawOverlay(device, cache);
    return device.draws;
  }

  UiRecordingDevice device{540, 960};
  TextCache cache;
  ui::RectTransform* rect = nullptr;
  ui::Text* label = nullptr;
};

TEST_F(UiText, ScaledWithTheCanvasAndPlacedByAlignment) {
  struct Case {
    Align align;
    Vec2 min;  // device pixels of the text's top-left
  };
  const Case cases[] = {
      {Align::UpperLeft, {120, 430}},    {Align::UpperCenter, {245, 430}},
      {Align::UpperRight, {370, 430}},   {Align::MiddleLeft, {120, 470}},
      {Align::MiddleCenter, {245, 470}}, {Align::LowerRight, {370, 510}},
  };
  for (const Case& c : cases) {
    label->SetAlignment(c.align);
    const auto& draws = Draw();
    ASSERT_EQ(draws.size(), 1u) << static_cast<int>(c.align);
    const ui::UiRect b = VertexBounds(draws[0]);
    EXPECT_NEAR(b.min.x, c.min.x, 1e-3f) << static_cast<int>(c.align);
    EXPECT_NEAR(b.min.y, c.min.y, 1e-3f) << static_cast<int>(c.align);
    EXPECT_NEAR(b.max.x - b.min.x, 50.0f, 1e-3f);
    EXPECT_NEAR(b.max.y - b.min.y, 20.0f, 1e-3f);
  }
  ASSERT_FALSE(device.texts.empty());
  EXPECT_EQ(device.texts[0].pixelSize, 20);  // 40 reference pixels at scale 0.5
  EXPECT_EQ(device.texts[0].wrapWidth, 0);
}

TEST_F(UiText, WrapsAtTheRectangleWidthOnScreen) {
  label->SetWrap(true);
  label->SetText(std::string(40, 'x'));  // 400 pixels on one line
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(device.texts.back().wrapWidth, 300);
  const ui::UiRect b = VertexBounds(draws[0]);
  EXPECT_NEAR(b.max.y - b.min.y, 40.0f, 1e-3f);  // two lines
}

TEST_F(UiText, RasterisesOnlyWhenSomethingChanges) {
  Draw();
  Draw();
  EXPECT_EQ(device.texts.size(), 1u);
  label->SetColor(Color{1, 0, 0, 1});  // colour comes from the vertices
  Draw();
  EXPECT_EQ(device.texts.size(), 1u);
  label->SetText("World");
  Draw();
  EXPECT_EQ(device.texts.size(), 2u);
  Screen::SetSize(1080, 1920);  // another scale: a sharper rasterisation
  UiRecordingDevice big(1080, 1920);
  canvas->DrawOverlay(big, cache);
  ASSERT_EQ(big.texts.size(), 1u);
  EXPECT_EQ(big.texts[0].pixelSize, 40);
}

TEST_F(UiText, BestFitPicksTheLargestSizeThatFits) {
  label->SetText(std::string(20, 'x'));
  label->SetFontSize(100);  // 500 pixels wide at scale 0.5: too wide for 300
  label->SetBestFit(true, 10);
  const auto& draws = Draw();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(label->drawnFontSize(), 60);  // 30 pixels a line: exactly 300 wide
  EXPECT_LE(VertexBounds(draws[0]).max.x - VertexBounds(draws[0]).min.x, 300.0f + 1e-3f);
  const std::size_t rasterised = device.texts.size();
  Draw();
  EXPECT_EQ(device.texts.size(), rasterised);  // the fit is remembered

  label->SetText("x");  // fits at the full size
  Draw();
  EXPECT_EQ(label->drawnFontSize(), 100);
}

TEST_F(UiText, NothingToDrawWithoutFontOrText) {
  label->SetText("");
  EXPECT_TRUE(Draw().empty());
  label->SetText("Hello");
  label->SetFont(nullptr);
  EXPECT_TRUE(Draw().empty());
}

}  // namespace
}  // namespace engine::test
