/*
 * Checks that giving a marble record to the sprite component shows the resource holder's sprite
 * for that colour, and that a colour without a sprite leaves the picture alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MARMarble.h"
#include "game/data/MMResouces.h"
#include "game/gameplay/MMMarbleSprite.h"
#include "game/gameplay/UIColor.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMMarbleSpriteTest, ShowsTheHolderSpriteOfTheRecordColourAndKeepsItsPictureWithoutOne) {
  engine::Engine engine(engine::Engine::Options{1, TEST_CONTENT_DIR, ""});
  auto image = std::make_shared<engine::Image>();
  image->width = image->height = 2;
  // Two by two pixels of four bytes each make 16 bytes.
  image->rgba.assign(16, 255);
  auto& resources = engine.CreateObject("Resources").AddComponent<MMResouces>();
  // The list is indexed by UIColor, so it needs an entry for each value up to VIOLET.
  for (int i = 0; i <= static_cast<int>(UIColor::VIOLET); ++i) {
    resources.UIMarbles.push_back(engine::Sprite::FromImage(image));
  }
  auto& obj = engine.CreateObject("MarbleSprite");
  auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
  auto& copy = obj.AddComponent<MMMarbleSprite>();

  const MARMarble blue(MARMarbleColor::Blue);
  copy.Data(blue);
  EXPECT_EQ(copy.Data(), blue);
  // The sprites come from one image, so it is the sprite itself that tells the colours apart. The
  // record's MARMarbleColor has to be mapped to the matching UIColor index.
  EXPECT_EQ(renderer.sprite(), resources.UIMarbles[static_cast<int>(UIColor::BLUE)]);

  // The holder has no sprite for Boom: the last picture stays.
  copy.Data(MARMarble(MARMarbleColor::Boom));
  EXPECT_EQ(renderer.sprite(), resources.UIMarbles[static_cast<int>(UIColor::BLUE)]);
}

}  // namespace
}  // namespace ZOLT::MARBLE
