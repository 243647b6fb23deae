/*
 * Runs a purchase window for several units of one diamond-shop item. Opening it starts a repeating
 * timer, loads the item's offer and sets the stepper's bounds from the player's diamonds. Button
 * clicks and timer ticks both move the stepper, and the count and cost labels are then redrawn
 * from it. Confirming sends a request that carries copies of the item, count and offer, and a
 * successful reply books the goods and the diamonds, calls the opener back and closes the window.
 */
#include "Controller/WndBatchBuyCtrl.h"

#include <cmath>

#include "Common/NetConst.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "View/WndBatchBuyPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {
// Compared with an offer's costCoin, and also passed as the item id when the spent diamonds are
// reported to analytics.
constexpr int64_t kDiamond = 300;
constexpr std::string_view kSuccessTip = "10012";

// A missing cell, zero, a negative, NaN or anything from 9e15 up becomes 0, so callers can test
// for a usable number with > 0. Below that limit a double still holds whole numbers exactly.
int64_t WholeOf(ExcelManager::Value v) {
  if (!v) return 0;
  const double d = ReadNumber(*v);
  return d > 0 && d < 9e15 ? host::IntegerOf<int64_t>(d).value_or(0) : 0;
}
}  // namespace

WndBatchBuyCtrl::WndBatchBuyCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndBatchBuy)), view_(rt.Get<WndBatchBuyPanel>()) {}

// The timer's callback captures this, so it must not outlive the object.
WndBatchBuyCtrl::~WndBatchBuyCtrl() { timer_.Stop(); }

void WndBatchBuyCtrl::Awake() {
  view_.Requested();
  ScreenController::Awake();
}

WndBatchBuyCtrl::Offer WndBatchBuyCtrl::OfferOf(const Runtime& rt, const std::string& itemId) {
  Offer o;
  const ExcelManager& x = rt.Excel();
  // The shop is keyed by row; the item is looked up as a number, so "650" and 650 find the same row.
  const double n = ReadNumber(itemId);
  // Item text that gives no positive finite number returns the default offer before any table
  // lookup.
  if (!std::isfinite(n) || n <= 0) return o;
  const ExcelId key(n);
  if (auto id = x.GetExcel_RMBShop(key, "Id")) o.id = std::string(*id);
  o.costCoin = WholeOf(x.GetExcel_RMBShop(key, "CostCoin"));
  o.costNum = WholeOf(x.GetExcel_RMBShop(key, "CostNum"));
  o.itemNum = WholeOf(x.GetExcel_RMBShop(key, "ItemNum"));
  return o;
}

void WndBatchBuyCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  // Stops a timer left from an earlier opening before its handle is overwritten.
  timer_.Stop();
  timer_ = HostRef().scheduler.CreateTimer(
      0.1, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  InitPanel();
  InitEventListener();
}

// The order matters: the offer is loaded before its price is shown and used for the maximum, and
// the bounds are set before the count and cost are drawn.
void WndBatchBuyCtrl::InitPanel() {
  offer_ = Offer{};
  stepper_.SetBounds(0, 0, 1);
  const std::string& item = view_.Shown().itemId;
  const bool hasItem = ReadNumber(item) != 0;
  if (hasItem) {
    offer_ = OfferOf(rt_, item);
    if (offer_.id.empty()) HostRef().log.Warning("WndBatchBuy: item " + item + " has no diamond-shop offer");
    ShowItemInfo();
    CountMaxBuyNum();
  }
  ShowBuyNum();
  if (hasItem) ShowCostNum();
}

void WndBatchBuyCtrl::ShowItemInfo() {
  auto& scene = HostRef().scene;
  const std::string& item = view_.Shown().itemId;
  const std::string name(rt_.Excel().GetExcel_GameProp(ExcelId(ReadNumber(item)), "ItemName").value_or(""));
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ItemName)) l->text = Bold(name);
  if (auto* l = scene.Get<host::Label>(view_.Lbl_Price)) l->text = Bold(offer_.costNum);
}

// At a price of 60, 650 diamonds give floor(10.83) = 10 as the maximum and a starting count of 1,
// while 50 diamonds give 0 for both. A price of 0 skips the division and leaves the maximum at 0.
// The 2e9 cap is applied before the cast, which keeps the result in range.
void WndBatchBuyCtrl::CountMaxBuyNum() {
  const auto user = rt_.Data().UserData();
  const double diamonds = user ? (*user)[UserGameData::Diamond].num() : 0;
  int64_t most = 0;
  if (offer_.costNum > 0 && std::isfinite(diamonds) && diamonds > 0)
    most = static_cast<int64_t>(std::min(std::floor(diamonds / static_cast<double>(offer_.costNum)), 2e9));
  // The count starts at 1, or at 0 when not even one purchase is affordable.
  stepper_.SetBounds(0, most, most == 0 ? 0 : 1);
}

void WndBatchBuyCtrl::ShowBuyNum() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_Num)) l->text = Bold(stepper_.Value());
}

void WndBatchBuyCtrl::ShowCostNum() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_CostNum)) l->text = Bold(offer_.costNum * stepper_.Value());
}

void WndBatchBuyCtrl::InitEventListener() {
  ListenClick(view_.Btn_Cancel);
  ListenClick(view_.Btn_Ture);
  ListenClick(view_.Btn_Sub);
  ListenClick(view_.Btn_Add);
  ListenPress(view_.Btn_Sub);
  ListenPress(view_.Btn_Add);
}

void WndBatchBuyCtrl::TimerUpdate() {
  if (stepper_.Tick()) {
    ShowBuyNum();
    ShowCostNum();
  }
}

// Only passes the press state to the stepper; labels change later, when TimerUpdate gets true from
// Tick.
void WndBatchBuyCtrl::OnPress(host::ObjRef widget, bool pressed) {
  stepper_.PressButton(HostRef().scene.GetName(widget).value_or(""), pressed);
}

void WndBatchBuyCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (name == "Btn_Sub" || name == "Btn_Add") {
    if (stepper_.Step(name == "Btn_Sub" ? -1 : 1)) {
      ShowBuyNum();
      ShowCostNum();
    }
  } else if (name == "Btn_Cancel") {
    ui.ExitWndPanel(obj_);
  } else if (name == "Btn_Ture") {
    // Confirming a count of 0 just closes the window, and no request is sent.
    if (stepper_.Value() == 0) {
      ui.ExitWndPanel(obj_);
    } else if (offer_.costCoin == kDiamond) {
      SendBuyShop();
    } else {
      HostRef().log.Warning("WndBatchBuy: item " + view_.Shown().itemId + " is not sold for diamonds; nothing bought");
    }
  }
}

void WndBatchBuyCtrl::SendBuyShop() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The reply is about this item, this count and this offer, whatever the window shows by then.
  const std::string item = view_.Shown().itemId;
  const ItemWindowSetters::BackFunc back = view_.Shown().back;
  const int64_t n = stepper_.Value();
  const Offer offer = offer_;
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_BuyShop,
      {{"userID", uid},
       {"type", host::NumberText(static_cast<int64_t>(BuyShopType::RmbShop))},
       {"id", offer.id},
       {"num", host::NumberText(n)}},
      {obj_, ButtonGuard("Btn_Ture", obj_)},
      [this, item, n, offer, back](const BoundReply& r) { SendBuyShopOk(r, item, n, offer, back); });
}

// Works from the values captured at sending, not from the members, which may belong to another
// item by now. Without a succeeded reply nothing is changed.
void WndBatchBuyCtrl::SendBuyShopOk(const BoundReply& r, const std::string& itemId, int64_t n, const Offer& offer,
                                    const ItemWindowSetters::BackFunc& back) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, NetConst::BUY_SHOP, "WndBatchBuyCtrl.SendBuyShopOk");
  if (!root) return;
  auto& ui = rt_.Get<SceneUIManager>();
  auto& data = rt_.Data();
  const double id = ReadNumber(itemId);
  const std::string name(rt_.Excel().GetExcel_GameProp(ExcelId(id), "ItemName").value_or(""));
  const std::string reason = "钻石商店购买" + name;
  // Three purchases of an offer with itemNum 10 book 30 items, while the callback below receives
  // the 3.
  const int64_t q = n * offer.itemNum;
  data.SetGameItem(Value(static_cast<int64_t>(id)), Value(q));
  data.SendAnalytics(Value(static_cast<int64_t>(id)), Value(q), reason);
  if (offer.costCoin == kDiamond) {
    const int64_t price = offer.costNum * n;
    // The price comes off the balance as it stands when the reply arrives, not as it was when the
    // request was sent.
    if (auto user = data.UserData()) data.SetDiamond(Value((*user)[UserGameData::Diamond].num() - price));
    const std::string type(rt_.Excel().GetExcel_GameProp(ExcelId(id), "ItemType").value_or(""));
    h.analytics.BuyProp(name, type, static_cast<double>(n), static_cast<double>(price), "钻石", reason);
    data.SendAnalytics(Value(kDiamond), Value(-price), reason);
  }
  // Runs after the item and diamond updates, even if the window is no longer current.
  if (back) back(ExcelId(itemId), n);
  // Only the closing and the tip depend on the screen; the purchase is already booked.
  if (r.ScreenCurrent()) {
    ui.ExitWndPanel(r.Screen());
    ui.ShowMsgInfo(ExcelId(kSuccessTip));
  }
}

void WndBatchBuyCtrl::Close() {
  timer_.Stop();
  stepper_.Release();
}

}  // namespace game
