#pragma once
#include <string>
#include <string_view>

#include "server/GameServer.h"
#include "server/rules/Sections.h"

namespace server {

// The server's own gallery: the state's "gallery", a ";" list of every
// species the player has owned, the leader's from role creation on. A
// handler that grants a monster records its species here, so the next
// EnterSection hands it back. The client keeps its own copy and adds a
// species only when its details card shows it; it never sends the gallery.
//
// Adds the id when the list lacks it (exact ids: a variant is its own
// species). False when it was already there, or the id is not a whole
// number, or the state holds a "gallery" that is not text (left untouched).
bool RecordGallerySpecies(Json& state, std::string_view monsterId);

// A fresh monster of the species (level 1, class 1, untouched) with the next
// free UCID, added to the state's "role" list and recorded in the gallery;
// returns its record text.
std::string AddNewMonster(Json& state, std::string_view species);

}  // namespace server
