/*
 * Finds the price label and the three buttons of the bag expansion window under one base path,
 * without setting text or handling clicks itself.
 */
#include "View/WndPackageExpandPanel.h"

#include "Common/define.h"

namespace game {

WndPackageExpandPanel::WndPackageExpandPanel(Runtime& rt)
    : ScreenPanel(rt, std::string(CtrlName::WndPackageExpand), false) {}

void WndPackageExpandPanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Close = Widget(base + "Btn_Close");
  Btn_Back = Widget(base + "Btn_Back");
  Btn_Ok = Widget(base + "Btn_Ok");
  Lbl_CostDiamond = Widget(base + "Lbl_CostDiamond");
}

}  // namespace game
