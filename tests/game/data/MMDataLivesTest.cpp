/*
 * Checks how lives are spent, refilled over time, repaired and saved. Five lives is full; below
 * that, a stored start time runs and one life comes back per period of 900 seconds. Each test
 * opens a session with a fake clock, may write the stored state of an earlier run, and then
 * reaches the data manager, which works from that store and clock. Time moves only when the test
 * advances the clock, and a refill is credited when UpdateLiveCountRealtime is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/SettingsStore.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {
namespace {

// Ticks are 100 nanoseconds long, so one second is 10,000,000 of them.
constexpr std::int64_t kSecond = 10'000'000;
const std::int64_t kNow = engine::TicksFromDate(2024, 5, 1, 12, 0, 0);

engine::Engine::Options OptionsFor(const std::string& dataDir) {
  engine::Engine::Options options;
  options.dataDir = dataDir;
  return options;
}

/// A fresh engine with a fake clock at kNow and a forgotten player data store.
class LivesSession {
 public:
  // The reset drops a manager left by an earlier test, so the next data() call works with this
  // engine and clock. Stored state must therefore be written before the first data() call.
  explicit LivesSession(const std::string& dataDir = {}) : engine(OptionsFor(dataDir)) {
    clock = std::make_shared<engine::FakeLocalClock>(kNow);
    engine.SetLocalClock(clock);
    MMDataManager::ResetInstanceForTests();
  }
  // The destructor body runs before the members are destroyed, so the manager is dropped while the
  // engine still exists.
  ~LivesSession() { MMDataManager::ResetInstanceForTests(); }

  /// Lives and refill start as a previous run left them (`startSecondsAgo` before now).
  void StoreLives(int lives, std::int64_t startSecondsAgo) {
    engine.settings().SetInt("LIVE", lives);
    engine.settings().SetString("LIVE_RECUIT", std::to_string(kNow - startSecondsAgo * kSecond));
    engine.settings().Save();
  }
  MMDataManager& data() { return MMDataManager::Instance(); }
  // The fallback lies outside the range of lives, so a missing key cannot pass for a stored count.
  int StoredLive() { return engine.settings().GetInt("LIVE", -100); }
  std::string StoredRecruit() { return engine.settings().GetString("LIVE_RECUIT", "<absent>"); }

  engine::Engine engine;
  std::shared_ptr<engine::FakeLocalClock> clock;
};

// A life arrives only once more than 900 seconds have passed. Whole periods are then taken off and
// the rest counts towards the next life: 2 lives and 2000 seconds give two periods, so 4 lives
// with 200 seconds left over. Reaching five ends the refill and drops the rest, as with 3 lives
// and the same 2000 seconds.
TEST(MMLivesTest, RefillAddsOneLifePerWholePeriodAndCarriesTheRemainder) {
  struct Case {
    int lives;
    std::int64_t secondsAgo;
    int expectedLives;
    std::int64_t expectedElapsed;  // seconds counted towards the next life afterwards
  };
  const Case cases[] = {
      {4, 900, 4, 900},  // exactly one period: not yet
      {4, 901, 5, 0},    // one second more: the life arrives and the refill ends
      {1, 901, 2, 1},
      {2, 1000, 3, 100},
      {4, 1000, 5, 0},
      {3, 2000, 5, 0},
      {2, 2000, 4, 200},  // the menu then counts down 11:40
      {0, 4 * 900 + 899, 4, 899},
      {0, 10 * 24 * 3600, 5, 0},  // closed for ten days: many periods caught up at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lives) + " lives, " + std::to_string(c.secondsAgo) + " s");
    LivesSession s;
    s.StoreLives(c.lives, c.secondsAgo);
    MMDataManager& d = s.data();
    d.UpdateLiveCountRealtime();
    EXPECT_EQ(d.Live(), c.expectedLives);
    EXPECT_EQ(d.TimeRecruitDurationInSeconds(), c.expectedElapsed);
    EXPECT_EQ(s.StoredLive(), c.expectedLives);
    if (c.expectedLives == 5) {
      EXPECT_EQ(d.TimeRecruitTicks(), 0);
      EXPECT_EQ(s.StoredRecruit(), "0");
      EXPECT_FALSE(d.NotifyAllLife());
    } else {
      // The start moves forward by whole periods instead of jumping to now, which is what keeps
      // the remainder.
      EXPECT_EQ(d.TimeRecruitTicks(), kNow - c.expectedElapsed * kSecond);
      EXPECT_EQ(s.StoredRecruit(), std::to_string(kNow - c.expectedElapsed * kSecond));
    }
    EXPECT_FALSE(s.engine.settings().HasUnsavedChanges());
  }
}

TEST(MMLivesTest, SpendingFromFullStartsARefillThatRunsWhileTheGameIsOpen) {
  LivesSession s;
  MMDataManager& d = s.data();
  d.Live(d.Live() - 1);
  EXPECT_EQ(d.Live(), 4);
  EXPECT_EQ(d.TimeRecruitTicks(), kNow);
  EXPECT_TRUE(d.NotifyAllLife());
  EXPECT_EQ(s.StoredRecruit(), std::to_string(kNow));

  s.clock->AdvanceSeconds(300);
  d.Live(d.Live() - 1);  // a second life spent: the running period keeps its start
  EXPECT_EQ(d.TimeRecruitTicks(), kNow);
  // Two lives are missing, so the time to full is two periods less the 300 seconds already run:
  // 1500 seconds.
  EXPECT_EQ(d.TimeRecruitAllLifeTickNotify(), (2 * 900 - 300) * kSecond);

  s.clock->AdvanceSeconds(600);  // 900 s since the start
  d.UpdateLiveCountRealtime();
  EXPECT_EQ(d.Live(), 3);
  s.clock->AdvanceSeconds(1);
  d.UpdateLiveCountRealtime();
  EXPECT_EQ(d.Live(), 4);
  EXPECT_EQ(d.TimeRecruitDurationInSeconds(), 1);
  EXPECT_EQ(d.TimeRecruitAllLifeTickNotify(), (900 - 1) * kSecond);
}

TEST(MMLivesTest, RefillStartAfterNowIsTakenAsNow) {
  struct Case {
    const char* name;
    std::int64_t startSecondsAgo;
  };
  const Case cases[] = {
      {"clock set back an hour", -3600},
      {"clock set back years", -10LL * 365 * 24 * 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LivesSession s;
    s.StoreLives(3, c.startSecondsAgo);
    MMDataManager& d = s.data();
    // Even before the update repairs the stored start, the elapsed time reads as zero and not as a
    // negative number.
    EXPECT_EQ(d.TimeRecruitDurationInTicks(), 0);
    d.UpdateLiveCountRealtime();
    EXPECT_EQ(d.Live(), 3);
    EXPECT_EQ(d.TimeRecruitTicks(), kNow);
    EXPECT_EQ(s.StoredRecruit(), std::to_string(kNow));
    EXPECT_EQ(d.TimeRecruitAllLifeTickNotify(), 2 * 900 * kSecond);

    s.clock->AdvanceSeconds(901);
    d.UpdateLiveCountRealtime();
    EXPECT_EQ(d.Live(), 4) << "one period after now, not after the stored start";
  }
}

// Values are held between 0 and 5. A refill must be running exactly when the result is below five,
// so going from 2 to 3 keeps it and going from 3 to 7 ends it.
TEST(MMLivesTest, SetterClampsAndKeepsTheRefillBookkeeping) {
  struct Case {
    int from;
    int set;
    int held;
    bool refillRunning;
  };
  const Case cases[] = {
      {3, 7, 5, false}, {3, 5, 5, false}, {5, -2, 0, true}, {5, 0, 0, true}, {2, 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.set));
    LivesSession s;
    s.StoreLives(c.from, c.from == 5 ? 0 : 100);
    // StoreLives has just written the present time as the start, but a full count goes with a
    // start of 0, so it is replaced before the manager is first used.
    if (c.from == 5) s.engine.settings().SetString("LIVE_RECUIT", "0");
    MMDataManager& d = s.data();
    d.Live(c.set);
    EXPECT_EQ(d.Live(), c.held);
    EXPECT_EQ(s.StoredLive(), c.held);
    EXPECT_EQ(d.NotifyAllLife(), c.refillRunning);
    EXPECT_EQ(d.TimeRecruitTicks() != 0, c.refillRunning);
  }
}

// The store is empty and a new player already has five lives, so setting five changes nothing and
// must not create the keys.
TEST(MMLivesTest, EqualValueWritesNothing) {
  LivesSession s;
  s.data().Live(5);
  EXPECT_FALSE(s.engine.settings().HasKey("LIVE"));
  EXPECT_FALSE(s.engine.settings().HasKey("LIVE_RECUIT"));
}

TEST(MMLivesTest, BadStoredLivesStateIsRepaired) {
  struct Case {
    int storedLives;
    const char* storedRecruit;
    int lives;
    std::int64_t recruit;
  };
  const Case cases[] = {
      {5, "123", 5, 0},      // full: no refill may run
      {9, "123", 5, 0},      // out of range
      {-4, "abc", 0, kNow},  // out of range; unreadable start
      // Below full with no readable start would never refill: the period starts now.
      {3, "abc", 3, kNow},
      {3, "-5", 3, kNow},
      {3, "", 3, kNow},
      {3, "0", 3, kNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storedLives) + " / '" + c.storedRecruit + "'");
    LivesSession s;
    s.engine.settings().SetInt("LIVE", c.storedLives);
    s.engine.settings().SetString("LIVE_RECUIT", c.storedRecruit);
    MMDataManager& d = s.data();
    EXPECT_EQ(d.Live(), c.lives);
    EXPECT_EQ(d.TimeRecruitTicks(), c.recruit);
    // One second past a full period shows that a repaired start really runs: a count of -4 becomes
    // 0 and then 1, while five stays five.
    s.clock->AdvanceSeconds(901);
    d.UpdateLiveCountRealtime();
    EXPECT_EQ(d.Live(), c.lives == 5 ? 5 : c.lives + 1);
  }
}

TEST(MMLivesTest, LivesAreSavedAtOnceAndSurviveARestart) {
  // The random suffix keeps test runs from sharing a directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("mmlives-" + std::to_string(std::random_device{}()));
  {
    LivesSession s(dir.string());
    s.data().Live(2);  // no flush of IOManager follows
  }
  {
    // The first session has ended with its block, so these values can come only from the files.
    // The clock starts at kNow again and has to be advanced to stand for the time the game was
    // closed.
    LivesSession s(dir.string());
    s.clock->AdvanceSeconds(1000);
    // Loading alone credits nothing: the count is still 2 after 1000 seconds, until the update
    // adds the life for the one whole period.
    EXPECT_EQ(s.data().Live(), 2);
    EXPECT_EQ(s.data().TimeRecruitTicks(), kNow);
    s.data().UpdateLiveCountRealtime();
    EXPECT_EQ(s.data().Live(), 3);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ZOLT::MARBLE
