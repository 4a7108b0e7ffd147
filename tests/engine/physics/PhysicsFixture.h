#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/EngineTestUtil.h"

namespace engine::test {

/// Counts fixed steps; registered before the world, so inside a step it has already counted.
class StepCounter final : public EngineSystem {
 public:
  void FixedStep(double) override { ++steps; }
  int steps = 0;
};

/// An engine with a physics world, stepped at 60 frames a second (0.02 s fixed steps).
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    engine_.AddSystem(&counter_);
    engine_.AddSystem(&world_);
  }

  GameObject& Make(const std::string& name, Vec2 position, Transform* parent = nullptr) {
    GameObject& o = engine_.CreateObject(name, parent);
    o.transform().SetLocalPosition({position.x, position.y, 0.0f});
    return o;
  }
  CircleCollider2D& Circle(GameObject& o, float radius, bool trigger = false) {
    auto& c = o.AddComponent<CircleCollider2D>();
    c.SetRadius(radius);
    c.SetIsTrigger(trigger);
    return c;
  }
  BoxCollider2D& Box(GameObject& o, Vec2 size, bool trigger = false) {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return c;
  }
  Rigidbody2D& Body(GameObject& o, RigidbodyType2D type) {
    auto& b = o.AddComponent<Rigidbody2D>();
    b.SetBodyType(type);
    return b;
  }

  /// Runs frames until `n` more fixed steps have been taken.
  void Steps(int n) {
    const int until = counter_.steps + n;
    frames_.StepUntil([&] { return counter_.steps >= until; }, 10 * n);
  }

  Engine engine_{Engine::Options{1, TEST_CONTENT_DIR, ""}};
  StepCounter counter_;
  PhysicsWorld2D world_{engine_};  // after the engine: goes first
  FrameDriver frames_{engine_};
};

}  // namespace engine::test
