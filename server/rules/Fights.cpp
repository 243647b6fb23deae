/*
 * Builds the two sides of a fight from table rows and the player's state, and moves the player's
 * stage progress. Each chapter entry holds two tracks, easy and normal, as "easy;normal", where a
 * track is a stage code, "0" or "1" for finished. NextFrontier works out the code that follows a
 * stage, and ApplyNwToState writes such a code into the state.
 */
#include "server/rules/Fights.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Common/define.h"
#include "server/StateEdits.h"

namespace server {

// The last digit is the stage, the one before it the difficulty, the rest the chapter: "1021" is
// chapter 10, difficulty 2, stage 1. Shorter codes are refused because no chapter digits would
// remain.
std::optional<StageCode> StageParts(const std::string& code) {
  if (code.size() < 3 || !WholeNumber(code)) return std::nullopt;
  return StageCode{std::stoll(code.substr(0, code.size() - 2)), code[code.size() - 2] - '0', code.back() - '0'};
}

// Keys are compared as numbers, so a key that is no number matches no chapter.
const Json* ChapterEntryOf(const Json& state, int64_t c) {
  auto it = state.find("chapter");
  if (it == state.end() || !it->is_object()) return nullptr;
  for (auto e = it->begin(); e != it->end(); ++e)
    if (WholeNumber(e.key()) == c) return &e.value();
  return nullptr;
}

Json* ChapterEntryOf(Json& state, int64_t c) {
  // as_const picks the const overload; without it this function would call itself. The cast only
  // removes the const added here.
  return const_cast<Json*>(ChapterEntryOf(std::as_const(state), c));
}

std::pair<std::string, std::string> ChapterTracks(const Json& entry) {
  auto parts = Split(TextOf(entry), ';');
  return {parts.size() > 0 ? parts[0] : "0", parts.size() > 1 ? parts[1] : "0"};
}

void SetChapterTracks(Json& entry, const std::string& easy, const std::string& normal) { entry = easy + ";" + normal; }


// Attack is summed over the line-up, while defense, speed and critical are averaged: two roles
// with 10 and 20 in each add 30 attack but 15 defense. Ids without a role row count in neither.
FightSide EnemySide(const EnemyRow& row, const FightTables& t, bool addRoleStats) {
  FightSide s;
  s.name = row.name;
  s.maxhp = std::max<int64_t>(1, std::llround(row.hp));
  double ap = row.atk, def = 0, spd = 0, crt = 0;
  size_t n = 0;
  if (addRoleStats)
    for (int64_t id : row.lineUp)
      if (const RoleRow* r = t.Role(id)) {
        ap += r->attack;
        def += r->defense;
        spd += r->speed;
        crt += r->critical;
        ++n;
      }
  const double k = n ? 1.0 / static_cast<double>(n) : 0;
  s.ap = std::max<int64_t>(1, std::llround(ap));
  s.defend = std::llround(row.def + def * k);
  s.speed = std::llround(row.spd + spd * k);
  s.critical = std::llround(row.crt + crt * k);
  s.roles = row.lineUp;
  for (int64_t id : row.skills)
    if (t.skills.count(id)) s.skills.push_back(id);
  return s;
}

// False means the state was left unchanged.
bool ApplyNwToState(Json& state, const std::string& nw, const std::string& warId, bool won) {
  if (nw != "1") {
    auto p = StageParts(nw);
    if (!p) return false;
    if (Json* e = ChapterEntryOf(state, p->chapter)) {
      auto [easy, normal] = ChapterTracks(*e);
      if (p->difficulty == 1)
        SetChapterTracks(*e, nw, normal);
      else
        SetChapterTracks(*e, easy, nw);
      return true;
    }
    // A new chapter can only be opened on its easy track, and only if the chapter before it has an
    // entry.
    Json* prev = p->difficulty == 1 ? ChapterEntryOf(state, p->chapter - 1) : nullptr;
    if (!prev) return false;
    auto [easy, normal] = ChapterTracks(*prev);
    // After a win, nw "411" turns chapter 3 into "1;321", its easy track finished and its normal
    // track open, and adds chapter 4 as "411;0".
    SetChapterTracks(*prev, "1", won && p->stage == 1 ? std::to_string(p->chapter - 1) + "21" : normal);
    state["chapter"][std::to_string(p->chapter)] = nw + ";0";
    return true;
  }
  auto w = StageParts(warId);
  Json* e = w ? ChapterEntryOf(state, w->chapter) : nullptr;
  // Only the normal track ends with "1" here; an easy track is finished by opening the next
  // chapter.
  if (!e || w->difficulty == 1) return false;
  SetChapterTracks(*e, ChapterTracks(*e).first, "1");
  return true;
}

std::string NextFrontier(const Json& state, const FightTables& t, int64_t warId) {
  auto w = StageParts(std::to_string(warId));
  const Json* e = w ? ChapterEntryOf(state, w->chapter) : nullptr;
  if (!e) return {};
  auto [easy, normal] = ChapterTracks(*e);
  const bool easyTrack = w->difficulty == 1;
  if ((easyTrack ? easy : normal) != std::to_string(warId)) return {};  // not the frontier: no progress
  auto at = std::find(t.stageOrder.begin(), t.stageOrder.end(), warId);
  if (at == t.stageOrder.end()) return {};
  // Skips stages of the other track or of other chapters until one matches both.
  for (auto it = at + 1; it != t.stageOrder.end(); ++it) {
    auto p = StageParts(std::to_string(*it));
    if (p && p->chapter == w->chapter && (p->difficulty == 1) == easyTrack) return std::to_string(*it);
  }
  if (!easyTrack) return "1";
  // After the last easy stage of chapter 3 this is 411, given only if the stage order lists it;
  // otherwise the result is empty.
  const int64_t next = (w->chapter + 1) * 100 + 11;
  return std::find(t.stageOrder.begin(), t.stageOrder.end(), next) != t.stageOrder.end() ? std::to_string(next)
                                                                                       : std::string();
}

FightSide PlayerSide(const Json& state, const FightTables& t) {
  const std::string nick = GameText(state, kNickName);
  std::string active = "s1";
  std::vector<std::string> squad;
  if (state.contains("sudoku") && state.at("sudoku").is_object()) {
    const Json& su = state.at("sudoku");
    if (su.contains("default")) active = TextOf(su.at("default"));
    if (su.contains(active)) squad = Split(TextOf(su.at(active)), ';');
  }
  // Owned monsters by UCID: their 13-field records.
  std::map<std::string, std::vector<std::string>> owned;
  if (state.contains("role") && state.at("role").is_array())
    for (const Json& m : state.at("role")) {
      auto f = Split(TextOf(m), ';');
      // Shorter records are dropped, which is what lets f[7] be read below without a check.
      if (f.size() >= 9) owned[f[0]] = f;
    }
  auto num = [](const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? IntegerIn(f[i]) : int64_t{0};
  };
  std::vector<SquadMember> members;
  for (const std::string& ucid : squad) {
    auto it = owned.find(ucid);
    // Squad entries that are not owned or have no role row are skipped, so the side may end up
    // with fewer members or none.
    if (it == owned.end()) continue;
    const auto& f = it->second;
    SquadMember m;
    m.monsterId = num(f, 1);
    if (!t.Role(m.monsterId)) continue;
    m.level = num(f, 2);
    m.cls = num(f, 3);
    m.wake = num(f, 4);
    m.breakUp = num(f, 5);
    m.strong = num(f, 6);
    m.leader = f[7] == "1";
    m.relic = num(f, 8);
    for (size_t k = 0; k < 4; ++k) m.breakBonus[k] = 9 + k < f.size() ? Number(f[9 + k]) : 0;
    members.push_back(m);
    // Counts accepted members only, so skipped entries do not use up places.
    if (members.size() == static_cast<size_t>(game::Max_EmbattleNum)) break;
  }
  return SquadSide(nick.empty() ? std::string("-") : nick, members, t);
}

}  // namespace server
