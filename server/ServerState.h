#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/Log.h"
#include "host/loop/RandomSource.h"
#include "server/Database.h"
#include "server/Message.h"
#include "server/PasswordHash.h"
#include "server/PlayerStates.h"
#include "server/ReplyFiles.h"

namespace game {
class ExcelManager;
}

namespace server {

struct Account {
  int64_t uid = 0;
  std::string name;
  PasswordHash password;  // never the password itself
  std::string session;    // "" until the first login
  std::optional<Json> state;  // what EnterSection hands back; none = no role yet
  int64_t section = 0;        // the section entered last (requests after EnterSection name none); 0 none
};

// What ServerState::Open sets up (from ServerOptions).
struct StateSetup {
  std::string dataRoot;      // tables under <dataRoot>/Excel, prepared players under <dataRoot>/data/players
  std::string databasePath;  // "" keeps everything in memory
  uint64_t seed = 0;         // 0: a seed from the system
  int passwordIterations = PasswordHash::kDefaultIterations;
  std::string preparedPlayer;  // "" new roles start from the EnterSection reply file
};

// Everything the server keeps between requests. The server holds its lock
// while a handler runs, so a handler may use all of it freely. With a
// database, every change a request makes is written at its end (Save), in one
// transaction.
class ServerState {
 public:
  ServerState(std::string url, std::string replyDir, std::function<void(const std::string&)> log);
  ~ServerState();

  // Loads the tables, seeds the random source, reads the prepared player and
  // opens the database (reading everything kept in it). False, after one log
  // line saying why, when the database or the prepared player is unusable.
  bool Open(const StateSetup& setup);
  // Ends a request: applies its guide marker ("&guide=", the novice guide's
  // progress) to the user's state and writes the request's changes. False
  // (and one log line) when they could not be written; memory then goes back
  // to what the file holds, so nothing of them is written with a later one.
  bool FinishRequest(const Request& request);
  // Undoes a request that failed part-way (its handler threw): memory goes
  // back to what the file holds. Without a database the changes stay (there
  // is nothing to go back to) and a log line says so.
  void DiscardRequest(const Request& request);
  // Writes what changed since the last save; true without a database.
  bool Save();
  bool Persistent() const { return db_ != nullptr; }
  // The open database, or null (for tests that set its limits).
  Database* Db() { return db_.get(); }

  enum class AddResult { Added, Exists };
  AddResult AddAccount(const std::string& name, const std::string& password, int64_t* uid);
  enum class LoginResult { Ok, NoSuchUser, WrongPassword };
  LoginResult CheckLogin(const std::string& name, const std::string& password, int64_t* uid) const;

  Account* FindAccount(int64_t uid);
  Account* FindAccount(const std::string& name);
  // The account named by the request's "userID", or null; for reading only:
  // not marked for saving at the request's end, so a read-only request costs
  // no comparison with the file.
  const Account* PeekAccountOf(const Request& request) const;
  // Starts a new session for the account (the previous one stops counting).
  std::string OpenSession(int64_t uid);
  bool SessionMatches(int64_t uid, const std::string& session) const;

  // Per-user state blob; null when the user has none.
  Json* State(int64_t uid);
  void SetState(int64_t uid, Json state);

  // Player states per user and section, and hub progress per user.
  SectionStates& Sections() { return sections_; }
  HubStates& Hub() { return hub_; }
  TowerStates& Towers() { return towers_; }
  // The PvP records per user and section (user 0: the section's ladder).
  SectionStates& Pvp() { return pvp_; }
  // The state of the user's role in the section the user entered last; null
  // when there is none. Requests after EnterSection name no section.
  Json* CurrentState(int64_t uid);
  // The same for reading only: not marked for saving.
  const Json* PeekCurrentState(int64_t uid) const;

  // Nicknames in use (role names are unique across the server).
  bool ClaimNickName(const std::string& nick);

  // The game's tables, read by the same reader as the client's; empty (every
  // lookup gives nothing) before Start and when they could not be loaded.
  const game::ExcelManager& Tables() const { return *tables_; }
  bool TablesLoaded() const;
  // Every random outcome of the server comes from here (seeded by --seed).
  host::RandomSource& Random() { return random_; }
  // The prepared player state new roles start from, when one is set.
  const std::optional<Json>& PreparedPlayer() const { return prepared_; }
  // The login notices the prepared player brings (its "notice" list), which
  // every login then answers with in place of the reply file's.
  const std::optional<Json>& PreparedNotice() const { return preparedNotice_; }
  // Reads <dataRoot>/data/players/<name>.json as the prepared player; false
  // (and one log line) when the name or the file is unusable.
  bool LoadPreparedPlayer(const std::string& dataRoot, const std::string& name);

  // The reply file of the request's function, with placeholders filled from
  // the request, the given account (or the request's userID) and the server.
  // Nothing when there is no file; a failure reply (851) when it is broken.
  std::optional<Reply> FromFile(const Request& request, const Account* who = nullptr);
  // Placeholder values for FromFile, exposed for handlers that render by hand.
  PlaceholderLookup LookupFor(const Request& request, const Account* who);
  ReplyFiles& Files() { return files_; }

  // "<id>|{"result":"<code>"}" with the function's own message id.
  Reply Result(const std::string& function, const std::string& code);
  // The message id answering the function: its reply file's id, else the
  // built-in one, else "0".
  std::string IdFor(const std::string& function);

  // The server clock, milliseconds since the Unix epoch (UTC): the system
  // clock unless a test or an embedding program sets its own.
  // During a request it is the instant the request was taken at, so that
  // every rule of one request sees the same time.
  int64_t NowMillis() const;
  void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
  // Holds the clock at `millis` until UnpinNow (one request's span).
  void PinNow(int64_t millis) { pinnedNow_ = millis; }
  void UnpinNow() { pinnedNow_.reset(); }

  const std::string& Url() const { return url_; }
  void SetUrl(std::string url) { url_ = std::move(url); }
  void Log(const std::string& line) { log_(line); }

 private:
  bool OpenDatabase(const std::string& path);
  // Reads the whole database into memory, in place of what it holds (at
  // start, and after a failed write); false and a reason when it cannot be used.
  bool ReadAll(Database& db, std::string* error);
  void ApplyGuideMarker(const Request& request);
  void Touch(int64_t uid) {
    if (db_) touchedAccounts_.insert(uid);
  }
  Database::AccountRow RowOf(const Account& a) const;

  std::string url_;
  ReplyFiles files_;
  std::function<void(const std::string&)> log_;
  int64_t nextUid_ = 10001;
  int passwordIterations_ = PasswordHash::kDefaultIterations;
  std::map<int64_t, Account> accounts_;
  std::map<std::string, int64_t> uidByName_;
  std::set<std::string> nickNames_;
  SectionStates sections_;
  HubStates hub_;
  TowerStates towers_;
  SectionStates pvp_{"pvp"};
  std::function<int64_t()> clock_;
  std::optional<int64_t> pinnedNow_;
  host::Log tablesLog_;
  std::unique_ptr<game::ExcelManager> tables_;
  host::RandomSource random_;
  std::optional<Json> prepared_;
  std::optional<Json> preparedNotice_;

  std::unique_ptr<Database> db_;
  std::set<int64_t> touchedAccounts_;
  std::map<int64_t, Database::AccountRow> savedAccounts_;
  std::vector<std::string> newNickNames_;
};

// Prepared player names: 1 to 32 of a-z, 0-9 and "_" (they name a file).
bool ValidPreparedPlayerName(const std::string& name);

}  // namespace server
