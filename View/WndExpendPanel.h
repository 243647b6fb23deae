#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"
#include "View/WindowData.h"
#include "View/WndMessageBoxPanel.h"
#include "host/HostValue.h"

namespace game {

// The setter data of the cost confirmation: a message box's, plus the cost.
struct ExpendInfo : MessageBoxInfo {
  std::string m_Expend;    // cost caption ("消耗")
  std::string m_CostItem;  // item id of the cost ("300" is diamonds)
  std::string m_CostNum;   // amount, shown exactly as given
};

// View of the cost confirmation: a title, a text, a cost caption with the
// cost item's icon and amount, OK, Cancel and a close button.
class WndExpendPanel : public ScreenPanel {
 public:
  explicit WndExpendPanel(Runtime& rt);

  // Stores the nine values. costNum is shown without formatting (callers
  // pass the number text, host::NumberText).
  void SetInfo(std::string title, std::string text, std::string expend, std::string costItem, std::string costNum,
               DialogBack okBack = {}, host::HostValue okParam = {}, DialogBack cancelBack = {},
               host::HostValue cancelParam = {});

  const std::string& GetTitle() const { return data_.Current().m_title; }
  const std::string& GetDec() const { return data_.Current().m_Dec; }
  const std::string& GetExpend() const { return data_.Current().m_Expend; }
  const std::string& GetCostItem() const { return data_.Current().m_CostItem; }
  const std::string& GetCostNum() const { return data_.Current().m_CostNum; }
  const DialogBack& GetOkBack() const { return data_.Current().m_OkBack; }
  const host::HostValue& GetOkBackParam() const { return data_.Current().m_OkBackParam; }
  const DialogBack& GetCancelBack() const { return data_.Current().m_CencelBack; }
  const host::HostValue& GetCancelBackParam() const { return data_.Current().m_CencelBackParam; }

  void Requested() { data_.Requested(); }
  const ExpendInfo& Shown() const { return shown_; }
  const ExpendInfo* DataOf(host::ObjRef panel) const { return data_.Of(panel); }

  // Forgets the data of panels that no longer exist.
  void Prune();

  void Awake(host::ObjRef obj) override;
  void InitPanel() override;
  // Clears the title, text, callbacks and arguments (the cost stays), then
  // closes the controller.
  void OnDestroy() override;

  host::ObjRef Lbl_Title, Lbl_Dec, Lbl_CostInfo, Sp_CostNumBg, Lbl_CostNum, Btn_Cancel, Btn_Ok, Btn_Close;

 private:
  WindowData<ExpendInfo> data_;
  ExpendInfo shown_;
};

}  // namespace game
