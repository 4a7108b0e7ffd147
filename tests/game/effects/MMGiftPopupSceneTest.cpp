// The gift popup in the two game scenes as packed: a win, a box on the result screen, the
// popup on that box with a stored prize, and the result buttons once it has closed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMHowPlayAdventure.h"
#include "game/adventure/MMResultAdventure.h"
#include "game/content/CipherSettings.h"
#include "game/data/MMDataManager.h"
#include "game/dev/MMAutoPlayerMenu.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMPopupClamGift.h"
#include "game/economy/MMRewards.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/gameplay/MMMablesController.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/game/content/PackedGameContent.h"
#include "tests/game/content/StartupTestUtil.h"
#include "tests/game/economy/ScriptedAdNetwork.h"

namespace ZOLT::MARBLE {
namespace {

class MMGiftPopupSceneTest : public ::testing::Test {
 protected:
  MMGiftPopupSceneTest() {
    CORE::CipherSettings::ResetInstanceForTests();
    startup_test::ResetRun();
    MMRewards::ResetForTests();
    MMAdsManager::ResetInstanceForTests();
    engine::Screen::SetSize(540, 960);
    RegisterGameComponents(engine_.registry());
    engine::RegisterSdlAssetFactories(engine_.assets());
    engine::RegisterSdlAudioFactories(engine_.assets());
    engine_.AddSystem(&events_);
  }
  ~MMGiftPopupSceneTest() override {
    engine_.RemoveSystem(&events_);
    MMAdsManager::ResetInstanceForTests();
    MMRewards::ResetForTests();
    startup_test::ResetRun();
    CORE::CipherSettings::ResetInstanceForTests();
  }

  /// Starts the game as the program does and opens `scene` on level `level`.
  void Open(const std::string& scene, int level) {
    ASSERT_TRUE(std::filesystem::exists(game_test::GameContent() / "bundles"))
        << "build the content target first";
    std::string error;
    ASSERT_TRUE(engine_.scenes().LoadSceneNow("SceneFlash", &error)) << error;
    startup_test::StepUntilScene(engine_, frames_, "MenuScene", 600);
    ASSERT_EQ(engine_.scenes().activeSceneName(), "MenuScene");
    MMDataManager::Instance().LevelMain(level);
    ASSERT_TRUE(engine_.scenes().LoadSceneNow(scene, &error)) << error;
    frames_.Step();
  }

  void WinAndTakeTheFirstBox(const std::string& scene, int level, bool adventure);

  /// Opens the classic win screen of level 3 as the controller does.
  void Win() {
    Open("SceneGame", 3);
    MMMablesController* controller = MMMablesController::CurrentInstance();
    ASSERT_NE(controller, nullptr);
    controller->IsEndGame = true;
    controller->PopupResult->WinGame(3);
    controller->PopupResult->_resultWin->Show(1000, 3, 3);
  }

  /// Lets the built-in player's gift taps through, one every half second, for `frames` frames,
  /// and ends each video shown as `watched`; the names of the buttons it tapped.
  std::vector<std::string> PlayTheGift(int frames, bool watched) {
    MMAutoPlayerMenu player;
    std::vector<std::string> tapped;
    for (int frame = 0; frame < frames; ++frame) {
      frames_.Step();
      if (network_->videosShown > videosEnded_) {
        ++videosEnded_;
        network_->FinishVideo(watched);
      }
      if (frame % 30 != 0) continue;
      const std::optional<engine::Vec2> tap = player._GiftTap(engine_);
      if (!tap) continue;
      engine::GameObject* hit = events_.RaycastUi(*tap);
      while (hit && !hit->GetComponent<engine::ui::Button>()) {
        hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr;
      }
      if (!hit) {
        ADD_FAILURE() << "a tap that reaches no button";
        continue;
      }
      tapped.push_back(hit->name());
      hit->GetComponent<engine::ui::Button>()->onClick().Invoke();
    }
    return tapped;
  }

  bool Shown(const std::string& name) const {
    const engine::GameObject* obj = engine_.Find(name);
    return obj != nullptr && obj->activeInHierarchy();
  }

  content_test::TempDir data_;
  engine::Engine engine_{
      engine::Engine::Options{5, game_test::GameContent().string(), data_.path().string()}};
  engine::Application app_{engine_};
  engine::test::FrameDriver frames_{engine_};
  engine::EventSystem events_{engine_};
  std::shared_ptr<test::ScriptedAdNetwork> network_ = std::make_shared<test::ScriptedAdNetwork>();
  int videosEnded_ = 0;
};

/// A won game on `level` of `scene`, the first box of its result screen, the popup on it
/// with a stored prize, and the result buttons once the countdown has closed it.
void MMGiftPopupSceneTest::WinAndTakeTheFirstBox(const std::string& scene, int level,
                                                 bool adventure) {
  Open(scene, level);
  // An adventure level holds time until its law's panel is closed.
  if (auto* howPlay = engine_.FindObjectOfType<MMHowPlayAdventure>()) howPlay->_BtnBegin();
  MMMablesController* controller = MMMablesController::CurrentInstance();
  ASSERT_NE(controller, nullptr);
  MMPopupResultControll* result = controller->PopupResult;
  ASSERT_NE(result, nullptr);
  // The end of a won game, as the controller shows it.
  controller->IsEndGame = true;
  result->WinGame(level);
  MMPopupGameResult* win = adventure ? result->_resultAdventureWin : result->_resultWin;
  ASSERT_NE(win, nullptr);
  win->Show(1000, 3, level);
  ASSERT_NE(win->_clamGift, nullptr);
  frames_.Step(60);

  engine::GameObject* box = engine_.Find("BtnGift");
  ASSERT_NE(box, nullptr);
  box->GetComponent<engine::ui::Button>()->onClick().Invoke();
  frames_.Step(60);  // 1 s of the 1.5 s before the popup
  EXPECT_FALSE(Shown("PopupClamGift"));
  frames_.Step(40);
  ASSERT_TRUE(Shown("PopupClamGift"));
  const MMPopupClamGift& popup = *win->_clamGift;
  EXPECT_EQ(popup._levelCurent, level);
  EXPECT_TRUE(popup._gift1->GetBool("Open"));
  ASSERT_EQ(MMRewards::Granted().size(), 1u);
  EXPECT_EQ(MMRewards::Granted()[0].source, MMRewards::Source::Gift);
  EXPECT_EQ(popup._textGift->text(), "+ " + std::to_string(MMRewards::Granted()[0].amount));
  // No ad network here: the two other boxes are greyed at once.
  EXPECT_TRUE(popup._gift2->GetBool("Ide"));
  EXPECT_TRUE(popup._gift3->GetBool("Ide"));
  // The adventure screen shows its buttons at the pick, under the popup; the classic one
  // waits for the popup to close.
  EXPECT_EQ(Shown("BtnNext"), adventure);

  frames_.Step(60 * 5 + 30);
  EXPECT_FALSE(Shown("PopupClamGift"));
  EXPECT_TRUE(Shown("BtnNext"));
  EXPECT_EQ(MMRewards::Granted().size(), 1u);
}

TEST_F(MMGiftPopupSceneTest, ClassicWin) {
  WinAndTakeTheFirstBox("SceneGame", 3, false);
}

TEST_F(MMGiftPopupSceneTest, AdventureWin) {
  WinAndTakeTheFirstBox("SceneAdventure", 9, true);
}

TEST_F(MMGiftPopupSceneTest, TheBuiltInPlayerWatchesTheOfferedVideoForASecondBox) {
  MMAdsManager::SetNetwork(network_);
  Win();
  const std::vector<std::string> tapped = PlayTheGift(60 * 12, true);
  EXPECT_EQ(tapped, (std::vector<std::string>{"BtnGift", "BtnClamGift2", "BtnWatchGiftAds",
                                              "BtnClamGift2"}));
  EXPECT_EQ(network_->lastPlacement, "gift");
  EXPECT_EQ(MMRewards::Granted().size(), 2u);
  EXPECT_FALSE(Shown("PopupClamGift"));
  EXPECT_TRUE(Shown("BtnNext"));
}

TEST_F(MMGiftPopupSceneTest, TheBuiltInPlayerLeavesItToTheCountdownWithoutAVideo) {
  Win();
  const std::vector<std::string> tapped = PlayTheGift(60 * 9, true);
  EXPECT_EQ(tapped, std::vector<std::string>{"BtnGift"});
  EXPECT_EQ(MMRewards::Granted().size(), 1u);
  EXPECT_TRUE(Shown("BtnNext"));
}

}  // namespace
}  // namespace ZOLT::MARBLE
