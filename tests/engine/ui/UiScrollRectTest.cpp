#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

using MovementType = ui::ScrollRect::MovementType;

// A vertical list: a 600x800 view in the middle of the screen (x 240..840, y 560..1360) and
// content pinned to its top, `height` tall, so it starts scrolled to the top.
class UiScrollRect : public UiFixture {
 protected:
  void Build(float height, MovementType type) {
    auto& view = Box("Scroll", {540, 960}, {600, 800});
    view.gameObject().AddComponent<ui::Image>();
    scroll = &view.gameObject().AddComponent<ui::ScrollRect>();
    content = &Rect("Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}, &view.gameObject());
    scroll->SetContent(content);
    scroll->SetMovementType(type);
  }
  float y() const { return content->anchoredPosition().y; }
  // Drags from `from` by `step` per frame for `frames` frames, then releases.
  void Fling(Vec2 from, Vec2 step, int frames, bool release = true) {
    Down(from);
    Vec2 p = from;
    for (int i = 0; i < frames; ++i) {
      p += step;
      Move(p);
    }
    if (release) Up(p);
  }

  ui::ScrollRect* scroll = nullptr;
  ui::RectTransform* content = nullptr;
};

TEST_F(UiScrollRect, ClampedNeverPassesAnEnd) {
  Build(2000, MovementType::Clamped);                                     // 1200 units hidden
  EXPECT_NE(scroll->gameObject().GetComponent<ui::RectMask>(), nullptr);  // the view clips

  // Drag far past the bottom end, checking every frame.
  Down({540, 700});
  for (int i = 1; i <= 30; ++i) {
    Move({540, 700 + 100.0f * static_cast<float>(i)});
    ASSERT_GE(y(), -1e-3f);
    ASSERT_LE(y(), 1200.0f + 1e-3f);
  }
  EXPECT_NEAR(y(), 1200.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  Up({540, 3700});

  // A quick flick toward the top glides into the end and stops exactly there.
  Fling({540, 1300}, {0, -100}, 6);
  EXPECT_GT(std::abs(scroll->velocity().y), 0.0f);
  for (int i = 0; i < 300; ++i) {
    driver.Step();
    ASSERT_GE(y(), -1e-3f);
    ASSERT_LE(y(), 1200.0f + 1e-3f);
  }
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  EXPECT_EQ(scroll->velocity(), Vec2{0.0f});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

  // Content set past an end is brought back on the next frame.
  content->SetAnchoredPosition({0, -500});
  driver.Step();
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
}

TEST_F(UiScrollRect, ElasticResistsPullAndSpringsBack) {
  Build(2000, MovementType::Elastic);
  Down({540, 1000});
  Move({540, 990});  // past the threshold: the drag starts here
  for (int i = 1; i <= 6; ++i) Move({540, 990 - 50.0f * static_cast<float>(i)});
  // Pulled 300 units down past the top: it gives, but less than the pointer moved.
  EXPECT_LT(y(), -10.0f);
  EXPECT_GT(y(), -300.0f);
  const float pulled = y();
  Up({540, 690});

  for (int i = 0; i < 60; ++i) {
    driver.Step();
    ASSERT_LE(y(), 1e-3f);  // springs back without bouncing past the end
    if (i == 5) {
      EXPECT_GT(y(), pulled * 0.5f);
    }
  }
  EXPECT_NEAR(y(), 0.0f, 0.5f);
}

TEST_F(UiScrollRect, InertiaDecaysToRest) {
  Build(20000, MovementType::Elastic);
  Fling({540, 700}, {0, 40}, 10);
  const float released = y();
  float speed = scroll->velocity().y;
  ASSERT_GT(speed, 100.0f);

  driver.Step();
  EXPECT_GT(y(), released);  // keeps gliding after release
  int frames = 0;
  while (scroll->velocity().y != 0.0f && frames < 1000) {
    const float v = scroll->velocity().y;
    ASSERT_LE(v, speed + 1e-3f);  // never speeds up
    speed = v;
    driver.Step();
    ++frames;
  }
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  EXPECT_GT(frames, 10);
  const float rest = y();
  driver.Step(10);
  EXPECT_EQ(y(), rest);

  // A touch on a gliding list stops it.
  Fling({540, 700}, {0, 40}, 10);
  driver.Step(2);
  ASSERT_NE(scroll->velocity().y, 0.0f);
  Down({540, 700});
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  Up({540, 700});

  // Without inertia the content stops where it was let go.
  scroll->SetInertia(false);
  Fling({540, 700}, {0, 40}, 10);
  const float letGo = y();
  driver.Step(5);
  EXPECT_EQ(y(), letGo);
}

TEST_F(UiScrollRect, NormalizedPositionRoundTrip) {
  Build(2000, MovementType::Elastic);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);  // starts at the top
  for (float v : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    scroll->SetVerticalNormalizedPosition(v);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), v, 1e-4f) << v;
    EXPECT_NEAR(y(), (1.0f - v) * 1200.0f, 1e-2f) << v;
  }
  scroll->SetVerticalNormalizedPosition(1.5f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  scroll->SetVerticalNormalizedPosition(-3.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);

  content->SetAnchoredPosition({0, 600});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
  driver.Step(30);  // inside the ends: nothing moves it
  EXPECT_NEAR(y(), 600.0f, 1e-3f);

  // Content shorter than the view has nowhere to go.
  content->SetSizeDelta({0, 500});
  content->SetAnchoredPosition({0, 0});
  scroll->SetVerticalNormalizedPosition(0.3f);
  EXPECT_EQ(y(), 0.0f);
}

TEST_F(UiScrollRect, DraggingTheListCancelsTheClickOfAnItem) {
  Build(2000, MovementType::Elastic);
  auto& item = Rect("Item", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {400, 100},
                    &content->gameObject());
  item.gameObject().AddComponent<ui::Image>();
  auto& button = item.gameObject().AddComponent<ui::Button>();
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  const Vec2 onItem{540, 1260};

  Down(onItem);
  EXPECT_TRUE(button.pressed());
  Move(onItem + Vec2{0, 40});
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FALSE(button.pressed());  // the list took the press
  EXPECT_TRUE(events.IsPointerOverGameObject());
  Move(onItem);
  Up(onItem);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(scroll->dragging());

  driver.Step(60);  // let it settle back
  Tap({540, item.screenRect().center().y});
  EXPECT_EQ(clicks, 1);

  // A wobble under the threshold is still a click.
  const Vec2 at{540, item.screenRect().center().y};
  Down(at);
  Move(at + Vec2{0, 5});
  Up(at + Vec2{0, 5});
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine::test
