#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/render/RecordingDevice.h"

namespace engine::test {

/// A solid image of one colour.
inline std::shared_ptr<Image> SolidImage(int w, int h, std::uint8_t r, std::uint8_t g,
                                         std::uint8_t b, std::uint8_t a = 255) {
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < img->rgba.size(); i += 4) {
    img->rgba[i] = r, img->rgba[i + 1] = g, img->rgba[i + 2] = b, img->rgba[i + 3] = a;
  }
  return img;
}

/// An engine with a main camera (orthographic size 5 at z -10) on a 540x960 screen, and a
/// render system drawing into `device` (null for a headless one).
class RenderWorld {
 public:
  explicit RenderWorld(RenderDevice* device = nullptr)
      : engine(Engine::Options{3, TEST_CONTENT_DIR, ""}), system(engine, device), frames(engine) {
    Screen::SetSize(540, 960);
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    engine.AddSystem(&system);
  }
  ~RenderWorld() { engine.RemoveSystem(&system); }

  /// A 1x1 world-unit white sprite (4 px at 4 ppu) at `pos`.
  SpriteRenderer& AddSprite(const std::string& name, Vec3 pos, Color color = Color::White()) {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(pos);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(Sprite::FromImage(SolidImage(4, 4, 255, 255, 255), {}, {0.5f, 0.5f}, 4.0f));
    r.SetColor(color);
    return r;
  }

  Engine engine;
  RenderSystem system;
  FrameDriver frames;
  Camera* camera = nullptr;
};

}  // namespace engine::test
