/*
 * Lets a count of one held item be chosen and sends it as a single use request. Creating the
 * window starts a repeat timer, counts the stock into maxNum_ and fills the labels. Clicks and
 * timer ticks both move the shared stepper, and the count is redrawn when the stepper reports a
 * change. Confirming passes the item and count through SendUseProp to SendUsePropOk, which books
 * the use locally, hands out what it yields, refreshes open package windows and exits.
 */
#include "Controller/WndBatchUseCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/TowerMainCtrl.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Controller/WndPackageCtrl.h"
#include "Controller/WndTowerPackageCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/TowerRules.h"
#include "Logic/TowerWindows.h"
#include "View/TowerMainPanel.h"
#include "View/WndBatchUsePanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

WndBatchUseCtrl::WndBatchUseCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndBatchUse)), view_(rt.Get<WndBatchUsePanel>()) {}

// The timer's callback captures this, so it has to stop before the controller goes away.
WndBatchUseCtrl::~WndBatchUseCtrl() { timer_.Stop(); }

void WndBatchUseCtrl::Awake() {
  view_.Requested();
  ScreenController::Awake();
}

void WndBatchUseCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  // A second creation would otherwise replace a timer that is still running for the previous
  // window.
  timer_.Stop();
  timer_ = HostRef().scheduler.CreateTimer(
      0.1, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  InitPanel();
  InitEventListener();
}

void WndBatchUseCtrl::InitPanel() {
  // CountMaxUseNum leaves the number alone for an id that is neither a box nor a rice roll, so
  // without this reset such an item would show the previous item's stock.
  maxNum_ = 0;
  const bool hasItem = ReadNumber(view_.Shown().itemId) != 0;
  // Counting comes before the bounds are set and before ShowItemInfo, since both read maxNum_.
  // Holding 7 gives an upper bound of 7, holding 0 still gives 1.
  if (hasItem) CountMaxUseNum();
  // The count starts at 1 whatever is held; plus stops at the number held.
  stepper_.SetBounds(0, std::max<int64_t>(maxNum_, 1), 1);
  ShowBuyNum();
  if (hasItem) ShowItemInfo();
}

// Boxes are counted in the item data, rice rolls in a field of the user record. A count that is
// not a whole number, a missing user record or a negative number all end as 0.
void WndBatchUseCtrl::CountMaxUseNum() {
  const int64_t id = host::ToInt64(view_.Shown().itemId);
  if (IsMagicBoxId(id)) {
    maxNum_ = host::IntegerOf<int64_t>(rt_.Data().GetGameItem(Value(id))).value_or(0);
  } else if (id == RICEROLL_ID) {
    const auto user = rt_.Data().UserData();
    maxNum_ = user ? (*user)[UserGameData::RiceRoll].i64() : 0;
  }
  maxNum_ = std::max<int64_t>(maxNum_, 0);
}

void WndBatchUseCtrl::ShowItemInfo() {
  auto& scene = HostRef().scene;
  const ExcelManager& x = rt_.Excel();
  const ExcelId key(ReadNumber(view_.Shown().itemId));
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemName)) l->text = Bold(x.GetExcel_GameProp(key, "ItemName").value_or(""));
  if (auto* s = scene.Get<host::Sprite>(view_.Sp_ItemBg))
    s->spriteName = WndGetRewardCtrl::QualitySprite(x.GetExcel_GameProp(key, "ItemRank"));
  if (auto* s = scene.Get<host::Sprite>(view_.Sp_ItemIcon))
    s->spriteName = std::string(x.GetExcel_GameProp(key, "ItemIcon").value_or(""));
  if (auto* l = scene.Get<host::Label>(view_.Lbl_AllNum)) l->text = Bold(maxNum_);
}

void WndBatchUseCtrl::ShowBuyNum() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_Num)) l->text = Bold(stepper_.Value());
}

void WndBatchUseCtrl::InitEventListener() {
  ListenClick(view_.Btn_Cancel);
  ListenClick(view_.Btn_Ture);
  ListenClick(view_.Btn_Sub);
  ListenClick(view_.Btn_Add);
  ListenPress(view_.Btn_Sub);
  ListenPress(view_.Btn_Add);
}

// Runs on each timer tick and turns a held button into repeated steps. A held minus passes the
// check below, so it can still bring the count down at the limit.
void WndBatchUseCtrl::TimerUpdate() {
  // Held plus repeats only up to the number held.
  if (stepper_.Held() > 0 && stepper_.Value() >= maxNum_) return;
  if (stepper_.Tick()) ShowBuyNum();
}

void WndBatchUseCtrl::OnPress(host::ObjRef widget, bool pressed) {
  stepper_.PressButton(HostRef().scene.GetName(widget).value_or(""), pressed);
}

void WndBatchUseCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (name == "Btn_Sub" || name == "Btn_Add") {
    // The stepper's own bound is at least 1, so with nothing held it would still let plus go from
    // 0 to 1. This check against maxNum_ prevents that.
    if (name == "Btn_Add" && stepper_.Value() >= maxNum_) return;
    if (stepper_.Step(name == "Btn_Sub" ? -1 : 1)) ShowBuyNum();
  } else if (name == "Btn_Cancel") {
    ui.ExitWndPanel(obj_);
  } else if (name == "Btn_Ture") {
    // A count of 0 has nothing to send, so confirm then acts like cancel.
    if (stepper_.Value() > 0)
      SendUseProp();
    else
      ui.ExitWndPanel(obj_);
  }
}

void WndBatchUseCtrl::SendUseProp() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The reply is about this item and this count, whatever the window shows by then.
  const int64_t id = host::ToInt64(view_.Shown().itemId);
  const int64_t n = stepper_.Value();
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_UseProp,
      {{"userID", uid}, {"prop", host::NumberText(id)}, {"num", host::NumberText(n)}},
      {obj_, ButtonGuard("Btn_Ture", obj_)}, [this, id, n](const BoundReply& r) { SendUsePropOk(r, id, n); });
}

void WndBatchUseCtrl::SendUsePropOk(const BoundReply& r, int64_t itemId, int64_t n) {
  auto root = SucceededReply(rt_, r, NetConst::USE_PROP, "WndBatchUseCtrl.SendUsePropOk");
  if (!root) return;
  auto& h = HostRef();
  auto& ui = rt_.Get<SceneUIManager>();
  auto& data = rt_.Data();
  // The use is booked as a negative change: using 3 adds -3 to the held count.
  data.SetGameItem(Value(itemId), Value(-n));
  data.SendAnalytics(Value(itemId), Value(-n), "使用道具");
  if (IsMagicBoxId(itemId)) {
    const std::string ids = h.json.GetJsonRootString(*root, "ID").value_or("");
    const std::string nums = h.json.GetJsonRootString(*root, "num").value_or("");
    // The two lists pair up by position: ids "5;9" with numbers "2;1" mean two of item 5 and one
    // of item 9. An id without a number counts as 0.
    const auto idList = FormatTab(ids, ';');
    const auto numList = FormatTab(nums, ';');
    // The drop list files the tower stones on its OK; without it they are filed here.
    const bool dropList = r.ScreenCurrent() && rt_.Get<CtrlManager>().GetCtrl(CtrlName::WndTowerExplore);
    for (size_t i = 0; i < idList.size(); ++i) {
      const int64_t id = Value(idList[i]).i64();
      // Booking the stones here as well would count them twice.
      if (dropList && IsTowerStone(id)) continue;
      const Value count(i < numList.size() ? numList[i] : std::string("0"));
      data.SetGameItem(Value(id), count);
      data.SendAnalytics(Value(id), count, "使用道具");
    }
    if (dropList) {
      // The window is opened first because the lists are set on the object that ExploreWindow
      // returns. It gets the full texts, including the stones skipped above.
      rt_.Get<CtrlManager>().Open(CtrlName::WndTowerExplore);
      if (auto* w = rt_.Get<TowerWindows>().ExploreWindow()) {
        w->SetItemIDTab(ids);
        w->SetItemNumTab(nums);
      }
    }
  } else if (itemId == RICEROLL_ID &&
             h.scene.GetName(ui.GetCurOpenPanel()).value_or("") == SceneUIManager::TowerMainPanel) {
    auto& tower = rt_.Get<TowerMainPanel>();
    // The stamina gained is the count times the item's TransNum: 4 rolls at 20 add 80.
    tower.CurVit += n * host::ToInt64(rt_.Excel().GetExcel_PropUse(ExcelId(itemId), "TransNum").value_or(""));
    rt_.Get<TowerMainCtrl>().ShowVitInfo();
  }
  // The package windows are redrawn after the item data has changed, so they show the new counts.
  if (!h.scene.Find(SceneUIManager::WndTowerPackagePanel).IsNull())
    rt_.Get<WndTowerPackageCtrl>().RefreshTowerPackageItem();
  if (!h.scene.Find(SceneUIManager::WndPackagePanel).IsNull()) rt_.Get<WndPackageCtrl>().RefreshTowerPackageItem();
  // Exits the window that sent the request, which need not be the one obj_ holds by now.
  if (r.ScreenAlive()) ui.ExitWndPanel(r.Screen());
}

// Releasing the stepper drops a button still held at closing, so the hold does not carry over to
// the next opening.
void WndBatchUseCtrl::Close() {
  timer_.Stop();
  stepper_.Release();
}

}  // namespace game
