#pragma once
// The idle adventure on the section server: the stage the squad farms, the
// experience, gold and drop time it piles up by server time, the claim of the
// piled-up drops drawn from the stage's drop libraries, and the battle-power
// check before a new chapter.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/loop/RandomSource.h"
#include "server/FightTables.h"
#include "server/GameServer.h"
#include "server/rules/Sections.h"
#include "server/rules/Idle.h"

namespace game {
class ExcelManager;
}

namespace server {

struct IdleStates {
  std::shared_ptr<const FightTables> tables;  // for battle power, loaded on first use
};

//  ChangeTimer     userID, timerID -> 200, "timer" {chapter, timer, t, f}, "run", "runj";
//                  801 unknown user or a stage neither beaten nor the next to beat
//  GetTimerResult  userID, warID   -> 200, "IDs", "nums" (";"-lists), "run", "runj";
//                  801 warID is not the farmed stage; 823 the idle bag lacks room
//  CheckHP         userID, chapter -> 200; 866 the active squad's power is below the
//                  chapter's MinBattlePower; 801 a chapter not opened
// (EnterSection counts the idle point up to now before it answers.)
void RegisterIdleHandlers(GameServer& server);

}  // namespace server
