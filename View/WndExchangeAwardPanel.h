#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/QuantityStepper.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the medal shop: the offers, the three counters, the quantity
// dialog with its stepper and the currency description.
class WndExchangeAwardPanel : public ScreenPanel {
 public:
  static constexpr int64_t MaxBuyNum = 999;

  explicit WndExchangeAwardPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  int64_t BuyNum() const { return stepper.Value(); }

  QuantityStepper stepper{1, MaxBuyNum, 1};
  int64_t BuyId = 0;              // the offer of the open dialog; 0 none
  std::string m_Cur_Btn_Tiaozhan;
  std::string costnum1, costnum2;  // unit prices of the offer
  std::vector<std::string> m_ItemId;  // its two currency ids
  host::ObjRef m_BuyPanelObj, CostItem_1, CostItem_2, Lbl_Num;
  host::ObjRef m_Des;
  std::shared_ptr<UserGameData> m_UserGameData;
  host::ObjRef ExChang_Item, BuyPanel, Des;  // templates
  host::ObjRef Btn_Close, Grid_AwardItem, Panel_Buy, ZuanShi_Label, XunZhang_Label, JinBi_Label;
};

}  // namespace game
