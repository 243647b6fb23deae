#pragma once
// The one way the server grants items. Every handler that hands something to
// a player (shops, mail, boxes, the black market, activities, sign-in,
// achievements, summons, fights, tower finds...) files it through here, so
// each kind of item ends up where the player record keeps it and where the
// client looks for it at its next entry:
//   - resources (gold, diamonds, experience, soul stones, stamina, rice rolls,
//     medals) and the limit raisers (stamina, idle bag, bag, roster) in their
//     fields of the record;
//   - soul speeders (650) and tower vouchers (801) in the tower climb of the
//     section the grant is made in;
//   - leader relics in the owned list;
//   - monsters into the roster with a new UCID, and into the gallery;
//   - every other kind in its stack of the bag.
// Spending is not granting: costs are taken by the handlers.
#include <cstdint>
#include <string>

#include "server/ReplyFiles.h"

namespace server {

class ServerState;

// The player a grant goes to: the role's state in one section.
struct GrantTarget {
  ServerState& s;
  int64_t uid;
  int64_t section;
  Json& state;
};

// What a grant added that a reply names: the records of new monsters.
struct Granted {
  Json roles = Json::array();
};

// Files `count` of item `id`. False, changing nothing, for a count below 1
// or an id the player record keeps nowhere (logged); a stack that would pass
// the most a stack holds stays as it is (logged), as on the client.
bool GrantItem(const GrantTarget& to, int64_t id, int64_t count, Granted* out = nullptr);
// The same for a request's or a table's texts; false for unreadable ones.
bool GrantItem(const GrantTarget& to, const std::string& id, const std::string& count, Granted* out = nullptr);
// A reward list: ";"-separated ids with their counts at the same places;
// entries without a count, or naming "0" or "null", are skipped.
Granted GrantList(const GrantTarget& to, const std::string& ids, const std::string& counts);

// Where an item id is kept, for the rules and their tests.
enum class GrantKind { Resource, TowerItem, Relic, Monster, Stack, Nowhere };
GrantKind GrantKindOf(int64_t id);

}  // namespace server
