// The classic game's templates as the build packs them: each one builds from the bundles and
// carries what the chain controller and the shooter read from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "game/content/CipherSettings.h"
#include "game/content/Encrypt.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMChangeMarble.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMMarbleSprite.h"
#include "game/gameplay/MMPusher.h"
#include "game/gameplay/MMShooterAnimControl.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/MMShoterControllShader.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/PackedGameContent.h"
#include "tools/contentlib/ContentPacker.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

using game_test::GameContent;

/// World width of the object's sprite as drawn.
float DrawnWidth(const engine::GameObject& obj) {
  // An object without a sprite counts as width 0, so the caller's comparison fails instead of
  // reading through a null pointer.
  const auto* sprite = obj.GetComponent<engine::SpriteRenderer>();
  if (sprite == nullptr) return 0.0f;
  const engine::Bounds b = sprite->worldBounds();
  return b.max.x - b.min.x;
}

// Each test gets its own engine over the packed content folder. The constructor registers
// components and asset loaders, but the bundles are left to AddBundles, which a test must call
// before Make can find a template by name.
class GameTemplatesContentTest : public ::testing::Test {
 protected:
  GameTemplatesContentTest() {
    RegisterGameComponents(engine_.registry());
    engine::RegisterSdlAssetFactories(engine_.assets());
  }

  /// Adds every packed bundle; false (with a failure) when one cannot be read.
  bool AddBundles() { return game_test::AddPackedGameBundles(engine_); }

  // Builds one instance of a packed template, unrotated at the origin by default. A failed load is
  // recorded with the loader's own message and gives null without ending the test, so the caller
  // has to assert on the pointer before using it.
  engine::GameObject* Make(const std::string& name,
                           engine::Quat rotation = engine::Quat{1.0f, 0.0f, 0.0f, 0.0f},
                           engine::Vec3 at = engine::Vec3{0.0f}) {
    std::string error;
    const engine::Template* tmpl = engine_.assets().LoadTemplate(name, &error);
    EXPECT_NE(tmpl, nullptr) << error;
    return tmpl != nullptr ? engine_.Instantiate(*tmpl, at, rotation) : nullptr;
  }

  // Declared before the frame driver, which is built from it; members are constructed in this
  // order and destroyed in reverse.
  engine::Engine engine_{engine::Engine::Options{3, GameContent().string(), ""}};
  engine::test::FrameDriver frames_{engine_};
};

// A fatal assertion returns from the enclosing function only, so a label without its text ends
// this check and the loop over the templates goes on.
void ExpectLabel(engine::GameObject& obj) {
  const auto* text = obj.GetComponent<engine::TextMesh>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->sortingLayerName(), "GameLayer");
}

TEST_F(GameTemplatesContentTest, EachGameTemplateBuildsWithWhatItsUsersRead) {
  // Checked first so that an unbuilt content folder gives one clear message and not a failed load
  // for each template.
  ASSERT_TRUE(fs::exists(GameContent() / "bundles")) << "build the content target first";
  ASSERT_TRUE(AddBundles());

  // The marble's drawn width is the measure the light and the pusher must match.
  engine::GameObject* marbleObj = Make("marble");
  ASSERT_NE(marbleObj, nullptr);
  const float marbleWidth = DrawnWidth(*marbleObj);
  // DrawnWidth gives 0 for a missing sprite. Without this check a marble and a light that both
  // lack one would compare as 0 against 0 and pass.
  ASSERT_GT(marbleWidth, 0.0f);
  const float marbleRadius = marbleWidth / 2.0f;

  // The checks are separate functions so that an ASSERT inside one leaves that template alone and
  // the next case still runs.
  struct Case {
    const char* name;
    std::function<void(engine::GameObject&)> check;
  };
  // The lambdas capture the marble's measures by reference, which holds because the table and its
  // loop live in the same scope as those locals.
  const std::vector<Case> cases = {
      {"marble",
       [&](engine::GameObject& o) {
         auto* marble = o.GetComponent<MMMarble>();
         ASSERT_NE(marble, nullptr);
         // Fatal, because the next line reads through this pointer.
         ASSERT_NE(marble->MarbleSprite, nullptr);
         EXPECT_EQ(marble->MarbleSprite->name(), "marble_sprite");
         EXPECT_NE(marble->_mmShader, nullptr);
         EXPECT_NE(marble->_imaGiftMarble, nullptr);
         EXPECT_EQ(o.tag(), "Marbles");
         EXPECT_EQ(o.layer(), engine::Layers::NameToLayer("Game"));
         const auto* collider = o.GetComponent<engine::CircleCollider2D>();
         ASSERT_NE(collider, nullptr);
         // The collider's radius is in local units, so it is scaled before it meets a world
         // measure: for example, a radius of 0.5 at scale 0.6 covers 0.3, which fits a sprite
         // drawn 0.6 wide.
         EXPECT_NEAR(collider->radius() * o.transform().localScale().x, marbleRadius, 0.01f);
         EXPECT_EQ(o.GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "GameLayer");
       }},
      {"marble_sprite",
       [&](engine::GameObject& o) {
         EXPECT_NE(o.GetComponent<MMMarbleSprite>(), nullptr);
         EXPECT_NEAR(DrawnWidth(o), marbleWidth, 0.01f);
       }},
      {"pusher",
       [&](engine::GameObject& o) {
         EXPECT_NE(o.GetComponent<MMPusher>(), nullptr);
         EXPECT_EQ(o.tag(), "Pusher");
         // What the controller reads as the pusher radius before it drops the collider.
         const auto* collider = o.GetComponent<engine::CircleCollider2D>();
         ASSERT_NE(collider, nullptr);
         EXPECT_NEAR(collider->radius() * o.transform().localScale().x, marbleRadius, 0.01f);
       }},
      {"track_light",
       [&](engine::GameObject& o) {
         // The controller takes the marble radius from half this width.
         EXPECT_NEAR(DrawnWidth(o), marbleWidth, 0.01f);
         EXPECT_NE(o.GetComponent<engine::TrailRenderer>(), nullptr);
       }},
      {"table_shooter",
       [&](engine::GameObject& o) {
         EXPECT_NE(o.GetComponent<MMChangeMarble>(), nullptr);
         EXPECT_NE(o.GetComponent<engine::CircleCollider2D>(), nullptr);
         EXPECT_NE(o.layer(), engine::Layers::NameToLayer("Game"));  // the aim ray passes it
       }},
      {"shooter",
       [&](engine::GameObject& o) {
         auto* shooter = o.GetComponent<MMShooterController>();
         ASSERT_NE(shooter, nullptr);
         // These transforms must lie inside the built instance. A reference that pointed elsewhere
         // would be non-null too, but would not follow this shooter when it moves or turns.
         for (engine::Transform* t :
              {shooter->BeforePos, shooter->AfterPos, shooter->_tfInstanceSmokeLeft,
               shooter->_tfInstanceSmokeRight}) {
           ASSERT_NE(t, nullptr);
           EXPECT_TRUE(t->IsChildOf(&o.transform()));
         }
         ASSERT_NE(shooter->_arrow, nullptr);
         EXPECT_FALSE(shooter->_arrow->activeSelf());  // shown when the shooter starts
         ASSERT_NE(shooter->_controllShader, nullptr);
         EXPECT_NE(shooter->_controllShader->_beginRaycat, nullptr);
         // Both components must refer to the same arrow object, so the addresses are compared and
         // not the names.
         EXPECT_EQ(shooter->_controllShader->_arrow, &shooter->_arrow->transform());
         ASSERT_NE(shooter->_timesShotDestroy, nullptr);
         EXPECT_EQ(shooter->_timesShotDestroy->name(), "txt_times_destroy");
         EXPECT_NE(o.GetComponentInChildren<MMShooterAnimControl>(), nullptr);
         // The shooter faces -y: the loaded marble sits ahead of the next one.
         EXPECT_LT(shooter->BeforePos->localPosition().y, shooter->AfterPos->localPosition().y);
       }},
      {"lbl_score", ExpectLabel},
      {"lbl_bonus", ExpectLabel},
      {"lbl_combo", ExpectLabel},
      {"lbl_chain", ExpectLabel},
      {"txt_times_destroy", ExpectLabel},
  };
  // The instances are not destroyed between cases, and "marble" is built a second time here, next
  // to the one that was measured above.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* obj = Make(c.name);
    ASSERT_NE(obj, nullptr);
    c.check(*obj);
  }

  // The win sequence turns the firework by -90 degrees about x at (0, -3, -50): its sparks
  // must still fly in the screen plane.
  engine::GameObject* firework =
      Make("firework", engine::QuatFromEuler(engine::Vec3{-90.0f, 0.0f, 0.0f}),
           engine::Vec3{0.0f, -3.0f, -50.0f});
  ASSERT_NE(firework, nullptr);
  // The frames give the system time to emit and the sparks time to move apart; right after
  // building there would be no spread to measure.
  frames_.Step(20);
  std::vector<engine::ParticleSystem*> systems;
  firework->GetComponentsInChildren(systems, true);
  ASSERT_FALSE(systems.empty());
  const engine::ParticleSystem& first = *systems.front();
  // With no particles both maxima below would stay 0, and the plane check would pass without
  // having looked at a single spark.
  ASSERT_GT(first.particleCount(), 0);
  // Distances are taken from the emitter, so the position given to Make drops out: at an emitter z
  // of -50, a spark at z -50.004 is 0.004 off the plane.
  const engine::Vec3 origin = first.transform().position();
  float offPlane = 0.0f;
  float spreadY = 0.0f;
  // Keeps the largest distance per axis, so one stray spark is enough to fail the plane check.
  for (const auto& p : first.particles()) {
    offPlane = std::max(offPlane, std::abs(p.position.z - origin.z));
    spreadY = std::max(spreadY, std::abs(p.position.y - origin.y));
  }
  // The two limits belong together. Sparks that do not move at all would satisfy the first, so the
  // second asks for real spread along y. A turn of -90 degrees about x takes the y axis to -z, so
  // a burst laid out in its own x-y plane would fail both: far off in z and flat in y.
  EXPECT_LT(offPlane, 0.01f);
  EXPECT_GT(spreadY, 0.1f);
}

}  // namespace
}  // namespace ZOLT::MARBLE
