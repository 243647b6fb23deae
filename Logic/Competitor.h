#pragma once
// The PvP records shared by the ladder, the world ranking, the arena and the
// battle: an opponent (`Competitor`), the player's own ladder figures
// (`IStruct`) and the arena's stored opponent list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/native/JsonNode.h"

namespace host {
class KoJsonManager;
}

namespace game {

struct Competitor {
  std::string NickName, Rank, Hp, UserID, HeadID;
  int IsWin = 0;  // arena only: 1 once beaten in the current period
};

// The player's own ladder figures, from the ";"-text "I" of InPVP1.
struct IStruct {
  std::string Rank, PvpPoint, PvpTimes;
  static IStruct Parse(std::string_view text);
};

// The elements of the reply array "competitors" (keys n, r, hp, id, role), in
// reply order; a member missing from an element reads as "".
std::vector<Competitor> ReadCompetitors(const host::KoJsonManager& json, const host::JsonNode& root);

// The stored arena list: per opponent NickName, Hp, UserID, HeadID, IsWin
// joined by ",", opponents joined by ";". A "%", "," or ";" inside a field is
// written as %25, %2C or %3B so that a name holding a separator cannot break
// its record; reading decodes those three and takes every older list as it
// was written (empty fields dropped, fields by position).
std::string JoinArenaOpponents(const std::vector<Competitor>& list);
std::vector<Competitor> ParseArenaOpponents(std::string_view text);

}  // namespace game
