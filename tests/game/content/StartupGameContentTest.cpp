// The game's own packaged content, headless: launch to the menu, play now, the loading scene
// and the game scenes: each builds its level.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMHowPlayAdventure.h"
#include "game/adventure/MMResultAdventure.h"
#include "game/adventure/MMarbleAdventureController.h"
#include "game/content/CipherSettings.h"
#include "game/content/MMDownLoadSceneManager.h"
#include "game/content/MMLoadScene.h"
#include "game/content/StartupError.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMMablesController.h"
#include "game/map/MMBtnPlayNow.h"
#include "game/menu/MMSound.h"
#include "game/register_game_components.h"
#include "game/tutorial/MMMablesTutorialController.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/game/content/StartupTestUtil.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

/// The packaged game content the build makes beside the test content (target `content`, a
/// dependency of the game tests).
fs::path GameContent() {
  // The constant must not end in a slash: parent_path() of "out/test-content" is "out", giving
  // "out/content", but of "out/test-content/" it is "out/test-content", which would look one level
  // too deep.
  return fs::path(TEST_CONTENT_DIR).parent_path() / "content";
}

// Runs the packaged game on a real engine with an empty save folder, so each test begins as a new
// player. The run-wide singletons are reset on both sides of a test, because they outlive the
// engine made here.
class StartupGameContentTest : public ::testing::Test {
 protected:
  StartupGameContentTest() {
    // ResetRun() does not cover the cipher settings, so they are reset separately, here and in the
    // destructor.
    CORE::CipherSettings::ResetInstanceForTests();
    startup_test::ResetRun();
    // Scene files name their components by type, so the registry and the asset factories must be
    // filled before the first scene is loaded.
    RegisterGameComponents(engine_.registry());
    engine::RegisterSdlAssetFactories(engine_.assets());
    engine::RegisterSdlAudioFactories(engine_.assets());
  }
  // A destructor's body runs before the members are destroyed, so the singletons let go of their
  // state while the engine is still alive.
  ~StartupGameContentTest() override {
    startup_test::ResetRun();
    CORE::CipherSettings::ResetInstanceForTests();
  }

  int ActiveIcons() const {
    int shown = 0;
    for (const auto& obj : engine_.objects()) {
      // rfind with position 0 can match only at the start of the name: "Icon_3" counts,
      // "BigIcon_3" does not. An icon under an inactive parent is left out too, since the whole
      // chain of parents is considered.
      if (!obj->isDestroyed() && obj->activeInHierarchy() && obj->name().rfind("Icon_", 0) == 0) {
        ++shown;
      }
    }
    return shown;
  }

  // The order of these members matters: the engine takes the folder's path, and the application
  // and the frame driver take the engine. They are destroyed in reverse, so the folder goes last.
  content_test::TempDir data_;
  engine::Engine engine_{engine::Engine::Options{5, GameContent().string(), data_.path().string()}};
  engine::Application app_{engine_};
  engine::test::FrameDriver frames_{engine_};
};

TEST_F(StartupGameContentTest, LaunchReachesTheMenuAndPlayNowOpensTheFirstLevel) {
  ASSERT_TRUE(fs::exists(GameContent() / "bundles")) << "build the content target first";
  std::string error;
  ASSERT_TRUE(engine_.scenes().LoadSceneNow("SceneFlash", &error)) << error;

  // The cap of 300 frames is 5 s at 60 frames a second. The returned count alone cannot tell an
  // arrival from a timeout, so the scene's name is asserted before the count is judged.
  const int toResource = startup_test::StepUntilScene(engine_, frames_, "SceneResource", 300);
  ASSERT_EQ(engine_.scenes().activeSceneName(), "SceneResource") << StartupError::Message();
  EXPECT_GE(toResource, 120);  // the start-up scene waits 2 s after loading the bundles
  // Counting starts again from the resource scene, so the 120 frames expected below do not include
  // the wait of the start-up scene.
  const int toMenu = startup_test::StepUntilScene(engine_, frames_, "MenuScene", 300);
  ASSERT_EQ(engine_.scenes().activeSceneName(), "MenuScene") << StartupError::Message();
  EXPECT_GE(toMenu, 120);  // the splash stays up at least 2 s
  EXPECT_FALSE(StartupError::HasError()) << StartupError::Message();
  // The run-long components came through both scene changes.
  EXPECT_NE(MMDownLoadSceneManager::Instance(), nullptr);
  EXPECT_GT(MMLevelManager::Instance()->MainLevelsCount(), 0);

  frames_.Step();
  auto* playNow = engine_.FindObjectOfType<MMBtnPlayNow>();
  ASSERT_NE(playNow, nullptr);
  ASSERT_NE(playNow->_txtLevelCurrent, nullptr);
  // Level indices start at 0 and the label adds one, so a new player on index 0 sees "1".
  EXPECT_EQ(playNow->_txtLevelCurrent->text(), "Classic level: 1");
  EXPECT_FALSE(playNow->_panelHetLuotchoi->activeSelf());
  // Invoking the button's event, rather than calling the component's Click(), also proves that the
  // packaged scene connects the two.
  playNow->GetComponent<engine::ui::Button>()->onClick().Invoke();

  startup_test::StepUntilScene(engine_, frames_, "LoadScene", 10);
  ASSERT_EQ(engine_.scenes().activeSceneName(), "LoadScene");
  frames_.Step();
  const MMLevel* level = MMLoadScene::LevelToPlay();
  ASSERT_NE(level, nullptr);
  // The loading scene shows one icon for each basic colour the level contains.
  EXPECT_EQ(ActiveIcons(), static_cast<int>(level->GetBasicColorExist().size()));

  startup_test::StepUntilScene(engine_, frames_, "SceneGame", 200);
  ASSERT_EQ(engine_.scenes().activeSceneName(), "SceneGame");
  frames_.Step();
  // The classic game scene builds the level with everything its controller is given.
  MMMablesController* controller = MMMablesController::CurrentInstance();
  ASSERT_NE(controller, nullptr);
  // EXPECT lets one run report every reference the scene fails to fill; ASSERT is kept for
  // pointers that later lines dereference.
  for (const engine::Template* tmpl :
       {controller->FireworkTemplate, controller->LblScoreTemplate, controller->LblBonusTemplate,
        controller->LblCompoTemplate, controller->LblChainTemplate, controller->PusherTemplate,
        controller->LightTemplate, controller->ShooterTemplate, controller->TableShooterTemplate,
        controller->MarblesTemplate}) {
    EXPECT_NE(tmpl, nullptr);
  }
  for (const engine::ui::Text* label : {controller->LblScore, controller->LblHighScore,
                                        controller->TxtLevel, controller->_txt321start}) {
    EXPECT_NE(label, nullptr);
  }
  EXPECT_NE(controller->MarbleManager, nullptr);
  EXPECT_NE(controller->BGRoadController, nullptr);
  EXPECT_NE(controller->_GoldOfPlayer, nullptr);
  ASSERT_NE(controller->PopupResult, nullptr);
  EXPECT_NE(controller->PopupResult->_resultWin, nullptr);
  ASSERT_NE(controller->_panel321, nullptr);
  EXPECT_TRUE(controller->_panel321->activeInHierarchy());
  EXPECT_EQ(controller->TxtLevel->text(), "1");
  EXPECT_FALSE(controller->_Marbles.empty());
  EXPECT_NE(controller->TableShooter, nullptr);
  EXPECT_NE(controller->_tunnelGate, nullptr);  // the map's hole, tagged "star"
  EXPECT_NE(MMSound::getInstance(), nullptr);
  EXPECT_NE(MMPoolParticleManager::SharedInstance, nullptr);

  // The adventure scene is the classic one with the law's display and the how-to-play panel,
  // which holds time until Begin.
  MMDataManager::Instance().LevelMain(9);
  // This load skips the menu and the loading scene, so the level has to be stored beforehand: the
  // 9 set above is the index the controller must report below.
  ASSERT_TRUE(engine_.scenes().LoadSceneNow("SceneAdventure", &error)) << error;
  frames_.Step();
  auto* adventure = MMarbleAdventureController::CurrentAdventureInstance();
  ASSERT_NE(adventure, nullptr);
  EXPECT_EQ(adventure->CurrentLevelIndex, 9);
  EXPECT_NE(adventure->_txtnumberLaw, nullptr);
  EXPECT_NE(adventure->_rollIma, nullptr);
  ASSERT_NE(adventure->PopupResult, nullptr);
  EXPECT_NE(adventure->PopupResult->_resultAdventureWin, nullptr);
  EXPECT_FALSE(adventure->_Marbles.empty());
  EXPECT_NE(engine_.FindObjectOfType<MMHowPlayAdventure>(), nullptr);
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
  // The time scale belongs to the engine's clock, not to the scene. Restoring it here keeps the
  // tutorial's own check for 0 from passing on a value left by this panel.
  engine_.clock().SetTimeScale(1.0f);

  // The tutorial scene plays the Boom tutorial on its own level (no kind was chosen), with
  // time held by the intro panel until Begin.
  ASSERT_TRUE(engine_.scenes().LoadSceneNow("TutorialScene", &error)) << error;
  frames_.Step();
  auto* tutorial = MMMablesTutorialController::CurrentTutorialInstance();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->PlayedKind(), 2);
  ASSERT_NE(tutorial->_currentLvlData, nullptr);
  // Compares addresses: the level played must be the very object the scene assigned, not an equal
  // copy.
  EXPECT_EQ(tutorial->_currentLvlData, tutorial->_boomTutorialLevel);
  EXPECT_FALSE(tutorial->_Marbles.empty());
  EXPECT_NE(tutorial->_PopupTutorialResult, nullptr);
  EXPECT_NE(tutorial->_tunnelGate, nullptr);  // the level's hole, tagged "star"
  EXPECT_NE(engine_.FindWithTag("TutorialScene"), nullptr);
  EXPECT_EQ(engine_.clock().timeScale(), 0.0f);
  engine_.clock().SetTimeScale(1.0f);
}

// Goes through start-up once, to have the bundles and the catalogue in, then opens the game scene
// directly for each level and compares the highest point of its tracks and entry mouths with the
// lower edge of the score strip.
TEST_F(StartupGameContentTest, EveryLevelShowsItsEntryMouthsAndNoTrackUnderTheScoreStrip) {
  std::string error;
  ASSERT_TRUE(engine_.scenes().LoadSceneNow("SceneFlash", &error)) << error;
  // This wait spans both the start-up and the resource scene, hence twice the cap used for either
  // one above.
  startup_test::StepUntilScene(engine_, frames_, "MenuScene", 600);
  ASSERT_EQ(engine_.scenes().activeSceneName(), "MenuScene") << StartupError::Message();
  const int levels = MMLevelManager::Instance()->MainLevelsCount();
  // With no levels the loop would not run and the test would pass without checking anything.
  ASSERT_GT(levels, 0);

  for (int level = 0; level < levels; ++level) {
    MMDataManager::Instance().LevelMain(level);
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("SceneGame", &error)) << error;
    frames_.Step();
    // Fetched again on each pass, since every load builds the scene anew.
    const MMMablesController* controller = MMMablesController::CurrentInstance();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(controller != nullptr && camera != nullptr && controller->_hudStrip != nullptr);
    // The camera looks at the origin: the strip's lower edge in world units.
    const float size = camera->orthographicSize();
    // The strip's height as a fraction of the screen's height, which carries over from pixels to
    // world units.
    const float strip =
        controller->_hudStrip->screenRect().height() / static_cast<float>(engine::Screen::height());
    // The view reaches from +size down to -size, 2 * size in all. With size 10 and a strip of 0.1
    // the edge lies at 10 - 20 * 0.1 = 8.
    const float stripBottom = size - 2.0f * size * strip;
    float top = -1e9f;
    for (int track = 0; track < 2; ++track) {
      // A track without points leaves the top as it is.
      for (const engine::Vec3& p : controller->TrackPoints(track)) top = std::max(top, p.y);
    }
    // A marble centred on the track reaches one radius above it: a point at 7.2 with radius 0.3
    // counts as 7.5. This is added before the mouths are considered, because their sprite bounds
    // already give the drawn edge.
    top += controller->MarblesRadius;
    ASSERT_FALSE(controller->_entryMouths.empty()) << "level index " << level;
    for (const auto& mouth : controller->_entryMouths) {
      ASSERT_NE(mouth.get(), nullptr);
      top = std::max(top, mouth->GetComponent<engine::SpriteRenderer>()->worldBounds().max.y);
    }
    // The 0.01 absorbs rounding: with the edge at 8, a top of 8.005 passes and 8.02 fails. EXPECT
    // lets the remaining levels be checked after one fails.
    EXPECT_LE(top, stripBottom + 0.01f) << "level index " << level;
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
