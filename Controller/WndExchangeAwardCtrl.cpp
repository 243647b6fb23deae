/*
 * Runs a shop whose offers are paid in one or two currencies. BuildRows clones a row per offer and
 * puts the offer's number in the button's name, which OnClick parses to open the purchase dialog.
 * The dialog's handles, prices and quantity live in the view, where clicks, presses and a
 * repeating timer all work on the same stepper and ShowQuantity redraws the totals. Confirm
 * freezes the purchase into a Sent record, and BuyBack charges from that record, so a dialog
 * changed or closed in the meantime does not alter the cost.
 */
#include "Controller/WndExchangeAwardCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/ChannelManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/PvpWidgets.h"
#include "View/WndExchangeAwardPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kBuyPrefix = "Btn_Tiaozhan_";
constexpr std::string_view kCostPrefix = "Item_CostCoin";
constexpr std::string_view kReason = "PVP商店购买";

// Ties a currency's item id to the message shown when it runs short and to its name in analytics.
struct Coin {
  int64_t id;
  int code;
  std::string_view name;
};
// The currencies of the shop, their shortfall codes and their analytics names.
constexpr Coin kCoins[] = {
    {Item_PvpPoint, MsgCode::PVP_POINT_NOT_ENOUGH, "竞技勋章"},
    {Item_SoulStone, MsgCode::SOUL_NOT_ENOUGH, "灵魂石"},
    {Item_Gold, MsgCode::GOLD_NOT_ENOUGH, "金币"},
};
// Compares as numbers, since table cells hold ids as text. A null result means the shop neither
// checks nor deducts that currency on the client.
const Coin* CoinOf(const std::string& id) {
  for (const Coin& c : kCoins)
    if (Value(id).NumEquals(Value(c.id))) return &c;
  return nullptr;
}

// Lets an offer with a single currency go through the two-sided layouts: the missing second entry
// reads as an empty text.
std::string At(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); }
}  // namespace

WndExchangeAwardCtrl::WndExchangeAwardCtrl(Runtime& rt)
    : ScreenController(rt, "WndExchangeAward"), view_(rt.Get<WndExchangeAwardPanel>()) {}

void WndExchangeAwardCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) {
    view_.ExChang_Item = pb->GetGameObject("ExChang_Item");
    view_.BuyPanel = pb->GetGameObject("BuyPanel");
    view_.Des = pb->GetGameObject("Des");
  }
  if (view_.ExChang_Item.IsNull() || view_.BuyPanel.IsNull() || view_.Des.IsNull())
    HostRef().log.Error("data/panels/WndExchangeAward.json: a template of ExChang_Item, BuyPanel, Des is missing");
  // The previous timer is stopped before it is replaced, so a reopened window does not leave two
  // of them driving the stepper.
  timer_.Stop();
  timer_ = HostRef().scheduler.CreateTimer(0.1, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  // Rows are cloned from the template fetched above, so this can't move ahead of that lookup.
  BuildRows();
  ShowCounters();
  ListenClick(view_.Btn_Close);
}

void WndExchangeAwardCtrl::Close() {
  // The timer's callback uses this controller and its view, so it must not run on after the window
  // closes; releasing the stepper also ends a held button.
  timer_.Stop();
  view_.stepper.Release();
}

void WndExchangeAwardCtrl::ShowCounters() {
  auto& scene = HostRef().scene;
  const auto& u = view_.m_UserGameData;
  if (!u) return;
  pvp::SetBold(scene, view_.ZuanShi_Label, (*u)[UserGameData::SoulNum].text());
  pvp::SetBold(scene, view_.XunZhang_Label, (*u)[UserGameData::PvpPoint].text());
  pvp::SetBold(scene, view_.JinBi_Label, ToBigNum((*u)[UserGameData::Gold].num()));
}

void WndExchangeAwardCtrl::BuildRows() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  if (view_.ExChang_Item.IsNull() || view_.Grid_AwardItem.IsNull()) return;
  // Offers are numbered from 1 in table order; OpenDialog relies on the same order to find the row
  // again.
  int64_t i = 0;
  for (const ExcelRow* offer : excel.GetExcel_PvPShopList()) {
    ++i;
    auto col = [&](std::string_view c) { return std::string(offer->Get(c).value_or("")); };
    const std::string item = col("Item");
    host::ObjRef row = scene.Clone(view_.ExChang_Item, view_.Grid_AwardItem);
    pvp::SetSprite(scene, scene.FindChild(row, "Title_left/Title_GameProp"),
                   excel.GetExcel_GameProp(item, "ItemIcon").value_or(""));
    pvp::SetBold(scene, scene.FindChild(row, "Label_PiayerName"), excel.GetExcel_GameProp(item, "ItemName").value_or(""));
    pvp::SetBold(scene, scene.FindChild(row, "Label_PiayerName/Label_PiayerNum"), col("ItemDetails"));
    pvp::SetBold(scene, scene.FindChild(row, "Title_left/ItemNum_Lable"), col("ItemNum"));
    host::ObjRef btn = scene.FindChild(row, "Btn_Tiaozhan");
    // The two columns are parallel lists split at ';'. Prices of \"100;5\" put 100 beside the
    // first currency's icon and 5 beside the second's.
    const auto coins = FormatTab(col("CostCoin"), ';');
    const auto prices = FormatTab(col("CostNum"), ';');
    const char* sides[] = {"Sp_Top", "Sp_Bottom"};
    for (size_t k = 0; k < 2; ++k) {
      pvp::SetSprite(scene, scene.FindChild(btn, std::string(sides[k]) + "/Sp_Icon"),
                     excel.GetExcel_GameProp(At(coins, k), "ItemIcon").value_or(""));
      pvp::SetBold(scene, scene.FindChild(btn, std::string(sides[k]) + "/Lbl_Num"), At(prices, k));
    }
    ListenClick(btn);
    // The name carries the offer's number to OnClick: the third row's button becomes
    // Btn_Tiaozhan_3. It is renamed after the lookup above, which needs the template's name.
    scene.SetName(btn, std::string(kBuyPrefix) + host::NumberText(i));
  }
  scene.Reposition(view_.Grid_AwardItem);
}

void WndExchangeAwardCtrl::OpenDialog(int64_t row) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  const auto offers = excel.GetExcel_PvPShopList();
  // Rows count from 1, so row 3 is offers[2] below; 0 or a number past the end opens nothing.
  if (row < 1 || row > static_cast<int64_t>(offers.size()) || view_.BuyPanel.IsNull()) return;
  // Removes an earlier dialog, so only one is open. It must come before the new handles are
  // stored, because it clears those same fields.
  CloseDialog();
  const ExcelRow* offer = offers[static_cast<size_t>(row - 1)];
  view_.BuyId = row;
  view_.m_Cur_Btn_Tiaozhan = host::NumberText(row);
  host::ObjRef dlg = scene.Clone(view_.BuyPanel, view_.Panel_Buy);
  scene.SetName(dlg, "BuyPanel");
  view_.m_BuyPanelObj = dlg;
  // Despite its name, m_ItemId holds the currencies of the offer, in the same order as costnum1
  // and costnum2.
  view_.m_ItemId = FormatTab(offer->Get("CostCoin").value_or(""), ';');
  const auto prices = FormatTab(offer->Get("CostNum").value_or(""), ';');
  view_.costnum1 = At(prices, 0);
  view_.costnum2 = At(prices, 1);
  // The quantity starts at 1 for each dialog and can't exceed MaxBuyNum.
  view_.stepper.SetBounds(1, WndExchangeAwardPanel::MaxBuyNum, 1);
  view_.stepper.Release();
  view_.CostItem_1 = scene.FindChild(dlg, "Sp_BuyBg/CostItem_1");
  view_.CostItem_2 = scene.FindChild(dlg, "Sp_BuyBg/CostItem_2");
  view_.Lbl_Num = scene.FindChild(dlg, "Sp_BuyBg/Lbl_Num");
  const std::string item(offer->Get("Item").value_or(""));
  pvp::SetBold(scene, scene.FindChild(dlg, "Sp_BuyBg/Lbl_ItemName"), excel.GetExcel_GameProp(item, "ItemName").value_or(""));
  host::ObjRef costs[] = {view_.CostItem_1, view_.CostItem_2};
  for (size_t k = 0; k < 2; ++k) {
    host::ObjRef icon = scene.FindChild(costs[k], "Sp_Icon");
    pvp::SetSprite(scene, icon, excel.GetExcel_GameProp(At(view_.m_ItemId, k), "ItemIcon").value_or(""));
    // The currency id is put into the icon's name for OnPress to cut out again: id 814 gives
    // Item_CostCoin_814.
    scene.SetName(icon, std::string(kCostPrefix) + "_" + At(view_.m_ItemId, k));
    ListenPress(icon);
  }
  // These buttons need both events: a click makes one step, and a press arms the stepper that the
  // timer drives while the button is held.
  for (const char* b : {"Sp_BuyBg/Btn_Sub", "Sp_BuyBg/Btn_Add"}) {
    ListenClick(scene.FindChild(dlg, b));
    ListenPress(scene.FindChild(dlg, b));
  }
  ListenClick(scene.FindChild(dlg, "Sp_BuyBg/Btn_Cancel"));
  ListenClick(scene.FindChild(dlg, "Sp_BuyBg/Btn_Ture"));
  // Comes last, because it writes to the labels and cost widgets found above.
  ShowQuantity();
}

void WndExchangeAwardCtrl::CloseDialog() {
  auto& scene = HostRef().scene;
  if (!view_.m_BuyPanelObj.IsNull()) scene.Destroy(view_.m_BuyPanelObj);
  if (!view_.m_Des.IsNull()) scene.Destroy(view_.m_Des);
  // The handles are emptied along with the objects, since other methods test them to learn whether
  // a dialog or description is open. BuyId is left alone.
  view_.m_BuyPanelObj = view_.CostItem_1 = view_.CostItem_2 = view_.Lbl_Num = view_.m_Des = {};
  view_.stepper.Release();
}

void WndExchangeAwardCtrl::ShowQuantity() {
  auto& scene = HostRef().scene;
  const int64_t n = view_.BuyNum();
  pvp::SetBold(scene, view_.Lbl_Num, host::NumberText(n));
  const std::string* prices[] = {&view_.costnum1, &view_.costnum2};
  host::ObjRef costs[] = {view_.CostItem_1, view_.CostItem_2};
  // Each total is unit price times quantity: a price of 120 and a quantity of 3 show 360. A
  // product that does not convert to a whole number shows 0.
  for (size_t k = 0; k < 2; ++k)
    if (auto* l = scene.Get<host::Label>(scene.FindChild(costs[k], "Lbl_Cost")))
      l->text = host::NumberText(host::IntegerOf<int64_t>(Value(*prices[k]).num() * static_cast<double>(n)).value_or(0));
}

void WndExchangeAwardCtrl::TimerUpdate() {
  // Redraws only when the stepper reports a step, not on each tick.
  if (view_.stepper.Tick()) ShowQuantity();
}

// Returns the message code of the first currency, in the offer's order, that does not cover n
// pieces, or 0 when none falls short. At a price of 50 and n = 4, a balance of 199 is short and
// 200 is enough. Without player data it also returns 0.
int WndExchangeAwardCtrl::ShortOf(const std::vector<std::string>& coins, const std::vector<std::string>& prices,
                                  int64_t n) const {
  const auto& u = view_.m_UserGameData;
  if (!u) return 0;
  for (size_t k = 0; k < coins.size(); ++k) {
    const Coin* c = CoinOf(coins[k]);
    if (!c) continue;  // a currency the shop does not test
    // Gold is the fallback for a coin that is neither of the other two. A currency added to kCoins
    // therefore needs its own branch here and in BuyBack.
    const size_t field = c->id == Item_PvpPoint ? UserGameData::PvpPoint
                         : c->id == Item_SoulStone ? UserGameData::SoulNum
                                                   : UserGameData::Gold;
    if ((*u)[field].num() < Value(At(prices, k)).num() * static_cast<double>(n)) return c->code;
  }
  return 0;
}

void WndExchangeAwardCtrl::Confirm() {
  // Everything the reply needs is copied now, because the view's fields may belong to another
  // offer by the time it arrives.
  Sent sent;
  sent.offer = view_.BuyId;
  sent.num = view_.BuyNum();
  sent.coins = view_.m_ItemId;
  sent.prices = {view_.costnum1, view_.costnum2};
  sent.dialog = view_.m_BuyPanelObj;
  // BuyBack sets BuyId to 0 after a purchase when the window is still alive, so a leftover confirm
  // stops here.
  if (sent.offer == 0) return;
  if (int code = ShortOf(sent.coins, sent.prices, sent.num)) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(code);
    return;
  }
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // One purchase in flight per dialog: a second confirm before the reply sends nothing.
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_BuyShop,
      {{"userID", uid}, {"type", host::NumberText(int64_t{BuyShopType::PvpShop})}, {"id", host::NumberText(sent.offer)},
       {"num", host::NumberText(sent.num)}},
      {obj_, ButtonGuard("Btn_Ture", sent.dialog)}, [this, sent](const BoundReply& r) { BuyBack(r, sent); });
}

void WndExchangeAwardCtrl::BuyBack(const BoundReply& r, const Sent& sent) {
  auto root = r.ObjectFor(NetConst::BUY_SHOP, "WndExchangeAwardCtrl.BuyBack");
  auto& scene = HostRef().scene;
  // Decided before anything is closed. The dialog must still exist and still be the one the view
  // holds, so a dialog opened since for another offer is not closed by this reply.
  const bool sameDialog = r.ScreenAlive() && scene.IsAlive(sent.dialog) && view_.m_BuyPanelObj == sent.dialog;
  // Without a usable reply the result stays empty and both branches are skipped; only the quantity
  // is reset below.
  std::string result = root ? pvp::ResultOf(rt_, *root) : "";
  if (root && result == "200") {
    auto& json = rt_.Host().json;
    auto& data = rt_.Data();
    const auto& excel = rt_.Excel();
    const std::string id = json.GetJsonRootString(*root, "IDs").value_or("");
    // A reply without a count adds 0 items.
    const std::string nums = json.GetJsonRootString(*root, "nums").value_or("0");
    const std::string reason = std::string(kReason) + std::string(excel.GetExcel_GameProp(id, "ItemName").value_or(""));
    data.SetGameItem(Value(id), Value(nums));
    data.SendAnalytics(Value(id), Value(nums), reason);
    // The prices of what was sent, whatever the dialog shows now.
    const auto& u = view_.m_UserGameData;
    // The loop needs player data to work out new balances; without it the item above is still
    // added but no currency is deducted.
    for (size_t k = 0; k < sent.coins.size() && u; ++k) {
      const Coin* c = CoinOf(sent.coins[k]);
      if (!c) continue;
      // The setters below take the remaining balance, so the cost is subtracted first: price 30
      // and quantity 5 cost 150, and 1000 becomes 850.
      const double cost = Value(At(sent.prices, k)).num() * static_cast<double>(sent.num);
      if (c->id == Item_PvpPoint)
        data.SetPvpPoint(Value((*u)[UserGameData::PvpPoint].num() - cost));
      else if (c->id == Item_SoulStone)
        data.SetSoulNum(Value((*u)[UserGameData::SoulNum].num() - cost));
      else
        data.SetGold(Value((*u)[UserGameData::Gold].num() - cost));
      // Both analytics calls run once per currency, so an offer paid in two of the known
      // currencies is reported twice, each time with that currency's cost.
      data.SendAnalytics(Value(c->id), Value(-cost), reason);
      rt_.Get<ChannelManager>().BuyProp(id, excel.GetExcel_GameProp(id, "ItemType").value_or(""), Value(nums).num(),
                                        cost, c->name, reason);
    }
    // Balances are updated by now whether or not the window is open; only the drawing depends on
    // it.
    if (r.ScreenAlive()) {
      if (sameDialog) CloseDialog();
      view_.BuyId = 0;
      ShowCounters();
    }
  } else if (root && r.ScreenAlive()) {
    pvp::ShowResult(rt_, result);
  }
  // After any reply the quantity starts over; a dialog still open shows it
  // and keeps its offer, so a second confirm buys what it shows.
  if (sameDialog) {
    view_.stepper.SetBounds(1, WndExchangeAwardPanel::MaxBuyNum, 1);
    // After a success CloseDialog has emptied the handle, so only the bounds are reset. After a
    // refusal the dialog is still open and its totals go back to one piece.
    if (scene.IsAlive(view_.m_BuyPanelObj)) ShowQuantity();
  }
}

void WndExchangeAwardCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& audio = rt_.Get<AudioManager>();
  if (name == "Btn_Close") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  } else if (name.compare(0, kBuyPrefix.size(), kBuyPrefix) == 0) {
    audio.PlayAudio("ui_button", widget);
    // The rest of the name is the row number, so Btn_Tiaozhan_3 opens offer 3.
    OpenDialog(Value(name.substr(kBuyPrefix.size())).i64());
  } else if (name == "Btn_Sub" || name == "Btn_Add") {
    // Redraws only if the step was made.
    if (view_.stepper.Step(name == "Btn_Sub" ? -1 : 1)) ShowQuantity();
  } else if (name == "Btn_Cancel") {
    audio.PlayAudio("ui_negative", widget);
    CloseDialog();
    // CloseDialog releases the stepper but does not reset the quantity, so that is done here.
    view_.stepper.SetBounds(1, WndExchangeAwardPanel::MaxBuyNum, 1);
  } else if (name == "Btn_Ture") {
    audio.PlayAudio("ui_button", widget);
    Confirm();
  }
}

void WndExchangeAwardCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Sub" || name == "Btn_Add") {
    // Pressing sets the direction and the timer does the repeating; letting go must release it, or
    // the quantity would keep moving.
    if (pressed)
      view_.stepper.Press(name == "Btn_Sub" ? -1 : 1);
    else
      view_.stepper.Release();
    return;
  }
  if (name.compare(0, kCostPrefix.size(), kCostPrefix) != 0) return;
  // The description is shown only while the icon is held, so letting go destroys it.
  if (!pressed) {
    if (!view_.m_Des.IsNull()) scene.Destroy(view_.m_Des);
    view_.m_Des = {};
    return;
  }
  if (view_.Des.IsNull()) return;
  // Skips the prefix and the underscore after it: Item_CostCoin_814 gives 814. A name with nothing
  // after the underscore gives an empty id.
  const std::string id = name.size() > kCostPrefix.size() + 1 ? name.substr(kCostPrefix.size() + 1) : std::string();
  const auto& excel = rt_.Excel();
  // A description still open is destroyed first, because the next line overwrites its only handle
  // here.
  if (!view_.m_Des.IsNull()) scene.Destroy(view_.m_Des);
  view_.m_Des = scene.Clone(view_.Des, view_.Panel_Buy);
  pvp::SetBold(scene, scene.FindChild(view_.m_Des, "name"), excel.GetExcel_GameProp(id, "ItemName").value_or(""));
  pvp::SetBold(scene, scene.FindChild(view_.m_Des, "des"), excel.GetExcel_GameProp(id, "TIPS").value_or(""));
}

}  // namespace game
