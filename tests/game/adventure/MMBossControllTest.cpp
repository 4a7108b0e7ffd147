#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "game/adventure/MMBossControll.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/content/PackedGameContent.h"

namespace ZOLT::MARBLE {
namespace {

using engine::Vec3;

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
  auto clip = engine::AudioClip::FromBytes(engine::test::WavBytes(8000, 1, 800), name);
  EXPECT_NE(clip, nullptr);
  return clip;
}

/// An animation of one second without pictures: enough to see it play, loop and end.
engine::SkeletonAnimationData Animation(const std::string& name) {
  engine::SkeletonAnimationData a;
  a.name = name;
  a.motion.length = 1.0f;
  return a;
}

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class MMBossControllTest : public ::testing::Test {
 protected:
  /// Where the boss area sits, so that the waypoints' world places differ from their own.
  static constexpr Vec3 kArea{10.0f, -3.0f, 0.0f};

  MMBossControllTest() {
    MMDataManager::ResetInstanceForTests();
    engine_.AddSystem(&audio_);
  }
  ~MMBossControllTest() override { MMDataManager::ResetInstanceForTests(); }

  /// A boss under an area that also holds its waypoints (at `points`, relative to the area),
  /// first standing away from them; woken after its fields are set, as a loaded one is.
  MMBossControll& MakeBoss(const std::vector<Vec3>& points) {
    engine::GameObject& area = engine_.CreateObject("BossArea");
    area.transform().SetPosition(kArea);
    engine::GameObject& obj = engine_.CreateObject("Boss", &area.transform());
    obj.SetActive(false);
    obj.transform().SetLocalPosition(Vec3{5.0f, 5.0f, 0.0f});
    auto& body = obj.AddComponent<engine::SkeletonAnimation>();
    body.SetAnimations(
        {Animation("chay"), Animation("tho"), Animation("tuc_gian"), Animation("die")});
    body.OnComplete([this](const std::string& name) { completed_.push_back(name); });
    auto& source = obj.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    MMBossControll& boss = obj.AddComponent<MMBossControll>();
    for (std::size_t i = 0; i < points.size(); ++i) {
      engine::GameObject& w =
          engine_.CreateObject("Waypoint" + std::to_string(i), &area.transform());
      w.transform().SetLocalPosition(points[i]);
      boss._tfPositionMove.push_back(&w.transform());
    }
    boss.skeletonAnimation = &body;
    boss._audio = &source;
    boss._bossIdle = Clip("boss_idle");
    boss._bossDie = Clip("boss_die");
    boss._bossHit = Clip("boss_hit");
    obj.SetActive(true);
    return boss;
  }

  Vec3 At(const MMBossControll& boss) const { return boss.transform().position() - kArea; }

  /// How often `clip` has been started, and the volume of its last start.
  int Played(const std::string& clip, float* volume = nullptr) const {
    int n = 0;
    for (const auto& p : device_.played()) {
      if (p.clip != clip) continue;
      ++n;
      if (volume) *volume = p.volume;
    }
    return n;
  }

  int Completed(const std::string& name) const {
    int n = 0;
    for (const std::string& c : completed_) n += c == name ? 1 : 0;
    return n;
  }

  engine::Engine engine_{engine::Engine::Options{5, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver frames_{engine_};
  engine::RecordingAudioDevice device_;
  engine::AudioSystem audio_{engine_, &device_};
  std::vector<std::string> completed_;
};

TEST_F(MMBossControllTest, WalksItsLoopAtItsSpeedInFixedSteps) {
  // A 2 x 1 loop, 6 units round. At 2 units per second a fixed step (0.02 s) walks 0.04; the
  // first step finds the boss already on waypoint 0 and only aims it at waypoint 1.
  MMBossControll& boss = MakeBoss({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
  frames_.Step();  // starts: on waypoint 0, walking
  ExpectNear(At(boss), Vec3{0.0f});
  EXPECT_EQ(boss.skeletonAnimation->currentAnimation(), "chay");
  EXPECT_TRUE(boss.skeletonAnimation->loop());

  struct Case {
    int frame;  // game time starts on frame 1, so frame n has had (n - 1) / 60 s of steps
    Vec3 at;
    int indext;
  };
  const std::vector<Case> cases = {
      {61, {1.96f, 0, 0}, 1},   // 50 steps, 49 walked
      {121, {1.04f, 1, 0}, 3},  // 99 walked: along the bottom, up, and 0.96 along the top
      {183, {0, 0, 0}, 1},      // 150 walked: round once, on waypoint 0 again, aiming at 1
      {207, {0.8f, 0, 0}, 1},   // 20 steps later
  };
  int frame = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    frames_.Step(c.frame - frame);
    frame = c.frame;
    ExpectNear(At(boss), c.at);
    EXPECT_EQ(boss._indext, c.indext);
  }
}

TEST_F(MMBossControllTest, ABossWithOneWaypointStaysOnItAndOneWithoutStaysPut) {
  MMBossControll& single = MakeBoss({{1, 2, 0}});
  MMBossControll& none = MakeBoss({});
  frames_.Step(120);
  ExpectNear(At(single), Vec3{1, 2, 0});
  ExpectNear(At(none), Vec3{5, 5, 0});
  EXPECT_EQ(none._indext, 0);
}

TEST_F(MMBossControllTest, EachOperationSetsItsWalkAndAnimationWithoutRestartingOneThatPlays) {
  MMBossControll& boss = MakeBoss({{0, 0, 0}, {100, 0, 0}});
  frames_.Step(3);  // started, and the first step spent on waypoint 0
  struct Case {
    const char* what;
    std::function<void()> op;
    const char* animation;
    bool switches;  // the animation changes with this call
    float walked;   // over one second of calls, one per frame (50 fixed steps)
  };
  const std::vector<Case> cases = {
      {"_Move", [&] { boss._Move(); }, "chay", false, 2.0f},  // already walking from the start
      {"_Tho", [&] { boss._Tho(); }, "tho", true, 0.0f},
      {"_Move again", [&] { boss._Move(); }, "chay", true, 2.0f},
      {"_Angry", [&] { boss._Angry(); }, "tuc_gian", true, 3.0f},
      {"_Angry again", [&] { boss._Angry(); }, "tuc_gian", false, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double trackTime = boss.skeletonAnimation->trackTime();
    const Vec3 from = At(boss);
    for (int i = 0; i < 60; ++i) {
      c.op();
      frames_.Step();
    }
    EXPECT_EQ(boss.skeletonAnimation->currentAnimation(), c.animation);
    EXPECT_TRUE(boss.skeletonAnimation->loop());
    EXPECT_NEAR(boss.skeletonAnimation->trackTime(), (c.switches ? 0.0 : trackTime) + 1.0, 1e-6);
    EXPECT_NEAR(At(boss).x - from.x, c.walked, 1e-3f);
    EXPECT_FLOAT_EQ(At(boss).y, from.y);
  }
  EXPECT_FLOAT_EQ(boss._speedBoss, 3.0f);
}

TEST_F(MMBossControllTest, DieStopsForGoodPlaysDieOnceAndTheDeathClipOnlyWithSoundOn) {
  struct Case {
    const char* what;
    std::optional<bool> audio;  // the stored "AUDIO"; none: never stored
    int deathClips;
  };
  // The never-stored case comes first, while the store is still empty.
  const std::vector<Case> cases = {
      {"never stored", std::nullopt, 1}, {"off", false, 0}, {"on", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.audio) MMDataManager::Instance().setAudio(*c.audio);
    completed_.clear();
    const int deathsBefore = Played("boss_die");
    MMBossControll& boss = MakeBoss({{0, 0, 0}, {100, 0, 0}});
    frames_.Step(10);
    const Vec3 at = At(boss);
    for (int i = 0; i < 150; ++i) {  // the controller's every-frame calls; "die" lasts 1 s
      boss._Die();
      frames_.Step();
    }
    EXPECT_TRUE(boss._isBossDie);
    EXPECT_FALSE(boss._move);
    EXPECT_EQ(boss.skeletonAnimation->currentAnimation(), "die");
    EXPECT_FALSE(boss.skeletonAnimation->loop());
    EXPECT_EQ(Completed("die"), 1);
    ExpectNear(At(boss), at);
    float volume = 0.0f;
    EXPECT_EQ(Played("boss_die", &volume) - deathsBefore, c.deathClips);
    if (c.deathClips > 0) {
      EXPECT_FLOAT_EQ(volume, 1.0f);
    }

    // Dead stays dead, whatever the controller asks afterwards.
    boss._Move();
    boss._Angry();
    boss._Tho();
    frames_.Step(30);
    EXPECT_EQ(boss.skeletonAnimation->currentAnimation(), "die");
    ExpectNear(At(boss), at);
  }
}

TEST_F(MMBossControllTest, IdleClipRepeatsEveryFourSecondsWhileSoundIsOnAndEndsWithDeath) {
  MMBossControll& boss = MakeBoss({{0, 0, 0}, {1, 0, 0}});
  frames_.Step();  // starts on frame 1: the first grumble at once
  EXPECT_EQ(Played("boss_idle"), 1);
  frames_.Step(239);  // frame 240: 4 s minus a frame since the first
  EXPECT_EQ(Played("boss_idle"), 1);
  frames_.Step();
  EXPECT_EQ(Played("boss_idle"), 2);

  // The switch is read at each grumble: one falls silent, the next plays again.
  MMDataManager::Instance().setAudio(false);
  frames_.Step(240);
  EXPECT_EQ(Played("boss_idle"), 2);
  MMDataManager::Instance().setAudio(true);
  frames_.Step(240);
  EXPECT_EQ(Played("boss_idle"), 3);

  boss._Die();
  frames_.Step(1200);
  EXPECT_EQ(Played("boss_idle"), 3);
}

TEST_F(MMBossControllTest, HitPlaysTheHitClipOnceAtFullVolumeOnlyWithSoundOn) {
  MMBossControll& boss = MakeBoss({{0, 0, 0}});
  frames_.Step();
  boss._HitBoss();
  float volume = 0.0f;
  EXPECT_EQ(Played("boss_hit", &volume), 1);
  EXPECT_FLOAT_EQ(volume, 1.0f);
  EXPECT_EQ(boss.skeletonAnimation->currentAnimation(), "chay");  // a hit does not stop it

  MMDataManager::Instance().setAudio(false);
  boss._HitBoss();
  EXPECT_EQ(Played("boss_hit"), 1);
}

// The packed boss template: what the adventure controller switches on and drives.
TEST(MMBossControllContentTest, PackedBossTemplateCarriesItsAnimationsSoundsAndLoop) {
  namespace fs = std::filesystem;
  MMDataManager::ResetInstanceForTests();
  engine::Engine engine{engine::Engine::Options{3, game_test::GameContent().string(), ""}};
  RegisterGameComponents(engine.registry());
  engine::RegisterSdlAssetFactories(engine.assets());
  engine::RegisterSdlAudioFactories(engine.assets());
  ASSERT_TRUE(fs::exists(game_test::GameContent() / "bundles")) << "build the content target first";
  ASSERT_TRUE(game_test::AddPackedGameBundles(engine));
  std::string error;
  const engine::Template* tmpl = engine.assets().LoadTemplate("boss", &error);
  ASSERT_NE(tmpl, nullptr) << error;
  engine::GameObject* area =
      engine.Instantiate(*tmpl, Vec3{0.0f, 4.0f, 0.0f}, engine::Quat{1, 0, 0, 0});
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->name(), "BossArea");

  MMBossControll* boss = area->GetComponentInChildren<MMBossControll>(true);
  ASSERT_NE(boss, nullptr);
  engine::GameObject& obj = boss->gameObject();
  EXPECT_EQ(obj.name(), "Boss");
  EXPECT_EQ(obj.tag(), "Boss");
  EXPECT_FALSE(obj.activeSelf());  // switched on by the controller on a boss level only

  ASSERT_EQ(boss->_tfPositionMove.size(), 4u);
  for (engine::Transform* w : boss->_tfPositionMove) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parent(), &area->transform());  // they must not walk with the boss
  }
  ASSERT_NE(boss->_audio, nullptr);
  EXPECT_EQ(&boss->_audio->gameObject(), &obj);
  ASSERT_NE(boss->_bossIdle, nullptr);
  ASSERT_NE(boss->_bossDie, nullptr);
  ASSERT_NE(boss->_bossHit, nullptr);
  EXPECT_EQ(boss->_bossIdle->name(), "boss_idle");
  EXPECT_EQ(boss->_bossDie->name(), "boss_die");
  EXPECT_EQ(boss->_bossHit->name(), "boss_hit");

  ASSERT_NE(boss->skeletonAnimation, nullptr);
  for (const char* name : {"chay", "tho", "tuc_gian", "die"}) {
    SCOPED_TRACE(name);
    const engine::SkeletonAnimationData* a = boss->skeletonAnimation->FindAnimation(name);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->frames.empty());
    for (const auto& frame : a->frames) EXPECT_NE(frame, nullptr);
  }
  const auto* sprite = obj.GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sortingLayerName(), "GameLayer");
  const auto* barrier = obj.GetComponent<MMBarrierCotroller>();
  ASSERT_NE(barrier, nullptr);
  EXPECT_TRUE(barrier->_isColliderOfBoss);
  EXPECT_NE(obj.GetComponent<engine::CircleCollider2D>(), nullptr);

  // Switched on, it stands on its first waypoint and walks the loop.
  engine::test::FrameDriver frames{engine};
  obj.SetActive(true);
  frames.Step();
  ExpectNear(boss->transform().position(), boss->_tfPositionMove[0]->position());
  EXPECT_EQ(boss->skeletonAnimation->currentAnimation(), "chay");
  EXPECT_GT(barrier->_radius, 0.0f);
  frames.Step(60);
  EXPECT_NE(boss->transform().position(), boss->_tfPositionMove[0]->position());
  MMDataManager::ResetInstanceForTests();
}

}  // namespace
}  // namespace ZOLT::MARBLE
