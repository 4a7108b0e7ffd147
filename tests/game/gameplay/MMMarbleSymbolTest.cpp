/*
 * Checks the symbol drawn over a marble: its picture, its draw order, its upright stance and when
 * it is hidden. The symbol sits on a child object and takes its state from the parent marble when
 * a frame runs, so each change to the marble is followed by a step before the checks. Whether
 * symbols are used at all comes from a setting in the data manager, which is shared by the whole
 * process and therefore reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MARMarble.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMMarbleSprite.h"
#include "game/gameplay/MMMarbleSymbol.h"
#include "game/gameplay/UIColor.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

class MMMarbleSymbolTest : public ::testing::Test {
 protected:
  // The driver is built from the engine, so the engine must stay declared before it. Resetting on
  // both sides keeps a setting switched on by one test from reaching the next.
  MMMarbleSymbolTest() : driver(engine) { MMDataManager::ResetInstanceForTests(); }
  ~MMMarbleSymbolTest() override { MMDataManager::ResetInstanceForTests(); }

  /// A marble's insertion copy with the symbol child, as the templates build it.
  MMMarbleSymbol& MakeMarble() {
    marble = &engine.CreateObject("MarbleSprite");
    marbleRenderer = &marble->AddComponent<engine::SpriteRenderer>();
    // Any known order would do; the symbol is expected one above it, at 202.
    marbleRenderer->SetSortingOrder(201);
    copy = &marble->AddComponent<MMMarbleSprite>();
    engine::GameObject& child = engine.CreateObject("Symbol");
    child.transform().SetParent(&marble->transform(), false);
    symbolRenderer = &child.AddComponent<engine::SpriteRenderer>();
    auto& symbol = child.AddComponent<MMMarbleSymbol>();
    auto image = std::make_shared<engine::Image>();
    image->width = image->height = 2;
    image->rgba.assign(16, 255);
    // One sprite for each basic colour, indexed by UIColor. Special marbles such as Boom have no
    // entry to show.
    for (int i = 0; i <= static_cast<int>(UIColor::VIOLET); ++i) {
      symbol.Sprites.push_back(engine::Sprite::FromImage(image));
    }
    return symbol;
  }

  engine::Engine engine{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  engine::test::FrameDriver driver;
  engine::GameObject* marble = nullptr;
  engine::SpriteRenderer* marbleRenderer = nullptr;
  MMMarbleSprite* copy = nullptr;
  engine::SpriteRenderer* symbolRenderer = nullptr;
};

TEST_F(MMMarbleSymbolTest, FollowsTheMarbleColourStaysUprightAndAboveAndHidesWithIt) {
  // Has to be set before the first frame, because a symbol that starts with the setting off
  // switches its own object off.
  MMDataManager::Instance().setMarbleSymbols(true);
  MMMarbleSymbol& symbol = MakeMarble();
  marbleRenderer->SetSprite(symbol.Sprites[0]);  // the marble's own picture stands in

  copy->Data(MARMarble(MARMarbleColor::Blue));
  driver.Step();
  EXPECT_EQ(symbol.shownColor(), MARMarbleColor::Blue);
  EXPECT_EQ(symbolRenderer->sprite(), symbol.Sprites[static_cast<int>(UIColor::BLUE)]);
  EXPECT_TRUE(symbolRenderer->enabled());
  EXPECT_EQ(symbolRenderer->sortingOrder(), 202);

  // The colour changes (a swap, a colour change item): the symbol follows on the next frame.
  copy->Data(MARMarble(MARMarbleColor::Violet));
  // Turning the parent by 90 degrees would carry the child's up axis round to the side; the symbol
  // must undo this so that up stays (0, 1).
  marble->transform().SetLocalAngleZ(90.0f);
  driver.Step();
  EXPECT_EQ(symbolRenderer->sprite(), symbol.Sprites[static_cast<int>(UIColor::VIOLET)]);
  const engine::Vec3 up = symbol.transform().up();
  EXPECT_NEAR(up.x, 0.0f, 1e-5f);
  EXPECT_NEAR(up.y, 1.0f, 1e-5f);

  // Special marbles carry their own pictures; a hidden marble hides its symbol.
  copy->Data(MARMarble(MARMarbleColor::Boom));
  driver.Step();
  EXPECT_FALSE(symbolRenderer->enabled());
  copy->Data(MARMarble(MARMarbleColor::Red));
  // The marble is Red again here, which does have a symbol, so the symbol can be hidden only
  // because the marble's renderer is off.
  marbleRenderer->SetEnabled(false);
  driver.Step();
  EXPECT_FALSE(symbolRenderer->enabled());
  marbleRenderer->SetEnabled(true);
  driver.Step();
  EXPECT_TRUE(symbolRenderer->enabled());
  EXPECT_EQ(symbolRenderer->sprite(), symbol.Sprites[static_cast<int>(UIColor::RED)]);
}

TEST_F(MMMarbleSymbolTest, IsSwitchedOffWithTheSettingOff) {
  ASSERT_FALSE(MMDataManager::Instance().getMarbleSymbols());  // off by default
  MMMarbleSymbol& symbol = MakeMarble();
  copy->Data(MARMarble(MARMarbleColor::Blue));
  driver.Step();
  EXPECT_FALSE(symbol.gameObject().activeSelf());
  // The colour was set before the step, so an empty sprite shows that the symbol never took it up.
  EXPECT_EQ(symbolRenderer->sprite(), nullptr);
}

}  // namespace
}  // namespace ZOLT::MARBLE
