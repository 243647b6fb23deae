/*
 * Carries a cost confirmation's texts, callbacks and cost from the opener to the window that shows
 * them. SetInfo writes the values into data_, Awake binds them to the new panel object and keeps a
 * copy in shown_, and OnDestroy empties that copy. SetInfo therefore has to run before Awake for
 * its values to be in that copy.
 */
#include "View/WndExpendPanel.h"

#include "Controller/WndExpendCtrl.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

WndExpendPanel::WndExpendPanel(Runtime& rt) : ScreenPanel(rt, "WndExpend") {}

void WndExpendPanel::SetInfo(std::string title, std::string text, std::string expend, std::string costItem,
                             std::string costNum, DialogBack okBack, host::HostValue okParam, DialogBack cancelBack,
                             host::HostValue cancelParam) {
  // The inner braces fill the MessageBoxInfo base and the other three values fill ExpendInfo's own
  // fields, so the order must match both structs.
  const ExpendInfo info{{std::move(title), std::move(text), std::move(okBack), std::move(okParam),
                         std::move(cancelBack), std::move(cancelParam)},
                        std::move(expend),
                        std::move(costItem),
                        std::move(costNum)};
  // Copies info instead of moving it, so it stays intact however many times Update runs the
  // lambda.
  data_.Update([&](ExpendInfo& d) { d = info; });
}

void WndExpendPanel::Awake(host::ObjRef obj) {
  // Bound before the base Awake, so any code that runs from there can already read Shown().
  shown_ = data_.Bind(rt_.Host().scene, obj);
  ScreenPanel::Awake(obj);
}

void WndExpendPanel::InitPanel() {
  Lbl_Title = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_Title");
  Lbl_Dec = Widget("Anchor_Center/Panel/Sp_Bg/Lbl_Dec");
  Lbl_CostInfo = Widget("Anchor_Center/Panel/Sp_Bg/Sp_CostBg/Sp_CostTitle/Lbl_CostInfo");
  Sp_CostNumBg = Widget("Anchor_Center/Panel/Sp_Bg/Sp_CostBg/Sp_CostNumBg");
  Lbl_CostNum = Widget("Anchor_Center/Panel/Sp_Bg/Sp_CostBg/Sp_CostNumBg/Lbl_CostNum");
  Btn_Cancel = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Cancel");
  Btn_Ok = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Ok");
  Btn_Close = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Close");
}

void WndExpendPanel::OnDestroy() {
  // The cost fields stay: every opener sets them again.
  ExpendInfo& d = data_.Current();
  d.m_title.clear();
  d.m_Dec.clear();
  d.m_OkBack = nullptr;
  d.m_OkBackParam = {};
  d.m_CencelBack = nullptr;
  d.m_CencelBackParam = {};
  // Unlike the stored data, this copy loses its cost fields too.
  shown_ = ExpendInfo{};
  rt_.Get<WndExpendCtrl>().Close();
}

void WndExpendPanel::Prune() { data_.Prune(rt_.Host().scene); }

}  // namespace game
