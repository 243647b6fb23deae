#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "server/FightSim.h"
#include "server/FightTables.h"
#include "server/ServerState.h"

namespace server {

// The two sides of a fight as the server builds them from the stored
// states and the tables, the stage progress a won fight moves, and what the
// ladder and arena fights ask of the PvP rules.

// Stage codes and the chapter progress of a stored state ("chapter":
// {"<c>": "Easy;NormalAndHard"}).
struct StageCode {
  int64_t chapter = 0, difficulty = 0, stage = 0;
};
// Chapter, difficulty digit and stage digit of a stage code.
std::optional<StageCode> StageParts(const std::string& code);
// The stored entry of chapter c; null when it is not opened.
const Json* ChapterEntryOf(const Json& state, int64_t c);
Json* ChapterEntryOf(Json& state, int64_t c);
// "Easy;NormalAndHard" of a stored chapter entry, and its replacement.
std::pair<std::string, std::string> ChapterTracks(const Json& entry);
void SetChapterTracks(Json& entry, const std::string& easy, const std::string& normal);

// Moves the stored chapter progress ("chapter": {"<c>": "Easy;NormalAndHard"})
// by a stage fight's "nw" exactly as the client moves its copy. False when
// nothing changed.
bool ApplyNwToState(Json& state, const std::string& nw, const std::string& warId, bool won);
// The frontier after a won stage: a stage code, "1" when the track of warId
// is complete, or "" when progress does not move (a stage behind the frontier,
// or the end of the tables).
std::string NextFrontier(const Json& state, const FightTables& t, int64_t warId);
// An opponent from a stage or tower row; tower rows add their line-up's role
// stats to the row's own.
FightSide EnemySide(const EnemyRow& row, const FightTables& t, bool addRoleStats);
// The player's side from the stored state's active squad.
FightSide PlayerSide(const Json& state, const FightTables& t);

// What the ladder and arena fights ask of the PvP rules (server/PvpHandlers).
// Without them the ladder fights stand-ins and the arena keeps its beaten
// opponents in memory.
class PvpFightRules {
 public:
  virtual ~PvpFightRules() = default;
  // Before a ladder fight on rank: "" to fight (with the state of the player
  // holding that rank in *opponent, or else a stand-in named *name), or the
  // result code that refuses it.
  virtual std::string LadderCheck(ServerState& s, int64_t uid, int64_t section, int64_t rank, const Json** opponent,
                                  std::string* name) = 0;
  virtual void LadderOutcome(ServerState& s, int64_t uid, int64_t section, int64_t rank, bool won) = 0;
  // Before an arena fight: "" to fight (*name: a stand-in's name), or the refusing code.
  virtual std::string ArenaCheck(ServerState& s, int64_t uid, int64_t section, const std::string& other,
                                 std::string* name) = 0;
  // After it: the winning-streak reward as (item id, count), ("0", "0") for none.
  virtual std::pair<std::string, std::string> ArenaOutcome(ServerState& s, int64_t uid, int64_t section,
                                                           const std::string& other, bool won) = 0;
};

}  // namespace server
