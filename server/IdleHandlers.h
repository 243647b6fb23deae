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
#include "server/SectionHandlers.h"

namespace game {
class ExcelManager;
}

namespace server {

struct IdleStates {
  std::shared_ptr<const FightTables> tables;  // for battle power, loaded on first use
};

// The stored idle point brought up to time `now`: the seconds since its "t"
// are added to "run" and "runj", and the stage's per-second experience and
// gold times those seconds to the player record; "t" becomes now. A stored
// "t" of 0 (never counted) only starts the count. False when nothing changed.
bool AccrueIdle(Json& state, const game::ExcelManager& excel, int64_t now);

// Drops piled up on the stored idle point, as the client counts them
// (capped at the idle-drop capacity), and the drop time left over once they
// are taken (0 at the cap).
struct PiledDrops {
  int64_t count = 0;
  double leftover = 0;
};
PiledDrops CountPiledDrops(const Json& state, const game::ExcelManager& excel);

// Item units the idle bag holds: the counts of every held item of bag group 1.
int64_t IdleBagUnits(const Json& state, const game::ExcelManager& excel);

// One drop from a stage's drop library (see docs/protocol.md): an item id.
std::string DrawFromLibrary(int64_t library, host::RandomSource& rng);

//  ChangeTimer     userID, timerID -> 200, "timer" {chapter, timer, t, f}, "run", "runj";
//                  801 unknown user or a stage neither beaten nor the next to beat
//  GetTimerResult  userID, warID   -> 200, "IDs", "nums" (";"-lists), "run", "runj";
//                  801 warID is not the farmed stage; 823 the idle bag lacks room
//  CheckHP         userID, chapter -> 200; 866 the active squad's power is below the
//                  chapter's MinBattlePower; 801 a chapter not opened
// (EnterSection counts the idle point up to now before it answers.)
void RegisterIdleHandlers(GameServer& server);

}  // namespace server
