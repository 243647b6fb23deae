#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/GameServer.h"

namespace game {
class ExcelManager;
}

namespace server {

// The black market, by the server's clock (UTC milliseconds since the epoch):
//  ExchgIn  userID -> 200 with the offers already exchanged in each section
//           ("dayly" today, "actA"/"actB" in the running week sets, "day7" in
//           the game world's first seven days) and the week sets in force
//           ("exA", "exB": id, type, lib, start, end); 801 unknown user; 865
//           no state in the entered section
//  Exchg    userID, actID, confID, aucid, bucid -> 200 with "ID", "num" (and
//           "role" for a monster reward); the chosen monsters and the costs
//           are taken, the reward granted, the offer marked exchanged.
//           801 an offer not on sale in that section now, already exchanged,
//           or monsters that do not match its costs; 810/811/814/821 a stone,
//           diamond, gold or soul-stone cost not covered; 865 no state
void RegisterMarketHandlers(GameServer& server);

// The week set of a slot ('A' or 'B') in force on a day (days since
// 1970-01-01): the sets of that slot in the week table, by id, one per
// calendar week from Monday, in turn. Nothing when the slot has no set.
struct MarketWeek {
  std::string id, type, lib, start, end;  // start and end: yyyymmdd, Mondays
};
std::optional<MarketWeek> MarketWeekSet(const game::ExcelManager& tables, char slot, int64_t day);

}  // namespace server
