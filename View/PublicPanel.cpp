/*
 * Finds the widgets of the shared top and bottom bar and takes the monster map from the store;
 * teardown goes to PublicCtrl.
 */
#include "View/PublicPanel.h"

#include "Controller/PublicCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

PublicPanel::PublicPanel(Runtime& rt) : ScreenPanel(rt, "Public") {}

void PublicPanel::InitData() { m_DicUserAllMonster = rt_.Data().MonsterDic(); }

void PublicPanel::InitPanel() {
  constexpr std::string_view top = "Anchor_Top/Panel/";
  // Puts the top strip's prefix before a path, so "Sp_Gold/Lbl_Gold" is looked up as
  // "Anchor_Top/Panel/Sp_Gold/Lbl_Gold".
  auto at = [&](std::string_view rest) { return Widget(std::string(top) + std::string(rest)); };
  Sp_Head = at("Sp_PlayerInfoBg/Sp_HeadBg/Sp_Head");
  Sp_Vip = at("Sp_PlayerInfoBg/Sp_Vip");
  Lbl_NickName = at("Sp_PlayerInfoBg/Sp_NickNameBg/Lbl_NickName");
  Btn_ChangeName = at("Sp_PlayerInfoBg/Sp_NickNameBg/Btn_ChangeName");
  Lbl_BattlePower = at("Sp_BattlePower/Label");
  Lbl_MonsterExp = at("Sp_MonsterExp/Label");
  Lbl_Diamond = at("Sp_Diamond/Lbl_Diamond");
  Btn_BuyDiamond = at("Sp_Diamond/Btn_BuyDiamond");
  Lbl_Gold = at("Sp_Gold/Lbl_Gold");
  Sp_CurLocationlBg = at("Sp_PlayerInfoBg/Sp_CurLocationlBg");
  Lbl_CurLocation = at("Sp_PlayerInfoBg/Sp_CurLocationlBg/Lbl_CurLocation");
  // The feature grid hangs under the bottom anchor, so it needs its full path instead of the
  // helper's prefix.
  Grid_Func = Widget("Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func");
}

void PublicPanel::OnDestroy() { rt_.Get<PublicCtrl>().Close(); }

}  // namespace game
