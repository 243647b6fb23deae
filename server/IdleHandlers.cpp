/*
 * Serves idle farming: choosing the stage to farm, collecting the drops that piled up and testing
 * the squad's power for a chapter. ChangeTimer and GetTimerResult go through Accrued, which brings
 * the idle counters up to the current time before they are read or the stage is changed. CheckHP
 * only reads the player's state, and keeps the fight tables it loads in an IdleStates shared
 * between its calls.
 */
#include "server/IdleHandlers.h"

#include <algorithm>
#include <cmath>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Draws.h"
#include "server/rules/Idle.h"
#include "server/rules/Fights.h"
#include "server/rules/MonthCard.h"
#include "server/rules/Grants.h"

namespace server {

namespace {

constexpr const char* kBagFull = "823";
constexpr const char* kPowerTooLow = "866";

// "Easy;NormalAndHard" of the stored chapter c; nothing when not opened.
std::optional<std::pair<std::string, std::string>> Tracks(const Json& state, int64_t c) {
  const Json* e = ChapterEntryOf(state, c);
  return e ? std::optional(ChapterTracks(*e)) : std::nullopt;
}

// A stage the player may farm: beaten, or the next to beat in its track.
bool StageOpen(const Json& state, const std::string& code) {
  const auto p = StageParts(code);
  if (!p) return false;
  const int64_t d = p->difficulty, s = p->stage;
  auto tracks = Tracks(state, p->chapter);
  // Difficulty 1 has a track of its own; 2 and 3 share the second one.
  if (!tracks || d < 1 || d > 3 || s < 1 || s > 5) return false;
  const std::string& t = d == 1 ? tracks->first : tracks->second;
  // "1" opens the whole track and "0" none of it; otherwise the text is a stage code ending in the
  // difficulty and stage reached.
  if (t == "1") return true;
  if (t == "0" || t.size() < 3) return false;
  const int td = t[t.size() - 2] - '0', ts = t.back() - '0';
  if (d == 1) return s <= ts;
  // Difficulty and stage compare as one two-digit number: with "1023" stored, stage 3 of
  // difficulty 2 passes (23 <= 23), while stage 4 (24) and difficulty 3 stage 1 (31) do not.
  return d * 10 + s <= td * 10 + ts;
}

// Power is the maxhp computed for the player's side in a fight, not a score stored in the state.
int64_t SquadPower(const Json& state, const FightTables& t) { return PlayerSide(state, t).maxhp; }

// Sets *out only on success and then returns an empty reply. Callers must start with a null
// pointer and test that, not the reply.
Reply Accrued(RequestContext& ctx, Json** out) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  if (!who) return s.Result(r.function, kResultInvalidInput);
  Json* state = ctx.Player();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  AccrueIdle(*state, s.Tables(), ctx.NowSeconds());
  *out = state;
  return {};
}

Json TimerReply(const Json& state) {
  Json body = Json::object();
  body["result"] = kResultOk;
  body["timer"] = Json{{"chapter", IdleTimerField(state, "chapter")},
                       {"timer", IdleTimerField(state, "timer")},
                       {"t", IdleTimerField(state, "t")},
                       {"f", IdleTimerField(state, "f")}};
  // Counters not stored yet go out as the number 0.
  body["run"] = state.contains("run") ? state.at("run") : Json(0);
  body["runj"] = state.contains("runj") ? state.at("runj") : Json(0);
  return body;
}

Reply ChangeTimer(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Json* state = nullptr;
  if (Reply e = Accrued(ctx, &state); !state) return e;
  const std::string code = r.Param("timerID");
  // The stage must be open to the player and also have a row in the battle table.
  if (!StageOpen(*state, code) || !s.Tables().GetExcel_battle(code, "ChapterName"))
    return s.Result(r.function, kResultInvalidInput);
  // Choosing the current stage again changes nothing, so its boss time is kept.
  if (code != IdleTimerField(*state, "timer")) {
    // A new stage: its boss time starts over; the drop time carries on.
    Json& timer = IdleTimer(*state);
    // The last two digits are difficulty and stage, so "1023" gives chapter "10".
    timer["chapter"] = code.substr(0, code.size() - 2);
    timer["timer"] = code;
    state->operator[]("run") = 0;
  }
  return Reply{s.IdFor(r.function), TimerReply(*state).dump()};
}

Reply GetTimerResult(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  Json* state = nullptr;
  if (Reply e = Accrued(ctx, &state); !state) return e;
  const game::ExcelManager& excel = s.Tables();
  const std::string code = r.Param("warID");
  // Only the stage being farmed can be collected. Testing for an empty code first keeps a missing
  // parameter from matching an empty timer field.
  if (code.empty() || code != IdleTimerField(*state, "timer")) return s.Result(r.function, kResultInvalidInput);
  SettleMonthCard(s, ctx.Uid(), *state);  // the card's shorter intervals end with it
  const PiledDrops piled = CountPiledDrops(*state, excel);
  // The whole pile must fit, one unit per drop: with a limit of 100 and 95 units held, 5 drops
  // pass and 6 are refused. A refusal comes before "runj" is reset, so the pile stays.
  if (static_cast<double>(IdleBagUnits(*state, excel) + piled.count) > GameValue(*state, kBackPackLimit))
    return s.Result(r.function, kBagFull);
  const auto libs = Split(StageColumn(excel, code, "ItemLb"), ';');
  const auto weights = Split(StageColumn(excel, code, "ItemWT"), ';');
  double total = 0;
  // A missing or negative weight counts as 0, here and in the pick below; the two must agree for
  // the odds to hold.
  for (size_t i = 0; i < libs.size(); ++i) total += i < weights.size() ? std::max(0.0, Number(weights[i])) : 0;
  // Drawn drops, one unit each, merged by item in the order first drawn.
  std::vector<std::pair<std::string, int64_t>> drops;
  for (int64_t k = 0; k < piled.count && total > 0; ++k) {
    // Weighted pick: with weights 50, 30 and 20, a pick of 65 passes the first, leaving 15, and
    // falls in the second.
    double pick = ctx.random.Real(0, total);
    size_t lib = 0;
    // Stopping at the last library keeps the index valid when rounding leaves a remainder.
    for (; lib + 1 < libs.size(); ++lib) {
      const double w = lib < weights.size() ? std::max(0.0, Number(weights[lib])) : 0;
      if (pick < w) break;
      pick -= w;
    }
    const std::string item = DrawFromLibrary(IntegerIn(libs[lib]), ctx.random);
    auto it = std::find_if(drops.begin(), drops.end(), [&](const auto& d) { return d.first == item; });
    if (it == drops.end())
      drops.push_back({item, 1});
    else
      ++it->second;
  }
  std::string ids, nums;
  const Account* who = ctx.Who();
  for (const auto& [id, n] : drops) {
    GrantItem({s, who->uid, who->section, *state}, id, std::to_string(n));
    // The two lists run in parallel and each entry ends in ";", such as "101;205;" with "3;1;".
    ids += id + ";";
    nums += std::to_string(n) + ";";
  }
  // Keeps only what the count left over, so drops paid out now are not counted again next time.
  SetStateNumber(*state, "runj", piled.leftover);
  IdleTimer(*state)["f"] = "1";
  Json body = Json::object();
  body["result"] = kResultOk;
  body["IDs"] = ids;
  body["nums"] = nums;
  body["run"] = state->contains("run") ? state->at("run") : Json(0);
  body["runj"] = state->at("runj");
  return Reply{s.IdFor(r.function), body.dump()};
}

Reply CheckHP(RequestContext& ctx, IdleStates& st) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  if (!ctx.Who()) return s.Result(r.function, kResultInvalidInput);
  const Json* state = ctx.PeekPlayer();
  if (!state) return s.Result(r.function, kResultNoSectionData);
  auto chapter = WholeNumber(r.Param("chapter"));
  if (!chapter || !Tracks(*state, *chapter)) return s.Result(r.function, kResultInvalidInput);
  // Loaded by the first request that gets this far and then reused; after a failed load the
  // pointer stays empty and the next request tries again.
  if (!st.tables) {
    std::string error;
    st.tables = LoadFightTables(s.Tables(), &error);
    if (!st.tables) return s.Result(r.function, kResultSystemError);
  }
  auto need = s.Tables().GetExcel_Chapter(*chapter, "MinBattlePower");
  // A chapter without a minimum needs 0. Power equal to the minimum is enough.
  const double needed = need ? Number(std::string(*need)) : 0;
  if (static_cast<double>(SquadPower(*state, *st.tables)) < needed) return s.Result(r.function, kPowerTooLow);
  return s.Result(r.function, kResultOk);
}

}  // namespace

void RegisterIdleHandlers(GameServer& server) {
  // The handler's lambda holds a share of this, so the loaded tables live as long as the handler
  // does.
  auto st = std::make_shared<IdleStates>();
  server.RegisterHandler("ChangeTimer", ChangeTimer);
  server.RegisterHandler("GetTimerResult", GetTimerResult);
  server.RegisterHandler("CheckHP", [st](RequestContext& ctx) { return CheckHP(ctx, *st); });
}

}  // namespace server
