#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/FrameCapture.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

// The screen is global: each test sets the portrait design and leaves a plain screen behind.
class Letterbox : public ::testing::Test {
 protected:
  Letterbox() { Screen::SetDesignSize(540, 960); }
  ~Letterbox() override {
    Screen::SetDesignSize(0, 0);
    Screen::SetSize(540, 960);
  }
};

TEST(LetterboxFit, WiderOutputsKeepThePortraitShapeAtFullHeight) {
  struct Case {
    int w, h;
    PixelRect rect;
    float scale;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}, 1.0f},
      {960, 540, {328, 0, 304, 540}, 0.5625f},  // 303.75 wide, rounded
      {1920, 1080, {656, 0, 608, 1080}, 1.125f},
      {1080, 2400, {0, 0, 1080, 2400}, 2.0f},  // taller than the design: the whole output
      {1080, 1920, {0, 0, 1080, 1920}, 2.0f},  // the design's shape: no bar from rounding
      {541, 960, {0, 0, 540, 960}, 1.0f},      // the odd pixel goes to the right bar
      {0, -5, {0, 0, 1, 1}, 1.0f / 960.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const ScreenViewport v = Screen::Fit(c.w, c.h, 540, 960);
    EXPECT_EQ(v.rect.x, c.rect.x);
    EXPECT_EQ(v.rect.y, c.rect.y);
    EXPECT_EQ(v.rect.w, c.rect.w);
    EXPECT_EQ(v.rect.h, c.rect.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale);
  }
  // Without a design the screen is the output, whatever its shape.
  const ScreenViewport plain = Screen::Fit(960, 540, 0, 0);
  EXPECT_EQ(plain.rect.w, 960);
  EXPECT_EQ(plain.rect.x, 0);
}

TEST_F(Letterbox, PressesOnTheBarsReachNothingAndHeldTouchesStayOnTheScreen) {
  InputScript script;
  std::string err;
  ASSERT_TRUE(
      script.Parse("1 tap 100 270\n"   // left bar
                   "3 tap 900 10\n"    // right bar
                   "5 down 480 270\n"  // the window's centre is the screen's
                   "6 move 950 100\n"  // slides onto the right bar
                   "7 up 950 100\n"
                   "9 down 20 270\n"    // pressed on a bar, then into the screen:
                   "10 move 480 270\n"  // still nothing
                   "11 up 480 270\n",
                   &err))
      << err;
  Engine engine;
  HeadlessBackend backend(960, 540);
  ASSERT_TRUE(backend.Start(engine, &err));
  backend.SetInputScript(std::move(script));
  std::vector<std::string> seen;
  for (std::uint64_t f = 1; f <= 12; ++f) {
    backend.PumpEvents(engine, f);
    engine.RunFrame(backend.Now(f));
    const Input& in = engine.input();
    const Vec2 p = in.mousePosition();
    const std::string at = std::to_string(static_cast<int>(p.x)) + "," +
                           std::to_string(static_cast<int>(p.y)) + "@" + std::to_string(f);
    if (in.GetMouseButtonDown(0)) seen.push_back("down " + at);
    if (in.GetMouseButton(0) && !in.GetMouseButtonDown(0)) seen.push_back("held " + at);
    if (in.GetMouseButtonUp(0)) seen.push_back("up " + at);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"down 152,270@5", "held 304,440@6", "up 304,440@7"}));
}

class ResizeProbe final : public Component {
 public:
  void OnScreenResized() override { sizes.push_back({Screen::width(), Screen::height()}); }
  std::vector<std::pair<int, int>> sizes;
};

TEST_F(Letterbox, AResizeMovesTheScreenAndTellsTheComponentsOnce) {
  Engine engine;
  ResizeProbe& probe = engine.CreateObject("Probe").AddComponent<ResizeProbe>();
  ui::Canvas& canvas = engine.CreateObject("Canvas").AddComponent<ui::Canvas>();
  HeadlessBackend backend(540, 960);
  std::string err;
  ASSERT_TRUE(backend.Start(engine, &err));
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);

  backend.Resize(engine, 960, 540);
  EXPECT_EQ(Screen::viewport().rect.x, 328);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 304.0f / 1080.0f);  // the UI keeps its portrait layout
  backend.Resize(engine, 960, 540);                         // no change, no event
  backend.Resize(engine, 1080, 2400);
  EXPECT_EQ(Screen::viewport().rect.x, 0);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_EQ(probe.sizes, (std::vector<std::pair<int, int>>{{304, 540}, {1080, 2400}}));
}

// Drawn for real by the software renderer: the world and the UI stay between the bars.
TEST_F(Letterbox, TheFrameDrawsBetweenDarkBars) {
  test::RenderWorld world;
  Screen::SetWindowSize(960, 540);
  world.camera->SetBackgroundColor(Color::Bytes(10, 20, 30));
  SpriteRenderer& wide = world.AddSprite("wide", {0, 0, 0}, Color::Bytes(255, 0, 0));
  wide.transform().SetLocalScale({40.0f, 1.0f, 1.0f});  // far wider than the screen
  GameObject& canvasObject = world.engine.CreateObject("Canvas");
  canvasObject.AddComponent<ui::Canvas>();
  GameObject& panel = world.engine.CreateObject("Panel", &canvasObject.transform());
  auto& rect = panel.AddComponent<ui::RectTransform>();
  rect.SetAnchors({0.0f, 0.0f}, {0.5f, 0.25f});
  rect.SetSizeDelta({0.0f, 0.0f});
  panel.AddComponent<ui::Image>().SetColor(Color::Bytes(0, 255, 0));
  world.frames.Step();

  FrameCapturer capturer;
  std::string err;
  const Image img = capturer.CaptureImage(world.system, 960, 540, &err);
  ASSERT_EQ(img.width, 960) << err;
  ASSERT_EQ(img.height, 540);
  constexpr std::uint32_t kBar = 0x000000FF, kBackground = 0x0A141EFF, kRed = 0xFF0000FF,
                          kGreen = 0x00FF00FF;
  EXPECT_EQ(img.PixelAt(10, 270), kBar);  // the sprite stops at the screen's edges
  EXPECT_EQ(img.PixelAt(327, 270), kBar);
  EXPECT_EQ(img.PixelAt(632, 270), kBar);
  EXPECT_EQ(img.PixelAt(950, 270), kBar);
  EXPECT_EQ(img.PixelAt(328, 270), kRed);
  EXPECT_EQ(img.PixelAt(631, 270), kRed);
  EXPECT_EQ(img.PixelAt(480, 100), kBackground);
  // The panel fills the bottom-left quarter-height half of the screen, not of the window.
  EXPECT_EQ(img.PixelAt(329, 530), kGreen);
  EXPECT_EQ(img.PixelAt(478, 410), kGreen);
  EXPECT_EQ(img.PixelAt(482, 530), kBackground);
  EXPECT_EQ(img.PixelAt(329, 400), kBackground);
  EXPECT_EQ(img.PixelAt(320, 530), kBar);
}

}  // namespace
}  // namespace engine
