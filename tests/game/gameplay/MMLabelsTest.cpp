/*
 * Checks how score labels and explosion effects take their colour from a marble colour, and how
 * long a text object stays switched on. The two tint tests run a table of colours through one
 * component, wiping the target to clear before each case so that a colour left by the case before
 * cannot pass. The lifetime test steps frames instead and watches the object's active flag. Each
 * test gets its own engine from the fixture, so objects made in one cannot be found by another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/effects/MMExplosive.h"
#include "game/gameplay/MMColorTextScore.h"
#include "game/gameplay/MMDestroyText.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

using C = MARMarbleColor;

struct ColorCase {
  C color;
  engine::Color expected;
};

// Compares channel by channel and puts the colour's number in each message, since the callers loop
// over many colours and a bare mismatch would not tell which case failed.
void ExpectColor(const engine::Color& actual, const engine::Color& expected, C color) {
  const std::string at = "colour " + std::to_string(static_cast<int>(color));
  EXPECT_FLOAT_EQ(actual.r, expected.r) << at;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << at;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << at;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << at;
}

class MMLabelsTest : public ::testing::Test {
 protected:
  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
};

TEST_F(MMLabelsTest, ScoreLabelColourByMarble) {
  // Colours without a tint of their own, and a number outside the enum such as 42, must fall back
  // to white rather than leave the text as it was.
  const ColorCase cases[] = {
      {C::Red, {1, 0.1650943f, 0.1650943f, 1}},
      {C::Orange, {1, 0.6291134f, 0, 1}},
      {C::Yellow, {1, 0.92156863f, 0.015686275f, 1}},
      {C::Green, {0, 1, 0, 1}},
      {C::Blue, {0, 0.6127534f, 1, 1}},
      {C::Indigo, {0.5f, 0.5f, 0.5f, 1}},
      {C::Violet, {0.8657023f, 0.1647059f, 1, 1}},
      {C::Unknown, engine::Color::White()},
      {C::UniColor, engine::Color::White()},
      {C::Destroy, engine::Color::White()},
      {C::Boom, engine::Color::White()},
      {static_cast<C>(42), engine::Color::White()},
  };
  engine::GameObject& label = engine_.CreateObject("Label");
  auto& text = label.AddComponent<engine::TextMesh>();
  auto& tint = label.AddComponent<MMColorTextScore>();
  for (const ColorCase& c : cases) {
    text.SetColor(engine::Color::Clear());  // each case must write the colour itself
    tint.SetColor(c.color);
    ExpectColor(text.color(), c.expected, c.color);
  }

  // A label without a text is left alone rather than failing.
  engine::GameObject& bare = engine_.CreateObject("Bare");
  // There is nothing to compare here: the check is that the call returns without a text to write
  // to.
  bare.AddComponent<MMColorTextScore>().SetColor(C::Red);
}

TEST_F(MMLabelsTest, ExplosionTintsItsFiveSystemsInChildOrder) {
  const ColorCase cases[] = {
      {C::Red, {1, 0.18039216f, 0.050980393f, 1}},
      {C::Orange, {1, 0.72156864f, 0, 1}},
      {C::Yellow, {1, 1, 0.19607843f, 1}},
      {C::Green, {0.30980393f, 1, 0.06666667f, 1}},
      {C::Blue, {0.23529412f, 0.6784314f, 1, 1}},
      {C::Indigo, {0.20392157f, 0.22745098f, 0.28627452f, 1}},
      {C::Violet, {1, 0.17254902f, 1, 1}},
      {C::Unknown, engine::Color::White()},
      {C::Boom, engine::Color::White()},
      {C::Destroy, engine::Color::White()},
      {C::UniColor, engine::Color::White()},
  };
  engine::GameObject& effect = engine_.CreateObject("Explosive");
  auto& explosive = effect.AddComponent<MMExplosive>();
  std::vector<engine::ParticleSystem*> systems;
  for (int i = 0; i < 6; ++i) {  // a sixth child is not one of the effect's systems
    // Parenting in creation order fixes the child index, which is what ties each system to its
    // expected colour below.
    engine::GameObject& child = engine_.CreateObject("Ps" + std::to_string(i), &effect.transform());
    systems.push_back(&child.AddComponent<engine::ParticleSystem>());
  }
  for (const ColorCase& c : cases) {
    for (auto* s : systems) s->startColor = engine::Color::Clear();
    explosive.SetColor(c.color);
    for (int i = 0; i < MMExplosive::kSystemCount; ++i) {
      engine::Color expected = c.expected;
      // The second child takes the same red, green and blue as the others but a fixed low alpha,
      // even in the cases that fall back to white.
      if (i == 1) expected.a = 0.1333333f;
      ExpectColor(systems[static_cast<std::size_t>(i)]->startColor, expected, c.color);
    }
    // Index 5 lies past kSystemCount, so it must still hold the clear colour written before the
    // call.
    ExpectColor(systems[5]->startColor, engine::Color::Clear(), c.color);
  }
}

TEST_F(MMLabelsTest, ExplosionWithMissingSystemsTintsThoseItHas) {
  engine::GameObject& effect = engine_.CreateObject("Explosive");
  auto& explosive = effect.AddComponent<MMExplosive>();
  // A first child without a particle system still uses up index 0. Glow therefore stays the second
  // system and gets the 0.1333333 alpha; counting just the systems found would give it alpha 1.
  engine_.CreateObject("Empty", &effect.transform());
  auto& second =
      engine_.CreateObject("Glow", &effect.transform()).AddComponent<engine::ParticleSystem>();
  explosive.SetColor(C::Green);
  ExpectColor(second.startColor, {0.30980393f, 1, 0.06666667f, 0.1333333f}, C::Green);
}

TEST_F(MMLabelsTest, DestroyTextSwitchesItsObjectOffThreeSecondsAfterEachSwitchOn) {
  engine::test::FrameDriver frames(engine_);
  frames.Step();
  engine::GameObject& label = engine_.CreateObject("Label");
  engine_.CreateObject("Child", &label.transform());
  label.AddComponent<MMDestroyText>();
  // At 60 frames a second, 179 frames are about 2.98 s and the two further ones bring it to 3.02
  // s, so the pair of checks brackets the three second mark.
  frames.Step(179);
  ASSERT_TRUE(label.activeSelf());
  frames.Step(2);
  EXPECT_FALSE(label.activeSelf());
  EXPECT_FALSE(label.isDestroyed());
  EXPECT_EQ(engine_.Find("Child"), nullptr);  // off with it

  // Handed out again, it lives its three seconds again from then.
  frames.Step(30);
  // Reactivation must restart the count from zero. If the earlier time carried over, the label
  // would go off long before the next 179 frames had passed.
  label.SetActive(true);
  frames.Step(179);
  EXPECT_TRUE(label.activeSelf());
  frames.Step(2);
  EXPECT_FALSE(label.activeSelf());
}

}  // namespace
}  // namespace ZOLT::MARBLE
