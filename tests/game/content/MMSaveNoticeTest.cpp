/*
 * Checks that the player is told when progress cannot be saved, and only then. Each test gives an
 * engine its own data folder, adds the notice component and steps frames, since the notice appears
 * and goes during frame updates. The result is read from the component and from the engine's
 * report.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Report.h"
#include "engine/core/SettingsStore.h"
#include "game/content/MMSaveNotice.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/TempDir.h"

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;

// A settings file that cannot be opened (a folder in its place) and cannot be saved to.
TEST(MMSaveNoticeTest, TellsOnceForAFewSecondsWhenProgressCannotBeSaved) {
  engine::test::TempDir dir;
  // The inner folder keeps settings.db from being empty, so it cannot be removed like a file or an
  // empty folder.
  fs::create_directories(dir.path() / "settings.db" / "x");
  engine::Engine engine{engine::Engine::Options{1, TEST_CONTENT_DIR, dir.path().string()}};
  engine::RegisterSdlAssetFactories(engine.assets());
  ASSERT_TRUE(engine.settings().CannotSave());
  auto& notice = engine.CreateObject("Notice").AddComponent<MMSaveNotice>();
  engine::test::FrameDriver frames(engine);
  frames.Step(2);
  ASSERT_NE(notice.notice(), nullptr);
  EXPECT_EQ(engine.report().document().value("saveNotice", ""), MMSaveNotice::kText);

  // Seconds become frames at 60 a second, with 2 more as a margin for rounding.
  frames.Step(static_cast<int>(MMSaveNotice::kShownSeconds * 60) + 2);
  EXPECT_EQ(notice.notice(), nullptr) << "the notice goes after a few seconds";
  // Still failing: the player has been told, so nothing shows again this run.
  engine.settings().SetInt("coins", 1);
  // A fresh failure, so the check below covers a repeated one and not just the expired notice.
  EXPECT_FALSE(engine.settings().Save());
  frames.Step(10);
  EXPECT_EQ(notice.notice(), nullptr);
}

TEST(MMSaveNoticeTest, ShowsNothingWhileSavesWork) {
  engine::test::TempDir dir;
  engine::Engine engine{engine::Engine::Options{1, TEST_CONTENT_DIR, dir.path().string()}};
  auto& notice = engine.CreateObject("Notice").AddComponent<MMSaveNotice>();
  engine.settings().SetInt("coins", 1);
  // Saving must really have succeeded, or the missing notice would prove nothing.
  ASSERT_TRUE(engine.settings().Save());
  engine::test::FrameDriver(engine).Step(5);
  EXPECT_EQ(notice.notice(), nullptr);
  EXPECT_FALSE(engine.report().document().contains("saveNotice"));
}

}  // namespace
}  // namespace ZOLT::MARBLE
