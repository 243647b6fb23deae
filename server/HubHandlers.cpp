#include "server/HubHandlers.h"

#include "server/ActivityHandlers.h"
#include "server/EventHandlers.h"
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

Reply Ok(ServerState& s, const std::string& function, Json body) {
  body["result"] = kResultOk;
  return Reply{s.IdFor(function), body.dump()};
}

Reply ActivityIn(const Request& r, ServerState& s, HubStates& hub) {
  const Account* who = s.PeekAccountOf(r);
  if (!who) return s.Result(r.function, kResultInvalidInput);
  // The counters follow the days, the charges and the roster before they are read.
  HubProgress& p = hub.Of(who->uid);
  RefreshActivity(s, who->uid, p);
  Json j = Json::object();
  j["sign"] = p.sign;
  j["constant"] = p.constant;
  j["week"] = p.week;
  j["day7"] = p.day7;
  j["act"] = p.act;
  j["pvp"] = std::to_string(p.pvp);
  j["card"] = p.card;
  j["dayCharge"] = p.dayCharge;
  j["otherCharge"] = p.otherCharge;
  j["dayAmount"] = std::to_string(p.dayAmount);
  j["otherAmount"] = std::to_string(p.otherAmount);
  return Ok(s, r.function, std::move(j));
}

Reply Mail(const Request& r, ServerState& s, HubStates& hub) {
  const Account* who = s.PeekAccountOf(r);
  if (!who || r.Param("a") != "1") return s.Result(r.function, kResultInvalidInput);
  // "result" first, then the mails in their order (the reply keeps insertion order).
  std::string body = "{\"result\":\"" + std::string(kResultOk) + "\"";
  for (const auto& [key, text] : Progress(hub, who->uid).mails) body += "," + Json(key).dump() + ":" + Json(text).dump();
  body += "}";
  return Reply{s.IdFor(r.function), body};
}

Reply AchieveIn(const Request& r, ServerState& s, HubStates& hub) {
  const Account* who = s.PeekAccountOf(r);
  if (!who) return s.Result(r.function, kResultInvalidInput);
  const HubProgress& p = Progress(hub, who->uid);
  return Ok(s, r.function, Json{{"p1", AchievementCounters(s, who->uid)}, {"hp", p.hp}, {"reward", p.reward}});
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
