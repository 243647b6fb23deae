/*
 * Fills the shop grid with one cloned cell for each row of the shop list and answers its buttons.
 * The item id travels in the buy button's name: InitPanel writes it after "Btn_", and OnClick
 * splits the name to hand the id to ShowBuyItem. Texts and icons come from the shop row itself and
 * from the item table, looked up by item id.
 */
#include "Controller/ShopCtrl.h"

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/ShopPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// An absent table cell becomes "", so a gap in the tables shows as an empty label or sprite name.
std::string Cell(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }
constexpr std::string_view kBuyPrefix = "Btn_";
// What of the list shows above the bottom bar.

void SetLabel(host::SceneGraph& scene, host::ObjRef w, const std::string& text) {
  // A widget that is missing or has no Label is passed over silently; SetSprite does the same.
  if (auto* l = scene.Get<host::Label>(w)) l->text = text;
}
void SetSprite(host::SceneGraph& scene, host::ObjRef w, const std::string& name) {
  if (auto* sp = scene.Get<host::Sprite>(w)) sp->spriteName = name;
}
std::string Column(const ExcelRow& row, std::string_view column) { return std::string(row.Get(column).value_or("")); }
}  // namespace

ShopCtrl::ShopCtrl(Runtime& rt) : ScreenController(rt, "Shop"), view_(rt.Get<ShopPanel>()) {}

ShopCtrl::~ShopCtrl() = default;

void ShopCtrl::Close() {}

std::string ShopCtrl::RowName(size_t i) { return "item_" + host::NumberText(static_cast<int64_t>(i)); }

void ShopCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Shop_Item = pb->GetGameObject("Shop_Item");
  // The panel still opens after this error, but InitPanel then returns without adding a row.
  if (view_.Shop_Item.IsNull()) HostRef().log.Error("data/panels/Shop.json: no row template \"Shop_Item\"");
  InitPanel();
  InitEventListener();
}

// Earlier cells are not removed, so this is meant to run once for each panel object; a second run
// would append another set of rows.
void ShopCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  if (view_.Shop_Item.IsNull() || view_.Grid_Shop.IsNull()) return;
  size_t i = 0;
  for (const ExcelRow* row : excel.GetExcel_RMBShopList()) {
    if (!row) continue;
    const std::string item = Column(*row, "Item");
    host::ObjRef cell = scene.Clone(view_.Shop_Item, view_.Grid_Shop);
    if (cell.IsNull()) continue;
    // The counter moves only after a successful clone, so the names run item_1, item_2 and so on
    // without gaps.
    scene.SetName(cell, RowName(++i));
    host::ObjRef btn = scene.FindChild(cell, "Btn");
    // The rename puts the item id where OnClick can read it. From here on the button must be
    // reached through btn, since the path "Btn" no longer fits.
    scene.SetName(btn, std::string(kBuyPrefix) + item);
    ListenClick(btn);
    SetLabel(scene, scene.FindChild(cell, "TitleBack/Titlename"), Bold(Cell(excel.GetExcel_GameProp(item, "ItemName"))));
    SetLabel(scene, scene.FindChild(cell, "TitleBack/TitleDesc"), Bold(Column(*row, "ItemDetails")));
    SetLabel(scene, scene.FindChild(btn, "Label"), Bold(Column(*row, "CostNum")));
    SetLabel(scene, scene.FindChild(cell, "Gift_Item/Label"), Bold(Column(*row, "ItemNum")));
    // CostCoin is itself an item id, so the currency's icon comes from the same item table as the
    // goods.
    SetSprite(scene, scene.FindChild(btn, "TitlePic"),
              Cell(excel.GetExcel_GameProp(Column(*row, "CostCoin"), "ItemIcon")));
    // Ranks outside 1 to 5 take the nearest frame.
    SetSprite(scene, scene.FindChild(cell, "Gift_Item"), WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(item, "ItemRank")));
    SetSprite(scene, scene.FindChild(cell, "Gift_Item/Sprite"), Cell(excel.GetExcel_GameProp(item, "ItemIcon")));
  }
  scene.Reposition(view_.Grid_Shop);
}

void ShopCtrl::InitEventListener() {
  ListenClick(view_.BtnBack_Shop);
  ListenClick(view_.Shop_BuyDiamonds);
}

void ShopCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "BtnBack_Shop") {
    rt_.Get<CtrlManager>().Open(CtrlName::Main);
    return;
  }
  if (name == "Shop_BuyDiamonds") {
    rt_.Data().PlayAudio("ui_button", widget);
    rt_.Get<CtrlManager>().Open(CtrlName::BuyDiamonds);
    return;
  }
  // "Btn_1001" splits into "Btn" and "1001". The two fixed buttons have returned before this
  // point.
  const auto fields = FormatTab(name, '_');
  if (fields.size() >= 2 && fields[0] == "Btn") {
    rt_.Data().PlayAudio("ui_button", widget);
    rt_.Get<SceneUIManager>().ShowBuyItem(ExcelId(fields[1]));
  }
}

}  // namespace game
