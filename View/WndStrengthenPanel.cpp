/*
 * Collects the widgets and shared player data for the strengthen and wake-up window. InitInfo
 * resets the per-opening state, InitData fetches the records, InitPanel resolves the handles and
 * OnDestroy closes the controller. The monster id in curUcid_ is set separately through
 * SetCurUcid, and none of these steps clears it.
 */
#include "View/WndStrengthenPanel.h"

#include "Controller/WndStrengthenCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kBg = "Anchor_Center/Panel/Sp_Bg/";
std::string At(std::string_view path) { return std::string(kBg) + std::string(path); }
}  // namespace

WndStrengthenPanel::WndStrengthenPanel(Runtime& rt) : ScreenPanel(rt, "WndStrengthen") {}

void WndStrengthenPanel::InitInfo() {
  // The sure-success option goes back to off here, so a choice made earlier does not carry over.
  IsUseHundredPercent = false;
  ItemDescObj = Sp_ItemBg = Sp_AttrInfo = {};
}

void WndStrengthenPanel::InitData() {
  // These pointers share ownership of the records with their other holders, so changes made to
  // those objects elsewhere are seen here.
  m_UserGameData = rt_.Data().UserData();
  m_DicUserAllMonster = rt_.Data().MonsterDic();
}

void WndStrengthenPanel::InitPanel() {
  Btn_Close = Widget(At("Btn_Close"));
  Btn_HundredPercent = Widget(At("Btn_HundredPercent"));
  // Nested widgets need their parent in the path, so moving this label in the template means
  // changing the string too.
  Lbl_NeedItemNum = Widget(At("Btn_HundredPercent/Lbl_NeedItemNum"));
  Btn_Strengthen = Widget(At("Btn_Strengthen"));
  Btn_WakeUp = Widget(At("Btn_WakeUp"));
  Sp_MonsterIconBg = Widget(At("Sp_MonsterIconBg"));
  Sp_Icon = Widget(At("Sp_MonsterIconBg/Sp_Icon"));
  Sp_Star = Widget(At("Sp_MonsterIconBg/Sp_Star"));
  Sp_JI = Widget(At("Sp_MonsterIconBg/Sp_JI"));
  Lbl_Lv = Widget(At("Lbl_Lv"));
  Lbl_NextLv = Widget(At("Lbl_NextLv"));
  Lbl_AddBattlePower = Widget(At("Lbl_AddBattlePower"));
  Lbl_NextAddBattlePower = Widget(At("Lbl_NextAddBattlePower"));
  Lbl_SuccessRatio = Widget(At("Lbl_SuccessRatio"));
  Grid_Cost = Widget(At("Grid_Cost"));
  Sp_SkillIcon = Widget(At("Sp_SkillIcon"));
  Lbl_PowerName = Widget(At("Lbl_PowerName"));
  Grid_Attr = Widget(At("Grid_Attr"));
  Sp_WakeUpCostBg = Widget(At("Sp_WakeUpCostBg"));
  Grid_WakeUpCost = Widget(At("Sp_WakeUpCostBg/Grid_WakeUpCost"));
  Lbl_WakeUpTrue = Widget(At("Lbl_WakeUpTrue"));
}

void WndStrengthenPanel::OnDestroy() { rt_.Get<WndStrengthenCtrl>().Close(); }

}  // namespace game
