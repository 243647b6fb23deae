/*
 * Keeps the server's data in one SQLite file over a connection that lasts as long as the object.
 * Open does the checking, takes the lock, creates the tables and prepares the three write
 * statements, and the other methods rely on its success. The Read methods use a statement of their
 * own and append to the caller's list. The Put methods reuse the prepared ones and belong between
 * Begin and Commit when several rows must land together. A failing step returns false and leaves
 * its reason in error_, where a later failure overwrites it.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "host/native/LocalStore.h"

namespace server {

namespace {

// Open refuses a file that holds any other value. Its INSERT writes the value as a literal, so the
// two must change together.
constexpr const char* kSchemaVersion = "1";

// The length comes from SQLite, so text with zero bytes inside survives whole. NULL has length 0
// and becomes "".
std::string ColumnText(sqlite3_stmt* s, int i) {
  const unsigned char* t = sqlite3_column_text(s, i);
  return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
}

// SQLITE_STATIC means that SQLite keeps the pointer without copying, so v must stay alive and
// unchanged until the statement has run.
void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<Database> Database::Open(const std::string& path, std::string* error) {
  std::unique_ptr<Database> d;
  auto fail = [&](const std::string& why) {
    // The low byte is the primary code, so extended forms of busy and locked are recognised too.
    // It is read here while the connection is still open; d closes it when Open returns.
    const int code = d && d->db_ ? (sqlite3_errcode(d->db_) & 0xff) : SQLITE_OK;
    if (error)
      *error = "database " + path + ": " +
               (code == SQLITE_BUSY || code == SQLITE_LOCKED ? "in use by another server (" + why + ")" : why);
    return std::unique_ptr<Database>();
  };
  if (path.empty()) return fail("no file named");
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    std::filesystem::create_directories(parent, ec);
    if (ec) return fail("cannot make its folder: " + ec.message());
  }

  // Asked before the open creates the file, so that only a new file has its mode set and an
  // existing one keeps its own.
  const bool existed = std::filesystem::exists(path, ec);
  d.reset(new Database());
  d->path_ = path;
  // A failed open may still leave a handle, which supplies the message and is closed by the
  // destructor.
  if (sqlite3_open_v2(path.c_str(), &d->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return fail(d->db_ ? sqlite3_errmsg(d->db_) : "cannot open");
  // Password records and sessions: for the user alone (the log file follows the file's mode).
  if (!existed)
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  // A moment's wait for a lock; a file that another server keeps stays refused.
  sqlite3_busy_timeout(d->db_, 2000);
  // One server per file, for as long as it runs: its memory is the truth and
  // a second writer would be overwritten.
  if (!d->Exec("PRAGMA locking_mode=EXCLUSIVE") || !d->Exec("PRAGMA synchronous=NORMAL"))
    return fail(d->error_);

  sqlite3_stmt* s = nullptr;
  if (!d->Prepare("PRAGMA journal_mode=WAL", &s)) return fail(d->error_);
  int rc = sqlite3_step(s);
  // The text must be copied before the finalize, which ends the life of SQLite's own buffer.
  std::string mode = rc == SQLITE_ROW ? ColumnText(s, 0) : std::string();
  sqlite3_finalize(s);
  if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(d->db_));
  if (mode != "wal") return fail("cannot keep a write-ahead log (journal mode \"" + mode + "\")");

  // A sound file gives the single row "ok"; otherwise there is a row for each problem, joined here
  // and cut to 200 characters for the message.
  if (!d->Prepare("PRAGMA quick_check", &s)) return fail(d->error_);
  std::string check;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (!check.empty()) check += "; ";
    check += ColumnText(s, 0);
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(d->db_));
  if (check != "ok") return fail("damaged (" + check.substr(0, 200) + ")");

  // Takes the lock and proves the file writable before the first request.
  if (!d->Exec("BEGIN EXCLUSIVE")) return fail(d->error_);
  // The tables and the version mark are made in one transaction, so a failure halfway leaves no
  // partly made database. Tables that exist already are left alone.
  bool ok = d->Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)") &&
            d->Exec("CREATE TABLE IF NOT EXISTS accounts(uid INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
                    " password TEXT NOT NULL, session TEXT NOT NULL, section INTEGER NOT NULL, state TEXT)") &&
            d->Exec("CREATE TABLE IF NOT EXISTS nicknames(nick TEXT PRIMARY KEY)") &&
            d->Exec("CREATE TABLE IF NOT EXISTS player_data(kind TEXT NOT NULL, uid INTEGER NOT NULL,"
                    " section INTEGER NOT NULL, data TEXT NOT NULL, PRIMARY KEY(kind, uid, section)) WITHOUT ROWID");
  std::string version;
  // A new file has no schema row, which leaves version empty and passes the check below. A read
  // that fails is kept apart from that and clears ok.
  if (ok && (ok = d->Prepare("SELECT value FROM meta WHERE key='schema'", &s))) {
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) version = ColumnText(s, 0);
    else if (rc != SQLITE_DONE) ok = (d->Fail("reading its version"), false);
    sqlite3_finalize(s);
  }
  if (ok && !version.empty() && version != kSchemaVersion) {
    d->Exec("ROLLBACK");
    return fail("made by another version of the server (schema " + version + ")");
  }
  ok = ok && d->Exec("INSERT OR REPLACE INTO meta(key, value) VALUES('schema', '1')") && d->Exec("COMMIT");
  if (!ok) {
    // Copied first because a failing ROLLBACK would replace error_ with its own message.
    std::string why = d->error_;
    d->Exec("ROLLBACK");
    return fail(why);
  }
  // Prepared last because the tables must exist by then. An account row replaces one with the same
  // uid and, as name is UNIQUE, also one with the same name. A nickname already stored is ignored
  // without an error.
  if (!d->Prepare("INSERT OR REPLACE INTO accounts(uid, name, password, session, section, state)"
                  " VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                  &d->putAccount_) ||
      !d->Prepare("INSERT OR IGNORE INTO nicknames(nick) VALUES(?1)", &d->putNick_) ||
      !d->Prepare("INSERT OR REPLACE INTO player_data(kind, uid, section, data) VALUES(?1, ?2, ?3, ?4)",
                  &d->putData_))
    return fail(d->error_);
  return d;
}

// SQLite refuses to close a connection that still has statements, so these go first. Finalizing
// null does nothing, which covers an Open that stopped early.
Database::~Database() {
  sqlite3_finalize(putAccount_);
  sqlite3_finalize(putNick_);
  sqlite3_finalize(putData_);
  if (db_) sqlite3_close(db_);
}

void Database::Fail(const std::string& what) { error_ = what + ": " + sqlite3_errmsg(db_); }

bool Database::Exec(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  // The message is allocated by SQLite and must be freed; freeing null is harmless.
  error_ = msg ? msg : sqlite3_errmsg(db_);
  sqlite3_free(msg);
  return false;
}

bool Database::Prepare(const char* sql, sqlite3_stmt** stmt) {
  if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) == SQLITE_OK) return true;
  error_ = sqlite3_errmsg(db_);
  return false;
}

// The write statements return no rows, so only SQLITE_DONE is success. The reason is recorded
// before the reset, and clearing the bindings drops the pointers into the caller's strings,
// leaving the statement ready for the next row.
bool Database::Step(sqlite3_stmt* stmt, const char* what) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) Fail(what);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

bool Database::ReadAccounts(std::vector<AccountRow>* out) {
  sqlite3_stmt* s = nullptr;
  if (!Prepare("SELECT uid, name, password, session, section, state FROM accounts ORDER BY uid", &s)) return false;
  int rc;
  // Rows read before an error stay in the list, so the caller must look at the result before using
  // them.
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    AccountRow r;
    r.uid = sqlite3_column_int64(s, 0);
    r.name = ColumnText(s, 1);
    r.password = ColumnText(s, 2);
    r.session = ColumnText(s, 3);
    r.section = sqlite3_column_int64(s, 4);
    // NULL becomes an absent state, distinct from empty text, and PutAccount writes it back as
    // NULL.
    if (sqlite3_column_type(s, 5) != SQLITE_NULL) r.state = ColumnText(s, 5);
    out->push_back(std::move(r));
  }
  if (rc != SQLITE_DONE) Fail("reading the accounts");
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

bool Database::ReadNickNames(std::vector<std::string>* out) {
  sqlite3_stmt* s = nullptr;
  if (!Prepare("SELECT nick FROM nicknames", &s)) return false;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) out->push_back(ColumnText(s, 0));
  if (rc != SQLITE_DONE) Fail("reading the nicknames");
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

bool Database::ReadData(std::vector<DataRow>* out) {
  sqlite3_stmt* s = nullptr;
  if (!Prepare("SELECT kind, uid, section, data FROM player_data", &s)) return false;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    out->push_back(DataRow{ColumnText(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2), ColumnText(s, 3)});
  if (rc != SQLITE_DONE) Fail("reading the player data");
  sqlite3_finalize(s);
  return rc == SQLITE_DONE;
}

bool Database::Begin() { return Exec("BEGIN"); }
bool Database::Commit() { return Exec("COMMIT"); }
void Database::Rollback() {
  // Autocommit is off only inside a transaction. Some errors make SQLite roll back by itself, and
  // a second ROLLBACK would then fail and hide the first reason in error_.
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

bool Database::PutAccount(const AccountRow& row) {
  sqlite3_bind_int64(putAccount_, 1, row.uid);
  BindText(putAccount_, 2, row.name);
  BindText(putAccount_, 3, row.password);
  BindText(putAccount_, 4, row.session);
  sqlite3_bind_int64(putAccount_, 5, row.section);
  if (row.state) BindText(putAccount_, 6, *row.state);
  else sqlite3_bind_null(putAccount_, 6);
  return Step(putAccount_, "saving an account");
}

bool Database::PutNickName(const std::string& nick) {
  BindText(putNick_, 1, nick);
  return Step(putNick_, "saving a nickname");
}

bool Database::PutData(const DataRow& row) {
  BindText(putData_, 1, row.kind);
  sqlite3_bind_int64(putData_, 2, row.uid);
  sqlite3_bind_int64(putData_, 3, row.section);
  BindText(putData_, 4, row.data);
  return Step(putData_, "saving player data");
}

std::string DefaultDatabasePath(const std::string& appName) {
  std::string folder = host::ResolveDataFolder("", appName);
  // An empty path is passed on as it is, and Open refuses it.
  return folder.empty() ? std::string() : (std::filesystem::path(folder) / "server.db").string();
}

}  // namespace server
