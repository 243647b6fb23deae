/*
 * Backs the batch-use window: the setters record an item id and callback, Awake fixes the pair for
 * the window being built, and OnDestroy drops it before WndBatchUseCtrl closes.
 */
#include "View/WndBatchUsePanel.h"

#include "Common/define.h"
#include "Controller/WndBatchUseCtrl.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

WndBatchUsePanel::WndBatchUsePanel(Runtime& rt)
    : ScreenPanel(rt, std::string(CtrlName::WndBatchUse)), ItemWindowSetters(rt, CtrlName::WndBatchUse) {}

void WndBatchUsePanel::SetItemID(const ExcelId& itemId) {
  const std::string id(itemId.Text());
  data_.Update([&](Info& d) { d.itemId = id; });
}

void WndBatchUsePanel::SetBackFunc(BackFunc back) {
  // Writes the current data and the newest queued open, so an older window still waiting to be
  // built keeps its own callback.
  data_.Update([&](Info& d) { d.back = back; });
}

void WndBatchUsePanel::Awake(host::ObjRef obj) {
  // Copies the data, since the reference Bind returns lasts only until the next Bind.
  shown_ = data_.Bind(rt_.Host().scene, obj);
  ScreenPanel::Awake(obj);
}

void WndBatchUsePanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Cancel = Widget(base + "Btn_Cancel");
  Btn_Ture = Widget(base + "Btn_Ture");
  Btn_Sub = Widget(base + "Btn_Sub");
  Btn_Add = Widget(base + "Btn_Add");
  Lbl_Num = Widget(base + "Lbl_Num");
  Lbl_ItemName = Widget(base + "Lbl_ItemName");
  Sp_ItemBg = Widget(base + "Sp_ItemBg");
  Sp_ItemIcon = Widget(base + "Sp_ItemBg/Sp_ItemIcon");
  Lbl_AllNum = Widget(base + "Lbl_AllNum");
}

void WndBatchUsePanel::OnDestroy() {
  data_.Prune(rt_.Host().scene);
  shown_.back = nullptr;
  rt_.Get<WndBatchUseCtrl>().Close();
}

}  // namespace game
