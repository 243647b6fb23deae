/*
 * Shows the tower items in a fixed set of numbered cells and keeps one of them selected. InitPanel
 * clones the cells once, and RefreshTowerPackageItem refills them from Items() whenever the
 * holdings change. It ends in SelectItem for the remembered cell or in ShowEmpty. The selection
 * lives in the panel as a cell reference and a 1-based index, and cell names carry the same
 * number, so cell n stands for entry n - 1 of the list.
 */
#include "Controller/WndTowerPackageCtrl.h"

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Controller/WndPackageCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndTowerPackagePanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// Applied to width and height only; the depth scale stays 1.
constexpr double kSelectedScale = 1.2;
}

WndTowerPackageCtrl::WndTowerPackageCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndTowerPackage)), view_(rt.Get<WndTowerPackagePanel>()) {}

// Fetched anew on each call, not cached. Indexes taken from cell names are therefore checked
// against the current length before use.
std::vector<std::pair<int64_t, double>> WndTowerPackageCtrl::Items() const {
  return rt_.Get<WndPackageCtrl>().TowerEntries();
}

void WndTowerPackageCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndTowerPackageCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Sp_ItemChild = pb->GetGameObject("Sp_ItemChild");
  if (view_.Sp_ItemChild.IsNull())
    HostRef().log.Error("data/panels/WndTowerPackage.json: no cell template \"Sp_ItemChild\"");
}

// Names the cells from 1 up, since SelectItem reads the number back from the name. A failed clone
// is left out of the table. The refresh at the end runs even without cells, so the details area
// still gets a defined state.
void WndTowerPackageCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  view_.TowerItemObjTab.clear();
  if (!view_.Sp_ItemChild.IsNull() && !view_.Grid_TowerPackage.IsNull()) {
    for (size_t i = 1; i <= kCells; ++i) {
      host::ObjRef cell = scene.Clone(view_.Sp_ItemChild, view_.Grid_TowerPackage);
      if (cell.IsNull()) continue;
      scene.SetName(cell, std::string(kCellPrefix) + host::NumberText(static_cast<int64_t>(i)));
      view_.TowerItemObjTab.push_back(cell);
    }
    scene.Reposition(view_.Grid_TowerPackage);
  }
  RefreshTowerPackageItem();
}

void WndTowerPackageCtrl::InitEventListener() {
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_Use);
}

// Refills existing cells rather than rebuilding them. With 3 items, cells 1 to 3 show frame, icon
// and count, while the rest show Sp_None.
void WndTowerPackageCtrl::RefreshTowerPackageItem() {
  auto& scene = HostRef().scene;
  const ExcelManager& x = rt_.Excel();
  const auto items = Items();
  for (size_t i = 0; i < view_.TowerItemObjTab.size(); ++i) {
    host::ObjRef cell = view_.TowerItemObjTab[i];
    const bool filled = i < items.size();
    auto* frame = scene.Get<host::Sprite>(cell);
    if (frame) frame->enabled = filled;
    host::ObjRef icon = scene.FindChild(cell, "Sp_Icon");
    scene.SetActive(icon, filled);
    scene.SetActive(scene.FindChild(cell, "Sp_NumBg"), filled);
    scene.SetActive(scene.FindChild(cell, "Sp_None"), !filled);
    if (!filled) continue;
    const ExcelId key(items[i].first);
    if (frame) frame->spriteName = WndGetRewardCtrl::QualitySprite(x.GetExcel_GameProp(key, "ItemRank"));
    if (auto* sp = scene.Get<host::Sprite>(icon)) sp->spriteName = std::string(x.GetExcel_GameProp(key, "ItemIcon").value_or(""));
    if (auto* l = scene.Get<host::Label>(scene.FindChild(cell, "Sp_NumBg/Lbl_Num"))) l->text = Bold(ToBigNum(items[i].second));
    ListenClick(cell);
  }
  scene.Reposition(view_.Grid_TowerPackage);
  if (items.empty()) {
    ShowEmpty(true);
    return;
  }
  // The index is 1-based and survives redraws, so it must fit both the item list and the cell
  // table before it is used. Index 5 with 4 items left selects nothing.
  const size_t n = view_.SelectItemIndex;
  if (n < 1 || n > items.size() || n > view_.TowerItemObjTab.size()) {
    // The remembered cell went (its last item was used): nothing is selected.
    HostRef().log.Warning("WndTowerPackage: cell " + host::NumberText(static_cast<int64_t>(n)) + " is past the " +
                          host::NumberText(static_cast<int64_t>(items.size())) + " items held; nothing is selected");
    ShowEmpty(false);
    return;
  }
  SelectItem(view_.TowerItemObjTab[n - 1]);
}

// Clears the details and the selected cell, with the empty-bag text only when no items are held at
// all. SelectItemIndex is left as it was, so a later redraw selects that cell again if the list
// reaches it.
void WndTowerPackageCtrl::ShowEmpty(bool emptyText) {
  auto& scene = HostRef().scene;
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_SelItem)) sp->spriteName = "Common_Quality_0";
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_Icon)) sp->spriteName.clear();
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemName)) l->text = Bold("");
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemDestails))
    l->text = Bold(emptyText ? WndPackageCtrl::kEmptyBag : std::string_view());
  scene.SetActive(view_.Btn_Use, false);
  // The stored cell may have been destroyed since it was selected. Its tween is removed before the
  // scale is reset, so that the animation cannot overwrite the normal size.
  if (!view_.CurSelItem.IsNull() && scene.IsAlive(view_.CurSelItem)) {
    scene.RemoveTween(view_.CurSelItem, host::TweenKind::Scale);
    scene.SetLocalScale(view_.CurSelItem, {1, 1, 1});
  }
  view_.CurSelItem = {};
}

// Shrinks the former cell, then takes the number from the new cell's name: "Sp_ItemChild_7" gives
// 7 and shows items[6]. A name without a readable number gives 0 and is rejected by the range
// check.
void WndTowerPackageCtrl::SelectItem(host::ObjRef cell) {
  auto& scene = HostRef().scene;
  if (!view_.CurSelItem.IsNull() && scene.IsAlive(view_.CurSelItem))
    scene.PlayReverse(view_.CurSelItem, host::TweenKind::Scale);
  const std::string name = scene.GetName(cell).value_or("");
  const size_t n = host::IntegerOf<size_t>(ReadNumber(name.substr(std::min(name.size(), kCellPrefix.size())))).value_or(0);
  const auto items = Items();
  if (n < 1 || n > items.size()) return;  // an empty cell takes no selection
  view_.CurSelItem = cell;
  view_.SelectItemIndex = n;
  ShowDetails(items[n - 1].first, items[n - 1].second);
  // Dropping the old tween first lets a cell that is selected again grow from normal size.
  scene.RemoveTween(cell, host::TweenKind::Scale);
  if (auto* t = scene.AddTween(cell, host::TweenKind::Scale)) {
    t->from = {1, 1, 1};
    t->to = {kSelectedScale, kSelectedScale, 1};
    t->duration = 0.1;
  }
}

void WndTowerPackageCtrl::ShowDetails(int64_t id, double count) {
  auto& scene = HostRef().scene;
  const ExcelManager& x = rt_.Excel();
  const ExcelId key(id);
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_SelItem))
    sp->spriteName = WndGetRewardCtrl::QualitySprite(x.GetExcel_GameProp(key, "ItemRank"));
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_Icon))
    sp->spriteName = std::string(x.GetExcel_GameProp(key, "ItemIcon").value_or(""));
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemName))
    l->text = Bold(std::string(x.GetExcel_GameProp(key, "ItemName").value_or("")) + "x" + ToBigNum(count));
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemDestails))
    l->text = Bold(x.GetExcel_GameProp(key, "TIPS").value_or(""));
  // Use is offered only when the table's Uselimit reads exactly "1"; a missing value hides the
  // button.
  scene.SetActive(view_.Btn_Use, x.GetExcel_GameProp(key, "Uselimit").value_or("") == "1");
}

void WndTowerPackageCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Close") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  } else if (name == "Btn_Use") {
    // The list can have become shorter since the selection was made, so the index is checked
    // again. CurSelItem must be set as well, because ShowEmpty clears it but keeps the index.
    const auto items = Items();
    const size_t n = view_.SelectItemIndex;
    if (view_.CurSelItem.IsNull() || n < 1 || n > items.size()) return;
    rt_.Get<SceneUIManager>().ShowUseItem(ExcelId(items[n - 1].first));
  } else if (name.starts_with(kCellPrefix)) {
    SelectItem(widget);
  }
}

}  // namespace game
