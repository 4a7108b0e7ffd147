/*
 * Tests how a sprite's material decides its drawing: the shader name picks a registered effect or
 * a built-in one, and the float and colour properties steer it. The fixture registers an effect of
 * its own, and the tests step a frame and read the resulting draws from a RecordingDevice.
 */
#include <gtest/gtest.h>

#include "engine/render/MaterialEffects.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

// The effect captures this and lives in a global registry, so it must be unregistered before the
// fixture goes away; a later draw would otherwise call into a dead object.
class RenderMaterial : public ::testing::Test {
 protected:
  RenderMaterial() {
    // A game-style effect: the plain sprite, then an additive glow as strong as "_Glow".
    MaterialEffects::Register("Test/Glow", [this](const Material& m, SpriteDrawContext& ctx) {
      ++calls;
      seenOwner = &ctx.renderer.gameObject();
      ctx.DrawBase();
      const float glow = m.GetFloat("_Glow");
      // Skipped at zero, so a sprite without glow costs one draw instead of two.
      if (glow > 0.0f) ctx.DrawTinted({1, 1, 1, glow}, BlendMode::Additive);
    });
  }
  ~RenderMaterial() override { MaterialEffects::Unregister("Test/Glow"); }

  int calls = 0;
  const GameObject* seenOwner = nullptr;
  test::RecordingDevice device;
  test::RenderWorld world{&device};
};

TEST_F(RenderMaterial, RegisteredEffectDrawsFromFloatProperties) {
  SpriteRenderer& s = world.AddSprite("marble", {0, 0, 0}, Color::Bytes(255, 128, 0));
  Material m("Test/Glow");
  m.SetFloat("_Glow", 0.25f);
  s.SetMaterial(m);
  world.frames.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenOwner, &s.gameObject());
  ASSERT_EQ(device.draws.size(), 2u);
  EXPECT_EQ(device.draws[0].blend, BlendMode::Alpha);
  EXPECT_EQ(device.draws[1].blend, BlendMode::Additive);
  // The tint's alpha carries the glow, 0.25 here, as the sprite itself is opaque.
  EXPECT_FLOAT_EQ(device.draws[1].vertices[0].color.a, 0.25f);
  EXPECT_EQ(device.draws[1].texture, device.draws[0].texture);

  // Changing the material in place is enough; the next frame picks it up without another
  // SetMaterial, leaving only the base draw.
  s.material().SetFloat("_Glow", 0.0f);  // the renderer's own copy
  world.frames.Step();
  EXPECT_EQ(device.draws.size(), 1u);
}

TEST_F(RenderMaterial, DefaultTintsUnknownFallsBackAdditiveAdds) {
  struct Case {
    const char* shader;
    bool tint;
    BlendMode blend;
    Color expected;
  };
  // The sprite is white, so a vertex colour equal to "_Color" shows the tint was applied. An
  // unknown shader must draw just like "Default", and "Additive" differs from it only in the blend
  // mode.
  const Case cases[] = {
      {"Default", false, BlendMode::Alpha, Color::White()},
      {"Default", true, BlendMode::Alpha, {0.5f, 0.5f, 0.5f, 0.5f}},
      {"No/Such/Shader", false, BlendMode::Alpha, Color::White()},
      {"Additive", true, BlendMode::Additive, {0.5f, 0.5f, 0.5f, 0.5f}},
  };
  SpriteRenderer& s = world.AddSprite("s", {0, 0, 0});
  for (const Case& c : cases) {
    Material m(c.shader);
    if (c.tint) m.SetColor("_Color", {0.5f, 0.5f, 0.5f, 0.5f});
    s.SetMaterial(m);
    world.frames.Step();
    ASSERT_EQ(device.draws.size(), 1u) << c.shader;
    EXPECT_EQ(device.draws[0].blend, c.blend) << c.shader;
    EXPECT_EQ(device.draws[0].vertices[0].color, c.expected) << c.shader;
  }
  // None of these names is "Test/Glow", so the fixture's effect must not have run.
  EXPECT_EQ(calls, 0);
}

TEST_F(RenderMaterial, MaterialProperties) {
  Material m;
  EXPECT_EQ(m.shader(), "Default");
  // A property that was never set returns the caller's fallback.
  EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 3.0f), 3.0f);
  EXPECT_FALSE(m.HasFloat("_Shine"));
  m.SetFloat("_Shine", 0.5f);
  // Setting a name again replaces its value.
  m.SetFloat("_Shine", 0.75f);
  EXPECT_TRUE(m.HasFloat("_Shine"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Shine"), 0.75f);
  EXPECT_EQ(m.GetColor("_Tint", Color::Black()), Color::Black());
  m.SetColor("_Tint", Color::Bytes(1, 2, 3));
  EXPECT_EQ(m.GetColor("_Tint"), Color::Bytes(1, 2, 3));
}

}  // namespace
}  // namespace engine
