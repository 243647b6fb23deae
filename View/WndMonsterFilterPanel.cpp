/*
 * Finds the filter window's widgets and keeps the chosen category. InitPanel clears the opener's
 * name but not category_, so the preset carries over.
 */
#include "View/WndMonsterFilterPanel.h"

#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr std::string_view kBg = "Anchor_Center/Panel/Sp_Bg/";
}

WndMonsterFilterPanel::WndMonsterFilterPanel(Runtime& rt) : ScreenPanel(rt, "WndMonsterFilter", false) {}

void WndMonsterFilterPanel::InitPanel() {
  m_PreOpenPanel.clear();
  Tog_Race = {};
  const std::string b(kBg);
  Grid_Toggle = Widget(b + "Grid_Toggle");
  Btn_Close = Widget(b + "Btn_Close");
  Btn_SortQuality = Widget(b + "Btn_SortQuality");
  Btn_SortBattlePower = Widget(b + "Btn_SortBattlePower");
}

void WndMonsterFilterPanel::SetFilterCategory(int category) {
  category_ = category;
  auto& scene = rt_.Host().scene;
  // The category is already stored here, so without a live window only the toggles are skipped.
  if (obj_.IsNull() || !scene.IsAlive(obj_) || !scene.IsAlive(Grid_Toggle)) return;
  // Category 3 switches on "Tog_Race_3" and switches off the other toggles in the grid.
  const std::string want = "Tog_Race_" + std::to_string(category);
  for (host::ObjRef t : scene.Children(Grid_Toggle))
    if (auto* tog = scene.Get<host::Toggle>(t)) tog->value = scene.GetName(t).value_or("") == want;
}

}  // namespace game
