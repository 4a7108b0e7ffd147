/*
 * Starts the built game in a test and steps it from the start-up scene to the menu. A derived test
 * calls ReachMenu first, then finds objects with Child and clicks them with Press, stepping
 * frames_ for whatever needs time. Global state is reset on both sides of each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/content/CipherSettings.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/game/content/PackedGameContent.h"
#include "tests/game/content/StartupTestUtil.h"

namespace ZOLT::MARBLE {

/// The game's own built content on a fresh data folder, launched headless from the start-up
/// scene: for tests that play the real menu's popups as a player reaches them.
class LaunchedMenuFixture : public ::testing::Test {
 protected:
  LaunchedMenuFixture() {
    CORE::CipherSettings::ResetInstanceForTests();
    startup_test::ResetRun();
    RegisterGameComponents(engine_.registry());
    engine::RegisterSdlAssetFactories(engine_.assets());
    engine::RegisterSdlAudioFactories(engine_.assets());
  }
  // Runs before the members are destroyed, so the engine is still there during the reset.
  ~LaunchedMenuFixture() override {
    startup_test::ResetRun();
    CORE::CipherSettings::ResetInstanceForTests();
  }

  /// Launches to the menu; false when it does not get there.
  bool ReachMenu() {
    // Also returns false when the content has not been built, so callers must check the result.
    std::string error;
    if (!std::filesystem::exists(game_test::GameContent() / "bundles")) return false;
    if (!engine_.scenes().LoadSceneNow("SceneFlash", &error)) return false;
    startup_test::StepUntilScene(engine_, frames_, "MenuScene", 700);
    frames_.Step();
    return engine_.scenes().activeSceneName() == "MenuScene";
  }

  // Invokes the click handler directly, without a pointer or a check of interactable. A failed
  // ASSERT leaves Press, not the calling test.
  static void Press(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy()) << button->name();
    auto* b = button->GetComponent<engine::ui::Button>();
    ASSERT_NE(b, nullptr) << button->name();
    b->onClick().Invoke();
  }
  static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::Transform* t = parent->transform().Find(name);
    return t != nullptr ? &t->gameObject() : nullptr;
  }

  // Declared first because the engine is built from its path.
  content_test::TempDir data_;
  engine::Engine engine_{
      engine::Engine::Options{5, game_test::GameContent().string(), data_.path().string()}};
  engine::Application app_{engine_};
  engine::test::FrameDriver frames_{engine_};
};

}  // namespace ZOLT::MARBLE
