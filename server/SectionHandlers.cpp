#include "server/SectionHandlers.h"

#include <cctype>

#include "server/JsonText.h"
#include "server/Vocabulary.h"
#include "server/rules/MonthCard.h"
#include "server/rules/Idle.h"

namespace server {

namespace {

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
  // A prepared player may bring its gift box: "_mails", MailEntry texts
  // ("id^title^-^rewardId^count") that replace the starting mails.
  if (auto it = state.find("_mails"); it != state.end()) {
    if (it->is_array()) {
      auto& mails = s.Hub().Of(who->uid).mails;
      mails.clear();
      for (const Json& m : *it)
        if (m.is_string()) {
          const std::string text = m.get<std::string>();
          mails.emplace_back(text.substr(0, text.find('^')), text);
        }
    } else {
      s.Log("SectionRegister: the prepared player's \"_mails\" is not a list; the starting mails stay");
    }
    state.erase(it);
  }
  states.Put(who->uid, *section, std::move(state));
  ctx.Enter(*section);
  return s.Result(r.function, kResultOk);
}

// The section entry, in this order: the session is checked, the section
// becomes the one entered last (every later request acts on it), an ended
// month card is cleared (the idle point's intervals depend on it), the idle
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
  SettleMonthCard(s, who->uid, *state);
  AccrueIdle(*state, s.Tables(), ctx.NowSeconds());
  if (!state->is_object()) return Reply{s.IdFor(r.function), Json{{"result", kResultOk}}.dump()};
  // The reply is the state with "result" first and without the server's own
  // bookkeeping (keys beginning with "_": orders...). A state of thousands of
  // monsters is large, so each member is written out once, into the reply
  // and into the state's own text, which the save at the end then takes.
  std::string reply = "{\"result\":\"" + std::string(kResultOk) + "\"";
  std::string text = "{";
  for (auto it = state->begin(); it != state->end(); ++it) {
    if (text.size() > 1) text += ',';
    const size_t start = text.size();
    AppendJsonString(&text, it.key());
    text += ':';
    AppendJson(&text, it.value());
    if (it.key() != "result" && !it.key().starts_with('_')) {
      reply += ',';
      reply.append(text, start, std::string::npos);
    }
  }
  text += '}';
  reply += '}';
  s.Sections().NoteText(who->uid, *section, std::move(text));
  return Reply{s.IdFor(r.function), std::move(reply)};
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

void RegisterSectionHandlers(GameServer& server) {
  server.RegisterHandler("SectionRegister", SectionRegister);
  server.RegisterHandler("EnterSection", EnterSection);
  server.RegisterHandler("SetLP", SetLP);
}

}  // namespace server
