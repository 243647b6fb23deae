/*
 * Pays out activity rewards, charge tiers and gift codes, each at most once per claim list. The
 * handlers share one path: resolve the account and its player state, refuse with a result code at
 * the first failed check, grant the reward list, then append the claimed id to a ";" list in the
 * HubProgress kept under the uid. Those lists are the record of what was taken, so each handler
 * looks there before it grants. Gift codes are read once at registration and shared read-only with
 * their handler.
 */
#include "server/ActivityHandlers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "Logic/ExcelManager.h"
#include "Logic/HubProgress.h"
#include "Logic/PlayerRecords.h"
#include "host/native/DateTime.h"
#include "server/GalleryRules.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Times.h"
#include "server/rules/SectionDates.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

// A table cell as text ("" when absent) and as a whole number (0 when absent).
std::string Str(std::optional<std::string_view> v) { return std::string(v.value_or("")); }

constexpr const char* kFirstChargeType = "15";
// Exclusive upper bound for gift code rewards: id 9999 is accepted as an item, 10000 gets the
// whole entry skipped.
constexpr double kMonsterIds = 10000;

constexpr const char* kClaimed = "836";
constexpr const char* kNoSuchCode = "826";
constexpr const char* kCodeExpired = "827";
constexpr const char* kCodeNotHere = "829";
constexpr const char* kCodeUsed = "832";

// One redeemable code. The loader admits it only when reward and num split into equally many
// parts, so the nth count belongs to the nth id.
struct GiftCode {
  std::string reward, num;  // a RewardList of items
  std::string until;        // yyyymmdd, the last day it can be redeemed; "" always
  std::vector<int64_t> sections;  // empty: every section
};
using GiftCodes = std::map<std::string, GiftCode>;

// Reads the codes under dataRoot. A missing file gives an empty map and leaves `error` untouched,
// while a malformed file or a rejected entry writes to it; the remaining entries still load.
GiftCodes LoadGiftCodes(const std::string& dataRoot, std::string* error) {
  GiftCodes out;
  std::ifstream in(dataRoot + "/data/giftcodes.json");
  if (!in) return out;  // no file: no codes
  // With exceptions turned off, broken JSON yields a discarded value, which is no object and so
  // ends in the error branch below.
  Json j = Json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("codes") || !j["codes"].is_array()) {
    *error = "data/giftcodes.json: no \"codes\" list; no gift code is valid";
    return out;
  }
  for (const Json& c : j["codes"]) {
    const std::string code = c.is_object() ? TextOf(c.value("code", Json())) : std::string();
    GiftCode g{TextOf(c.value("reward", Json())), TextOf(c.value("num", Json())), TextOf(c.value("until", Json())), {}};
    const auto ids = Split(g.reward, ';');
    // Codes are kept in a ";" list and typed by players: letters and digits only.
    const bool plain = !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char ch) {
      return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
    // Each id needs its own count: reward "101;102" with num "5" has two ids and one count, so the
    // entry is skipped.
    const bool items = !ids.empty() && ids.size() == Split(g.num, ';').size() &&
                       std::all_of(ids.begin(), ids.end(), [](const std::string& id) { return Number(id) < kMonsterIds; });
    if (!plain || !items) {
      *error += "data/giftcodes.json: entry \"" + code + "\" skipped (a code of letters and digits, item rewards only); ";
      continue;
    }
    if (c.contains("sections") && c["sections"].is_array())
      for (const Json& sec : c["sections"])
        if (auto n = WholeNumber(TextOf(sec))) g.sections.push_back(*n);
    // Assignment through the key means that a code listed twice keeps its later entry.
    out[code] = std::move(g);
  }
  return out;
}

// Builds a success reply. Body keys are copied after "result" is set, so a body with its own
// "result" would replace it.
Reply Ok(ServerState& s, const std::string& function, Json body) {
  Json out = Json::object();
  out["result"] = kResultOk;
  for (auto it = body.begin(); it != body.end(); ++it) out[it.key()] = it.value();
  return Reply{s.IdFor(function), out.dump()};
}

// Adds without looking for duplicates, so callers test ListHas first. "" plus "5" gives "5", then
// "7" gives "5;7".
void Append(std::string& list, const std::string& id) { list = list.empty() ? id : list + ";" + id; }

// Grants a tier's reward list; a monster id gives that many new monsters.
Json GrantTier(ServerState& s, const Account& who, Json& state, const std::string& reward, const std::string& counts) {
  Granted got = GrantList({s, who.uid, who.section, state}, reward, counts);
  return Json{{"res", Json{{"ID", Join(Split(reward, ';'), ';')}, {"num", Join(Split(counts, ';'), ';')}}},
              {"role", std::move(got.roles)}};
}

// Borrowed pointers filled by Enter; hub is set only when Enter refuses nothing, so use them only
// after that.
struct Claimant {
  const Account* who = nullptr;
  Json* state = nullptr;
  HubProgress* hub = nullptr;
};
// Common gate of the two activity handlers: returns the reply to send back, or nullopt once all of
// Claimant is filled.
std::optional<Reply> Enter(RequestContext& ctx, Claimant* c) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  c->who = ctx.Who();
  c->state = c->who ? ctx.Player() : nullptr;
  if (!c->state) return s.Result(r.function, kResultInvalidInput);
  if (!s.TablesLoaded()) return s.Result(r.function, kResultSystemError);
  c->hub = &s.Hub().Of(c->who->uid);
  // Must come before the handlers read claim lists or counters, so that they judge the refreshed
  // progress.
  RefreshActivity(s, c->who->uid, *c->hub);
  return std::nullopt;
}

Reply Activity(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Claimant c;
  if (auto refused = Enter(ctx, &c)) return *refused;
  const auto& t = s.Tables();
  const std::string id = r.Param("actID");
  // An id that is no whole number and one without a table row both leave type empty and share one
  // refusal.
  const std::string type = WholeNumber(id) ? Str(t.GetExcel_Activity(game::ExcelId(id), "ActivityType")) : "";
  if (type.empty()) return s.Result(r.function, kResultInvalidInput);
  HubProgress& hub = *c.hub;
  if (game::ListHas(hub.constant, id) || game::ListHas(hub.week, id) || game::ListHas(hub.day7, id))
    return s.Result(r.function, kClaimed);
  // Period "2" or "3" redirects this pointer; first charges and other periods stay in the constant
  // list. The claim is appended through it at the end.
  std::string* list = &hub.constant;
  if (type == kFirstChargeType) {
    if (GameValue(*c.state, kTotalRefund) <= 0) return s.Result(r.function, kResultInvalidInput);
  } else {
    const std::string period = Str(t.GetExcel_ActivityInfo(game::ExcelId(type), "Type"));
    if (period == "2") list = &hub.week;
    if (period == "3") {
      list = &hub.day7;
      // SectionDay counts from 0 here: day 6 is the seventh day and still passes, day 7 is
      // refused, as is an unknown day.
      auto day = SectionDay(s, c.who->section);
      if (!day || *day + 1 > 7) return s.Result(r.function, kResultInvalidInput);
    }
    const int64_t kind = IntegerIn(type);
    // Power and the stage reached are the client's reckoning of its squad
    // and chapters; the ladder reward is handed out by the ladder, never here.
    if (kind == 9) return s.Result(r.function, kResultInvalidInput);
    if (kind != 10 && kind != 11) {
      game::ActivityIn rec;
      rec.act = hub.act;
      // A type without a counter counts as 0. Reaching the condition exactly is enough: 5 of 5
      // passes, 4 of 5 is refused.
      const auto counter = game::ActivityCounters::Parse(rec.act).OfType(static_cast<int>(kind)).value_or(0);
      if (static_cast<double>(counter) < Number(Str(t.GetExcel_Activity(game::ExcelId(id), "CompltCondition"))))
        return s.Result(r.function, kResultInvalidInput);
    }
  }
  Json body = GrantTier(s, *c.who, *c.state, Str(t.GetExcel_Activity(game::ExcelId(id), "Reward")),
                        Str(t.GetExcel_Activity(game::ExcelId(id), "RewardNum")));
  Append(*list, std::to_string(*WholeNumber(id)));
  return Ok(s, r.function, std::move(body));
}

Reply ActivityCharge(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Claimant c;
  if (auto refused = Enter(ctx, &c)) return *refused;
  const auto& t = s.Tables();
  const std::string type = r.Param("actType");
  const std::string id = r.Param("actID");
  if ((type != "1" && type != "2") || !WholeNumber(id)) return s.Result(r.function, kResultInvalidInput);
  // The request names only a kind of charge event; which one applies is decided by the server's
  // clock, and none running means a refusal.
  const std::string running = RunningCharge(t, type, s.NowMillis());
  if (running.empty()) return s.Result(r.function, kResultInvalidInput);
  const std::string libs = Str(t.GetExcel_Act_Charge_conf(game::ExcelId(running), "libID"));
  const game::ExcelRow* tier = nullptr;
  // Searching only the running event's library keeps tiers of other events out of reach. Keys are
  // compared as numbers, not as text.
  for (const game::ExcelRow* row : t.GetExcel_Act_charge_libByType(libs))
    if (Number(std::string(row->Key())) == Number(id)) tier = row;
  if (!tier) return s.Result(r.function, kResultInvalidInput);
  HubProgress& hub = *c.hub;
  std::string& list = type == "1" ? hub.dayCharge : hub.otherCharge;
  // The table's own key is checked and recorded, not the request's text, so one tier has one
  // spelling in the list.
  const std::string key(tier->Key());
  if (game::ListHas(list, key)) return s.Result(r.function, kClaimed);
  const int64_t amount = type == "1" ? hub.dayAmount : hub.otherAmount;
  if (static_cast<double>(amount) < Number(std::string(tier->Get("CompltCondition").value_or(""))))
    return s.Result(r.function, kResultInvalidInput);
  Json body = GrantTier(s, *c.who, *c.state, std::string(tier->Get("Reward").value_or("")),
                        std::string(tier->Get("RewardNum").value_or("")));
  Append(list, key);
  return Ok(s, r.function, std::move(body));
}

// Does its own account check instead of calling Enter, as it needs neither the tables nor
// refreshed counters. An unknown code is reported first, then expiry, section and earlier use.
Reply CdKey(RequestContext& ctx, const GiftCodes& codes) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  Json* state = who ? ctx.Player() : nullptr;
  if (!state) return s.Result(r.function, kResultInvalidInput);
  auto it = codes.find(r.Param("cdkey"));
  if (it == codes.end()) return s.Result(r.function, kNoSuchCode);
  const GiftCode& g = it->second;
  // Compared as text, which follows date order because yyyymmdd has fixed width; the last day
  // itself still passes.
  if (!g.until.empty() && CardDay(s.NowMillis()) > g.until) return s.Result(r.function, kCodeExpired);
  if (!g.sections.empty() && std::find(g.sections.begin(), g.sections.end(), who->section) == g.sections.end())
    return s.Result(r.function, kCodeNotHere);
  HubProgress& hub = s.Hub().Of(who->uid);
  if (game::ListHas(hub.giftCodes, it->first)) return s.Result(r.function, kCodeUsed);
  // The result is dropped: the loader let in item rewards only, so there are no new roles to
  // report.
  GrantList({s, who->uid, who->section, *state}, g.reward, g.num);
  Append(hub.giftCodes, it->first);
  return Ok(s, r.function, Json{{"res", Json{{"ID", g.reward}, {"num", g.num}}}});
}

}  // namespace

void RegisterActivityHandlers(GameServer& server, const std::string& dataRoot) {
  std::string error;
  // Loaded once, so edits to the file take effect only at the next registration. The CDKEY handler
  // holds a shared pointer, which keeps the map alive after this function returns.
  auto codes = std::make_shared<const GiftCodes>(LoadGiftCodes(dataRoot, &error));
  if (!error.empty()) server.WithState([&](ServerState& s) {
      s.Log(error);
      return 0;
    });
  server.RegisterHandler("Activity", Activity);
  server.RegisterHandler("ActivityCharge", ActivityCharge);
  server.RegisterHandler("CDKEY", [codes](RequestContext& ctx) { return CdKey(ctx, *codes); });
}

}  // namespace server
