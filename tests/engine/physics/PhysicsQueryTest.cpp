/*
 * Checks what rays and overlap queries find, and when a scene change becomes visible to them. The
 * ray tests share one row of four colliders along +x and vary mask, length and trigger flag; the
 * shape tests put a collider at a known place and compare the hit distance with plain geometry.
 * Most queries follow a change directly, with no step between, so they must pick up transforms,
 * layers and enabled states by themselves. The last test uses its own Engine instead of the
 * fixture, because there the world has to come after the colliders and go before the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using test::PhysicsFixture;

// NaN marks "no hit expected". It compares unequal even to itself, so the tests look for it with
// std::isnan; it also serves as a broken direction component.
constexpr float kMiss = std::numeric_limits<float>::quiet_NaN();

std::string NameOf(const RaycastHit2D& hit) {
  return hit ? hit.collider->gameObject().name() : std::string("(miss)");
}

// Along +x from the origin: a trigger, an "Ignore Raycast" box, then one collider on each
// of two named layers.
class PhysicsRaycastTest : public PhysicsFixture {
 protected:
  // The faces toward the origin are at 1.0 - 0.3 = 0.7, 1.5 - 0.1 = 1.4, 2.5 - 0.5 = 2.0 and 5.0 -
  // 0.5 = 4.5. The tests expect exactly these distances, so moving or resizing an object here
  // changes them all.
  PhysicsRaycastTest() {
    near_ = Layers::Define("PhysicsNear");
    far_ = Layers::Define("PhysicsFar");
    Circle(Make("Trigger", {1.0f, 0.0f}), 0.3f, /*trigger=*/true);
    Box(Make("Ignored", {1.5f, 0.0f}), {0.2f, 0.2f}).gameObject().SetLayer(2);
    Circle(Make("Near", {2.5f, 0.0f}), 0.5f).gameObject().SetLayer(near_);
    Box(Make("Far", {5.0f, 0.0f}), {1.0f, 1.0f}).gameObject().SetLayer(far_);
  }
  std::uint32_t Bit(int layer) const { return 1u << layer; }
  int near_ = -1;
  int far_ = -1;
};

TEST_F(PhysicsRaycastTest, LayerMaskDistanceAndTriggersPickTheHit) {
  // Bit() shifts by the layer number and a negative shift is undefined, so both layers must exist
  // before the masks are built.
  ASSERT_GE(near_, 0);
  ASSERT_GE(far_, 0);
  ASSERT_EQ(Layers::GetMask({"PhysicsNear", "PhysicsFar"}), Bit(near_) | Bit(far_));
  struct Case {
    const char* what;
    std::uint32_t mask;
    float distance;
    bool hitTriggers;
    const char* expected;
    float hitDistance;
  };
  const float inf = Physics2D::kInfinity;
  const Case cases[] = {
      {"default mask skips the trigger and Ignore Raycast", Physics2D::kDefaultRaycastLayers, inf,
       false, "Near", 2.0f},
      {"far layer only", Bit(far_), inf, false, "Far", 4.5f},
      {"far layer, too short", Bit(far_), 4.4f, false, "(miss)", kMiss},
      {"far layer, just long enough", Bit(far_), 4.6f, false, "Far", 4.5f},
      {"both layers, near first", Bit(near_) | Bit(far_), 10.0f, false, "Near", 2.0f},
      {"masked out", Layers::GetMask({"UI"}), inf, false, "(miss)", kMiss},
      {"all layers", Physics2D::kAllLayers, inf, false, "Ignored", 1.4f},
      {"triggers asked for", Physics2D::kDefaultRaycastLayers, inf, true, "Trigger", 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, c.distance, c.mask, c.hitTriggers);
    EXPECT_EQ(NameOf(hit), c.expected);
    // The names have been compared by now; a miss has no point, normal or distance worth checking.
    if (!hit || std::isnan(c.hitDistance)) continue;
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.hitDistance, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The fraction is the part of the ray used up to the hit, 4.5 / 4.6 or about 0.978 in the
    // "just long enough" row. An endless ray has no such part and reports 0.
    EXPECT_NEAR(hit.fraction, std::isinf(c.distance) ? 0.0f : c.hitDistance / c.distance, 1e-4f);
  }
}

TEST_F(PhysicsRaycastTest, DirectionLengthDoesNotMatterAndBadRaysMiss) {
  // The length limit is in world units, not in multiples of the direction: with (40, 0) and 3.0
  // the ray still ends at x = 3 and meets "Near" at 2.0.
  const RaycastHit2D longDir = Physics2D::Raycast({0, 0}, {40, 0}, 3.0f);
  EXPECT_EQ(NameOf(longDir), "Near");
  EXPECT_NEAR(longDir.distance, 2.0f, 1e-4f);
  EXPECT_NEAR(longDir.fraction, 2.0f / 3.0f, 1e-4f);

  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 0.0f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -5.0f));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {kMiss, 0}));
  // This ray is valid but points to the side where nothing stands.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
  // Starting inside a collider does not hit it; the next one is hit.
  EXPECT_EQ(NameOf(Physics2D::Raycast({2.5f, 0}, {1, 0})), "Far");
}

TEST_F(PhysicsRaycastTest, RaycastAllListsEachColliderNearestFirst) {
  const auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::kInfinity,
                                          Physics2D::kAllLayers, /*hitTriggers=*/true);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(NameOf(h));
  EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Ignored", "Near", "Far"}));
  EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {0, 1}).empty());
}

TEST_F(PhysicsRaycastTest, DisabledOrInactiveCollidersAreNotHit) {
  auto* near = engine_.Find("Near")->GetComponent<CircleCollider2D>();
  near->SetEnabled(false);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "Far");
  near->SetEnabled(true);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "Near");
  near->gameObject().SetActive(false);
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "Far");
  // The layer is read at query time.
  engine_.Find("Far")->SetLayer(near_);
  // "Near" is inactive and "Far" has just moved to the other layer, so nothing is left for this
  // mask.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::kInfinity, Bit(far_)));
}

using PhysicsShapeTest = PhysicsFixture;

// A static collider follows its transform: position, own scale and a parent's scale.
TEST_F(PhysicsShapeTest, StaticCircleFollowsTransformAndLossyScale) {
  GameObject& parent = Make("Parent", {0, 0});
  GameObject& ball = Make("Ball", {5, 0}, &parent.transform());
  Circle(ball, 0.5f);
  // Gives the circle's world centre minus its world radius, and -1 for a miss so that the
  // comparison fails plainly. The scale (1, 3) set below stays in force: at x = 8 the distance is
  // 8 - 1.5 = 6.5, and halving the parent gives 4 - 0.75 = 3.25.
  auto distance = [] {
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    return hit ? hit.distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-4f);
  ball.transform().SetLocalScale({2, 2, 1});
  EXPECT_NEAR(distance(), 4.0f, 1e-4f);
  ball.transform().SetLocalScale({1, 3, 1});  // the larger axis counts
  EXPECT_NEAR(distance(), 3.5f, 1e-4f);
  ball.transform().SetLocalPosition({8, 0, 0});
  EXPECT_NEAR(distance(), 6.5f, 1e-4f);
  parent.transform().SetLocalScale({0.5f, 0.5f, 1});  // world centre 4, radius 0.75
  EXPECT_NEAR(distance(), 3.25f, 1e-4f);
  frames_.Step(3);  // and the same after steps
  EXPECT_NEAR(distance(), 3.25f, 1e-4f);
}

TEST_F(PhysicsShapeTest, ShapesAsSeenByRays) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;  // on an object at (5, 0)
    Vec2 origin, direction;
    float hitDistance;  // kMiss for none
  };
  // The notch tells true pieces from a convex hull. At y = 1.5 the upper arm ends at world x = 6,
  // so a ray from x = 10 travels 4; a hull would stop it after 3.5. Down at x = 6.5 the surface is
  // at y = 1, 9 below the start, where a hull would give 8.5.
  const std::vector<Vec2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<Vec2> twelveGon;
  for (int i = 0; i < 12; ++i) {
    twelveGon.push_back({std::cos(i * kPi / 6), std::sin(i * kPi / 6)});
  }
  auto polygon = [](const std::vector<Vec2>& points) {
    // The points are copied into the closure because some rows pass a temporary list that is gone
    // by the time build runs.
    return [points](GameObject& o) { o.AddComponent<PolygonCollider2D>().SetPoints(points); };
  };
  const Case cases[] = {
      {"circle offset",
       [&](GameObject& o) {
         Circle(o, 0.5f).SetOffset({0, 1});
       },
       {0, 1},
       {1, 0},
       4.5f},
      {"box scaled in x",
       [&](GameObject& o) {
         Box(o, {1, 1});
         o.transform().SetLocalScale({2, 1, 1});
       },
       {0, 0},
       {1, 0},
       4.0f},
      {"box turned 90 degrees",
       [&](GameObject& o) {
         Box(o, {2, 1});
         // The short side now faces the ray: 5 - 1 / 2 = 4.5, where the unturned box would give 4.
         o.transform().SetLocalAngleZ(90);
       },
       {0, 0},
       {1, 0},
       4.5f},
      {"box turned 45 degrees",
       [&](GameObject& o) {
         Box(o, {1, 1});
         // A corner points at the ray, half a diagonal from the centre: 5 - 0.7071 = 4.2929.
         o.transform().SetLocalAngleZ(45);
       },
       {0, 0},
       {1, 0},
       5.0f - std::sqrt(0.5f)},
      {"box with negative size",
       [&](GameObject& o) {
         Box(o, {-1, -1});
       },
       {0, 0},
       {1, 0},
       4.5f},
      {"concave polygon, outer edge", polygon(lShape), {0, 1.5f}, {1, 0}, 5.0f},
      {"concave polygon, into the notch", polygon(lShape), {10, 1.5f}, {-1, 0}, 4.0f},
      {"concave polygon, down through the notch", polygon(lShape), {6.5f, 10}, {0, -1}, 9.0f},
      {"twelve-sided polygon", polygon(twelveGon), {0, 0}, {1, 0}, 4.0f},
      {"clockwise polygon", polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), {0, 0.5f}, {1, 0}, 5.0f},
      {"collinear polygon has no shape", polygon({{0, 0}, {1, 0}, {2, 0}}), {0, 0}, {1, 0}, kMiss},
      {"zero radius has no shape", [&](GameObject& o) { Circle(o, 0.0f); }, {0, 0}, {1, 0}, kMiss},
      {"zero-size box has no shape",
       [&](GameObject& o) {
         Box(o, {0, 1});
       },
       {0, 0},
       {1, 0},
       kMiss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The object carries the row's name, so NameOf also proves that the hit is this row's shape.
    // It is destroyed at the end of the row to keep it out of the next ray.
    GameObject& o = Make(c.what, {5, 0});
    c.build(o);
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction);
    if (std::isnan(c.hitDistance)) {
      EXPECT_FALSE(hit);
    } else {
      EXPECT_EQ(NameOf(hit), c.what);
      EXPECT_NEAR(hit.distance, c.hitDistance, 1e-4f);
    }
    engine_.DestroyImmediate(o);
  }
}

using PhysicsOverlapTest = PhysicsFixture;

TEST_F(PhysicsOverlapTest, PointAndCirclePickTheTopmostCollider) {
  GameObject& back = Make("Back", {0, 0});
  back.transform().SetLocalPosition({0, 0, 1});
  Box(back, {4, 4});
  GameObject& front = Make("Front", {1, 0});
  front.transform().SetLocalPosition({1, 0, -1});
  Circle(front, 0.5f, /*trigger=*/true);
  const int uiLayer = Layers::NameToLayer("UI");
  front.SetLayer(uiLayer);

  // The smaller z wins: "Front" is at -1 and "Back" at 1.
  EXPECT_EQ(Physics2D::PickWorldObject({1, 0}), &front);  // nearer the camera, trigger or not
  EXPECT_EQ(Physics2D::PickWorldObject({-1, 0}), &back);
  EXPECT_EQ(Physics2D::PickWorldObject({5, 5}), nullptr);
  EXPECT_EQ(Physics2D::PickWorldObject({1, 0}, ~(1u << uiLayer)), &back);
  EXPECT_EQ(Physics2D::OverlapPoint({1, 0}, Physics2D::kDefaultRaycastLayers, false),
            back.GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPointAll({1, 0}),
            (std::vector<Collider2D*>{front.GetComponent<CircleCollider2D>(),
                                      back.GetComponent<BoxCollider2D>()}));
  // Equal depth: the collider that joined last is on top.
  front.transform().SetLocalPosition({1, 0, 1});
  EXPECT_EQ(Physics2D::PickWorldObject({1, 0}), &front);

  EXPECT_TRUE(front.GetComponent<CircleCollider2D>()->OverlapPoint({1.4f, 0}));
  EXPECT_FALSE(front.GetComponent<CircleCollider2D>()->OverlapPoint({1.6f, 0}));

  EXPECT_EQ(Physics2D::OverlapCircle({4, 0}, 1.0f), nullptr);  // 2 from the box edge
  EXPECT_EQ(Physics2D::OverlapCircle({4, 0}, 2.1f), back.GetComponent<BoxCollider2D>());
  // The box's top edge is 0.2 away. The front circle's centre is 2.2 away, less than 1.8 + 0.5 =
  // 2.3, so both are found.
  EXPECT_EQ(Physics2D::OverlapCircleAll({1, 2.2f}, 1.8f).size(), 2u);
  // A zero radius finds nothing, although the point lies inside both colliders.
  EXPECT_EQ(Physics2D::OverlapCircle({1, 0}, 0.0f), nullptr);
}

// Colliders enabled before the world exists join it; a world gone first leaves them whole.
TEST(PhysicsWorldLifetime, WorldAdoptsEarlierCollidersAndMayGoFirst) {
  Engine engine(Engine::Options{1, TEST_CONTENT_DIR, ""});
  GameObject& ball = engine.CreateObject("Ball");
  ball.transform().SetLocalPosition({3, 0, 0});
  ball.AddComponent<CircleCollider2D>();
  ball.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  {
    // The inner scope ends the world while the engine and the ball live on.
    PhysicsWorld2D world(engine);
    engine.AddSystem(&world);
    EXPECT_EQ(PhysicsWorld2D::For(engine), &world);
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->attachedRigidbody(), ball.GetComponent<Rigidbody2D>());
    // Set while the body is in the world and read back after the world is gone, so the value must
    // survive on the component.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  }
  EXPECT_EQ(PhysicsWorld2D::Current(), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  EXPECT_EQ(ball.GetComponent<Rigidbody2D>()->velocity(), Vec2(1, 0));  // kept off-world
  test::FrameDriver(engine).Step(3);  // the engine runs on without a world
  // Changing a collider afterwards must not reach for the destroyed world.
  ball.GetComponent<CircleCollider2D>()->SetEnabled(false);
}

}  // namespace
}  // namespace engine
