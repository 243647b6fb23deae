/*
 * Draws a monster's role-table look into a slot. Of gathers the slot's child handles, and Show
 * reads the table and writes through them, with SetSprite and SetText skipping objects that lack
 * the component.
 */
#include "View/MonsterFace.h"

#include <cmath>

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/SquadRules.h"
#include "host/NumberText.h"

namespace game::MonsterFace {

Slot Of(const host::SceneGraph& scene, host::ObjRef slot, const char* nameLabel) {
  return Slot{slot, scene.FindChild(slot, "Sp_MonsterIcon"), scene.FindChild(slot, "Sp_Star"),
              scene.FindChild(slot, "Sp_JI"), scene.FindChild(slot, nameLabel)};
}

// A quality with no integer form counts as 0; 7 gives "Common_Quality_5".
std::string QualityFrame(double quality) {
  const int64_t q = host::IntegerOf<int64_t>(quality).value_or(0);
  return "Common_Quality_" + std::to_string(q > 5 ? 5 : q);
}

void SetSprite(host::SceneGraph& scene, host::ObjRef obj, const std::string& sprite) {
  if (auto* sp = scene.Get<host::Sprite>(obj)) sp->spriteName = sprite;
}

void SetText(host::SceneGraph& scene, host::ObjRef obj, const std::string& text) {
  if (auto* l = scene.Get<host::Label>(obj)) l->text = text;
}

bool Show(host::SceneGraph& scene, const ExcelManager& excel, const Slot& s, int64_t monsterId) {
  // The name doubles as the test for a row, so it is read before anything in the slot changes.
  const auto name = excel.GetExcel_role(monsterId, "MonsterName");
  if (!name) return false;
  SetSprite(scene, s.frame, QualityFrame(Squads::CellNum(excel.GetExcel_role(monsterId, "Quality"))));
  scene.SetActive(s.icon, true);
  SetSprite(scene, s.icon, Squads::CellText(excel.GetExcel_role(monsterId, "MonsterIcon")));
  // The flash mark compares a number, the evolution mark the exact text "1".
  scene.SetActive(s.star, Squads::CellNum(excel.GetExcel_role(monsterId, "MonsterFlash")) == 1);
  scene.SetActive(s.ji, Squads::CellText(excel.GetExcel_role(monsterId, "Evolution")) == "1");
  SetText(scene, s.name, Bold(*name));
  return true;
}

}  // namespace game::MonsterFace
