// The effect pool: filling, growth, reuse order, switch-off timing, tints, the Boom sound, and
// the game's six effect templates as the build packs them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/FileBytes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/CipherSettings.h"
#include "game/content/Encrypt.h"
#include "game/data/MMDataManager.h"
#include "game/effects/MMExplosive.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/menu/MMSound.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/content/PackedGameContent.h"
#include "tools/contentlib/ContentPacker.h"

namespace ZOLT::MARBLE {
namespace {

using C = MARMarbleColor;
using nlohmann::json;

/// A burst effect: one system on the root, and one on a child, that plays for about
/// `lifetime` seconds; `stopAction` as the template would set it.
json BurstObject(const std::string& name, float scale, float lifetime, const char* stopAction) {
  // One burst of four particles at time 0 and no steady rate, so nothing is emitted later and the
  // effect ends when those particles die, about `lifetime` seconds after the start.
  const json system = {{"type", "ParticleSystem"},
                       {"looping", false},
                       {"duration", 0.05},
                       {"rateOverTime", 0},
                       {"bursts", {{{"time", 0.0}, {"count", 4}}}},
                       {"startLifetime", lifetime},
                       {"stopAction", stopAction}};
  // The child starts as a copy of the root's system, then loses the stop action and half the
  // lifetime. With a lifetime of 0.5 its particles die at 0.25 s, so the root's system, which
  // carries the requested action, is the last to finish.
  json child = system;
  child["stopAction"] = "None";
  child["startLifetime"] = lifetime / 2;
  return {{"name", name},
          {"scale", scale},
          {"components", {system}},
          {"children", {{{"name", "Inner"}, {"components", {child}}}}}};
}

// Wraps one root object in the document form that engine::Template is given here: an "objects"
// array with a single entry. The object is taken by value so it can be moved in.
json Doc(json object) {
  return {{"objects", {std::move(object)}}};
}

// Gives each test a fresh engine and six small templates made in code, so timings and scales are
// known exactly. The data manager is a singleton that would carry state from one test to the next,
// so it is reset both before and after.
class MMPoolParticleManagerTest : public ::testing::Test {
 protected:
  MMPoolParticleManagerTest() {
    MMDataManager::ResetInstanceForTests();
    // Templates name their components by string, such as "MMExplosive", so the game's types must
    // be in the registry before a pool makes copies from them.
    RegisterGameComponents(engine_.registry());
    frames_.Step();
  }
  ~MMPoolParticleManagerTest() override { MMDataManager::ResetInstanceForTests(); }

  /// A pool whose six kinds have the given initial sizes (ice, fire, Boom, explosion, smoke,
  /// second smoke); it fills on the next frame.
  MMPoolParticleManager& MakePool(std::vector<int> amounts, bool withTemplates = true) {
    engine::GameObject& obj = engine_.CreateObject("PoolParticle");
    // The object stays inactive while the component is added and its public fields are set.
    // Switching it on afterwards lets the pool start with its templates and amounts already in
    // place.
    obj.SetActive(false);
    auto& pool = obj.AddComponent<MMPoolParticleManager>();
    if (withTemplates) {
      pool._preIceParticle = &ice_;
      pool._preFireParticle = &fire_;
      pool._preBoom = &boom_;
      pool._preExplosive = &explosive_;
      pool._preSmokeParticle = &smoke_;
      pool._preSmokeParticle2 = &smoke2_;
    }
    // The amounts are read by position without a size check, so callers must pass all six values
    // in the order given above.
    pool._amountToPool = amounts[0];
    pool._amountFireParticle = amounts[1];
    pool._amountBoom = amounts[2];
    pool._amountExplosive = amounts[3];
    pool._amountSmoke = amounts[4];
    pool._amountSmoke2 = amounts[5];
    obj.SetActive(true);
    // This frame does the filling, so the pools can be read as soon as MakePool returns.
    frames_.Step();
    return pool;
  }

  // Counts the copies that are switched on. An empty slot counts as off, because the null test
  // comes before the activeSelf call.
  static int ActiveCount(const MMPoolParticleManager::Pool& pool) {
    int n = 0;
    for (const auto& copy : pool) n += copy && copy->activeSelf() ? 1 : 0;
    return n;
  }

  engine::Engine engine_{engine::Engine::Options{5, TEST_CONTENT_DIR, ""}};
  // Built from engine_, and members are initialised in the order they are declared, so this one
  // has to stay below it.
  engine::test::FrameDriver frames_{engine_};
  // Ice and fire have root scales other than 1, so a test can tell a scale multiplied by the
  // template's from one that simply replaces it. The templates are fixture members because the
  // pool is handed their addresses and uses them after MakePool returns.
  engine::Template ice_{"ice", Doc(BurstObject("Ice", 2.0f, 0.5f, "Disable"))};
  engine::Template fire_{"fire", Doc(BurstObject("Fire", 0.5f, 0.5f, "Disable"))};
  engine::Template smoke_{"smoke", Doc(BurstObject("Smoke", 1.0f, 0.5f, "Disable"))};
  engine::Template smoke2_{"smoke2", Doc(BurstObject("Smoke2", 1.0f, 0.5f, "Disable"))};
  // Timed kinds keep their particles alive longer than any switch-off time used here, so
  // only the pool switches them off.
  engine::Template boom_{"boom", Doc(BurstObject("Boom", 1.0f, 10.0f, "None"))};
  // Same burst object as the others, with an MMExplosive component added to the root beside its
  // particle system. The lambda lets the JSON be changed before the template is built from it.
  engine::Template explosive_{"explosive", [] {
                                json root = BurstObject("Explosive", 1.0f, 10.0f, "None");
                                root["components"].push_back({{"type", "MMExplosive"}});
                                return Doc(root);
                              }()};
};

// Checks the filling, including amounts that ask for nothing: 0 and -4 must both leave an empty
// pool, and neither may disturb the kinds after them.
TEST_F(MMPoolParticleManagerTest, FillsEachKindWithItsInitialCopiesSwitchedOff) {
  MMPoolParticleManager& pool = MakePool({3, 2, 0, -4, 1, 5});
  EXPECT_EQ(MMPoolParticleManager::SharedInstance, &pool);
  const MMPoolParticleManager::Pool* pools[] = {&pool.poolIceParticle(), &pool.poolFireParticle(),
                                                &pool.poolBoom(),        &pool.poolExplosive(),
                                                &pool.poolSmoke1(),      &pool.poolSmoke2()};
  const std::size_t expected[] = {3, 2, 0, 0, 1, 5};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(pools[k]->size(), expected[k]) << "kind " << k;
    EXPECT_EQ(ActiveCount(*pools[k]), 0) << "kind " << k;
  }
  // Copies keep the name of the template's root object, with no suffix or number, which also shows
  // that each of these two kinds was filled from its own template.
  EXPECT_EQ(pool.poolIceParticle()[0]->name(), "Ice");
  EXPECT_EQ(pool.poolSmoke2()[0]->name(), "Smoke2");

  // A later frame does not fill again.
  frames_.Step(3);
  EXPECT_EQ(pool.poolIceParticle().size(), 3u);
}

TEST_F(MMPoolParticleManagerTest, PlacesScalesAndTintsByKind) {
  MMPoolParticleManager& pool = MakePool({1, 1, 1, 1, 1, 1});
  const engine::Vec3 at{1.5f, -2.0f, 0.0f};

  // Ice and fire: the template scale (2 and 0.5) times the factor, every system tinted.
  pool.InsTanceIceParticle(at, 0.25f, C::Green);
  pool.InsTanceFireParticle(at, 3.0f, C::Red);
  struct Expect {
    const MMPoolParticleManager::Pool& copies;
    float scale;
    engine::Color tint;
  };
  // Expected scales are worked out by hand: ice 2 x 0.25 = 0.5 and fire 0.5 x 3 = 1.5.
  const Expect cases[] = {
      {pool.poolIceParticle(), 0.5f, MMPoolParticleManager::ParticleColor(C::Green)},
      {pool.poolFireParticle(), 1.5f, MMPoolParticleManager::ParticleColor(C::Red)}};
  for (const Expect& e : cases) {
    engine::GameObject& copy = *e.copies[0];
    EXPECT_TRUE(copy.activeSelf());
    EXPECT_NEAR(glm::length(copy.transform().position() - at), 0.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().localScale().x, e.scale, 1e-5f);
    EXPECT_NEAR(copy.transform().localScale().z, e.scale, 1e-5f);
    std::vector<engine::ParticleSystem*> systems;
    copy.GetComponentsInChildren(systems);
    // Two systems, the root's own and the one on "Inner": the search includes the object it starts
    // from. A tint applied to the root alone would fail in the loop below.
    ASSERT_EQ(systems.size(), 2u);
    for (auto* s : systems) {
      EXPECT_FLOAT_EQ(s->startColor.r, e.tint.r);
      EXPECT_FLOAT_EQ(s->startColor.g, e.tint.g);
      EXPECT_FLOAT_EQ(s->startColor.b, e.tint.b);
    }
  }

  // Smoke: scaled, not tinted. Played twice with different factors, the scale does not
  // compound (it starts from the recorded template scale each time).
  pool.InsTanceSmokeParticle(at, 2.0f);
  // Frees the single smoke copy so that the next call takes it again instead of growing the pool.
  // If scales compounded, it would end at 1 x 2 x 0.5 = 1 and not at 0.5.
  pool.poolSmoke1()[0]->SetActive(false);
  pool.InsTanceSmokeParticle(at, 0.5f);
  EXPECT_NEAR(pool.poolSmoke1()[0]->transform().localScale().y, 0.5f, 1e-5f);
  pool.InsTanceSmokeParticle2(at, 1.0f);
  EXPECT_TRUE(pool.poolSmoke2()[0]->activeSelf());

  // The explosion hands its colour to MMExplosive; its scale is the template's.
  pool.InsTanceExplosiveParticle(at, C::Violet, 1.0f);
  engine::GameObject& explosion = *pool.poolExplosive()[0];
  EXPECT_TRUE(explosion.activeSelf());
  EXPECT_NEAR(explosion.transform().position().x, at.x, 1e-5f);
  // Child 0 is "Inner", so this checks that the colour reaches a system below the root and not
  // just the object that holds MMExplosive.
  auto* inner =
      explosion.transform().children()[0]->gameObject().GetComponent<engine::ParticleSystem>();
  EXPECT_FLOAT_EQ(inner->startColor.g, MMExplosive::ColorOf(C::Violet).g);
}

// Expected colours are written as 0 to 255 and divided by 255 for the comparison, so red's green
// part 46 becomes about 0.18. The special marbles, Unknown and a number cast straight to the enum
// all fall back to opaque white.
TEST_F(MMPoolParticleManagerTest, ColourTableGivesWhiteOutsideTheSevenColours) {
  struct Case {
    C color;
    int r, g, b;
  };
  const Case cases[] = {
      {C::Red, 255, 46, 13},     {C::Orange, 255, 184, 0},     {C::Yellow, 255, 255, 50},
      {C::Green, 79, 255, 17},   {C::Blue, 60, 173, 255},      {C::Indigo, 52, 58, 73},
      {C::Violet, 255, 44, 255}, {C::UniColor, 255, 255, 255}, {C::Destroy, 255, 255, 255},
      {C::Boom, 255, 255, 255},  {C::Unknown, 255, 255, 255},  {static_cast<C>(42), 255, 255, 255},
  };
  for (const Case& c : cases) {
    const engine::Color got = MMPoolParticleManager::ParticleColor(c.color);
    const std::string at = "colour " + std::to_string(static_cast<int>(c.color));
    EXPECT_FLOAT_EQ(got.r, c.r / 255.0f) << at;
    EXPECT_FLOAT_EQ(got.g, c.g / 255.0f) << at;
    EXPECT_FLOAT_EQ(got.b, c.b / 255.0f) << at;
    EXPECT_FLOAT_EQ(got.a, 1.0f) << at;
  }
}

// Starts with two explosion copies and asks for three at once, so the third request finds none
// free and must add one.
TEST_F(MMPoolParticleManagerTest, GrowsWhenEveryCopyIsBusyAndKeepsTheNewCopies) {
  MMPoolParticleManager& pool = MakePool({1, 1, 1, 2, 1, 1});
  const engine::Vec3 at{0.0f};
  for (int i = 0; i < 3; ++i) pool.InsTanceExplosiveParticle(at, C::Red, 1.0f);
  ASSERT_EQ(pool.poolExplosive().size(), 3u);
  EXPECT_EQ(ActiveCount(pool.poolExplosive()), 3);
  EXPECT_FALSE(pool.poolExplosive()[2]->transform().parent() == nullptr);  // kept with the pool

  // Every copy goes off after its time; asked again, the same three serve.
  frames_.Step(62);
  // At about 60 frames a second, 62 frames is just past the one second each explosion was given,
  // so all three have been switched off and are free again.
  EXPECT_EQ(ActiveCount(pool.poolExplosive()), 0);
  // Counted after the growth, so the next three plays must leave the total unchanged. A copy
  // created outside the list would show here even if the list's size stayed at three.
  const std::size_t objects = engine_.objectCount();
  for (int i = 0; i < 3; ++i) pool.InsTanceExplosiveParticle(at, C::Blue, 1.0f);
  EXPECT_EQ(pool.poolExplosive().size(), 3u);
  EXPECT_EQ(engine_.objectCount(), objects);
}

TEST_F(MMPoolParticleManagerTest, TakesTheFirstInactiveCopyFirst) {
  MMPoolParticleManager& pool = MakePool({3, 1, 3, 1, 1, 1});
  // Boom copies 0..2 with times 1, 0.5, 1: copy 1 goes off first and is the one taken next,
  // before a new copy; once copy 0 is off too, it comes before copy 1.
  pool.InsTanceBoomParticle({0.0f, 0.0f, 0.0f}, 1.0f);
  pool.InsTanceBoomParticle({1.0f, 0.0f, 0.0f}, 0.5f);
  pool.InsTanceBoomParticle({2.0f, 0.0f, 0.0f}, 1.0f);
  // 33 frames is a little over half a second: copy 1 has run out, while copies 0 and 2 have almost
  // half of their second left.
  frames_.Step(33);
  ASSERT_FALSE(pool.poolBoom()[1]->activeSelf());
  // The long time of 2 s keeps copy 1 busy through the rest of the Boom steps. The size staying at
  // 3 shows that the free copy was taken before any growth.
  pool.InsTanceBoomParticle({7.0f, 0.0f, 0.0f}, 2.0f);
  EXPECT_EQ(pool.poolBoom().size(), 3u);
  EXPECT_TRUE(pool.poolBoom()[1]->activeSelf());
  EXPECT_FLOAT_EQ(pool.poolBoom()[1]->transform().position().x, 7.0f);
  // 63 frames have now passed since the first plays, so copies 0 and 2 are off while copy 1 is
  // still on. Two copies are free at the next call, and the lower index has to win.
  frames_.Step(30);
  ASSERT_FALSE(pool.poolBoom()[0]->activeSelf());
  ASSERT_FALSE(pool.poolBoom()[2]->activeSelf());
  pool.InsTanceBoomParticle({8.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_FLOAT_EQ(pool.poolBoom()[0]->transform().position().x, 8.0f);

  // Self-stopping kinds come back when their particles end (their stop action), and the
  // first of the list is taken again.
  pool.InsTanceIceParticle({1.0f, 1.0f, 0.0f}, 1.0f, C::Blue);
  pool.InsTanceIceParticle({2.0f, 1.0f, 0.0f}, 1.0f, C::Blue);
  // Waits for the particles to end instead of counting frames, since no time is passed for this
  // kind. The 120 frames are an upper limit, and the assertion after it tells whether the copies
  // really went off or the limit ran out.
  frames_.StepUntil([&] { return ActiveCount(pool.poolIceParticle()) == 0; }, 120);
  ASSERT_EQ(ActiveCount(pool.poolIceParticle()), 0);
  pool.InsTanceIceParticle({3.0f, 1.0f, 0.0f}, 1.0f, C::Blue);
  EXPECT_TRUE(pool.poolIceParticle()[0]->activeSelf());
  EXPECT_FALSE(pool.poolIceParticle()[1]->activeSelf());
}

// The first play would end at frame 60. The copy is switched off at frame 12 and played again at
// once, so its new end is frame 72. Checks at frames 64 and 76 fall on either side of that end,
// and the first lies after the old one.
TEST_F(MMPoolParticleManagerTest, AnEarlierPlaysTimerDoesNotCutShortALaterPlay) {
  MMPoolParticleManager& pool = MakePool({1, 1, 1, 1, 1, 1});
  pool.InsTanceExplosiveParticle({0.0f, 0.0f, 0.0f}, C::Red, 1.0f);
  engine::GameObject& copy = *pool.poolExplosive()[0];
  frames_.Step(12);
  copy.SetActive(false);  // switched off early by something else
  pool.InsTanceExplosiveParticle({0.0f, 0.0f, 0.0f}, C::Red, 1.0f);
  // Still one copy, so the second play reused the same object. Without this the timer checks below
  // could be looking at a copy that was not played again.
  ASSERT_EQ(pool.poolExplosive().size(), 1u);
  frames_.Step(52);  // past the first play's second
  EXPECT_TRUE(copy.activeSelf());
  frames_.Step(12);  // past the second play's
  EXPECT_FALSE(copy.activeSelf());
}

// Each round asks for exactly as many ice, fire and explosion copies as the pools hold, and one of
// each other kind. Any copy that failed to come back would force a new object in the next round
// and change the engine's count.
TEST_F(MMPoolParticleManagerTest, PlayCreatesNoObjectWhileThePoolsSuffice) {
  MMPoolParticleManager& pool = MakePool({4, 4, 2, 4, 2, 2});
  const std::size_t objects = engine_.objectCount();
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 4; ++i) {
      const engine::Vec3 at{static_cast<float>(i), 0.0f, 0.0f};
      pool.InsTanceIceParticle(at, 0.4f, C::Blue);
      pool.InsTanceFireParticle(at, 0.4f, C::Yellow);
      pool.InsTanceExplosiveParticle(at, C::Yellow, 1.0f);
    }
    pool.InsTanceBoomParticle({0.0f, 0.0f, 0.0f}, 1.5f);
    pool.InsTanceSmokeParticle({0.0f, 0.0f, 0.0f}, 1.0f);
    pool.InsTanceSmokeParticle2({0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(engine_.objectCount(), objects) << "round " << round;
    // 100 frames is about 1.67 s, longer than the Boom's 1.5 s, which is the longest time used in
    // a round.
    frames_.Step(100);  // everything of the round has ended
  }
  EXPECT_EQ(pool.poolExplosive().size(), 4u);
  EXPECT_EQ(pool.poolFireParticle().size(), 4u);
}

// With no templates the amounts of 2 have nothing to copy, so the calls must leave the object
// count as it is. The Boom call has a second job, its sound, which must not depend on there being
// a visible copy.
TEST_F(MMPoolParticleManagerTest, KindsWithoutATemplatePlayNothingAndBoomIsStillHeard) {
  engine::RecordingAudioDevice device;
  engine::AudioSystem audio{engine_, &device};
  engine_.AddSystem(&audio);
  engine::GameObject& soundObj = engine_.CreateObject("Sound");
  // Inactive until its source and clip are set, for the same reason as the pool in MakePool.
  soundObj.SetActive(false);
  auto& sound = soundObj.AddComponent<MMSound>();
  auto& effects =
      engine_.CreateObject("Effects", &soundObj.transform()).AddComponent<engine::AudioSource>();
  // Keeps the source from starting by itself, so a clip recorded by the device can be put down to
  // a play request.
  effects.SetPlayOnAwake(false);
  sound.EffectSource = &effects;
  sound.Boom = engine::AudioClip::FromBytes(engine::test::WavBytes(8000, 1, 800), "Boom");
  soundObj.SetActive(true);

  MMPoolParticleManager& pool = MakePool({2, 2, 2, 2, 2, 2}, /*withTemplates=*/false);
  const std::size_t objects = engine_.objectCount();
  pool.InsTanceIceParticle({0.0f, 0.0f, 0.0f}, 1.0f, C::Red);
  pool.InsTanceFireParticle({0.0f, 0.0f, 0.0f}, 1.0f, C::Red);
  pool.InsTanceExplosiveParticle({0.0f, 0.0f, 0.0f}, C::Red, 1.0f);
  pool.InsTanceSmokeParticle({0.0f, 0.0f, 0.0f}, 1.0f);
  pool.InsTanceSmokeParticle2({0.0f, 0.0f, 0.0f}, 1.0f);
  EXPECT_EQ(pool.GetObjectBoomParticle(), nullptr);
  EXPECT_EQ(engine_.objectCount(), objects);
  pool.InsTanceBoomParticle({0.0f, 0.0f, 0.0f}, 1.5f);
  frames_.Step();
  // Exactly one clip: the calls for the other kinds made no sound, and the Boom was played once
  // although GetObjectBoomParticle gave null.
  ASSERT_EQ(device.played().size(), 1u);
  EXPECT_EQ(device.played()[0].clip, "Boom");
}

// ---- the game's own templates, as packed by the content build

using game_test::GameContent;

// Runs the pool against the packed game content instead of templates made in code. It needs the
// SDL asset factories as well, because the real effects refer to assets that have to be loaded.
class MMPoolParticleContentTest : public ::testing::Test {
 protected:
  MMPoolParticleContentTest() {
    MMDataManager::ResetInstanceForTests();
    RegisterGameComponents(engine_.registry());
    engine::RegisterSdlAssetFactories(engine_.assets());
  }
  ~MMPoolParticleContentTest() override { MMDataManager::ResetInstanceForTests(); }

  bool AddBundles() { return game_test::AddPackedGameBundles(engine_); }

  // Loads a template by name. A failure is recorded with the engine's own message, but the test is
  // not stopped here and the caller gets null.
  const engine::Template* Load(const std::string& name) {
    std::string error;
    const engine::Template* t = engine_.assets().LoadTemplate(name, &error);
    EXPECT_NE(t, nullptr) << error;
    return t;
  }

  engine::Engine engine_{engine::Engine::Options{3, GameContent().string(), ""}};
  engine::test::FrameDriver frames_{engine_};
};

TEST_F(MMPoolParticleContentTest, GameEffectsReturnToThePoolAndEndWithinTheirTime) {
  ASSERT_TRUE(AddBundles());
  frames_.Step();
  engine::GameObject& obj = engine_.CreateObject("PoolParticle");
  obj.SetActive(false);
  auto& pool = obj.AddComponent<MMPoolParticleManager>();
  pool._preIceParticle = Load("particle_ice");
  pool._preFireParticle = Load("particle_fire");
  pool._preSmokeParticle = Load("smoke_1");
  pool._preSmokeParticle2 = Load("smoke_2");
  pool._preBoom = Load("boom");
  pool._preExplosive = Load("explosive");
  // One copy per kind, so index 0 in each pool is the copy that the calls below will play.
  pool._amountToPool = pool._amountFireParticle = pool._amountBoom = pool._amountExplosive =
      pool._amountSmoke = pool._amountSmoke2 = 1;
  obj.SetActive(true);
  frames_.Step();

  // The explosion carries its colour component and its five systems.
  engine::GameObject& explosion = *pool.poolExplosive()[0];
  ASSERT_NE(explosion.GetComponent<MMExplosive>(), nullptr);
  // More children than kSystemCount are allowed, but the first kSystemCount of them must each
  // carry a system, as the loop checks by index.
  ASSERT_GE(explosion.transform().children().size(),
            static_cast<std::size_t>(MMExplosive::kSystemCount));
  for (int i = 0; i < MMExplosive::kSystemCount; ++i) {
    EXPECT_NE(explosion.transform()
                  .children()[static_cast<std::size_t>(i)]
                  ->gameObject()
                  .GetComponent<engine::ParticleSystem>(),
              nullptr)
        << "system " << i;
  }

  const std::size_t objects = engine_.objectCount();
  const float radius = 0.35f;
  pool.InsTanceIceParticle({0.0f, 0.0f, 0.0f}, radius, C::Blue);
  pool.InsTanceFireParticle({0.0f, 0.0f, 0.0f}, radius, C::Red);
  pool.InsTanceSmokeParticle({0.0f, 0.0f, 0.0f}, 1.0f);
  pool.InsTanceSmokeParticle2({0.0f, 0.0f, 0.0f}, 1.0f);
  pool.InsTanceExplosiveParticle({0.0f, 0.0f, 0.0f}, C::Green, 1.0f);
  pool.InsTanceBoomParticle({0.0f, 0.0f, 0.0f}, 1.5f);
  // Lets the bursts be emitted before the particles are counted.
  frames_.Step(2);
  // Adds up the live particles of a copy's root and all its children, so an effect whose root
  // shows nothing itself still counts.
  auto particles = [](engine::GameObject& o) {
    std::vector<engine::ParticleSystem*> systems;
    o.GetComponentsInChildren(systems);
    int n = 0;
    for (auto* s : systems) n += s->particleCount();
    return n;
  };
  engine::GameObject* copies[] = {pool.poolIceParticle()[0].get(), pool.poolFireParticle()[0].get(),
                                  pool.poolSmoke1()[0].get(),      pool.poolSmoke2()[0].get(),
                                  pool.poolExplosive()[0].get(),   pool.poolBoom()[0].get()};
  for (engine::GameObject* c : copies) EXPECT_GT(particles(*c), 0) << c->name() << " shows nothing";

  // The self-stopping ones are back within two seconds; the timed ones have no particle left
  // when the pool switches them off (no burst cut off mid-air).
  frames_.Step(56);  // just before the explosion's second
  EXPECT_EQ(particles(explosion), 0);
  // Frame 88, about 1.47 s. The Boom must still be on here, since an empty count on a copy already
  // switched off would prove nothing about its particles.
  frames_.Step(30);  // just before the Boom's 1.5 s
  EXPECT_TRUE(pool.poolBoom()[0]->activeSelf());
  EXPECT_EQ(particles(*pool.poolBoom()[0]), 0);
  // Frame 128, a little over two seconds, by which time both the timed and the self-stopping
  // copies must be off.
  frames_.Step(40);
  for (engine::GameObject* c : copies) EXPECT_FALSE(c->activeSelf()) << c->name() << " still on";
  EXPECT_EQ(engine_.objectCount(), objects);
}

}  // namespace
}  // namespace ZOLT::MARBLE
