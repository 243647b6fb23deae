/*
 * Keeps the message box's text, callbacks and arguments in data_, and a copy for the panel being
 * built in shown_. SetInfo fills the record, Awake binds it to a panel, and OnDestroy empties both
 * before closing the controller.
 */
#include "View/WndMessageBoxPanel.h"

#include "Controller/WndMessageBoxCtrl.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

WndMessageBoxPanel::WndMessageBoxPanel(Runtime& rt) : ScreenPanel(rt, "WndMessageBox") {}

void WndMessageBoxPanel::SetInfo(std::string title, std::string text, DialogBack okBack, host::HostValue okParam,
                                 DialogBack cancelBack, host::HostValue cancelParam) {
  const MessageBoxInfo info{std::move(title), std::move(text), std::move(okBack),
                            std::move(okParam), std::move(cancelBack), std::move(cancelParam)};
  // The whole record is replaced, which puts inFront back to false, so SetInFront has to come
  // after SetInfo.
  data_.Update([&](MessageBoxInfo& d) { d = info; });
}

void WndMessageBoxPanel::Awake(host::ObjRef obj) {
  // Binding first means shown_ is already filled when the base class's Awake runs.
  shown_ = data_.Bind(rt_.Host().scene, obj);
  ScreenPanel::Awake(obj);
}

void WndMessageBoxPanel::InitPanel() {
  Lbl_Title = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_Title");
  Lbl_Des = Widget("Anchor_Center/Panel/Sp_Bg/Sp_InfoBg/Lbl_Des");
  Btn_Cancel = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Cancel");
  Btn_Ok = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Ok");
}

void WndMessageBoxPanel::OnDestroy() {
  data_.Current() = MessageBoxInfo{};
  shown_ = MessageBoxInfo{};
  rt_.Get<WndMessageBoxCtrl>().Close();
}

void WndMessageBoxPanel::Prune() { data_.Prune(rt_.Host().scene); }

}  // namespace game
