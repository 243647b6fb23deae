/*
 * Registers the diamond summon window under its CtrlName constant and looks up its widgets; the
 * summon size is reset separately, by InitInfo in the header.
 */
#include "View/WndDiamondSummonPanel.h"

#include "Common/define.h"

namespace game {

WndDiamondSummonPanel::WndDiamondSummonPanel(Runtime& rt)
    : ScreenPanel(rt, std::string(CtrlName::WndDiamondSummon), false) {}

void WndDiamondSummonPanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Close = Widget(base + "Btn_Close");
  Btn_OneSummon = Widget(base + "Btn_OneSummon");
  Btn_TenSummon = Widget(base + "Btn_TenSummon");
  Lbl_OneDiamondNum = Widget(base + "Lbl_OneDiamondNum");
  Lbl_TenDiamondNum = Widget(base + "Lbl_TenDiamondNum");
}

}  // namespace game
