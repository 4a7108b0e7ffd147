/*
 * Drives MMGameTime through the engine's application events and checks what each event leaves
 * behind. Each test builds a HooksSession, which puts a fake clock, stored lives and a stored
 * refill time in place before the hooks exist, then sends Quit, Pause, Resume or focus events
 * through the engine. The results are read back from the data manager, the saved settings, the
 * delay of the last notice and the analytics file. The managers are singletons shared by the
 * tests, so a session resets them both when it starts and when it ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/OnlineServices.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/services/MMGameTime.h"
#include "tests/engine/TempDir.h"

namespace ZOLT::MARBLE {
namespace {

// Ticks are 100 ns long, so ten million of them make a second; the refill and notice times below
// are all converted with this.
constexpr std::int64_t kSecond = 10'000'000;
const std::int64_t kNow = engine::TicksFromDate(2024, 5, 1, 12, 0, 0);

/// A fresh engine at kNow, lives as a previous run left them, the services without an address
/// (the analytics file is the record of what was sent) and the application hooks.
class HooksSession {
 public:
  // The order matters: the managers are reset first, then the stored values are written, and only
  // then is the data manager asked for again, so it starts from these values. The hooks come last,
  // once clock and lives are in place.
  HooksSession(int lives, std::int64_t refillSecondsAgo)
      : engine(engine::Engine::Options{1, "", dir.path().string()}),
        services(Services(dir.path())) {
    engine.SetLocalClock(std::make_shared<engine::FakeLocalClock>(kNow));
    MMDataManager::ResetInstanceForTests();
    MMGamePlayManager::ResetInstanceForTests();
    engine.settings().SetInt("LIVE", lives);
    // The refill start is stored as absolute ticks in text form; 100 seconds ago becomes kNow -
    // 1'000'000'000.
    engine.settings().SetString("LIVE_RECUIT", std::to_string(kNow - refillSecondsAgo * kSecond));
    engine.settings().Save();
    MMDataManager::Instance().NotifyAllLife(lives < MMDataManager::kMaxLive);
    hooks = MMGameTime::Ensure();
  }
  // The body runs before the members are destroyed, so the managers are reset while the engine
  // still exists.
  ~HooksSession() {
    MMDataManager::ResetInstanceForTests();
    MMGamePlayManager::ResetInstanceForTests();
  }

  nlohmann::json Analytics() const { return services.AnalyticsReport(); }
  /// The user property names in the order they were set.
  std::vector<std::string> PropertyOrder() const {
    std::vector<std::string> names;
    std::ifstream in(dir.path() / "analytics.jsonl");
    // The file holds one JSON record per line; records without a "property" key are skipped, and
    // the file order is the order of sending.
    for (std::string line; std::getline(in, line);) {
      const auto record = nlohmann::json::parse(line);
      if (record.contains("property")) names.push_back(record["property"]);
    }
    return names;
  }

  // Members are built in declaration order, and both the engine and the services take their
  // directory from dir, so dir has to stay first.
  engine::test::TempDir dir{"game-time-test"};
  engine::Engine engine;
  engine::OnlineServices services;
  MMGameTime* hooks = nullptr;

 private:
  static engine::OnlineServicesOptions Services(const std::filesystem::path& dataDir) {
    engine::OnlineServicesOptions options;
    options.dataDir = dataDir;
    return options;
  }
};

TEST(MMGameTimeTest, QuitChargesALifeOnlyForARunningGameAndSchedulesTheNotice) {
  struct Case {
    const char* what;
    bool playing;
    int lives;
    std::int64_t refillSecondsAgo;
    int livesAfter;
    std::int64_t noticeSeconds;  // 0: none asked for
  };
  // The delay is the number of missing lives after any charge times 900 s, less the time already
  // waited. With 3 lives in a running game, one is charged, 3 of 5 are missing, and 3 * 900 - 100
  // gives 2600 s.
  const Case cases[] = {
      {"a game with 3 lives", true, 3, 100, 2, 3 * 900 - 100},
      {"no game (menu, tutorial, result screen)", false, 3, 100, 3, 2 * 900 - 100},
      {"a game with no lives left", true, 0, 100, 0, 5 * 900 - 100},
      {"a game with all lives: the refill starts now", true, 5, 0, 4, 900},
      {"a refill already overdue: never sooner than 1 s", false, 4, 1000, 4, 1},
      {"all lives and no game: no notice", false, 5, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HooksSession session(c.lives, c.refillSecondsAgo);
    ASSERT_NE(session.hooks, nullptr);
    // Set only after the session is built, because its constructor resets the manager that holds
    // this flag.
    MMGamePlayManager::getInstance().GamePlaying = c.playing;
    session.engine.SendAppEvent(engine::Engine::AppEvent::Quit);
    EXPECT_EQ(MMDataManager::Instance().Live(), c.livesAfter);
    EXPECT_EQ(session.engine.settings().GetInt("LIVE", -1), c.livesAfter) << "saved at once";
    EXPECT_EQ(session.hooks->lastNoticeTicks(), c.noticeSeconds * kSecond);
    EXPECT_EQ(session.Analytics()["TimeOpenAdd_ShowTime"], 1);
    EXPECT_EQ(session.PropertyOrder(),
              (std::vector<std::string>{"TotalBeginMap", "TotalAllMapLose", "TotalAllMapWin",
                                        "TotalUseItem", "TotalUseItemBoom", "TotalUseItemDestroy",
                                        "TotalUseItemLose", "TotalUSeItemWin"}));
  }
}

TEST(MMGameTimeTest, APauseOrAFocusLossBeforeQuitSendsNoOpenTime) {
  // Both ways of leaving raise flagFocus to 1, and that is what keeps the later Quit from
  // reporting the open time; the eight user properties are still sent.
  for (const bool focusLost : {false, true}) {
    SCOPED_TRACE(focusLost ? "focus lost" : "paused in a game");
    HooksSession session(3, 100);
    if (focusLost) {
      session.engine.SendAppEvent(engine::Engine::AppEvent::FocusLost);
      EXPECT_TRUE(MMGamePlayManager::getInstance().GamePlayNotForcus);
      // No game is running, so no life is charged: 2 lives are missing and the delay is 1700 s.
      EXPECT_EQ(session.hooks->lastNoticeTicks(), (2 * 900 - 100) * kSecond);
    } else {
      session.hooks->_Plus1();
    }
    EXPECT_EQ(session.hooks->flagFocus(), 1);
    session.engine.SendAppEvent(engine::Engine::AppEvent::FocusGained);
    EXPECT_EQ(session.hooks->flagFocus(), 1) << "regaining focus changes nothing";
    session.engine.SendAppEvent(engine::Engine::AppEvent::Quit);
    EXPECT_FALSE(session.Analytics().contains("TimeOpenAdd_ShowTime"));
    EXPECT_EQ(session.PropertyOrder().size(), 8u);
  }
}

TEST(MMGameTimeTest, PausingSchedulesTheNoticeAndTheLastOpenTimeKeepsItsSpacing) {
  HooksSession session(2, 300);
  session.engine.SendAppEvent(engine::Engine::AppEvent::Resume);
  EXPECT_EQ(session.hooks->lastNoticeTicks(), 0) << "resuming schedules nothing";
  session.engine.SendAppEvent(engine::Engine::AppEvent::Pause);
  EXPECT_EQ(session.hooks->lastNoticeTicks(), (3 * 900 - 300) * kSecond);

  // Stamped by a focus loss only when more than _timeSpan (60 s) passed since the last stamp.
  MMDataManager& data = MMDataManager::Instance();
  data.LastOpenNotify(kNow - 30 * kSecond);
  session.engine.SendAppEvent(engine::Engine::AppEvent::FocusLost);
  EXPECT_EQ(data.LastOpenNotify(), kNow - 30 * kSecond);
  EXPECT_EQ(session.hooks->now(), kNow);
  // 61 s is past the 60 s spacing, so the stamp moves to kNow, whereas the 30 s old stamp above
  // was left alone.
  data.LastOpenNotify(kNow - 61 * kSecond);
  session.engine.SendAppEvent(engine::Engine::AppEvent::FocusLost);
  EXPECT_EQ(data.LastOpenNotify(), kNow);
}

TEST(MMGameTimeTest, OneCopyForTheRun) {
  HooksSession session(5, 0);
  engine::GameObject& other = session.engine.CreateObject("Other");
  // Adding a second component by hand must not replace the first: Instance and Ensure both go on
  // returning the session's hooks.
  other.AddComponent<MMGameTime>();
  EXPECT_EQ(MMGameTime::Instance(), session.hooks);
  EXPECT_EQ(MMGameTime::Ensure(), session.hooks);
}

}  // namespace
}  // namespace ZOLT::MARBLE
