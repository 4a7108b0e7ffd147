/*
 * Tests SettingsStore against real SQLite files in temporary folders. Typical tests write through
 * one store, let it go out of scope and check through a second store on the same path, so that
 * just what reached the file counts. Trouble is produced by raw SQL or bytes written to the file,
 * by a wrapping SQLite VFS steered through the global gFault, and by a spawned writer process
 * ended with SIGKILL. LogCapture counts log lines and has to exist before the call whose output is
 * checked. The default logger and the default VFS are process-wide, so scoped objects install them
 * and put the old ones back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/SettingsStore.h"
#include "tests/engine/TempDir.h"

// POSIX leaves this declaration to the program. StartWriter passes it on so that the writer
// inherits the test's environment.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// Routes spdlog's default logger into a buffer for the lifetime of the object.
class LogCapture final {
 public:
  // The initializer list fetches the old default logger before the body replaces it; the other
  // order would save the capturing logger as the previous one. The ring holds 32 messages and
  // drops the oldest beyond that.
  LogCapture()
      : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32)),
        previous_(spdlog::default_logger()) {
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("settings-test", sink_));
  }
  ~LogCapture() { spdlog::set_default_logger(previous_); }
  // Lines come back formatted with the sink's pattern, so tests count them or search inside them
  // instead of comparing whole lines.
  std::vector<std::string> lines() { return sink_->last_formatted(); }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
  std::shared_ptr<spdlog::logger> previous_;
};

// Appends with += because /= would add a separator: "prefs.db" and "-wal" give "prefs.db-wal", a
// neighbour of the file and not a child.
fs::path WithSuffix(fs::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

// Returns an empty string for a file that cannot be opened as well as for an empty one, so callers
// check existence separately.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the bytes
// are in the file before the next call opens it.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fixed seed gives the same bytes on each run, so a failing case can be repeated. Each byte is
// the low eight bits of one generator output.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Runs SQL on the file directly, the way a hand edit or another program would.
void RawSql(const fs::path& db, const std::string& sql) {
  sqlite3* handle = nullptr;
  // ASSERT_EQ returns from this helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "") << " in: " << sql;
  // SQLite allocated the message, so SQLite must free it; after a success the pointer is still
  // null, which sqlite3_free accepts.
  sqlite3_free(error);
  sqlite3_close(handle);
}

// A database as the store writes it, big enough to span several pages.
void WriteRealDatabase(const fs::path& db) {
  SettingsStore store(db);
  // 200 values of 40 bytes are 8000 bytes before keys and types are counted, already more than one
  // 4096-byte page.
  for (int i = 0; i < 200; ++i) store.SetString("entry-" + std::to_string(i), std::string(40, 'x'));
  ASSERT_TRUE(store.Save());
}

// The float's bits (by memcpy: libc++ 13, the browser build's, has no std::bit_cast).
std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Comparing bits tells -0.0f (0x80000000) from 0.0f (0), which == calls equal. NaN never equals
// itself, so a NaN matches any other NaN whatever its payload.
bool SameFloat(float a, float b) {
  return std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b);
}

// Covers both ends of int, an empty key, a key that would break out of SQL pasted together from
// strings, and a key outside ASCII.
const std::vector<std::pair<std::string, int>> kInts = {
    {"", INT_MIN},
    {"level", 42},
    {"'); DROP TABLE settings; --", INT_MAX},
    {"ключ", -1},
};
// These are values that a detour through text or a plain == check could lose: the sign of zero,
// the smallest denormal, the infinities. NaN is special because SQLite stores NULL for a NaN bound
// as a double.
const std::vector<std::pair<std::string, float>> kFloats = {
    {"volume", 0.8f},
    {"🎯 target", -0.0f},
    {"max", FLT_MAX},
    {"tiny", std::numeric_limits<float>::denorm_min()},
    {"inf", std::numeric_limits<float>::infinity()},
    {"-inf", -std::numeric_limits<float>::infinity()},
    {"nan", std::numeric_limits<float>::quiet_NaN()},
};
// The explicit lengths keep the embedded zero byte: 3 + 1 + 3 = 7 and 3 + 1 + 5 = 9. Built from
// the bare literal, both strings would end at "nul". "00123" would lose its zeros if it were ever
// stored as a number.
const std::vector<std::pair<std::string, std::string>> kStrings = {
    {"name", "Player"},
    {"empty", ""},
    {std::string("nul\0key", 7), std::string("nul\0value", 9)},
    {"number-like", "00123"},
    {"json", R"({"a": [1, 2], "b": "c"})"},
    {"greeting", "こんにちは 🌍 it's \"fine\""},
};

TEST(SettingsStoreTest, RoundTripAcrossReopenKeepsValuesAndTypes) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  {
    SettingsStore store(db);
    for (const auto& [key, value] : kInts) store.SetInt(key, value);
    for (const auto& [key, value] : kFloats) store.SetFloat(key, value);
    for (const auto& [key, value] : kStrings) store.SetString(key, value);
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  SettingsStore store(db);
  EXPECT_FALSE(store.HasUnsavedChanges());
  for (const auto& [key, value] : kInts) {
    // The default 7 is not among the stored values, so a lost key cannot pass by accident. The
    // float and string defaults below are chosen the same way.
    EXPECT_EQ(store.GetInt(key, 7), value) << key;
  }
  for (const auto& [key, value] : kFloats) {
    EXPECT_TRUE(SameFloat(store.GetFloat(key, 7.f), value)) << key << ": " << store.GetFloat(key);
  }
  for (const auto& [key, value] : kStrings) {
    EXPECT_EQ(store.GetString(key, "default"), value) << key;
    // Even "00123" must give the default here, not 123.
    EXPECT_EQ(store.GetInt(key, 7), 7) << key << " must stay a string";
  }
  EXPECT_FALSE(store.HasKey("never-set"));
}

TEST(SettingsStoreTest, OnlySavedChangesSurviveReopen) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  {
    SettingsStore store(db);
    store.SetInt("kept", 1);
    store.SetString("changed", "old");
    store.SetInt("deleted", 3);
    ASSERT_TRUE(store.Save());
    // From here on the changes live only in memory. The getters must see them at once, yet leaving
    // the scope without Save() must not write them.
    store.SetInt("unsaved", 2);
    store.SetString("changed", "new");
    store.DeleteKey("deleted");
    EXPECT_EQ(store.GetString("changed"), "new");
    EXPECT_FALSE(store.HasKey("deleted"));
  }
  SettingsStore store(db);
  EXPECT_EQ(store.GetInt("kept"), 1);
  EXPECT_EQ(store.GetString("changed"), "old");
  EXPECT_EQ(store.GetInt("deleted"), 3);
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST(SettingsStoreTest, DeletionsArePersistedOnSave) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  {
    SettingsStore store(db);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    // Deleting a key that was never stored must not make the next save fail.
    store.DeleteKey("not-there");
    ASSERT_TRUE(store.Save());
  }
  {
    SettingsStore store(db);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_EQ(store.GetInt("c"), 3);
    // The order matters: DeleteAll has to remove "b" and "c", and the later set has to bring back
    // "b" alone. A save that wrote the values first and cleared afterwards would lose the 9.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    store.SetInt("b", 9);  // set again after DeleteAll in the same save
    store.SetString("after", "yes");
    ASSERT_TRUE(store.Save());
  }
  SettingsStore store(db);
  EXPECT_EQ(store.GetInt("b"), 9);
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetString("after"), "yes");
}

TEST(SettingsStoreTest, ReadsOfAnotherTypeConvertOnlyIntToFloat) {
  SettingsStore store;  // in memory
  store.SetInt("int", 3);
  store.SetFloat("float", 2.75f);
  store.SetString("string", "4");

  EXPECT_EQ(store.GetFloat("int", -1.f), 3.f);
  // The default -1 shows that nothing was converted: a truncating read of 2.75 would give 2.
  EXPECT_EQ(store.GetInt("float", -1), -1);
  EXPECT_EQ(store.GetInt("string", -1), -1);
  EXPECT_EQ(store.GetFloat("string", -1.f), -1.f);
  EXPECT_EQ(store.GetString("int", "d"), "d");
  EXPECT_EQ(store.GetString("float", "d"), "d");
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.f);
  EXPECT_EQ(store.GetString("missing"), "");

  store.SetString("int", "now text");  // a set of another type replaces the type
  EXPECT_EQ(store.GetInt("int", -1), -1);
  EXPECT_EQ(store.GetString("int"), "now text");

  // A store without a path has no file to write, but Save() must still report success and clear
  // the unsaved mark without losing values.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(store.GetString("int"), "now text");
}

TEST(SettingsStoreTest, CreatesMissingParentFolders) {
  TempDir dir;
  const fs::path db = dir.path() / "a" / "b" / "prefs.db";
  {
    SettingsStore store(db);
    store.SetInt("x", 5);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_TRUE(fs::is_regular_file(db));
  // The temporary store is opened afresh, so the 5 has to come from the file.
  EXPECT_EQ(SettingsStore(db).GetInt("x"), 5);
}

TEST(SettingsStoreTest, FailedSaveKeepsChangesUntilARetrySucceeds) {
  TempDir dir;
  // A file where the folder should be: the folder cannot be made, even for root.
  const fs::path blocker = dir.path() / "blocker";
  WriteBytes(blocker, "in the way");
  const fs::path db = blocker / "prefs.db";
  {
    SettingsStore store(db);
    store.SetInt("coins", 120);
    // Created after the store, so that the single line counted below belongs to Save() and not to
    // the opening.
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("coins"), 120);

    // With the blocking file gone, its name can become a folder. The retry has no new set before
    // it, so the value written must be the one kept from the failed save.
    fs::remove(blocker);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  EXPECT_EQ(SettingsStore(db).GetInt("coins"), 120);
}

TEST(SettingsStoreTest, SaveBlockedByAnotherWriterIsRetriedWhole) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  SettingsStore store(db);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Save());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock straight away without changing anything. The store can
  // still read, but its save cannot get the lock.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Mixes single changes with a DeleteAll in the middle, so a retry that forgot the clearing or
  // replayed the steps out of order would leave "a" or "b" behind. The right end state is "c" = 4
  // alone.
  store.DeleteKey("a");
  store.SetInt("b", 3);
  store.DeleteAll();
  store.SetInt("c", 4);
  {
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  // Frees the write lock. The other connection wrote nothing, so whatever the file holds now was
  // left by the store.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  {
    // A second store is needed for this look, since the first one still answers with its pending
    // changes.
    SettingsStore onDisk(db);
    EXPECT_EQ(onDisk.GetInt("a"), 1) << "the failed save must leave the last saved state";
    EXPECT_EQ(onDisk.GetInt("b"), 2);
  }

  // No set or delete has been made since the failure, so this save must carry the complete pending
  // work by itself.
  ASSERT_TRUE(store.Save());
  SettingsStore reopened(db);
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_FALSE(reopened.HasKey("b"));
  EXPECT_EQ(reopened.GetInt("c"), 4);
}

TEST(SettingsStoreTest, UnreadableRowsAreSkippedAndCanBeOverwritten) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  {
    SettingsStore store(db);
    store.SetInt("wrong-kind", 1);
    store.SetString("fine", "kept");
    ASSERT_TRUE(store.Save());
  }
  // Three rows whose value does not fit their type: text in an int row, 1099511627776 (2 to the
  // power 40, above INT_MAX, 2147483647), and 1e300, above FLT_MAX, about 3.4e38. The table itself
  // stays valid.
  RawSql(db,
         "UPDATE settings SET value = 'abc' WHERE key = 'wrong-kind';"
         "INSERT INTO settings VALUES ('too-big', 'int', 1099511627776);"
         "INSERT INTO settings VALUES ('out-of-range', 'float', 1e300);");
  {
    LogCapture log;
    SettingsStore store(db);
    // Three bad rows must give one log line together, not one each.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(store.GetString("fine"), "kept");
    EXPECT_FALSE(store.HasKey("wrong-kind"));
    EXPECT_FALSE(store.HasKey("too-big"));
    EXPECT_FALSE(store.HasKey("out-of-range"));
    store.SetInt("wrong-kind", 2);
    // HasKey() reports this key as missing, yet the row is in the file. The delete must still
    // reach it, or the row would be reported again at the next opening.
    store.DeleteKey("too-big");
    ASSERT_TRUE(store.Save());
  }
  // Bad rows in a sound database are no reason to move the whole file aside.
  EXPECT_FALSE(fs::exists(WithSuffix(db, ".corrupt-1")));
  LogCapture log;
  SettingsStore store(db);
  EXPECT_EQ(store.GetInt("wrong-kind"), 2);
  EXPECT_EQ(log.lines().size(), 1u) << "only the row left alone is still skipped";
}

TEST(SettingsStoreTest, FailedSaveLogsTheErrorOfTheStatementThatFailed) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  // Readable, but without the key the upsert needs.
  RawSql(db, "CREATE TABLE settings (key TEXT, type TEXT, value); PRAGMA user_version = 1;");
  SettingsStore store(db);
  store.SetInt("coins", 1);
  LogCapture log;
  // SQLite refuses an upsert whose conflict target has no matching unique constraint, and its
  // message contains "ON CONFLICT".
  EXPECT_FALSE(store.Save());
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("ON CONFLICT"), std::string::npos) << lines[0];
  // "not an error" is SQLite's text for SQLITE_OK. It would show up if the message were fetched
  // after a later successful call, such as a rollback, had replaced the failure.
  EXPECT_EQ(lines[0].find("not an error"), std::string::npos) << lines[0];
}

// One way to spoil the file at the store's path. `make` runs before any store opens that path,
// inside an existing folder.
struct UnreadableCase {
  // Also becomes the suffix of the test's name, so it may hold only letters, digits and
  // underscores.
  std::string name;
  std::function<void(const fs::path&)> make;
  // False for a file that must be used in place, without a log line.
  bool movedAside;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; otherwise
// it would dump the struct's raw bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsStoreUnreadableTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(SettingsStoreUnreadableTest, IsMovedAsideAndTheStoreStartsEmpty) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  GetParam().make(db);
  const bool wasFile = fs::is_regular_file(db);
  // Taken before the store opens the path, as the reference for the check that moving did not
  // alter the content.
  const std::string before = wasFile ? ReadBytes(db) : std::string();
  const fs::path aside = WithSuffix(db, ".corrupt-1");
  {
    LogCapture log;
    SettingsStore store(db);
    const auto lines = log.lines();
    if (GetParam().movedAside) {
      // A fatal check, because lines[0] is read next.
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(db.string()), std::string::npos) << lines[0];
      EXPECT_FALSE(fs::exists(db));
      ASSERT_TRUE(fs::exists(aside));
      if (wasFile) {
        // EXPECT_TRUE on the comparison keeps kilobytes of random bytes out of the failure
        // message, which EXPECT_EQ would print.
        EXPECT_TRUE(ReadBytes(aside) == before) << "the moved file must be kept as it was";
      }
    } else {
      EXPECT_TRUE(lines.empty());
      EXPECT_FALSE(fs::exists(aside));
    }
    // WriteRealDatabase stores "entry-1", so finding it would mean that values were taken from a
    // file judged unreadable.
    EXPECT_FALSE(store.HasKey("entry-1"));
    EXPECT_FALSE(store.HasUnsavedChanges());
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());
  }
  LogCapture log;
  SettingsStore store(db);
  // The second opening must find a normal database: nothing logged and nothing moved a second
  // time.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(store.GetInt("coins"), 5);
  EXPECT_FALSE(fs::exists(WithSuffix(db, ".corrupt-2")));
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsStoreUnreadableTest,
    testing::Values(
        UnreadableCase{"Garbage", [](const fs::path& db) { WriteBytes(db, RandomBytes(8192, 7)); },
                       true},
        UnreadableCase{"Text", [](const fs::path& db) { WriteBytes(db, "volume=0.8\n"); }, true},
        UnreadableCase{"OtherProgramsDatabase",
                       [](const fs::path& db) { RawSql(db, "CREATE TABLE scores (x);"); }, true},
        UnreadableCase{"SettingsTableOfAnotherShape",
                       [](const fs::path& db) {
                         // Version 1 is also what the readable hand-made table in the upsert test
                         // carries, so here the columns alone give the file away.
                         RawSql(db, "CREATE TABLE settings (a, b); PRAGMA user_version = 1;");
                       },
                       true},
        UnreadableCase{"NewerSchemaVersion",
                       [](const fs::path& db) {
                         // A perfectly sound file whose only difference is the version number set
                         // next.
                         WriteRealDatabase(db);
                         RawSql(db, "PRAGMA user_version = 2;");
                       },
                       true},
        UnreadableCase{"DamagedPage",
                       [](const fs::path& db) {
                         WriteRealDatabase(db);
                         std::string bytes = ReadBytes(db);
                         // Requires more than 12288 bytes, so the page overwritten below lies
                         // inside the file with others after it.
                         ASSERT_GT(bytes.size(), 3u * 4096u);
                         // With 4096-byte pages this replaces the second page, bytes 4096 to 8191.
                         // The first page, with the file header, stays whole, so the damage shows
                         // only once later pages are read.
                         bytes.replace(4096, 4096, RandomBytes(4096, 11));
                         WriteBytes(db, bytes);
                       },
                       true},
        UnreadableCase{"Truncated",
                       [](const fs::path& db) {
                         WriteRealDatabase(db);
                         // Leaves 5096 bytes: the first page whole and the second cut off after
                         // 1000 bytes.
                         fs::resize_file(db, 4096 + 1000);
                       },
                       true},
        // What an interrupted first save can leave: an empty database, not a damaged one.
        UnreadableCase{"EmptyFile", [](const fs::path& db) { WriteBytes(db, ""); }, false}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST(SettingsStoreTest, MovedAsideFilesAreNeverOverwrittenAndTakeTheirLogAlong) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  // A log left beside a damaged file goes with it (SQLite may have emptied it on its look):
  // left in place, it would be replayed into the fresh database.
  const std::string first = RandomBytes(8192, 3);
  WriteBytes(db, first);
  WriteBytes(WithSuffix(db, "-wal"), "first log");
  { SettingsStore store(db); }
  EXPECT_TRUE(ReadBytes(WithSuffix(db, ".corrupt-1")) == first);
  EXPECT_FALSE(fs::exists(WithSuffix(db, "-wal")));

  // A second damaged file at the same path. The number 1 is taken by now, so this one must go to
  // .corrupt-2 and leave the first untouched.
  WriteBytes(db, "second");
  { SettingsStore store(db); }
  EXPECT_EQ(ReadBytes(WithSuffix(db, ".corrupt-2")), "second");
  EXPECT_TRUE(ReadBytes(WithSuffix(db, ".corrupt-1")) == first);
}

// --- A disk or a system that refuses: a VFS over the default one injects the faults. ---

enum class Fault { None, ReadError, DiskFull, ReadOnlyFile };

// Checked at the time of each call, so changing it also affects files that are already open. That
// lets a test lift the fault in the middle of a store's life.
Fault gFault = Fault::None;
// Set by the FaultVfs constructor before the wrapper is registered. The callbacks are plain
// function pointers that cannot capture anything, so they reach the real VFS through this global.
sqlite3_vfs* gRealVfs = nullptr;

// SQLite allocates szOsFile bytes and passes them around as sqlite3_file*. `base` must therefore
// stay the first member, so that the same pointer can be cast back to FaultFile.
struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;  // the real file's storage follows this struct
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f)->real;
}

// Closes the real file only; the memory of both structs belongs to SQLite and is not freed here.
int FaultClose(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
// The fault is returned before the real file is touched. Otherwise the call is forwarded with the
// real file's own pointer, since its methods expect their own struct and not the wrapper.
int FaultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (gFault == Fault::ReadError) return SQLITE_IOERR_READ;
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
// Only writing fails on a full disk; reads still work, which is why that case expects the stored
// values to be visible.
int FaultWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (gFault == Fault::DiskFull) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int FaultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int FaultSync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FaultFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
// Locks go to the real file unchanged, so connections still exclude each other as they do without
// the wrapper.
int FaultLock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int FaultUnlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int FaultCheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FaultFileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int FaultSectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int FaultDeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int FaultShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  // A new -shm file is sized by writing to it, which a full disk refuses.
  if (gFault == Fault::DiskFull) return SQLITE_IOERR_SHMSIZE;
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int FaultShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void FaultShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int FaultShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int FaultFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  *out = nullptr;  // no memory map: every read goes through FaultRead
  (void)f, (void)offset, (void)amount;
  return SQLITE_OK;
}
// FaultFetch never hands out a mapping, so there is nothing to release.
int FaultUnfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// The entries are positional and must keep the order of sqlite3_io_methods. The leading 3 is the
// interface version: 2 adds the shared-memory methods that write-ahead logging needs, 3 adds fetch
// and unfetch.
const sqlite3_io_methods kFaultMethods = {3,
                                          FaultClose,
                                          FaultRead,
                                          FaultWrite,
                                          FaultTruncate,
                                          FaultSync,
                                          FaultFileSize,
                                          FaultLock,
                                          FaultUnlock,
                                          FaultCheckReservedLock,
                                          FaultFileControl,
                                          FaultSectorSize,
                                          FaultDeviceCharacteristics,
                                          FaultShmMap,
                                          FaultShmLock,
                                          FaultShmBarrier,
                                          FaultShmUnmap,
                                          FaultFetch,
                                          FaultUnfetch};

int FaultOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<FaultFile*>(file);
  // Points just past the wrapper, into the extra room that FaultVfs reserves through szOsFile.
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  // SQLite calls xClose on whatever has non-null methods, so the field must be null before any
  // early return.
  wrapper->base.pMethods = nullptr;
  // What the default VFS does when the file's permissions refuse writing.
  if (gFault == Fault::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
    // A read-only open cannot create the file, so a missing one is an error here and not a new
    // database.
    if (name != nullptr && !fs::exists(name)) return SQLITE_CANTOPEN;
    // Drops the write and create flags together and asks for reading only. The condition above
    // limits this to the main database; log and journal files keep their flags.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = gRealVfs->xOpen(gRealVfs, name, wrapper->real, flags, outFlags);
  // Depends on the real file's methods and not on rc: if the real open failed but set its methods,
  // SQLite must still call xClose, and that call has to get through to the real file.
  if (wrapper->real->pMethods != nullptr) wrapper->base.pMethods = &kFaultMethods;
  return rc;
}

// Routes every connection opened in its lifetime through the faults.
class FaultVfs final {
 public:
  FaultVfs() {
    gRealVfs = sqlite3_vfs_find(nullptr);
    // Starts from a copy of the default VFS, so that entries not replaced below keep their normal
    // behaviour.
    vfs_ = *gRealVfs;
    vfs_.zName = "fault";
    // Asks SQLite for room for the wrapper and the real file's struct behind it; FaultOpen relies
    // on this size.
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + gRealVfs->szOsFile;
    vfs_.pAppData = nullptr;
    vfs_.xOpen = FaultOpen;
    // Forwards with gRealVfs and not the pointer received, because the real functions may look at
    // their own VFS's fields, and the copy has pAppData cleared. The next two do the same.
    vfs_.xDelete = [](sqlite3_vfs*, const char* n, int s) {
      return gRealVfs->xDelete(gRealVfs, n, s);
    };
    vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) {
      return gRealVfs->xAccess(gRealVfs, n, f, o);
    };
    vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
      return gRealVfs->xFullPathname(gRealVfs, n, size, out);
    };
    // The 1 makes this the default VFS, so a store that names no VFS gets it without knowing.
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Clears the fault so that it cannot leak into the next test, then unregisters, which makes the
  // former default the default again.
  ~FaultVfs() {
    gFault = Fault::None;
    sqlite3_vfs_unregister(&vfs_);
  }

 private:
  // SQLite keeps a pointer to this struct while it is registered and in open connections, so the
  // object has to outlive them.
  sqlite3_vfs vfs_{};
};

struct KeptCase {
  std::string name;
  Fault fault;
  bool valuesRead;  // a read-only look still gets the stored values
};

void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsStoreKeptTest : public testing::TestWithParam<KeptCase> {};

TEST_P(SettingsStoreKeptTest, FileIsKeptAndSavedAgainOnceTheDiskAllows) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  {
    SettingsStore store(db);
    store.SetInt("coins", 120);
    store.SetInt("gems", 7);
    ASSERT_TRUE(store.Save());
  }
  // The file was written before this through the normal VFS. Declared ahead of both stores below,
  // the wrapper is destroyed after them.
  FaultVfs vfs;
  gFault = GetParam().fault;
  SettingsStore store(db);
  EXPECT_TRUE(store.CannotSave());
  EXPECT_FALSE(fs::exists(WithSuffix(db, ".corrupt-1"))) << "a whole file must not be moved aside";
  EXPECT_TRUE(fs::exists(db));
  // With reads failing the store knows no values and returns the default -1; in the other two
  // cases it must return the stored 7.
  EXPECT_EQ(store.GetInt("gems", -1), GetParam().valuesRead ? 7 : -1);
  // Changes a key that is already stored, so the final check can tell the pending 150 from the old
  // 120.
  store.SetInt("coins", 150);
  {
    // Here the capture just keeps the expected error out of the test output; its lines are not
    // counted.
    LogCapture log;
    EXPECT_FALSE(store.Save());
  }
  EXPECT_TRUE(store.CannotSave());

  // The same store object carries on. Once a save succeeds it must also know "gems", which the
  // read-error case could not load before.
  gFault = Fault::None;
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.CannotSave());
  EXPECT_EQ(store.GetInt("gems"), 7) << "values the game did not change come back";
  SettingsStore reopened(db);
  EXPECT_EQ(reopened.GetInt("coins"), 150);
  EXPECT_EQ(reopened.GetInt("gems"), 7);
}

INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsStoreKeptTest,
                         testing::Values(KeptCase{"ReadError", Fault::ReadError, false},
                                         KeptCase{"DiskFull", Fault::DiskFull, true},
                                         KeptCase{"ReadOnlyFile", Fault::ReadOnlyFile, true}),
                         [](const testing::TestParamInfo<KeptCase>& info) {
                           return info.param.name;
                         });

TEST(SettingsStoreTest, FolderInThePlaceOfTheFileIsKeptAndSavesReportTheTrouble) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  // The inner folder makes the directory non-empty, so it stands for content that must not be
  // moved or lost.
  fs::create_directories(db / "x");
  SettingsStore store(db);
  EXPECT_TRUE(fs::is_directory(db / "x"));
  EXPECT_FALSE(fs::exists(WithSuffix(db, ".corrupt-1")));
  EXPECT_TRUE(store.CannotSave());
  store.SetInt("coins", 5);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.CannotSave());
}

// --- Crash safety: a writer process killed at random moments. ---

#ifndef SETTINGS_WRITER_PATH
#error "SETTINGS_WRITER_PATH must name the settings_writer helper"
#endif

// Has to match the writer's count. A larger number here would read keys that were never written
// and get -1; a smaller one would leave some keys unchecked.
constexpr int kWriterKeys = 50;  // as settings_writer writes them: gen-00 .. gen-49

std::string WriterKey(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "gen-%02d", i);
  return key;
}

// The defaults of -1 mean "not started"; the test checks pid before it uses the rest.
struct Writer {
  pid_t pid = -1;
  int output = -1;  // read end of the writer's stdout
};

Writer StartWriter(const fs::path& db) {
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends from leaking into other programs. The copy that dup2 makes as
  // the writer's stdout does not inherit the flag, so it stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order added, so the write end must be duplicated onto stdout before it
  // is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  // argv needs pointers to writable characters, so the arguments live in strings that last until
  // posix_spawn returns.
  std::string program = SETTINGS_WRITER_PATH;
  std::string dbArg = db.string();
  // So many rounds that the writer is still saving when the kill arrives.
  std::string rounds = "100000000";
  char* argv[] = {program.data(), dbArg.data(), rounds.data(), nullptr};
  Writer writer;
  if (posix_spawn(&writer.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
    writer.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end. While it stayed open, the pipe would not report end of
  // output after the writer's death, and Drain would wait out its whole limit.
  close(pipeFds[1]);
  writer.output = pipeFds[0];
  return writer;
}

// Reads what the writer printed until `until` has passed or the pipe closes. Returns false on
// end of output.
bool Drain(int fd, std::string& out, std::chrono::steady_clock::time_point until) {
  char buffer[4096];
  for (;;) {
    // Worked out anew on each pass, so several small reads together still respect the one
    // deadline. Less than a millisecond left rounds down to 0 and ends the loop.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    pollfd p{fd, POLLIN, 0};
    // Covers a timeout as well as an interrupted poll; either way the deadline is checked again at
    // the top.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // 0 means that the last write end is closed; a read error is treated the same way.
    if (n <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Uses the last line that ends in a newline, since a kill may cut the one after it. For "1\n2\n3"
// the last newline is at index 3 and the one before at 1, so parsing starts at index 2 and
// std::stoi stops at the newline with 2. Without any newline the result is 0.
int LastReportedGeneration(const std::string& out) {
  const auto end = out.rfind('\n');
  if (end == std::string::npos) return 0;
  const auto start = out.rfind('\n', end - 1);
  return std::stoi(out.substr(start == std::string::npos ? 0 : start + 1));
}

TEST(SettingsStoreCrashTest, KilledWriterLeavesTheLastSaveWhole) {
  TempDir dir;
  const fs::path db = dir.path() / "prefs.db";
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayMs(5, 80);
  int previous = 0;
  // The rounds share one database, so each writer continues from what the killed one before it
  // left.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer = StartWriter(db);
    ASSERT_GT(writer.pid, 0);
    std::string out;
    // Wait for the first completed save so that the kill lands among saves, not at start-up.
    // The long limit only guards against a hung writer.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool open = true;
    while (open && out.find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < guard) {
      // Short slices of 10 ms let the loop notice the first line soon after it arrives.
      open = Drain(writer.output, out,
                   std::chrono::steady_clock::now() + std::chrono::milliseconds(10));
    }
    const bool started = out.find('\n') != std::string::npos;
    if (started) {
      Drain(writer.output, out,
            std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(rng)));
    }
    // SIGKILL cannot be caught, so the writer gets no chance to finish a save or close its
    // database.
    kill(writer.pid, SIGKILL);
    int status = 0;
    waitpid(writer.pid, &status, 0);
    // Collects lines still waiting in the pipe. Missing them would make `reported` too low and
    // fail the upper bound below without cause.
    Drain(writer.output, out, std::chrono::steady_clock::now() + std::chrono::seconds(5));
    close(writer.output);
    // These fatal checks come after the process is reaped and the pipe closed, so a failing test
    // leaves neither behind.
    ASSERT_TRUE(started) << "the writer never completed a save";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself, status " << status;
    const int reported = LastReportedGeneration(out);

    SettingsStore store(db);
    ASSERT_FALSE(fs::exists(WithSuffix(db, ".corrupt-1"))) << "a killed save damaged the file";
    const int generation = store.GetInt(WriterKey(0), -1);
    for (int i = 0; i < kWriterKeys; ++i) {
      // Every save sets the keys to one common number, so two different numbers would mean that
      // half a save became visible.
      ASSERT_EQ(store.GetInt(WriterKey(i), -1), generation) << WriterKey(i);
    }
    // Saves that returned true are kept; at most the one in flight may have landed too.
    EXPECT_GE(generation, reported);
    // The extra 1 is for a kill between saving and printing: with generation 12 saved but 11 the
    // last line out, the file holds 12 and `reported` is 11.
    EXPECT_LE(generation, reported + 1);
    // Guards against falling back to an older state across rounds, even one that is whole in
    // itself.
    EXPECT_GE(generation, previous);
    previous = generation;
  }
}

}  // namespace
}  // namespace engine
