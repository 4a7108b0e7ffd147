#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

using ui::UiRect;

void ExpectRect(const UiRect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

class UiLayout : public UiFixture {};

// A stretched panel inset from the canvas, a plain grouping object, a box pinned to the
// panel's top-right corner, and a left-half stretch inside the box; laid out on the reference
// screen, on a half-size one, and on a taller phone (width kept, height grows).
TEST_F(UiLayout, NestedAnchorsAndPivotsFollowTheScreenSize) {
  auto& panel = Rect("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200});
  GameObject& group = engine.CreateObject("Group", &panel.transform());
  auto& corner = Rect("Corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, &group);
  auto& half = Rect("Half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, &corner.gameObject());

  struct Case {
    int w, h;
    float scale;
    UiRect panel, corner, half;
  };
  const Case cases[] = {
      {1080,
       1920,
       1.0f,
       {{50, 100}, {1030, 1820}},
       {{810, 1690}, {1010, 1790}},
       {{810, 1690}, {910, 1790}}},
      {540, 960, 0.5f, {{25, 50}, {515, 910}}, {{405, 845}, {505, 895}}, {{405, 845}, {455, 895}}},
      {1080,
       2400,
       1.0f,
       {{50, 100}, {1030, 2300}},
       {{810, 2170}, {1010, 2270}},
       {{810, 2170}, {910, 2270}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetSize(c.w, c.h);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    ExpectRect(panel.screenRect(), c.panel.min, c.panel.max);
    ExpectRect(corner.screenRect(), c.corner.min, c.corner.max);
    ExpectRect(half.screenRect(), c.half.min, c.half.max);
    // Local sizes stay in canvas units whatever the screen.
    EXPECT_NEAR(corner.size().x, 200.0f, 1e-3f);
    EXPECT_NEAR(half.size().x, 100.0f, 1e-3f);
  }
}

TEST_F(UiLayout, ScaleFactorBlendsWidthAndHeightMatch) {
  struct Case {
    Vec2 screen;
    float match, expected;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},
      {{540, 960}, 0.5f, 0.5f},
      {{1080, 2400}, 0.0f, 1.0f},
      {{1080, 2400}, 1.0f, 1.25f},
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
      {{0, 1920}, 0.0f, 1.0f},  // a degenerate screen falls back to 1
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ui::Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  canvas->SetMatchWidthOrHeight(7.0f);
  EXPECT_EQ(canvas->matchWidthOrHeight(), 1.0f);
}

TEST_F(UiLayout, TransformScaleAndRotationApplyAboutThePivot) {
  auto& box = Box("Box", {540, 960}, {200, 100});
  box.transform().SetLocalScale({2, 2, 1});
  ExpectRect(box.screenRect(), {340, 860}, {740, 1060});

  box.transform().SetLocalScale({1, 1, 1});
  box.transform().SetLocalAngleZ(90.0f);
  ExpectRect(box.screenRect(), {490, 860}, {590, 1060});
  // Hit testing inverts the turn: inside the turned box only.
  EXPECT_TRUE(box.Contains({540, 1040}));
  EXPECT_FALSE(box.Contains({620, 960}));

  // Children turn with their parent: a child 100 units to the parent's right ends up above.
  auto& child = Rect("Child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {20, 20},
                     &box.gameObject());
  ExpectRect(child.screenRect(), {530, 1050}, {550, 1070});

  // A zero scale squashes the element: nothing hits it.
  box.transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(box.Contains({540, 960}));
}

TEST_F(UiLayout, LocalPositionOffsetsTheAnchoredPosition) {
  auto& box = Box("Box", {100, 100}, {50, 50});
  box.transform().SetLocalPosition({10, -20, 0});
  ExpectRect(box.screenRect(), {85, 55}, {135, 105});
}

}  // namespace
}  // namespace engine::test
