#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/SettingsStore.h"
#include "game/content/IOManager.h"
#include "tests/app/ProgramRun.h"
#include "tests/engine/TempDir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
constexpr std::int64_t kSecond = engine::LocalClock::kTicksPerSecond;

fs::path DbusRunSession() {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const fs::path p = fs::path(dir) / "dbus-run-session";
    if (fs::exists(p)) return p;
  }
  return {};
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json Report(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> ProgramArgs(const fs::path& data, const fs::path& report,
                                     const char* clock) {
  return {ROLLAMARBLE_PATH, "--headless",    "--frames",      "120",
          "--data-dir",     data.string(),   "--content-dir", GAME_CONTENT_DIR,
          "--report",       report.string(), "--clock",       clock};
}

// Quitting with 2 lives schedules the lives-full notice; a later run past its time shows it on
// the desktop, here a recording service on a private session bus.
TEST(NotificationsTest, TheLivesFullNoticeOfOneRunIsShownOverDbusByALaterOne) {
  const fs::path session = DbusRunSession();
  if (session.empty()) GTEST_SKIP() << "dbus-run-session is not installed (Debian package dbus)";
  engine::test::TempDir dir{"notify-e2e"};
  const fs::path data = dir.path() / "data";
  const std::int64_t start = engine::TicksFromDate(2024, 5, 1, 12, 0, 0);
  {
    fs::create_directories(data);
    engine::SettingsStore store(data / "settings.db");
    store.SetInt("LIVE", 2);
    store.SetString("LIVE_RECUIT", std::to_string(start - 300 * kSecond));
    // As the game left them: lives below 5 keep the notice due (a key of the game's own form).
    store.SetInt(ZOLT::CORE::IOManager::ScrambleKey("KEY_SAVE_NOTIFY_FULL_LIVE"), 1);
    ASSERT_TRUE(store.Save());
  }
  const fs::path first = dir.path() / "first.json";
  ASSERT_EQ(testing::RunProgram(ProgramArgs(data, first, "2024-05-01T12:00:00"),
                                (dir.path() / "first.log").string()),
            0);
  const nlohmann::json scheduled = Report(first)["notifications"]["scheduled"];
  ASSERT_TRUE(scheduled.contains("CHANNEL_NOTIFY_FULL_LIFE")) << scheduled.dump(2);
  const nlohmann::json& notice = scheduled["CHANNEL_NOTIFY_FULL_LIFE"][0];
  EXPECT_EQ(notice["text"], "Life is full, let's solve some levels!");
  // 3 × 900 − 300 s after the start; the refill goes on during the run's 2 s.
  EXPECT_EQ(notice["fireTime"], "2024-05-01T12:40:00");
  EXPECT_TRUE(scheduled.contains("CHANNEL_NOTIFY_DAILY"));

  const fs::path second = dir.path() / "second.json";
  const fs::path shown = dir.path() / "shown.txt";
  std::vector<std::string> args = {session.string(), "--", NOTIFY_RECORDER_PATH, shown.string(),
                                   "--"};
  for (std::string& a : ProgramArgs(data, second, "2024-05-01T13:00:00"))
    args.push_back(std::move(a));
  ASSERT_EQ(testing::RunProgram(args, (dir.path() / "second.log").string()), 0)
      << ReadAll(dir.path() / "second.log");
  EXPECT_EQ(ReadAll(shown),
            "Rolla Marble 2\tWe miss you!\tLife is full, let's solve some levels!\t"
            "CHANNEL_NOTIFY_FULL_LIFE\n");
  const nlohmann::json report = Report(second)["notifications"];
  EXPECT_EQ(report["delivery"], "dbus");
  ASSERT_EQ(report["delivered"].size(), 1u) << report.dump(2);
  EXPECT_EQ(report["delivered"][0]["via"], "dbus");
  EXPECT_FALSE(report["scheduled"].contains("CHANNEL_NOTIFY_FULL_LIFE")) << "shown once only";
}

}  // namespace
}  // namespace app
