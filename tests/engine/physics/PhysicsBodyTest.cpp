/*
 * Checks how a Rigidbody2D drives its object's transform: free fall, rest, kinematic moves,
 * teleports, shared mass and loading from JSON. A test builds its objects with the fixture's
 * helpers, advances the world with Steps(), which counts fixed steps of 0.02 s and not frames, and
 * compares transform and body with values worked out by hand. Rays and point queries then show
 * whether the colliders went along. The mass and JSON tests take no step at all, so there a query
 * alone has to see the new colliders.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

class PhysicsBodyTest : public test::PhysicsFixture {
 protected:
  // The roots are collected first, so the loop over engine_.objects() is finished before
  // DestroyImmediate changes the scene. Children such as "Arm" are not listed; they have to go
  // with their parent.
  void ClearScene() {
    std::vector<GameObject*> roots;
    for (const auto& o : engine_.objects()) {
      if (!o->isDestroyed() && !o->transform().parent()) roots.push_back(o.get());
    }
    for (GameObject* o : roots) engine_.DestroyImmediate(*o);
  }
};

// Box2D integrates velocity first: after n steps of dt the drop is g dt^2 n(n+1)/2.
TEST_F(PhysicsBodyTest, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
  struct Case {
    const char* what;
    float gravityScale;
    bool simulated;
    Vec2 gravity;
  };
  const Case cases[] = {
      {"default gravity", 1.0f, true, {0.0f, -9.81f}},
      {"gravity scale 0 holds it still", 0.0f, true, {0.0f, -9.81f}},
      {"not simulated holds it still", 1.0f, false, {0.0f, -9.81f}},
      {"half scale in stronger gravity", 0.5f, true, {0.0f, -20.0f}},
      {"sideways gravity", 1.0f, true, {3.0f, 0.0f}},
  };
  EXPECT_EQ(world_.gravity(), Vec2(0.0f, -9.81f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_.SetGravity(c.gravity);
    GameObject& ball = Make("Ball", {0, 0});
    ball.transform().SetLocalPosition({0, 10, 2});
    Rigidbody2D& body = Body(ball, RigidbodyType2D::Dynamic);
    body.SetGravityScale(c.gravityScale);
    body.SetSimulated(c.simulated);
    Circle(ball, 0.5f);
    GameObject& arm = Make("Arm", {1, 0}, &ball.transform());  // a second collider, on a child
    CircleCollider2D& armCollider = Circle(arm, 0.25f);

    const int n = 50;
    Steps(n);
    const float dt = 0.02f;
    const Vec2 g = c.simulated ? c.gravity * c.gravityScale : Vec2(0.0f);
    // With n = 50 the factor is 0.0004 * 50 * 51 / 2 = 0.51, so default gravity moves the ball by
    // -5.0031 to y = 4.9969, and its speed after one second is -9.81.
    const Vec2 moved = g * (dt * dt * n * (n + 1) / 2.0f);
    const Vec3 p = ball.transform().position();
    EXPECT_NEAR(p.x, moved.x, 1e-3f);
    EXPECT_NEAR(p.y, 10.0f + moved.y, 1e-3f);
    EXPECT_EQ(p.z, 2.0f);
    EXPECT_NEAR(body.velocity().x, g.x * n * dt, 1e-3f);
    EXPECT_NEAR(body.velocity().y, g.y * n * dt, 1e-3f);
    EXPECT_NEAR(body.position().y, p.y, 1e-4f);

    // The child's collider went along with the body.
    const RaycastHit2D hit = Physics2D::Raycast({1.0f + moved.x, 100.0f}, {0, -1});
    if (c.simulated) {
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit.collider, &armCollider);
      EXPECT_EQ(armCollider.attachedRigidbody(), &body);
      // The ray runs one unit beside the ball's centre, outside its 0.5 radius, so only the arm
      // can stop it. Under default gravity the arm's top is at 4.9969 + 0.25 = 5.2469.
      EXPECT_NEAR(hit.point.y, 10.0f + moved.y + 0.25f, 1e-3f);
    } else {
      EXPECT_FALSE(hit);  // a body out of the simulation is not found either
    }
    ClearScene();
  }
}

TEST_F(PhysicsBodyTest, DynamicBodyComesToRestOnAStaticCollider) {
  Box(Make("Floor", {0, 0}), {4, 1});
  GameObject& ball = Make("Ball", {0, 5});
  Body(ball, RigidbodyType2D::Dynamic);
  Circle(ball, 0.5f);
  // The floor's top is at 0.5 and the radius is 0.5, so the centre rests at 1.0. Falling 4 units
  // takes about 0.9 s, or 45 steps; the rest of the 150 are for settling.
  Steps(150);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f);
  EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, KinematicMovePositionLandsExactlyInOneStep) {
  GameObject& platform = Make("Platform", {0, 0});
  Rigidbody2D& body = Body(platform, RigidbodyType2D::Kinematic);
  Box(platform, {1, 1});
  body.MovePosition({1, 2});
  body.MoveRotation(90);
  EXPECT_EQ(Vec2(platform.transform().position()), Vec2(0, 0));  // moves in the step
  Steps(1);
  EXPECT_EQ(Vec2(platform.transform().position()), Vec2(1, 2));
  EXPECT_NEAR(platform.transform().localAngleZ(), 90.0f, 1e-3f);
  EXPECT_NEAR(body.rotation(), 90.0f, 1e-3f);
  // The move must leave no velocity behind, or the five extra steps below would carry the platform
  // past (1, 2).
  EXPECT_EQ(body.velocity(), Vec2(0, 0));
  EXPECT_NEAR(body.angularVelocity(), 0.0f, 1e-4f);
  Steps(5);
  EXPECT_EQ(Vec2(platform.transform().position()), Vec2(1, 2));
  EXPECT_TRUE(Physics2D::OverlapPoint({1.4f, 2.0f}));
}

TEST_F(PhysicsBodyTest, SettingTheTransformTeleportsADynamicBody) {
  GameObject& ball = Make("Ball", {0, 10});
  Rigidbody2D& body = Body(ball, RigidbodyType2D::Dynamic);
  Circle(ball, 0.5f);
  Steps(20);
  ASSERT_LT(ball.transform().position().y, 9.5f);
  // After 20 steps the speed is about -3.924. One more step makes it -4.1202, which over 0.02 s
  // lowers the ball from 20 to about 19.918.
  const float v = body.velocity().y;
  ball.transform().SetPosition({5, 20, 0});
  Steps(1);
  EXPECT_EQ(ball.transform().position().x, 5.0f);
  // From the new place, at the speed it had.
  EXPECT_NEAR(ball.transform().position().y, 20.0f + (v - 9.81f * 0.02f) * 0.02f, 1e-3f);
}

TEST_F(PhysicsBodyTest, MassSharesAnImpulseAcrossAllColliders) {
  GameObject& o = Make("Heavy", {0, 0});
  Rigidbody2D& body = Body(o, RigidbodyType2D::Dynamic);
  body.SetGravityScale(0.0f);
  Circle(o, 0.5f);
  Box(Make("Part", {1, 0}, &o.transform()), {1, 1});
  // The mass belongs to the whole body and not to each collider: an impulse of 4 on mass 2 gives
  // speed 2, where 2 per collider would give 1.
  body.SetMass(2.0f);
  Physics2D::Raycast({0, 5}, {0, -1});  // brings the shapes in
  body.AddForce({4, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
  body.SetMass(-3.0f);  // bad input: the smallest mass, not a crash
  EXPECT_GT(body.mass(), 0.0f);
}

TEST_F(PhysicsBodyTest, ComponentsLoadFromTemplateFields) {
  const Template t("Loaded", nlohmann::json::parse(R"({"objects": [{
      "name": "Loaded", "position": [3, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0, "mass": 2.5},
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "offset": [0, 0.5]},
        {"type": "BoxCollider2D", "size": [2, 1]},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]}]})"));
  GameObject* o = engine_.Instantiate(t);
  ASSERT_NE(o, nullptr);
  const auto* body = o->GetComponent<Rigidbody2D>();
  const auto* circle = o->GetComponent<CircleCollider2D>();
  ASSERT_TRUE(body && circle);
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(body->gravityScale(), 0.0f);
  EXPECT_EQ(body->mass(), 2.5f);
  EXPECT_EQ(circle->radius(), 0.25f);
  EXPECT_TRUE(circle->isTrigger());
  EXPECT_EQ(circle->offset(), Vec2(0, 0.5f));
  EXPECT_EQ(o->GetComponent<BoxCollider2D>()->size(), Vec2(2, 1));
  EXPECT_EQ(o->GetComponent<PolygonCollider2D>()->points().size(), 3u);
  // The box is 2 wide around x = 3, so its left face is at x = 2. The circle is a trigger and lies
  // above the ray, and the polygon begins only at x = 3.
  const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, o->GetComponent<BoxCollider2D>());
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  EXPECT_EQ(circle->attachedRigidbody(), body);

  const Template bad("Bad", nlohmann::json::parse(
                                R"({"objects": [{"name": "Bad", "components": [
                                    {"type": "Rigidbody2D", "bodyType": 7}]}]})"));
  // A bodyType outside the enum must not stop the object from loading; the body falls back to
  // Dynamic.
  GameObject* b = engine_.Instantiate(bad);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
}

}  // namespace
}  // namespace engine
