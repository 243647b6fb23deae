/*
 * Fills the cost confirmation from the request in view_.Shown() and answers it when one of its
 * three buttons is clicked. OnCreate registers and keeps the panel before the texts are written,
 * and connects the buttons last. A click is traced back to the panel it came from, so the answer
 * uses that panel's own data.
 */
#include "Controller/WndExpendCtrl.h"

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndExpendPanel.h"
#include "host/Host.h"

namespace game {

WndExpendCtrl::WndExpendCtrl(Runtime& rt) : ScreenController(rt, "WndExpend"), view_(rt.Get<WndExpendPanel>()) {}

void WndExpendCtrl::Awake() {
  view_.Requested();
  ScreenController::Awake();
}

void WndExpendCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndExpendCtrl::InitPanel() {
  ShowTitle();
  ShowDec();
  ShowExpend();
  ShowCostItem();
  ShowCostNum();
}

void WndExpendCtrl::ShowTitle() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_Title)) l->text = Bold(view_.Shown().m_title);
}

void WndExpendCtrl::ShowDec() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_Dec)) l->text = Bold(view_.Shown().m_Dec);
}

void WndExpendCtrl::ShowExpend() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_CostInfo)) l->text = Bold(view_.Shown().m_Expend);
}

void WndExpendCtrl::ShowCostItem() {
  auto* sp = HostRef().scene.Get<host::Sprite>(view_.Sp_CostNumBg);
  if (!sp) return;
  const std::string& item = view_.Shown().m_CostItem;
  // A missing icon and an empty one are treated alike, so the sprite is not given an empty name.
  auto icon = rt_.Excel().GetExcel_GameProp(item, "ItemIcon");
  if (icon && !icon->empty()) {
    sp->spriteName = std::string(*icon);
  } else {
    // The template's icon stays.
    HostRef().log.Warning("WndExpend: cost item \"" + item + "\" has no icon in Excel_GameProp");
  }
}

void WndExpendCtrl::ShowCostNum() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_CostNum)) l->text = Bold(view_.Shown().m_CostNum);
}

void WndExpendCtrl::InitEventListener() {
  ListenClick(view_.Btn_Cancel);
  ListenClick(view_.Btn_Ok);
  ListenClick(view_.Btn_Close);
}

void WndExpendCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name != "Btn_Ok" && name != "Btn_Cancel" && name != "Btn_Close") return;
  // obj_ is only the fallback, for a widget whose panel root is not found.
  host::ObjRef panel = PanelRootOf(scene, widget);
  if (panel.IsNull()) panel = obj_;
  if (name != "Btn_Close") {
    const ExpendInfo* data = view_.DataOf(panel);
    if (!data) data = &view_.Shown();
    // data points to something the view holds, so the answer comes before the panel exits and the
    // view prunes.
    AnswerDialog(*data, name == "Btn_Ok");
  }
  rt_.Get<SceneUIManager>().ExitWndPanel(panel);
  view_.Prune();
}

}  // namespace game
