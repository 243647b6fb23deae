/*
 * Keeps a user's achievement counters as one ";" text in the hub progress. Each update parses the
 * text, changes numbers and writes it back, either raising counters to what the current state
 * shows or adding a delta.
 */
#include "server/rules/Achievements.h"

#include <algorithm>

#include "server/StateEdits.h"

namespace server {

// "1;x;3" with count 4 gives 1, 0, 3, 0; parts beyond count are dropped.
std::vector<int64_t> CounterList(const std::string& list, size_t count) {
  std::vector<int64_t> out(count, 0);
  auto parts = Split(list, ';');
  for (size_t i = 0; i < count && i < parts.size(); ++i) out[i] = WholeNumber(parts[i]).value_or(0);
  return out;
}

std::string CounterText(const std::vector<int64_t>& f) {
  std::vector<std::string> parts;
  for (int64_t v : f) parts.push_back(std::to_string(v));
  return Join(parts, ';');
}

std::string AchievementCounters(ServerState& s, int64_t uid) {
  HubProgress& hub = s.Hub().Of(uid);
  std::vector<int64_t> f = CounterList(hub.p1, kAchievementFields);
  // Fields count from 1, hence the -1.
  auto raise = [&](AchievementField field, int64_t v) { f[field - 1] = std::max(f[field - 1], v); };
  // The floor being climbed is not counted: a maxFloor of 6 gives 5.
  if (const Account* a = s.FindAccount(uid); a && a->section != 0 && s.Towers().Has(uid, a->section))
    raise(kTowerClimbs, s.Towers().Of(uid, a->section).maxFloor - 1);
  // The best ladder place reached (lower is better; 0 none).
  if (hub.pvp > 0) f[kLadderPlace - 1] = f[kLadderPlace - 1] == 0 ? hub.pvp : std::min(f[kLadderPlace - 1], hub.pvp);
  if (const Json* state = s.CurrentState(uid)) {
    int64_t owned = 0, strong = 0;
    if (auto roles = state->find("role"); roles != state->end() && roles->is_array())
      for (const auto& m : *roles) {
        auto fields = Split(TextOf(m), ';');
        ++owned;
        // A monster whose field 7 is "1" counts as owned, but its strengthening is left out.
        if (fields.size() > 7 && fields[7] != "1") strong += WholeNumber(fields[6]).value_or(0);
      }
    raise(kMonstersOwned, owned);
    raise(kStrengthening, strong);
    if (auto g = state->find("gallery"); g != state->end() && g->is_string())
      raise(kGalleryLit, static_cast<int64_t>(Split(g->get<std::string>(), ';').size()));
  }
  hub.p1 = CounterText(f);
  return hub.p1;
}

// Adds at once without a lower bound, so a negative delta would lower the counter.
void CountAchievement(ServerState& s, int64_t uid, AchievementField field, int64_t delta) {
  HubProgress& hub = s.Hub().Of(uid);
  std::vector<int64_t> f = CounterList(hub.p1, kAchievementFields);
  f[field - 1] += delta;
  hub.p1 = CounterText(f);
}

}  // namespace server
