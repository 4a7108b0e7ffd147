#pragma once

// A small world for the menu's decorations: physics, the event system picking world objects
// by their colliders, a camera over a 1080x1920 screen, and the analytics lines captured.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/data/MMDataManager.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE::deco_test {

using engine::Vec2;
using engine::Vec3;

class MenuDecorationFixture : public ::testing::Test {
 protected:
  /// The camera shows 10 units over the screen's 1920 pixels.
  static constexpr float kPixelsPerUnit = 192.0f;

  MenuDecorationFixture()
      : savedScreen_{engine::Screen::width(), engine::Screen::height()},
        sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)),
        savedLogger_(spdlog::default_logger()) {
    MMDataManager::ResetInstanceForTests();
    engine::Screen::SetSize(1080, 1920);
    engine_.AddSystem(&physics_);
    engine_.AddSystem(&events_);
    events_.worldPicker = [](Vec2 at) { return engine::Physics2D::PickWorldObject(at); };
    engine::GameObject& camera = engine_.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>().SetOrthographicSize(5.0f);

    auto logger = std::make_shared<spdlog::logger>("decorations", sink_);
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("%v");
    spdlog::set_default_logger(logger);
  }
  ~MenuDecorationFixture() override {
    spdlog::set_default_logger(savedLogger_);
    engine_.RemoveSystem(&events_);
    engine::Screen::SetSize(savedScreen_[0], savedScreen_[1]);
    MMDataManager::ResetInstanceForTests();
  }

  /// A touch down and up on the screen point over world point `at`, one frame each.
  void Tap(Vec2 at) {
    const Vec2 screen{540.0f + at.x * kPixelsPerUnit, 960.0f + at.y * kPixelsPerUnit};
    for (auto type : {engine::InputEvent::Type::TouchDown, engine::InputEvent::Type::TouchUp}) {
      engine::InputEvent e;
      e.type = type;
      e.position = screen;
      engine_.input().Push(e);
      Step();
    }
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      frames_.Step();
      ++frame_;
      OnFrame();
    }
  }
  /// Runs frames until `done` holds, at most `maxFrames`.
  template <typename F>
  void StepUntil(F&& done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
  }
  /// Called after every frame the fixture runs.
  virtual void OnFrame() {}
  /// Seconds of game time at frame `frame`.
  static double Seconds(int frame) { return frame / 60.0; }

  /// How many captured log lines hold `text`.
  int Logged(const std::string& text) {
    int n = 0;
    for (const std::string& line : sink_->last_formatted())
      n += line.find(text) != std::string::npos;
    return n;
  }

  engine::GameObject& Make(const std::string& name, Vec2 at, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = engine_.CreateObject(name, parent ? &parent->transform() : nullptr);
    o.transform().SetLocalPosition({at.x, at.y, 0.0f});
    return o;
  }
  engine::Rigidbody2D& Body(engine::GameObject& o, engine::RigidbodyType2D type) {
    auto& body = o.AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(type);
    return body;
  }
  engine::BoxCollider2D& Box(engine::GameObject& o, Vec2 size, bool trigger = false) {
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }

  int frame() const { return frame_; }

  int savedScreen_[2];
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> savedLogger_;
  engine::Engine engine_{engine::Engine::Options{11, TEST_CONTENT_DIR, ""}};
  engine::PhysicsWorld2D physics_{engine_};
  engine::EventSystem events_{engine_};
  engine::test::FrameDriver frames_{engine_};

 private:
  int frame_ = 0;
};

/// What happened to one dropped piece, by frame: when its body turned dynamic, when it was
/// hidden and when it was shown again.
struct PieceLife {
  std::vector<int> drops, hides, backs;
  bool wasDynamic = false;
  bool wasActive = true;

  void Observe(const engine::Rigidbody2D& body, int frame) {
    const bool dynamic = body.bodyType() == engine::RigidbodyType2D::Dynamic;
    const bool active = body.gameObject().activeSelf();
    if (dynamic && !wasDynamic) drops.push_back(frame);
    if (!active && wasActive) hides.push_back(frame);
    if (active && !wasActive) backs.push_back(frame);
    wasDynamic = dynamic;
    wasActive = active;
  }
};

/// Whether `seconds` lies in [min, max], give or take the frame a wait ends on.
inline ::testing::AssertionResult Within(double seconds, double min, double max) {
  constexpr double kFrame = 1.0 / 60.0 + 1e-9;
  if (seconds >= min - kFrame && seconds <= max + kFrame) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << seconds << " s is not within [" << min << ", " << max << "] s";
}

}  // namespace ZOLT::MARBLE::deco_test
