/*
 * Answers the ladder, arena and medal shop requests, and decides for the ladder and arena fights
 * who may be fought and what the result changes. One shared PvpRules object does both jobs. A
 * request first passes Enter(), which finds the player's state, and then works on JSON kept in
 * ServerState::Pvp(): the section's ladder under user 0 and one record per player with his daily
 * challenges, last loss and arena period. A fight takes two calls in order, a check before it and
 * an outcome after it. The ladder charges the challenge in the outcome, the arena already in the
 * check.
 */
#include "server/PvpHandlers.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Draws.h"
#include "server/rules/Names.h"
#include "server/rules/PvpDraws.h"
#include "server/rules/Times.h"
#include "server/rules/MonthCard.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr const char* kRepeatBattle = "861";
constexpr const char* kNoChallenges = "822";
constexpr const char* kCoolingDown = "10009";
constexpr const char* kNoSection = "865";
constexpr const char* kDiamondShort = "811";
constexpr int64_t kLadderUser = 0;  // the user id the section's ladder is kept under
constexpr int64_t kFirstGeneratedId = 100;  // arena stand-ins: ids below every account's
constexpr const char* kStreakMailTitle = "竞技场连胜奖励";

// Stored numbers may be integers or text, so both forms are read. A missing key, or text that is
// no whole number, gives the fallback.
int64_t Int(const Json& j, const char* key, int64_t fallback = 0) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_number_integer()) return it->get<int64_t>();
  auto w = WholeNumber(TextOf(*it));
  return w ? *w : fallback;
}

// The leader's species of a stored state (its "role" records: UCID;MonsterID;...;IsLeader at 8th place).
std::string LeaderOf(const Json& state) {
  auto it = state.find("role");
  if (it == state.end() || !it->is_array()) return std::to_string(kStandInHeads[0]);
  std::string first;
  for (const Json& m : *it) {
    auto f = Split(TextOf(m), ';');
    if (f.size() < 2) continue;
    // The first usable record is kept as the answer in case no record carries the leader flag.
    if (first.empty()) first = f[1];
    if (f.size() > 7 && f[7] == "1") return f[1];
  }
  return first.empty() ? std::to_string(kStandInHeads[0]) : first;
}

std::string NickOf(const Json& state) { return GameText(state, kNickName); }

// Only the fight tables are held in the object; ladder and arena data are fetched from the server
// state on each call, so handlers and fights see the same values.
class PvpRules final : public PvpFightRules {
 public:
  PvpRules() = default;

  // The fight tables for the players' figures, loaded on first use.
  const FightTables* Tables(ServerState& s) {
    // After a failed load tables_ stays null, so the next call tries again and logs again. Callers
    // must cope with null: the lists then show "0" hit points, and NewPool() falls back to 1000.
    if (!tables_ && s.TablesLoaded()) {
      std::string error;
      tables_ = LoadFightTables(s.Tables(), &error);
      if (!tables_) s.Log("pvp: fight tables not loaded: " + error);
    }
    return tables_.get();
  }

  // ---- the ladder ----

  // The ladder of the section, made on first use; every role of the section
  // that is not on it joins at the bottom, in ascending user id.
  Json& Ladder(ServerState& s, int64_t section) {
    Json* l = s.Pvp().Find(kLadderUser, section);
    if (!l) {
      // The position in the array is the rank, and no rank is stored. Hit points fall by 40 a
      // rank, from 22000 plus the random part at rank 1 to 2040 plus it at rank 500; the random
      // part stays below 40, so a lower rank never starts out stronger.
      Json slots = Json::array();
      for (int64_t i = 1; i <= kLadderGenerated; ++i) {
        const int64_t hp = 2000 + (kLadderGenerated - i + 1) * 40 + Between(0, 39, s.Random());
        const int64_t head = StandInHead(s.Random());
        // The empty id marks a generated opponent, and Entry() sends it to the client as "0".
        slots.push_back(Json{{"id", ""}, {"n", GeneratedName(s.Random())}, {"role", std::to_string(head)},
                             {"hp", std::to_string(hp)}});
      }
      s.Pvp().Put(kLadderUser, section, Json{{"slots", std::move(slots)}});
      // Looked up again so that the reference returned points at the stored ladder and later swaps
      // are kept.
      l = s.Pvp().Find(kLadderUser, section);
    }
    Json& slots = (*l)["slots"];
    // This runs on every call, not just when the ladder is made, so a role created later joins the
    // next time anyone touches the ladder. Name, species and hit points stay blank because Entry()
    // takes them from the player's state.
    std::set<std::string> held;
    for (const Json& e : slots) held.insert(TextOf(e["id"]));
    for (int64_t uid : s.Sections().Users(section))
      if (!held.count(std::to_string(uid)))
        slots.push_back(Json{{"id", std::to_string(uid)}, {"n", ""}, {"role", ""}, {"hp", "0"}});
    return slots;
  }

  // 1-based rank of the user; 0 when not on the ladder.
  static int64_t RankOf(const Json& slots, int64_t uid) {
    const std::string id = std::to_string(uid);
    for (size_t i = 0; i < slots.size(); ++i)
      if (TextOf(slots[i]["id"]) == id) return static_cast<int64_t>(i) + 1;
    return 0;
  }

  // A ladder entry as the client reads it; a player's figures come from his state now.
  Json Entry(ServerState& s, int64_t section, const Json& slot, int64_t rank) {
    // The stored name, species and hit points are only the fallback, used when the id leads to no
    // player state.
    Json e = Json::object();
    const std::string id = TextOf(slot["id"]);
    std::string name = TextOf(slot["n"]), role = TextOf(slot["role"]), hp = TextOf(slot["hp"]);
    auto uid = WholeNumber(id);
    if (const Json* st = uid ? s.Sections().Peek(*uid, section) : nullptr) {
      name = NickOf(*st);
      role = LeaderOf(*st);
      const FightTables* t = Tables(s);
      hp = t ? std::to_string(PlayerSide(*st, *t).maxhp) : "0";
    }
    e["n"] = name;
    e["r"] = std::to_string(rank);
    e["hp"] = hp;
    e["id"] = id.empty() ? "0" : id;
    e["role"] = role;
    return e;
  }

  // A new record has an empty day, so the date test below fills in today's date at once.
  Json& Record(ServerState& s, int64_t uid, int64_t section) {
    Json* rec = s.Pvp().Find(uid, section);
    if (!rec) {
      s.Pvp().Put(uid, section, Json{{"times", kLadderDailyTimes}, {"day", ""}, {"lastLoss", 0}});
      rec = s.Pvp().Find(uid, section);
    }
    // The daily challenges come back with the server's date.
    const std::string today = CardDay(s.NowMillis());
    // Only the day and the challenge count are renewed. The last loss and the arena period stay,
    // so a cooldown or a period runs on across midnight.
    if (TextOf((*rec)["day"]) != today) {
      (*rec)["day"] = today;
      (*rec)["times"] = kLadderDailyTimes;
    }
    return *rec;
  }

  Reply InPVP1(RequestContext& ctx) {
    const Request& r = ctx.request;
    ServerState& s = ctx.state;
    int64_t section = 0;
    Json* state = nullptr;
    if (auto refused = Enter(ctx, &section, &state)) return *refused;
    const int64_t uid = ctx.Uid();
    Json& slots = Ladder(s, section);
    // Ladder() is what adds new roles at the bottom, so it has to run before the rank is looked
    // up.
    const int64_t rank = RankOf(slots, uid);
    Json& rec = Record(s, uid, section);
    // The ranks just above the player; at the top, those just below.
    const int64_t size = static_cast<int64_t>(slots.size());
    // The window spans six ranks, so that five remain once the player's own is skipped. Rank 501
    // of 501 gives 496 to 500, rank 3 gives 1, 2, 4, 5 and 6, and rank 1 gives 2 to 6.
    int64_t first = std::max<int64_t>(1, rank - kLadderListed);
    int64_t last = std::min<int64_t>(size, first + kLadderListed);
    Json list = Json::array();
    for (int64_t i = first; i <= last && static_cast<int64_t>(list.size()) < kLadderListed; ++i)
      if (i != rank) list.push_back(Entry(s, section, slots[i - 1], i));
    Json body = Json::object();
    body["result"] = kResultOk;
    body["competitors"] = std::move(list);
    body["I"] = std::to_string(rank) + ";" + NumberText(GameValue(*state, kPvpPoint)) + ";" +
                std::to_string(Int(rec, "times"));
    // The hub holds its own copy of the rank, which LadderOutcome() also updates after a swap.
    s.Hub().Of(uid).pvp = rank;
    return Reply{s.IdFor(r.function), body.dump()};
  }

  Reply PVPRank(RequestContext& ctx) {
    const Request& r = ctx.request;
    ServerState& s = ctx.state;
    int64_t section = 0;
    Json* state = nullptr;
    if (auto refused = Enter(ctx, &section, &state)) return *refused;
    Json& slots = Ladder(s, section);
    Json list = Json::array();
    // Unlike InPVP1(), this list keeps the caller's own entry if he is among the top.
    for (int64_t i = 1; i <= std::min<int64_t>(kWorldListed, slots.size()); ++i)
      list.push_back(Entry(s, section, slots[i - 1], i));
    Json body = Json::object();
    body["result"] = kResultOk;
    body["competitors"] = std::move(list);
    return Reply{s.IdFor(r.function), body.dump()};
  }

  // An empty text means the fight may start; anything else is the result code to refuse with.
  // Nothing is charged here, since LadderOutcome() takes the challenge.
  std::string LadderCheck(ServerState& s, int64_t uid, int64_t section, int64_t rank, const Json** opponent,
                          std::string* name) override {
    Json& slots = Ladder(s, section);
    const int64_t own = RankOf(slots, uid);
    if (rank > static_cast<int64_t>(slots.size()) || rank == own) return kResultInvalidInput;
    Json& rec = Record(s, uid, section);
    // Zero stands for no loss so far. Both times are cut to seconds before subtracting: after a
    // loss at 10900 ms, a check at 309999 ms gives 299 and is refused, while one at 310000 ms
    // gives 300 and passes.
    const int64_t lastLoss = Int(rec, "lastLoss");
    // In whole seconds of the clock, as the client counts it from its date text.
    if (lastLoss > 0 && s.NowMillis() / 1000 - lastLoss / 1000 < kLadderCooldownSeconds) return kCoolingDown;
    // Tested after the cooldown, so a player who is both cooling down and out of challenges is
    // told of the cooldown.
    if (Int(rec, "times") <= 0) return kNoChallenges;
    const Json& slot = slots[rank - 1];
    auto other = WholeNumber(TextOf(slot["id"]));
    *opponent = other ? s.Sections().Peek(*other, section) : nullptr;
    // Without a player state the caller gets a null opponent and the name stored in the slot
    // instead.
    if (!*opponent) *name = TextOf(slot["n"]);
    return "";
  }

  // Won or lost, a fight costs one challenge, but only a loss starts the cooldown. If the date
  // changed during the fight, Record() has just refilled the count and the fight is taken from the
  // new day's ten.
  void LadderOutcome(ServerState& s, int64_t uid, int64_t section, int64_t rank, bool won) override {
    Json& rec = Record(s, uid, section);
    rec["times"] = Int(rec, "times") - 1;
    if (!won) {
      rec["lastLoss"] = s.NowMillis();
      return;
    }
    Json& slots = Ladder(s, section);
    const int64_t own = RankOf(slots, uid);
    if (own == 0 || rank >= own) return;  // a win below changes no place
    // The two trade places and everyone between keeps his rank: when rank 120 beats rank 115, the
    // winner moves to 115 and the loser to 120.
    std::swap(slots[rank - 1], slots[own - 1]);
    s.Hub().Of(uid).pvp = rank;
    // After the swap the loser sits at the winner's old index, so his id is read from there.
    // Generated opponents have no hub entry to update.
    if (auto other = WholeNumber(TextOf(slots[own - 1]["id"]))) s.Hub().Of(*other).pvp = own;
  }

  // ---- the arena ----

  Json NewPool(ServerState& s, int64_t uid, int64_t section) {
    Json pool = Json::array();
    // Other roles of the section first (at most two, drawn at random), then stand-ins.
    std::vector<int64_t> others;
    for (int64_t o : s.Sections().Users(section))
      if (o != uid) others.push_back(o);
    // For players only the id is stored; PeriodReply() reads their name, leader and hit points
    // from their state each time it answers.
    for (int64_t o : DrawDistinct(std::move(others), 2, s.Random())) pool.push_back(Json{{"id", std::to_string(o)}});
    const Json* own = s.Sections().Peek(uid, section);
    const FightTables* t = Tables(s);
    const int64_t power = own && t ? PlayerSide(*own, *t).maxhp : 1000;
    // i carries on from the number of players drawn and becomes the last digit of the id. With two
    // players it runs 2, 3, 4, giving ids such as 102 or 994, all below the 10000 from which
    // PeriodReply() looks for players.
    for (int64_t i = static_cast<int64_t>(pool.size()); i < kArenaPool; ++i) {
      const int64_t head = StandInHead(s.Random());
      const int64_t hp = std::max<int64_t>(1, power * Between(75, 125, s.Random()) / 100);
      // Distinct within the pool by the last digit.
      pool.push_back(Json{{"id", std::to_string(kFirstGeneratedId + Between(0, 89, s.Random()) * 10 + i)},
                          {"n", GeneratedName(s.Random())},
                          {"role", std::to_string(head)},
                          {"hp", std::to_string(hp)}});
    }
    return pool;
  }

  // Replaces the whole arena part of the record, so the pool, the fights left and the list of
  // beaten opponents all start afresh. The ladder fields beside it are untouched.
  Json& StartPeriod(ServerState& s, int64_t uid, int64_t section, const Json& state) {
    Json& rec = Record(s, uid, section);
    const bool vip = GameValue(state, kIsVip) != 0;  // a month card holder
    // A period starts on a whole second: the client reads the start to the second.
    rec["arena"] = Json{{"start", s.NowMillis() / 1000 * 1000},
                        {"pool", NewPool(s, uid, section)},
                        {"fight", vip ? kArenaVipTimes : kArenaTimes},
                        {"beaten", Json::array()}};
    return rec["arena"];
  }

  Reply PeriodReply(ServerState& s, const Request& r, int64_t section, const Json& arena) {
    Json list = Json::array();
    for (const Json& o : arena["pool"]) {
      const std::string id = TextOf(o["id"]);
      auto uid = WholeNumber(id);
      Json e = Json::object();
      if (const Json* st = uid && *uid >= 10000 ? s.Sections().Peek(*uid, section) : nullptr) {
        const FightTables* t = Tables(s);
        e = Json{{"n", NickOf(*st)}, {"hp", t ? std::to_string(PlayerSide(*st, *t).maxhp) : "0"}, {"id", id},
                 {"role", LeaderOf(*st)}};
      } else {
        e = Json{{"n", TextOf(o["n"])}, {"hp", TextOf(o["hp"])}, {"id", id}, {"role", TextOf(o["role"])}};
      }
      list.push_back(std::move(e));
    }
    Json body = Json::object();
    body["result"] = kResultOk;
    body["competitors"] = std::move(list);
    body["fight"] = std::to_string(Int(arena, "fight"));
    body["start"] = DigitsTime(Int(arena, "start"));
    return Reply{s.IdFor(r.function), body.dump()};
  }

  // The arena record of the current period; a new period once the last has run its 7200 s.
  Json& CurrentPeriod(ServerState& s, int64_t uid, int64_t section, const Json& state) {
    Json& rec = Record(s, uid, section);
    // Within a running period the same pool and counts are returned, so opening the arena again
    // neither redraws opponents nor restores fights.
    if (rec.contains("arena") && !Lapsed(s, rec["arena"])) return rec["arena"];
    return StartPeriod(s, uid, section, state);
  }

  Reply InPVPWar(RequestContext& ctx) {
    const Request& r = ctx.request;
    ServerState& s = ctx.state;
    int64_t section = 0;
    Json* state = nullptr;
    if (auto refused = Enter(ctx, &section, &state)) return *refused;
    return PeriodReply(s, r, section, CurrentPeriod(s, ctx.Uid(), section, *state));
  }

  Reply PVPref(RequestContext& ctx) {
    const Request& r = ctx.request;
    ServerState& s = ctx.state;
    int64_t section = 0;
    Json* state = nullptr;
    if (auto refused = Enter(ctx, &section, &state)) return *refused;
    if (r.Param("ref") != "1") return s.Result(r.function, kResultInvalidInput);
    // The price is tested before it is taken; exactly 60 diamonds are enough.
    if (GameValue(*state, kDiamond) < kArenaRefreshCost) return s.Result(r.function, kDiamondShort);
    GrantToState(*state, std::to_string(game::Item_Diamond), "-" + std::to_string(kArenaRefreshCost));
    // A paid refresh also restarts the clock, so the full 7200 seconds run again from now.
    return PeriodReply(s, r, section, StartPeriod(s, ctx.Uid(), section, *state));
  }

  // Whole seconds since the period's start have reached its length.
  static bool Lapsed(ServerState& s, const Json& arena) {
    // The limit itself counts as lapsed: a period started at second 1000 still holds at 8199 and
    // is over at 8200.
    return s.NowMillis() / 1000 - Int(arena, "start") / 1000 >= kArenaPeriodSeconds;
  }
  static bool InPool(const Json& arena, const std::string& other) {
    for (const Json& o : arena["pool"])
      if (TextOf(o["id"]) == other) return true;
    return false;
  }
  static bool Beaten(const Json& arena, const std::string& other) {
    for (const Json& b : arena["beaten"])
      if (TextOf(b) == other) return true;
    return false;
  }

  // Returns an empty text when the fight may start, otherwise the result code. It never starts a
  // period itself.
  std::string ArenaCheck(ServerState& s, int64_t uid, int64_t section, const std::string& other,
                         std::string* name) override {
    Json& rec = Record(s, uid, section);
    // No period, a lapsed one, or an opponent outside it: the client fetches the period anew.
    if (!rec.contains("arena") || Lapsed(s, rec["arena"])) return kResultInvalidInput;
    Json& arena = rec["arena"];
    if (!InPool(arena, other)) return kResultInvalidInput;
    // Tested before the fights left, so a beaten opponent gives the repeat code even when no
    // fights remain, and a refused repeat costs nothing.
    if (Beaten(arena, other)) return kRepeatBattle;
    if (Int(arena, "fight") <= 0) return kNoChallenges;
    // The fight is charged at the start and ArenaOutcome() does not give it back, whatever the
    // result.
    arena["fight"] = Int(arena, "fight") - 1;
    for (const Json& o : arena["pool"])
      if (TextOf(o["id"]) == other && o.contains("n")) *name = TextOf(o["n"]);
    return "";
  }

  std::pair<std::string, std::string> ArenaOutcome(ServerState& s, int64_t uid, int64_t section,
                                                   const std::string& other, bool won) override {
    // Relies on ArenaCheck() having passed before, which guarantees that the record has an arena
    // part.
    Json& arena = Record(s, uid, section)["arena"];
    // A loss leaves no mark on the opponent, so he can be fought again while fights remain.
    if (!won) return {"0", "0"};
    arena["beaten"].push_back(other);
    // Wins are counted over the whole period, and a loss in between does not reset them. The first
    // win draws a reward, while the second returns "0" and "0".
    const int64_t wins = static_cast<int64_t>(arena["beaten"].size());
    if (wins != 1 && wins != 4 && wins != 9) return {"0", "0"};
    // The streak reward: one entry of the win count's pool, drawn evenly; it waits in the gift box.
    const auto reward = DrawStreakReward(s.Tables(), wins, s.Random());
    if (!reward) {
      s.Log("arena: no streak pool for " + std::to_string(wins) + " wins");
      return {"0", "0"};
    }
    const auto& [id, num] = *reward;
    auto& mails = s.Hub().Of(uid).mails;
    int64_t key = 0;
    // The new key is one above the highest in the box, not the number of mails, so gaps cause no
    // duplicates: keys 1 and 3 give 4. A key that is no whole number counts as 0.
    for (const auto& [k, text] : mails) key = std::max<int64_t>(key, WholeNumber(k).value_or(0));
    ++key;
    mails.emplace_back(std::to_string(key), std::to_string(key) + "^" + kStreakMailTitle + "^0^" + id + "^" + num);
    // The reward is returned for the caller's use as well; the player's state is not changed here.
    return *reward;
  }

  // ---- the medal shop ----

  Reply BuyMedalShop(RequestContext& ctx) {
    const Request& r = ctx.request;
    ServerState& s = ctx.state;
    int64_t section = 0;
    Json* state = nullptr;
    if (auto refused = Enter(ctx, &section, &state)) return *refused;
    auto id = WholeNumber(r.Param("id"));
    auto num = WholeNumber(r.Param("num"));
    if (!id || !num || *num < 1 || *num > 999) return s.Result(r.function, kResultInvalidInput);
    const game::ExcelRow* offer = nullptr;
    for (const game::ExcelRow* row : s.Tables().GetExcel_PvPShopList())
      if (WholeNumber(std::string(row->Get("Id").value_or(""))) == *id) offer = row;
    if (!offer) return s.Result(r.function, kResultInvalidInput);
    auto text = [&](const char* c) { return std::string(offer->Get(c).value_or("")); };
    // Coins and prices are parallel lists, paired by position; entries beyond the shorter list are
    // ignored.
    const auto coins = Split(text("CostCoin"), ';');
    const auto prices = Split(text("CostNum"), ';');
    // Every price is tested before any is taken, in the offer's order.
    for (size_t i = 0; i < coins.size() && i < prices.size(); ++i) {
      // The price is per piece: 50 for one makes 150 for three. Holding exactly that much is
      // enough.
      const double need = Number(prices[i]) * static_cast<double>(*num);
      const int64_t coin = WholeNumber(coins[i]).value_or(0);
      const char* shortCode = coin == game::Item_PvpPoint   ? "824"
                              : coin == game::Item_SoulStone ? "821"
                              : coin == game::Item_Gold      ? "814"
                                                             : nullptr;
      if (shortCode && ItemCount(*state, coin) < need) return s.Result(r.function, shortCode);
    }
    // Payment is a grant of a negative amount, here "-150" for three pieces at 50. It starts only
    // after the loop above has passed every coin, so a refusal leaves the state unchanged.
    for (size_t i = 0; i < coins.size() && i < prices.size(); ++i)
      GrantToState(*state, coins[i], NumberText(-Number(prices[i]) * static_cast<double>(*num)));
    const std::string item = text("Item");
    // An offer may hold several items a piece: an ItemNum of 2 bought three times grants 6.
    const std::string count = NumberText(Number(text("ItemNum")) * static_cast<double>(*num));
    GrantItem({s, ctx.Uid(), section, *state}, item, count);
    Json body = Json::object();
    body["result"] = kResultOk;
    body["IDs"] = item;
    body["nums"] = count;
    return Reply{s.IdFor(r.function), body.dump()};
  }

 private:
  // The account and its state in the section entered last; the refusal otherwise.
  std::optional<Reply> Enter(RequestContext& ctx, int64_t* section, Json** state) {
    const Request& r = ctx.request;
    ServerState& s = ctx.state;
    const Account* who = ctx.Who();
    // An unknown account and a missing role get different codes. The caller may use section and
    // state only when no refusal comes back.
    if (!who) return s.Result(r.function, kResultInvalidInput);
    *section = ctx.Section();
    *state = ctx.Player();
    if (!*state) return s.Result(r.function, kNoSection);
    SettleMonthCard(s, who->uid, **state);  // a refresh after the card ends gives the challenges without it
    return std::nullopt;
  }

  // Null until the first successful load, then kept for as long as the rules live.
  std::shared_ptr<const FightTables> tables_;
};

}  // namespace

// Each handler holds a share of the same object, which therefore lives as long as any of them or
// the fight code that receives the returned pointer.
std::shared_ptr<PvpFightRules> RegisterPvpHandlers(GameServer& server, BuyShopRouter& shops) {
  auto rules = std::make_shared<PvpRules>();
  server.RegisterHandler("InPVP1", [rules](RequestContext& ctx) { return rules->InPVP1(ctx); });
  server.RegisterHandler("PVPRank", [rules](RequestContext& ctx) { return rules->PVPRank(ctx); });
  server.RegisterHandler("InPVPWar", [rules](RequestContext& ctx) { return rules->InPVPWar(ctx); });
  server.RegisterHandler("PVPref", [rules](RequestContext& ctx) { return rules->PVPref(ctx); });
  shops.Add(2, [rules](RequestContext& ctx) { return rules->BuyMedalShop(ctx); });
  return rules;
}

}  // namespace server
