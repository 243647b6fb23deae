/*
 * Gives each batch-purchase window the item and callback its own opener set. Setters write through
 * data_, Awake takes this window's share into shown_, and OnDestroy releases it.
 */
#include "View/WndBatchBuyPanel.h"

#include "Common/define.h"
#include "Controller/WndBatchBuyCtrl.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

WndBatchBuyPanel::WndBatchBuyPanel(Runtime& rt)
    : ScreenPanel(rt, std::string(CtrlName::WndBatchBuy)), ItemWindowSetters(rt, CtrlName::WndBatchBuy) {}

void WndBatchBuyPanel::SetItemID(const ExcelId& itemId) {
  const std::string id(itemId.Text());
  data_.Update([&](Info& d) { d.itemId = id; });
}

void WndBatchBuyPanel::SetBackFunc(BackFunc back) {
  data_.Update([&](Info& d) { d.back = back; });
}

void WndBatchBuyPanel::Awake(host::ObjRef obj) {
  // Binds before the base Awake so shown_ is ready for whatever that starts. If items 5 and 7 were
  // requested in turn, the first window built gets 5.
  shown_ = data_.Bind(rt_.Host().scene, obj);
  ScreenPanel::Awake(obj);
}

void WndBatchBuyPanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Cancel = Widget(base + "Btn_Cancel");
  Btn_Ture = Widget(base + "Btn_Ture");
  Lbl_ItemName = Widget(base + "Lbl_ItemName");
  Lbl_Price = Widget(base + "Lbl_Price");
  Btn_Sub = Widget(base + "Btn_Sub");
  Btn_Add = Widget(base + "Btn_Add");
  Lbl_Num = Widget(base + "Lbl_Num");
  Lbl_CostNum = Widget(base + "Lbl_CostNum");
}

void WndBatchBuyPanel::OnDestroy() {
  data_.Prune(rt_.Host().scene);
  // Releases this copy of the callback and what it captured; the current data in data_ keeps its
  // own.
  shown_.back = nullptr;
  rt_.Get<WndBatchBuyCtrl>().Close();
}

}  // namespace game
