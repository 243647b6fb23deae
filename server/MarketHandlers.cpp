/*
 * Runs the market: ExchgIn shows what is on sale and already exchanged, and Exchg trades goods or
 * monsters for an offer. Both begin with Enter, which fixes the account, state and clock for the
 * request, and both use MarketWeekSet, so they agree on the week's offers. What was exchanged is
 * kept in the state's "market" record beside the day or week it belongs to. Old lists are not
 * cleared by a timer; they stop matching the present period and are overwritten by the next
 * exchange.
 */
#include "server/MarketHandlers.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Logic/BlackMarket.h"
#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Grants.h"
#include "server/rules/SectionDates.h"

namespace server {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
// 1970-01-05, the first Monday of the epoch, as a day number.
constexpr int64_t kFirstMonday = 4;

std::string Cell(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }

// The fixed-width form is what the market record stores, and periods are compared as this text, so
// changing the format would make every kept list look old.
std::string DateText(int64_t day) {
  int64_t y = 0;
  int m = 0, d = 0;
  host::CivilFromDays(day, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04lld%02d%02d", static_cast<long long>(y), m, d);
  return buf;
}

// Rounds towards minus infinity, where plain division rounds towards zero: -1 / 7 is 0, but
// FloorDiv(-1, 7) is -1. Days before the first Monday thus fall in the week before it.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The market's record in the player state: what was exchanged, per section
// and the period it belongs to.
//   "market": {"day": yyyymmdd, "dayly": ids, "day7": ids,
//              "A": {"start": yyyymmdd, "got": ids}, "B": {...}}
// A list from an earlier day or week counts as empty.
struct Market {
  const Json& rec;
  std::string today;

  std::string Dayly() const { return rec.value("day", "") == today ? rec.value("dayly", "") : ""; }
  // Needs no date beside it, because this section closes for good once sectionDay passes 7.
  std::string Day7() const { return rec.value("day7", ""); }
  // The stored start date must equal that of the current set, so last week's exchanges do not
  // block this week's.
  std::string Week(const char* slot, const std::string& start) const {
    if (!rec.contains(slot) || !rec[slot].is_object() || rec[slot].value("start", "") != start) return "";
    return rec[slot].value("got", "");
  }
};

// The record for changing; created on the first exchange.
Json& MarketRecord(Json& state) {
  Json& m = state["market"];
  if (!m.is_object()) m = Json::object();
  return m;
}

// The record for reading; an empty one when there is none.
const Json& MarketView(const Json& state) {
  // Static, so the returned reference stays valid after the call for a player without a record.
  static const Json none = Json::object();
  auto it = state.find("market");
  return it != state.end() && it->is_object() ? *it : none;
}

std::string Appended(const std::string& list, const std::string& id) { return list.empty() ? id : list + ";" + id; }

bool Listed(const std::string& list, const std::string& id) {
  for (const std::string& s : Split(list, ';'))
    if (s == id) return true;
  return false;
}

struct Now {
  int64_t day = 0;          // days since the epoch
  int dayOfMonth = 1;
  std::string today;        // yyyymmdd
  host::DateTimeValue time;
};

// All parts come from the same instant, so the day number, the date text and the day of the month
// belong together within one request. For example, 345,600,000 ms is day 4, "19700105".
Now NowOf(int64_t ms) {
  Now n;
  n.time = host::DateTimeValue::FromMillis(ms);
  n.day = FloorDiv(ms, kMsPerDay);
  n.dayOfMonth = n.time.Day();
  n.today = DateText(n.day);
  return n;
}

Json WeekJson(const MarketWeek& w) {
  return Json{{"id", w.id}, {"type", w.type}, {"lib", w.lib}, {"start", w.start}, {"end", w.end}};
}

// The state and the clock's day within the world, for a request.
struct Context {
  const Account* who = nullptr;
  Json* state = nullptr;
  Now now;
  // Up to 7 the first-week section is open and the week sets are closed; from 8 on it is the other
  // way round.
  int64_t sectionDay = 0;
};

// Returns the refusal to send, or nullopt when *c is completely filled. After a refusal the
// context may be half filled and must not be used.
std::optional<Reply> Enter(RequestContext& ctx, Context* c) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  c->who = ctx.Who();
  if (!c->who) return s.Result(r.function, kResultInvalidInput);
  c->state = ctx.Player();
  if (!c->state || !c->state->is_object()) return s.Result(r.function, kResultNoSectionData);
  if (!s.TablesLoaded()) return s.Result(r.function, kResultSystemError);
  c->now = NowOf(ctx.nowMillis);
  auto open = OpenDateOf(s, c->who->section);
  // A world without a readable opening date is past its first week.
  c->sectionDay = open ? game::Market::SectionDay(c->now.time, *open) : 8;
  return std::nullopt;
}

// Only reads the state. A slot without a current set gives an empty "actA" or "actB" and no "exA"
// or "exB" member.
Reply ExchgIn(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c;
  if (auto refused = Enter(ctx, &c)) return *refused;
  const auto& tables = s.Tables();
  Market m{MarketView(*c.state), c.now.today};
  Json body = Json::object();
  body["result"] = kResultOk;
  body["dayly"] = m.Dayly();
  auto a = MarketWeekSet(tables, 'A', c.now.day), b = MarketWeekSet(tables, 'B', c.now.day);
  body["actA"] = a ? m.Week("A", a->start) : "";
  body["actB"] = b ? m.Week("B", b->start) : "";
  body["day7"] = m.Day7();
  if (a) body["exA"] = WeekJson(*a);
  if (b) body["exB"] = WeekJson(*b);
  return Reply{s.IdFor(r.function), body.dump()};
}

// A monster the exchange may consume: owned, of the species, untouched, not
// the leader and in no squad.
bool Consumable(const Json& state, const std::string& ucid, const std::string& species) {
  std::set<std::string> squads;
  if (auto it = state.find("sudoku"); it != state.end() && it->is_object())
    for (const char* k : {"s1", "s2", "s3"})
      for (const std::string& u : Split(it->value(k, ""), ';')) squads.insert(u);
  // Checked first, so a squad member is refused whatever its record says.
  if (squads.count(ucid)) return false;
  auto it = state.find("role");
  if (it == state.end() || !it->is_array()) return false;
  for (const Json& rec : *it) {
    const auto f = Split(TextOf(rec), ';');
    // Records with fewer than 8 fields are passed over, so a monster with a short record can never
    // pay.
    if (f.size() < 8 || f[0] != ucid) continue;
    return Number(f[1]) == Number(species) && Number(f[2]) == 1 && Number(f[3]) == 1 && Number(f[4]) == 0 &&
           Number(f[5]) == 1 && Number(f[6]) == 0 && Number(f[7]) == 0;
  }
  return false;
}

void RemoveMonster(Json& state, const std::string& ucid) {
  Json& roles = state["role"];
  if (!roles.is_array()) return;
  for (auto it = roles.begin(); it != roles.end(); ++it) {
    const auto f = Split(TextOf(*it), ';');
    if (!f.empty() && f[0] == ucid) {
      roles.erase(it);
      // Returns at once, since erasing invalidates the iterator the loop would go on with.
      return;
    }
  }
}

// Works in three steps: find the section named by confID and its offers, check every cost, then
// change the state. All refusals lie in the first two steps, so a refused exchange takes nothing.
Reply Exchg(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Context c;
  if (auto refused = Enter(ctx, &c)) return *refused;
  const auto& tables = s.Tables();
  Json& state = *c.state;
  const std::string offer = r.Param("actID"), conf = r.Param("confID");
  auto refuse = [&](const char* code, const std::string& why) {
    s.Log("Exchg: offer " + offer + " of user " + std::to_string(c.who->uid) + " refused: " + why);
    return s.Result(r.function, code);
  };
  if (!tables.GetExcel_Market(offer, "Id")) return refuse(kResultInvalidInput, "no such offer");

  // Which section the exchange belongs to, and whether the offer is on sale there now.
  Market m{MarketView(state), c.now.today};
  // got holds the ids already exchanged in the chosen section. listKey names the list to extend
  // for the daily and first-week sections; for a week set it stays empty and sectionKey holds the
  // slot.
  std::string sectionKey, got, start, listKey;
  std::vector<std::string> offers;
  if (conf == "-1") {
    if (c.sectionDay > 7) return refuse(kResultInvalidInput, "the first week is over");
    offers = Split(Cell(tables.GetExcel_Market_7Days_Config(1, "MarketId")), ';');
    got = m.Day7();
    listKey = "day7";
  } else if (conf == "0") {
    offers = Split(Cell(tables.GetExcel_Market_Day_Config(c.now.dayOfMonth, "MarketId")), ';');
    got = m.Dayly();
    listKey = "dayly";
  } else {
    for (char slot : {'A', 'B'}) {
      auto w = MarketWeekSet(tables, slot, c.now.day);
      if (!w || w->id != conf) continue;
      offers = Split(Cell(tables.GetExcel_Market_Week_Config(w->id, "MarketId")), ';');
      sectionKey = std::string(1, slot);
      start = w->start;
      got = m.Week(sectionKey.c_str(), start);
    }
    if (sectionKey.empty() || c.sectionDay <= 7) return refuse(kResultInvalidInput, "no week set " + conf + " now");
  }
  if (std::find(offers.begin(), offers.end(), offer) == offers.end())
    return refuse(kResultInvalidInput, "not on sale in section " + conf);
  if (Listed(got, offer)) return refuse(kResultInvalidInput, "already exchanged");

  // Costs, in the order the table lists them.
  const auto ids = Split(Cell(tables.GetExcel_Market(offer, "CostType")), ';');
  const auto nums = Split(Cell(tables.GetExcel_Market(offer, "CostNum")), ';');
  std::vector<std::string> ucids;
  // aucid comes before bucid, and the monster costs use them up in that order.
  for (const char* k : {"aucid", "bucid"})
    if (!r.Param(k).empty()) ucids.push_back(r.Param(k));
  size_t nextUcid = 0;
  std::vector<std::pair<std::string, double>> spend;
  for (size_t i = 0; i < ids.size(); ++i) {
    const int64_t id = WholeNumber(ids[i]).value_or(0);
    const double n = i < nums.size() ? Number(nums[i]) : 0;
    // Ids above 10000 are monster costs. With CostType "200;10005;10008", the 200 is checked as an
    // amount, aucid must be a 10005 and bucid a 10008.
    if (id > 10000) {
      if (nextUcid >= ucids.size()) return refuse(kResultInvalidInput, "a monster cost without a monster");
      const std::string& u = ucids[nextUcid++];
      if (!Consumable(state, u, ids[i])) return refuse(kResultInvalidInput, "monster " + u + " cannot pay " + ids[i]);
      continue;
    }
    // Serves twice: as the refusal code when too little is held, and, while null, as the sign that
    // this kind of cost is skipped.
    const char* code = nullptr;
    if (id >= 4000 && id <= 4020) code = "810";
    else if (id == 200) code = "814";
    else if (id == 300) code = "811";
    else if (id == 400) code = "821";
    else if (id >= 5000 && id <= 5050) code = kResultInvalidInput;
    // Other kinds are neither checked nor taken, by the client or here.
    if (!code) continue;
    if (ItemCount(state, id) < n) return refuse(code, "holds too little of " + ids[i]);
    // Only noted here; the amounts are taken after all costs have passed.
    spend.emplace_back(ids[i], n);
  }
  if (nextUcid != ucids.size()) return refuse(kResultInvalidInput, "more monsters than the costs name");
  // Without this, one monster could pay two costs of the same species, because Consumable looks
  // but removes nothing.
  if (ucids.size() == 2 && ucids[0] == ucids[1]) return refuse(kResultInvalidInput, "one monster named twice");

  // Read before the state changes: the view points into the state, and the
  // grant may add keys to it.
  const std::string dayly = m.Dayly();
  for (const std::string& u : ucids) RemoveMonster(state, u);
  for (const auto& [id, n] : spend) GrantToState(state, id, NumberText(-n));
  const std::string reward = Cell(tables.GetExcel_Market(offer, "Reward"));
  const std::string count = Cell(tables.GetExcel_Market(offer, "RewardNum"));
  Json body = Json::object();
  body["result"] = kResultOk;
  body["ID"] = reward;
  body["num"] = count;
  Granted granted;
  GrantItem({s, c.who->uid, c.who->section, state}, reward, count, &granted);
  if (GrantKindOf(WholeNumber(reward).value_or(0)) == GrantKind::Monster) body["role"] = std::move(granted.roles);

  Json& rec = MarketRecord(state);
  if (listKey == "dayly") {
    // dayly is empty when the kept day is not today, so the first exchange of a day starts a new
    // list: yesterday's "3;5" plus offer 8 becomes "8".
    rec["dayly"] = Appended(dayly, offer);
    rec["day"] = c.now.today;
  } else if (listKey == "day7") {
    rec["day7"] = Appended(got, offer);
  } else {
    // Replaces the whole slot, so the start date and its list change together.
    rec[sectionKey] = Json{{"start", start}, {"got", Appended(got, offer)}};
  }
  // Comes last, so that the costs, the reward and the mark of the exchange are handed over
  // together.
  s.Sections().Put(c.who->uid, c.who->section, state);
  return Reply{s.IdFor(r.function), body.dump()};
}

}  // namespace

// Picks the slot's set by rotation: its sets, sorted by Id, take turns week by week from Monday.
// With 3 sets, day 20 is week 2, so the third set runs from "19700119" to "19700126", the Monday
// on which the next one begins. Adding or removing a set shifts the whole rotation.
std::optional<MarketWeek> MarketWeekSet(const game::ExcelManager& tables, char slot, int64_t day) {
  std::vector<std::pair<double, const game::ExcelRow*>> sets;
  const game::ExcelTable* table = tables.Table("Excel_Market_Week_Config");
  if (!table) return std::nullopt;
  for (const game::ExcelRow& row : table->Rows())
    if (row.Get("type").value_or("") == std::string_view(&slot, 1)) sets.emplace_back(row.Number("Id"), &row);
  if (sets.empty()) return std::nullopt;
  std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const int64_t week = FloorDiv(day - kFirstMonday, 7);
  const int64_t n = static_cast<int64_t>(sets.size());
  // The second modulo keeps the index in range for negative weeks: week -1 of 3 sets gives -1,
  // then 2.
  const game::ExcelRow* row = sets[static_cast<size_t>(((week % n) + n) % n)].second;
  const int64_t monday = kFirstMonday + week * 7;
  return MarketWeek{std::string(row->Key()), std::string(1, slot), std::string(row->Get("MarketId").value_or("")),
                    DateText(monday), DateText(monday + 7)};
}

// The set id shown by ExchgIn comes back as confID in Exchg, which works out the week again, so a
// set seen before the Monday change can be refused after it.
void RegisterMarketHandlers(GameServer& server) {
  server.RegisterHandler("ExchgIn", ExchgIn);
  server.RegisterHandler("Exchg", Exchg);
}

}  // namespace server
