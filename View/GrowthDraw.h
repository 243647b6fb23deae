#pragma once
// Drawing the growth screens share: a monster's icon face, the class stars,
// a cost row of item icons with their held/needed counts, and the item
// tooltip of a held cost icon.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Logic/GrowthRules.h"
#include "Logic/PlayerRecords.h"
#include "host/ObjRef.h"

namespace host {
class SceneGraph;
}

namespace game {

class Runtime;

namespace GrowthDraw {

// "[AFE32A]" for a cost that is met, "[E83C1A]" for one that is not.
std::string CostColour(std::string_view text, bool met);
// A bold label text; nothing when the widget has no label.
void SetLabel(host::SceneGraph& scene, host::ObjRef widget, std::string_view text);
void SetSprite(host::SceneGraph& scene, host::ObjRef widget, std::string_view sprite);

// The icon face of a monster species: quality frame (above 5 drawn as 5),
// icon, the gold-flash mark and the evolution mark; null widgets are skipped.
struct Face {
  host::ObjRef frame, icon, flash, evolution;
};
void DrawFace(Runtime& rt, const Face& face, const Value& monsterId);

// Paints star slot ((k - 1) mod 5) + 1 ("Sp_Star_<n>" under the grid) for
// each class step k: "Common_Star_1" up to 5, "Common_Star_2" above.
void DrawStars(host::SceneGraph& scene, host::ObjRef grid, int64_t cls);

// Fills a cost grid from a cost row: every child removed, one icon per id
// cloned from the template and named "Sp_ItemBg_<id>", its frame, icon and
// count (gold as a short amount against the player's gold, any other item as
// held "/" needed), each green when met. listen wires the press handler.
struct CostIconParts {
  std::string_view icon = "Sp_Icon";
  std::string_view count = "Lbl_Num";
};
void ShowCostItem(Runtime& rt, host::ObjRef grid, host::ObjRef tmpl, const Growth::CostList& costs,
                  const std::function<void(host::ObjRef)>& listen, CostIconParts parts = {});

// A strengthen-style cost row against the player's items: a count that is
// not a number logs "道具和数量不匹配" and blocks; an item short shows tip
// 10006 with its name. True when the row is met.
bool CheckCostsOrTip(Runtime& rt, const Growth::CostList& costs, std::string_view who);

// The press of a cost icon named "Sp_ItemBg_<id>": down shows the item's
// tooltip (kept in tooltip), up destroys the kept one after 0.1 s.
void PressCostIcon(Runtime& rt, host::ObjRef widget, bool pressed, host::ObjRef& tooltip);

}  // namespace GrowthDraw
}  // namespace game
