// Marble material effects: the material by colour and the timelines of the shine, the inner
// outline and the blends, on the game clock.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMMarble.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

class MMShaderMarbleTest : public ::testing::Test {
 protected:
  /// A game marble of `color` (or a picture marble of `ui` when `picture`), started.
  MMShaderMarble& Make(MARMarbleColor color, float turnDegrees = 0.0f, bool picture = false,
                       UIColor ui = UIColor::UNKNOWN) {
    engine::GameObject& o = engine.CreateObject("marble");
    o.transform().SetLocalRotation(engine::RotationZ(turnDegrees));
    sprite = &o.AddComponent<engine::SpriteRenderer>();
    if (!picture) o.AddComponent<MMMarble>().Data(MARMarble(color));
    MMShaderMarble& s = o.AddComponent<MMShaderMarble>();
    s._boom = engine::Material("Boom");
    s._destroy = engine::Material("Destroy");
    s._blue = engine::Material("Blue");
    s._green = engine::Material("Green");
    s._default = engine::Material("Default");
    s._isMarbleUI = picture;
    s.Color = static_cast<std::int32_t>(ui);
    shader = &s;
    frames.Step();  // Start: material and one shine
    return s;
  }

  float Get(const char* name) const { return sprite->material().GetFloat(name, -1.0f); }

  /// The property's value after each of `count` frames.
  std::vector<float> Track(const char* name, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
      frames.Step();
      out.push_back(Get(name));
    }
    return out;
  }

  engine::Engine engine{engine::Engine::Options{5, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames{engine};
  engine::SpriteRenderer* sprite = nullptr;
  MMShaderMarble* shader = nullptr;
};

TEST_F(MMShaderMarbleTest, MaterialFollowsTheColour) {
  struct Case {
    MARMarbleColor color;
    const char* shader;
  };
  const Case cases[] = {
      {MARMarbleColor::Boom, "Boom"},       {MARMarbleColor::Destroy, "Destroy"},
      {MARMarbleColor::Blue, "Blue"},       {MARMarbleColor::Green, "Green"},
      {MARMarbleColor::Yellow, "Default"},  {MARMarbleColor::UniColor, "Default"},
      {MARMarbleColor::Unknown, "Default"},
  };
  for (const Case& c : cases) {
    Make(c.color);
    EXPECT_EQ(sprite->material().shader(), c.shader) << static_cast<int>(c.color);
    // Every effect property is there from the start, so the effects never add map nodes.
    for (const char* name : {MMShaderMarble::kFadeAmount, MMShaderMarble::kGhostBlend,
                             MMShaderMarble::kColorSwapBlend, MMShaderMarble::kInnerOutlineAlpha}) {
      EXPECT_FLOAT_EQ(Get(name), 0.0f) << name;
    }
  }

  // A picture marble goes by its level-data colour.
  Make(MARMarbleColor::Unknown, 0.0f, true, UIColor::BOOM);
  EXPECT_EQ(sprite->material().shader(), "Boom");
  Make(MARMarbleColor::Unknown, 0.0f, true, UIColor::YELLOW);
  EXPECT_EQ(sprite->material().shader(), "Default");

  // A game marble given a new colour later wears the new colour's material.
  MMShaderMarble& s = Make(MARMarbleColor::Red);
  s.gameObject().GetComponent<MMMarble>()->Data(MARMarble(MARMarbleColor::Boom));
  frames.Step();
  EXPECT_EQ(sprite->material().shader(), "Boom");
}

TEST_F(MMShaderMarbleTest, AColourChangeBetweenMaterialsOfOneShapeGivesWhatACopyWould) {
  // As the game's materials are: one shader, the same colour names, different values. The
  // material is then changed in place, and must come out as a fresh copy would.
  MMShaderMarble& s = Make(MARMarbleColor::Red);
  auto shaped = [](std::uint8_t tint, float extra) {
    engine::Material m("Sprite/Effects");
    m.SetColor("_InnerOutlineColor", engine::Color::Bytes(tint, tint, 255));
    m.SetFloat("_Extra", extra);
    m.SetFloat(MMShaderMarble::kShineGlow, 0.25f);  // an effect float the material sets
    return m;
  };
  s._default = shaped(16, 0.5f);
  s._blue = shaped(160, 0.75f);
  MMMarble* marble = s.gameObject().GetComponent<MMMarble>();
  marble->Data(MARMarble(MARMarbleColor::Yellow));
  frames.Step();
  ASSERT_EQ(sprite->material().colors(), s._default.colors());
  s.FadeAmount();
  frames.Step(3);
  ASSERT_GT(Get(MMShaderMarble::kFadeAmount), 0.0f);

  marble->Data(MARMarble(MARMarbleColor::Blue));
  frames.Step();
  engine::Material copy = s._blue;
  for (const char* name :
       {MMShaderMarble::kShineGlow, MMShaderMarble::kShineLocation, MMShaderMarble::kShineRotate,
        MMShaderMarble::kInnerOutlineAlpha, MMShaderMarble::kFadeAmount,
        MMShaderMarble::kGhostBlend, MMShaderMarble::kColorSwapBlend}) {
    copy.SetFloat(name, 0.0f);
  }
  EXPECT_EQ(sprite->material().shader(), copy.shader());
  EXPECT_EQ(sprite->material().colors(), copy.colors());
  for (const auto& [name, value] : copy.floats()) EXPECT_FLOAT_EQ(Get(name.c_str()), value) << name;
  EXPECT_EQ(sprite->material().floats().size(), copy.floats().size());
}

TEST_F(MMShaderMarbleTest, ShineSweepsAtTheMarblesTurn) {
  Make(MARMarbleColor::Red, 90.0f);
  // The start's shine is under way.
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kShineGlow), 0.6f);
  EXPECT_NEAR(Get(MMShaderMarble::kShineRotate), 90.0f / 57.296f + 3.14f, 1e-4f);
  const std::vector<float> location = Track(MMShaderMarble::kShineLocation, 40);
  // 1/60 s frames: the sweep steps by 4/60 and its last value stays below 1.
  EXPECT_NEAR(location[0], 4.0f / 60.0f, 1e-5f);
  float last = 0.0f;
  for (float v : location) {
    EXPECT_GE(v, last);
    EXPECT_LT(v, 1.0f);
    last = v;
  }
  EXPECT_GT(last, 0.9f);
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kShineGlow), 0.0f);

  // Two shines light the marble about twice as long as one; each sweep starts again at 0.
  auto litFrames = [&](int times) {
    shader->_RunShine(times);
    int lit = 0;
    bool restarted = false;
    float previous = 0.0f;
    while (Get(MMShaderMarble::kShineGlow) > 0.0f && lit < 200) {
      frames.Step();
      const float now = Get(MMShaderMarble::kShineLocation);
      if (now < previous) restarted = true;
      previous = now;
      ++lit;
    }
    return std::pair{lit, restarted};
  };
  const auto [one, oneRestarted] = litFrames(1);
  const auto [two, twoRestarted] = litFrames(2);
  EXPECT_GE(one, 15);
  EXPECT_LE(one, 18);
  EXPECT_FALSE(oneRestarted);
  EXPECT_TRUE(twoRestarted);
  EXPECT_NEAR(two, 2 * one, 2);
}

TEST_F(MMShaderMarbleTest, ShineFreezesWhilePausedAndSkipsAnInactiveMarble) {
  MMShaderMarble& s = Make(MARMarbleColor::Red);
  frames.Step(3);
  const float at = Get(MMShaderMarble::kShineLocation);
  engine.clock().SetTimeScale(0.0f);
  frames.Step(30);
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kShineLocation), at);
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kShineGlow), 0.6f);
  engine.clock().SetTimeScale(1.0f);
  frames.Step(60);
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kShineGlow), 0.0f);

  s.gameObject().SetActive(false);
  s._RunShine(2);
  s.gameObject().SetActive(true);
  frames.Step();
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kShineGlow), 0.0f);
}

TEST_F(MMShaderMarbleTest, InnerOutlineGoesOffOneSecondAfterTheFirstCall) {
  MMShaderMarble& s = Make(MARMarbleColor::Red);
  s._InnerOutline();
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kInnerOutlineAlpha), 1.0f);
  frames.Step(30);
  s._InnerOutline();  // half-way: does not keep it on longer
  frames.Step(28);
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kInnerOutlineAlpha), 1.0f);
  frames.Step(4);
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kInnerOutlineAlpha), 0.0f);
  frames.Step(40);  // the second switch-off finds it off already
  EXPECT_FLOAT_EQ(Get(MMShaderMarble::kInnerOutlineAlpha), 0.0f);
}

TEST_F(MMShaderMarbleTest, BlendsRiseToTheirTarget) {
  struct Case {
    void (MMShaderMarble::*start)();
    const char* property;
    float target;
    int frames;  // at 5 a second in 1/60 s steps
  };
  const Case cases[] = {
      {&MMShaderMarble::FadeAmount, MMShaderMarble::kFadeAmount, 0.5f, 6},
      {&MMShaderMarble::Ghost, MMShaderMarble::kGhostBlend, 1.0f, 12},
      {&MMShaderMarble::ColorWarm, MMShaderMarble::kColorSwapBlend, 1.0f, 12},
  };
  for (const Case& c : cases) {
    MMShaderMarble& s = Make(MARMarbleColor::Indigo);
    (s.*c.start)();
    EXPECT_FLOAT_EQ(Get(c.property), 0.0f) << c.property;
    const std::vector<float> values = Track(c.property, 20);
    EXPECT_NEAR(values[0], 5.0f / 60.0f, 1e-5f) << c.property;
    for (std::size_t i = 1; i < values.size(); ++i)
      EXPECT_GE(values[i], values[i - 1]) << c.property;
    // Reached on the frame the step lands on it (give or take the rounding of the sums).
    EXPECT_LT(values[static_cast<std::size_t>(c.frames) - 2], c.target) << c.property;
    EXPECT_FLOAT_EQ(values[static_cast<std::size_t>(c.frames) + 1], c.target) << c.property;
    EXPECT_FLOAT_EQ(values.back(), c.target) << c.property;
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
