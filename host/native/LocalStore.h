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
// their key and text as bound parameters. When the database cannot be
// opened or a statement fails, that is logged, reads give nothing and
// writes report false; nothing throws.
class LocalStore {
 public:
  static constexpr const char* kInMemory = ":memory:";

  // path: a database file (its folder is created) or kInMemory.
  LocalStore(Log& log, std::string path);
  ~LocalStore();
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  bool SetSaveString(std::string_view key, std::string_view value);
  // Nothing for a key never written.
  std::optional<std::string> GetSaveString(std::string_view key);

 private:
  void Close();
  Log& log_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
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
