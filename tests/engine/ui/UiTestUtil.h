#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine::test {

/// A device that keeps what it is asked to draw. Text "rasterises" to a box of
/// (characters x pixelSize/2) by pixelSize, broken into lines at the wrap width, so layout
/// code can be checked without a font renderer.
class UiRecordingDevice final : public RenderDevice {
 public:
  struct Draw {
    TextureId texture;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    PixelRect clip;
  };
  struct TextCall {
    std::string text;
    int pixelSize;
    int wrapWidth;
  };

  UiRecordingDevice(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  TextureId CreateTexture(const Image&, bool) override { return ++lastTexture_; }
  void DestroyTexture(TextureId) override {}
  void BeginFrame(Color) override {}
  void DrawGeometry(TextureId texture, std::span<const DrawVertex> vertices,
                    std::span<const int> indices, BlendMode) override {
    draws.push_back(
        {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, clip_});
  }
  void SetClip(const PixelRect& rect) override {
    clip_ = rect;
    clips.push_back(rect);
  }
  void EndFrame() override {}
  Image ReadPixels() override { return {}; }
  Image RasterizeText(std::span<const std::uint8_t>, std::string_view text, int pixelSize,
                      int wrapWidth) override {
    texts.push_back({std::string(text), pixelSize, wrapWidth});
    Image img;
    const int full = static_cast<int>(text.size()) * pixelSize / 2;
    const int lines = wrapWidth > 0 ? (full + wrapWidth - 1) / wrapWidth : 1;
    img.width = wrapWidth > 0 ? std::min(full, wrapWidth) : full;
    img.height = pixelSize * std::max(lines, 1);
    img.rgba.assign(static_cast<std::size_t>(img.width) * img.height * 4, 255);
    return img;
  }
  void Clear() {
    draws.clear();
    clips.clear();
    texts.clear();
  }

  std::vector<Draw> draws;
  std::vector<PixelRect> clips;
  std::vector<TextCall> texts;

 protected:
  void ApplyViewport(const PixelRect&) override {}

 private:
  int w_, h_;
  TextureId lastTexture_ = 0;
  PixelRect clip_{};
};

/// Area covered by a draw's triangles (device pixels).
inline float TriangleArea(const UiRecordingDevice::Draw& d) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
    const Vec2 a = d.vertices[static_cast<std::size_t>(d.indices[i])].position;
    const Vec2 b = d.vertices[static_cast<std::size_t>(d.indices[i + 1])].position;
    const Vec2 c = d.vertices[static_cast<std::size_t>(d.indices[i + 2])].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

/// Bounds of a draw's vertices (device pixels).
inline ui::UiRect VertexBounds(const UiRecordingDevice::Draw& d) {
  ui::UiRect r{d.vertices.at(0).position, d.vertices.at(0).position};
  for (const DrawVertex& v : d.vertices) {
    r.min = glm::min(r.min, v.position);
    r.max = glm::max(r.max, v.position);
  }
  return r;
}

/// An engine with one canvas on a screen of a chosen size, an event system, and helpers to
/// make UI objects and to touch the screen through the engine's input.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture()
      : savedScreen{Screen::width(), Screen::height()},
        engine(Engine::Options{7, TEST_CONTENT_DIR, ""}),
        driver(engine),
        events(engine) {
    Screen::SetSize(1080, 1920);
    engine.AddSystem(&events);
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<ui::Canvas>();
  }
  ~UiFixture() override {
    engine.RemoveSystem(&events);
    Screen::SetSize(savedScreen[0], savedScreen[1]);
  }

  /// A UI object under `parent` (the canvas when null) with a RectTransform.
  ui::RectTransform& Rect(const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 sizeDelta, GameObject* parent = nullptr) {
    GameObject& o = engine.CreateObject(name, &(parent ? parent : canvasObject)->transform());
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(anchoredPosition);
    rt.SetSizeDelta(sizeDelta);
    return rt;
  }
  /// A fixed-size element centred on `centre` (canvas units from the canvas's bottom-left).
  ui::RectTransform& Box(const std::string& name, Vec2 centre, Vec2 size,
                         GameObject* parent = nullptr) {
    return Rect(name, Vec2{0.0f}, Vec2{0.0f}, Vec2{0.5f}, centre, size, parent);
  }

  void Push(InputEvent::Type type, Vec2 screen) {
    InputEvent e;
    e.type = type;
    e.finger = 0;
    e.position = screen;
    engine.input().Push(e);
  }
  void Down(Vec2 screen) {
    Push(InputEvent::Type::TouchDown, screen);
    driver.Step();
  }
  void Move(Vec2 screen) {
    Push(InputEvent::Type::TouchMove, screen);
    driver.Step();
  }
  void Up(Vec2 screen) {
    Push(InputEvent::Type::TouchUp, screen);
    driver.Step();
  }
  void Tap(Vec2 screen) {
    Down(screen);
    Up(screen);
  }

  int savedScreen[2];
  Engine engine;
  FrameDriver driver;
  EventSystem events;
  GameObject* canvasObject = nullptr;
  ui::Canvas* canvas = nullptr;
};

}  // namespace engine::test
