// The start-up scene's entry steps, the resource scene (its slow hand-over to the menu and its
// shooter decoration) and the menu's play-now button, on scenes written by the tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/tween/TweenManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/content/MMUIShooterResouceScene.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/map/MMBtnPlayNow.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/StartupTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

constexpr std::int64_t kSecond = 10'000'000;
const std::int64_t kNow = engine::TicksFromDate(2024, 5, 1, 12, 0, 0);

class StartupScenesTest : public ::testing::Test {
 protected:
  StartupScenesTest() {
    startup_test::ResetRun();
    RegisterGameComponents(engine_.registry());
    engine_.SetLocalClock(clock_);
    folder_.MarkerScene("MenuScene");
    folder_.MarkerScene("LoadScene");
  }
  ~StartupScenesTest() override { startup_test::ResetRun(); }

  void Open(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow(scene, &error)) << error;
  }

  startup_test::SceneFolder folder_;
  engine::Engine engine_{engine::Engine::Options{7, folder_.path(), ""}};
  std::shared_ptr<engine::FakeLocalClock> clock_ = std::make_shared<engine::FakeLocalClock>(kNow);
  engine::test::FrameDriver frames_{engine_};
};

TEST_F(StartupScenesTest, FlashSceneCountsTheLaunchRefillsLivesAndStampsTheOpening) {
  struct Case {
    const char* name;
    int rating;                // RatingTimeOpen before the launch
    std::int64_t ratingClock;  // TimePlayRating before
    int expectedRating;
    std::int64_t expectedRatingClock;
  };
  const std::int64_t earlier = kNow - 3600 * kSecond;
  const Case cases[] = {
      {"first launch starts the rating clock", 0, 0, 1, kNow},
      {"a running rating clock is kept", 4, earlier, 5, earlier},
      {"a player who rated is never counted", -1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startup_test::ResetRun();
    engine_.settings().SetInt("LIVE", 2);
    engine_.settings().SetString("LIVE_RECUIT", std::to_string(kNow - 2000 * kSecond));
    MMDataManager& data = MMDataManager::Instance();
    data.RatingTimeOpen(c.rating);
    data.TimePlayRating(c.ratingClock);
    data.WinNumber(3);
    data.LastOpenNotify(earlier);
    engine_.input().SetMultiTouchEnabled(true);

    folder_.Scene("Flash", R"({ "objects": [ { "name": "MMFlashScene",
        "components": [ { "type": "MMFlashScene" } ] } ] })");
    Open("Flash");
    frames_.Step();

    EXPECT_EQ(data.RatingTimeOpen(), c.expectedRating);
    EXPECT_EQ(data.TimePlayRating(), c.expectedRatingClock);
    EXPECT_EQ(data.WinNumber(), 0);
    EXPECT_EQ(data.Live(), 4);  // two whole refill periods of 900 s passed while closed
    EXPECT_EQ(data.TimeRecruitDurationInSeconds(), 200);
    EXPECT_EQ(data.LastOpenNotify(), kNow);
    EXPECT_FALSE(engine_.input().multiTouchEnabled());
    EXPECT_TRUE(MMAdsManager::IsInitialized());
  }
}

TEST_F(StartupScenesTest, ResourceSceneClearsTheResultFlagAndHoldsTheMenuBackTwoSeconds) {
  MMDataManager::Instance().ISENDMAP(true);
  folder_.Scene("SceneResource", R"({ "objects": [ { "name": "MMResourceScene",
      "components": [ { "type": "MMResourceScene" } ] } ] })");
  Open("SceneResource");

  frames_.Step();
  EXPECT_FALSE(ZOLT::CORE::IOManager::Instance().GetBool("IS_END_MAP", true));
  // The menu is read at once but may come in only after the 2 s wait of the slow loader.
  frames_.Step(118);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "SceneResource");
  const int more = startup_test::StepUntilScene(engine_, frames_, "MenuScene", 60);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "MenuScene");
  EXPECT_LE(more, 3);
  EXPECT_NE(engine_.Find("MenuScene"), nullptr);
}

TEST_F(StartupScenesTest, ResourceShooterFiresTenMarblesASecondEachFromTheMuzzle) {
  folder_.Template("Bullet", R"({ "objects": [ { "name": "Bullet", "components": [
      { "type": "Rigidbody2D", "gravityScale": 0 },
      { "type": "CircleCollider2D", "radius": 0.3 } ] } ] })");
  folder_.Scene("Shooter", R"({ "objects": [
      { "name": "Shooter", "position": [0, 1, 0], "components": [
          { "type": "MMUIShooterResouceScene", "_bullet": "Bullet",
            "_positionInstanceBullet": "muzzle", "_timeReload": 0.1 } ],
        "children": [ { "id": "muzzle", "name": "Muzzle", "position": [0, -1, 0], "rotation": 180 } ] } ] })");
  engine::PhysicsWorld2D physics(engine_);
  engine_.AddSystem(&physics);
  Open("Shooter");
  auto* shooter = engine_.FindObjectOfType<MMUIShooterResouceScene>();
  ASSERT_NE(shooter, nullptr);

  frames_.Step();
  const int first = shooter->firedCount();
  EXPECT_EQ(first, 1);  // the marble made at start goes out at once
  frames_.Step(60);
  EXPECT_EQ(shooter->firedCount() - first, 10);

  // Every marble left the muzzle at ten units a second; the waiting one is a trigger at the
  // muzzle, turned with the shooter.
  int flying = 0;
  int waiting = 0;
  for (const auto& obj : engine_.objects()) {
    if (obj->isDestroyed() || obj->name() != "Bullet") continue;
    auto* body = obj->GetComponent<engine::Rigidbody2D>();
    auto* collider = obj->GetComponent<engine::Collider2D>();
    ASSERT_NE(body, nullptr);
    if (collider->isTrigger()) {
      ++waiting;
      const engine::Vec3 muzzle = engine_.Find("Shooter/Muzzle")->transform().position();
      EXPECT_NEAR(glm::distance(obj->transform().position(), muzzle), 0.0f, 1e-4f);
    } else {
      ++flying;
      EXPECT_NEAR(glm::length(body->velocity()), MMUIShooterResouceScene::kBulletSpeed, 1e-3f);
      // Straight out of the muzzle, which points away from the shooter's centre.
      const engine::Vec3 out = obj->transform().position() - engine::Vec3(0, 1, 0);
      EXPECT_GT(glm::dot(glm::normalize(engine::Vec2(out)), glm::normalize(body->velocity())),
                0.999f);
    }
  }
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(flying, shooter->firedCount());

  // Fired marbles go once they are far off screen, so a long splash does not pile them up.
  frames_.Step(60 * 4);
  int alive = 0;
  for (const auto& obj : engine_.objects()) {
    if (!obj->isDestroyed() && obj->name() == "Bullet") ++alive;
  }
  EXPECT_LE(alive, 32);
  engine_.RemoveSystem(&physics);
}

TEST_F(StartupScenesTest, PlayNowPicksTheNextLevelAndOpensTheLoadingSceneOnlyWithALife) {
  struct Case {
    const char* name;
    bool adventure;
    int highest;
    int lives;
    int expectedLevel;
    const char* expectedLabel;
    bool opensLoading;
  };
  const Case cases[] = {
      {"classic", false, 11, 3, 11, "Classic level: 12", true},
      // The stored adventure flag is decided again by the level's own rule (a classic level
      // here), so play-now never replays the first level as an adventure.
      {"a stale adventure flag still plays the highest level", true, 11, 3, 11, "Classic level: 12",
       true},
      {"no life left shows the panel", false, 4, 0, 4, "Classic level: 5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.settings().DeleteAll();  // a new player: the highest level only ever rises
    startup_test::ResetRun();
    MMDataManager& data = MMDataManager::Instance();
    data.IsPlayAdventure(c.adventure);
    data.HightMapClassic(c.highest);
    data.Live(c.lives);
    folder_.Scene("Menu", R"({ "objects": [
        { "id": "btn", "name": "PlayNow", "components": [ { "type": "Button" },
            { "type": "MMBtnPlayNow", "_panelHetLuotchoi": "panel", "_txtLevelCurrent": "label" } ] },
        { "id": "label", "name": "Label", "components": [ { "type": "Text" } ] },
        { "id": "panel", "name": "NoLives", "active": false } ] })");
    Open("Menu");
    frames_.Step();
    auto* label = engine_.Find("Label")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(data.LevelMain(), c.expectedLevel);
    EXPECT_EQ(label->text(), c.expectedLabel);

    auto* button = engine_.FindObjectOfType<MMBtnPlayNow>();
    engine_.Find("PlayNow")->GetComponent<engine::ui::Button>()->onClick().Invoke();
    button->Click();  // a second press while loading changes nothing
    startup_test::StepUntilScene(engine_, frames_, "LoadScene", 10);
    EXPECT_EQ(engine_.scenes().activeSceneName() == "LoadScene", c.opensLoading);
    if (!c.opensLoading) {
      EXPECT_NE(engine_.Find("NoLives"), nullptr);  // found only while shown
      EXPECT_FALSE(button->isLoading());
    }
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
