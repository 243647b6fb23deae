/*
 * Shows a title and text with two buttons and passes the answer to whoever opened the box. Awake
 * has the view queue a request, OnCreate fills the panel from the view's Shown record, and OnClick
 * finds the record again through the panel its button sits on.
 */
#include "Controller/WndMessageBoxCtrl.h"

#include <algorithm>

#include "Common/functions.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndMessageBoxPanel.h"
#include "host/Host.h"

namespace game {

WndMessageBoxCtrl::WndMessageBoxCtrl(Runtime& rt)
    : ScreenController(rt, "WndMessageBox"), view_(rt.Get<WndMessageBoxPanel>()) {}

void WndMessageBoxCtrl::Awake() {
  // The request is queued before the base class goes on, so that its record exists by the time
  // OnCreate reads Shown.
  view_.Requested();
  ScreenController::Awake();
}

void WndMessageBoxCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  ui.AddWndPanel(obj);
  Keep(obj);
  if (view_.Shown().inFront) {
    // Every layer of the box moves up together, so that it keeps its own order.
    auto& scene = HostRef().scene;
    auto layers = scene.GetPanelLayersInChildren(obj);
    const int base = layers.empty() ? 0 : layers.front()->depth;
    // Example: with a first layer at depth 10 and a target of 200, each layer gains 190.
    const int delta = std::max(SceneUIManager::kSessionEndDepth, ui.GetPanelMaxDepth() + 1) - base;
    for (host::PanelLayer* l : layers) l->depth += delta;
  }
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndMessageBoxCtrl::InitPanel() {
  ShowTitle();
  ShowDec();
}

void WndMessageBoxCtrl::ShowTitle() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_Title)) l->text = Bold(view_.Shown().m_title);
}

void WndMessageBoxCtrl::ShowDec() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_Des)) l->text = Bold(view_.Shown().m_Dec);
}

void WndMessageBoxCtrl::InitEventListener() {
  ListenClick(view_.Btn_Cancel);
  ListenClick(view_.Btn_Ok);
}

void WndMessageBoxCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name != "Btn_Ok" && name != "Btn_Cancel") return;
  // The box the button sits on: with two boxes open, each button closes and
  // answers for its own box.
  host::ObjRef panel = PanelRootOf(scene, widget);
  if (panel.IsNull()) panel = obj_;
  const MessageBoxInfo* data = view_.DataOf(panel);
  // A panel without a record of its own answers for the record currently shown.
  if (!data) data = &view_.Shown();
  AnswerDialog(*data, name == "Btn_Ok");
  rt_.Get<SceneUIManager>().ExitWndPanel(panel);
  // Pruning comes last because data may point at a record the view holds.
  view_.Prune();
}

}  // namespace game
