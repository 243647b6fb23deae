#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/loop/RandomSource.h"
#include "server/ReplyFiles.h"

namespace game {
class ExcelManager;
}

namespace server {

// The idle adventure's point in a stored state ("timer", "run", "runj"),
// counted on the server's clock, and its drops.

// A column of the stage's battle row ("" when absent).
std::string StageColumn(const game::ExcelManager& excel, const std::string& warId, std::string_view column);
// The state's "timer" object (made when missing) and one of its fields as text.
Json& IdleTimer(Json& state);
std::string IdleTimerField(const Json& state, const char* key);
// A top-level number of the state (0 when missing), and its replacement
// (whole numbers stay whole).
double StateNumber(const Json& state, const char* key);
void SetStateNumber(Json& state, const char* key, double v);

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

}  // namespace server
