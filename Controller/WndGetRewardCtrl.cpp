/*
 * Draws the rewards of view_.Shown() as rows cloned from one template. OnCreate has to find the
 * template in InitAssetBundle before InitPanel can clone it; without it the window stays without
 * rows. Each row carries its reward id in its widget name, and OnPress reads it back from there
 * for the tooltip. OK runs the callback that belongs to the clicked panel and then closes that
 * panel.
 */
#include "Controller/WndGetRewardCtrl.h"

#include <algorithm>
#include <cmath>

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndGetRewardPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// The short form recognises a row on a press; the form with the underscore builds the name and
// tells where the id starts.
constexpr std::string_view kRowPrefix = "Sp_ItemBg";
constexpr std::string_view kRowNamePrefix = "Sp_ItemBg_";
}  // namespace

WndGetRewardCtrl::WndGetRewardCtrl(Runtime& rt)
    : ScreenController(rt, "WndGetReward"), view_(rt.Get<WndGetRewardPanel>()) {}

void WndGetRewardCtrl::Awake() {
  view_.Requested();
  ScreenController::Awake();
}

void WndGetRewardCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndGetRewardCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Sp_ItemBg = pb->GetGameObject("Sp_ItemBg");
  if (view_.Sp_ItemBg.IsNull())
    HostRef().log.Error("data/panels/WndGetReward.json: no row template \"Sp_ItemBg\" in WndGetRewardPanel");
}

void WndGetRewardCtrl::InitPanel() { CreateItemChild(); }

void WndGetRewardCtrl::InitEventListener() { ListenClick(view_.Btn_Ok); }

std::string WndGetRewardCtrl::QualitySprite(std::optional<std::string_view> rank) {
  double r = rank ? host::ToNumber(*rank) : 0;
  // A NaN has no integer value and converting it is undefined in C++, so it becomes 0 here, as an
  // infinity does.
  if (!std::isfinite(r)) r = 0;
  // The inner clamp brings the number into a range that an integer can hold, the outer one sets
  // the real limits. "9" goes to 6 and then 5, "-3" to -1 and then 1, "3.7" is cut to 3.
  const int64_t n = std::clamp<int64_t>(static_cast<int64_t>(std::clamp(r, -1.0, 6.0)), 1, 5);
  return "Common_Quality_" + host::NumberText(n);
}

void WndGetRewardCtrl::CreateItemChild() {
  auto& h = HostRef();
  auto& scene = h.scene;
  const auto& items = view_.Shown().items;
  if (items.empty() || view_.Sp_ItemBg.IsNull() || view_.Grid_Item.IsNull()) return;
  const auto& excel = rt_.Excel();
  for (const RewardEntry& e : items) {
    host::ObjRef row = scene.Clone(view_.Sp_ItemBg, view_.Grid_Item);
    if (row.IsNull()) continue;
    ListenPress(row);
    scene.SetName(row, std::string(kRowNamePrefix) + e.id);

    auto icon = excel.GetExcel_GameProp(e.id, "ItemIcon");
    auto rank = excel.GetExcel_GameProp(e.id, "ItemRank");
    // The monster table is tried only when both values are missing; an item that lacks just one of
    // them is still treated as an item.
    if (!icon && !rank) {
      // Rewards are items; a monster id still gets its own icon and a frame
      // from its quality so the row is not blank.
      auto monsterIcon = excel.GetExcel_role(e.id, "MonsterIcon");
      if (monsterIcon) {
        icon = monsterIcon;
        rank = excel.GetExcel_role(e.id, "Quality");
      } else {
        // The row is kept even so: it shows the template's icon, the lowest frame and the amount.
        h.log.Warning("WndGetReward: reward id \"" + e.id + "\" has no row in Excel_GameProp");
      }
    }
    if (auto* sp = scene.Get<host::Sprite>(row)) sp->spriteName = QualitySprite(rank);
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(row, "Sp_Icon")); sp && icon)
      sp->spriteName = std::string(*icon);
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Lbl_Num"))) l->text = Bold(ToBigNum(e.num));
  }
  scene.Reposition(view_.Grid_Item);
}

void WndGetRewardCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  if (scene.GetName(widget).value_or("") != "Btn_Ok") return;
  host::ObjRef panel = PanelRootOf(scene, widget);
  if (panel.IsNull()) panel = obj_;
  const WndGetRewardPanel::Info* data = view_.DataOf(panel);
  // A copy: the callback may open the next reward window.
  WndGetRewardPanel::BackFunc back = data ? data->back : view_.GetBackFunc();
  // The callback runs before the exit. The panel to close was fixed above, so a window opened by
  // the callback is not closed in its place.
  if (back) back();
  rt_.Get<SceneUIManager>().ExitWndPanel(panel);
  view_.Prune();
}

void WndGetRewardCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name.compare(0, kRowPrefix.size(), kRowPrefix) != 0) return;
  if (pressed) {
    // "Sp_ItemBg_205" gives "205". A name with nothing after the prefix gives an empty id.
    const std::string id = name.size() > kRowNamePrefix.size() ? name.substr(kRowNamePrefix.size()) : std::string();
    view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, id);
  } else if (!view_.ItemDescObj.IsNull()) {
    scene.DestroyAfter(view_.ItemDescObj, 0.1);
    // The handle is dropped at once although the tooltip lingers briefly, so a second release does
    // not destroy it again.
    view_.ItemDescObj = {};
  }
}

}  // namespace game
