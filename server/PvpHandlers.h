#pragma once
// The PvP side of the section server: the ranking ladder of each section
// (every role of the section and generated opponents), the arena periods with
// their opponent pools, refreshes and winning-streak rewards, and the medal
// shop. Everything is kept per user and section in ServerState::Pvp() (user
// 0: the section's ladder), so it survives a restart.
#include <cstdint>
#include <memory>
#include <string>

#include "server/GameServer.h"
#include "server/BuyShopRouter.h"
#include "server/rules/Fights.h"

namespace server {

// Rules the server keeps (docs/protocol.md, "PvP"):
inline constexpr int64_t kLadderGenerated = 500;       // generated ranks a new ladder starts with
inline constexpr int64_t kLadderListed = 5;            // opponents InPVP1 lists
inline constexpr int64_t kWorldListed = 10;            // entries PVPRank lists
inline constexpr int64_t kLadderDailyTimes = 10;       // ladder challenges per day
inline constexpr int64_t kLadderCooldownSeconds = 300;  // after a lost ladder fight
inline constexpr int64_t kArenaPeriodSeconds = 7200;
inline constexpr int64_t kArenaPool = 5;               // opponents of an arena period
inline constexpr int64_t kArenaTimes = 10, kArenaVipTimes = 12;
inline constexpr int64_t kArenaRefreshCost = 60;       // diamonds

//  InPVP1    userID, name      -> 200, "competitors" [{n, r, hp, id, role}], "I" "rank;medals;challenges left"
//  PVPRank   userID            -> 200, "competitors": the top of the ladder
//  InPVPWar  userID, name      -> 200, "competitors" [{n, hp, id, role}], "fight", "start" (yyyyMMddHHmmss);
//                                 the current period, or a new one once 7200 s have passed
//  PVPref    userID, ref=1     -> 200 and a new period as InPVPWar; 811 fewer than 60 diamonds
//  BuyShop   type=2, id, num   -> 200, "IDs", "nums"; 801 unknown offer or num outside 1-999;
//                                 824 / 821 / 814 too few medals / soul stones / gold
// All answer 801 for an unknown user and 865 without a role in the section
// entered last. The ladder and arena fights (PVPfight, PVPwar) ask the rules
// returned (BattleStates::pvp).
std::shared_ptr<PvpFightRules> RegisterPvpHandlers(GameServer& server, BuyShopRouter& shops);

}  // namespace server
