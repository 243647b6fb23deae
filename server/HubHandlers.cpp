#include "server/HubHandlers.h"

#include <string_view>

#include "server/ActivityHandlers.h"
#include "server/EventHandlers.h"
#include "server/JsonText.h"
#include "server/Vocabulary.h"

namespace server {

namespace {

// Mail only reads: nothing it looks at is marked for saving. ActivityIn and
// AchieveIn first bring their counters up to the state.
const HubProgress& Progress(const HubStates& hub, int64_t uid) {
  static const HubProgress kStart;
  const HubProgress* p = hub.Find(uid);
  return p ? *p : kStart;
}

// The replies are written as text rather than built as documents: they are
// the hub's polling, the most frequent requests, answered under the server's
// lock. Fields go in the order a document would keep, "result" last.
class Body {
 public:
  Body() { text_.reserve(256); }
  Body& Text(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(&text_, value);
    return *this;
  }
  Body& Number(std::string_view key, int64_t value) { return Text(key, std::to_string(value)); }
  Reply Ok(ServerState& s, const std::string& function) {
    Text("result", kResultOk);
    text_ += '}';
    return Reply{s.IdFor(function), std::move(text_)};
  }

 private:
  void Key(std::string_view key) {
    text_ += text_.empty() ? '{' : ',';
    AppendJsonString(&text_, key);
    text_ += ':';
  }
  std::string text_;
};

Reply ActivityIn(const Request& r, ServerState& s, HubStates& hub) {
  const Account* who = s.PeekAccountOf(r);
  if (!who) return s.Result(r.function, kResultInvalidInput);
  // The counters follow the days, the charges and the roster before they are read.
  HubProgress& p = hub.Of(who->uid);
  RefreshActivity(s, who->uid, p);
  return Body()
      .Text("sign", p.sign)
      .Text("constant", p.constant)
      .Text("week", p.week)
      .Text("day7", p.day7)
      .Text("act", p.act)
      .Number("pvp", p.pvp)
      .Text("card", p.card)
      .Text("dayCharge", p.dayCharge)
      .Text("otherCharge", p.otherCharge)
      .Number("dayAmount", p.dayAmount)
      .Number("otherAmount", p.otherAmount)
      .Ok(s, r.function);
}

Reply Mail(const Request& r, ServerState& s, HubStates& hub) {
  const Account* who = s.PeekAccountOf(r);
  if (!who || r.Param("a") != "1") return s.Result(r.function, kResultInvalidInput);
  // "result" first, then the mails in their order.
  std::string body = "{\"result\":\"" + std::string(kResultOk) + "\"";
  for (const auto& [key, text] : Progress(hub, who->uid).mails) {
    body += ',';
    AppendJsonString(&body, key);
    body += ':';
    AppendJsonString(&body, text);
  }
  body += "}";
  return Reply{s.IdFor(r.function), std::move(body)};
}

Reply AchieveIn(const Request& r, ServerState& s, HubStates& hub) {
  const Account* who = s.PeekAccountOf(r);
  if (!who) return s.Result(r.function, kResultInvalidInput);
  const HubProgress& p = Progress(hub, who->uid);
  return Body().Text("p1", AchievementCounters(s, who->uid)).Text("hp", p.hp).Text("reward", p.reward).Ok(s, r.function);
}

}  // namespace

std::shared_ptr<HubStates> RegisterHubHandlers(GameServer& server) {
  // The server owns the progress (it saves it); the pointer only views it.
  HubStates* owned = server.WithState([](ServerState& s) { return &s.Hub(); });
  std::shared_ptr<HubStates> hub(std::shared_ptr<HubStates>(), owned);
  server.RegisterHandler("ActivityIn", [hub](const Request& r, ServerState& s) { return ActivityIn(r, s, *hub); });
  server.RegisterHandler("Mail", [hub](const Request& r, ServerState& s) { return Mail(r, s, *hub); });
  server.RegisterHandler("AchieveIn", [hub](const Request& r, ServerState& s) { return AchieveIn(r, s, *hub); });
  return hub;
}

}  // namespace server
