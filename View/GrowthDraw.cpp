/*
 * Draws the cost rows, monster faces and stars of the growth screens from the config tables and
 * the player's data. ShowCostItem writes the item id into each icon's name and PressCostIcon reads
 * it back from there, so both depend on the same prefix. CheckCostsOrTip tests such a cost row
 * through Growth::CheckItems and reports the item that blocks it.
 */
#include "View/GrowthDraw.h"

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game::GrowthDraw {

namespace {
constexpr std::string_view kCostPrefix = "Sp_ItemBg";
constexpr std::string_view kCostNamePrefix = "Sp_ItemBg_";
constexpr std::string_view kGreen = "[AFE32A]";
constexpr std::string_view kRed = "[E83C1A]";
using Growth::TextOf;
}  // namespace

std::string CostColour(std::string_view text, bool met) {
  return std::string(met ? kGreen : kRed) + std::string(text) + "[-]";
}

void SetLabel(host::SceneGraph& scene, host::ObjRef widget, std::string_view text) {
  if (auto* l = scene.Get<host::Label>(widget)) l->text = Bold(text);
}

void SetSprite(host::SceneGraph& scene, host::ObjRef widget, std::string_view sprite) {
  if (auto* s = scene.Get<host::Sprite>(widget)) s->spriteName = std::string(sprite);
}

void DrawFace(Runtime& rt, const Face& face, const Value& monsterId) {
  auto& scene = rt.Host().scene;
  const auto& excel = rt.Excel();
  const ExcelId id(monsterId.text());
  SetSprite(scene, face.frame, WndGetRewardCtrl::QualitySprite(excel.GetExcel_role(id, "Quality")));
  SetSprite(scene, face.icon, TextOf(excel.GetExcel_role(id, "MonsterIcon")));
  // The flash flag is compared as a number, the evolution flag below as the exact text "1".
  if (!face.flash.IsNull()) scene.SetActive(face.flash, Value(TextOf(excel.GetExcel_role(id, "MonsterFlash"))).NumEquals(Value(1)));
  if (!face.evolution.IsNull()) scene.SetActive(face.evolution, TextOf(excel.GetExcel_role(id, "Evolution")) == "1");
}

void DrawStars(host::SceneGraph& scene, host::ObjRef grid, int64_t cls) {
  // A class of 0 or less paints nothing, and steps above Max_ClassLevel are cut off. Slots beyond
  // the class keep the sprite they had.
  for (int64_t k = 1; k <= cls && k <= Max_ClassLevel; ++k) {
    // Steps above 5 start again at the first slot and paint over it: step 6 gives (6 - 1) % 5 + 1
    // = 1, so slot 1 changes to the second sprite.
    host::ObjRef slot = scene.FindChild(grid, "Sp_Star_" + host::NumberText((k - 1) % 5 + 1));
    SetSprite(scene, slot, k <= 5 ? "Common_Star_1" : "Common_Star_2");
  }
}

void ShowCostItem(Runtime& rt, host::ObjRef grid, host::ObjRef tmpl, const Growth::CostList& costs,
                  const std::function<void(host::ObjRef)>& listen, CostIconParts parts) {
  auto& scene = rt.Host().scene;
  if (!scene.IsAlive(grid) || tmpl.IsNull()) return;
  // The old icons go before the check for an empty cost, so a row without costs leaves an empty
  // grid.
  for (host::ObjRef c : scene.Children(grid)) scene.Destroy(c);
  if (costs.ids.empty() || costs.counts.empty()) return;
  const auto& excel = rt.Excel();
  auto& data = rt.Data();
  auto player = data.UserData();
  const double gold = player ? (*player)[UserGameData::Gold].num() : 0;
  for (size_t i = 0; i < costs.ids.size(); ++i) {
    const std::string& id = costs.ids[i];
    // A count that cannot be read is drawn as 0; blocking such a row is left to CheckCostsOrTip.
    const double need = Growth::CountAt(costs, i).value_or(0);
    host::ObjRef cell = scene.Clone(tmpl, grid);
    if (cell.IsNull()) continue;
    scene.SetName(cell, std::string(kCostNamePrefix) + id);
    if (listen) listen(cell);
    SetSprite(scene, cell, WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(id, "ItemRank")));
    SetSprite(scene, scene.FindChild(cell, parts.icon), TextOf(excel.GetExcel_GameProp(id, "ItemIcon")));
    std::string text;
    // Gold is held in the user record and not among the items, so it is compared with the balance
    // read above. Any other item shows both amounts: 3 held of 5 needed gives a red "3/5".
    if (ReadNumber(id) == Item_Gold) {
      text = CostColour(ToBigNum(need), gold >= need);
    } else {
      const double held = data.GetGameItem(Value(id));
      text = CostColour(host::NumberText(held) + "/" + host::NumberText(need), held >= need);
    }
    SetLabel(scene, scene.FindChild(cell, parts.count), text);
  }
  scene.Reposition(grid);
}

bool CheckCostsOrTip(Runtime& rt, const Growth::CostList& costs, std::string_view who) {
  const Growth::CostCheck check = Growth::CheckItems(rt.Data(), costs);
  // A malformed row is a data error, so it goes to the log and the player sees no tip.
  if (check.kind == Growth::CostCheck::BadRow) {
    rt.Host().log.Error(std::string(who) + ": 道具和数量不匹配 (item " + check.id + ")");
    return false;
  }
  if (check.kind == Growth::CostCheck::Short) {
    rt.Get<SceneUIManager>().ShowMsgFormatInfo(MsgCode::C_ITEM_NOT_ENOUGH,
                                               {TextOf(rt.Excel().GetExcel_GameProp(ExcelId(check.id), "ItemName"))});
    return false;
  }
  return true;
}

void PressCostIcon(Runtime& rt, host::ObjRef widget, bool pressed, host::ObjRef& tooltip) {
  auto& scene = rt.Host().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (!name.starts_with(kCostPrefix)) return;
  if (pressed) {
    // "Sp_ItemBg_1001" gives "1001". The length check covers a bare "Sp_ItemBg", which passes the
    // prefix test above but is shorter than the cut, where substr would throw; its id is empty.
    const std::string id = name.size() > kCostNamePrefix.size() ? name.substr(kCostNamePrefix.size()) : std::string();
    tooltip = rt.Get<SceneUIManager>().ShowItemDescribe(widget, id);
  } else if (!tooltip.IsNull()) {
    scene.DestroyAfter(tooltip, 0.1);
    // The handle is dropped at once although the object lives on for 0.1 s, so a second release
    // does not schedule it again.
    tooltip = {};
  }
}

}  // namespace game::GrowthDraw
