#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/Message.h"
#include "server/PasswordHash.h"
#include "server/ReplyFiles.h"

namespace server {

struct Account {
  int64_t uid = 0;
  std::string name;
  PasswordHash password;  // never the password itself
  std::string session;    // "" until the first login
  std::optional<Json> state;  // what EnterSection hands back; none = no role yet
};

// Everything the server keeps between requests. The server holds its lock
// while a handler runs, so a handler may use all of it freely.
class ServerState {
 public:
  ServerState(std::string url, std::string replyDir, std::function<void(const std::string&)> log);

  enum class AddResult { Added, Exists };
  AddResult AddAccount(const std::string& name, const std::string& password, int64_t* uid);
  enum class LoginResult { Ok, NoSuchUser, WrongPassword };
  LoginResult CheckLogin(const std::string& name, const std::string& password, int64_t* uid) const;

  Account* FindAccount(int64_t uid);
  Account* FindAccount(const std::string& name);
  // The account named by the request's "userID", or null.
  Account* AccountOf(const Request& request);
  // Starts a new session for the account (the previous one stops counting).
  std::string OpenSession(int64_t uid);
  bool SessionMatches(int64_t uid, const std::string& session) const;

  // Per-user state blob; null when the user has none.
  Json* State(int64_t uid);
  void SetState(int64_t uid, Json state);

  // Nicknames in use (role names are unique across the server).
  bool ClaimNickName(const std::string& nick);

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

  const std::string& Url() const { return url_; }
  void SetUrl(std::string url) { url_ = std::move(url); }
  void Log(const std::string& line) { log_(line); }

 private:
  std::string url_;
  ReplyFiles files_;
  std::function<void(const std::string&)> log_;
  int64_t nextUid_ = 10001;
  std::map<int64_t, Account> accounts_;
  std::map<std::string, int64_t> uidByName_;
  std::set<std::string> nickNames_;
};

}  // namespace server
