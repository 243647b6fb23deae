/*
 * Registers the gold summon window under its CtrlName constant and looks up its close, back and
 * summon buttons and its number label.
 */
#include "View/WndGoldSummonPanel.h"

#include "Common/define.h"

namespace game {

WndGoldSummonPanel::WndGoldSummonPanel(Runtime& rt) : ScreenPanel(rt, std::string(CtrlName::WndGoldSummon), false) {}

void WndGoldSummonPanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Close = Widget(base + "Btn_Close");
  Btn_Back = Widget(base + "Btn_Back");
  Btn_Summon = Widget(base + "Btn_Summon");
  Lbl_Num = Widget(base + "Lbl_Num");
}

}  // namespace game
