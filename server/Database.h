#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// The server's database: one SQLite file holding accounts, sessions, role
// nicknames and every player's data (one text per kind, user and section).
// The server reads it whole at start and writes each request's changes in one
// transaction; it holds the file exclusively while it runs, so two servers
// never share (and silently overwrite) one database. Values are always bound.
class Database {
 public:
  struct AccountRow {
    int64_t uid = 0;
    std::string name;
    std::string password;  // PasswordHash::Encode
    std::string session;
    int64_t section = 0;               // the section entered last; 0 none
    std::optional<std::string> state;  // Account::state as JSON text
    bool operator==(const AccountRow&) const = default;
  };
  struct DataRow {
    std::string kind;  // "section" (SectionStates), "hub" (HubStates), "tower" (TowerStates)
    int64_t uid = 0;
    int64_t section = 0;  // 0 for data kept per user
    std::string data;
  };

  // Opens the file (creating it and its folder when absent), checks it and
  // takes its lock. Null and a one-line reason in *error on failure: a file
  // that is not a database or is damaged, one another server holds, a folder
  // that cannot be written.
  static std::unique_ptr<Database> Open(const std::string& path, std::string* error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& Path() const { return path_; }
  // The reason of the last failure.
  const std::string& Error() const { return error_; }

  bool ReadAccounts(std::vector<AccountRow>* out);
  bool ReadNickNames(std::vector<std::string>* out);
  bool ReadData(std::vector<DataRow>* out);

  bool Begin();
  bool Commit();
  void Rollback();
  bool PutAccount(const AccountRow& row);
  bool PutNickName(const std::string& nick);
  bool PutData(const DataRow& row);
  // Runs a statement without values (a pragma, such as a size limit in tests).
  bool Exec(const char* sql);

 private:
  Database() = default;
  bool Prepare(const char* sql, sqlite3_stmt** stmt);
  bool Step(sqlite3_stmt* stmt, const char* what);
  void Fail(const std::string& what);

  std::string path_;
  std::string error_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* putAccount_ = nullptr;
  sqlite3_stmt* putNick_ = nullptr;
  sqlite3_stmt* putData_ = nullptr;
};

// The default database file: <data folder of the app>/server.db, the data
// folder as the client finds it ($XDG_DATA_HOME/<app> or
// ~/.local/share/<app>); "" when no folder is known.
std::string DefaultDatabasePath(const std::string& appName = "koclient");

}  // namespace server
