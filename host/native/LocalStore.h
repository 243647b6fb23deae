#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace host {

class Log;

// The device's persistent key -> text store, one SQLite database file.
// Every write is its own transaction, so a crash leaves either the old or
// the new value, never a torn one; statements are prepared once and take
// their key and text as bound parameters (an empty key or text is stored
// as empty text). When the database cannot be opened or is not a database,
// one error line says so and storage is off for the run: reads give nothing
// and writes report false; nothing throws. A database that another program
// holds locked is waited for (busyMillis) on each use, and storage stays on:
// an operation that still finds it locked fails alone, with a log line, and
// the next one tries again.
class LocalStore {
 public:
  static constexpr const char* kInMemory = ":memory:";
  static constexpr int kBusyMillis = 2000;

  // path: a database file (its folder is created) or kInMemory.
  LocalStore(Log& log, std::string path, int busyMillis = kBusyMillis);
  ~LocalStore();
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  // Storage is on (the database opened; it may still be waiting for a lock).
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  bool SetSaveString(std::string_view key, std::string_view value);
  // Nothing for a key never written.
  std::optional<std::string> GetSaveString(std::string_view key);

 private:
  void Close();
  // Creates the table and the statements once; false while the database is
  // locked (storage stays on) or when it is unusable (storage goes off).
  bool Ready();
  // Logs a failed statement; a database that turned out unusable goes off.
  void Failed(const std::string& what, int rc, const std::string& detail);
  Log& log_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  bool waiting_ = false;  // the last setup found the database locked
};

// Where the client keeps its data: the configured folder when one is set,
// else $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>; "" when none of
// these is known. getenv is injectable for tests.
std::string ResolveDataFolder(const std::string& configured, const std::string& appName,
                              const std::function<const char*(const char*)>& getenv);
std::string ResolveDataFolder(const std::string& configured, const std::string& appName);

// The database path: <data folder>/<file>, or kInMemory (with one log line)
// when no data folder is known, so the run still works without persistence.
std::string LocalStorePath(const std::string& dataFolder, const std::string& databaseFile, Log& log);

}  // namespace host
