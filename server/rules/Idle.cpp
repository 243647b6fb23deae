/*
 * Turns elapsed server time into idle rewards. AccrueIdle moves the stored time mark to now, adds
 * the seconds to "run" and "runj" and credits the stage's experience and gold. CountPiledDrops
 * then works out from "runj" how many drops have piled up, without changing the state, so a caller
 * that wants a current count accrues first. Both take the stage from the "timer" field inside the
 * "timer" object.
 */
#include "server/rules/Idle.h"

#include <algorithm>
#include <cmath>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/rules/Draws.h"
#include "server/rules/PlayerRecord.h"

namespace server {

std::string StageColumn(const game::ExcelManager& excel, const std::string& warId, std::string_view column) {
  auto v = excel.GetExcel_battle(warId, column);
  return v ? std::string(*v) : std::string();
}

Json& IdleTimer(Json& state) {
  // A "timer" of any other type is replaced by an empty object, so callers can index the result by
  // key.
  if (!state.contains("timer") || !state["timer"].is_object()) state["timer"] = Json::object();
  return state["timer"];
}
std::string IdleTimerField(const Json& state, const char* key) {
  auto it = state.find("timer");
  if (it == state.end() || !it->is_object() || !it->contains(key)) return {};
  return TextOf(it->at(key));
}
double StateNumber(const Json& state, const char* key) {
  auto it = state.find(key);
  return it == state.end() ? 0 : Number(TextOf(*it));
}
void SetStateNumber(Json& state, const char* key, double v) {
  // Doubles hold every whole number exactly up to 2^53, about 9.007e15, so below 9e15 the cast
  // loses nothing. Fractions and larger values stay doubles.
  if (v == std::floor(v) && std::fabs(v) < 9e15)
    state[key] = static_cast<int64_t>(v);
  else
    state[key] = v;
}

bool AccrueIdle(Json& state, const game::ExcelManager& excel, int64_t now) {
  if (!state.is_object()) return false;
  const std::string t = IdleTimerField(state, "t");
  const auto since = WholeNumber(t);
  Json& timer = IdleTimer(state);
  if (!since || *since == 0 || *since > now) {
    // Never counted, unreadable, or ahead of the clock: the count starts now.
    timer["t"] = std::to_string(now);
    return true;
  }
  const int64_t d = now - *since;
  if (d == 0) return false;
  // The mark moves together with the credit below, so a later call cannot count the same seconds
  // again.
  timer["t"] = std::to_string(now);
  SetStateNumber(state, "run", StateNumber(state, "run") + static_cast<double>(d));
  SetStateNumber(state, "runj", StateNumber(state, "runj") + static_cast<double>(d));
  const std::string code = IdleTimerField(state, "timer");
  const double exp = Number(StageColumn(excel, code, "Exp"));
  const double gold = Number(StageColumn(excel, code, "Gold"));
  // The rate is per second and may be fractional: 2.5 over 60 seconds grants 150.
  if (exp != 0) GrantToState(state, std::to_string(game::Item_Experience), NumberText(exp * static_cast<double>(d)));
  if (gold != 0) GrantToState(state, std::to_string(game::Item_Gold), NumberText(gold * static_cast<double>(d)));
  return true;
}

PiledDrops CountPiledDrops(const Json& state, const game::ExcelManager& excel) {
  const std::string code = IdleTimerField(state, "timer");
  const bool vip = GameValue(state, kIsVip) == 1;
  double p1 = Number(StageColumn(excel, code, "ftime"));
  double p = Number(StageColumn(excel, code, "ItemFreq"));
  if (vip) {
    // Only the first drop's time is rounded down: 90 becomes 67 for ftime, but 67.5 for ItemFreq.
    p1 = std::floor(p1 * 0.75);
    p *= 0.75;
  }
  const double r = StateNumber(state, "runj");
  const bool first = Number(IdleTimerField(state, "f")) == 0;
  const int64_t cap = IntegerIn(GameValue(state, kGuaJiLimit));
  // An interval of zero or less yields no drops instead of a division by zero.
  auto whole = [](double x, double y) { return y > 0 ? IntegerIn(std::floor(x / y)) : 0; };
  PiledDrops out;
  double used = 0;
  if (!first) {
    out.count = whole(r, p);
    used = static_cast<double>(out.count) * p;
  } else if (r >= p1) {
    // The first drop has its own waiting time p1, later ones take p each. With p1 = 30, p = 100
    // and r = 250 this gives 1 + 2 = 3 drops, 230 seconds used and 20 left over. Below p1 nothing
    // drops and all of r is left over.
    out.count = 1 + whole(r - p1, p);
    used = p1 + static_cast<double>(out.count - 1) * p;
  }
  // Reaching the capacity exactly already discards the leftover time, and a negative capacity
  // counts as zero.
  if (out.count >= cap) {
    out.count = std::max<int64_t>(cap, 0);
    out.leftover = 0;
  } else {
    out.leftover = std::max(0.0, r - used);
  }
  return out;
}

int64_t IdleBagUnits(const Json& state, const game::ExcelManager& excel) {
  int64_t units = 0;
  for (const char* map : {"expbook", "goldbook", "reel", "magicbox", "stone", "prop"}) {
    auto it = state.find(map);
    if (it == state.end() || !it->is_object()) continue;
    for (auto e = it->begin(); e != it->end(); ++e) {
      auto group = excel.GetExcel_GameProp(e.key(), "Group");
      // Units are item counts, not stacks: one stack of 30 adds 30. Items without a GameProp row
      // add nothing.
      if (group && *group == "1") units += IntegerIn(TextOf(e.value()));
    }
  }
  return units;
}

std::string DrawFromLibrary(int64_t library, host::RandomSource& rng) {
  // Library c*10+k of chapter c: k = 1 experience books, 2 gold books, 3
  // summon scrolls; the book grade rises every ten chapters.
  const int64_t chapter = std::max<int64_t>(1, library / 10);
  const int64_t kind = library % 10;
  // Library 152 is chapter 15, kind 2: grade (15 - 1) / 10 = 1, so the draw gives 2006 to 2010.
  // The grade stops at 4 from chapter 41 on, and scrolls ignore it.
  const int64_t grade = std::clamp<int64_t>((chapter - 1) / 10, 0, 4);
  switch (kind) {
    case 2: return std::to_string(2000 + grade * 5 + Between(1, 5, rng));
    case 3: return std::to_string(3000 + Between(1, 7, rng));
    default: return std::to_string(1000 + grade * 5 + Between(1, 5, rng));
  }
}

}  // namespace server
