/*
 * Resets the medal shop's purchase state, takes the user record and looks up the widgets, then
 * passes destruction on to WndExchangeAwardCtrl.
 */
#include "View/WndExchangeAwardPanel.h"

#include "Controller/WndExchangeAwardCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

WndExchangeAwardPanel::WndExchangeAwardPanel(Runtime& rt) : ScreenPanel(rt, "WndExchangeAward") {}

void WndExchangeAwardPanel::InitInfo() {
  // Same three arguments as the stepper's initialiser in the header; a change to one belongs in
  // both.
  stepper.SetBounds(1, MaxBuyNum, 1);
  BuyId = 0;
  m_Cur_Btn_Tiaozhan.clear();
  costnum1.clear();
  costnum2.clear();
  m_ItemId.clear();
  // The chain assigns from right to left, so the empty handle given to m_Des reaches all five
  // members.
  m_BuyPanelObj = CostItem_1 = CostItem_2 = Lbl_Num = m_Des = {};
  ExChang_Item = BuyPanel = Des = {};
}

void WndExchangeAwardPanel::InitData() { m_UserGameData = rt_.Data().UserData(); }

void WndExchangeAwardPanel::InitPanel() {
  const std::string bg = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Close = Widget(bg + "Btn_Close");
  Grid_AwardItem = Widget(bg + "ScrollView_AwardItem/Grid_AwardItem");
  ZuanShi_Label = Widget(bg + "Sp_ZuanShi/ZuanShi_Label");
  XunZhang_Label = Widget(bg + "Sp_XunZhang/XunZhang_Label");
  JinBi_Label = Widget(bg + "Sp_JinBi/JinBi_Label");
  // The dialog's parent sits beside Sp_Bg, not inside it, so the bg prefix does not apply.
  Panel_Buy = Widget("Anchor_Center/Panel/Panel_Buy");
}

void WndExchangeAwardPanel::OnDestroy() { rt_.Get<WndExchangeAwardCtrl>().Close(); }

}  // namespace game
