#include "server/SectionHandlers.h"

#include <cctype>

#include "server/IdleHandlers.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

constexpr size_t kMaxRoleNameChars = 12;

// Used when no EnterSection reply file is shipped: the first stage, one
// leader in the first squad, nothing else.
Json BuiltInStartingState(const Request& r, const std::string& now) {
  const std::string& role = r.Param("roleID");
  Json j = Json::object();
  j["game"] = r.Param("name") + ";1;5000;100;0;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0";
  j["sudoku"] = Json{{"default", "s1"}, {"s1", "1"}, {"s2", ""}, {"s3", ""}};
  j["timer"] = Json{{"chapter", "1"}, {"timer", "111"}, {"t", "0"}, {"f", "0"}};
  j["run"] = 0;
  j["runj"] = 0;
  for (const char* k : {"expbook", "goldbook", "reel", "magicbox", "stone"}) j[k] = Json::object();
  j["role"] = Json::array({"1;" + role + ";1;1;0;1;0;1;0;0;0;0;0"});
  j["chapter"] = Json{{"1", "111;0"}};
  j["gallery"] = role;
  j["skill"] = "0";
  j["prop"] = Json::object();
  j["orderID"] = "";
  j["chgConfID"] = "";
  j["roleCTime"] = now;
  return j;
}

Reply SectionRegister(RequestContext& ctx) {
  SectionStates& states = ctx.state.Sections();
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Account* who = ctx.EditAccount();
  auto section = ParseSectionId(r.Param("sectionID"));
  if (!who || !section) return s.Result(r.function, kResultInvalidInput);
  const std::string& nick = r.Param("name");
  if (!ValidLeaderId(r.Param("roleID"))) return s.Result(r.function, kResultInvalidInput);
  // The client's own tip for a name it refuses.
  if (!ValidRoleName(nick)) return s.Result(r.function, kResultBadNickName);
  if (states.Has(who->uid, *section)) return s.Result(r.function, kResultRoleExists);

  Json state;
  ReplyTemplate t;
  std::string error;
  if (s.PreparedPlayer()) {
    state = Render(*s.PreparedPlayer(), s.LookupFor(r, who));
  } else {
    switch (s.Files().Get("EnterSection", &t, &error)) {
      case ReplyFiles::Status::Found:
        state = Render(t.reply, s.LookupFor(r, who));
        break;
      case ReplyFiles::Status::Missing: {
        auto now = s.LookupFor(r, who)("server.now");
        state = BuiltInStartingState(r, now && now->is_string() ? now->get<std::string>() : std::string());
        break;
      }
      case ReplyFiles::Status::Broken:
        s.Log("SectionRegister: broken EnterSection reply file " + error);
        return s.Result(r.function, kResultSystemError);
    }
  }
  if (!state.is_object()) {
    s.Log("SectionRegister: the EnterSection reply file holds no object");
    return s.Result(r.function, kResultSystemError);
  }
  if (!s.ClaimNickName(nick)) return s.Result(r.function, kResultNickNameExists);
  state.erase("result");
  states.Put(who->uid, *section, std::move(state));
  ctx.Enter(*section);
  return s.Result(r.function, kResultOk);
}

// The section entry, in this order: the session is checked, the section
// becomes the one entered last (every later request acts on it), the idle
// point is counted up to now, and the state is handed back.
Reply EnterSection(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  auto section = ParseSectionId(r.Param("sectionID"));
  if (!who || !section) return s.Result(r.function, kResultSectionLoginFail);
  if (!s.SessionMatches(who->uid, r.Param("session"))) return s.Result(r.function, kResultSessionTimeout);
  if (!s.Sections().Has(who->uid, *section)) return s.Result(r.function, kResultNoSectionData);
  ctx.Enter(*section);
  Json* state = ctx.Player();
  AccrueIdle(*state, s.Tables(), ctx.NowSeconds());
  Json body = Json::object();
  body["result"] = kResultOk;
  if (state->is_object())
    for (auto it = state->begin(); it != state->end(); ++it)
      // Keys beginning with "_" are the server's own bookkeeping (orders...).
      if (it.key() != "result" && !it.key().starts_with('_')) body[it.key()] = it.value();
  return Reply{s.IdFor(r.function), body.dump()};
}

// The guide's progress report. Its marker, which any request may carry, is
// written into the player record by ServerState::FinishRequest.
Reply SetLP(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  if (!ctx.PeekPlayer()) return s.Result(r.function, kResultNoSectionData);
  return s.Result(r.function, kResultOk);
}

}  // namespace

std::optional<int64_t> ParseSectionId(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1) return std::nullopt;
  return v;
}

bool ValidRoleName(const std::string& name) {
  size_t chars = 0;
  std::string lower;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == ';' || c == ',' || c == '|' || c == '^' || c == ':' || c == '=' || c == '\'' ||
        c == '"')
      return false;
    if ((c & 0xC0) != 0x80) ++chars;
    lower.push_back(static_cast<char>(std::tolower(c)));
  }
  if (chars == 0 || chars > kMaxRoleNameChars) return false;
  if (lower.find_first_not_of(' ') == std::string::npos) return false;
  return lower.find("delete") == std::string::npos;
}

bool ValidLeaderId(const std::string& roleId) {
  if (roleId.size() != 5) return false;
  for (char c : roleId)
    if (c < '0' || c > '9') return false;
  const int v = std::stoi(roleId);
  return v >= 12001 && v <= 12999;
}

void RegisterSectionHandlers(GameServer& server) {
  server.RegisterHandler("SectionRegister", SectionRegister);
  server.RegisterHandler("EnterSection", EnterSection);
  server.RegisterHandler("SetLP", SetLP);
}

}  // namespace server
