#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"
#include "View/WndMessageBoxPanel.h"
#include "host/HostValue.h"

namespace game {

// View of the cost confirmation: a title, a text, a cost caption with the
// cost item's icon and amount, OK, Cancel and a close button.
class WndExpendPanel : public ScreenPanel {
 public:
  explicit WndExpendPanel(Runtime& rt);

  // Stores the nine values. costItem is an item id of the item table ("300"
  // is diamonds); costNum is shown exactly as given (callers pass the number
  // text, host::NumberText).
  void SetInfo(std::string title, std::string text, std::string expend, std::string costItem, std::string costNum,
               DialogBack okBack = {}, host::HostValue okParam = {}, DialogBack cancelBack = {},
               host::HostValue cancelParam = {});

  const std::string& GetTitle() const { return m_title; }
  const std::string& GetDec() const { return m_Dec; }
  const std::string& GetExpend() const { return m_Expend; }
  const std::string& GetCostItem() const { return m_CostItem; }
  const std::string& GetCostNum() const { return m_CostNum; }
  const DialogBack& GetOkBack() const { return m_OkBack; }
  const host::HostValue& GetOkBackParam() const { return m_OkBackParam; }
  const DialogBack& GetCancelBack() const { return m_CencelBack; }
  const host::HostValue& GetCancelBackParam() const { return m_CencelBackParam; }

  void InitPanel() override;
  // Clears the title, text, callbacks and arguments (the cost stays), then
  // closes the controller.
  void OnDestroy() override;

  host::ObjRef Lbl_Title, Lbl_Dec, Lbl_CostInfo, Sp_CostNumBg, Lbl_CostNum, Btn_Cancel, Btn_Ok, Btn_Close;

 private:
  std::string m_title;
  std::string m_Dec;
  std::string m_Expend;
  std::string m_CostItem;
  std::string m_CostNum;
  DialogBack m_OkBack;
  host::HostValue m_OkBackParam;
  DialogBack m_CencelBack;
  host::HostValue m_CencelBackParam;
};

}  // namespace game
