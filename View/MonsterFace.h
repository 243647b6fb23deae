#pragma once
// The face of a monster in a slot (fusion, its preview, transfer): quality
// frame, icon, the flash and evolution marks and the bold name, from the
// role table; and the empty look.
#include <cstdint>
#include <string>

#include "host/ObjRef.h"
#include "host/scene/SceneGraph.h"

namespace game {

class ExcelManager;

namespace MonsterFace {

struct Slot {
  host::ObjRef frame, icon, star, ji, name;
};

// The slot's children by their usual names (Sp_MonsterIcon, Sp_Star, Sp_JI,
// Lbl_MonsterName), the slot itself being the frame.
Slot Of(const host::SceneGraph& scene, host::ObjRef slot, const char* nameLabel = "Lbl_MonsterName");

// "Common_Quality_" and the quality, 6 and above shown as 5.
std::string QualityFrame(double quality);

// False (and nothing drawn) when the role table has no row for the id.
bool Show(host::SceneGraph& scene, const ExcelManager& excel, const Slot& s, int64_t monsterId);

// Sets a sprite's image / a label's text; null handles are skipped.
void SetSprite(host::SceneGraph& scene, host::ObjRef obj, const std::string& sprite);
void SetText(host::SceneGraph& scene, host::ObjRef obj, const std::string& text);

}  // namespace MonsterFace
}  // namespace game
