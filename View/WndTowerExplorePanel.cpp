/*
 * Collects the drop list the opener hands over and keeps it ready for the controller to draw. The
 * setters write into the shared window data, Awake binds that data to the scene object and keeps a
 * copy, and OnDestroy empties both.
 */
#include "View/WndTowerExplorePanel.h"

#include "Common/functions.h"
#include "Controller/WndTowerExploreCtrl.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

WndTowerExplorePanel::WndTowerExplorePanel(Runtime& rt) : ScreenPanel(rt, "WndTowerExplore") {
  rt.Get<TowerWindows>().SetExploreWindow(this);
}

WndTowerExplorePanel::~WndTowerExplorePanel() {
  auto& w = rt_.Get<TowerWindows>();
  // A later view may have registered since, and its entry must stay.
  if (w.ExploreWindow() == this) w.SetExploreWindow(nullptr);
}

void WndTowerExplorePanel::SetExp(int64_t exp) {
  data_.Update([&](Info& d) { d.exp = exp; });
}
void WndTowerExplorePanel::SetItemIDTab(const std::string& ids) {
  // "11;12" becomes "11" and "12". Ids and counts are split separately, and their lengths are not
  // compared here.
  data_.Update([&](Info& d) { d.ids = FormatTab(ids, ';'); });
}
void WndTowerExplorePanel::SetItemNumTab(const std::string& nums) {
  data_.Update([&](Info& d) { d.nums = FormatTab(nums, ';'); });
}
void WndTowerExplorePanel::SetFiend(int64_t fiends) {
  data_.Update([&](Info& d) { d.fiends = fiends; });
}
void WndTowerExplorePanel::SetEvent(int64_t eventId) {
  data_.Update([&](Info& d) { d.event = eventId; });
}

void WndTowerExplorePanel::Awake(host::ObjRef obj) {
  // Bound before the base call, so that code it runs already finds this window's values in
  // Shown().
  shown_ = data_.Bind(rt_.Host().scene, obj);
  ScreenPanel::Awake(obj);
}

void WndTowerExplorePanel::InitInfo() { Sp_ItemChild = {}; }

void WndTowerExplorePanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Btn_Ok = Widget(base + "Btn_Ok");
  ScrollView_TowerExplore = Widget(base + "ScrollView_TowerExplore");
  Grid_TowerExplore = Widget(base + "ScrollView_TowerExplore/Grid_TowerExplore");
}

void WndTowerExplorePanel::OnDestroy() {
  rt_.Get<WndTowerExploreCtrl>().Close();
  data_.Prune(rt_.Host().scene);
  // shown_ is its own copy, so resetting the current values alone would leave the old list in it.
  data_.Current() = Info{};
  shown_ = Info{};
}

}  // namespace game
