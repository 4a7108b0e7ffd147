/*
 * Checks that a top leans 15 degrees while a ball tagged Circle touches it, that other tags leave
 * it upright, and that it straightens once the ball is gone. For each tag the test moves a trigger
 * ball from clear of the top to overlapping and back, stepping after each move so physics can
 * report the contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/adventure/MMSpinTopCollider.h"
#include "tests/game/adventure/MenuDecorationFixture.h"

namespace ZOLT::MARBLE::deco_test {
namespace {

using engine::RigidbodyType2D;

class MMSpinTopColliderTest : public MenuDecorationFixture {
 protected:
  /// The top's lean about the view axis, in degrees (-180 to 180].
  static float Lean(const MMSpinTopCollider& top) {
    // Brings angles above 180 into the negative range: 345 becomes -15, so a lean to the wrong
    // side fails.
    float z = top.transform().eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
};

TEST_F(MMSpinTopColliderTest, LeansFifteenDegreesOnlyWhileACircleTouchesItAndStandsUpAfter) {
  struct Case {
    const char* tag;
    float lean;
  };
  const std::vector<Case> cases = {{"Circle", 15.0f}, {"Marbles", 0.0f}, {"Untagged", 0.0f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    engine::GameObject& topObj = Make("SpinTop", {x, 0.0f});
    Box(topObj, {0.6f, 1.0f});
    auto& top = topObj.AddComponent<MMSpinTopCollider>();
    engine::GameObject& ball = Make("Ball", {x + 3.0f, 0.0f});
    ball.SetTag(c.tag);
    Body(ball, RigidbodyType2D::Kinematic);
    auto& circle = ball.AddComponent<engine::CircleCollider2D>();
    circle.SetRadius(0.3f);
    circle.SetIsTrigger(true);
    Step(3);
    EXPECT_FLOAT_EQ(Lean(top), 0.0f);

    // The half width 0.3 and the radius 0.3 add up to 0.6, so a distance of 0.4 overlaps and 3
    // does not.
    ball.transform().SetPosition({x + 0.4f, 0.0f, 0.0f});
    Step(3);
    EXPECT_NEAR(Lean(top), c.lean, 1e-3f);
    // While the contact stays the lean is set again at every step.
    top.transform().SetRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_NEAR(Lean(top), c.lean, 1e-3f);
    EXPECT_NEAR(top.transform().rotation().z, std::sin(engine::kDeg2Rad * c.lean / 2.0f), 1e-4f);

    ball.transform().SetPosition({x + 3.0f, 0.0f, 0.0f});
    Step(3);
    EXPECT_FLOAT_EQ(Lean(top), 0.0f);
    // Earlier tops and balls stay in the scene, so each case gets its own ground.
    x += 10.0f;
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE::deco_test
