// End-to-end runs of the program on the real game content: start-up straight into a game
// (classic or adventure), or from launch through the menus, played by the built-in player or
// by nobody. Slow next to the other app
// tests; run them on their own with --gtest_filter='EndToEnd*' (ctest -R EndToEnd).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LocalClock.h"
#include "engine/core/SettingsStore.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 20000;
// From launch to the menu and past its daily reward popup (claimed by frame 300 when measured).
constexpr int kDailyFrames = 1200;

// NOLINTNEXTLINE(bugprone-exception-escape): its implicit members copy and move numbers and a json
struct GameRun {
  int level = 0;  // negative: from launch, through the menu and the result screens
  int frames = kFrames;
  bool autoplay = false;
  std::uint64_t seed = 1;
  std::string clock;       // --clock, when set
  std::string dataFolder;  // kept for a later run when set; else a fresh one, removed after
  std::string ads;         // the local ad network's mode; empty: the program's default
  int exitCode = -1;
  nlohmann::json report;

  std::string result() const {
    return report.contains("game") ? report["game"].value("result", "?") : "no game";
  }
};

/// Runs the program headless on its own data folder and reads its report.
void Play(GameRun& run) {
  // A fresh folder per run: tests of this file may run at the same time (ctest -j) and play
  // the same level and seed.
  std::string pattern =
      (fs::temp_directory_path() /
       ("rollamarble-e2e-" + std::to_string(run.level) + (run.autoplay ? "-auto" : "-idle") + "-" +
        std::to_string(run.seed) + (run.ads.empty() ? "" : "-" + run.ads) + "-XXXXXX"))
          .string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  const fs::path dir = pattern;
  const std::string report = (dir / "r.json").string();
  const fs::path data = run.dataFolder.empty() ? dir / "data" : fs::path(run.dataFolder);
  std::vector<std::string> args = {ROLLAMARBLE_PATH, "--headless",
                                   "--seed",         std::to_string(run.seed),
                                   "--frames",       std::to_string(run.frames),
                                   "--data-dir",     data.string(),
                                   "--content-dir",  GAME_CONTENT_DIR,
                                   "--report",       report};
  if (run.level >= 0) {
    args.push_back("--level");
    args.push_back(std::to_string(run.level));
  }
  if (run.autoplay) args.push_back("--autoplay");
  if (!run.clock.empty()) {
    args.push_back("--clock");
    args.push_back(run.clock);
  }
  if (!run.ads.empty()) {
    args.push_back("--ads");
    args.push_back(run.ads);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The program's log goes to a file beside the report, not into the test's output.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = (dir / "log.txt").string();
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return;
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(report);
  run.report = nlohmann::json::parse(in, nullptr, false);
  // The copied bundles are large; the log and the report stay for a look after a failure.
  std::error_code ignored;
  if (run.exitCode == 0 && run.report.is_object()) {
    fs::remove_all(dir, ignored);
  } else if (run.dataFolder.empty()) {
    fs::remove_all(data, ignored);
  }
}

/// Every run at once: each is one single-threaded process.
void PlayAll(std::vector<GameRun>& runs) {
  std::vector<std::thread> threads;
  for (GameRun& run : runs) threads.emplace_back([&run] { Play(run); });
  for (std::thread& t : threads) t.join();
}

TEST(EndToEndTest, BuiltInPlayerWinsTheFirstLevelAndAnIdleGameIsLost) {
  std::vector<GameRun> runs(2);
  runs[0].autoplay = true;
  // Nobody closes the first level's how-to-play, which holds time, so the idle game is the second.
  runs[1].level = 1;
  PlayAll(runs);

  const GameRun& played = runs[0];
  ASSERT_EQ(played.exitCode, 0);
  ASSERT_TRUE(played.report.contains("game")) << played.report.dump(2);
  const nlohmann::json& won = played.report["game"];
  EXPECT_EQ(won["result"], "win") << won.dump(2);
  EXPECT_EQ(won["level"], 0);
  EXPECT_GE(won["stars"].get<int>(), 1);
  EXPECT_LE(won["stars"].get<int>(), 3);
  EXPECT_GT(won["shots"].get<int>(), 0);
  EXPECT_GT(won["groups_exploded"].get<int>(), 0);
  EXPECT_GT(won["score"].get<int>(), 0);
  EXPECT_GT(won["frames"].get<int>(), 0);
  EXPECT_LE(won["frames"].get<int>(), kFrames);

  const GameRun& idle = runs[1];
  ASSERT_EQ(idle.exitCode, 0);
  ASSERT_TRUE(idle.report.contains("game")) << idle.report.dump(2);
  const nlohmann::json& lost = idle.report["game"];
  EXPECT_EQ(lost["result"], "lose") << lost.dump(2);
  EXPECT_EQ(lost["shots"], 0);
  EXPECT_EQ(lost["stars"], 0);
  // The whole chain runs into the hole, each marble playing its sound: the game's loudest
  // moment.
  const nlohmann::json& audio = idle.report["audio"];
  EXPECT_GT(audio["clips"].value("hole", 0), 10) << audio.dump(2);
  EXPECT_EQ(audio["maxCopies"], 3);
  EXPECT_LT(audio["peakSummed"].get<double>(), 1.0) << "even a mixer without a limiter";
  EXPECT_LT(audio["peak"].get<double>(), 1.0);
}

TEST(EndToEndTest, BuiltInPlayerWinsAtLeastEightOfTheFirstTenLevels) {
  std::vector<GameRun> runs(10);
  for (int level = 0; level < 10; ++level) {
    runs[static_cast<std::size_t>(level)].level = level;
    runs[static_cast<std::size_t>(level)].autoplay = true;
    runs[static_cast<std::size_t>(level)].seed = static_cast<std::uint64_t>(level) + 1;
  }
  PlayAll(runs);

  int wins = 0;
  std::ostringstream results;
  for (const GameRun& run : runs) {
    EXPECT_EQ(run.exitCode, 0) << "level " << run.level;
    if (run.report.contains("game")) {
      EXPECT_EQ(run.report["game"]["level"], run.level);
    }
    if (run.result() == "win") ++wins;
    results << "level " << run.level << ": " << run.result() << "\n";
  }
  EXPECT_GE(wins, 8) << results.str();
}

TEST(EndToEndTest, BuiltInPlayerWinsTheAdventureLevelsByTheirLaws) {
  struct Expect {
    int level;
    const char* law;
  };
  const Expect expected[] = {{9, "RED_LAW"},    {19, "TIME_LAW"},          {29, "BLUE_GREEN_LAW"},
                             {39, "SCORE_LAW"}, {49, "YELLOW_ORANGE_LAW"}, {59, "SCORE_BOSS_LAW"}};
  std::vector<GameRun> runs(std::size(expected));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].level = expected[i].level;
    runs[i].autoplay = true;
    runs[i].frames = 30000;
  }
  PlayAll(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const GameRun& run = runs[i];
    SCOPED_TRACE("level " + std::to_string(run.level));
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.report.contains("game")) << run.report.dump(2);
    const nlohmann::json& game = run.report["game"];
    EXPECT_EQ(run.report["scene"], "SceneAdventure");
    EXPECT_EQ(game["level"], run.level);
    EXPECT_EQ(game["law"], expected[i].law);
    EXPECT_EQ(game["result"], "win") << game.dump(2);
    EXPECT_EQ(game["stars"], 3);
    if (run.level == 29) {
      EXPECT_EQ(game["law_target"], 11);
    }
  }
}

TEST(EndToEndTest, FromLaunchTheBuiltInPlayerPassesTheAdventureLevelsByTheMap) {
  GameRun run;
  run.level = -1;
  run.autoplay = true;
  run.frames = 90000;
  Play(run);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.report.contains("player")) << run.report.dump(2);
  const nlohmann::json& player = run.report["player"];
  EXPECT_GE(player["HightMapClassic"].get<int>(), 20) << run.report.dump(2);
  EXPECT_EQ(player["stars"][9], 3) << player.dump();
  EXPECT_EQ(player["stars"][19], 3) << player.dump();
}

TEST(EndToEndTest, FromLaunchTheBuiltInPlayerPlaysTheOfferedItemTutorialAndGoesOn) {
  // Through the first level's how-to-play pages and on; the first win of level 9 offers the
  // Destroy tutorial, which the player plays before it goes on to level 10.
  GameRun run;
  run.level = -1;
  run.autoplay = true;
  run.frames = 80000;
  Play(run);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(run.report.contains("player")) << run.report.dump(2);
  const nlohmann::json& player = run.report["player"];
  EXPECT_GE(player["HightMapClassic"].get<int>(), 12) << player.dump();
  EXPECT_GE(player["stars"][0].get<int>(), 1) << player.dump();
  EXPECT_GE(player["stars"][9].get<int>(), 1) << player.dump();
  ASSERT_TRUE(run.report.contains("tutorial")) << run.report.dump(2);
  const nlohmann::json& tutorials = run.report["tutorial"];
  ASSERT_TRUE(tutorials.is_array()) << tutorials.dump();
  ASSERT_FALSE(tutorials.empty()) << tutorials.dump();
  const nlohmann::json& destroy = tutorials[0];
  EXPECT_EQ(destroy["kind"], 1) << tutorials.dump();
  EXPECT_NE(destroy["result"].get<std::string>().find("YOU WON!"), std::string::npos)
      << tutorials.dump();
  EXPECT_GT(destroy["shots"].get<int>(), 0) << tutorials.dump();
}

int DailyGoldRewards(const GameRun& run) {
  int count = 0;
  if (!run.report.contains("rewards")) return count;
  for (const nlohmann::json& reward : run.report["rewards"]) {
    if (reward.value("source", "") == "daily") {
      EXPECT_EQ(reward, nlohmann::json::parse(R"({"source":"daily","what":"gold","amount":1000})"));
      ++count;
    }
  }
  return count;
}

TEST(EndToEndTest, FromLaunchTheBuiltInPlayerTakesTheDailyGiftOnceADay) {
  // A Thursday evening: the first launch's menu offers the gift and the player claims it; a
  // second launch on the same data that evening is offered nothing.
  std::string pattern = (fs::temp_directory_path() / "rollamarble-e2e-daily-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  GameRun run;
  run.level = -1;
  run.autoplay = true;
  run.frames = kDailyFrames;
  run.clock = "2027-05-06T23:00:00";
  run.dataFolder = (dir / "data").string();
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    run.exitCode = -1;
    run.report = nullptr;
    Play(run);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.report.contains("player")) << run.report.dump(2);
    EXPECT_EQ(DailyGoldRewards(run), launch == 1 ? 1 : 0) << run.report["rewards"].dump();
    EXPECT_EQ(run.report["player"]["DailyReward"], 4);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// Out of lives, play-now opens the shop with the refill offer: the player takes a life for a
// video (or, with no video to show, buys one with gold) and plays on.
TEST(EndToEndTest, FromLaunchWithNoLivesThePlayerGetsALifeAndPlaysOn) {
  std::vector<GameRun> runs(2);
  runs[0].ads = "fill";
  runs[1].ads = "none";
  std::vector<std::string> folders;
  for (GameRun& run : runs) {
    std::string pattern = (fs::temp_directory_path() / "rollamarble-e2e-nolives-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folders.push_back(pattern);
    {
      engine::SettingsStore store(fs::path(pattern) / "data" / "settings.db");
      store.SetInt("LIVE", 0);
      // The refill started at the run's clock: no life comes back by itself in the run.
      store.SetString("LIVE_RECUIT", std::to_string(engine::TicksFromDate(2026, 3, 2, 9, 0, 0)));
      ASSERT_TRUE(store.Save());
    }
    run.dataFolder = (fs::path(pattern) / "data").string();
    run.clock = "2026-03-02T09:00:00";
    run.level = -1;
    run.autoplay = true;
    run.frames = 6000;
  }
  PlayAll(runs);
  for (const GameRun& run : runs) {
    SCOPED_TRACE(run.ads);
    ASSERT_EQ(run.exitCode, 0);
    std::size_t videoLives = 0;
    for (const nlohmann::json& reward : run.report.value("rewards", nlohmann::json::array())) {
      if (reward.value("source", "") == "video" && reward.value("what", "") == "life") ++videoLives;
    }
    EXPECT_EQ(videoLives > 0, run.ads == "fill") << run.report["rewards"].dump();
    EXPECT_TRUE(run.report.contains("game")) << "no game was played";
    EXPECT_NE(run.report["scene"], "MenuScene") << run.report["player"].dump();
  }
  std::error_code ignored;
  for (const std::string& folder : folders) fs::remove_all(folder, ignored);
}

TEST(EndToEndTest, FromLaunchThePlayerGoesOnPastTheAdsWhateverTheNetworkAnswers) {
  // Filled: the banner shows in the menu and the game, and the result screen's interstitial
  // is closed by the player; failing: every interstitial closes at once. Either way the
  // player goes on to the next levels.
  std::vector<GameRun> runs(2);
  runs[0].ads = "fill";
  runs[1].ads = "fail";
  for (GameRun& run : runs) {
    run.level = -1;
    run.autoplay = true;
    run.frames = 12000;
  }
  PlayAll(runs);
  for (const GameRun& run : runs) {
    ASSERT_EQ(run.exitCode, 0) << run.ads;
    ASSERT_TRUE(run.report.contains("ads")) << run.report.dump(2);
    const nlohmann::json& ads = run.report["ads"];
    EXPECT_EQ(ads["mode"], run.ads);
    EXPECT_GE(run.report["player"]["HightMapClassic"].get<int>(), 2) << ads.dump();
    ASSERT_TRUE(ads["interstitial"].contains("result")) << ads.dump();
    const nlohmann::json& result = ads["interstitial"]["result"];
    EXPECT_GE(result["shown"].get<int>(), 1) << ads.dump();
    EXPECT_EQ(result[run.ads == "fill" ? "completed" : "skipped"], result["shown"]) << ads.dump();
    EXPECT_EQ(ads["banner"]["shown"].get<int>() > 0, run.ads == "fill") << ads.dump();
  }
}

TEST(EndToEndTest, WithAStarOnLevel29TheBuiltInPlayerTakesTheFreeSpinOnceADay) {
  std::string pattern = (fs::temp_directory_path() / "rollamarble-e2e-spin-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path data = fs::path(pattern) / "data";

  // A first run wins level 29 (index 28), which unlocks the spin.
  GameRun win;
  win.level = 28;
  win.autoplay = true;
  win.dataFolder = data.string();
  Play(win);
  ASSERT_EQ(win.exitCode, 0);
  ASSERT_EQ(win.result(), "win") << win.report.dump(2);

  // From launch: one spin (its prize some 14 s after it starts), then on to play; not again
  // within the day, and again a day later.
  struct Visit {
    const char* clock;
    std::size_t spins;
    int flagCanSpin;
  };
  const Visit visits[] = {
      {"2026-03-02T09:00:00", 1, 0}, {"2026-03-03T08:59:00", 0, 0}, {"2026-03-03T09:00:30", 1, 0}};
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.clock);
    GameRun menu;
    menu.level = -1;
    menu.autoplay = true;
    menu.frames = 3000;
    menu.clock = visit.clock;
    menu.dataFolder = data.string();
    Play(menu);
    ASSERT_EQ(menu.exitCode, 0);
    // The daily gift is taken on these visits too; only the spin's prizes count here.
    std::size_t spins = 0;
    for (const nlohmann::json& reward : menu.report.value("rewards", nlohmann::json::array())) {
      if (reward.value("source", "") == "spin") ++spins;
    }
    EXPECT_EQ(spins, visit.spins) << menu.report["rewards"].dump();
    EXPECT_EQ(menu.report["player"]["FlagCanSpin"], visit.flagCanSpin);
    EXPECT_NE(menu.report["scene"], "MenuScene") << "the player goes on to play";
  }
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

}  // namespace
}  // namespace app
