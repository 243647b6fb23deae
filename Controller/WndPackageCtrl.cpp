/*
 * Runs a three-tab item window: clones slots into three grids, fills them from the player data,
 * shows the selected slot's details and sends use requests. The same list methods feed both the
 * slot filling and ItemAt, which is what keeps slot n and item n in agreement. Each refresh ends
 * in AfterRefresh, which updates the detail pane for the selected tab. The tab, slot number and
 * selected object are shared through view_, and slot numbers count from 1. A use request changes
 * the player data only after SendUsePropOk has a successful reply.
 */
#include "Controller/WndPackageCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndPackagePanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kSlotPrefix = "Sp_ItemChild";
constexpr std::string_view kLockSlot = "Sp_ItemChild_Lock";
constexpr int64_t kRiceRoll = 500;
constexpr double kSelectedScale = 1.2;

// Maps the item's ItemRank to one of five frame sprites. A missing rank counts as 1 and others are
// clamped, so 0 gives Common_Quality_1 and 7 gives Common_Quality_5.
std::string Quality(const ExcelManager& x, int64_t id) {
  auto rank = x.GetExcel_GameProp(ExcelId(id), "ItemRank");
  const int64_t r = rank ? host::ToInt64(*rank) : 1;
  return "Common_Quality_" + host::NumberText(std::clamp<int64_t>(r, 1, 5));
}
}  // namespace

WndPackageCtrl::WndPackageCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndPackage)), view_(rt.Get<WndPackagePanel>()) {}

// ItemJump is a member coroutine that reaches the host through this object, so its routines must
// stop before the object goes.
WndPackageCtrl::~WndPackageCtrl() { rt_.Host().scheduler.StopOwner(this); }

// The order matters: InitAssetBundle looks up Sp_ItemChild through obj_, and InitPanel clones it
// for the slots.
void WndPackageCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndPackageCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) {
    view_.Sp_ItemChild = pb->GetGameObject("Sp_ItemChild");
    view_.Sp_GetItemInfo = pb->GetGameObject("Sp_GetItemInfo");
  }
  if (view_.Sp_ItemChild.IsNull())
    HostRef().log.Error("data/panels/WndPackage.json: no slot template \"Sp_ItemChild\"");
}

// ---------------------------------------------------------------- lists

std::vector<int64_t> WndPackageCtrl::IdleUnits() const { return rt_.Data().GetIdlePackage(); }

std::vector<std::pair<int64_t, double>> WndPackageCtrl::ResEntries() const {
  std::vector<std::pair<int64_t, double>> out;
  for (const ItemPtr& e : rt_.Data().GetItemByGroup(ItemGroupType::ResPackage))
    if (e) out.emplace_back(e->key.i64(), e->value.num());
  return out;
}

std::vector<std::pair<int64_t, double>> WndPackageCtrl::TowerEntries() const {
  std::vector<std::pair<int64_t, double>> out;
  const auto user = rt_.Data().UserData();
  // Without a user record the rice counts as 0 and gets no entry. When listed, it takes slot 1 and
  // moves the first tower item to slot 2.
  const double rice = user ? (*user)[UserGameData::RiceRoll].num() : 0;
  if (rice > 0) out.emplace_back(kRiceRoll, rice);
  for (const ItemPtr& e : rt_.Data().GetItemByGroup(ItemGroupType::TowerPackage))
    if (e) out.emplace_back(e->key.i64(), e->value.num());
  return out;
}

// ---------------------------------------------------------------- grids

host::ObjRef WndPackageCtrl::NewSlot(host::ObjRef grid, const std::string& name) {
  auto& scene = HostRef().scene;
  host::ObjRef slot = scene.Clone(view_.Sp_ItemChild, grid);
  if (slot.IsNull()) return slot;
  scene.SetName(slot, name);
  if (auto* sp = scene.Get<host::Sprite>(slot)) sp->enabled = false;
  scene.SetActive(scene.FindChild(slot, "Sp_Icon"), false);
  scene.SetActive(scene.FindChild(slot, "Sp_Lock"), false);
  scene.SetActive(scene.FindChild(slot, "Sp_NumBg"), false);
  scene.SetActive(scene.FindChild(slot, "Sp_None"), true);
  return slot;
}

// Slots are named Sp_ItemChild_1 up to count, and SelectItem reads the number back from the name,
// so name and position in the vector must stay in step. The lock slot, when asked for, goes last,
// where FillSlots and CreateLockItem expect it.
void WndPackageCtrl::CreateGrid(host::ObjRef grid, std::vector<host::ObjRef>& slots, size_t count, bool withLock) {
  auto& scene = HostRef().scene;
  for (size_t i = 1; i <= count; ++i)
    slots.push_back(NewSlot(grid, std::string(kSlotPrefix) + "_" + host::NumberText(static_cast<int64_t>(i))));
  if (withLock) {
    host::ObjRef lock = NewSlot(grid, std::string(kLockSlot));
    scene.SetActive(scene.FindChild(lock, "Sp_Lock"), true);
    ListenClick(lock);
    slots.push_back(lock);
  }
  scene.Reposition(grid);
}

void WndPackageCtrl::InitPanel() {
  const auto user = rt_.Data().UserData();
  const double limit = user ? (*user)[UserGameData::BackPackLimit].num() : 0;
  // Zero, a negative limit or no user record gives no numbered slots, leaving the lock slot alone;
  // the test also keeps a negative double away from the unsigned cast. Above 10000 the count is
  // capped.
  const size_t idle = limit > 0 ? static_cast<size_t>(std::min(limit, 10000.0)) : 0;
  CreateGrid(view_.Grid_IdlePackage, view_.IdleItemObjTab, idle, true);
  RefreshIdlePackageItem();
  CreateGrid(view_.Grid_ResPackage, view_.ResItemObjTab, kResSlots, false);
  for (host::ObjRef s : view_.ResItemObjTab) ListenClick(s);
  RefreshResPackageItem();
  CreateGrid(view_.Grid_TowerPackage, view_.TowerItemObjTab, kTowerSlots, false);
  RefreshTowerPackageItem();
}

void WndPackageCtrl::InitEventListener() {
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_Use);
  ListenClick(view_.Tab_IdlePackage);
  ListenClick(view_.Tab_ResPackage);
  ListenClick(view_.Tab_TowerPackage);
}

// Puts items[i] on slots[i] and gives slots past the end of the list their empty look, so a slot
// whose item went away is cleared. Items beyond the last slot are not shown: 23 stacks on 20 slots
// show the first 20.
void WndPackageCtrl::FillSlots(std::vector<host::ObjRef>& slots, const std::vector<std::pair<int64_t, double>>& items,
                               bool counts, bool skipLock) {
  auto& scene = HostRef().scene;
  const ExcelManager& x = rt_.Excel();
  // The lock slot is last, so leaving out one slot keeps its look; the empty test stops size() - 1
  // from wrapping around.
  const size_t n = skipLock && !slots.empty() ? slots.size() - 1 : slots.size();
  for (size_t i = 0; i < n; ++i) {
    host::ObjRef slot = slots[i];
    const bool filled = i < items.size();
    auto* frame = scene.Get<host::Sprite>(slot);
    if (frame) frame->enabled = filled;
    host::ObjRef icon = scene.FindChild(slot, "Sp_Icon");
    scene.SetActive(icon, filled);
    scene.SetActive(scene.FindChild(slot, "Sp_None"), !filled);
    scene.SetActive(scene.FindChild(slot, "Sp_Lock"), false);
    scene.SetActive(scene.FindChild(slot, "Sp_NumBg"), filled && counts);
    if (!filled) continue;
    const int64_t id = items[i].first;
    if (frame) frame->spriteName = Quality(x, id);
    if (auto* sp = scene.Get<host::Sprite>(icon))
      sp->spriteName = std::string(x.GetExcel_GameProp(ExcelId(id), "ItemIcon").value_or(""));
    if (counts)
      if (auto* l = scene.Get<host::Label>(scene.FindChild(slot, "Sp_NumBg/Lbl_Num")))
        l->text = Bold(ToBigNum(items[i].second));
    ListenClick(slot);
  }
}

void WndPackageCtrl::RefreshIdlePackageItem() {
  std::vector<std::pair<int64_t, double>> units;
  for (int64_t id : IdleUnits()) units.emplace_back(id, 1);
  FillSlots(view_.IdleItemObjTab, units, false, true);
  // The size includes the lock slot: 20 numbered slots plus the lock make 21, above kScrollAbove,
  // so scrolling is on; 15 plus the lock make 16 and it is off.
  if (auto* sv = HostRef().scene.Get<host::ScrollView>(view_.ScrollView_IdlePackage))
    sv->enabled = view_.IdleItemObjTab.size() > kScrollAbove;
  AfterRefresh(1, units.size(), view_.IdleItemObjTab);
}

void WndPackageCtrl::RefreshResPackageItem() {
  const auto entries = ResEntries();
  FillSlots(view_.ResItemObjTab, entries, true, false);
  if (auto* sv = HostRef().scene.Get<host::ScrollView>(view_.ScrollView_ResPackage)) sv->enabled = false;
  AfterRefresh(2, entries.size(), view_.ResItemObjTab);
}

void WndPackageCtrl::RefreshTowerPackageItem() {
  const auto entries = TowerEntries();
  FillSlots(view_.TowerItemObjTab, entries, true, false);
  AfterRefresh(3, entries.size(), view_.TowerItemObjTab);
}

// InitPanel refreshes all three grids, but only the selected tab may touch the detail pane, hence
// the early return. An empty list shows the empty-bag text; otherwise the remembered slot is
// selected again, which also reloads its details.
void WndPackageCtrl::AfterRefresh(int tab, size_t listed, const std::vector<host::ObjRef>& slots) {
  auto& scene = HostRef().scene;
  scene.Reposition(tab == 1 ? view_.Grid_IdlePackage : tab == 2 ? view_.Grid_ResPackage : view_.Grid_TowerPackage);
  if (view_.CurSelTabIndex != tab) return;
  if (listed == 0) {
    ShowEmpty();
    return;
  }
  const size_t n = view_.SelectItemIndex;
  if (n >= 1 && n <= slots.size()) SelectItem(slots[n - 1]);
}

// Numbering goes on from the slots left after the old lock is removed: with 20 left, the new ones
// are Sp_ItemChild_21 to Sp_ItemChild_25 and the lock follows. They stay empty until
// RefreshIdlePackageItem runs.
void WndPackageCtrl::CreateLockItem() {
  auto& scene = HostRef().scene;
  auto& slots = view_.IdleItemObjTab;
  if (!slots.empty()) {
    if (view_.CurSelItem == slots.back()) view_.CurSelItem = {};
    scene.Destroy(slots.back());
    slots.pop_back();
  }
  // k is fixed before the loop because slots grows with each push; a bound taken from slots.size()
  // would keep moving ahead of i.
  const size_t k = slots.size() + 1;
  for (size_t i = k; i < k + 5; ++i)
    slots.push_back(
        NewSlot(view_.Grid_IdlePackage, std::string(kSlotPrefix) + "_" + host::NumberText(static_cast<int64_t>(i))));
  host::ObjRef lock = NewSlot(view_.Grid_IdlePackage, std::string(kLockSlot));
  scene.SetActive(scene.FindChild(lock, "Sp_Lock"), true);
  ListenClick(lock);
  slots.push_back(lock);
  scene.Reposition(view_.Grid_IdlePackage);
}

// ---------------------------------------------------------------- selection and details

void WndPackageCtrl::SelectItem(host::ObjRef slot) {
  auto& scene = HostRef().scene;
  // The previous slot may have been destroyed since, so it is checked before its tween is removed
  // and its scale put back to 1.
  if (!view_.CurSelItem.IsNull() && scene.IsAlive(view_.CurSelItem)) {
    scene.RemoveTween(view_.CurSelItem, host::TweenKind::Scale);
    scene.SetLocalScale(view_.CurSelItem, {1, 1, 1});
  }
  view_.CurSelItem = slot;
  const std::string name = scene.GetName(slot).value_or("");
  const auto fields = FormatTab(name, '_');
  // Sp_ItemChild_7 splits into Sp, ItemChild and 7, giving index 7. A number that does not convert
  // to size_t gives 0, which ItemAt answers with no item; a name with fewer than three fields
  // gives 1.
  view_.SelectItemIndex = fields.size() >= 3 ? host::IntegerOf<size_t>(ReadNumber(fields[2])).value_or(0) : 1;
  ShowSelItemInfo(view_.SelectItemIndex);
  if (auto* t = scene.AddTween(slot, host::TweenKind::Scale)) {
    t->from = {1, 1, 1};
    t->to = {kSelectedScale, kSelectedScale, 1};
    t->duration = 0.1;
  }
}

// Reads the selected tab's list afresh on each call, so the answer follows the current player
// data. With four entries, n = 4 gives entries[3] and n = 5 gives {0, 0}.
std::pair<int64_t, double> WndPackageCtrl::ItemAt(size_t n) const {
  if (n == 0) return {0, 0};
  if (view_.CurSelTabIndex == 1) {
    const auto units = IdleUnits();
    return n <= units.size() ? std::pair<int64_t, double>{units[n - 1], 1} : std::pair<int64_t, double>{0, 0};
  }
  const auto entries = view_.CurSelTabIndex == 2 ? ResEntries() : TowerEntries();
  return n <= entries.size() ? entries[n - 1] : std::pair<int64_t, double>{0, 0};
}

void WndPackageCtrl::ShowSelItemInfo(size_t n) {
  auto& scene = HostRef().scene;
  const ExcelManager& x = rt_.Excel();
  const auto [id, count] = ItemAt(n);
  auto* frame = scene.Get<host::Sprite>(view_.Sp_SelItem);
  auto* icon = scene.Get<host::Sprite>(view_.Sp_SelIcon);
  auto* name = scene.Get<host::Label>(view_.Lbl_ItemName);
  auto* text = scene.Get<host::Label>(view_.Lbl_ItemDestails);
  if (id == 0) {
    if (icon) icon->spriteName.clear();
    if (name) name->text.clear();
    if (text) text->text.clear();
    scene.SetActive(view_.Btn_Use, false);
    return;
  }
  const ExcelId key(id);
  if (frame && x.GetExcel_GameProp(key, "ItemRank")) frame->spriteName = Quality(x, id);
  if (icon) icon->spriteName = std::string(x.GetExcel_GameProp(key, "ItemIcon").value_or(""));
  if (name) {
    auto itemName = x.GetExcel_GameProp(key, "ItemName");
    name->text = !itemName                   ? std::string()
                 : view_.CurSelTabIndex == 1 ? Bold(*itemName)
                                             : Bold(std::string(*itemName) + "x" + ToBigNum(count));
  }
  if (text) text->text = Bold(x.GetExcel_GameProp(key, "TIPS").value_or(""));
  // Use shows only for an item whose Uselimit is exactly "1"; a missing value hides it.
  scene.SetActive(view_.Btn_Use, x.GetExcel_GameProp(key, "Uselimit").value_or("") == "1");
}

// Used when the selected tab lists nothing. The old slot's scale is put back before CurSelItem is
// cleared, since SelectItem could not find it afterwards.
void WndPackageCtrl::ShowEmpty() {
  auto& scene = HostRef().scene;
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_SelItem)) sp->spriteName = "Common_Quality_0";
  if (auto* sp = scene.Get<host::Sprite>(view_.Sp_SelIcon)) sp->spriteName.clear();
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemName)) l->text.clear();
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemDestails)) l->text = Bold(kEmptyBag);
  scene.SetActive(view_.Btn_Use, false);
  if (!view_.CurSelItem.IsNull() && scene.IsAlive(view_.CurSelItem)) {
    scene.RemoveTween(view_.CurSelItem, host::TweenKind::Scale);
    scene.SetLocalScale(view_.CurSelItem, {1, 1, 1});
  }
  view_.CurSelItem = {};
}

// ---------------------------------------------------------------- clicks

void WndPackageCtrl::SelectTab(int tab) {
  auto& scene = HostRef().scene;
  // The tab and index must be set before the refresh: AfterRefresh skips the detail pane for a tab
  // that is not selected, and otherwise selects slot SelectItemIndex, here the first.
  view_.CurSelTabIndex = tab;
  view_.SelectItemIndex = 1;
  // Only the selected tab's grid is on show; all three stay filled.
  scene.SetActive(view_.ScrollView_IdlePackage, tab == 1);
  scene.SetActive(view_.ScrollView_ResPackage, tab == 2);
  scene.SetActive(view_.ScrollView_TowerPackage, tab == 3);
  if (tab == 1)
    RefreshIdlePackageItem();
  else if (tab == 2)
    RefreshResPackageItem();
  else
    RefreshTowerPackageItem();
}

// Dispatches on the widget's object name. The lock slot's name also starts with kSlotPrefix, so
// its test has to come before the prefix test, or the lock would be selected as an item.
void WndPackageCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Close") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  } else if (name == "Btn_Use") {
    rt_.Data().PlayAudio("ui_button", widget);
    const int64_t id = ItemAt(view_.SelectItemIndex).first;
    if (id == 0) return;
    if (view_.CurSelTabIndex == 3)
      rt_.Get<SceneUIManager>().ShowUseItem(ExcelId(id));
    else
      SendUseProp();
  } else if (name == "Tab_IdlePackage" || name == "Tab_ResPackage" || name == "Tab_TowerPackage") {
    rt_.Data().PlayAudio("ui_button", widget);
    SelectTab(name == "Tab_IdlePackage" ? 1 : name == "Tab_ResPackage" ? 2 : 3);
  } else if (name == kLockSlot) {
    rt_.Get<CtrlManager>().Open(CtrlName::WndPackageExpand);
  } else if (name.starts_with(kSlotPrefix)) {
    SelectItem(widget);
  }
}

// ---------------------------------------------------------------- use

void WndPackageCtrl::SendUseProp() {
  auto& data = rt_.Data();
  const int64_t id = ItemAt(view_.SelectItemIndex).first;
  // A reel adds a monster on success, so a full roster is turned down before asking the server: 50
  // owned with a HeroLimit of 50 is refused, 49 goes through. A missing user record is refused
  // too.
  if (IsReelId(id)) {
    const auto monsters = data.Monsters();
    const auto user = data.UserData();
    const double owned = monsters ? static_cast<double>(monsters->size()) : 0;
    if (!user || owned >= (*user)[UserGameData::HeroLimit].num()) {
      rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::HERO_LIMIT_REACHED);
      return;
    }
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // The reply is about this item, whatever is selected by the time it comes.
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_UseProp, {{"userID", uid}, {"prop", host::NumberText(id)}, {"num", "1"}},
      {obj_, ButtonGuard("Btn_Use", obj_)}, [this, id](const BoundReply& r) { SendUsePropOk(r, id); });
}

// The player data is updated even if the window has gone by the time the reply comes; the refresh
// and the jump effect need it alive.
void WndPackageCtrl::SendUsePropOk(const BoundReply& r, int64_t itemId) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, NetConst::USE_PROP, "WndPackageCtrl.SendUsePropOk");
  if (!root) return;
  auto& ui = rt_.Get<SceneUIManager>();
  auto& data = rt_.Data();
  data.SetGameItem(Value(itemId), Value(-1));
  data.SendAnalytics(Value(itemId), Value(-1), "使用道具");
  const bool alive = r.ScreenAlive();
  if (alive) {
    const size_t held = view_.CurSelTabIndex == 1 ? IdleUnits().size() : ResEntries().size();
    // The used unit is already off the lists here. Using up entry 5 of 5 leaves 4, so the index
    // steps back to 4, and it never drops below 1. This must come before the refresh, which
    // selects that slot again.
    if (view_.SelectItemIndex > 1 && view_.SelectItemIndex > held) --view_.SelectItemIndex;
    if (view_.CurSelTabIndex == 1)
      RefreshIdlePackageItem();
    else
      RefreshResPackageItem();
  }
  if (IsExpBookId(itemId) || IsGoldBookId(itemId)) {
    const bool exp = IsExpBookId(itemId);
    const double t = ReadNumber(rt_.Excel().GetExcel_PropUse(ExcelId(itemId), "TransNum").value_or(""));
    if (alive) GetItemJump(exp, t);
    if (auto user = data.UserData()) {
      const size_t field = exp ? UserGameData::Experience : UserGameData::Gold;
      // SetExperience and SetGold get the new total, not the gain: 1200 gold plus 500 passes 1700.
      // SetGameItem above gets the change of -1 instead.
      const Value next((*user)[field].num() + t);
      if (exp)
        data.SetExperience(next);
      else
        data.SetGold(next);
    }
    data.SendAnalytics(Value(exp ? 100 : 200), Value(t), exp ? "使用经验书" : "使用金币书");
  } else if (IsReelId(itemId)) {
    // The server's reply names the monster in "role". It is added to the player data before the
    // reveal, so it is kept even when the screen is no longer current; a null result ends the
    // handling.
    const std::string role = h.json.GetJsonRootString(*root, "role").value_or("");
    MonsterPtr m = data.AddUserMonster(role);
    if (!m) return;
    if (r.ScreenCurrent()) ui.ShowMonsterReveal({m});
  }
}

void WndPackageCtrl::GetItemJump(bool experience, double amount) {
  auto& scene = HostRef().scene;
  host::ObjRef marker = scene.Clone(view_.Sp_GetItemInfo, view_.Pnl_GetItem);
  if (marker.IsNull()) return;
  if (auto* sp = scene.Get<host::Sprite>(marker)) sp->spriteName = experience ? "Common_E" : "Common_Gold";
  if (auto* l = scene.Get<host::Label>(scene.FindChild(marker, "Lbl_Num")))
    l->text = amount > 0 ? Bold("+" + host::NumberText(amount)) : Bold(amount);
  // Owning the routine by this lets Close and the destructor stop it; the alive test follows the
  // marker, captured by value because the test outlives this call.
  host::RoutineOptions o;
  o.owner = this;
  o.alive = [this, marker] { return HostRef().scene.IsAlive(marker); };
  o.name = "WndPackageCtrl.GetItemJump";
  HostRef().scheduler.StartRoutine(ItemJump(marker), std::move(o));
}

// Grows the marker to double size and back over 0.2 seconds, then lifts it by 50 while it fades
// over 0.5, and destroys it after about 0.7 in all. The waits match the tween durations, so change
// them together.
host::Routine WndPackageCtrl::ItemJump(host::ObjRef marker) {
  auto& scene = HostRef().scene;
  if (auto* t = scene.AddTween(marker, host::TweenKind::Scale)) {
    t->from = {1, 1, 1};
    t->to = {2, 2, 1};
    t->duration = 0.1;
  }
  co_await host::WaitSeconds{0.1};
  scene.PlayReverse(marker, host::TweenKind::Scale);
  co_await host::WaitSeconds{0.1};
  const host::Vec3 at = scene.LocalPosition(marker).value_or(host::Vec3{});
  if (auto* t = scene.AddTween(marker, host::TweenKind::Position)) {
    t->from = at;
    t->to = {at.x, at.y + 50, at.z};
    t->duration = 0.5;
  }
  if (auto* t = scene.AddTween(marker, host::TweenKind::Alpha)) {
    t->fromAlpha = 1;
    t->toAlpha = 0;
    t->duration = 0.5;
  }
  co_await host::WaitSeconds{0.5};
  scene.Destroy(marker);
}

void WndPackageCtrl::Close() { HostRef().scheduler.StopOwner(this); }

}  // namespace game
