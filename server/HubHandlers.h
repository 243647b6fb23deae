#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/GameServer.h"
#include "server/PlayerStates.h"

namespace server {

// The hub's progress requests:
//  ActivityIn  userID -> 200 with sign, constant, week, day7, act, pvp, card,
//              dayCharge, otherCharge, dayAmount, otherAmount; 801 unknown user
//  AchieveIn   userID -> 200 with p1 (AchievementCounters), hp, reward; 801
//              unknown user
void RegisterHubHandlers(GameServer& server);

}  // namespace server
