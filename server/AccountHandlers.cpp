#include "server/AccountHandlers.h"

#include <optional>
#include <string>
#include <string_view>

#include "server/PasswordHash.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

// Account names and passwords: 6 to 14 bytes of UTF-8, no control characters.
bool ValidCredential(const std::string& s) {
  if (s.size() < 6 || s.size() > 14) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

Reply AddUser(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const std::string& name = r.Param("username");
  const std::string& password = r.Param("password");
  if (!ValidCredential(name) || !ValidCredential(password)) return s.Result(r.function, kResultInvalidInput);
  if (s.AddAccount(name, password, nullptr) == ServerState::AddResult::Exists)
    return s.Result(r.function, kResultUserExists);
  return s.Result(r.function, kResultOk);
}

// Channel accounts live beside form accounts under a name no form request
// can reach: form names may not hold control characters.
std::string ChannelAccountName(const std::string& partnerId, const std::string& user) {
  return "\x1f" + partnerId + "\x1f" + user;
}

// The uid a login resolves to, or the failure reply.
struct LoginWho {
  int64_t uid = 0;
  std::optional<Reply> refusal;
};

LoginWho FormLogin(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const std::string& name = r.Param("username");
  const std::string& password = r.Param("password");
  // A name no registration could have made is no user; this also keeps
  // channel accounts out of reach of the form.
  if (!ValidCredential(name)) return {0, s.Result(r.function, kResultNoSuchUser)};
  int64_t uid = 0;
  switch (s.CheckLogin(name, password, &uid)) {
    case ServerState::LoginResult::NoSuchUser:
      return {0, s.Result(r.function, kResultNoSuchUser)};
    case ServerState::LoginResult::WrongPassword:
      return {0, s.Result(r.function, kResultWrongPassword)};
    case ServerState::LoginResult::Ok:
      break;
  }
  return {uid, std::nullopt};
}

LoginWho ChannelLogin(RequestContext& ctx, const ChannelVerifier& verifier) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const std::string& partner = r.Param("partnerID");
  const std::string& user = r.Param("username");
  const std::string& session = r.Param("sess");
  bool sane = !partner.empty() && partner.size() <= 32 && !user.empty() && user.size() <= 64 && !session.empty();
  for (unsigned char c : partner + user)
    if (c < 0x20 || c == 0x7f) sane = false;
  // Without a channel to ask, a channel login cannot be trusted.
  if (!sane || !verifier || !verifier(partner, user, session)) return {0, s.Result(r.function, kResultClientVerifyError)};
  const std::string name = ChannelAccountName(partner, user);
  if (Account* a = s.FindAccount(name)) return {a->uid, std::nullopt};
  int64_t uid = 0;
  // The account has no usable password: it is only ever reached through the channel.
  if (s.AddAccount(name, RandomHex(16), &uid) != ServerState::AddResult::Added)
    return {0, s.Result(r.function, kResultSystemError)};
  return {uid, std::nullopt};
}

Reply Login(RequestContext& ctx, const std::string& clientVersion, const ChannelVerifier& verifier) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  if (!clientVersion.empty() && r.Param("clientV") != clientVersion)
    return s.Result(r.function, kResultVersionChange);
  const bool channel = r.Has("partnerID") || r.Has("sess");
  LoginWho who = channel ? ChannelLogin(ctx, verifier) : FormLogin(ctx);
  if (who.refusal) return *who.refusal;
  const int64_t uid = who.uid;
  std::string session = s.OpenSession(uid);
  Account* account = s.FindAccount(uid);

  // Notices and sections come from the reply file; the account fields are
  // always this login's own.
  Json body = Json::object();
  body["result"] = kResultOk;
  body["uid"] = std::to_string(uid);
  body["notice"] = Json::array();
  body["section"] = Json::array({"1;1;1;" + s.Url() + ";" + s.Url() + ";2016-03-01 00:00:00.0;1"});
  body["session"] = session;
  std::string id = s.IdFor(r.function);
  if (auto fromFile = s.FromFile(r, account)) {
    Json j = Json::parse(fromFile->json, nullptr, false);
    if (j.is_object() && j.value("result", std::string()) == kResultOk) {
      j["result"] = kResultOk;
      j["uid"] = std::to_string(uid);
      j["session"] = session;
      body = std::move(j);
      id = fromFile->id;
    }
  }
  return Reply{id, body.dump()};
}

}  // namespace

void RegisterAccountHandlers(GameServer& server, const ServerOptions& options) {
  server.RegisterHandler("addUser", AddUser);
  server.RegisterHandler("Login", MakeLoginHandler(options));
}

Handler MakeLoginHandler(const ServerOptions& options) {
  // The channel option may change between requests (GameServer::SetSandboxChannel).
  return [&options](RequestContext& ctx) {
    return Login(ctx, options.clientVersion,
                 options.sandboxChannel.empty() ? ChannelVerifier() : SandboxChannelVerifier(options.sandboxChannel));
  };
}

ChannelVerifier SandboxChannelVerifier(std::string partnerId) {
  return [partnerId = std::move(partnerId)](const std::string& partner, const std::string&,
                                            const std::string& session) {
    static constexpr std::string_view kPrefix = "sandbox-session-";
    if (partner != partnerId || session.size() <= kPrefix.size() || session.compare(0, kPrefix.size(), kPrefix) != 0)
      return false;
    for (size_t i = kPrefix.size(); i < session.size(); ++i)
      if (session[i] < '0' || session[i] > '9') return false;
    return true;
  };
}

}  // namespace server
