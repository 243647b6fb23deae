#pragma once
// Reload equivalence: after a session against the server, a fresh
// "EnterSection" must hand out the player state the client holds in memory,
// field by field, except the divergences known and listed in
// KnownDivergences. A feature that sends requests adds its own divergences
// there, one line each. The tests and the console client's re-entry check
// both compare through here.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/PlayerRecords.h"

namespace game {

class GameDataManager;
class Runtime;

// One known divergence. `field` names the fields it covers, '*' standing for
// any run of characters:
//   "UserGameData.Gold"      a field of the player record
//   "Monster.Attack"         a field of every monster; "Monster.present" one on a side only
//   "EmbattleInfo.s1"        a squad (or Default)
//   "CurIdlePonit.IdleRun"   a field of the idle point
//   "ChapterInfo.Easy"       a field of every chapter entry; "ChapterInfo.count" the number of entries
//   "Item.ItemProp.5001"     the count of one item stack ("Item.*" every list)
//   "Gallery", "orderID", "chgConfID", "roleCTime"
// "<Record>.present" is a whole record on one side only (the side that has it
// shows "1", the other nothing). `allows` decides for a pair of values
// (client, server); none: any pair.
struct Divergence {
  std::string field;
  std::string why;
  std::function<bool(const Value& client, const Value& server)> allows;
};
using Divergences = std::vector<Divergence>;

// Both sides hold a number (none absent, none garbled).
bool BothNumbers(const Value& client, const Value& server);
// One side 0 and the other absent, or equal.
bool ZeroOrAbsent(const Value& client, const Value& server);

// The divergences every session may show.
const Divergences& KnownDivergences();

// The client's copy against a fresh load: one readable line per difference
// that no divergence allows ("monster 1003 field MonsterLevel: client 5,
// server 4"); empty when they agree. Monsters are matched by UCID, item
// stacks by item id, the gallery as a set; the client's monster map must
// hold exactly the records of its monster list.
std::vector<std::string> ComparePlayerState(const GameDataManager& client, const GameDataManager& server,
                                            const Divergences& allowed = KnownDivergences());

// Sends "EnterSection" for the chosen section as the section screen does,
// with no screen behind it, so nothing on screen changes; the reply's text
// goes to onReply. False (with one line in *error) when nothing was sent.
bool SendReEntry(Runtime& rt, std::function<void(std::string reply)> onReply, std::string* error);

// Reads a re-entry reply with the section screen's own reader into a fresh
// store and compares it with the client's copy. A failed re-entry is one
// difference.
std::vector<std::string> CompareReEntry(Runtime& rt, const std::string& reply,
                                        const Divergences& allowed = KnownDivergences());

}  // namespace game
