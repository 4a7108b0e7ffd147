#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/MARMarble.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMGameDataController.h"
#include "game/gameplay/MMBtnItem.h"
#include "game/gameplay/MMChangeMarble.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/MMShoterControllShader.h"
#include "game/register_game_components.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

using C = MARMarbleColor;
using engine::Vec2;
using engine::Vec3;

/// Lets a test end the game the way the controller's end test does.
class EndableController final : public MMMablesController {
 public:
  using MMMablesController::_RaiseEndGame;
};

nlohmann::json MarbleDocument() {
  return nlohmann::json::parse(R"({"objects": [{
    "name": "Marble", "tag": "Marbles", "layer": "Game", "scale": 0.55,
    "components": [
      {"type": "SpriteRenderer", "sortingLayerName": "Marbles"},
      {"type": "CircleCollider2D", "radius": 0.5},
      {"type": "MMMarble"}]}]})");
}

/// A shooter at the centre of a 1080x1920 screen (world ±2.8 x ±5), standing on its table,
/// with a controller that has no level: its marble factory, end-of-game event and chain
/// counter are what the shooter uses. The tracks are the marble table's collections.
class MMShooterControllerTest : public engine::test::UiFixture {
 protected:
  MMShooterControllerTest() {
    MMDataManager::ResetInstanceForTests();
    MMGamePlayManager::ResetInstanceForTests();
    RegisterGameComponents(engine.registry());

    engine::GameObject& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cam.AddComponent<engine::Camera>();

    items = &engine.CreateObject("Items").AddComponent<MMBtnItem>();

    engine::GameObject& controllerObject = engine.CreateObject("Controller");
    controller =
        &controllerObject.AddComponent<EndableController>();  // no level: logs, plays nothing
    controller->MarblesTemplate = &marbleTemplate;
    controller->MarbleManager = &engine.CreateObject("MarbleManager");
    SetTracks({{C::Red, C::Blue}});

    table = &engine.CreateObject("Table", &controllerObject.transform());
    table->transform().SetPosition({0.0f, 0.0f, 0.0f});
    change = &table->AddComponent<MMChangeMarble>();

    engine::GameObject& shooterObject =
        engine.CreateObject("Shooter", &controllerObject.transform());
    before = &engine.CreateObject("BeforePos", &shooterObject.transform()).transform();
    before->SetLocalPosition({0.0f, -0.6f, 0.0f});
    after = &engine.CreateObject("AfterPos", &shooterObject.transform()).transform();
    after->SetLocalPosition({0.7f, 0.3f, 0.0f});
    arrow = &engine.CreateObject("Arrow", &shooterObject.transform());
    shooter = &shooterObject.AddComponent<MMShooterController>();
    shooter->BeforePos = before;
    shooter->AfterPos = after;
    shooter->_arrow = arrow;
    shooter->_timesShotDestroy = &counterTemplate;
    shooter->_effectDestroy = &glowTemplate;
    shooter->_effectBoom = &glowTemplate;
    shooter->SetController(controller);
    controller->Shooter = shooter;
    change->Shooter = shooter;
    driver.Step();
  }

  ~MMShooterControllerTest() override {
    MMGameDataController::Reset();
    MMGamePlayManager::ResetInstanceForTests();
    MMDataManager::ResetInstanceForTests();
  }

  /// Replaces the tracks' records: one collection per list of colours.
  void SetTracks(const std::vector<std::vector<C>>& tracks) {
    MARTable& t = MMGameDataController::getInstance().GetMARTable();
    t.Reset();
    for (const auto& colours : tracks) {
      std::vector<MARMarble> records;
      for (C c : colours) records.emplace_back(c);
      t.AddCollection(records);
    }
  }

  void Start() {
    shooter->StartGame();
    driver.Step();
  }

  /// A touch on the screen point `down`, lifted at `up` one frame later.
  void Touch(Vec2 down, Vec2 up) {
    Down(down);
    Up(up);
  }

  /// A shot at the top of the field, as the player fires it.
  void Shoot() { Touch(kField, kField); }

  /// The shot has ended (its marble exploded, hit a pusher or left the screen).
  void EndShot() { shooter->State = SHOOTER_STATE::READY; }

  /// Steps until the refill after a shot has loaded a marble.
  void WaitForRefill() {
    driver.StepUntil([&] { return shooter->_BallBefore() != nullptr; }, 60);
  }

  static int SortingOrder(const MMMarble* m) {
    return m->GetComponent<engine::SpriteRenderer>()->sortingOrder();
  }

  std::string CounterText() const {
    if (shooter->_txtTimeShot == nullptr) return "";
    return shooter->_txtTimeShot->GetComponent<engine::TextMesh>()->text();
  }

  static constexpr Vec2 kField{540.0f, 1600.0f};
  static constexpr Vec2 kPauseButton{100.0f, 1820.0f};

  engine::Template marbleTemplate{"TestShooterMarble", MarbleDocument()};
  engine::Template glowTemplate{"TestGlow",
                                nlohmann::json::parse(R"({"objects": [{"name": "Glow"}]})")};
  engine::Template counterTemplate{
      "TestCounter",
      nlohmann::json::parse(
          R"({"objects": [{"name": "Counter", "components": [{"type": "TextMesh"}]}]})")};
  MMBtnItem* items = nullptr;
  EndableController* controller = nullptr;
  engine::GameObject* table = nullptr;
  MMChangeMarble* change = nullptr;
  MMShooterController* shooter = nullptr;
  engine::Transform* before = nullptr;
  engine::Transform* after = nullptr;
  engine::GameObject* arrow = nullptr;
};

TEST_F(MMShooterControllerTest, StartLoadsTwoMarblesOfTheShooter) {
  arrow->SetActive(false);
  Start();
  MMMarble* loaded = shooter->_BallBefore();
  MMMarble* next = shooter->_BallAfter();
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(shooter->isStart && shooter->isCanShot && shooter->isCanChange);
  EXPECT_TRUE(arrow->activeSelf());
  for (MMMarble* m : {loaded, next}) {
    EXPECT_EQ(&m->transform().parent()->gameObject(), &shooter->gameObject());
    EXPECT_EQ(m->gameObject().tag(), "Shooter");
    EXPECT_EQ(SortingOrder(m), 180);
    const C c = m->Data().ColorIndex();
    EXPECT_TRUE(c == C::Red || c == C::Blue) << static_cast<int>(c);  // colours on the tracks
  }
  EXPECT_NEAR(loaded->transform().lossyScale().x, 0.44f, 1e-5f);
  EXPECT_NEAR(next->transform().lossyScale().x, 0.34f, 1e-5f);
  EXPECT_NEAR(loaded->transform().localAngleZ(), 90.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(loaded->transform().position(), before->position()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(next->transform().position(), after->position()), 0.0f, 1e-5f);
}

TEST_F(MMShooterControllerTest, ShotFliesTowardTheTouchAndTheNextMarbleMovesIn) {
  Start();
  MMMarble* loaded = shooter->_BallBefore();
  MMMarble* next = shooter->_BallAfter();
  Shoot();

  EXPECT_EQ(shooter->FlyingMarble(), loaded);
  EXPECT_EQ(loaded->State(), MARBLE_STATE::FLY);
  EXPECT_EQ(shooter->State, SHOOTER_STATE::RELOAD);
  EXPECT_EQ(controller->Stats().shots, 1);
  EXPECT_EQ(shooter->_BallBefore(), nullptr);  // refilled 0.15 s later
  // The shooter turned to the touch (straight above it): atan2 90° + 90°.
  EXPECT_NEAR(shooter->transform().localAngleZ(), 180.0f, 0.5f);
  driver.Step(2);
  const Vec3 p0 = loaded->transform().position();
  driver.Step(6);
  const Vec3 p1 = loaded->transform().position();
  EXPECT_GT(p1.y, p0.y);  // upward, toward the touch
  EXPECT_NEAR(std::abs(p1.x - p0.x), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(p0, p1), 33.0f * 6.0f / 60.0f, 0.05f);

  WaitForRefill();
  EXPECT_EQ(shooter->_BallBefore(), next);
  ASSERT_NE(shooter->_BallAfter(), nullptr);
  EXPECT_NE(shooter->_BallAfter(), next);
  EXPECT_NEAR(next->transform().lossyScale().x, 0.44f, 1e-5f);
  driver.Step(10);
  EXPECT_NEAR(glm::distance(next->transform().position(), before->position()), 0.0f, 1e-4f);

  // No second shot while the first is under way, even with a marble loaded.
  Shoot();
  EXPECT_EQ(shooter->FlyingMarble(), loaded);
  EXPECT_EQ(controller->Stats().shots, 1);
  EndShot();
  Shoot();
  EXPECT_EQ(shooter->FlyingMarble(), next);
  EXPECT_EQ(controller->Stats().shots, 2);

  // Once a marble has reached the hole no shot leaves, even before the game has ended.
  EndShot();
  WaitForRefill();
  controller->IsLose = true;
  shooter->Shooting({0.0f, 3.0f, 90.0f});
  EXPECT_EQ(controller->Stats().shots, 2);
  EXPECT_NE(shooter->_BallBefore(), nullptr);
  EXPECT_EQ(shooter->State, SHOOTER_STATE::READY);
  controller->IsLose = false;
}

TEST_F(MMShooterControllerTest, OnlyTouchesThatBeganOffTheUiFire) {
  auto& pause = Box("Pause", kPauseButton, {150.0f, 150.0f});
  pause.gameObject().AddComponent<engine::ui::Image>();
  pause.gameObject().AddComponent<engine::ui::Button>();
  Start();

  struct Case {
    const char* what;
    Vec2 down;
    Vec2 up;
    bool fires;
  };
  const Case cases[] = {
      {"pressed and released on the button", kPauseButton, kPauseButton, false},
      {"pressed on the button, released on the field", kPauseButton, kField, false},
      {"pressed on the field, released on the button", kField, kPauseButton, true},
      {"pressed and released on the field", kField, kField, true},
  };
  int shots = 0;
  for (const Case& c : cases) {
    EndShot();
    WaitForRefill();
    MMMarble* loaded = shooter->_BallBefore();
    Touch(c.down, c.up);
    if (c.fires) ++shots;
    EXPECT_EQ(controller->Stats().shots, shots) << c.what;
    EXPECT_EQ(shooter->FlyingMarble() == loaded, c.fires) << c.what;
  }
}

TEST_F(MMShooterControllerTest, ChangeDiscardsTheLoadedMarble) {
  Start();
  MMMarble* loaded = shooter->_BallBefore();
  MMMarble* next = shooter->_BallAfter();
  controller->_chainTime = 3;
  shooter->Click();

  EXPECT_FALSE(loaded->gameObject().activeSelf());
  EXPECT_EQ(shooter->_BallBefore(), next);
  MMMarble* fresh = shooter->_BallAfter();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, next);
  EXPECT_NE(fresh, loaded);
  EXPECT_EQ(controller->_chainTime, 0);
  EXPECT_NEAR(next->transform().lossyScale().x, 0.44f, 1e-5f);
  EXPECT_NEAR(fresh->transform().lossyScale().x, 0.34f, 1e-5f);
  EXPECT_NEAR(glm::distance(fresh->transform().position(), after->position()), 0.0f, 1e-5f);
  driver.Step(10);
  EXPECT_NEAR(glm::distance(next->transform().position(), before->position()), 0.0f, 1e-4f);
  EXPECT_TRUE(shooter->isCanChange);

  // Paused, or without a next marble, a change does nothing.
  engine.clock().SetTimeScale(0.0f);
  shooter->Click();
  EXPECT_EQ(shooter->_BallBefore(), next);
  engine.clock().SetTimeScale(1.0f);
}

TEST_F(MMShooterControllerTest, TapOnTheTableChangesAndBlocksThatReleaseFromFiring) {
  events.worldPicker = [this](Vec2) { return table; };
  Start();

  // An ordinary marble changes; a loaded Boom cannot. Either way the release fires nothing.
  for (bool boomLoaded : {false, true}) {
    if (boomLoaded) {
      items->_isBoom = true;
      shooter->_ChangeItem();
      driver.Step();
      ASSERT_EQ(shooter->_BallBefore()->Data().ColorIndex(), C::Boom);
      EXPECT_FALSE(shooter->isCanChange);
    }
    MMMarble* loaded = shooter->_BallBefore();
    MMMarble* next = shooter->_BallAfter();
    const int shots = controller->Stats().shots;
    Touch(kField, kField);  // released over the table
    EXPECT_EQ(controller->Stats().shots, shots) << "boom " << boomLoaded;
    EXPECT_EQ(shooter->FlyingMarble(), nullptr) << "boom " << boomLoaded;
    EXPECT_FALSE(shooter->isCanShot);
    EXPECT_EQ(shooter->_BallBefore(), boomLoaded ? loaded : next) << "boom " << boomLoaded;
    driver.Step();
    EXPECT_TRUE(shooter->isCanShot);
  }

  // The block lasts one frame only: the next release fires the loaded Boom marble.
  events.worldPicker = [](Vec2) -> engine::GameObject* { return nullptr; };
  items->_canUseItem = false;
  MMMarble* boom = shooter->_BallBefore();
  Shoot();
  EXPECT_EQ(shooter->FlyingMarble(), boom);
  EXPECT_FALSE(items->_isBoom);
  EXPECT_TRUE(items->_canUseItem);
}

TEST_F(MMShooterControllerTest, BoomLoadsLargerAndTheDestroyRunGivesSixShots) {
  Start();
  items->_isBoom = true;
  shooter->_ChangeItem();
  MMMarble* boom = shooter->_BallBefore();
  ASSERT_EQ(boom->Data().ColorIndex(), C::Boom);
  EXPECT_NEAR(boom->transform().lossyScale().x, 0.44f * 1.1f, 1e-5f);
  EXPECT_EQ(boom->transform().childCount(), 1u);  // its glow
  EXPECT_EQ(SortingOrder(boom), 180);
  driver.Step();
  Shoot();
  EndShot();
  WaitForRefill();

  items->_isDestroy = true;
  items->_TimesDestroy = 5;
  shooter->_ChangeItem();
  MMMarble* first = shooter->_BallBefore();
  ASSERT_EQ(first->Data().ColorIndex(), C::Destroy);
  EXPECT_NEAR(first->transform().lossyScale().x, 0.44f * 1.2f, 1e-5f);
  EXPECT_FALSE(shooter->isCanChange);
  EXPECT_EQ(CounterText(), "6");
  MMMarble* next = shooter->_BallAfter();
  driver.Step();

  // Each shot of the run loads the next Destroy marble at once and counts down.
  for (const char* label : {"5", "4", "3", "2", "1"}) {
    controller->_chainTime = 2;
    Shoot();
    EndShot();
    ASSERT_NE(shooter->_BallBefore(), nullptr) << label;
    EXPECT_EQ(shooter->_BallBefore()->Data().ColorIndex(), C::Destroy) << label;
    EXPECT_NEAR(shooter->_BallBefore()->transform().lossyScale().x, 0.44f, 1e-5f) << label;
    EXPECT_EQ(controller->_chainTime, 0) << label;
    EXPECT_EQ(CounterText(), label);
  }
  EXPECT_EQ(items->_TimesDestroy, 0);
  EXPECT_EQ(shooter->_BallAfter(), next);  // the next marble waited through the run

  // The sixth shot ends the run: the normal refill follows and the counter goes.
  engine::WeakRef<engine::GameObject> counter(shooter->_txtTimeShot);
  Shoot();
  EXPECT_EQ(shooter->_BallBefore(), nullptr);
  WaitForRefill();
  EXPECT_EQ(shooter->_BallBefore(), next);
  EXPECT_FALSE(items->_isDestroy);
  EXPECT_TRUE(items->_canUseItem);
  driver.Step();
  EXPECT_FALSE(counter);
  EXPECT_EQ(controller->Stats().shots, 7);
}

TEST_F(MMShooterControllerTest, RapidFireCountsShotsWithinOneAndAHalfSeconds) {
  Start();
  // Seconds waited before each shot (after the previous one, or the start).
  struct Case {
    double wait;
    int consecutive;
  };
  const Case cases[] = {{0.5, 1}, {0.5, 2},  {1.0, 3},
                        {0.5, 4}, {0.5, 5},  // the fifth: side smoke from here on
                        {1.4, 6}, {1.55, 0}, {0.2, 1}};
  for (const Case& c : cases) {
    EndShot();
    driver.Step(static_cast<int>(std::lround(c.wait * 60.0)) - 2);  // the tap takes two frames
    Shoot();
    EXPECT_EQ(shooter->_timesShotConsecutive, c.consecutive) << "after " << c.wait;
  }
}

TEST_F(MMShooterControllerTest, NextMarbleIsReplacedWhenItsColourLeftTheTracks) {
  SetTracks({{C::Red}});
  Start();
  MMMarble* loaded = shooter->_BallBefore();
  MMMarble* next = shooter->_BallAfter();
  ASSERT_EQ(next->Data().ColorIndex(), C::Red);

  // Still on one of two tracks: kept.
  SetTracks({{C::Blue}, {C::Green, C::Red}});
  shooter->CheckNewMarblesAgain();
  EXPECT_EQ(shooter->_BallAfter(), next);

  // Gone from every track: replaced from the colours left; the loaded marble stays.
  SetTracks({{C::Blue, C::Boom}, {C::Blue}});
  shooter->CheckNewMarblesAgain();
  MMMarble* replacement = shooter->_BallAfter();
  ASSERT_NE(replacement, next);
  EXPECT_FALSE(next->gameObject().activeSelf());
  EXPECT_EQ(replacement->Data().ColorIndex(), C::Blue);
  EXPECT_EQ(SortingOrder(replacement), 180);
  EXPECT_NEAR(replacement->transform().lossyScale().x, 0.34f, 1e-5f);
  EXPECT_NEAR(glm::distance(replacement->transform().position(), after->position()), 0.0f, 1e-5f);
  EXPECT_EQ(shooter->_BallBefore(), loaded);
  EXPECT_EQ(loaded->Data().ColorIndex(), C::Red);
}

TEST_F(MMShooterControllerTest, EndOfTheGameEmptiesTheShooterForGood) {
  Start();
  MMMarble* loaded = shooter->_BallBefore();
  MMMarble* next = shooter->_BallAfter();
  controller->IsEndGame = true;
  controller->_RaiseEndGame();
  driver.Step();

  EXPECT_TRUE(shooter->_isEndGame);
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_EQ(shooter->_BallBefore(), nullptr);
  EXPECT_EQ(shooter->_BallAfter(), nullptr);
  EXPECT_FALSE(loaded->gameObject().activeSelf());
  EXPECT_FALSE(next->gameObject().activeSelf());
  EXPECT_TRUE(items->_isBoom);  // no item can start after the end
  EXPECT_TRUE(items->_isDestroy);

  // Nothing refills, changes or fires any more.
  shooter->ContinueBall();
  shooter->ContinuelItem();
  shooter->Click();
  Shoot();
  EXPECT_EQ(shooter->_BallBefore(), nullptr);
  EXPECT_EQ(shooter->_BallAfter(), nullptr);
  EXPECT_EQ(controller->Stats().shots, 0);
}

TEST_F(MMShooterControllerTest, DisabledShooterNoLongerHearsTheEnd) {
  Start();
  shooter->SetController(controller);  // told twice, as the controller does: one subscription
  shooter->SetEnabled(false);
  controller->_RaiseEndGame();
  EXPECT_FALSE(shooter->_isEndGame);
  EXPECT_NE(shooter->_BallBefore(), nullptr);

  shooter->SetEnabled(true);
  controller->_RaiseEndGame();
  EXPECT_TRUE(shooter->_isEndGame);
}

/// The aim ray against marbles with colliders in a physics world.
class MMShooterAimTest : public MMShooterControllerTest {
 protected:
  MMShooterAimTest() : world(engine) {
    engine.AddSystem(&world);
    aim = &shooter->gameObject().AddComponent<MMShoterControllShader>();
    aim->_arrow = &arrow->transform();
    // The ray starts ahead of the loaded marble, on the side the shooter fires from.
    aim->_beginRaycat = &engine.CreateObject("Muzzle", &shooter->transform()).transform();
    aim->_beginRaycat->SetLocalPosition({0.0f, -1.2f, 0.0f});
    shooter->_controllShader = aim;
  }
  ~MMShooterAimTest() override { engine.RemoveSystem(&world); }

  engine::GameObject& Obstacle(const char* tag, const char* layer, Vec3 at) {
    engine::GameObject& o = engine.CreateObject(tag);
    o.SetTag(tag);
    o.SetLayer(engine::Layers::Define(layer));
    o.transform().SetPosition(at);
    o.AddComponent<engine::CircleCollider2D>().SetIsTrigger(true);
    return o;
  }

  engine::PhysicsWorld2D world;
  MMShoterControllShader* aim = nullptr;
};

TEST_F(MMShooterAimTest, ArrowStretchesToTheMarbleAimedAtEveryHalfSecond) {
  Obstacle("Marbles", "Game", {0.0f, 3.0f, 0.0f});
  Obstacle("Marbles", "Default", {0.0f, 1.5f, 0.0f});  // not on the aim layer
  Obstacle("Marbles", "Game", {-2.0f, 0.0f, 0.0f});
  Start();

  struct Case {
    const char* what;
    Vec2 pointer;
    float length;
  };
  const Case cases[] = {
      {"up: the marble on the aim layer, through the other", {540.0f, 1700.0f}, 3.0f},
      {"right: nothing there, the arrow keeps its length", {1000.0f, 960.0f}, 3.0f},
      {"left", {100.0f, 960.0f}, 2.0f},
  };
  for (const Case& c : cases) {
    Move(c.pointer);
    driver.Step(60);  // an arrow update (every 0.5 s) and its 0.4 s stretch
    EXPECT_NEAR(arrow->transform().localScale().y, c.length, 1e-3f) << c.what;
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
