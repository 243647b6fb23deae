/*
 * Keeps the reward list and the callback for the reward window, binding them to each new panel
 * object in Awake.
 */
#include "View/WndGetRewardPanel.h"

#include "Controller/WndGetRewardCtrl.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

WndGetRewardPanel::WndGetRewardPanel(Runtime& rt) : ScreenPanel(rt, "WndGetReward") {}

void WndGetRewardPanel::SetItemTab(std::vector<RewardEntry> items) {
  // Changes the items only and leaves the callback as it was; SetBackFunc does the reverse.
  data_.Update([&](Info& d) { d.items = items; });
}

void WndGetRewardPanel::SetBackFunc(BackFunc back) {
  data_.Update([&](Info& d) { d.back = back; });
}

void WndGetRewardPanel::Awake(host::ObjRef obj) {
  // shown_ is filled before the base Awake, so code run from there sees this window's rewards.
  shown_ = data_.Bind(rt_.Host().scene, obj);
  ScreenPanel::Awake(obj);
}

void WndGetRewardPanel::InitInfo() {
  Sp_ItemBg = {};
  ItemDescObj = {};
}

void WndGetRewardPanel::InitPanel() {
  Btn_Ok = Widget("Anchor_Center/Panel/Sp_GetRewardBg/Btn_Ok");
  Grid_Item = Widget("Anchor_Center/Panel/Sp_GetRewardBg/Sp_ItemBg/Grid_Item");
}

void WndGetRewardPanel::OnDestroy() {
  // The list and the callback stay: the opener always sets both.
  shown_ = Info{};
  rt_.Get<WndGetRewardCtrl>().Close();
}

void WndGetRewardPanel::Prune() { data_.Prune(rt_.Host().scene); }

}  // namespace game
