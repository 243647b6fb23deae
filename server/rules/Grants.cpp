/*
 * Routes each granted item to the place its id belongs. Text ids and counts are parsed first and
 * reward lists are walked entry by entry; both end in the numeric GrantItem, which switches on
 * GrantKindOf. Most kinds are written into the player's Json state, while soul speeders and tower
 * vouchers go to the tower climb held by ServerState, which is settled before it is added to.
 */
#include "server/rules/Grants.h"

#include <algorithm>

#include "Common/define.h"
#include "Logic/GameDataManager.h"
#include "server/GalleryRules.h"
#include "server/ServerState.h"
#include "server/StateEdits.h"
#include "server/rules/Tower.h"

namespace server {

namespace {

// Ids above this are monsters (species), as in every reward table.
constexpr int64_t kLastItemId = 10000;
// The most one stack holds, on the client as here.
constexpr int64_t kMostInAStack = game::GameDataManager::kMaxCount;

// The owned relics: a ";" list, each relic once ("0" stands for none).
void AddRelic(Json& state, int64_t id) {
  std::vector<std::string> owned = Split(state.contains("skill") ? TextOf(state["skill"]) : "", ';');
  // The "0" placeholder must go before a real relic is added, otherwise the list would name both
  // "none" and a relic.
  std::erase(owned, "0");
  const std::string text = std::to_string(id);
  if (std::find(owned.begin(), owned.end(), text) == owned.end()) owned.push_back(text);
  state["skill"] = Join(owned, ';');
}

}  // namespace

// The first matching test wins, so a leader relic whose id lies above kLastItemId is still filed
// as a relic and not as a monster.
GrantKind GrantKindOf(int64_t id) {
  if (GameFieldOf(id)) return GrantKind::Resource;
  if (id == game::Item_SoulSpeeder || id == game::Item_TowerVoucher) return GrantKind::TowerItem;
  if (game::IsLeaderSkillId(id)) return GrantKind::Relic;
  if (id > kLastItemId) return GrantKind::Monster;
  if (ItemMapOf(id)) return GrantKind::Stack;
  return GrantKind::Nowhere;
}

bool GrantItem(const GrantTarget& to, int64_t id, int64_t count, Granted* out) {
  if (count < 1) return false;
  switch (GrantKindOf(id)) {
    case GrantKind::Resource:
      SetGameValue(to.state, *GameFieldOf(id), GameValue(to.state, *GameFieldOf(id)) + static_cast<double>(count));
      return true;
    case GrantKind::TowerItem: {
      // The climb is brought up to now first: one never seen before starts
      // from its first values (or the prepared player's), then takes the grant.
      TowerProgress& t = to.s.Towers().Of(to.uid, to.section);
      // Settling after the grant could lose it, because seeding a new climb overwrites soulSpeeder
      // and voucher. The climb counts in seconds, hence the division.
      SettleTower(t, to.state, to.s.NowMillis() / 1000);
      return GrantTowerItem(t, id, count);
    }
    case GrantKind::Relic:
      // The count is not used here: a relic is either owned or not, so granting three, or one
      // already owned, still succeeds.
      AddRelic(to.state, id);
      return true;
    case GrantKind::Monster:
      for (int64_t k = 0; k < count; ++k) {
        std::string record = AddNewMonster(to.state, std::to_string(id));
        // Without an out the monster still joins the roster; only its record is not handed back.
        if (out) out->roles.push_back(std::move(record));
      }
      return true;
    case GrantKind::Stack: {
      const double held = ItemCount(to.state, id);
      // A stack grant is all or nothing: with room for 2 more, a count of 3 is refused whole
      // instead of filling the gap.
      if (held + static_cast<double>(count) > static_cast<double>(kMostInAStack)) {
        to.s.Log("grant: " + std::to_string(id) + " x " + std::to_string(count) + " would pass the most a stack holds;" +
                 " the stack stays at " + NumberText(held));
        return false;
      }
      GrantToState(to.state, std::to_string(id), std::to_string(count));
      return true;
    }
    case GrantKind::Nowhere:
      break;
  }
  to.s.Log("grant: item " + std::to_string(id) + " is kept nowhere; not granted");
  return false;
}

bool GrantItem(const GrantTarget& to, const std::string& id, const std::string& count, Granted* out) {
  const auto n = WholeNumber(id);
  const auto c = WholeNumber(count);
  if (!n || !c) {
    to.s.Log("grant: unreadable item \"" + id + "\" x \"" + count + "\"; not granted");
    return false;
  }
  return GrantItem(to, *n, *c, out);
}

Granted GrantList(const GrantTarget& to, const std::string& ids, const std::string& counts) {
  Granted out;
  const auto idList = Split(ids, ';');
  const auto countList = Split(counts, ';');
  for (size_t i = 0; i < idList.size() && i < countList.size(); ++i) {
    if (idList[i] == "null" || idList[i] == "0") continue;
    // The result is ignored on purpose of the loop: one refused entry does not stop those after
    // it.
    GrantItem(to, idList[i], countList[i], &out);
  }
  return out;
}

}  // namespace server
