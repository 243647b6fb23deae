#include "host/native/LocalStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "host/Log.h"

namespace host {

LocalStore::LocalStore(Log& log, std::string path) : log_(log), path_(std::move(path)) {
  if (path_ != kInMemory) {
    std::error_code ec;
    auto parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) log_.Error("LocalStore: cannot create the folder of " + path_ + ": " + ec.message());
  }
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    log_.Error("LocalStore: cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    Close();
    return;
  }
  sqlite3_busy_timeout(db_, 2000);
  const char* schema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
  char* err = nullptr;
  if (sqlite3_exec(db_, schema, nullptr, nullptr, &err) != SQLITE_OK) {
    log_.Error("LocalStore: " + path_ + " is not a usable store: " + (err ? err : "unknown error"));
    sqlite3_free(err);
    Close();
    return;
  }
  const char* put =
      "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  const char* get = "SELECT value FROM kv WHERE key = ?1";
  if (sqlite3_prepare_v2(db_, put, -1, &put_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, get, -1, &get_, nullptr) != SQLITE_OK) {
    log_.Error("LocalStore: cannot prepare statements on " + path_ + ": " + sqlite3_errmsg(db_));
    Close();
  }
}

LocalStore::~LocalStore() { Close(); }

void LocalStore::Close() {
  sqlite3_finalize(put_);
  sqlite3_finalize(get_);
  put_ = get_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool LocalStore::SetSaveString(std::string_view key, std::string_view value) {
  if (!db_) {
    log_.Warning("LocalStore: no database, value of \"" + std::string(key) + "\" not kept");
    return false;
  }
  sqlite3_reset(put_);
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(put_);
  sqlite3_reset(put_);
  sqlite3_clear_bindings(put_);
  if (rc != SQLITE_DONE) {
    log_.Error("LocalStore: writing \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

std::optional<std::string> LocalStore::GetSaveString(std::string_view key) {
  if (!db_) return std::nullopt;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<std::string> out;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(get_, 0);
    int n = sqlite3_column_bytes(get_, 0);
    out = std::string(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(n));
  } else if (rc != SQLITE_DONE) {
    log_.Error("LocalStore: reading \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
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
  return (std::filesystem::path(dataFolder) / (databaseFile.empty() ? "local.db" : databaseFile)).string();
}

}  // namespace host
