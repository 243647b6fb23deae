/*
 * Finds the summon screen's three tiles and the price labels nested inside the diamond and gold
 * tiles; the sacrifice tile has no label looked up here.
 */
#include "View/SummonPanel.h"

#include "Common/define.h"

namespace game {

SummonPanel::SummonPanel(Runtime& rt) : ScreenPanel(rt, std::string(CtrlName::Summon), false) {}

void SummonPanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/";
  Sp_DiamondSummon = Widget(base + "Sp_DiamondSummon");
  Sp_GoldSummon = Widget(base + "Sp_GoldSummon");
  Sp_SacrificeSummon = Widget(base + "Sp_SacrificeSummon");
  lbl_DiamondSummonNum = Widget(base + "Sp_DiamondSummon/lbl_DiamondSummonNum");
  lbl_GoldSummonNum = Widget(base + "Sp_GoldSummon/lbl_GoldSummonNum");
}

}  // namespace game
