/*
 * Takes the monster map from the game data, looks up the break-up window's widgets, and passes the
 * window's destruction on to WndBreakUpCtrl.
 */
#include "View/WndBreakUpPanel.h"

#include "Controller/WndBreakUpCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kBg = "Anchor_Center/Panel/Sp_Bg/";
// Puts the Sp_Bg prefix before a relative path: "Sp_Lock" becomes
// "Anchor_Center/Panel/Sp_Bg/Sp_Lock". Both parts become std::string first, because + does not
// join two string_views.
std::string At(std::string_view path) { return std::string(kBg) + std::string(path); }
}  // namespace

WndBreakUpPanel::WndBreakUpPanel(Runtime& rt) : ScreenPanel(rt, "WndBreakUp") {}

// The stored ucid is not reset here or in InitInfo, so it still names the last monster until
// SetCurUcid runs.
void WndBreakUpPanel::InitData() { m_DicUserAllMonster = rt_.Data().MonsterDic(); }

void WndBreakUpPanel::InitPanel() {
  Btn_Close = Widget(At("Btn_Close"));
  Btn_BreakUp = Widget(At("Btn_BreakUp"));
  Sp_MonsterIconBg = Widget(At("Sp_MonsterIconBg"));
  Sp_Icon = Widget(At("Sp_MonsterIconBg/Sp_Icon"));
  Sp_Star = Widget(At("Sp_MonsterIconBg/Sp_Star"));
  Sp_JI = Widget(At("Sp_MonsterIconBg/Sp_JI"));
  ProBar_Complete = Widget(At("ProBar_Complete"));
  Sp_AddAttr = Widget(At("Sp_AddAttr"));
  Lbl_AddAttr = Widget(At("Sp_AddAttr/Lbl_AddAttr"));
  Sp_Lock = Widget(At("Sp_Lock"));
  Lbl_AddBattlePower = Widget(At("Lbl_AddBattlePower"));
  Sp_ItemBg = Widget(At("Sp_ItemBg"));
  Sp_ItemIcon = Widget(At("Sp_ItemBg/Sp_ItemIcon"));
  Lbl_ItemNum = Widget(At("Sp_ItemBg/Lbl_ItemNum"));
}

void WndBreakUpPanel::OnDestroy() { rt_.Get<WndBreakUpCtrl>().Close(); }

}  // namespace game
