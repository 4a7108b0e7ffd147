/*
 * Tests how the game's backdrops, a fill gauge and a star strip pick and size what they show. Each
 * test builds its objects in code, gives the component under test made-up sprites, and then reads
 * the renderer, the image or the active flags. The level tests put the current level in the data
 * manager before the component chooses, against a catalogue of made-up levels. Components that
 * work over time are driven by the frame driver, so the seconds in the tests are counted in
 * frames, 60 to a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMBGAdventureController.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/effects/MMRollIma.h"
#include "game/effects/MMScaleBGTutorial.h"
#include "game/effects/MMScaleBackGround.h"
#include "game/effects/MMScaleBackGroundGameplay.h"
#include "game/effects/MMStarChild.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/effects/ScreensTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

// Every call makes a separate sprite, so comparing pointers tells which field a component used
// although all the pictures look alike.
std::shared_ptr<engine::Sprite> Picture() {
  auto image = std::make_shared<engine::Image>();
  image->width = 4;
  image->height = 4;
  // 4 x 4 pixels of 4 bytes each make 64 bytes, and 255 in each gives opaque white.
  image->rgba.assign(64, 255);
  return engine::Sprite::FromImage(image);
}

class MMBackgroundTest : public ::testing::Test {
 protected:
  // The managers are singletons that outlive a test, so they are reset on both sides of it. The
  // constructor body runs once the engine exists and the destructor body before it goes, so both
  // resets happen with a live engine.
  MMBackgroundTest() { Reset(); }
  ~MMBackgroundTest() override { Reset(); }
  static void Reset() {
    MMDataManager::ResetInstanceForTests();
    MMReadDataJson::ResetInstanceForTests();
    MMLevelManager::ResetInstanceForTests();
  }
  // A group that starts inactive and is later found active was switched on by the code under test.
  // For a component's own object it also leaves time to fill the fields before it wakes.
  engine::GameObject& Hidden(const std::string& name) {
    engine::GameObject& obj = engine_.CreateObject(name);
    obj.SetActive(false);
    return obj;
  }

  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  // Has to stay below engine_, as it is built from a reference to it.
  engine::test::FrameDriver frames_{engine_};
};

TEST_F(MMBackgroundTest, ClassicBackgroundFollowsTheLevel) {
  using C = MMScaleBackGroundGameplay::Choice;
  struct Case {
    int level;
    C choice;
    const char* decorations;  // the group shown: "v1", "green" or "orange"
  };
  // Brown has no decorations of its own: levels 150 and 199 show the green group.
  const std::vector<Case> cases = {{0, C::Classic, "v1"},    {99, C::Classic, "v1"},
                                   {100, C::Green, "green"}, {102, C::Orange, "orange"},
                                   {150, C::Brown, "green"}, {197, C::Green, "green"},
                                   {199, C::Brown, "green"}, {200, C::Orange, "orange"},
                                   {250, C::Classic, "v1"}};  // beyond the catalogue: level 0
  // Large enough for level 200 and too small for 250, which the last case relies on.
  screens_test::InitCatalogue(210);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MMDataManager::Instance().LevelMain(c.level);
    engine::GameObject& obj = Hidden("Background");
    auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
    auto& bg = obj.AddComponent<MMScaleBackGroundGameplay>();
    bg._bgClassicv1 = Picture();
    bg._bgClassicV2_Green = Picture();
    bg._bgClassicV2_Brown = Picture();
    bg._bgClassicV2_Orange = Picture();
    // Only the background is destroyed after a round, so groups of the same names pile up in the
    // engine. The checks therefore use these pointers and not a lookup by name.
    bg._treev1_1 = &Hidden("v1");
    bg._treev2_1 = &Hidden("green");
    bg._treev2_5 = &Hidden("orange");
    // Comes after all the fields are set. No frame is stepped before the checks, so the choice
    // must be made during activation.
    obj.SetActive(true);

    // The order must follow the numeric values of Choice, because the expected choice is cast to
    // an index.
    const std::shared_ptr<engine::Sprite> expected[] = {
        bg._bgClassicv1, bg._bgClassicV2_Green, bg._bgClassicV2_Brown, bg._bgClassicV2_Orange};
    EXPECT_EQ(renderer.sprite(), expected[static_cast<int>(c.choice)]);
    for (engine::GameObject* group : {bg._treev1_1, bg._treev2_1, bg._treev2_5}) {
      EXPECT_EQ(group->activeSelf(), group->name() == c.decorations) << group->name();
    }
    engine_.Destroy(obj);
    frames_.Step();
  }
}

TEST_F(MMBackgroundTest, GameBackgroundCyclesFromLevel101AndFallsBackToTheDefault) {
  struct Case {
    int level;
    int pictures;  // entries of the background list
    int background;
    const char* road;
    const char* decorations;
  };
  // From 101 to 104 the picture is the level less 100, so 103 gives index 3. With three pictures
  // the last index is 2, and the same level falls back to picture 0 with the default road and
  // decorations. Picture 3 mixes the desert road with the green group.
  const std::vector<Case> cases = {
      {5, 5, 0, "default", "default"},   {100, 5, 0, "default", "default"},
      {101, 5, 1, "desert", "desert"},   {102, 5, 2, "green", "green"},
      {103, 5, 3, "desert", "green"},    {104, 5, 4, "purple", "purple"},
      {103, 3, 0, "default", "default"},  // picture 3 missing
  };
  screens_test::InitCatalogue(120);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " with " << c.pictures << " pictures");
    MMDataManager::Instance().LevelMain(c.level);
    engine::GameObject& obj = engine_.CreateObject("BackGround");
    auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
    auto& bg = obj.AddComponent<MMBGAdventureController>();
    for (int i = 0; i < c.pictures; ++i) bg._listBg.push_back(Picture());
    bg._default2 = &Hidden("default");
    bg._desert = &Hidden("desert");
    bg._green = &Hidden("green");
    bg._purble1 = &Hidden("purple");
    bg._txtBoom = &engine_.CreateObject("Boom").AddComponent<engine::ui::Text>();
    // Starts black so that white can only come from ChangeBG, which is expected to set it for
    // picture 4 alone.
    bg._txtBoom->SetColor(engine::Color::Black());
    // The shader names serve as labels that tell which material came back.
    bg._materialRoadDefault.SetShader("default");
    bg._materialRoadDesert.SetShader("desert");
    bg._materialRoadGreen.SetShader("green");
    bg._materialRoadPurple.SetShader("purple");
    bg._spriteRoadDesert = Picture();

    bg.ChangeBG();
    EXPECT_EQ(renderer.sprite(), bg._listBg[static_cast<std::size_t>(c.background)]);
    EXPECT_EQ(bg.DefaultRoadMaterial()->shader(), c.road);
    EXPECT_EQ(bg.DefaultRoadSprite() == bg._spriteRoadDesert, std::string(c.road) == "desert");
    for (engine::GameObject* group : {bg._default2, bg._desert, bg._green, bg._purble1}) {
      EXPECT_EQ(group->activeSelf(), group->name() == c.decorations) << group->name();
    }
    EXPECT_EQ(bg._txtBoom->color() == engine::Color::White(), c.background == 4);
    engine_.Destroy(obj);
    frames_.Step();
  }
}

TEST_F(MMBackgroundTest, BackgroundsFillTheViewAgainAfterAResize) {
  engine::GameObject& cam = engine_.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>().SetOrthographicSize(5.0f);
  screens_test::InitCatalogue(1);
  const std::shared_ptr<engine::Sprite> picture = Picture();
  const engine::Vec2 size = picture->worldSize();
  using Add = void (*)(engine::GameObject&, const std::shared_ptr<engine::Sprite>&);
  // The gameplay scaler chooses its own picture, so it is handed the same one; otherwise the size
  // used for the expected scale would not match.
  const std::pair<const char*, Add> scalers[] = {
      {"MMScaleBackGround",
       [](engine::GameObject& o, const auto&) { o.AddComponent<MMScaleBackGround>(); }},
      {"MMScaleBGTutorial",
       [](engine::GameObject& o, const auto&) { o.AddComponent<MMScaleBGTutorial>(); }},
      {"MMScaleBackGroundGameplay",
       [](engine::GameObject& o, const auto& p) {
         o.AddComponent<MMScaleBackGroundGameplay>()._bgClassicv1 = p;
       }},
  };
  for (const auto& [name, add] : scalers) {
    SCOPED_TRACE(name);
    // The screen size is shared state, and the round before left it at 1080 x 2400.
    engine::Screen::SetSize(540, 960);
    engine::GameObject& obj = engine_.CreateObject("Background");
    obj.AddComponent<engine::SpriteRenderer>().SetSprite(picture);
    add(obj, picture);
    frames_.Step();
    EXPECT_FLOAT_EQ(obj.transform().localScale().x,
                    MMScaleBackGround::FitScale(5.0f, 540, 960, size).x);

    // Width to height goes from 0.5625 to 0.45, so the shape of the view changes and not only its
    // pixel count.
    engine::Screen::SetSize(1080, 2400);
    engine_.SendAppEvent(engine::Engine::AppEvent::ScreenResized);
    frames_.Step();
    const engine::Vec3 fit = MMScaleBackGround::FitScale(5.0f, 1080, 2400, size);
    EXPECT_FLOAT_EQ(obj.transform().localScale().x, fit.x);
    EXPECT_FLOAT_EQ(obj.transform().localScale().y, fit.y);
    engine_.Destroy(obj);
    frames_.Step();
  }
  // The fixture's reset does not cover the screen, so the size is put back by hand.
  engine::Screen::SetSize(540, 960);
}

TEST_F(MMBackgroundTest, GaugeRisesAtAQuarterPerSecondAndDropsAtOnce) {
  engine::GameObject& obj = engine_.CreateObject("Gauge");
  auto& gauge = obj.AddComponent<MMRollIma>();
  gauge.LoadBar = &obj.AddComponent<engine::ui::Image>();
  gauge.LoadBar->SetFillAmount(0.2f);

  // The target is 80 / 100 = 0.8. From 0.2 at 0.25 a second that takes 2.4 s: after 2.3 s the bar
  // is near 0.775, and after 2.5 s it must have stopped exactly at 0.8.
  gauge._RollImaRight(80.0f, 100.0f);
  frames_.Step(60 * 2 + 18);  // 2.3 s
  EXPECT_LT(gauge.LoadBar->fillAmount(), 0.8f);
  EXPECT_GT(gauge.LoadBar->fillAmount(), 0.7f);
  frames_.Step(12);  // 2.5 s
  EXPECT_FLOAT_EQ(gauge.LoadBar->fillAmount(), 0.8f);

  // A target below the present fill needs a single frame, with no gradual fall.
  gauge._RollImaRight(10.0f, 100.0f);
  frames_.Step();
  EXPECT_FLOAT_EQ(gauge.LoadBar->fillAmount(), 0.1f);
  gauge._RollImaRight(150.0f, 100.0f);  // capped at the limit
  // From 0.1 to 1.0 takes 3.6 s, so 5 s also shows that the bar stops at full.
  frames_.Step(60 * 5);
  EXPECT_FLOAT_EQ(gauge.LoadBar->fillAmount(), 1.0f);

  // Takes effect within the call, with no frame stepped: 30 of 100 off the full bar leaves 0.7.
  gauge._RollImaLeft(30.0f, 100.0f);
  EXPECT_FLOAT_EQ(gauge.LoadBar->fillAmount(), 0.7f);
  // More than the limit ends at 0, not at a negative fill.
  gauge._RollImaLeft(130.0f, 100.0f);
  EXPECT_FLOAT_EQ(gauge.LoadBar->fillAmount(), 0.0f);
  gauge._RollImaLeft(1.0f, 0.0f);  // no limit: empty, not a division by zero
  EXPECT_FLOAT_EQ(gauge.LoadBar->fillAmount(), 0.0f);
}

TEST_F(MMBackgroundTest, StarStripShowsThePictureOfItsCount) {
  engine::GameObject& obj = engine_.CreateObject("Stars");
  auto& image = obj.AddComponent<engine::ui::Image>();
  auto& stars = obj.AddComponent<MMStarChild>();
  stars._0star = Picture();
  stars._1star = Picture();
  stars._2star = Picture();
  stars._3star = Picture();
  // The 5 is no valid count and must give the picture for no stars.
  const std::vector<std::pair<int, std::shared_ptr<engine::Sprite>>> cases = {{3, stars._3star},
                                                                              {2, stars._2star},
                                                                              {1, stars._1star},
                                                                              {0, stars._0star},
                                                                              {5, stars._0star}};
  for (const auto& [count, picture] : cases) {
    SCOPED_TRACE(count);
    stars.ChangeStarContainer(static_cast<MMEnumStar>(count));
    EXPECT_EQ(image.sprite(), picture);
    // The component's own sprite field has to change together with the image.
    EXPECT_EQ(stars.sprite, picture);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
