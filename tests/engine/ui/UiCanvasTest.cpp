/*
 * Draws a canvas into a device that records its draws, then checks which graphics appear, in what
 * order, and with what alpha and clip. In the order checks the elements have distinct colours, so
 * a list of colours reads as the draw order, bottom first. One test goes through the render system
 * and whole engine frames; the others call DrawOverlay directly, so they see a change without
 * stepping the engine.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/TextCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine::test {
namespace {

class UiCanvas : public UiFixture {
 protected:
  ui::Image& Colored(const std::string& name, Vec2 centre, Vec2 size, Color c,
                     GameObject* parent = nullptr) {
    auto& img = Box(name, centre, size, parent).gameObject().AddComponent<ui::Image>();
    img.SetColor(c);
    return img;
  }
  // Clears the recording first, so the result and device.draws hold this one pass only. Each draw
  // is reduced to its first vertex colour, which already includes any group alpha.
  std::vector<Color> DrawnColors() {
    device.Clear();
    canvas->DrawOverlay(device, cache);
    std::vector<Color> out;
    for (const auto& d : device.draws) out.push_back(d.vertices.at(0).color);
    return out;
  }

  // At this size the canvas scale is 1, so widths and heights reach the device unchanged and only
  // y is flipped.
  UiRecordingDevice device{1080, 1920};
  TextCache cache;
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

TEST_F(UiCanvas, ParentsDrawBeforeChildrenAndLaterSiblingsOnTop) {
  auto& a = Colored("A", {300, 300}, {100, 100}, kRed);
  Colored("A1", {0, 0}, {10, 10}, kGreen, &a.gameObject());
  auto& b = Colored("B", {600, 300}, {100, 100}, kBlue);
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{kRed, kGreen, kBlue}));

  // Moving B to the front of the sibling list makes A's whole subtree draw after it, so A1 stays
  // directly behind A in the order.
  b.transform().SetSiblingIndex(0);
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{kBlue, kRed, kGreen}));

  // Inactive objects and disabled graphics are skipped (with their children).
  a.gameObject().SetActive(false);
  EXPECT_EQ(DrawnColors(), (std::vector<Color>{kBlue}));
  b.SetEnabled(false);
  EXPECT_TRUE(DrawnColors().empty());
}

TEST_F(UiCanvas, GroupAlphaMultipliesDownTheTree) {
  auto& panel = Colored("Panel", {540, 960}, {400, 400}, Color{1, 1, 1, 0.8f});
  Colored("Child", {200, 200}, {50, 50}, kWhite, &panel.gameObject());
  auto& group = panel.gameObject().AddComponent<ui::CanvasGroup>();
  group.SetAlpha(0.5f);
  auto colors = DrawnColors();
  ASSERT_EQ(colors.size(), 2u);
  // Panel has its own alpha 0.8 times the group's 0.5, giving 0.4. The child gets 1 x 0.5 = 0.5:
  // group alpha is passed down, the parent graphic's colour alpha is not.
  EXPECT_NEAR(colors[0].a, 0.4f, 1e-6f);
  EXPECT_NEAR(colors[1].a, 0.5f, 1e-6f);
  auto& outer = canvasObject->AddComponent<ui::CanvasGroup>();
  outer.SetAlpha(0.5f);
  colors = DrawnColors();
  // Nested groups multiply: 1 x 0.5 from the panel's group x 0.5 from the canvas's group.
  EXPECT_NEAR(colors[1].a, 0.25f, 1e-6f);
  group.SetAlpha(0.0f);  // faded out: nothing drawn
  EXPECT_TRUE(DrawnColors().empty());
}

TEST_F(UiCanvas, MaskClipsChildrenAndRestoresTheClip) {
  auto& view = Colored("View", {300, 500}, {400, 200}, kRed);  // screen 100..500 x 400..600
  view.gameObject().AddComponent<ui::RectMask>();
  Colored("Inside", {200, 100}, {50, 50}, kGreen, &view.gameObject());
  Colored("After", {900, 900}, {50, 50}, kBlue);
  DrawnColors();
  ASSERT_EQ(device.draws.size(), 3u);
  EXPECT_EQ(device.draws[0].clip.w, 0);  // the mask's own graphic is not clipped
  const PixelRect clip = device.draws[1].clip;
  EXPECT_EQ(clip.x, 100);
  // Clips count rows from the top, so the mask's upper edge at y 600 becomes 1920 - 600 = 1320.
  EXPECT_EQ(clip.y, 1320);
  EXPECT_EQ(clip.w, 400);
  EXPECT_EQ(clip.h, 200);
  EXPECT_EQ(device.draws[2].clip.w, 0);  // lifted after the masked subtree
  // The last clip recorded has zero width too, so the pass ends with clipping off.
  EXPECT_EQ(device.clips.back().w, 0);

  // A mask squashed to nothing hides its children altogether.
  view.GetComponent<ui::RectTransform>()->SetSizeDelta({0, 200});
  DrawnColors();
  // View's own image shares the zero-width rectangle, so it adds no draw either.
  EXPECT_EQ(device.draws.size(), 1u);  // only "After"
}

TEST_F(UiCanvas, DrawsThroughTheRenderSystemByCanvasOrder) {
  Colored("Base", {540, 960}, {100, 100}, kRed);
  GameObject& popupRoot = engine.CreateObject("Popup");
  auto& popup = popupRoot.AddComponent<ui::Canvas>();
  // The expectations below need the fixture canvas's order to lie between -1 and 5.
  popup.SetSortingOrder(5);
  Colored("PopupImage", {540, 960}, {100, 100}, kBlue, &popupRoot);

  RenderSystem render(engine, &device);  // made after the canvases: they join on the next frame
  engine.AddSystem(&render);
  // Nothing here calls DrawOverlay: the draws must come from the engine step reaching the
  // registered render system.
  auto frameColors = [&] {
    device.Clear();
    driver.Step();
    std::vector<Color> out;
    for (const auto& d : device.draws) out.push_back(d.vertices.at(0).color);
    return out;
  };
  EXPECT_EQ(frameColors(), (std::vector<Color>{kRed, kBlue}));
  popup.SetSortingOrder(-1);
  EXPECT_EQ(frameColors(), (std::vector<Color>{kBlue, kRed}));
  popup.SetEnabled(false);
  EXPECT_EQ(frameColors(), (std::vector<Color>{kRed}));
  popup.SetEnabled(true);
  // The popup kept its order of -1 while disabled, so it returns beneath the base canvas.
  EXPECT_EQ(frameColors(), (std::vector<Color>{kBlue, kRed}));
  // The fixture's engine outlives this local render system, so it must be unregistered before the
  // scope ends.
  engine.RemoveSystem(&render);
}

TEST_F(UiCanvas, DrawsForTheOutputSize) {
  // A capture at half the screen size lays the canvas out for that output.
  Colored("Box", {300, 500}, {400, 200}, kRed);
  UiRecordingDevice half(540, 960);
  canvas->DrawOverlay(half, cache);
  ASSERT_EQ(half.draws.size(), 1u);
  const ui::UiRect b = VertexBounds(half.draws[0]);
  EXPECT_NEAR(b.min.x, 50.0f, 1e-3f);
  EXPECT_NEAR(b.max.x, 250.0f, 1e-3f);
  // Scale 0.5 turns y 400..600 into 200..300, and flipping within 960 rows gives 660..760.
  EXPECT_NEAR(b.min.y, 660.0f, 1e-3f);
  EXPECT_NEAR(b.max.y, 760.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
