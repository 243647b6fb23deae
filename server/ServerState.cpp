/*
 * Keeps accounts, sections, hub, towers and PvP records in memory and mirrors them in an optional
 * database. Open prepares the tables, the random seed, the prepared player and the database before
 * requests come in. During a request the Peek functions only read, while FindAccount and
 * CurrentState give out objects meant for changing, whose owners are then compared with what was
 * last saved. FinishRequest writes the differences in one transaction. If that write fails, or
 * DiscardRequest is called, ReadAll rebuilds memory from the database, so pointers to accounts or
 * states taken before it no longer hold.
 */
#include "server/ServerState.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

// The guide's progress marker of a request: the group it reports reached.
std::optional<int64_t> GuideMarker(const Request& r) {
  if (!r.Has("guide")) return std::nullopt;
  const std::string& t = r.Param("guide");
  // At most six digits, so the sum below stays under 1000000 and cannot overflow. Leading zeros
  // are accepted: "0012" gives 12, while "0" and "000" give nothing.
  if (t.empty() || t.size() > 6) return std::nullopt;
  int64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v > 0 ? std::optional<int64_t>(v) : std::nullopt;
}

}  // namespace

// The name becomes part of a file path in LoadPreparedPlayer, so dots, slashes and capitals are
// refused: "rich_01" passes, "../rich" does not.
bool ValidPreparedPlayerName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

ServerState::ServerState(std::string url, std::string replyDir, std::function<void(const std::string&)> log)
    : url_(std::move(url)), files_(std::move(replyDir)), log_(std::move(log)) {
  // Calling an empty std::function throws, so a missing log becomes one that does nothing and log_
  // can be called without a check. This comes before the sink below, which calls it.
  if (!log_) log_ = [](const std::string&) {};
  tablesLog_.SetSink([this](const host::Log::Line& l) {
    if (l.level != host::LogLevel::Log) log_("tables: " + l.text);
  });
  // A placeholder that is not loaded yet, so that TablesLoaded has an object to ask before Open
  // puts the real tables in its place.
  tables_ = std::make_unique<game::ExcelManager>(std::string("."), tablesLog_);
}

ServerState::~ServerState() = default;

bool ServerState::TablesLoaded() const { return tables_->Loaded(); }

// Missing tables are only logged, but a prepared player or a database that was asked for and
// cannot be used makes this return false. An empty name or path skips that step; without a
// database path db_ stays null and Save has nothing to write.
bool ServerState::Open(const StateSetup& setup) {
  passwordIterations_ = setup.passwordIterations;
  tables_ = std::make_unique<game::ExcelManager>(setup.dataRoot, tablesLog_);
  // Servers that answer from reply files alone run without tables.
  if (!tables_->Load()) Log("tables under " + setup.dataRoot + "/Excel not loaded; rules that read them answer 851");

  uint64_t seed = setup.seed;
  // Seed 0 means "choose one": two draws fill the upper and lower 32 bits. A drawn 0 becomes 1,
  // because the seed is logged for repeating a run and a 0 put back into the setup would choose a
  // new one instead.
  if (seed == 0) {
    std::random_device rd;
    seed = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    if (seed == 0) seed = 1;
  }
  random_.Seed(seed);
  Log("random seed " + std::to_string(seed));

  if (!setup.preparedPlayer.empty() && !LoadPreparedPlayer(setup.dataRoot, setup.preparedPlayer)) return false;
  if (!setup.databasePath.empty() && !OpenDatabase(setup.databasePath)) return false;
  return true;
}

bool ServerState::LoadPreparedPlayer(const std::string& dataRoot, const std::string& name) {
  if (!ValidPreparedPlayerName(name)) {
    Log("prepared player \"" + name + "\" is not a name of a-z, 0-9 and _; the server does not start");
    return false;
  }
  const std::string path = dataRoot + "/data/players/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  if (in) ss << in.rdbuf();
  // With exceptions switched off, bad JSON gives a discarded value, which is no object, so it ends
  // in the same branch as a file without "state".
  Json j = in ? Json::parse(ss.str(), nullptr, false) : Json();
  if (!in || !j.is_object() || !j.contains("state") || !j["state"].is_object()) {
    Log("prepared player " + path + (in ? " holds no \"state\" object" : " cannot be read") +
        "; the server does not start");
    return false;
  }
  // Only the "state" member is moved out; j itself stays a valid object, so "notice" can still be
  // looked up below.
  prepared_ = std::move(j["state"]);
  preparedNotice_.reset();
  if (auto it = j.find("notice"); it != j.end()) {
    if (it->is_array())
      preparedNotice_ = std::move(*it);
    else
      Log("prepared player " + path + ": \"notice\" is no list; logins keep the reply file's notices");
  }
  Log("new roles start as the prepared player \"" + name + "\"");
  return true;
}

namespace {

// Everything the database holds, read into the server's own shapes.
struct Kept {
  std::map<int64_t, Account> accounts;
  std::map<std::string, int64_t> uidByName;
  std::map<int64_t, Database::AccountRow> savedAccounts;
  std::set<std::string> nickNames;
  // One above the highest uid read, or 0 when there are no accounts.
  int64_t nextUid = 0;
  SectionStates sections;
  HubStates hub;
  TowerStates towers;
  // The same type as sections but with its own kind, which is how ReadKept and Save tell the rows
  // of the two apart.
  SectionStates pvp{"pvp"};
};

// Reads the whole database; false and one line in *error ("" with a line to
// log in *note for rows it skips) when it cannot be used.
bool ReadKept(Database& db, Kept* out, std::string* error, const std::function<void(const std::string&)>& note) {
  const std::string& path = db.Path();
  std::vector<Database::AccountRow> accounts;
  std::vector<std::string> nicks;
  std::vector<Database::DataRow> data;
  if (!db.ReadAccounts(&accounts) || !db.ReadNickNames(&nicks) || !db.ReadData(&data)) {
    *error = "database " + path + ": " + db.Error();
    return false;
  }
  for (auto& row : accounts) {
    Account a;
    a.uid = row.uid;
    a.name = row.name;
    a.session = row.session;
    a.section = row.section;
    auto password = PasswordHash::Decode(row.password);
    // A state that does not parse clears the password too, so both kinds of damage end in the one
    // error below. An account without a state is valid and keeps none.
    if (row.state) {
      Json state = Json::parse(*row.state, nullptr, false);
      if (state.is_discarded()) password.reset();
      else a.state = std::move(state);
    }
    // A name met twice is also an error, since uidByName can lead to one account only. One
    // unusable account fails the whole read, whereas data rows of unknown users are merely
    // skipped.
    if (!password || out->uidByName.count(row.name)) {
      *error = "database " + path + ": the record of user " + std::to_string(row.uid) + " is unusable";
      return false;
    }
    a.password = *password;
    out->uidByName[a.name] = a.uid;
    out->nextUid = std::max(out->nextUid, a.uid + 1);
    // The row as the file holds it becomes the baseline that Save compares with. It is moved from
    // here, so everything needed from it has to be copied before.
    out->savedAccounts[a.uid] = std::move(row);
    out->accounts.emplace(a.uid, std::move(a));
  }
  out->nickNames.insert(nicks.begin(), nicks.end());
  for (const auto& row : data) {
    KeptStore* store = row.kind == out->sections.Kind() ? static_cast<KeptStore*>(&out->sections)
                       : row.kind == out->hub.Kind()    ? static_cast<KeptStore*>(&out->hub)
                       : row.kind == out->towers.Kind() ? static_cast<KeptStore*>(&out->towers)
                       : row.kind == out->pvp.Kind()    ? static_cast<KeptStore*>(&out->pvp)
                                                        : nullptr;
    if (!store) continue;  // a kind of a later server: kept in the file untouched
    // User 0 of the PvP records is the section's ladder, not an account.
    if (!out->accounts.count(row.uid) && !(store == &out->pvp && row.uid == 0)) {
      note("database " + path + ": " + row.kind + " data of an unknown user " + std::to_string(row.uid) + " ignored");
      continue;
    }
    if (!store->Restore(row, error)) {
      *error = "database " + path + ": " + *error;
      return false;
    }
  }
  // Done only after every row has been restored into its store.
  for (KeptStore* store : {static_cast<KeptStore*>(&out->sections), static_cast<KeptStore*>(&out->hub),
                           static_cast<KeptStore*>(&out->towers), static_cast<KeptStore*>(&out->pvp)})
    store->StartSaving();
  return true;
}

}  // namespace

// db_ is set only once everything has been read, so a database that fails to open or to read is
// never written to by Save.
bool ServerState::OpenDatabase(const std::string& path) {
  std::string error;
  auto db = Database::Open(path, &error);
  if (!db || !ReadAll(*db, &error)) {
    Log(error + "; the server does not start");
    return false;
  }
  db_ = std::move(db);
  Log("database " + path + ": " + std::to_string(accounts_.size()) + " accounts, " +
      std::to_string(sections_.Count()) + " roles");
  return true;
}

// Reads into a local Kept first, so a failed read leaves every member as it was. On success the
// pending nicknames and touched accounts are dropped as well, since memory now equals the file.
bool ServerState::ReadAll(Database& db, std::string* error) {
  Kept kept;
  if (!ReadKept(db, &kept, error, log_)) return false;
  accounts_ = std::move(kept.accounts);
  uidByName_ = std::move(kept.uidByName);
  savedAccounts_ = std::move(kept.savedAccounts);
  nickNames_ = std::move(kept.nickNames);
  // Never goes back: if an undone request had moved nextUid_ to 12 while the highest saved uid is
  // 9, it stays 12 and not 10, so a uid already given out is not used for another account.
  nextUid_ = std::max(nextUid_, kept.nextUid);
  sections_ = std::move(kept.sections);
  hub_ = std::move(kept.hub);
  towers_ = std::move(kept.towers);
  pvp_ = std::move(kept.pvp);
  newNickNames_.clear();
  touchedAccounts_.clear();
  return true;
}

// Save compares this row with the saved one, so a field left out here would neither be noticed as
// changed nor written.
Database::AccountRow ServerState::RowOf(const Account& a) const {
  Database::AccountRow r;
  r.uid = a.uid;
  r.name = a.name;
  r.password = a.password.Encode();
  r.session = a.session;
  r.section = a.section;
  if (a.state) r.state = a.state->dump();
  return r;
}

// The marker is applied before saving so that it goes into the same transaction as the handler's
// own changes. False means that the write failed.
bool ServerState::FinishRequest(const Request& request) {
  ApplyGuideMarker(request);
  return Save();
}

// Undoing means reading the whole database again: the file holds the state after the last
// successful Save, and no per-request record of changes is kept.
void ServerState::DiscardRequest(const Request& request) {
  if (!db_) {
    Log("\"" + request.function + "\" failed part-way; without a database its changes cannot be undone");
    return;
  }
  std::string error;
  if (ReadAll(*db_, &error))
    Log("\"" + request.function + "\" failed part-way; its changes are undone");
  else
    Log(error + " (read back after a failed request); memory keeps its changes");
}

void ServerState::ApplyGuideMarker(const Request& request) {
  auto marker = GuideMarker(request);
  if (!marker) return;
  // Read first: most reports repeat a step already kept, and only a change
  // marks the state for saving (and for comparing with the file).
  const Account* who = PeekAccountOf(request);
  const Json* seen = who ? PeekCurrentState(who->uid) : nullptr;
  if (!seen || !seen->contains("game") || !(*seen)["game"].is_string()) return;
  auto game = game::GameDataManager::GetGameData((*seen)["game"].get<std::string>());
  // A reference into *game, so the assignment further down changes the record that is then written
  // out again.
  auto& phase = (*game)[game::UserGameData::LearningPhase];
  if (!phase.present()) {
    Log("guide marker of \"" + request.function + "\" for user " + std::to_string(who->uid) +
        ": the player record has no guide field");
    return;
  }
  // Progress only moves on: a late or repeated report never winds it back.
  if (phase.whole().value_or(0) >= *marker) return;
  phase = game::Value(std::to_string(*marker));
  std::string text;
  // Joins the fields with ';' again and stops at the first absent one, so a shorter record keeps
  // its length. With 5 stored and a marker of 7, only that field changes, to "7"; a marker of 5 or
  // less has already returned.
  for (size_t i = 0; i < game::UserGameData::kSize && (*game)[i].present(); ++i) {
    if (i) text += ';';
    text += (*game)[i].text();
  }
  (*CurrentState(who->uid))["game"] = text;
}

bool ServerState::Save() {
  if (!db_) return true;
  std::vector<Database::AccountRow> accounts;
  // Touched means only that someone asked for the account for changing; a row is written when it
  // differs from the saved one or has no saved one yet.
  for (int64_t uid : touchedAccounts_) {
    auto it = accounts_.find(uid);
    if (it == accounts_.end()) continue;
    Database::AccountRow row = RowOf(it->second);
    auto saved = savedAccounts_.find(uid);
    if (saved == savedAccounts_.end() || !(saved->second == row)) accounts.push_back(std::move(row));
  }
  touchedAccounts_.clear();
  std::vector<Database::DataRow> data;
  sections_.CollectChanges(&data);
  hub_.CollectChanges(&data);
  towers_.CollectChanges(&data);
  pvp_.CollectChanges(&data);
  if (accounts.empty() && data.empty() && newNickNames_.empty()) return true;

  // ok carries the first failure through: the remaining loops do not run and Commit is not called.
  bool ok = db_->Begin();
  for (size_t i = 0; ok && i < accounts.size(); ++i) ok = db_->PutAccount(accounts[i]);
  for (size_t i = 0; ok && i < newNickNames_.size(); ++i) ok = db_->PutNickName(newNickNames_[i]);
  for (size_t i = 0; ok && i < data.size(); ++i) ok = db_->PutData(data[i]);
  ok = ok && db_->Commit();
  KeptStore* stores[] = {&sections_, &hub_, &towers_, &pvp_};
  if (!ok) {
    // What is not in the file did not happen: the request answers 851 and
    // memory goes back to what the file holds, so that neither this request's
    // changes nor a part of them are written with a later one.
    Log("database " + db_->Path() + ": " + db_->Error() + "; this request's changes are undone");
    db_->Rollback();
    std::string error;
    if (!ReadAll(*db_, &error)) Log(error + " (read back after the failed write); memory keeps the request's changes");
    return false;
  }
  // The baselines move on only after the commit, so they describe what the file really holds.
  for (auto& row : accounts) savedAccounts_[row.uid] = std::move(row);
  for (auto& row : data)
    for (KeptStore* s : stores)
      if (s->Kind() == row.kind) s->Saved(row);
  newNickNames_.clear();
  return true;
}

// The name index, the uid counter and the account map change together. The uid may be marked
// before the account is in the map, because Save looks it up only later. *uid is set only when the
// account was added.
ServerState::AddResult ServerState::AddAccount(const std::string& name, const std::string& password, int64_t* uid) {
  if (uidByName_.count(name)) return AddResult::Exists;
  Account a;
  a.uid = nextUid_++;
  a.name = name;
  a.password = PasswordHash::Make(password, passwordIterations_);
  uidByName_[name] = a.uid;
  if (uid) *uid = a.uid;
  Touch(a.uid);
  accounts_.emplace(a.uid, std::move(a));
  return AddResult::Added;
}

// Reads without marking the account for saving. at() relies on uidByName_ and accounts_ being kept
// in step and would throw otherwise; *uid is set only on Ok.
ServerState::LoginResult ServerState::CheckLogin(const std::string& name, const std::string& password,
                                                 int64_t* uid) const {
  auto it = uidByName_.find(name);
  if (it == uidByName_.end()) return LoginResult::NoSuchUser;
  const Account& a = accounts_.at(it->second);
  if (!a.password.Matches(password)) return LoginResult::WrongPassword;
  if (uid) *uid = a.uid;
  return LoginResult::Ok;
}

// Marks the account even if the caller changes nothing, which costs a row comparison in Save; use
// PeekAccountOf for reading only.
Account* ServerState::FindAccount(int64_t uid) {
  auto it = accounts_.find(uid);
  if (it == accounts_.end()) return nullptr;
  Touch(uid);
  return &it->second;
}

Account* ServerState::FindAccount(const std::string& name) {
  auto it = uidByName_.find(name);
  return it == uidByName_.end() ? nullptr : FindAccount(it->second);
}

namespace {

// The request's "userID" as a number; nothing unless it is 1 to 18 digits.
std::optional<int64_t> UserIdOf(const Request& request) {
  const std::string& text = request.Param("userID");
  // The largest 18-digit number, 999999999999999999, fits in int64_t, so the sum below cannot
  // overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t uid = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uid = uid * 10 + (c - '0');
  }
  return uid;
}

}  // namespace

const Account* ServerState::PeekAccountOf(const Request& request) const {
  auto uid = UserIdOf(request);
  if (!uid) return nullptr;
  auto it = accounts_.find(*uid);
  return it == accounts_.end() ? nullptr : &it->second;
}

// Replaces the former session, so a client still holding the old one stops matching. An unknown
// uid gives an empty string.
std::string ServerState::OpenSession(int64_t uid) {
  Account* a = FindAccount(uid);
  if (!a) return {};
  a->session = RandomHex(16);
  return a->session;
}

bool ServerState::SessionMatches(int64_t uid, const std::string& session) const {
  auto it = accounts_.find(uid);
  // An account that has not opened a session holds an empty one; without this check a request with
  // an empty session would match it.
  return it != accounts_.end() && !it->second.session.empty() && it->second.session == session;
}

// The state kept with the account itself, not the per-section one that CurrentState gives. The
// account is marked for saving even when the result is null.
Json* ServerState::State(int64_t uid) {
  Account* a = FindAccount(uid);
  return a && a->state ? &*a->state : nullptr;
}

void ServerState::SetState(int64_t uid, Json state) {
  if (Account* a = FindAccount(uid)) a->state = std::move(state);
}

// The account is looked up without marking it, since only the section's state is to change.
// Section 0 means that none was entered.
Json* ServerState::CurrentState(int64_t uid) {
  auto it = accounts_.find(uid);
  if (it == accounts_.end() || it->second.section == 0) return nullptr;
  return sections_.Find(uid, it->second.section);
}

const Json* ServerState::PeekCurrentState(int64_t uid) const {
  auto it = accounts_.find(uid);
  if (it == accounts_.end() || it->second.section == 0) return nullptr;
  return sections_.Peek(uid, it->second.section);
}

// A pinned time wins over a supplied clock, and that over the system clock.
int64_t ServerState::NowMillis() const {
  if (pinnedNow_) return *pinnedNow_;
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool ServerState::ClaimNickName(const std::string& nick) {
  if (!nickNames_.insert(nick).second) return false;
  // Queued only with a database, because Save returns before clearing the list when there is none.
  // If the request is undone, ReadAll drops the claim as well.
  if (db_) newNickNames_.push_back(nick);
  return true;
}

PlaceholderLookup ServerState::LookupFor(const Request& request, const Account* who) {
  if (!who) who = PeekAccountOf(request);
  // The lookup holds the request by reference and the account by pointer, so it must be used up
  // before the request ends or ReadAll replaces the accounts.
  return [this, &request, who](const std::string& name) -> std::optional<Json> {
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("param.")) {
      // Both "param." and "state." are six characters long: "param.roleID" asks for the parameter
      // "roleID".
      std::string key = name.substr(6);
      if (request.Has(key)) return Json(request.Param(key));
      return std::nullopt;
    }
    if (name == "server.url") return Json(url_);
    if (name == "server.now") {
      // Whole seconds written as UTC: 86400000 ms gives "1970-01-02 00:00:00".
      std::time_t t = static_cast<std::time_t>(NowMillis() / 1000);
      std::tm tm{};
      gmtime_r(&t, &tm);
      char buf[32];
      std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
      return Json(std::string(buf));
    }
    // The names above work without an account; those below need one.
    if (!who) return std::nullopt;
    if (name == "user.uid") return Json(std::to_string(who->uid));
    if (name == "user.name") return Json(who->name);
    if (name == "user.session") return Json(who->session);
    if (starts("state.") && who->state && who->state->is_object()) {
      auto it = who->state->find(name.substr(6));
      // Returned as the JSON value itself, so an object or array keeps its type when it fills a
      // whole string.
      if (it != who->state->end()) return *it;
    }
    return std::nullopt;
  };
}

// Nothing means that there is no reply file, which the caller can tell apart from a broken one:
// that is logged and answered with the system error code.
std::optional<Reply> ServerState::FromFile(const Request& request, const Account* who) {
  ReplyTemplate t;
  std::string error;
  switch (files_.Get(request.function, &t, &error)) {
    case ReplyFiles::Status::Missing:
      return std::nullopt;
    case ReplyFiles::Status::Broken:
      Log("reply file broken: " + error);
      return Result(request.function, kResultSystemError);
    case ReplyFiles::Status::Found:
      break;
  }
  Json body = Render(t.reply, LookupFor(request, who));
  std::string id = t.id.empty() ? IdFor(request.function) : t.id;
  return Reply{id, body.dump()};
}

// The id in the reply file comes first, then the one MessageIdFor knows, then kUnknownId. A
// missing or broken file just moves on to the next choice.
std::string ServerState::IdFor(const std::string& function) {
  ReplyTemplate t;
  if (files_.Get(function, &t, nullptr) == ReplyFiles::Status::Found && !t.id.empty()) return t.id;
  std::string id = MessageIdFor(function);
  return id.empty() ? kUnknownId : id;
}

Reply ServerState::Result(const std::string& function, const std::string& code) {
  Json body = Json::object();
  // The code goes in as text: "801" gives {"result":"801"}.
  body["result"] = code;
  return Reply{IdFor(function), body.dump()};
}

}  // namespace server
