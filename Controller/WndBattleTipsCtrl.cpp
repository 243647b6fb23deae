/*
 * Builds a preview of a stage boss fight from the table rows of the idle point's stage. OnCreate
 * fetches the reward cell template and then calls ShowBossInfo, which fills the labels and clones
 * one cell per reward. Each cell's object name carries its item id, and OnPress reads the id back
 * from that name to show the tooltip. Confirming in OnClick closes the window and opens the
 * battle.
 */
#include "Controller/WndBattleTipsCtrl.h"

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/BattleHooks.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/BattlePanel.h"
#include "View/WndBattleTipsPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kCellPrefix = "Sp_ItemBg";
// The part after this prefix is the item id: "Sp_ItemBg_105" gives "105".
constexpr std::string_view kCellNamePrefix = "Sp_ItemBg_";

// A widget that is missing or has no label is skipped without an error.
void SetLabel(host::SceneGraph& scene, host::ObjRef w, const std::string& text) {
  if (auto* l = scene.Get<host::Label>(w)) l->text = text;
}
}  // namespace

WndBattleTipsCtrl::WndBattleTipsCtrl(Runtime& rt)
    : ScreenController(rt, "WndBattleTips"), view_(rt.Get<WndBattleTipsPanel>()) {}

void WndBattleTipsCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  // The template must be in place before ShowBossInfo, which clones it for the rewards.
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Sp_ItemBg = pb->GetGameObject("Sp_ItemBg");
  if (view_.Sp_ItemBg.IsNull())
    HostRef().log.Error("data/panels/WndBattleTips.json: no reward cell template \"Sp_ItemBg\" in WndBattleTipsPanel");
  ShowBossInfo();
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_Ture);
}

void WndBattleTipsCtrl::ShowBossInfo() {
  auto& h = HostRef();
  auto& scene = h.scene;
  const auto& excel = rt_.Excel();
  const std::string stage = view_.m_CurIdlePonit ? (*view_.m_CurIdlePonit)[CurIdlePonit::WarID].text() : "";
  // Turns a missing table cell into empty text, so the lookups below need no checks of their own.
  auto textOf = [](std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); };
  const auto position = excel.GetExcel_Embattle(stage, "Position");
  // A missing row is logged but does not stop the drawing; the fields that depend on it get empty
  // text.
  if (!position) h.log.Error("WndBattleTips: stage \"" + stage + "\" has no row in Excel_Embattle");

  const auto lineUp = FormatTab(textOf(position), ';');
  // The first entry of the line-up is taken as the boss: "31;12;12" gives "31".
  const std::string boss = lineUp.empty() ? std::string() : lineUp.front();
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_MonsterIcon))
    sp->spriteName = WndGetRewardCtrl::QualitySprite(excel.GetExcel_role(boss, "Quality"));
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_Icon)) sp->spriteName = textOf(excel.GetExcel_role(boss, "MonsterIcon"));
  scene.SetActive(view_.Sp_FlashGold, Value(textOf(excel.GetExcel_role(boss, "MonsterFlash"))).NumEquals(Value(1)));

  SetLabel(scene, view_.Lbl_Name, Bold(textOf(excel.GetExcel_Embattle(stage, "Name"))));
  SetLabel(scene, view_.Lbl_BattlePower, Bold(textOf(excel.GetExcel_Embattle(stage, "HP"))));

  // Stars are switched on but not off here, so the prefab has to supply them hidden. A difficulty
  // of 3 turns on Sp_Diff_01 to Sp_Diff_03, and a star that is not found is skipped.
  const int64_t stars = Value(textOf(excel.GetExcel_battle(stage, "Difficult"))).i64();
  for (int64_t i = 1; i <= stars; ++i) {
    host::ObjRef star = scene.FindChild(view_.Grid_DiffStar, "Sp_Diff_0" + host::NumberText(i));
    if (!star.IsNull()) scene.SetActive(star, true);
  }
  SetLabel(scene, view_.Lbl_Specialty, Bold(textOf(excel.GetExcel_battle(stage, "Strength"))));
  SetLabel(scene, view_.Lbl_Weakness, Bold(textOf(excel.GetExcel_battle(stage, "Weekness"))));

  // Without a template or a grid the rewards are left out, while everything above is already
  // drawn.
  if (view_.Sp_ItemBg.IsNull() || view_.Grid_Reward.IsNull()) return;
  const auto ids = FormatTab(textOf(excel.GetExcel_battle(stage, "Rewardtype")), ';');
  const auto counts = FormatTab(textOf(excel.GetExcel_battle(stage, "RewardNum")), ';');
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    // Skipping an entry still advances i, so the remaining ids keep their own counts: with ids
    // "null;7" and counts "1;4", item 7 gets 4.
    if (id == "null" || Value(id).num() == 0) continue;
    host::ObjRef cell = scene.Clone(view_.Sp_ItemBg, view_.Grid_Reward);
    if (cell.IsNull()) continue;
    // OnPress depends on this name to find the item, so the format must match kCellNamePrefix.
    scene.SetName(cell, std::string(kCellNamePrefix) + id);
    ListenPress(cell);
    if (auto* sp = scene.Get<host::Sprite>(cell))
      sp->spriteName = WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(id, "ItemRank"));
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(cell, "Sp_Icon")))
      sp->spriteName = textOf(excel.GetExcel_GameProp(id, "ItemIcon"));
    const std::string count = i < counts.size() ? counts[i] : "0";
    const int64_t n = Value(id).i64();
    // Gold and experience amounts go through ToBigNum; other counts are shown as they stand in the
    // table.
    const bool shorten = n == Item_Gold || n == Item_Experience;
    SetLabel(scene, scene.FindChild(cell, "Lbl_Num"), Bold(shorten ? ToBigNum(std::string_view(count)) : count));
  }
  // The grid is laid out once, after the last cell has been added.
  scene.Reposition(view_.Grid_Reward);
}

void WndBattleTipsCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (name == "Btn_Close") {
    ui.ExitWndPanel(obj_);
  } else if (name == "Btn_Ture") {
    rt_.Get<BattleHooks>().Idle().ClearMonsterBundleTab();
    ui.ExitWndPanel(obj_);
    rt_.Get<CtrlManager>().Open(CtrlName::Battle);
    // The state is set after Open, on the battle panel that the call above was asked to bring up.
    rt_.Get<BattlePanel>().SetBattleState(BattleStateType::OneFight);
  }
}

void WndBattleTipsCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  // Press events from widgets that are not reward cells are ignored, releases included.
  if (name.compare(0, kCellPrefix.size(), kCellPrefix) != 0) return;
  if (pressed) {
    // A cell name without the underscore and an id yields an empty id instead of an out-of-range
    // substr.
    const std::string id = name.size() > kCellNamePrefix.size() ? name.substr(kCellNamePrefix.size()) : std::string();
    view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, id);
  } else if (!view_.ItemDescObj.IsNull()) {
    scene.DestroyAfter(view_.ItemDescObj, 0.1);
    // Clearing the reference keeps a second release from destroying the same tooltip again.
    view_.ItemDescObj = {};
  }
}

}  // namespace game
