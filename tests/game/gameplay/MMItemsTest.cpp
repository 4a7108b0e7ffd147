#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dev/MMAutoPlayer.h"
#include "game/gameplay/MMBtnItem.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game_test {
namespace {

using C = UIColor;
using M = MARMarbleColor;

// No two neighbours share a colour: no single shot makes a group, and the game lasts.
const std::vector<C> kLong = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN,
                              C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};

std::string ItemButton(const std::string& kind, float anchorX, float x) {
  return ItemButtonJson(kind, anchorX, x, R"({ "id": "txt)" + kind + R"(", "components": [
          { "type": "RectTransform" }, { "type": "Text", "raycastTarget": false } ] })");
}

/// The item bar as the game scene has it: Boom bottom left, Destroy bottom right.
std::string ItemsCanvas() {
  return R"({ "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ],
    "children": [ { "id": "items", "name": "Items", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "MMBtnItem", "_recTfBoom": "btnBoom", "_recTfDestroy": "btnDestroy",
          "_effectBoom": "glowBoom", "_effectDestroy": "glowDestroy", "_txtBoom": "txtBoom",
          "_txtDestroy": "txtDestroy", "_imaBoom": "imaBoom", "_imaDestroy": "imaDestroy" } ],
      "children": [ )" +
         ItemButton("Boom", 0.0f, 60.0f) + ",\n" + ItemButton("Destroy", 1.0f, -60.0f) + " ] } ] }";
}

/// A game of `levels` copies of `chain` with the item bar, a Destroy counter and glows on the
/// shooter, and `boom` / `destroy` items owned when the scene opens.
struct ItemGame {
  ItemGame(int boom, int destroy, int levels = 20, const std::vector<C>& chain = kLong)
      : game(std::vector<std::vector<C>>(static_cast<std::size_t>(levels), chain)),
        render(game.engine()) {
    // Headless visibility, so that a shot leaving the screen ends as in the game.
    game.engine().AddSystem(&render);
    game.WriteResource("templates/fx_glow.json", R"({ "objects": [ { "name": "Glow" } ] })");
    game.WriteResource(
        "templates/fx_counter.json",
        R"({ "objects": [ { "name": "Counter", "components": [ { "type": "TextMesh" } ] } ] })");
    game.WriteResource("templates/fx_shooter.json",
                       R"({ "objects": [ { "id": "root", "name": "Shooter",
      "components": [ { "type": "MMShooterController", "BeforePos": "before", "AfterPos": "after",
          "_timesShotDestroy": "fx_counter", "_effectDestroy": "fx_glow", "_effectBoom": "fx_glow" } ],
      "children": [ { "id": "before", "name": "BeforePos", "position": [0, 0.5] },
                    { "id": "after", "name": "AfterPos", "position": [0.6, -0.3] } ] } ] })");
    game.AddSceneObjects(ItemsCanvas());
    MMDataManager::Instance().TimesBoom(boom);
    MMDataManager::Instance().TimesDestroy(destroy);
  }

  ~ItemGame() { game.engine().RemoveSystem(&render); }
  ItemGame(const ItemGame&) = delete;
  ItemGame& operator=(const ItemGame&) = delete;

  /// Opens `level` and runs on until the shooter holds its marbles (still inside the lock).
  void Play(int level) {
    game.Open(level);
    game.StepUntil(
        [&] {
          const MMShooterController* s = game.controller().Shooter;
          return s != nullptr && s->isStart && s->_BallBefore() != nullptr;
        },
        60 * 10);
    items = game.engine().FindObjectOfType<MMBtnItem>();
    ASSERT_NE(items, nullptr);
    shooter = game.controller().Shooter;
    ASSERT_NE(shooter, nullptr);
  }

  /// Runs on until the buttons' start-up lock is over.
  void Unlock() {
    const double left = MMBtnItem::kLockSeconds - game.engine().clock().time();
    game.Step(static_cast<int>(left * 60.0) + 4);
  }

  /// The loading glow has passed and the item marble is in the shooter.
  void WaitLoaded() { game.Step(static_cast<int>(MMBtnItem::kEffectSeconds * 60.0) + 2); }

  /// Fires the loaded marble straight down, off the screen, and waits for the shot to end.
  void FireAway() {
    const engine::Vec3 p = shooter->transform().position();
    shooter->Shooting({p.x, p.y - 30.0f, 90.0f});
    game.WaitShotEnd();
  }

  M Loaded() const {
    return shooter->_BallBefore() != nullptr ? shooter->_BallBefore()->Data().ColorIndex()
                                             : M::Unknown;
  }

  /// The stored counts as a new run would read them (only flushed values survive).
  static std::pair<int, int> StoredAfterRestart() {
    MMDataManager::ResetInstanceForTests();
    return {MMDataManager::Instance().TimesBoom(), MMDataManager::Instance().TimesDestroy()};
  }

  GameFixture game;
  engine::RenderSystem render;
  MMBtnItem* items = nullptr;
  MMShooterController* shooter = nullptr;
};

bool Shown(const engine::ui::RectTransform* rect) {
  return rect->gameObject().activeSelf();
}

TEST(MMItemsTest, ButtonsFollowLevelGatesOwnedCountsAndTheStartLock) {
  const engine::Color black{0.29411766f, 0.29411766f, 0.29411766f, 1.0f};
  struct Case {
    int level;
    int boom, destroy;  // owned
    bool boomShown, destroyShown;
    bool boomUsable, destroyUsable;
  };
  const Case cases[] = {
      {8, 3, 3, false, false, false, false},  // the ninth level: neither yet
      {9, 3, 3, false, true, false, true},
      {18, 3, 3, false, true, false, true},
      {19, 3, 3, true, true, true, true},
      {19, 0, 2, true, true, false, true},  // none owned: shown, dim, dead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "level " << c.level << ", owned " << c.boom << "/" << c.destroy);
    ItemGame g(c.boom, c.destroy);
    g.Play(c.level);
    MMBtnItem& items = *g.items;
    EXPECT_EQ(Shown(items._recTfBoom), c.boomShown);
    EXPECT_EQ(Shown(items._recTfDestroy), c.destroyShown);
    EXPECT_EQ(items._txtBoom->text(), std::to_string(c.boom));
    EXPECT_EQ(items._txtDestroy->text(), std::to_string(c.destroy));

    // Still inside the first 8 seconds: presses do nothing and the buttons stay dim.
    ASSERT_LT(g.game.engine().clock().time(), MMBtnItem::kLockSeconds);
    items._BtnBoom();
    items._BtnDestroy();
    EXPECT_FALSE(items._isBoom);
    EXPECT_FALSE(items._isDestroy);
    EXPECT_EQ(items._imaBoom->color(), black);
    EXPECT_EQ(items._imaDestroy->color(), black);

    g.Unlock();
    EXPECT_TRUE(items._canUseItem);
    EXPECT_EQ(items._canUseBoom, c.boomUsable);
    EXPECT_EQ(items._canUseDestroy, c.destroyUsable);
    EXPECT_EQ(items._imaBoom->color(), c.boomUsable ? items._normal : black);
    EXPECT_EQ(items._imaDestroy->color(), c.destroyUsable ? items._normal : black);
    EXPECT_EQ(items.CanStartBoom(), c.boomUsable);
    EXPECT_EQ(items.CanStartDestroy(), c.destroyUsable);

    items._BtnBoom();
    EXPECT_EQ(items._isBoom, c.boomUsable);
    if (!c.boomUsable) {
      items._BtnDestroy();
      EXPECT_EQ(items._isDestroy, c.destroyUsable);
    }
    g.WaitLoaded();
    EXPECT_EQ(g.Loaded() == M::Boom || g.Loaded() == M::Destroy, c.boomUsable || c.destroyUsable);
    EXPECT_EQ(ItemGame::StoredAfterRestart(),
              std::make_pair(c.boom - (c.boomUsable ? 1 : 0),
                             c.destroy - (!c.boomUsable && c.destroyUsable ? 1 : 0)));
  }
}

TEST(MMItemsTest, ButtonsMoveUpOnlyOnVeryTallScreensAndFollowAResize) {
  struct Shape {
    int w, h;
    float lift;
  };
  const Shape plain{540, 960, 0.0f}, tall{400, 900, 100.0f};
  for (const auto& [first, then] : {std::pair{plain, tall}, std::pair{tall, plain}}) {
    SCOPED_TRACE(testing::Message() << first.w << "x" << first.h);
    ItemGame g(1, 1);
    engine::Screen::SetSize(first.w, first.h);
    g.game.Open(19);
    auto* items = g.game.engine().FindObjectOfType<MMBtnItem>();
    ASSERT_NE(items, nullptr);
    EXPECT_FLOAT_EQ(items->_recTfBoom->anchoredPosition().y, 60.0f + first.lift);
    EXPECT_FLOAT_EQ(items->_recTfDestroy->anchoredPosition().y, 60.0f + first.lift);
    for (int i = 0; i < 2; ++i) {  // a second event of the same shape moves nothing
      engine::Screen::SetSize(then.w, then.h);
      g.game.engine().SendAppEvent(engine::Engine::AppEvent::ScreenResized);
    }
    EXPECT_FLOAT_EQ(items->_recTfBoom->anchoredPosition().y, 60.0f + then.lift);
    EXPECT_FLOAT_EQ(items->_recTfDestroy->anchoredPosition().y, 60.0f + then.lift);
    engine::Screen::SetSize(540, 960);
  }
}

TEST(MMItemsTest, OneItemBlocksTheOtherUntilItIsFiredEvenAcrossARefill) {
  ItemGame g(2, 2);
  g.Play(19);
  g.Unlock();
  MMBtnItem& items = *g.items;

  // A shot, then Boom at once: the refill due 0.15 s later comes before the Boom loads and
  // must not open the items again.
  const engine::Vec3 p = g.shooter->transform().position();
  g.shooter->Shooting({p.x, p.y - 30.0f, 90.0f});
  items._BtnBoom();
  ASSERT_TRUE(items._isBoom);
  EXPECT_FALSE(g.shooter->isCanShot);
  g.game.Step(12);  // 0.2 s: the ordinary refill has run
  ASSERT_NE(g.Loaded(), M::Boom);
  EXPECT_FALSE(items._canUseItem);
  items._BtnDestroy();
  EXPECT_FALSE(items._isDestroy);

  g.game.WaitShotEnd();
  g.WaitLoaded();
  ASSERT_EQ(g.Loaded(), M::Boom);
  EXPECT_FALSE(g.shooter->isCanChange);
  EXPECT_FALSE(items._effectBoom->activeSelf());  // the glow is over once the marble is in
  items._BtnDestroy();
  EXPECT_FALSE(items._isDestroy);

  // Firing the Boom frees the other item.
  g.FireAway();
  EXPECT_FALSE(items._isBoom);
  EXPECT_TRUE(items._canUseItem);
  items._BtnDestroy();
  EXPECT_TRUE(items._isDestroy);
  EXPECT_EQ(ItemGame::StoredAfterRestart(), std::make_pair(1, 1));
}

TEST(MMItemsTest, DestroyPressedWhileARefillIsDueStillGivesSixShots) {
  ItemGame g(0, 1);
  g.Play(19);
  g.Unlock();
  MMBtnItem& items = *g.items;
  MMMablesController& c = g.game.controller();

  const engine::Vec3 p = g.shooter->transform().position();
  g.shooter->Shooting({p.x, p.y - 30.0f, 90.0f});
  items._BtnDestroy();
  ASSERT_TRUE(items._isDestroy);
  EXPECT_EQ(items._effectDestroy->activeSelf(), true);
  EXPECT_EQ(items._txtDestroy->text(), "0");
  g.game.WaitShotEnd();
  g.WaitLoaded();
  ASSERT_EQ(g.Loaded(), M::Destroy);
  EXPECT_NEAR(
      g.shooter->_BallBefore()->transform().localScale().x * g.shooter->transform().localScale().x,
      0.44f * 1.2f, 1e-4f);
  auto counter = [&] {
    return g.shooter->_txtTimeShot != nullptr
               ? g.shooter->_txtTimeShot->GetComponent<engine::TextMesh>()->text()
               : std::string("none");
  };
  EXPECT_EQ(counter(), "6");

  for (const char* left : {"5", "4", "3", "2", "1"}) {
    c._chainTime = 3;
    g.FireAway();
    EXPECT_EQ(c._chainTime, 0) << left;
    EXPECT_EQ(g.Loaded(), M::Destroy) << left;
    EXPECT_EQ(counter(), left);
    EXPECT_TRUE(items._isDestroy);
    EXPECT_FALSE(items._canUseItem);
  }
  g.FireAway();  // the sixth and last
  g.game.StepUntil([&] { return g.shooter->_BallBefore() != nullptr; }, 30);
  EXPECT_NE(g.Loaded(), M::Destroy);
  EXPECT_FALSE(items._isDestroy);
  EXPECT_TRUE(items._canUseItem);
  g.game.Step();
  EXPECT_EQ(g.shooter->_txtTimeShot, nullptr);
  EXPECT_EQ(ItemGame::StoredAfterRestart(), std::make_pair(0, 0));
}

TEST(MMItemsTest, SpendingKeepsAnItemWonDuringTheGame) {
  ItemGame g(1, 0);
  g.Play(19);
  g.Unlock();
  MMBtnItem& items = *g.items;
  // A gift marble pays one more Boom into the store; the button keeps its count from the start.
  MMDataManager::Instance().TimesBoom(MMDataManager::Instance().TimesBoom() + 1);
  items._BtnBoom();
  ASSERT_TRUE(items._isBoom);
  EXPECT_EQ(items._txtBoom->text(), "0");
  g.WaitLoaded();
  g.FireAway();
  g.game.Step();
  EXPECT_EQ(items._imaBoom->color(), items._black);
  items._BtnBoom();  // the button's own count is spent
  EXPECT_FALSE(items._isBoom);
  EXPECT_EQ(ItemGame::StoredAfterRestart().first, 1);
}

TEST(MMItemsTest, NoItemStartsAfterTheEnd) {
  ItemGame g(2, 2);
  g.Play(19);
  g.Unlock();
  g.game.controller().IsEndGame = true;
  g.game.Step();
  g.items->_BtnBoom();
  g.items->_BtnDestroy();
  EXPECT_FALSE(g.items->CanStartBoom());
  EXPECT_EQ(ItemGame::StoredAfterRestart(), std::make_pair(2, 2));
}

// ---- the Boom on a chain

struct BoomCase {
  const char* name;
  std::vector<C> chain;  // front first
  int gapAfter;          // marbles 0..gapAfter are moved ahead, leaving a gap; -1 none
  std::vector<M> left;
};

TEST(MMItemsTest, BoomTakesTouchingMarblesOfItsGroupAndSetsOffTheChainReaction) {
  const std::vector<C> chain = {C::GREEN,  C::RED,   C::BLUE,   C::YELLOW, C::GREEN,
                                C::YELLOW, C::BLUE,  C::RED,    C::RED,    C::YELLOW,
                                C::BLUE,   C::GREEN, C::YELLOW, C::BLUE,   C::GREEN};
  const BoomCase cases[] = {
      // Between 4 and 5: three ahead (2, 3, 4), two behind (5, 6) go; red 1 meets reds 7, 8.
      {"touching",
       chain,
       -1,
       {M::Green, M::Yellow, M::Blue, M::Green, M::Yellow, M::Blue, M::Green}},
      // A gap between 3 and 4 stops it after one ahead; blue 3 and red 7 do not match.
      {"gap ahead",
       chain,
       3,
       {M::Green, M::Red, M::Blue, M::Yellow, M::Red, M::Red, M::Yellow, M::Blue, M::Green,
        M::Yellow, M::Blue, M::Green}},
  };
  for (const BoomCase& bc : cases) {
    SCOPED_TRACE(bc.name);
    GameFixture game({bc.chain});
    MMMablesController& c = game.Play();
    game.Freeze(0);
    if (bc.gapAfter >= 0) {
      const float S = c.MarblesRadiusWithScaleAndMove;
      for (int i = 0; i <= bc.gapAfter; ++i) {
        MMMarble* m = game.At(0, i);
        m->Motion()->Goto(m->GetPositionPath() + 2.5f * S, false);
      }
    }
    game.ShootAt(M::Boom, 0, 5, 0.6f);
    game.StepUntil([&] { return game.Colors(0) == bc.left; }, 60 * 15);
    EXPECT_EQ(game.Colors(0), bc.left);
  }
}

// ---- the built-in player

/// Pointer events for the scene while it lives (touches reach the buttons through it).
struct Events {
  explicit Events(engine::Engine& e) : engine(e), system(e) { engine.AddSystem(&system); }
  ~Events() { engine.RemoveSystem(&system); }
  engine::Engine& engine;
  engine::EventSystem system;
};

TEST(MMItemsTest, BuiltInPlayerPressesTheItemButtonsThroughTouches) {
  struct Case {
    const char* name;
    int boom, destroy;
    M loaded;  // the item marble it ends up firing
  };
  // On a chain where no single marble makes a group, Destroy goes first; Boom takes six.
  const Case cases[] = {{"boom only", 1, 0, M::Boom}, {"both", 1, 1, M::Destroy}};
  for (const Case& ic : cases) {
    SCOPED_TRACE(ic.name);
    ItemGame g(ic.boom, ic.destroy);
    Events events(g.game.engine());
    g.game.AddSceneObjects(R"({ "name": "Player", "components": [ { "type": "MMAutoPlayer" } ] })");
    g.Play(19);
    auto* player = g.game.engine().FindObjectOfType<MMAutoPlayer>();
    ASSERT_NE(player, nullptr);
    g.Unlock();
    const int pressed = g.game.StepUntil([&] { return g.Loaded() == ic.loaded; }, 60 * 3);
    EXPECT_LT(pressed, 60 * 3);
    EXPECT_EQ(player->itemPresses(), 1);
    const auto [boom, destroy] =
        std::pair{MMDataManager::Instance().TimesBoom(), MMDataManager::Instance().TimesDestroy()};
    EXPECT_EQ(boom + destroy, ic.boom + ic.destroy - 1);
    g.game.StepUntil([&] { return g.shooter->FlyingMarble() != nullptr; }, 60 * 3);
    ASSERT_NE(g.shooter->FlyingMarble(), nullptr);
    EXPECT_EQ(g.shooter->FlyingMarble()->Data().ColorIndex(), ic.loaded);
  }
}

}  // namespace
}  // namespace game_test
