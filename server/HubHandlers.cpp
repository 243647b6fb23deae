#include "server/HubHandlers.h"

#include <string_view>

#include "server/JsonText.h"
#include "server/Vocabulary.h"
#include "server/rules/Achievements.h"
#include "server/rules/Activity.h"

namespace server {

namespace {

// ActivityIn and AchieveIn first bring their counters up to the state.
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

Reply ActivityIn(RequestContext& ctx, HubStates& hub) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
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

Reply AchieveIn(RequestContext& ctx, HubStates& hub) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  const HubProgress& p = Progress(hub, who->uid);
  return Body().Text("p1", AchievementCounters(s, who->uid)).Text("hp", p.hp).Text("reward", p.reward).Ok(s, r.function);
}

}  // namespace

void RegisterHubHandlers(GameServer& server) {
  server.RegisterHandler("ActivityIn", [](RequestContext& ctx) { return ActivityIn(ctx, ctx.state.Hub()); });
  server.RegisterHandler("AchieveIn", [](RequestContext& ctx) { return AchieveIn(ctx, ctx.state.Hub()); });
}

}  // namespace server
