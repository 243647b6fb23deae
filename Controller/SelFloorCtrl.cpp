/*
 * Clones one row per floor of the climb table and hands the chosen floor back to the tower screen.
 * InitAssetBundle finds the row and monster templates that InitPanel clones, so it has to run
 * first. Each row's name carries its floor number: InitPanel writes it, and OnClick parses it back
 * for ChooseFloor.
 */
#include "Controller/SelFloorCtrl.h"

#include <algorithm>

#include "Common/functions.h"
#include "Controller/TowerMainCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/SelFloorPanel.h"
#include "View/TowerMainPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kRowPrefix = "Btn_SelFloor_";
std::string TextOf(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }
// An absent cell counts as 0, which the callers below rely on for their defaults.
int64_t NumOf(std::optional<std::string_view> v) { return v ? host::ToInt64(*v) : 0; }
}  // namespace

SelFloorCtrl::SelFloorCtrl(Runtime& rt) : ScreenController(rt, "SelFloor"), view_(rt.Get<SelFloorPanel>()) {}

void SelFloorCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  ListenClick(view_.Btn_Back);
  InitAssetBundle();
  InitPanel();
}

void SelFloorCtrl::InitAssetBundle() {
  auto& h = HostRef();
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_)) {
    view_.Btn_SelFloor = pb->GetGameObject("Btn_SelFloor");
    view_.Sp_MonsterBg = pb->GetGameObject("Sp_MonsterBg");
  }
  // Without the row template InitPanel sets the title and stops; without the monster template the
  // rows are still built, but show no monsters.
  if (view_.Btn_SelFloor.IsNull()) h.log.Error("data/panels/SelFloor.json: no row template \"Btn_SelFloor\"");
  if (view_.Sp_MonsterBg.IsNull()) h.log.Error("data/panels/SelFloor.json: no monster template \"Sp_MonsterBg\"");
}

void SelFloorCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  const int64_t current = view_.GetCurSelFloor();
  const int64_t highest = view_.GetAchieveFloor();
  if (auto* l = scene.Get<host::Label>(view_.Lbl_MapName)) l->text = Bold(host::NumberText(current) + "F");
  if (view_.Btn_SelFloor.IsNull() || view_.Grid_SelFloor.IsNull()) return;
  auto sprite = [&](host::ObjRef w, const std::string& name) {
    if (auto* s = scene.Get<host::Sprite>(w)) s->spriteName = name;
  };
  // The floor number is the position in the list, from 1; the row's Key is used just as its label.
  // It is raised before a failed clone is skipped, so later floors keep their numbers.
  int64_t i = 0;
  for (const ExcelRow* floor : excel.GetExcel_Tower_ClimbList()) {
    ++i;
    host::ObjRef row = scene.Clone(view_.Btn_SelFloor, view_.Grid_SelFloor);
    if (row.IsNull()) continue;
    scene.SetName(row, std::string(kRowPrefix) + host::NumberText(i));
    sprite(scene.FindChild(row, "Sp_IsOpen"), "Common_Star_2");
    // The current floor stays open even above the highest one reached: with current 5 and highest
    // 3, floors 1 to 3 and 5 are open, while 4 and 6 upwards are locked.
    const bool locked = i != current && i > highest;
    if (i == current) {
      sprite(scene.FindChild(row, "Background"), "Common_Bar_2");
    } else if (locked) {
      sprite(scene.FindChild(row, "Background"), "Common_Bar_3");
      sprite(scene.FindChild(row, "Sp_IsOpen"), "Common_Star_0");
    } else {
      sprite(scene.FindChild(row, "Background"), "Common_Bar_1");
    }
    // A locked row loses its collider and also gets no click listener.
    if (auto* c = scene.Get<host::Collider>(row)) c->enabled = !locked;
    if (!locked) ListenClick(row);
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Lbl_CurLevel")))
      l->text = Bold(std::string(floor->Key()));
    host::ObjRef grid = scene.FindChild(row, "Grid_ExchangeMonster");
    if (!view_.Sp_MonsterBg.IsNull() && !grid.IsNull()) {
      // The cell holds role ids separated by semicolons; an absent cell is read as empty text.
      for (const std::string& m : FormatTab(TextOf(floor->Get("ExchangeMonster")), ';')) {
        host::ObjRef face = scene.Clone(view_.Sp_MonsterBg, grid);
        if (face.IsNull()) continue;
        // Clamped to the five quality frames: a role without a quality reads as 0 and gets frame
        // 1, a 7 would get frame 5.
        sprite(face, "Common_Quality_" + host::NumberText(std::clamp<int64_t>(NumOf(excel.GetExcel_role(m, "Quality")), 1, 5)));
        sprite(scene.FindChild(face, "Sp_MonsterIcon"), TextOf(excel.GetExcel_role(m, "MonsterIcon")));
        scene.SetActive(scene.FindChild(face, "Sp_Star"), NumOf(excel.GetExcel_role(m, "MonsterFlash")) == 1);
      }
      scene.Reposition(grid);
    }
  }
  scene.Reposition(view_.Grid_SelFloor);
}

void SelFloorCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Back") {
    // Searching backwards from position 0 makes this a prefix test; "Btn_SelFloor_12" chooses
    // floor 12.
    rt_.Get<SceneUIManager>().ExitPanel();
  } else if (name.rfind(kRowPrefix, 0) == 0) {
    ChooseFloor(host::ToInt64(name.substr(kRowPrefix.size())));
  }
}

void SelFloorCtrl::ChooseFloor(int64_t floor) {
  // The floor is stored before the two Show calls, since neither is given it as an argument.
  rt_.Get<SceneUIManager>().ExitPanel();
  rt_.Get<TowerMainPanel>().SetCurSelFloor(floor);
  auto& tower = rt_.Get<TowerMainCtrl>();
  tower.ShowCurFloor();
  tower.ShowTowerProgress();
}

}  // namespace game
