/*
 * These tests pin how a value travels between IOManager's cache and the engine's settings store.
 * Callers use plain names, the store holds them under ScrambleKey's form, and a value set or
 * defaulted in the cache reaches the store only at a flush, by SaveAll or by a Set with its last
 * argument true. Most tests therefore look at both sides: through the manager, and directly in the
 * store. The manager is a singleton, so it is reset around the tests to start from an empty cache.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SettingsStore.h"
#include "game/content/IOManager.h"
#include "tests/game/content/ContentTestUtil.h"

namespace {

using ZOLT::CORE::IOManager;
using namespace content_test;

// The stored form of "GOLD". Its length 4 gives the key character '4' (0x34), and each letter is
// XORed with it: 'G' 0x47 becomes 0x73, 'O' 0x4f becomes 0x7b.
const std::string kGold = "737b7870";

// The engine is a member, so it already exists when SetUp resets the manager and still exists when
// TearDown does.
class IOManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { IOManager::ResetInstanceForTests(); }
  void TearDown() override { IOManager::ResetInstanceForTests(); }

  engine::SettingsStore& store() { return engine_.settings(); }

  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
};

TEST(IOManagerKeyTest, StoredNamesUseTheKeyLengthAsScramblingKey) {
  struct Case {
    const char* plain;
    const char* stored;
  };
  const Case cases[] = {
      {"GOLD", "737b7870"},
      {"SAVEGAME", "6b796e7d7f79757d"},
      {"ABCDEFGHIJ", "7072727474767678787a"},  // length 10: the key "10" repeats
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(IOManager::ScrambleKey(c.plain), c.stored) << c.plain;
}

TEST_F(IOManagerTest, ProfilesEnterTheCachesAndReachTheStoreAtTheFirstFlush) {
  IOManager& io = IOManager::Instance();
  EXPECT_EQ(io.Player().KeyAvatar(), "KEY_PLAYER_AVARTAR_INDEX");
  EXPECT_EQ(io.Robot(1).KeyName(), "KEY_ROBOT_01_NAME_INDEX");
  EXPECT_EQ(io.Robot(8).KeyChip(), "KEY_ROBOT_08_CHI");
  EXPECT_EQ(io.Robot(8).Index(), 8);
  EXPECT_EQ(io.Player().Chip(), "");
  EXPECT_EQ(io.Robot(3).NameIndex(), 0);
  // Creating the manager and reading its profiles has filled the cache only; the store is still
  // without the key.
  EXPECT_FALSE(store().HasKey(IOManager::ScrambleKey("KEY_PLAYER_NAME")));

  ASSERT_TRUE(io.SaveAll());
  // The fallback "?" differs from the expected empty text, so a key that was never written cannot
  // pass for a stored empty one. The -1 below does the same for 0.
  EXPECT_EQ(store().GetString(IOManager::ScrambleKey("KEY_PLAYER_NAME"), "?"), "");
  EXPECT_EQ(store().GetString(IOManager::ScrambleKey("KEY_PLAYER_CHIP"), "?"), "");
  EXPECT_EQ(store().GetInt(IOManager::ScrambleKey("KEY_PLAYER_AVARTAR_INDEX"), -1), 0);
  for (int i = 1; i <= 8; ++i) {
    // The plain "0" prefix works because the robot numbers stay below 10.
    const std::string n = "0" + std::to_string(i);
    EXPECT_EQ(store().GetInt(IOManager::ScrambleKey("KEY_ROBOT_" + n + "_NAME_INDEX"), -1), 0);
    EXPECT_EQ(store().GetString(IOManager::ScrambleKey("KEY_ROBOT_" + n + "_CHI"), "?"), "");
    EXPECT_EQ(store().GetInt(IOManager::ScrambleKey("KEY_ROBOT_" + n + "_AVARTAR_INDEX"), -1), 0);
  }
}

TEST_F(IOManagerTest, ProfilesReadStoredValues) {
  // Stored before the first Instance() call, since the profiles enter the cache when the manager
  // is created.
  store().SetString(IOManager::ScrambleKey("KEY_PLAYER_NAME"), "Ann");
  store().SetInt(IOManager::ScrambleKey("KEY_ROBOT_05_NAME_INDEX"), 7);
  IOManager& io = IOManager::Instance();
  EXPECT_EQ(io.Player().Name(), "Ann");
  EXPECT_EQ(io.Robot(5).NameIndex(), 7);
}

TEST_F(IOManagerTest, SetWithoutSaveIsSeenAtOnceAndStoredAtTheNextFlush) {
  store().SetInt(kGold, 1000);
  // Saved here so that the check for unsaved changes at the end speaks only of what SaveAll did.
  ASSERT_TRUE(store().Save());
  IOManager& io = IOManager::Instance();

  EXPECT_TRUE(io.Set("GOLD", 1200, false));
  EXPECT_EQ(io.GetInt("GOLD", 1000), 1200);
  EXPECT_EQ(store().GetInt(kGold), 1000);

  io.SaveAll();
  EXPECT_EQ(store().GetInt(kGold), 1200);
  EXPECT_FALSE(store().HasUnsavedChanges());
}

TEST_F(IOManagerTest, SetWithSaveFlushesEveryCachedValue) {
  IOManager& io = IOManager::Instance();
  io.Set("GOLD", 50, false);
  // A string literal converts to bool by a built-in conversion, which overload resolution prefers
  // to building a std::string.
  io.Set("NAME", "Bo", false);  // a literal must not turn into a bool
  // Only this call asks for a save, yet the two values set before it must be stored as well.
  io.Set("SPEED", 1.5f, true);
  EXPECT_EQ(store().GetInt(kGold), 50);
  EXPECT_EQ(store().GetString(IOManager::ScrambleKey("NAME")), "Bo");
  EXPECT_EQ(store().GetFloat(IOManager::ScrambleKey("SPEED")), 1.5f);
  EXPECT_FALSE(store().HasUnsavedChanges());
}

TEST_F(IOManagerTest, GetOfANeverStoredKeyCachesTheDefaultForTheNextFlush) {
  IOManager& io = IOManager::Instance();
  const std::string stored = IOManager::ScrambleKey("TIMES_BOOM");
  EXPECT_FALSE(io.HasKey("TIMES_BOOM"));

  EXPECT_EQ(io.GetInt("TIMES_BOOM", 5), 5);
  EXPECT_FALSE(store().HasKey(stored));
  EXPECT_TRUE(io.HasKey("TIMES_BOOM"));
  // The new default 9 loses to the 5 that the first read left in the cache.
  EXPECT_EQ(io.GetInt("TIMES_BOOM", 9), 5) << "the cached default answers from now on";

  io.SaveAll();
  EXPECT_EQ(store().GetInt(stored, -1), 5);
}

TEST_F(IOManagerTest, GettersFallBackFromCacheToStoreToDefault) {
  store().SetInt(IOManager::ScrambleKey("LEVEL"), 12);
  store().SetFloat(IOManager::ScrambleKey("VOLUME"), 0.25f);
  store().SetString(IOManager::ScrambleKey("MAP"), "forest");
  store().SetString(IOManager::ScrambleKey("BROKEN"), "not a number");
  IOManager& io = IOManager::Instance();

  EXPECT_TRUE(io.HasKey("LEVEL"));
  EXPECT_EQ(io.GetInt("LEVEL", 0), 12);
  EXPECT_EQ(io.GetFloat("VOLUME", 1.f), 0.25f);
  EXPECT_EQ(io.GetString("MAP", ""), "forest");
  EXPECT_EQ(io.GetInt("BROKEN", 3), 3) << "a value of another type gives the default";
  EXPECT_EQ(io.GetString("MISSING", "dflt"), "dflt");

  // Changed behind the manager: the first read put 12 in the cache, so the store is not asked
  // again.
  store().SetInt(IOManager::ScrambleKey("LEVEL"), 99);
  EXPECT_EQ(io.GetInt("LEVEL", 0), 12) << "answered from the cache";
}

TEST_F(IOManagerTest, BoolsAreKeptAsOneOrZero) {
  IOManager& io = IOManager::Instance();
  io.Set("FLAG_CAN_SPIN", true, false);
  io.Set("KEY_REMOVE_ADS", false, true);
  EXPECT_EQ(io.GetInt("FLAG_CAN_SPIN", -1), 1);
  EXPECT_TRUE(io.GetBool("FLAG_CAN_SPIN", false));
  EXPECT_FALSE(io.GetBool("KEY_REMOVE_ADS", true));
  EXPECT_EQ(store().GetInt(IOManager::ScrambleKey("KEY_REMOVE_ADS"), -1), 0);
  EXPECT_TRUE(io.GetBool("NEVER_SET", true));
  EXPECT_FALSE(io.GetBool("NEVER_SET_EITHER", false));
}

TEST_F(IOManagerTest, SaveAllRewritesAValueStoredWithAnotherType) {
  const std::string stored = IOManager::ScrambleKey("TOTALSCORE");
  // The number is the same in both types, so a comparison by value alone would skip the write.
  store().SetFloat(stored, 7.f);
  IOManager& io = IOManager::Instance();
  io.Set("TOTALSCORE", 7, true);
  EXPECT_EQ(store().GetInt(stored, -1), 7) << "an int 7 is not the float 7 already there";
}

// A second store on the same database changes a value behind the first store's back. A flush
// that rewrote unchanged values would put the first store's old value back.
TEST(IOManagerFileTest, SaveAllWritesOnlyValuesThatDiffer) {
  TempDir data;
  const std::filesystem::path db = data.path() / "settings.db";
  IOManager::ResetInstanceForTests();
  {
    engine::Engine engine(engine::Engine::Options{1, TEST_CONTENT_DIR, data.path().string()});
    IOManager& io = IOManager::Instance();
    io.Set("GOLD", 100, false);
    // Flushes both values, so GOLD is 100 in the file and in the first store's memory.
    io.Set("LEVEL", 1, true);
    {
      engine::SettingsStore other(db);
      other.SetInt(kGold, 555);
      ASSERT_TRUE(other.Save());
    }
    // At this flush the cache and the first store agree on GOLD 100, so only LEVEL is written and
    // the 555 in the file survives.
    io.Set("LEVEL", 2, true);
    IOManager::ResetInstanceForTests();
  }
  // Opened after the engine is gone, so it shows what is in the file and nothing held in memory.
  const engine::SettingsStore after(db);
  EXPECT_EQ(after.GetInt(IOManager::ScrambleKey("LEVEL")), 2);
  EXPECT_EQ(after.GetInt(kGold), 555) << "GOLD did not change in the cache, so it is not written";
  EXPECT_TRUE(after.HasKey(IOManager::ScrambleKey("KEY_ROBOT_08_AVARTAR_INDEX")));
}

}  // namespace
