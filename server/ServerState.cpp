#include "server/ServerState.h"

#include <ctime>

#include "server/Vocabulary.h"

namespace server {

ServerState::ServerState(std::string url, std::string replyDir, std::function<void(const std::string&)> log)
    : url_(std::move(url)), files_(std::move(replyDir)), log_(std::move(log)) {
  if (!log_) log_ = [](const std::string&) {};
}

ServerState::AddResult ServerState::AddAccount(const std::string& name, const std::string& password, int64_t* uid) {
  if (uidByName_.count(name)) return AddResult::Exists;
  Account a;
  a.uid = nextUid_++;
  a.name = name;
  a.password = PasswordHash::Make(password);
  uidByName_[name] = a.uid;
  if (uid) *uid = a.uid;
  accounts_.emplace(a.uid, std::move(a));
  return AddResult::Added;
}

ServerState::LoginResult ServerState::CheckLogin(const std::string& name, const std::string& password,
                                                 int64_t* uid) const {
  auto it = uidByName_.find(name);
  if (it == uidByName_.end()) return LoginResult::NoSuchUser;
  const Account& a = accounts_.at(it->second);
  if (!a.password.Matches(password)) return LoginResult::WrongPassword;
  if (uid) *uid = a.uid;
  return LoginResult::Ok;
}

Account* ServerState::FindAccount(int64_t uid) {
  auto it = accounts_.find(uid);
  return it == accounts_.end() ? nullptr : &it->second;
}

Account* ServerState::FindAccount(const std::string& name) {
  auto it = uidByName_.find(name);
  return it == uidByName_.end() ? nullptr : FindAccount(it->second);
}

Account* ServerState::AccountOf(const Request& request) {
  const std::string& text = request.Param("userID");
  if (text.empty() || text.size() > 18) return nullptr;
  int64_t uid = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return nullptr;
    uid = uid * 10 + (c - '0');
  }
  return FindAccount(uid);
}

std::string ServerState::OpenSession(int64_t uid) {
  Account* a = FindAccount(uid);
  if (!a) return {};
  a->session = RandomHex(16);
  return a->session;
}

bool ServerState::SessionMatches(int64_t uid, const std::string& session) const {
  auto it = accounts_.find(uid);
  return it != accounts_.end() && !it->second.session.empty() && it->second.session == session;
}

Json* ServerState::State(int64_t uid) {
  Account* a = FindAccount(uid);
  return a && a->state ? &*a->state : nullptr;
}

void ServerState::SetState(int64_t uid, Json state) {
  if (Account* a = FindAccount(uid)) a->state = std::move(state);
}

bool ServerState::ClaimNickName(const std::string& nick) { return nickNames_.insert(nick).second; }

PlaceholderLookup ServerState::LookupFor(const Request& request, const Account* who) {
  if (!who) who = AccountOf(request);
  return [this, &request, who](const std::string& name) -> std::optional<Json> {
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (starts("param.")) {
      std::string key = name.substr(6);
      if (request.Has(key)) return Json(request.Param(key));
      return std::nullopt;
    }
    if (name == "server.url") return Json(url_);
    if (name == "server.now") {
      std::time_t t = std::time(nullptr);
      std::tm tm{};
      gmtime_r(&t, &tm);
      char buf[32];
      std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
      return Json(std::string(buf));
    }
    if (!who) return std::nullopt;
    if (name == "user.uid") return Json(std::to_string(who->uid));
    if (name == "user.name") return Json(who->name);
    if (name == "user.session") return Json(who->session);
    if (starts("state.") && who->state && who->state->is_object()) {
      auto it = who->state->find(name.substr(6));
      if (it != who->state->end()) return *it;
    }
    return std::nullopt;
  };
}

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

std::string ServerState::IdFor(const std::string& function) {
  ReplyTemplate t;
  if (files_.Get(function, &t, nullptr) == ReplyFiles::Status::Found && !t.id.empty()) return t.id;
  std::string id = MessageIdFor(function);
  return id.empty() ? kUnknownId : id;
}

Reply ServerState::Result(const std::string& function, const std::string& code) {
  Json body = Json::object();
  body["result"] = code;
  return Reply{IdFor(function), body.dump()};
}

}  // namespace server
