/*
 * Builds and fills the row objects of the recycling monster lists. BuildRows clones a fixed set of
 * rows and starts the recycler, which calls the controller's OnUpdateItem by name. FillMonsterCell
 * then draws an owned monster and stores its UCID in the cell's name, from which CellUcid reads it
 * back. The rest covers scrolling, the selection tween and the long press.
 */
#include "View/MonsterGrid.h"

#include <algorithm>
#include <string>

#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/PlayerRecords.h"
#include "Logic/SquadRules.h"
#include "host/Host.h"
#include "host/scene/KoUIWrapContent.h"

namespace game::MonsterGrid {

void ScaleUp(host::SceneGraph& scene, host::ObjRef obj) {
  // The previous scale tween goes first, so the new one plays from normal size whatever state the
  // old one was in.
  scene.RemoveTween(obj, host::TweenKind::Scale);
  if (host::Tween* t = scene.AddTween(obj, host::TweenKind::Scale)) {
    t->from = {1, 1, 1};
    t->to = {1.2, 1.2, 1.2};
    t->duration = 0.1;
  }
}

void ResetScroll(host::SceneGraph& scene, host::ObjRef scrollView) {
  scene.SetLocalPosition(scrollView, {0, 0, 0});
  if (auto* sv = scene.Get<host::ScrollView>(scrollView)) sv->ResetPosition();
  // The clip offset returns to zero with the position, so the visible window and the content line
  // up again.
  if (auto* layer = scene.Get<host::PanelLayer>(scrollView)) layer->clipOffsetX = layer->clipOffsetY = 0;
}

void SetScrollable(host::SceneGraph& scene, host::ObjRef scrollView, size_t listed, size_t noScrollMax) {
  if (auto* sv = scene.Get<host::ScrollView>(scrollView)) sv->enabled = listed > noScrollMax;
}

void BuildRows(host::Host& h, const RowSpec& spec, std::vector<host::ObjRef>& rowObjs, int listedRows,
               const std::function<void(host::ObjRef cell, int row, int k)>& onCell) {
  auto& scene = h.scene;
  for (host::ObjRef r : rowObjs) destroyImmediate(scene, r);
  rowObjs.clear();
  // Tested after the old rows are gone, so a missing template leaves rowObjs empty and the
  // recycler unstarted.
  if (spec.rowTemplate.IsNull() || spec.cellTemplate.IsNull() || spec.grid.IsNull()) return;
  for (int i = 1; i <= spec.rowObjects; ++i) {
    host::ObjRef row = scene.Clone(spec.rowTemplate, spec.grid);
    scene.SetName(row, "Grid_MonsterIconListObj_" + std::to_string(i));
    for (int k = 0; k < spec.perRow; ++k) {
      host::ObjRef cell = scene.Clone(spec.cellTemplate, row);
      scene.SetName(cell, std::string(spec.unfilledName));
      if (spec.hideUnfilled) scene.SetActive(cell, false);
      if (onCell) onCell(cell, i, k);
    }
    scene.Reposition(row);
    rowObjs.push_back(row);
  }
  host::KoUIWrapContent wrap(scene, h.methods);
  // The lower bound is negative because real indices count down from 0: RowAt turns -3 into row 3
  // and gives null past the last row.
  wrap.InitWrapContent(spec.grid, spec.itemHeight, -listedRows, 0, std::string(spec.ctrl), "OnUpdateItem");
}

// "Sp_MonsterIcon_42" gives 42. kIconUnfilled has "Obj" where the prefix has its last underscore,
// so an unfilled cell gives none.
std::optional<int64_t> CellUcid(std::string_view name) {
  if (!name.starts_with(kIconNamePrefix)) return std::nullopt;
  return Value(name.substr(kIconNamePrefix.size())).whole();
}

void FillMonsterCell(host::SceneGraph& scene, const ExcelManager& excel, GameDataManager& data, host::ObjRef cell,
                     const UserMonster& m, std::string_view namePrefix) {
  const int64_t ucid = m[UserMonster::UCID].i64();
  const std::string id = m[UserMonster::MonsterID].text();
  scene.SetActive(cell, true);
  // The row objects are reused while scrolling, so the name must be rewritten at each fill to
  // identify the monster now shown.
  scene.SetName(cell, std::string(namePrefix) + m[UserMonster::UCID].text());
  const int64_t q = std::min<int64_t>(Squads::CellI64(excel.GetExcel_role(id, "Quality")), 5);
  if (auto* s = scene.Get<host::Sprite>(cell)) s->spriteName = "Common_Quality_" + std::to_string(q);
  if (auto* s = scene.Get<host::Sprite>(scene.FindChild(cell, "Sp_Icon")))
    s->spriteName = Squads::CellText(excel.GetExcel_role(id, "MonsterIcon"));
  if (auto* l = scene.Get<host::Label>(scene.FindChild(cell, "Sp_BattlePowerBg/Lbl_BattlePower")))
    l->text = Bold(data.GetBattlePower(ucid));
  scene.SetActive(scene.FindChild(cell, "Sp_FlashGold"), Squads::CellNum(excel.GetExcel_role(id, "MonsterFlash")) == 1);
  scene.SetActive(scene.FindChild(cell, "Sp_JI"), Squads::CellText(excel.GetExcel_role(id, "Evolution")) == "1");
}

bool LongPressDue(bool& pressed, double& heldSeconds, double maxSeconds) {
  if (!pressed) return false;
  heldSeconds += 0.1;
  // The tolerance absorbs rounding: eight additions of 0.1 fall just short of 0.8, and without it
  // a 0.8 s press would fire on the ninth tick. heldSeconds is not reset here, so the caller
  // zeroes it for a new press.
  if (heldSeconds + 1e-9 < maxSeconds) return false;
  pressed = false;
  return true;
}

// A scroll view with no position reads as 0.
double ScrollPos(const host::SceneGraph& scene, host::ObjRef scrollView) {
  return scene.LocalPosition(scrollView).value_or(host::Vec3{}).y;
}

}  // namespace game::MonsterGrid
