#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

/// Persistent key-value settings of the player (options, progress flags) in one SQLite table.
///
/// Values live in memory; Set*/Delete* change only memory until Save() writes every change since
/// the last successful save, deletions included, in one transaction. A process killed at any
/// moment therefore leaves the last saved state whole on disk. The destructor does not save:
/// unsaved changes are discarded, so the owner calls Save() at the points it wants kept
/// (quitting, pausing, after a purchase).
///
/// Keys are arbitrary text (UTF-8 expected, any bytes accepted, including the empty key); they
/// are only ever bound as SQL parameters. Each key holds one value of one type; setting a value
/// of another type replaces both. Not thread-safe: use from the main thread only.
///
/// A database that is damaged (not a database, damaged pages, unknown schema) never stops the
/// game: it is renamed to `<path>.corrupt-<n>` (the first free n from 1, with its
/// -wal/-shm/-journal files beside it), one warning line is logged, and the store starts empty;
/// the next Save() creates a fresh database. A database that cannot be used for a reason of the
/// disk or the system (I/O error, full disk, read-only file or folder, locked, cannot be opened)
/// is kept where it is: the store holds what a read-only look could get (else nothing) and
/// CannotSave() turns true; the first Save() that can write reads the file again first, so the
/// stored values the game did not change since start-up are kept. Single rows that cannot be
/// read (unknown type, value of the wrong kind) are skipped with one warning for the load.
class SettingsStore final {
 public:
  /// Opens the database at `path`, loading every stored value. The parent folder is created
  /// when missing (at the first Save() if it cannot be created now). An empty path gives an
  /// in-memory store: same behaviour, Save() succeeds and keeps nothing.
  explicit SettingsStore(std::filesystem::path path = {});
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void SetInt(std::string_view key, int value);
  /// NaN and infinities are kept as they are.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// The int stored under `key`, else `defaultValue` (also for a float or string key: a float
  /// is not truncated into an int silently).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// The float stored under `key`; an int key is converted to float; else `defaultValue`
  /// (also for a string key).
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  /// The string stored under `key`, else `defaultValue` (also for an int or float key).
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// True when `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  /// Every stored value in key order, with its type: `onInt`, `onFloat` or `onString`.
  void ForEach(const std::function<void(const std::string&, int)>& onInt,
               const std::function<void(const std::string&, float)>& onFloat,
               const std::function<void(const std::string&, const std::string&)>& onString) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes every change since the last successful save in one durable transaction: when it
  /// returns true the values survive a crash or power loss. On failure (disk error, database
  /// locked by another process) it logs a warning, leaves the file at its last saved state,
  /// keeps the changes pending so that a later Save() retries them, and returns false.
  bool Save();
  /// True while progress cannot be kept: the file could not be used at load (see above), is
  /// read-only, or the last Save() failed. The next Save() that succeeds clears it.
  bool CannotSave() const { return cannotSave_; }
  /// True when there are changes that Save() has not written yet.
  bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

 private:
  using Value = std::variant<int, float, std::string>;

  void Load();
  /// These return an SQLite result code: SQLITE_OK, or why reading failed.
  int ReadAll(std::string& error);
  int OpenAndRead(const char* name, int flags, std::string& error);
  bool ReadKeptFile(std::string& error);
  bool Configure(std::string& error);
  void MoveAside(const std::string& reason);
  bool OpenForWrite(std::string& error);
  bool WriteChanges(std::string& error);
  int Open(const char* name, int flags, std::string& error);
  void Close();
  void Set(std::string_view key, Value value);

  struct Closer {
    void operator()(sqlite3* db) const;
  };

  std::filesystem::path path_;
  std::unique_ptr<sqlite3, Closer> db_;
  std::map<std::string, Value, std::less<>> values_;
  /// Keys set or deleted since the last save.
  std::set<std::string, std::less<>> dirty_;
  /// DeleteAll() since the last save: the table is emptied before the dirty keys are written.
  bool clearAll_ = false;
  /// The file was kept at load without being read: the first write reads it first.
  bool unread_ = false;
  bool cannotSave_ = false;
};

}  // namespace engine
