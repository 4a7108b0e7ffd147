#include "engine/core/SettingsStore.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/SavedFilesSync.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
// Long enough to ride out another process's short write, short enough not to freeze the game
// for long: a Save() that gives up is retried by the next one.
constexpr int kBusyTimeoutMs = 200;

// `value` has no declared type on purpose: that gives it no affinity, so SQLite keeps each value
// exactly as bound (a numeric-looking string stays text). A float NaN is stored as NULL, because
// SQLite turns a bound NaN into NULL anyway.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value)";

constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

class Statement final {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      stmt_ = nullptr;
      // Read now: the next call on the handle, even one that succeeds, replaces the message.
      error_ = sqlite3_errmsg(db);
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  /// Why the statement could not be prepared.
  const std::string& error() const { return error_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  std::string error_;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    error = message != nullptr ? message : sqlite3_errstr(rc);
  }
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = sqlite3_column_text(stmt, column);
  const int bytes = sqlite3_column_bytes(stmt, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // A null pointer would bind NULL rather than the empty string.
  return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_TRANSIENT, SQLITE_UTF8);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

SettingsStore::SettingsStore(fs::path path) : path_(std::move(path)) {
  Load();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Closer::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void SettingsStore::Close() {
  db_.reset();
}

int SettingsStore::Open(const char* name, int flags, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name, &db, flags, nullptr);
  db_.reset(db);  // a failed open still hands out a handle to close
  if (rc == SQLITE_OK) return SQLITE_OK;
  error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  Close();
  return rc;
}

int SettingsStore::OpenAndRead(const char* name, int flags, std::string& error) {
  int rc = Open(name, flags, error);
  if (rc != SQLITE_OK) return rc;
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  rc = ReadAll(error);
  if (rc != SQLITE_OK) Close();
  return rc;
}

namespace {

// Errors of the disk or the system, not of the file's contents: the file may be whole, so it is
// kept and tried again rather than moved aside.
bool IsPassingTrouble(int rc) {
  switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

}  // namespace

void SettingsStore::Load() {
  if (path_.empty()) return;
  std::error_code ec;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);  // else at Save
  if (!Exists(path_)) return;

  // Read-write even for reading: a hot journal or write-ahead log left by a crash has to be
  // replayed, which a read-only connection cannot do.
  std::string error;
  const int rc = OpenAndRead(path_.c_str(), SQLITE_OPEN_READWRITE, error);
  if (rc == SQLITE_OK) {
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
      Close();
      cannotSave_ = true;
      spdlog::warn("Settings database {} is read-only; progress cannot be saved", path_.string());
      return;
    }
    // Only a file known to be ours is switched to our journal mode. If that fails now, the next
    // Save() reopens and tries again.
    if (!Configure(error)) Close();
    return;
  }
  if (!IsPassingTrouble(rc)) {
    MoveAside(error);
    return;
  }
  // The file stays where it is. Play goes on with whatever a read-only look can still get (a
  // full disk or a read-only folder often allows that), and the first Save() that can write reads
  // the file again first, so nothing it holds is lost.
  cannotSave_ = true;
  unread_ = true;
  std::string ignored;
  if (OpenAndRead(path_.c_str(), SQLITE_OPEN_READONLY, ignored) == SQLITE_OK) {
    unread_ = false;
  } else {
    // Without its -shm file (a read-only folder) a database in WAL mode is only readable as
    // immutable, which ignores a log that its last writer left behind.
    std::string uri = "file:";
    for (const char c : path_.string()) {
      if (c == '?' || c == '#' || c == '%') {
        constexpr char kHex[] = "0123456789ABCDEF";
        uri += '%';
        uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
        uri += kHex[static_cast<unsigned char>(c) & 0xf];
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    if (OpenAndRead(uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, ignored) == SQLITE_OK) {
      unread_ = false;
    }
  }
  Close();
  spdlog::warn("Settings database {} cannot be used now ({}); kept as it is, {}", path_.string(),
               error, unread_ ? "starting empty" : "its values read");
}

int SettingsStore::ReadAll(std::string& error) {
  sqlite3* const db = db_.get();
  {
    Statement check(db, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
      error = sqlite3_errmsg(db);
      return sqlite3_errcode(db);
    }
    if (const std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
      error = "damaged: " + verdict;
      return SQLITE_CORRUPT;
    }
  }
  int version = 0;
  int objects = 0;
  {
    Statement query(db,
                    "SELECT (SELECT user_version FROM pragma_user_version), count(*) "
                    "FROM sqlite_schema");
    if (!query || sqlite3_step(query.get()) != SQLITE_ROW) {
      error = sqlite3_errmsg(db);
      return sqlite3_errcode(db);
    }
    version = sqlite3_column_int(query.get(), 0);
    objects = sqlite3_column_int(query.get(), 1);
  }
  // A database with nothing in it is one whose first save never finished: not damaged.
  if (version == 0 && objects == 0) return SQLITE_OK;
  if (version != kSchemaVersion) {
    error = "unknown schema version " + std::to_string(version);
    return SQLITE_NOTADB;  // not one of ours: as good as damaged
  }

  Statement select(db, "SELECT key, type, value FROM settings");
  if (!select) {
    error = sqlite3_errmsg(db);
    return sqlite3_errcode(db);
  }
  std::map<std::string, Value, std::less<>> loaded;
  int skipped = 0;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const std::string type = ColumnText(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    std::optional<Value> value;
    if (type == "int" && storage == SQLITE_INTEGER) {
      const sqlite3_int64 i = sqlite3_column_int64(row, 2);
      if (i >= INT_MIN && i <= INT_MAX) value.emplace(std::in_place_type<int>, static_cast<int>(i));
    } else if (type == "float" && storage == SQLITE_NULL) {
      value.emplace(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      const double d = sqlite3_column_double(row, 2);
      // Out of float range would be undefined to convert; only a hand-edited file has that.
      if (!std::isfinite(d) || std::fabs(d) <= FLT_MAX) {
        value.emplace(std::in_place_type<float>, static_cast<float>(d));
      }
    } else if (type == "string" && storage == SQLITE_TEXT) {
      value.emplace(std::in_place_type<std::string>, ColumnText(row, 2));
    }
    if (!value || sqlite3_column_type(row, 0) == SQLITE_NULL) {
      ++skipped;
      continue;
    }
    loaded.insert_or_assign(ColumnText(row, 0), std::move(*value));
  }
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return sqlite3_errcode(db);
  }
  values_ = std::move(loaded);
  if (skipped > 0) {
    spdlog::warn("Settings database {}: skipped {} unreadable entries", path_.string(), skipped);
  }
  return SQLITE_OK;
}

void SettingsStore::MoveAside(const std::string& reason) {
  values_.clear();
  fs::path target;
  for (int n = 1; n < 100000; ++n) {
    target = WithSuffix(path_, ".corrupt-" + std::to_string(n));
    if (!Exists(target)) break;
  }
  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    spdlog::warn("Settings database {} cannot be read ({}) nor moved aside ({}); starting empty",
                 path_.string(), reason, ec.message());
    return;
  }
  // A leftover write-ahead log or journal would be replayed into the fresh database, so it goes
  // with the file it belongs to.
  for (const char* suffix : kSidecarSuffixes) {
    const fs::path sidecar = WithSuffix(path_, suffix);
    if (!Exists(sidecar)) continue;
    fs::rename(sidecar, WithSuffix(target, suffix), ec);
    if (ec) fs::remove(sidecar, ec);
  }
  spdlog::warn("Settings database {} cannot be read ({}); moved aside to {}, starting empty",
               path_.string(), reason, target.string());
}

bool SettingsStore::OpenForWrite(std::string& error) {
  std::error_code ec;
  if (path_.has_parent_path() && !fs::exists(path_.parent_path(), ec)) {
    fs::create_directories(path_.parent_path(), ec);
    if (ec) {
      error = "cannot create folder " + path_.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  if (Open(path_.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) != SQLITE_OK) {
    return false;
  }
  if (unread_ && !ReadKeptFile(error)) {
    Close();
    return false;
  }
  if (!Configure(error)) {
    Close();
    return false;
  }
  return true;
}

bool SettingsStore::ReadKeptFile(std::string& error) {
  // Whatever was set in memory since start-up was set without knowing the file: it wins for its
  // keys, and every other stored value comes back.
  std::map<std::string, Value, std::less<>> changed;
  for (const std::string& key : dirty_) {
    if (const auto it = values_.find(key); it != values_.end()) changed.insert(*it);
  }
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  const int rc = ReadAll(error);
  if (rc != SQLITE_OK) return false;
  if (!clearAll_) {
    for (auto& [key, value] : changed) values_.insert_or_assign(key, std::move(value));
    for (const std::string& key : dirty_) {
      if (!changed.contains(key)) values_.erase(key);
    }
  } else {
    values_ = std::move(changed);
  }
  unread_ = false;
  return true;
}

bool SettingsStore::Configure(std::string& error) {
  sqlite3* const db = db_.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // WAL with synchronous=FULL: every commit is one append to the log followed by an fsync, so a
  // Save() that returned true survives a power cut as well as a crash (NORMAL would only keep
  // the file consistent and could lose the last saves). Saves are rare; the fsync is cheap.
  return Exec(db, "PRAGMA journal_mode = WAL", error) &&
         Exec(db, "PRAGMA synchronous = FULL", error);
}

bool SettingsStore::WriteChanges(std::string& error) {
  sqlite3* const db = db_.get();
  if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
  const bool written = [&] {
    if (!Exec(db, kCreateTable, error)) return false;
    if (!Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), error)) {
      return false;
    }
    if (clearAll_ && !Exec(db, "DELETE FROM settings", error)) return false;
    Statement upsert(
        db,
        "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement erase(db, "DELETE FROM settings WHERE key = ?1");
    if (!upsert || !erase) {
      error = !upsert ? upsert.error() : erase.error();
      return false;
    }
    for (const std::string& key : dirty_) {
      const auto it = values_.find(key);
      sqlite3_stmt* stmt = it == values_.end() ? erase.get() : upsert.get();
      int rc = BindText(stmt, 1, key);
      if (it != values_.end()) {
        const Value& value = it->second;
        if (const int* i = std::get_if<int>(&value)) {
          if (rc == SQLITE_OK) rc = BindText(stmt, 2, "int");
          if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
          if (rc == SQLITE_OK) rc = BindText(stmt, 2, "float");
          if (rc == SQLITE_OK) {
            rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, *f);
          }
        } else {
          if (rc == SQLITE_OK) rc = BindText(stmt, 2, "string");
          if (rc == SQLITE_OK) rc = BindText(stmt, 3, std::get<std::string>(value));
        }
      }
      if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
      if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
      }
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
    return true;
  }();
  if (written && Exec(db, "COMMIT", error)) return true;
  std::string ignored;
  Exec(db, "ROLLBACK", ignored);
  return false;
}

bool SettingsStore::Save() {
  if (!HasUnsavedChanges()) return true;
  std::string error;
  if (path_.empty() || ((db_ != nullptr || OpenForWrite(error)) && WriteChanges(error))) {
    dirty_.clear();
    clearAll_ = false;
    cannotSave_ = false;
    if (!path_.empty()) KeepSavedFiles();
    return true;
  }
  cannotSave_ = true;
  // Reopened on the next attempt, which clears whatever state the failure left behind.
  Close();
  spdlog::warn("Settings could not be saved to {} ({}); the changes are kept for the next save",
               path_.string(), error);
  return false;
}

void SettingsStore::Set(std::string_view key, Value value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_.emplace(key);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Set(key, Value(std::in_place_type<int>, value));
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  Set(key, Value(std::in_place_type<float>, value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, Value(std::in_place_type<std::string>, value));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* i = std::get_if<int>(&it->second);
  return i != nullptr ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* s = std::get_if<std::string>(&it->second);
  return s != nullptr ? *s : std::string(defaultValue);
}

void SettingsStore::ForEach(
    const std::function<void(const std::string&, int)>& onInt,
    const std::function<void(const std::string&, float)>& onFloat,
    const std::function<void(const std::string&, const std::string&)>& onString) const {
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      onInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      onFloat(key, *f);
    } else {
      onString(key, std::get<std::string>(value));
    }
  }
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // Marked even when absent from memory: the file may still hold a row that could not be read.
  dirty_.emplace(key);
}

void SettingsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

}  // namespace engine
