/*
 * Tests that render components take their fields from JSON templates and that bad values are
 * refused. Each test parses JSON into a Template and instantiates it in a RenderWorld: good data
 * gives an object whose components are then read back, bad data gives null.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestUtil.h"

namespace engine {
namespace {

// Render components come out of content files with their fields set.
TEST(RenderFields, ComponentsLoadFromATemplate) {
  test::RenderWorld world;
  // The values mix the accepted spellings: enum names in lower case ("sliced", "center") as well
  // as capitalised, and colours as a hex string or as an array of four floats.
  const Template tmpl("Effect", nlohmann::json::parse(R"({"objects": [{"name": "Effect",
    "components": [
      {"type": "SpriteRenderer", "color": "#ff0000", "flipY": true, "sortingLayerName": "Marbles",
       "sortingOrder": 3, "drawMode": "sliced", "size": [2, 1],
       "material": {"shader": "Marble/Shine", "floats": {"_Shine": 0.5}, "colors": {"_Tint": "#00ff00"}}},
      {"type": "ParticleSystem", "stopAction": "Disable", "bursts": [{"time": 0, "count": 4}],
       "shape": "Circle", "simulationSpace": "World", "looping": false, "playOnAwake": false},
      {"type": "TextMesh", "text": "Hi", "anchor": "MiddleCenter", "alignment": "center", "fontSize": 20},
      {"type": "TrailRenderer", "time": 0.3, "startColor": [1, 1, 0, 1]}
    ]}]})"));
  GameObject* obj = world.engine.Instantiate(tmpl, Vec3{0.0f}, Quat{1, 0, 0, 0});
  // Instantiate returns null when a component is refused, so this must hold before the object is
  // used.
  ASSERT_NE(obj, nullptr);

  auto* sprite = obj->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->color(), Color::Bytes(255, 0, 0));
  EXPECT_TRUE(sprite->flipY());
  // The name is kept as written, even though this test sets up no sorting layers.
  EXPECT_EQ(sprite->sortingLayerName(), "Marbles");
  EXPECT_EQ(sprite->sortingOrder(), 3);
  EXPECT_EQ(sprite->drawMode(), SpriteDrawMode::Sliced);
  EXPECT_EQ(sprite->size(), Vec2(2, 1));
  // The nested material object fills in the shader name and both property tables, floats and
  // colours.
  EXPECT_EQ(sprite->material().shader(), "Marble/Shine");
  EXPECT_FLOAT_EQ(sprite->material().GetFloat("_Shine"), 0.5f);
  EXPECT_EQ(sprite->material().GetColor("_Tint"), Color::Bytes(0, 255, 0));

  auto* ps = obj->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->stopAction, ParticleStopAction::Disable);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 4);
  EXPECT_EQ(ps->shape, ParticleShape::Circle);
  EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
  // With playOnAwake false the system must be idle after creation, although it has a burst at time
  // 0.
  EXPECT_FALSE(ps->isPlaying());

  auto* text = obj->GetComponent<TextMesh>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Hi");
  EXPECT_EQ(text->anchor(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->alignment(), TextAlignment::Center);

  auto* trail = obj->GetComponent<TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  EXPECT_FLOAT_EQ(trail->time(), 0.3f);
  EXPECT_EQ(trail->startColor(), (Color{1, 1, 0, 1}));
}

TEST(RenderFields, BadValuesAreRefused) {
  test::RenderWorld world;
  // One fault each: an unknown enum name, text for a time, the unknown key "float" in place of
  // "floats", text for a float property, and a number where an anchor name belongs.
  const char* bad[] = {
      R"({"type": "ParticleSystem", "stopAction": "Explode"})",
      R"({"type": "ParticleSystem", "bursts": [{"time": "soon"}]})",
      R"({"type": "SpriteRenderer", "material": {"shader": "X", "float": {}}})",
      R"({"type": "SpriteRenderer", "material": {"floats": {"_A": "big"}}})",
      R"({"type": "TextMesh", "anchor": 12})",
  };
  for (const char* component : bad) {
    // Each component is wrapped as the only one of a single object, so a refusal can come from
    // nothing else. The std::string is needed for + to join the pieces, since two C strings can't
    // be added.
    const Template tmpl(
        "Bad", nlohmann::json::parse(std::string(R"({"objects": [{"name": "B", "components": [)") +
                                     component + "]}]}"));
    // One bad field refuses the whole object, rather than leaving the component out or at its
    // defaults. The message prints the JSON that got through.
    EXPECT_EQ(world.engine.Instantiate(tmpl, Vec3{0.0f}, Quat{1, 0, 0, 0}), nullptr) << component;
  }
}

}  // namespace
}  // namespace engine
