#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

class UiRaycast : public UiFixture {
 protected:
  // A 600x600 panel in the middle of the screen; inside it a button area on the left, a
  // label that does not catch the pointer on the right, and an inactive overlay at the top.
  void SetUp() override {
    panel = &Box("Panel", {540, 960}, {600, 600});
    panel->gameObject().AddComponent<ui::Image>();
    left = &Box("Left", {150, 300}, {200, 200}, &panel->gameObject());
    left->gameObject().AddComponent<ui::Image>();
    label = &Box("Label", {450, 300}, {200, 200}, &panel->gameObject());
    label->gameObject().AddComponent<ui::Image>().SetRaycastTarget(false);
    hidden = &Box("Hidden", {300, 550}, {600, 100}, &panel->gameObject());
    hidden->gameObject().AddComponent<ui::Image>();
    hidden->gameObject().SetActive(false);
  }

  ui::RectTransform* panel = nullptr;
  ui::RectTransform* left = nullptr;
  ui::RectTransform* label = nullptr;
  ui::RectTransform* hidden = nullptr;
};

TEST_F(UiRaycast, TopmostTargetThroughNestedRectangles) {
  struct Case {
    const char* what;
    Vec2 point;
    GameObject* expected;
  };
  // Panel spans 240..840 x 660..1260 on screen.
  const Case cases[] = {
      {"child over parent", {390, 960}, &left->gameObject()},
      {"parent around the child", {540, 700}, &panel->gameObject()},
      {"not a raycast target: falls to the parent", {690, 960}, &panel->gameObject()},
      {"inactive child ignored", {540, 1210}, &panel->gameObject()},
      {"outside everything", {100, 100}, nullptr},
      {"edge of the panel counts", {240, 660}, &panel->gameObject()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(events.RaycastUi(c.point), c.expected) << c.what;
  }
  // Disabling the graphic (not the object) also takes it out.
  left->gameObject().GetComponent<ui::Image>()->SetEnabled(false);
  EXPECT_EQ(events.RaycastUi({390, 960}), &panel->gameObject());
}

TEST_F(UiRaycast, PointerOverUiFollowsTheFirstTouch) {
  EXPECT_FALSE(events.IsPointerOverGameObject());  // no pointer yet
  Down({390, 960});
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::PointerOverUi());
  EXPECT_EQ(events.uiObjectUnderPointer(), &left->gameObject());
  Move({100, 100});  // held, but off the UI now
  EXPECT_FALSE(events.IsPointerOverGameObject());
  Up({100, 100});
  EXPECT_FALSE(events.IsPointerOverGameObject());

  // A tap on the map area, and a pointer that has been lifted, are not over UI.
  Tap({100, 1800});
  EXPECT_FALSE(events.IsPointerOverGameObject());
  Tap({540, 700});
  driver.Step();
  EXPECT_FALSE(events.IsPointerOverGameObject());

  // A second finger does not count while the first one is down (multi-touch off).
  Down({100, 100});
  InputEvent second;
  second.type = InputEvent::Type::TouchDown;
  second.finger = 1;
  second.position = {540, 960};
  engine.input().Push(second);
  driver.Step();
  EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(UiRaycast, GroupsAndMasksTakeElementsOut) {
  auto& group = panel->gameObject().AddComponent<ui::CanvasGroup>();
  group.SetBlocksRaycasts(false);
  EXPECT_EQ(events.RaycastUi({390, 960}), nullptr);
  EXPECT_EQ(events.RaycastUi({540, 700}), nullptr);
  group.SetEnabled(false);  // a disabled group has no say
  EXPECT_EQ(events.RaycastUi({390, 960}), &left->gameObject());

  // A masked panel clips its children for the pointer too: the part of the child that
  // sticks out is not hit, but the unmasked parent's own graphic still is.
  panel->gameObject().AddComponent<ui::RectMask>();
  left->SetAnchoredPosition({0, 300});  // now half outside the panel's left edge
  EXPECT_EQ(events.RaycastUi({250, 960}), &left->gameObject());
  EXPECT_EQ(events.RaycastUi({200, 960}), nullptr);
}

TEST_F(UiRaycast, HigherCanvasTakesTheClickOfOverlappingButtons) {
  struct Popup {
    ui::Canvas* canvas;
    int clicks = 0;
  };
  Popup popups[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& root = engine.CreateObject("Popup" + std::to_string(i));
    popups[i].canvas = &root.AddComponent<ui::Canvas>();
    auto& rt = Rect("Button", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &root);
    rt.gameObject().AddComponent<ui::Image>();
    rt.gameObject().AddComponent<ui::Button>().onClick().AddListener(
        [&popups, i] { ++popups[i].clicks; });
  }
  popups[0].canvas->SetSortingOrder(10);
  popups[1].canvas->SetSortingOrder(5);
  Tap({540, 960});
  EXPECT_EQ(popups[0].clicks, 1);
  EXPECT_EQ(popups[1].clicks, 0);

  popups[1].canvas->SetSortingOrder(20);
  Tap({540, 960});
  EXPECT_EQ(popups[0].clicks, 1);
  EXPECT_EQ(popups[1].clicks, 1);

  // Equal orders: the canvas enabled last is on top.
  popups[1].canvas->SetSortingOrder(10);
  popups[0].canvas->SetEnabled(false);
  popups[0].canvas->SetEnabled(true);
  Tap({540, 960});
  EXPECT_EQ(popups[0].clicks, 2);

  popups[0].canvas->gameObject().SetActive(false);
  Tap({540, 960});
  EXPECT_EQ(popups[1].clicks, 2);
}

// Records the pointer events an object receives.
class PointerLog final : public Component {
 public:
  void OnPointerDown(const PointerEvent& e) override {
    ++downs;
    lastWorld = e.worldPosition;
  }
  void OnPointerUp(const PointerEvent&) override { ++ups; }
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
  int downs = 0, ups = 0, clicks = 0;
  Vec2 lastWorld{0.0f};
};

TEST_F(UiRaycast, WorldObjectsGetThePointerWhenNoUiTakesIt) {
  GameObject& cam = engine.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().SetOrthographicSize(5.0f);
  GameObject& target = engine.CreateObject("Marble");
  auto& log = target.AddComponent<PointerLog>();
  std::vector<Vec2> asked;
  events.worldPicker = [&](Vec2 world) -> GameObject* {
    asked.push_back(world);
    return &target;
  };

  Tap({540, 1440});  // a quarter screen above the centre: 2.5 world units up
  ASSERT_FALSE(asked.empty());
  EXPECT_NEAR(asked.front().x, 0.0f, 1e-4f);
  EXPECT_NEAR(asked.front().y, 2.5f, 1e-4f);
  EXPECT_EQ(log.downs, 1);
  EXPECT_EQ(log.ups, 1);
  EXPECT_EQ(log.clicks, 1);
  EXPECT_NEAR(log.lastWorld.y, 2.5f, 1e-4f);
  EXPECT_FALSE(events.IsPointerOverGameObject());

  // Over the UI panel the world is not asked at all.
  asked.clear();
  Tap({540, 960});
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(log.downs, 1);

  // The default hook finds nothing.
  EventSystem fresh(engine);
  EXPECT_EQ(fresh.worldPicker(Vec2{0.0f}), nullptr);
}

}  // namespace
}  // namespace engine::test
