/*
 * Keeps text values under text keys in one SQLite table and works out where that database lives.
 * The constructor opens the connection and calls Ready, which creates the table and both
 * statements; each read and write calls Ready again, so a setup stopped by a lock is retried on
 * the next use. A null db_ means storage is off: Close sets it and nothing opens it again.
 * LocalStorePath turns a data folder, such as ResolveDataFolder gives, into a path the constructor
 * accepts.
 */
#include "host/native/LocalStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "host/Log.h"

namespace host {

namespace {

// The text of a key or value: an empty view may have no data pointer, which
// SQLite would bind as NULL (and the NOT NULL column would refuse).
const char* TextOf(std::string_view s) { return s.data() ? s.data() : ""; }

// Extended result codes are switched on after opening, and they carry the primary code in the low
// byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsLocked(int rc) {
  rc &= 0xff;  // primary code
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Problems that will not go away during the run.
bool IsUnusable(int rc) {
  // A full disk or a read-only file is not listed, so a read or write failing that way leaves the
  // store on. Ready is stricter and closes on every error but a lock.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

std::string Reason(int rc, const char* detail) {
  switch (rc & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the file is read-only";
    case SQLITE_NOTADB: return "the file is not a database";
    case SQLITE_CORRUPT: return "the database is damaged";
    case SQLITE_CANTOPEN: return "the file cannot be opened";
    case SQLITE_PERM: return "no permission to use the file";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program holds the database locked";
    default: return detail ? detail : sqlite3_errstr(rc);
  }
}

constexpr const char* kOff = "; local storage is off for this run (the saved account and settings are not kept)";

}  // namespace

LocalStore::LocalStore(Log& log, std::string path, int busyMillis) : log_(log), path_(std::move(path)) {
  if (path_ != kInMemory) {
    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    // A bare file name such as "local.db" has an empty parent, and there is no folder to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) log_.Error("LocalStore: cannot create the folder of " + path_ + ": " + ec.message());
  }
  // NOMUTEX turns off SQLite's own locking of the connection, so the store must not be used from
  // two threads at once.
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; the message is read from it
    // first, then Close releases it.
    log_.Error("LocalStore: cannot open " + path_ + ": " + Reason(rc, db_ ? sqlite3_errmsg(db_) : nullptr) + kOff);
    Close();
    return;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busyMillis > 0 ? busyMillis : 0);
  Ready();
}

bool LocalStore::Ready() {
  if (!db_) return false;
  // Both statements exist only after a complete setup, because a failure below clears the two
  // together.
  if (put_ && get_) return true;
  const char* schema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
  int rc = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    const char* put =
        "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    const char* get = "SELECT value FROM kv WHERE key = ?1";
    rc = sqlite3_prepare_v2(db_, put, -1, &put_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, get, -1, &get_, nullptr);
  }
  if (rc == SQLITE_OK) {
    // waiting_ limits the log to one line when the lock is first met and one when it is gone,
    // however many uses fail in between.
    if (waiting_) log_.Info("LocalStore: " + path_ + " is usable again");
    waiting_ = false;
    return true;
  }
  // The first statement may be ready when the second fails; finalizing a null one does nothing.
  sqlite3_finalize(put_);
  sqlite3_finalize(get_);
  put_ = get_ = nullptr;
  if (IsLocked(rc)) {
    if (!waiting_)
      log_.Warning("LocalStore: " + path_ + ": " + Reason(rc, nullptr) +
                   "; storage stays on and each use waits for it again");
    waiting_ = true;
    return false;
  }
  log_.Error("LocalStore: " + path_ + " is not a usable store: " + Reason(rc, sqlite3_errmsg(db_)) + kOff);
  Close();
  return false;
}

LocalStore::~LocalStore() { Close(); }

// Statements go first, because sqlite3_close refuses to close a connection that still has some.
// Nulling the pointers makes a second call harmless, as when the destructor runs after an earlier
// Close.
void LocalStore::Close() {
  sqlite3_finalize(put_);
  sqlite3_finalize(get_);
  put_ = get_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void LocalStore::Failed(const std::string& what, int rc, const std::string& detail) {
  log_.Error("LocalStore: " + what + " failed on " + path_ + ": " + Reason(rc, detail.c_str()) +
             (IsUnusable(rc) ? kOff : ""));
  if (IsUnusable(rc)) Close();
}

bool LocalStore::SetSaveString(std::string_view key, std::string_view value) {
  if (!db_) {
    log_.Warning("LocalStore: no database, value of \"" + std::string(key) + "\" not kept");
    return false;
  }
  if (!Ready()) {
    log_.Warning("LocalStore: " + path_ + " is locked, value of \"" + std::string(key) + "\" not kept");
    return false;
  }
  sqlite3_reset(put_);
  // The size is passed because a view need not end in a zero byte, and SQLITE_TRANSIENT makes
  // SQLite take its own copy.
  sqlite3_bind_text(put_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(put_, 2, TextOf(value), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(put_);
  // The message is copied now because the calls that follow may replace it on the connection.
  const std::string detail = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(put_);
  sqlite3_clear_bindings(put_);
  if (rc != SQLITE_DONE) {
    Failed("writing \"" + std::string(key) + "\"", rc, detail);
    return false;
  }
  return true;
}

std::optional<std::string> LocalStore::GetSaveString(std::string_view key) {
  if (!db_ || !Ready()) return std::nullopt;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, TextOf(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<std::string> out;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(get_, 0);
    // Asked for after sqlite3_column_text, so that it counts the bytes of that UTF-8 text; using
    // the count also keeps zero bytes inside a value.
    int n = sqlite3_column_bytes(get_, 0);
    out = std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(n));
  }
  // SQLITE_DONE means that no row has the key, which is not an error; a non-empty detail marks a
  // real failure.
  const std::string detail = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  // A SELECT left standing on its row would keep its read lock and could hold up writers in other
  // programs.
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  if (!detail.empty()) Failed("reading \"" + std::string(key) + "\"", rc, detail);
  return out;
}

std::string ResolveDataFolder(const std::string& configured, const std::string& appName,
                              const std::function<const char*(const char*)>& getenv) {
  if (!configured.empty()) return configured;
  const char* xdg = getenv("XDG_DATA_HOME");
  // Relative values are to be ignored by the base-directory convention.
  if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / appName).string();
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return (std::filesystem::path(home) / ".local" / "share" / appName).string();
  return {};
}

std::string ResolveDataFolder(const std::string& configured, const std::string& appName) {
  return ResolveDataFolder(configured, appName, [](const char* name) { return std::getenv(name); });
}

}  // namespace host

namespace host {

std::string LocalStorePath(const std::string& dataFolder, const std::string& databaseFile, Log& log) {
  if (dataFolder.empty()) {
    log.Warning("LocalStore: no data folder known; local storage lasts for this run only");
    return LocalStore::kInMemory;
  }
  // An empty file name falls back to local.db, so "/data/app" and "" give "/data/app/local.db".
  return (std::filesystem::path(dataFolder) / (databaseFile.empty() ? "local.db" : databaseFile)).string();
}

}  // namespace host
