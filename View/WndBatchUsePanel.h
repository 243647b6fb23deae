#pragma once
#include <memory>
#include <string>

#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "View/WindowData.h"

namespace game {

struct UserGameData;

// View of the batch use of one tower item (magic boxes, rice rolls): the
// item with its quality frame and the number held, the count with minus and
// plus, Cancel and OK. The item id and the opener's callback are kept between
// openings (the item id starts at 0); each window is built with what its
// opener set.
class WndBatchUsePanel : public ScreenPanel, public ItemWindowSetters {
 public:
  struct Info {
    std::string itemId = "0";
    BackFunc back;  // kept, never called
  };

  explicit WndBatchUsePanel(Runtime& rt);

  void SetItemID(const ExcelId& itemId) override;
  void SetBackFunc(BackFunc back) override;
  const std::string& GetItemID() const { return data_.Current().itemId; }

  void Requested() { data_.Requested(); }
  const Info& Shown() const { return shown_; }

  void Awake(host::ObjRef obj) override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Cancel, Btn_Ture, Btn_Sub, Btn_Add, Lbl_Num, Lbl_ItemName, Sp_ItemBg, Sp_ItemIcon, Lbl_AllNum;

 private:
  WindowData<Info> data_;
  Info shown_;
};

}  // namespace game
