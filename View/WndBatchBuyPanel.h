#pragma once
#include <string>

#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "View/WindowData.h"

namespace game {

// View of the batch purchase of one diamond-shop offer: the item's name, the
// price of one purchase, the count with minus and plus, the total, Cancel
// and OK. The item id and the opener's callback are kept between openings
// (the item id starts at 0); each window is built with what its opener set.
class WndBatchBuyPanel : public ScreenPanel, public ItemWindowSetters {
 public:
  struct Info {
    std::string itemId = "0";  // as the opener gave it (a number or its text)
    BackFunc back;
  };

  explicit WndBatchBuyPanel(Runtime& rt);

  void SetItemID(const ExcelId& itemId) override;
  void SetBackFunc(BackFunc back) override;
  const std::string& GetItemID() const { return data_.Current().itemId; }

  void Requested() { data_.Requested(); }
  const Info& Shown() const { return shown_; }

  void Awake(host::ObjRef obj) override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Cancel, Btn_Ture, Lbl_ItemName, Lbl_Price, Btn_Sub, Btn_Add, Lbl_Num, Lbl_CostNum;

 private:
  WindowData<Info> data_;
  Info shown_;
};

}  // namespace game
