/*
 * Checks how a background sprite is fitted to an orthographic camera's view and how its picture is
 * chosen. The fixture builds the camera and an object holding both renderer and controller, and
 * the tests call the controller directly without stepping a frame. The fit is read back from the
 * renderer's world bounds, the choice from the sprite it holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/adventure/MMBGAdventureController.h"
#include "game/content/MMDownloadBackGround.h"
#include "game/content/MMDownloadManager.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {
namespace {

class MMBGAdventureControllerTest : public ::testing::Test {
 protected:
  // The size is read before a test changes it: it is global state, and the destructor has to put
  // it back.
  MMBGAdventureControllerTest() : savedScreen_(engine::Screen::width(), engine::Screen::height()) {
    engine::GameObject& cam = engine_.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    camera_ = &cam.AddComponent<engine::Camera>();
    auto image = std::make_shared<engine::Image>();
    image->width = 1080;  // 10.8 x 19.2 world units at 100 pixels per unit
    image->height = 1920;
    image->rgba.assign(static_cast<std::size_t>(image->width) * image->height * 4, 255);
    engine::GameObject& bg = engine_.CreateObject("BackGround");
    renderer_ = &bg.AddComponent<engine::SpriteRenderer>();
    renderer_->SetSprite(engine::Sprite::FromImage(image));
    holder_ = &bg.AddComponent<MMBGAdventureController>();
  }
  ~MMBGAdventureControllerTest() override {
    engine::Screen::SetSize(savedScreen_.first, savedScreen_.second);
  }

  std::pair<int, int> savedScreen_;
  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  engine::Camera* camera_ = nullptr;
  engine::SpriteRenderer* renderer_ = nullptr;
  MMBGAdventureController* holder_ = nullptr;
};

TEST_F(MMBGAdventureControllerTest, BackgroundCoversTheViewWithItsMarginAndRefitsTheSame) {
  struct Case {
    int width, height;
    float halfHeight;
  };
  // Each axis is the view plus 2% of the sprite's own size, so the picture may be stretched. For
  // 1000x1000 at half height 8 the view is 16 x 16 and the sprite must span 16.216 x 16.384; for
  // 540x1200 at 6 it shrinks to 5.616 x 12.384.
  const std::vector<Case> cases = {{1000, 1000, 8.0f}, {1080, 1920, 12.44f}, {540, 1200, 6.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    engine::Screen::SetSize(c.width, c.height);
    camera_->SetOrthographicSize(c.halfHeight);
    holder_->ScaleBackGround();
    const engine::Vec3 first = holder_->transform().localScale();
    holder_->ScaleBackGround();  // called again (another game start) it must not compound
    EXPECT_EQ(holder_->transform().localScale(), first);

    const engine::Bounds drawn = renderer_->worldBounds();
    const float viewWidth = 2.0f * c.halfHeight * c.width / c.height;
    EXPECT_NEAR(drawn.max.x - drawn.min.x, viewWidth + 0.02f * 10.8f, 1e-3f);
    EXPECT_NEAR(drawn.max.y - drawn.min.y, 2.0f * c.halfHeight + 0.02f * 19.2f, 1e-3f);
  }
}

TEST_F(MMBGAdventureControllerTest, NoPictureLeavesTheScaleAlone) {
  renderer_->SetSprite(nullptr);
  // With a scale other than 1, a reset to the default would fail the test too.
  holder_->transform().SetLocalScale(engine::Vec3{2.0f});
  holder_->ScaleBackGround();
  EXPECT_EQ(holder_->transform().localScale(), engine::Vec3{2.0f});
}

TEST_F(MMBGAdventureControllerTest, ADownloadedBackgroundOfTheNumberTakesThePlaceOfTheScenes) {
  MMDataManager::ResetInstanceForTests();
  MMDownloadManager::ResetForTests();
  const auto scenes = renderer_->sprite();
  holder_->_listBg = {scenes};
  holder_->ChangeBG();
  EXPECT_EQ(renderer_->sprite(), scenes);  // no download manager: the scene's own

  // An empty image will do, as only the sprite's identity is compared. It goes under key 0,
  // matching the index of the single entry in _listBg.
  auto downloaded = engine::Sprite::FromImage(std::make_shared<engine::Image>());
  MMDownloadManager::Instance()->dlBackGround().dictionarySprites[0] = downloaded;
  holder_->ChangeBG();
  EXPECT_EQ(renderer_->sprite(), downloaded);
  MMDownloadManager::ResetForTests();
  MMDataManager::ResetInstanceForTests();
}

}  // namespace
}  // namespace ZOLT::MARBLE
