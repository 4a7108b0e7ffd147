/*
 * Exercises the player data store end to end: a value goes from an MMDataManager setter into
 * IOManager's cache and, at a flush, into the engine's SettingsStore under a scrambled key, and
 * the tests look at these stages separately. A Session pairs an engine with a fake clock and drops
 * the singletons, so a test can prepare the store before the manager loads, or reset the manager
 * over the same store to stand for the next run. Tests that loop over cases build a new Session
 * per case, so no case sees another's cached or stored values. The last part starts a helper
 * process, kills it and reads its data directory to learn what survived.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Encoding.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/SettingsStore.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMListDataSaveGame.h"
#include "tests/engine/TempDir.h"

// Handed to posix_spawn below so that the helper process inherits this process's environment.
extern char** environ;

namespace ZOLT::MARBLE {
namespace {

namespace fs = std::filesystem;
using CORE::IOManager;
using Event = engine::Engine::AppEvent;

// A fixed start time lets defaults taken from the clock be compared exactly instead of within a
// tolerance.
const std::int64_t kNow = engine::TicksFromDate(2024, 5, 1, 12, 0, 0);

using engine::test::TempDir;

engine::Engine::Options OptionsFor(const std::string& dataDir) {
  engine::Engine::Options options;
  options.dataDir = dataDir;
  return options;
}

/// A fresh engine (in memory, or over `dataDir`) with a fake clock, and the player data store
/// and IOManager forgotten, as at the start of a new process.
class Session {
 public:
  // The order matters: the fake clock is in place before the manager is reset, and the manager
  // loads only at the first data() call, so its time defaults come from the fake clock. Tests can
  // also fill store() between construction and that first call.
  explicit Session(const std::string& dataDir = {}) : engine(OptionsFor(dataDir)) {
    clock = std::make_shared<engine::FakeLocalClock>(kNow);
    engine.SetLocalClock(clock);
    MMDataManager::ResetInstanceForTests();
  }
  // A destructor body runs before the members are destroyed, so the manager is dropped while the
  // engine it listens to still exists.
  ~Session() { MMDataManager::ResetInstanceForTests(); }

  MMDataManager& data() { return MMDataManager::Instance(); }
  engine::SettingsStore& store() { return engine.settings(); }
  static std::string Name(const std::string& key) { return IOManager::ScrambleKey(key); }
  // Looks in the settings store and not in IOManager's cache, so a value that was set but not yet
  // flushed counts as absent here.
  bool Holds(const std::string& key) { return store().HasKey(Name(key)); }
  // The INT_MIN default, like NAN and "<absent>" in the getters below, is a value no test expects,
  // so a missing key cannot pass for a stored 0 or empty text. NAN compares unequal even to
  // itself.
  int StoredInt(const std::string& key) { return store().GetInt(Name(key), INT_MIN); }
  float StoredFloat(const std::string& key) { return store().GetFloat(Name(key), NAN); }
  std::string StoredString(const std::string& key) {
    return store().GetString(Name(key), "<absent>");
  }

  engine::Engine engine;
  // Shared with the engine, so a test that advances this clock moves the time the engine reports.
  std::shared_ptr<engine::FakeLocalClock> clock;
};

using Stored = std::variant<int, float, std::string>;

// The alternative held by `expected` picks the getter: 0 is read as an int, 0.f as a float and "0"
// as text, so the type of a table entry matters as much as its value. The ASSERT ends only this
// helper when the key is missing; the calling test goes on with its next key.
void ExpectStored(Session& s, const std::string& key, const Stored& expected) {
  SCOPED_TRACE(key);
  ASSERT_TRUE(s.Holds(key));
  if (const int* i = std::get_if<int>(&expected)) {
    EXPECT_EQ(s.StoredInt(key), *i);
  } else if (const float* f = std::get_if<float>(&expected)) {
    EXPECT_FLOAT_EQ(s.StoredFloat(key), *f);
  } else {
    EXPECT_EQ(s.StoredString(key), std::get<std::string>(expected));
  }
}

// ---- first launch

TEST(MMDataManagerTest, FirstLaunchDefaultsAreHeldAndReachTheStoreAtTheFirstFlush) {
  Session s;
  MMDataManager& d = s.data();
  EXPECT_EQ(d.Gold(), 1000);
  EXPECT_EQ(d.TimesBoom(), 5);
  EXPECT_EQ(d.TimesDestroy(), 5);
  EXPECT_EQ(d.LevelMain(), 0);
  EXPECT_EQ(d.HightMapClassic(), 0);
  EXPECT_EQ(d.LastOpenNotify(), kNow);
  EXPECT_EQ(d.FlagCanSpin(), 1);
  EXPECT_EQ(d.CurrentVersion(), 1);
  EXPECT_EQ(d.VersionAsset(), "0");
  EXPECT_EQ(d.IdentifierDaily(), -1);
  EXPECT_EQ(d.IdentifierFullLife(), -1);
  EXPECT_EQ(d.DailyReward(), -1);
  EXPECT_EQ(d.TimePlayRating(), 0);
  EXPECT_FALSE(d.IsRemoveAds());
  EXPECT_FALSE(d.IsPlayAdventure());
  EXPECT_FALSE(d.NotifyAllLife());
  EXPECT_EQ(d._FlagTutorial(), 0);
  EXPECT_TRUE(d.DictAssetBundles().empty());
  EXPECT_TRUE(d.DictMapKinds().empty());
  EXPECT_TRUE(d.DictBackGrounds().empty());
  EXPECT_EQ(d.Live(), 5);
  EXPECT_EQ(d.TimeRecruitTicks(), 0);
  EXPECT_EQ(d.getTimeSpin(), kNow);
  // These counters all start at 0, unlike the fields above, some of which have defaults such as 5,
  // 1 or -1.
  for (int v : {d.RatingTimeOpen(), d.TotalScore(), d.TotalMap(), d.WinNumber(),
                d.TotalTimesUseItem(), d.TotalTimesUseItemBoom(), d.TotalTimesUseItemDestroy(),
                d.TotalMapUseItemClassicWin(), d.TotalMapUseItemClassicLose(),
                d.TotalTimesBeginAllMap(), d.TotalTimesWinAllMap(), d.TotalTimesLoseAllMap()}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(d.TimePlayClassic(), 0.f);
  EXPECT_EQ(d.TimePlayLose(), 0.f);
  EXPECT_EQ(d.TimePlayWin(), 0.f);

  // Loading caches the defaults but writes nothing, and the saved list is not stored yet.
  EXPECT_FALSE(s.store().HasKey("737b7870"));  // "GOLD"
  EXPECT_FALSE(s.Holds("SAVEGAME"));
  EXPECT_FALSE(s.store().HasKey("LIVE"));

  s.engine.SendAppEvent(Event::FocusLost);
  // Tick values are stored as decimal text, flags as 0 or 1, and play times as floats. A change to
  // one of these forms would make existing players' values unreadable, so the table fixes the type
  // along with the value.
  const std::vector<std::pair<std::string, Stored>> table = {
      {"LEVEL", 0},
      {"LAST_OPEN_NOTIFY", std::to_string(kNow)},
      {"RATING", 0},
      {"TIMES_BOOM", 5},
      {"TIMES_DESTROY", 5},
      {"GOLD", 1000},
      {"TIME_PLAY", 0.f},
      {"TIME_PLAY_LOSE", 0.f},
      {"TIME_PLAY_WIN", 0.f},
      {"TOTALSCORE", 0},
      {"TOTALMAP", 0},
      {"FLAG_CAN_SPIN", 1},
      {"KEY_REMOVE_ADS", 0},
      {"KEY_TIME_OPEN_SPIN", std::to_string(kNow)},
      {"TOTAL_TIMES_USE_ITEM", 0},
      {"TOTAL_TIMES_USE_ITEM_BOOM", 0},
      {"TOTAL_TIME_USE_ITEM_DESTROY", 0},
      {"TOTAL_MAP_USE_ITEM_WIN", 0},
      {"TOTAL_MAP_USE_ITEM_LOSE", 0},
      {"TOTAL_TIMES_BEGIN_ALL_MAP", 0},
      {"TOTAL_TIMES_WIN_ALL_MAP", 0},
      {"TOTAL_TIME_LOSE_ALL_MAP", 0},
      {"KEY_SPECIAL_OFFER", 0},
      {"TIME_PLAY_RATING", std::string("0")},
      {"HIGHT_MAP", 0},
      {"IS_PLAY_ADVENTURE", 0},
      {"MAP_RATING", 0},
      {"KEY_CURRENT_VERSION", 1},
      {"IS_END_MAP", 0},
      {"VERSION_ASSET", std::string("0")},
      {"KEY_IDENTIFIER_DAILY", -1},
      {"KEY_IDENTIFIER_FULL_LIFE", -1},
      {"KEY_SAVE_NOTIFY_FULL_LIVE", 0},
      {"DAILY_REWARD", -1},
  };
  for (const auto& [key, value] : table) ExpectStored(s, key, value);
  // The literal name is checked as well because Holds and the Stored getters go through
  // ScrambleKey themselves: a change in the scrambling would alter both sides alike and go
  // unnoticed, while values stored earlier would no longer be found.
  EXPECT_EQ(s.store().GetInt("737b7870", 0), 1000);
  // Absent resource maps are not cached, so nothing is stored for them.
  EXPECT_FALSE(s.Holds("RESOURCE_ASSETBUNDLES"));
}

TEST(MMDataManagerTest, FirstAccessStoresTheDefaultLevelListAndTheSoundFlags) {
  Session s;
  EXPECT_FALSE(s.Holds("AUDIO"));
  // No event is sent in this test. The accesses themselves bring the default flags into the store,
  // unlike GOLD in the test above, which waits for a flush.
  EXPECT_TRUE(s.data().getAudio());
  EXPECT_TRUE(s.data().getMusic());
  ExpectStored(s, "AUDIO", 1);
  ExpectStored(s, "MUSIC", 1);

  // Asking for the list is what creates and stores the default one; merely loading the manager
  // leaves SAVEGAME absent, as the first-launch test shows.
  const auto& list = s.data().SaveGameClassic();
  ASSERT_EQ(list.size(), 4000u);
  for (const MMDataSaveGame& record : list) ASSERT_EQ(record, MMDataSaveGame{});
  const std::string stored = s.store().GetString("6b796e7d7f79757d");  // "SAVEGAME"
  const auto parsed = MMListDataSaveGame::FromJson(stored);
  ASSERT_TRUE(parsed.has_value());
  ASSERT_EQ(parsed->ListData.size(), 4000u);
  EXPECT_EQ(parsed->ListData.front(), R"({"Score":0,"Star":0})");
  EXPECT_EQ(parsed->ListData.back(), R"({"Score":0,"Star":0})");
  // A value set in the store but not yet saved would still satisfy the key checks above, so this
  // confirms that the save took place too.
  EXPECT_FALSE(s.store().HasUnsavedChanges());
}

// ---- write-through and flush rules

TEST(MMDataManagerTest, EachSetterWritesThroughAndFlushesAsItsKeyRequires) {
  struct Case {
    const char* key;
    std::function<void(MMDataManager&)> set;
    Stored stored;
    // True when the setter saves the store itself; false when the value waits in IOManager's cache
    // for the next flush.
    bool flushes;
  };
  const MMDataManager::StringMap map{{"bundle_a.up", "17"}};
  // The expected text is built by hand, as a JSON object encoded in Base64, so that the stored
  // format is checked independently of the manager's own writer. With a single entry the order of
  // keys plays no part.
  const std::string mapText = [&] {
    const std::string bytes = R"({"bundle_a.up":"17"})";
    return engine::encoding::Base64Encode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }();
  // Values differ from the first-launch defaults, for example GOLD 1200 against 1000 and
  // FLAG_CAN_SPIN 0 against 1, because some setters skip a value that equals the held one. With an
  // equal value such a row would fail without saying anything about its flush rule.
  const std::vector<Case> cases = {
      {"SAVEGAME", [](auto& d) { d.SaveGameLevel(0, 10, 1); }, {}, true},  // list checked below
      {"LEVEL", [](auto& d) { d.LevelMain(7); }, 7, true},
      {"LAST_OPEN_NOTIFY", [](auto& d) { d.LastOpenNotify(123); }, std::string("123"), false},
      {"RATING", [](auto& d) { d.RatingTimeOpen(3); }, 3, true},
      {"TIMES_BOOM", [](auto& d) { d.TimesBoom(9); }, 9, false},
      {"TIMES_DESTROY", [](auto& d) { d.TimesDestroy(8); }, 8, false},
      {"GOLD", [](auto& d) { d.Gold(1200); }, 1200, false},
      {"TIME_PLAY", [](auto& d) { d.TimePlayClassic(1.5f); }, 1.5f, false},
      {"TIME_PLAY_LOSE", [](auto& d) { d.TimePlayLose(2.5f); }, 2.5f, false},
      {"TIME_PLAY_WIN", [](auto& d) { d.TimePlayWin(3.5f); }, 3.5f, false},
      {"TOTALSCORE", [](auto& d) { d.TotalScore(10); }, 10, false},
      {"TOTALMAP", [](auto& d) { d.TotalMap(4); }, 4, false},
      {"FLAG_CAN_SPIN", [](auto& d) { d.FlagCanSpin(0); }, 0, true},
      {"KEY_REMOVE_ADS", [](auto& d) { d.IsRemoveAds(true); }, 1, true},
      {"KEY_TIME_OPEN_SPIN", [](auto& d) { d.setTimeSpin(456); }, std::string("456"), true},
      {"TOTAL_TIMES_USE_ITEM", [](auto& d) { d.TotalTimesUseItem(2); }, 2, false},
      {"TOTAL_TIMES_USE_ITEM_BOOM", [](auto& d) { d.TotalTimesUseItemBoom(2); }, 2, false},
      {"TOTAL_TIME_USE_ITEM_DESTROY", [](auto& d) { d.TotalTimesUseItemDestroy(2); }, 2, false},
      {"TOTAL_TIMES_BEGIN_ALL_MAP", [](auto& d) { d.TotalTimesBeginAllMap(1); }, 1, false},
      {"KEY_SPECIAL_OFFER", [](auto& d) { d.IsOneSpecialOffer(true); }, 1, false},
      {"TIME_PLAY_RATING", [](auto& d) { d.TimePlayRating(789); }, std::string("789"), true},
      {"HIGHT_MAP", [](auto& d) { d.HightMapClassic(4); }, 4, true},
      {"IS_PLAY_ADVENTURE", [](auto& d) { d.IsPlayAdventure(true); }, 1, false},
      {"MAP_RATING", [](auto& d) { d.WinNumber(2); }, 2, true},
      {"KEY_CURRENT_VERSION", [](auto& d) { d.CurrentVersion(3); }, 3, false},
      {"IS_END_MAP", [](auto& d) { d.ISENDMAP(true); }, 1, false},
      {"VERSION_ASSET", [](auto& d) { d.VersionAsset("7"); }, std::string("7"), true},
      {"RESOURCE_ASSETBUNDLES", [&](auto& d) { d.DictAssetBundles(map); }, mapText, true},
      {"RESOURCE_MAPKIND", [&](auto& d) { d.DictMapKinds(map); }, mapText, true},
      {"RESOURCE_BACKGROUND", [&](auto& d) { d.DictBackGrounds(map); }, mapText, true},
      {"KEY_IDENTIFIER_DAILY", [](auto& d) { d.IdentifierDaily(11); }, 11, true},
      {"KEY_IDENTIFIER_FULL_LIFE", [](auto& d) { d.IdentifierFullLife(12); }, 12, true},
      {"KEY_SAVE_NOTIFY_FULL_LIVE", [](auto& d) { d.NotifyAllLife(true); }, 1, false},
      {"DAILY_REWARD", [](auto& d) { d.DailyReward(3); }, 3, true},
      {"AUDIO", [](auto& d) { d.setAudio(false); }, 0, true},
      {"MUSIC", [](auto& d) { d.setMusic(false); }, 0, true},
      {"MARBLE_SYMBOLS", [](auto& d) { d.setMarbleSymbols(true); }, 1, true},
      {"AIM_GUIDE", [](auto& d) { d.setAimGuide(true); }, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Session s;
    MMDataManager& d = s.data();
    c.set(d);
    // The new value is in IOManager's cache at once, whatever the flush rule.
    EXPECT_TRUE(IOManager::Instance().HasKey(c.key));
    // Checked in both directions: a setter that should only cache its value fails here if it
    // flushes, just as a flushing one fails if it does not.
    EXPECT_EQ(s.Holds(c.key), c.flushes);
    if (!c.flushes) s.engine.SendAppEvent(Event::Pause);  // the next flush takes it along
    // The stored text holds the whole list of levels, so only the record that was set is compared.
    // The `{}` in that table row is an int 0 that is not looked at.
    if (std::string(c.key) == "SAVEGAME") {
      const auto list = MMListDataSaveGame::FromJson(s.StoredString(c.key));
      ASSERT_TRUE(list.has_value());
      EXPECT_EQ(list->ListData.at(0), R"({"Score":10,"Star":1})");
    } else {
      ExpectStored(s, c.key, c.stored);
    }
    // Holds for both kinds of row: either the setter saved, or the Pause event did.
    EXPECT_FALSE(s.store().HasUnsavedChanges());
  }
}

TEST(MMDataManagerTest, WhenChangedSettersSkipEqualValuesWhileAlwaysSettersStoreThem) {
  struct Case {
    const char* key;
    std::function<void(MMDataManager&)> setHeldValue;
    bool writes;
  };
  // Each value equals the first-launch default, such as -1 for DAILY_REWARD, which loading caches
  // without storing. The key can therefore appear in the store only if the setter wrote in spite
  // of the equal value. HightMapClassic(0) writes because it refuses only smaller values, and 0 is
  // not smaller than 0.
  const std::vector<Case> cases = {
      {"RATING", [](auto& d) { d.RatingTimeOpen(0); }, false},
      {"FLAG_CAN_SPIN", [](auto& d) { d.FlagCanSpin(1); }, false},
      {"DAILY_REWARD", [](auto& d) { d.DailyReward(-1); }, false},
      {"VERSION_ASSET", [](auto& d) { d.VersionAsset("0"); }, false},
      {"LEVEL", [](auto& d) { d.LevelMain(0); }, true},
      {"HIGHT_MAP", [](auto& d) { d.HightMapClassic(0); }, true},
      {"KEY_REMOVE_ADS", [](auto& d) { d.IsRemoveAds(false); }, true},
      {"TIME_PLAY_RATING", [](auto& d) { d.TimePlayRating(0); }, true},
      {"KEY_IDENTIFIER_DAILY", [](auto& d) { d.IdentifierDaily(-1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Session s;
    c.setHeldValue(s.data());
    // Every one of these flushes when it writes, so the store shows whether it wrote.
    EXPECT_EQ(s.Holds(c.key), c.writes);
  }
}

TEST(MMDataManagerTest, OnlyWhenLargerAndNotSmallerSettersIgnoreOtherValues) {
  Session s;
  MMDataManager& d = s.data();
  // The argument is a new total and not an increment: after 10, the calls with 5 and 10 change
  // nothing, whereas adding would have given 25.
  d.TotalScore(10);
  d.TotalScore(5);
  d.TotalScore(10);
  EXPECT_EQ(d.TotalScore(), 10);
  d.TotalMap(3);
  d.TotalMap(-1);
  EXPECT_EQ(d.TotalMap(), 3);

  // The highest level never goes down through this setter, so the 2 is dropped both in memory and
  // in the store.
  d.HightMapClassic(4);
  d.HightMapClassic(2);
  EXPECT_EQ(d.HightMapClassic(), 4);
  EXPECT_EQ(s.StoredInt("HIGHT_MAP"), 4);

  // Callers pass the total they want, so counting up means reading first: 0 + 1 gives 1, 1 + 1
  // gives 2, and the late 1 is ignored because it is not larger than 2.
  d.TotalTimesBeginAllMap(d.TotalTimesBeginAllMap() + 1);
  d.TotalTimesBeginAllMap(d.TotalTimesBeginAllMap() + 1);
  d.TotalTimesBeginAllMap(1);
  EXPECT_EQ(d.TotalTimesBeginAllMap(), 2);
  // Read from IOManager because this setter does not flush, so the store does not hold the key
  // yet.
  EXPECT_EQ(IOManager::Instance().GetInt("TOTAL_TIMES_BEGIN_ALL_MAP", -1), 2);

  d.WinNumber(2);
  d.WinNumber(-1);
  EXPECT_EQ(d.WinNumber(), 2);
  // Unlike the totals above, this value may go down: -1 is refused as negative, but 0 replaces 2
  // and is stored at once.
  d.WinNumber(0);
  EXPECT_EQ(d.WinNumber(), 0);
  EXPECT_EQ(s.StoredInt("MAP_RATING"), 0);
}

TEST(MMDataManagerTest, AddingSettersAddTheIncrementAndIgnoreTheRest) {
  Session s;
  MMDataManager& d = s.data();
  // These setters take an increment, in contrast to the totals in the previous test: three calls
  // with 1 give 3, and 0 and -4 leave it there, so a counter cannot be lowered.
  for (int i = 0; i < 3; ++i) d.TotalTimesUseItem(1);
  d.TotalTimesUseItem(0);
  d.TotalTimesUseItem(-4);
  EXPECT_EQ(d.TotalTimesUseItem(), 3);
  d.TotalTimesUseItemBoom(2);
  d.TotalTimesUseItemBoom(5);
  EXPECT_EQ(d.TotalTimesUseItemBoom(), 7);
  d.TotalTimesUseItemDestroy(4);
  d.TotalTimesUseItemDestroy(INT_MAX);  // saturates instead of wrapping negative
  EXPECT_EQ(d.TotalTimesUseItemDestroy(), INT_MAX);

  // 1.5 + 2.25 gives 3.75, and the four calls after that must not touch the sum. A single NaN or
  // infinity let through would spoil it for good, since no later addition turns either back into
  // an ordinary number.
  d.TimePlayClassic(1.5f);
  d.TimePlayClassic(2.25f);
  d.TimePlayClassic(-3.f);
  d.TimePlayClassic(0.f);
  d.TimePlayClassic(std::numeric_limits<float>::quiet_NaN());
  d.TimePlayClassic(std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(d.TimePlayClassic(), 3.75f);
  d.TimePlayWin(10.f);
  d.TimePlayWin(5.f);
  d.TimePlayLose(1.f);
  EXPECT_FLOAT_EQ(d.TimePlayWin(), 15.f);
  EXPECT_FLOAT_EQ(d.TimePlayLose(), 1.f);

  // None of these setters flushes by itself, so the event is needed before the store can be
  // compared. What arrives is the sum and not the last increment.
  s.engine.SendAppEvent(Event::FocusLost);
  ExpectStored(s, "TOTAL_TIMES_USE_ITEM", 3);
  ExpectStored(s, "TOTAL_TIMES_USE_ITEM_BOOM", 7);
  ExpectStored(s, "TIME_PLAY", 3.75f);
  ExpectStored(s, "TIME_PLAY_WIN", 15.f);
}

TEST(MMDataManagerTest, SaveAllWritesOnlyValuesThatChanged) {
  TempDir dir;
  // The test opens the engine's database file directly, so it depends on the engine keeping its
  // settings under this name in the data directory.
  const fs::path db = dir.path() / "settings.db";
  {
    Session s(dir.path().string());
    s.data().Gold(1500);
    s.engine.SendAppEvent(Event::FocusLost);
    {
      // Another writer changes the stored gold behind the store's back.
      engine::SettingsStore other(db);
      other.SetInt("737b7870", 42);
      ASSERT_TRUE(other.Save());
    }
    // A second changed value gives the next flush something to write. If that flush wrote
    // everything in the cache, gold would return to 1500 and the 42 would be lost.
    s.data().TimesBoom(8);
    s.engine.SendAppEvent(Event::FocusLost);
  }
  engine::SettingsStore after(db);
  // Gold was unchanged since the last flush, so it was not written again.
  EXPECT_EQ(after.GetInt("737b7870", 0), 42);
  EXPECT_EQ(after.GetInt(IOManager::ScrambleKey("TIMES_BOOM"), 0), 8);
}

TEST(MMDataManagerTest, ValuesSurviveARestartOnlyOnceFlushed) {
  TempDir dir;
  {
    Session s(dir.path().string());
    MMDataManager& d = s.data();
    d.Gold(2500);
    d.TimesBoom(1);
    d.LastOpenNotify(kNow - 77);
    d.TimePlayClassic(12.5f);
    d.IsPlayAdventure(true);
    // An empty name and non-ASCII text have to come back unchanged through the JSON and Base64
    // steps.
    d.DictMapKinds({{"map_1.up", "3"}, {"", "empty name"}, {"ünï", "çødé"}});
    d.SaveGameLevel(3, 800, 0);  // flushes everything held so far
    d.SaveGameLevel(3, 500, 1);
    d.Gold(2600);  // no flush follows: lost with the process
  }
  // The first Session has ended, so everything read from here on comes from the files in the
  // directory. Neither the reset in its destructor nor the engine's shutdown flushes, which is why
  // gold is 2500 and not 2600.
  Session s(dir.path().string());
  MMDataManager& d = s.data();
  EXPECT_EQ(d.Gold(), 2500);
  EXPECT_EQ(d.TimesBoom(), 1);
  EXPECT_EQ(d.LastOpenNotify(), kNow - 77);
  EXPECT_FLOAT_EQ(d.TimePlayClassic(), 12.5f);
  EXPECT_TRUE(d.IsPlayAdventure());
  EXPECT_EQ(d.DictMapKinds(),
            (MMDataManager::StringMap{{"map_1.up", "3"}, {"", "empty name"}, {"ünï", "çødé"}}));
  EXPECT_EQ(d.getSaveGameLevel(3), (MMDataSaveGame{800, 1}));
  EXPECT_EQ(d.SaveGameClassic().size(), 4000u);
}

// ---- saved levels

TEST(MMDataManagerTest, SaveGameLevelRaisesEachFieldOnItsOwn) {
  Session s;
  MMDataManager& d = s.data();
  // Score and star are each kept at their best: {800, 0} followed by (500, 1) gives {800, 1}, and
  // (900, 0) then gives {900, 1}. The held record can thus combine results from different plays.
  EXPECT_TRUE(d.SaveGameLevel(3, 800, 0));
  EXPECT_TRUE(d.SaveGameLevel(3, 500, 1));
  EXPECT_EQ(d.getSaveGameLevel(3), (MMDataSaveGame{800, 1}));
  EXPECT_TRUE(d.SaveGameLevel(3, 900, 0));
  EXPECT_EQ(d.getSaveGameLevel(3), (MMDataSaveGame{900, 1}));
  // 3999 is the last valid index of a list of 4000.
  EXPECT_TRUE(d.SaveGameLevel(3999, 5, 3));
  EXPECT_EQ(d.getSaveGameLevel(3999), (MMDataSaveGame{5, 3}));
  const auto stored = MMListDataSaveGame::FromJson(s.StoredString("SAVEGAME"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->ListData.at(3), R"({"Score":900,"Star":1})");
  EXPECT_EQ(stored->ListData.at(3999), R"({"Score":5,"Star":3})");
}

TEST(MMDataManagerTest, LevelsOutsideTheListAreRefused) {
  // 4000 is the first index past the list and -1 the last one before it; the two extremes would
  // expose arithmetic on the index that overflows.
  for (int level : {4000, INT_MAX, -1, INT_MIN}) {
    SCOPED_TRACE(level);
    Session s;
    // Leaves a changed value waiting in the cache, so that a flush made by the refused save would
    // show up as GOLD in the store.
    s.data().Gold(1);
    EXPECT_FALSE(s.data().SaveGameLevel(level, 100, 3));
    // Reading outside the list gives an empty record instead of failing.
    EXPECT_EQ(s.data().getSaveGameLevel(level), MMDataSaveGame{});
    // Nothing stored, not even a flush of the other values.
    EXPECT_FALSE(s.Holds("SAVEGAME"));
    EXPECT_FALSE(s.Holds("GOLD"));
  }
}

TEST(MMDataManagerTest, StoredLevelIndexesAreHeldWithinTheCatalogue) {
  // The two bounds differ by one: the current level is an index from 0 to 59, while the highest
  // may also be 60, which is where it stands once the last level is won.
  constexpr int kLevels = 60;
  struct Case {
    int level, highest;  // as stored
    int heldLevel, heldHighest;
  };
  const Case cases[] = {
      {INT_MAX, INT_MAX, kLevels - 1, kLevels},
      {-5, INT_MIN, 0, 0},
      {kLevels, kLevels, kLevels - 1, kLevels},  // every level won: the highest stays
      {12, 13, 12, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.highest));
    Session s;
    s.store().SetInt(Session::Name("LEVEL"), c.level);
    s.store().SetInt(Session::Name("HIGHT_MAP"), c.highest);
    MMDataManager::ResetInstanceForTests();
    // The stored INT_MAX has to come down to 60, although the HightMapClassic setter ignores
    // smaller values, so the clamp cannot rely on that setter's rule. No event follows: the
    // corrected indexes must reach the store through this call.
    s.data().ClampLevelIndexes(kLevels);
    EXPECT_EQ(s.data().LevelMain(), c.heldLevel);
    EXPECT_EQ(s.data().HightMapClassic(), c.heldHighest);
    EXPECT_EQ(s.StoredInt("LEVEL"), c.heldLevel);
    EXPECT_EQ(s.StoredInt("HIGHT_MAP"), c.heldHighest);
  }
}

// ---- flush on application events

TEST(MMDataManagerTest, PauseFocusLossAndQuitFlushTheStore) {
  const std::pair<Event, bool> cases[] = {
      {Event::Pause, true},   {Event::FocusLost, true},    {Event::Quit, true},
      {Event::Resume, false}, {Event::FocusGained, false},
  };
  for (const auto& [event, flushes] : cases) {
    SCOPED_TRACE(static_cast<int>(event));
    Session s;
    // Neither of these setters flushes, so whatever the store holds afterwards was put there by
    // the event.
    s.data().Gold(3000);
    s.data().TimesDestroy(2);
    s.engine.SendAppEvent(event);
    EXPECT_EQ(s.Holds("GOLD"), flushes);
    if (flushes) {
      EXPECT_EQ(s.StoredInt("GOLD"), 3000);
      EXPECT_EQ(s.StoredInt("TIMES_DESTROY"), 2);
      EXPECT_FALSE(s.store().HasUnsavedChanges());
    }
  }
}

TEST(MMDataManagerTest, AForgottenInstanceNoLongerHearsEvents) {
  Session s;
  s.data().Gold(3000);
  MMDataManager::ResetInstanceForTests();
  // The old listener is still registered with the engine: it must not act at all (flushing
  // would make a new IOManager, whose profile keys would then reach the store).
  s.engine.SendAppEvent(Event::Pause);
  EXPECT_FALSE(s.Holds("GOLD"));
  EXPECT_FALSE(s.Holds("KEY_PLAYER_NAME"));
  // The new instance registers a listener of its own, so events work again after a reset.
  s.data().Gold(3100);
  s.engine.SendAppEvent(Event::FocusLost);
  EXPECT_EQ(s.StoredInt("GOLD"), 3100);
}

// ---- unreadable stored texts

TEST(MMDataManagerTest, UnreadableStoredTextsAreBackedUpAndReplacedByDefaults) {
  struct Case {
    const char* key;
    const char* bad;
    std::function<std::int64_t(MMDataManager&)> read;
    std::int64_t expected;
  };
  // The whole text must be a number that fits: "12x" ends in a letter, " 5" starts with a space,
  // and 9223372036854775808 is one more than the largest signed 64-bit value. The fallback depends
  // on the key: the current time for LAST_OPEN_NOTIFY and KEY_TIME_OPEN_SPIN, 0 for
  // TIME_PLAY_RATING.
  const std::vector<Case> cases = {
      {"LAST_OPEN_NOTIFY", "12x", [](auto& d) { return d.LastOpenNotify(); }, kNow},
      {"LAST_OPEN_NOTIFY", "", [](auto& d) { return d.LastOpenNotify(); }, kNow},
      {"TIME_PLAY_RATING", "9223372036854775808", [](auto& d) { return d.TimePlayRating(); }, 0},
      {"TIME_PLAY_RATING", " 5", [](auto& d) { return d.TimePlayRating(); }, 0},
      {"KEY_TIME_OPEN_SPIN", "yesterday", [](auto& d) { return d.getTimeSpin(); }, kNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = '" + c.bad + "'");
    Session s;
    s.store().SetString(Session::Name(c.key), c.bad);
    EXPECT_EQ(c.read(s.data()), c.expected);
    s.engine.SendAppEvent(Event::FocusLost);
    // The suffix joins the plain key before scrambling, so the backup has a scrambled name of its
    // own.
    ExpectStored(s, std::string(c.key) + "_BACKUP", std::string(c.bad));
    ExpectStored(s, c.key, std::to_string(c.expected));
    // A later run reads the repaired value, not a new default.
    s.clock->AdvanceSeconds(60);
    MMDataManager::ResetInstanceForTests();
    EXPECT_EQ(c.read(s.data()), c.expected);
  }
}

TEST(MMDataManagerTest, UnreadableLevelListIsBackedUpAndTheDefaultUsed) {
  // The texts fail in different ways: cut-off JSON, valid JSON that is not an object, and an
  // object without the ListData member.
  for (const char* bad : {"{\"ListData\":", "null", "[]", "{\"List\":[]}"}) {
    SCOPED_TRACE(bad);
    Session s;
    s.store().SetString(Session::Name("SAVEGAME"), bad);
    MMDataManager& d = s.data();
    ASSERT_EQ(d.SaveGameClassic().size(), 4000u);
    EXPECT_EQ(d.getSaveGameLevel(0), MMDataSaveGame{});
    EXPECT_TRUE(d.SaveGameLevel(1, 50, 1));  // the flush keeps the bad text beside the new list
    ExpectStored(s, "SAVEGAME_BACKUP", std::string(bad));
    const auto list = MMListDataSaveGame::FromJson(s.StoredString("SAVEGAME"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->ListData.size(), 4000u);
  }
}

TEST(MMDataManagerTest, OneUnreadableRecordCostsOnlyThatLevel) {
  Session s;
  // Each record is itself JSON text inside a JSON string. Here the second entry is not JSON and
  // the third is a number instead of a string, while the outer list is sound.
  const std::string text =
      R"({"ListData":["{\"Score\":10,\"Star\":1}","oops",5,"{\"Score\":30,\"Star\":3}"]})";
  s.store().SetString(Session::Name("SAVEGAME"), text);
  MMDataManager& d = s.data();
  ASSERT_EQ(d.SaveGameClassic().size(), 4000u);  // the short list is extended too
  EXPECT_EQ(d.getSaveGameLevel(0), (MMDataSaveGame{10, 1}));
  EXPECT_EQ(d.getSaveGameLevel(1), MMDataSaveGame{});
  EXPECT_EQ(d.getSaveGameLevel(2), MMDataSaveGame{});
  // The fourth entry is still level 3: unreadable entries become empty records in their place,
  // since dropping them would shift later results onto the wrong levels.
  EXPECT_EQ(d.getSaveGameLevel(3), (MMDataSaveGame{30, 3}));
  s.engine.SendAppEvent(Event::Quit);
  // The backup keeps the complete original text, even though two of its four entries were
  // readable.
  ExpectStored(s, "SAVEGAME_BACKUP", text);
}

// Routes spdlog's default logger into a buffer for the lifetime of the object.
class LogCapture final {
 public:
  // The old logger is fetched in the initializer list, before the body replaces it. The buffer
  // keeps the latest 32 messages.
  LogCapture()
      : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32)),
        previous_(spdlog::default_logger()) {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("data-test", sink_));
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  // Reading does not empty the buffer, so the count covers all messages still held since
  // construction, not just those since the previous call.
  int Count(const std::string& part) {
    int n = 0;
    for (const std::string& line : sink_->last_formatted()) {
      if (line.find(part) != std::string::npos) ++n;
    }
    return n;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

// Uses the same serializer as the stored list, so texts can be compared exactly.
std::string ListText(const std::vector<MMDataSaveGame>& records) {
  return MMListDataSaveGame::FromRecords(records).ToJson();
}

TEST(MMDataManagerTest, StoredLevelListIsRepairedOnLoad) {
  std::vector<MMDataSaveGame> full(4000);
  full[0] = {900, 3};
  full[3999] = {20, 1};
  std::vector<MMDataSaveGame> longer(4002);
  longer[4001] = {7, 2};
  struct Case {
    const char* name;
    std::vector<MMDataSaveGame> stored;
    std::vector<MMDataSaveGame> expectedHead;  // the first records after the load
    std::size_t expectedSize;
    // Whether loading must change the list, and so also whether it logs the repair and rewrites
    // the stored text.
    bool repaired;
  };
  // Short lists are filled up to 4000, stars are held within 0 to 3 (5 becomes 3, -1 becomes 0)
  // and negative scores become 0. The rows with bad values are short as well, so both repairs act
  // on them. A list of 4002 is kept whole, because cutting it would throw away results.
  const std::vector<Case> cases = {
      {"shorter than the count", {{10, 1}, {30, 3}}, {{10, 1}, {30, 3}, {0, 0}}, 4000, true},
      {"empty", {}, {{0, 0}}, 4000, true},
      {"stars 5 and -1", {{10, 5}, {20, -1}, {30, 2}}, {{10, 3}, {20, 0}, {30, 2}}, 4000, true},
      {"negative score", {{-5, 2}, {INT_MIN, 1}}, {{0, 2}, {0, 1}}, 4000, true},
      {"good list", full, {{900, 3}, {0, 0}}, 4000, false},
      {"longer than the count", longer, {{0, 0}}, 4002, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    const std::string text = ListText(c.stored);
    s.store().SetString(Session::Name("SAVEGAME"), text);
    // Must exist before the first data() call, since the repair is logged while the list loads.
    LogCapture log;
    MMDataManager& d = s.data();
    // One message for the whole load, however many records were changed.
    EXPECT_EQ(log.Count("stored level list repaired"), c.repaired ? 1 : 0);
    ASSERT_EQ(d.SaveGameClassic().size(), c.expectedSize);
    for (std::size_t i = 0; i < c.expectedHead.size(); ++i) {
      EXPECT_EQ(d.getSaveGameLevel(static_cast<int>(i)), c.expectedHead[i]) << "level " << i;
    }
    for (const MMDataSaveGame& record : d.SaveGameClassic()) {
      ASSERT_GE(record.Star, 0);
      ASSERT_LE(record.Star, 3);
      ASSERT_GE(record.Score, 0);
    }
    if (!c.repaired) {
      EXPECT_EQ(d.SaveGameClassic(), c.stored);
    }
    // The repaired list reaches the store at the next flush (a good one is left as it was),
    // and the next run reads it without repairing again.
    s.engine.SendAppEvent(Event::Quit);
    EXPECT_EQ(s.StoredString("SAVEGAME"), c.repaired ? ListText(d.SaveGameClassic()) : text);
    // No backup is made, because the text could be read; only its values or its length needed
    // repair.
    EXPECT_FALSE(s.Holds("SAVEGAME_BACKUP"));
    // A copy is needed: the reset below discards the manager that owns the list.
    const std::vector<MMDataSaveGame> loaded = d.SaveGameClassic();
    MMDataManager::ResetInstanceForTests();
    EXPECT_EQ(s.data().SaveGameClassic(), loaded);
    // The log still holds the message from the first load, so an unchanged count means that the
    // second load repaired nothing.
    EXPECT_EQ(log.Count("stored level list repaired"), c.repaired ? 1 : 0);
    // The last level records a win, so its first-win gold cannot be paid again.
    EXPECT_TRUE(s.data().SaveGameLevel(3999, 100, 2));
    EXPECT_EQ(s.data().getSaveGameLevel(3999).Star, std::max(2, loaded[3999].Star));
  }
}

TEST(MMDataManagerTest, UnreadableResourceMapIsBackedUpAndEmpty) {
  // Valid Base64 whose content is a JSON array, so decoding succeeds and the check for an object
  // has to refuse it. The other text already fails at the Base64 step.
  const std::string notAnObject =
      engine::encoding::Base64Encode(std::vector<std::uint8_t>{'[', ']'});
  for (const std::string& bad : {std::string("not base64!"), notAnObject}) {
    SCOPED_TRACE(bad);
    Session s;
    s.store().SetString(Session::Name("RESOURCE_BACKGROUND"), bad);
    EXPECT_TRUE(s.data().DictBackGrounds().empty());
    s.engine.SendAppEvent(Event::FocusLost);
    ExpectStored(s, "RESOURCE_BACKGROUND_BACKUP", bad);
  }
}

// ---- a killed process keeps what was flushed

#ifndef PLAYER_DATA_WRITER_PATH
#error "PLAYER_DATA_WRITER_PATH must name the player_data_writer helper"
#endif

// Runs the writer in `mode`, waits for its first line, kills it with SIGKILL and returns the
// line ("" when it ended or hung without one).
std::string RunAndKillWriter(const fs::path& dataDir, const std::string& mode) {
  int fds[2];
  // O_CLOEXEC keeps both original pipe ends out of the helper. The copy that adddup2 makes on its
  // standard output does not carry the flag and stays open there.
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // argv needs writable char pointers, so the strings are held in locals that live until the spawn
  // has returned.
  std::string program = PLAYER_DATA_WRITER_PATH;
  std::string dirArg = dataDir.string();
  std::string modeArg = mode;
  char* argv[] = {program.data(), dirArg.data(), modeArg.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or read would never report end of file after the helper
  // exits.
  close(fds[1]);
  std::string out;
  // posix_spawn returns an error number instead of -1, and 0 means the helper was started.
  if (spawned == 0) {
    // The long limit only guards against a hung helper.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[256];
    while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      // Waits at most 100 ms at a time so that the deadline in the loop condition is checked even
      // when no output comes.
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    // SIGKILL cannot be caught, so no destructor or exit handler in the helper gets a chance to
    // save anything.
    kill(pid, SIGKILL);
    int status = 0;
    // Collects the helper, so it is certainly gone before the caller opens the same directory.
    waitpid(pid, &status, 0);
  }
  close(fds[0]);
  // Text without a newline counts as no line, so a partly written message is not mistaken for the
  // report.
  const auto end = out.find('\n');
  return end == std::string::npos ? std::string() : out.substr(0, end);
}

TEST(MMDataManagerKillTest, FlushedValuesSurviveSigkill) {
  // In each mode but "none" the values are expected to outlive the kill.
  const std::pair<const char*, bool> modes[] = {
      {"focus", true}, {"pause", true}, {"quit", true}, {"setter", true}, {"none", false},
  };
  for (const auto& [mode, kept] : modes) {
    SCOPED_TRACE(mode);
    TempDir dir;
    // Waiting for the report keeps the kill from landing before the helper has done its work. If
    // the report is wrong, the test stops here, because the values below would prove nothing.
    ASSERT_EQ(RunAndKillWriter(dir.path(), mode), kept ? "flushed" : "not flushed");
    Session s(dir.path().string());
    MMDataManager& d = s.data();
    // The second number in each of these lines is the first-launch default, which is what a player
    // sees when nothing was flushed.
    EXPECT_EQ(d.Gold(), kept ? 4321 : 1000);
    EXPECT_EQ(d.TimesBoom(), kept ? 12 : 5);
    EXPECT_EQ(d.TimesDestroy(), kept ? 9 : 5);
    EXPECT_EQ(d.TotalTimesUseItem(), kept ? 3 : 0);
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
