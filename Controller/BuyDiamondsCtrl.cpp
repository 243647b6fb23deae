/*
 * Sells diamond packs and the month card: it builds a row per pack, requests an order for the
 * pressed row, hands the server's answer to the channel's payment, and later claims the paid order
 * and credits the player record. Ordering and claiming are separate requests, joined by packs_,
 * which maps an order id to the pack bought. Claims run one at a time: current_ is the claim being
 * settled, queue_ holds those behind it, and inFlight_ is set while a request is on its way. The
 * host drives the claim side through four methods registered at construction.
 */
#include "Controller/BuyDiamondsCtrl.h"

#include <cmath>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/MainCtrl.h"
#include "Controller/PublicCtrl.h"
#include "Controller/WndMonthCardCtrl.h"
#include "Logic/AudioManager.h"
#include "Logic/ChannelManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/BuyDiamondsPanel.h"
#include "View/MainPanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

constexpr std::string_view kSetBuyType = "BuyDiamondsCtrl.SetBuyType";
constexpr std::string_view kSendGetRefund = "BuyDiamondsCtrl.SendGetRefund";
constexpr std::string_view kAddLocalOrder = "BuyDiamondsCtrl.AddLocalOrder";
constexpr std::string_view kRemoveLocalOrder = "BuyDiamondsCtrl.RemoveLocalOrder";
constexpr std::string_view kMonthCardTag = "VIP1";
// Charge id of the month card, which is also the first row of the charge table; BuildRows leaves
// that row out of its loop over the diamond packs.
constexpr int64_t kMonthCardPack = 1;

// Reads only the first argument. An integer 3 becomes "3", a double takes the text form of Value,
// and no argument or another type gives an empty string.
std::string ArgAsText(const host::HostArgs& a) {
  if (a.empty()) return {};
  if (auto* s = std::get_if<std::string>(&a[0])) return *s;
  if (auto* i = std::get_if<int64_t>(&a[0])) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&a[0])) return Value(*d).text();
  return {};
}

}  // namespace

BuyDiamondsCtrl::BuyDiamondsCtrl(Runtime& rt)
    : ScreenController(rt, "BuyDiamonds"), view_(rt.Get<BuyDiamondsPanel>()) {
  auto& m = rt.Host().methods;
  m.Register(std::string(kSetBuyType), [this](const host::HostArgs& a) { SetBuyType(Value(ArgAsText(a))); });
  m.Register(std::string(kSendGetRefund), [this](const host::HostArgs&) { SendGetRefund(); });
  m.Register(std::string(kAddLocalOrder), [this](const host::HostArgs& a) { AddLocalOrder(ArgAsText(a)); });
  m.Register(std::string(kRemoveLocalOrder), [this](const host::HostArgs& a) { RemoveLocalOrder(ArgAsText(a)); });
  // The order flow's count, not the screen's: the month card window buys through it too.
  SetOrderCurTime(GetOrderWaitTime);
}

void BuyDiamondsCtrl::SetOrderCurTime(int64_t value) {
  countBase_ = value;
  countSince_ = rt_.Host().clock.Now();
}

int64_t BuyDiamondsCtrl::GetOrderCurTime() const {
  return countBase_ + static_cast<int64_t>(std::floor(HostRef().clock.Now() - countSince_ + 1e-9));
}

BuyDiamondsCtrl::~BuyDiamondsCtrl() {
  auto& m = rt_.Host().methods;
  // The registered lambdas hold this, so the names must be gone before the object is.
  for (auto name : {kSetBuyType, kSendGetRefund, kAddLocalOrder, kRemoveLocalOrder}) m.Unregister(std::string(name));
}

void BuyDiamondsCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  // Starts at the full wait, so the first press after opening is not refused as too frequent.
  SetOrderCurTime(GetOrderWaitTime);
  InitPanel();
  ListenClick(view_.Btn_Back);
}

void BuyDiamondsCtrl::InitPanel() { BuildRows(); }

// The name given to a row is the link to its pack: OnClick cuts the pack id out of it, and
// RefreshDiscountInfo finds the row by it. The id is the 1-based position in the charge table, so
// the order of the table must agree with its ids.
void BuyDiamondsCtrl::BuildRows() {
  auto& h = HostRef();
  auto& scene = h.scene;
  auto pb = host::PanelBehaviour::Of(scene, obj_);
  host::ObjRef tmpl = pb ? pb->GetGameObject("Shop_Item") : host::ObjRef{};
  if (tmpl.IsNull() || view_.Grid_BuyDiamonds.IsNull()) {
    h.log.Error("data/panels/BuyDiamonds.json: no template \"Shop_Item\" or grid; no pack rows built");
    return;
  }
  auto setLabel = [&](host::ObjRef row, std::string_view path, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, path))) l->text = text;
  };
  const ExcelRowList rows = rt_.Excel().GetExcel_Charge_confList();
  GameDataManager& data = rt_.Data();
  // Starts at 2 because the first table row is the month card, added after the loop with its own
  // name and icon.
  for (size_t i = 2; i <= rows.size(); ++i) {
    const ExcelRow& c = *rows[i - 1];
    host::ObjRef row = scene.Clone(tmpl, view_.Grid_BuyDiamonds);
    scene.SetName(row, std::string(kRowPrefix) + std::to_string(i));
    const double price = c.Number("chargeNum");
    setLabel(row, "Btn_Buy/Lbl_CostMoney", Bold(price));
    setLabel(row, "Sp_Title/Lbl_BuyDiamonds",
             Bold(std::string(StrDefin::STR_DIAMONDS_INFO) + "*" + Value(10 * price).text()));
    if (c.Has("rewardNum")) {
      const double bonus = c.Number("rewardNum");
      // The title shows ten diamonds per unit of price, and this is what the pack gives beyond
      // that. With price 30, diamond 330 and rewardNum 300, base is 30: a first purchase shows 330
      // extra and a later one 30. Added to the 300 in the title, these match the 630 and 330 that
      // Grant credits.
      const double base = c.Number("diamond") - 10 * price;
      const bool first = bonus != 0 && !data.IsUseDiscountInfo(Value(static_cast<int64_t>(i)));
      const double extra = first ? bonus + base : base;
      std::string text;
      if (extra > 0)
        text = Bold(FormatText(first ? StrDefin::STR_GIVE_DIAMONDS_INFO : StrDefin::STR_GIVE_DIAMONDS_INFO2,
                               {Value(extra).text()}));
      setLabel(row, "Sp_Title/Lbl_GiveDiamonds", text);
    }
    ListenClick(scene.FindChild(row, "Btn_Buy"));
  }
  if (!rows.empty()) {
    host::ObjRef row = scene.Clone(tmpl, view_.Grid_BuyDiamonds);
    scene.SetName(row, std::string(kRowPrefix) + std::string(kMonthCardRow));
    setLabel(row, "Btn_Buy/Lbl_CostMoney", Bold(rows[0]->Number("chargeNum")));
    setLabel(row, "Sp_Title/Lbl_BuyDiamonds", Bold(StrDefin::STR_ADVENTURE_MONTHCARD_INFO));
    setLabel(row, "Sp_Title/Lbl_GiveDiamonds", "");
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(row, "Gift_Item/Sp_ItemIcon"))) {
      s->spriteName = "IT_MonthCard";
      s->width = 70;
      s->height = 70;
    }
    ListenClick(scene.FindChild(row, "Btn_Buy"));
  }
  // Lays out the grid once, after the last row has been added.
  scene.Reposition(view_.Grid_BuyDiamonds);
}

void BuyDiamondsCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
  if (name == "Btn_Back") {
    rt_.Get<SceneUIManager>().ExitPanel();
    return;
  }
  // The widget pressed is the buy button; its parent is the row whose name carries the pack.
  const std::string parent = scene.GetName(scene.Parent(widget)).value_or("");
  if (!parent.starts_with("Shop_Item")) return;
  // The length check keeps substr from throwing on a name shorter than the prefix.
  const std::string which = parent.size() > kRowPrefix.size() ? parent.substr(kRowPrefix.size()) : std::string();
  if (which == kMonthCardRow)
    SendGetOrder(Value(kMonthCardPack));
  else
    SendGetOrder(Value(which));
}

std::string BuyDiamondsCtrl::UserId() const { return rt_.Data().GetValue(GameAttributeName::UserID).text(); }

// True means that the request was sent, not that an order exists. The reply handler gets its own
// copy of chargeId, because m_BuyType may be overwritten before the reply arrives.
bool BuyDiamondsCtrl::SendGetOrder(const Value& chargeId) {
  if (GetOrderCurTime() < GetOrderWaitTime) {
    rt_.Get<SceneUIManager>().ShowMessageTips(kTooFrequent);
    return false;
  }
  m_BuyType = chargeId;
  auto& channel = rt_.Get<ChannelManager>();
  const std::string pack = chargeId.text();
  const std::string uid = UserId();
  const std::string partner = channel.PartnerID();
  const std::string channelId = channel.ChannelId();
  const std::string warId = std::to_string(rt_.Data().GetLastSection());
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_GetOrder,
      {{"chgConfID", pack}, {"partnerID", partner}, {"userID", uid}, {"channel", channelId}, {"warID", warId}},
      {obj_, ""}, [this, chargeId](const BoundReply& r) { GetOrderBack(r, chargeId); });
  // Restarts the wait whatever the reply turns out to be; the next order is refused until the
  // count reaches GetOrderWaitTime again.
  SetOrderCurTime(0);
  return true;
}

// A result other than "200" is shown to the player and ends the order. Otherwise the payment is
// started, and only a Paid outcome records the pack, under the order id the callback object holds
// at that moment.
void BuyDiamondsCtrl::GetOrderBack(const BoundReply& r, const Value& chargeId) {
  auto& h = HostRef();
  auto root = r.ObjectFor(NetConst::GET_ORDER, "BuyDiamondsCtrl.GetOrderBack");
  if (!root) return;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result != "200") {
    rt_.Get<SceneUIManager>().ShowMsgInfo(result);
    return;
  }
  const std::string key = h.json.GetJsonRootString(*root, "key").value_or("");
  const std::string url = h.json.GetJsonRootString(*root, "url").value_or("");
  const std::string amount = h.json.GetJsonRootString(*root, "amount").value_or("");
  // The pack this order was bought as: its claim grants that pack, whatever is bought or replayed meanwhile.
  if (rt_.Get<ChannelManager>().Pay(key, url, amount, chargeId) == ChannelManager::PayResult::Paid)
    if (host::ChannelCallback* cb = h.game.GetACallbackMessage()) packs_[cb->GetOrderIDText()] = chargeId;
}

// Names the pack of an order being replayed and pairs it with the callback's current order id, or
// "0" if there is no callback object. The next SendGetRefund uses the pair up, so this call has to
// come first.
void BuyDiamondsCtrl::SetBuyType(const Value& chargeId) {
  m_BuyType = chargeId;
  host::ChannelCallback* cb = HostRef().game.GetACallbackMessage();
  replayed_ = Claim{cb ? cb->GetOrderIDText() : std::string("0"), chargeId};
}

// Picks the order to claim: a replayed one if SetBuyType left it, else the callback's current one.
// With neither, the call still goes on when a claim is unfinished, which is how a postponed claim
// is sent again.
void BuyDiamondsCtrl::SendGetRefund() {
  auto& h = HostRef();
  host::ChannelCallback* cb = h.game.GetACallbackMessage();
  std::optional<Claim> asked;
  if (replayed_) {
    asked = std::move(replayed_);
    // Moving out of an optional leaves it engaged, so without the reset the same replay would be
    // taken again on the next call.
    replayed_.reset();
    if (asked->chargeId.present()) packs_[asked->orderId] = asked->chargeId;
  } else if (cb && cb->GetOrderIDText() != "0") {
    asked = Claim{cb->GetOrderIDText(), {}};
  }
  if (asked && asked->orderId != "0") Enqueue(std::move(*asked));
  if (!current_ && queue_.empty()) {
    // Nothing names an order: a claim with id 0 could only fail.
    warn(h.log, "BuyDiamondsCtrl.SendGetRefund: no order to claim");
    return;
  }
  ClaimNext();
}

// Fills in a missing pack from packs_ and drops an order that is already current or queued, so
// repeated calls for one order lead to a single queued claim.
void BuyDiamondsCtrl::Enqueue(Claim claim) {
  if (!claim.chargeId.present())
    if (auto it = packs_.find(claim.orderId); it != packs_.end()) claim.chargeId = it->second;
  if (current_ && current_->orderId == claim.orderId) return;
  for (const Claim& c : queue_)
    if (c.orderId == claim.orderId) return;
  queue_.push_back(std::move(claim));
}

// An unsettled current_ is sent again before anything is taken from the queue: if order A was
// postponed while B waits, the next call sends A and B keeps waiting.
void BuyDiamondsCtrl::ClaimNext() {
  if (inFlight_) return;
  if (!current_) {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
  }
  Send(*current_);
}

void BuyDiamondsCtrl::Send(const Claim& claim) {
  auto& channel = rt_.Get<ChannelManager>();
  const std::string uid = UserId();
  const std::string partner = channel.PartnerID();
  const std::string channelId = channel.ChannelId();
  // Zero stands for a pack not known yet; the reply may still name it.
  m_BuyType = claim.chargeId.present() ? claim.chargeId : Value(int64_t{0});
  // Set before the request goes out, since both the reply and the dropped handler clear it.
  inFlight_ = true;
  RequestOrigin origin{obj_, ""};
  origin.dropped = [this] {
    // Lost on the way: the order stays the one to claim, and is claimed again later.
    inFlight_ = false;
    if (host::ChannelCallback* cb = HostRef().game.GetACallbackMessage()) cb->ReSendGetRefund();
  };
  // The claim is copied into the reply handler because the reference points into current_, which
  // is reset while the reply is processed.
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_Refund,
      {{"userID", uid}, {"orderID", claim.orderId}, {"partnerID", partner}, {"channel", channelId}},
      std::move(origin), [this, claim](const BoundReply& r) { SendGetRefundBack(r, claim); });
}

void BuyDiamondsCtrl::SendGetRefundBack(const BoundReply& r, const Claim& claim) {
  auto& h = HostRef();
  // Cleared before the early returns, so an unreadable or postponed reply leaves current_ in place
  // and free to be sent again.
  inFlight_ = false;
  auto root = r.ObjectFor(NetConst::REFUND, "BuyDiamondsCtrl.SendGetRefundBack");
  if (!root) return;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  host::ChannelCallback* cb = h.game.GetACallbackMessage();
  if (result == "845") {
    // Not paid yet on the server's side: the same order is claimed again later.
    if (cb) cb->ReSendGetRefund();
    return;
  }
  auto& ui = rt_.Get<SceneUIManager>();
  const bool ok = result == "200";
  if (ok) {
    // The server names the pack it fulfilled; the store's own record is the fallback.
    Value pack = claim.chargeId;
    // The server's pack counts only if the charge table has a diamond value for it. A claim bought
    // as pack 3 and answered with pack 4 logs a warning and grants 4.
    if (auto named = h.json.GetJsonRootString(*root, "chgConfID");
        named && rt_.Excel().GetExcel_Charge_conf(*named, "diamond")) {
      if (pack.present() && !pack.NumEquals(Value(*named)))
        warn(h.log, "BuyDiamondsCtrl: order " + claim.orderId + " was bought as pack " + pack.text() +
                        ", the server fulfilled pack " + *named);
      pack = Value(*named);
    }
    if (pack.present() && rt_.Excel().GetExcel_Charge_conf(pack.text(), "diamond"))
      Grant(claim, pack);
    else
      error(h.log, "BuyDiamondsCtrl: order " + claim.orderId +
                       " was fulfilled, but its pack is unknown; nothing added until the next load");
  }
  // Runs for refused claims too, so a failed order does not hold up the queue. current_ must be
  // empty before ClaimNext below, which would otherwise send this order again.
  Settle(claim);
  packs_.erase(claim.orderId);
  current_.reset();
  m_BuyType = int64_t{0};
  if (ok)
    ui.ShowMsgInfo(MsgCode::RECHARGE_SUCCESS);
  else
    ui.ShowMsgInfo(result);
  // Claims that came while this one was on its way go first; then the
  // server's pending orders, one per success.
  if (!queue_.empty())
    ClaimNext();
  else if (ok)
    rt_.Get<MainCtrl>().ProcessingOrder();
}

void BuyDiamondsCtrl::Grant(const Claim& claim, const Value& chargeId) {
  auto& excel = rt_.Excel();
  GameDataManager& data = rt_.Data();
  auto ud = data.UserData();
  if (!ud) {
    error(HostRef().log, "BuyDiamondsCtrl: no player record; order " + claim.orderId + " not added");
    return;
  }
  const std::string id = chargeId.text();
  const Value diamond(excel.GetExcel_Charge_conf(id, "diamond").value_or("0"));
  const Value bonus(excel.GetExcel_Charge_conf(id, "rewardNum").value_or("0"));
  const Value price(excel.GetExcel_Charge_conf(id, "chargeNum").value_or("0"));
  // Decided before the id is appended to DiscountInfo below, so this purchase does not count as an
  // earlier one. With diamond 330 and rewardNum 300, the first purchase grants 630 and later ones
  // 330.
  const Value grant = data.IsUseDiscountInfo(chargeId) ? AsNumber(diamond) : AddNumbers(diamond, bonus);
  data.SetDiamond(AddNumbers((*ud)[UserGameData::Diamond], grant));
  Value& discount = (*ud)[UserGameData::DiscountInfo];
  // A comma-separated list of the packs bought: "2" becomes "2,3" after pack 3, and an absent or
  // empty value starts with the id alone.
  discount = discount.present() && !discount.text().empty() ? Value(discount.text() + "," + id) : Value(id);
  RefreshDiscountInfo(chargeId);
  if (chargeId.NumEquals(Value(kMonthCardPack))) {
    // A card bought while one is held lengthens it; the limit rises once per card.
    const bool held = (*ud)[UserGameData::IsVip].NumEquals(Value(int64_t{1}));
    (*ud)[UserGameData::IsVip] = Value("1");
    if (!held) data.SetHeroLimit(AddNumbers((*ud)[UserGameData::HeroLimit], Value(kMonthCardHeroLimit)));
    rt_.Get<PublicCtrl>().RefreshInfo();
    rt_.Get<MainPanel>().SendActivityInfo();
    rt_.Get<WndMonthCardCtrl>().ExitMonthCardPanel();
    rt_.Get<ChannelManager>().SetTag(kMonthCardTag);
  }
  (*ud)[UserGameData::TotalRefund] = AddNumbers(AsNumber((*ud)[UserGameData::TotalRefund]), price);
  // Reported after the credit, so the last figure is the new balance.
  rt_.Get<ChannelManager>().ReportRecharge(claim.orderId, id, price.num(), grant.num(),
                                           (*ud)[UserGameData::Diamond].num());
}

void BuyDiamondsCtrl::Settle(const Claim& claim) {
  host::ChannelCallback* cb = HostRef().game.GetACallbackMessage();
  // A callback object that has moved on to another payment keeps it.
  if (!cb || cb->GetOrderIDText() != claim.orderId) return;
  cb->DelRefundWaiting();
  // Zero is the id SendGetRefund reads as no order, so a settled order is not picked up from the
  // callback again.
  cb->SetOrderID(int64_t{0});
}

// Clears the bonus text of the pack just bought. A claim can finish when the screen is gone, in
// which case there is nothing to redraw and the purchase itself is unaffected.
void BuyDiamondsCtrl::RefreshDiscountInfo(const Value& chargeId) {
  auto& scene = HostRef().scene;
  if (obj_.IsNull() || !scene.IsAlive(obj_) || view_.Grid_BuyDiamonds.IsNull()) return;
  host::ObjRef label =
      scene.FindChild(view_.Grid_BuyDiamonds, std::string(kRowPrefix) + chargeId.text() + "/Sp_Title/Lbl_GiveDiamonds");
  if (auto* l = scene.Get<host::Label>(label)) l->text.clear();
}

void BuyDiamondsCtrl::AddLocalOrder(std::string_view orderId) { rt_.Get<GameSaveManager>().AddLocalOrder(orderId); }
void BuyDiamondsCtrl::RemoveLocalOrder(std::string_view orderId) {
  rt_.Get<GameSaveManager>().RemoveLocalOrder(orderId);
}

}  // namespace game
