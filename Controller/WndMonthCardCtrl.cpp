/*
 * Shows the month card and lets the player buy it or claim its daily reward with the same button.
 * SetCardState parses the card text held by the main panel into held_ and claimedToday_, and these
 * two flags choose both the button's label and what a click does. A claim goes through GetDiamond
 * to GetDiamondBack, which stores the reward, asks for the activity record again and closes the
 * window. The rewards drawn, stored and shown in the dialog all come from GetVipDailyReward.
 */
#include "Controller/WndMonthCardCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/BuyDiamondsCtrl.h"
#include "Logic/AudioManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MainPanel.h"
#include "View/WndMonthCardPanel.h"
#include "host/Host.h"
#include "host/native/DateTime.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

constexpr std::string_view kClaimReason = "月卡领取";
constexpr int64_t kMonthCardPack = 1;

// An 8-digit date (yyyymmdd) at 00:00.
std::optional<host::DateTimeValue> Day(std::string_view text) {
  // The length and digit tests come first because stoll and stoi throw on text that is not a
  // number. "20240105" yields 2024, 1 and 5, while "0" or an empty text yields nothing.
  if (text.size() != 8) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const std::string t(text);
  return host::DateTimeValue::FromParts(std::stoll(t.substr(0, 4)), std::stoi(t.substr(4, 2)),
                                        std::stoi(t.substr(6, 2)));
}

}  // namespace

WndMonthCardCtrl::WndMonthCardCtrl(Runtime& rt)
    : ScreenController(rt, "WndMonthCard"), view_(rt.Get<WndMonthCardPanel>()) {}

void WndMonthCardCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitEventListener();
  InitPanel();
}

void WndMonthCardCtrl::InitEventListener() {
  ListenClick(view_.Close);
  ListenClick(view_.Btn_MonthCard);
}

void WndMonthCardCtrl::InitPanel() {
  SetCardState(rt_.Get<MainPanel>().card());
  addItem();
  SetMonthCardInfo();
}

void WndMonthCardCtrl::SetCardState(const std::string& card) {
  auto& h = HostRef();
  // Both flags are reset first, so a card text that cannot be read leaves the state at "not held"
  // rather than at the previous one.
  held_ = false;
  claimedToday_ = false;
  const std::vector<std::string> parts = FormatTab(card, ',');
  const host::DateTimeValue now = h.game.GetServerTime();
  // The fields are split at commas: index 1 is the end date, index 2 the day of the last claim.
  // With an end date of 20240131, at 15:00 on that day the difference is -15 hours, which is 0
  // whole days, so the card is still held; at 00:00 on 1 February it is -1 day and the card has
  // run out.
  std::optional<host::DateTimeValue> end = parts.size() >= 2 ? Day(parts[1]) : std::nullopt;
  if (!end) {
    // No activity record yet, or dates that are no dates: shown as no card, so it can be bought.
    if (!card.empty()) warn(h.log, "WndMonthCardCtrl: month card dates \"" + card + "\" unreadable");
  } else {
    // Held until 00:00 of the day after the end date.
    held_ = host::TimeSpanValue(end->Millis() - now.Millis()).Days() >= 0;
  }
  std::string last = parts.size() >= 3 ? parts[2] : "0";
  // A zero or absent claim day becomes a date that can be read but cannot match the server's
  // today.
  if (Value(last).NumEquals(Value(int64_t{0}))) last = "19000101";
  // The claim is compared by calendar day in server time, so a claim at 23:59 no longer counts one
  // minute later.
  if (held_)
    if (auto l = Day(last))
      claimedToday_ = l->Year() == now.Year() && l->Month() == now.Month() && l->Day() == now.Day();

  std::string_view label = !held_ ? StrDefin::STR_BUY : claimedToday_ ? StrDefin::STR_RECEIVE_OK : StrDefin::STR_RECEIVE;
  auto& scene = h.scene;
  if (auto* l = scene.Get<host::Label>(view_.Cost_Label_Not)) l->text = held_ ? std::string() : Bold(StrDefin::STR_NOT_BUY);
  if (auto* l = scene.Get<host::Label>(view_.Btn_Label)) l->text = Bold(label);
}

// Fills both grids from one template, a row per reward and a row per perk. Rows are appended and
// older ones are not removed, so a second call on the same panel would show them twice.
void WndMonthCardCtrl::addItem() {
  auto& h = HostRef();
  auto& scene = h.scene;
  auto pb = host::PanelBehaviour::Of(scene, obj_);
  host::ObjRef tmpl = pb ? pb->GetGameObject("Item_get") : host::ObjRef{};
  if (tmpl.IsNull()) {
    h.log.Error("data/panels/WndMonthCard.json: no template \"Item_get\"");
    return;
  }
  auto label = [&](host::ObjRef row, std::string_view path, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, path))) l->text = text;
  };
  auto sprite = [&](host::ObjRef row, std::string_view path, const std::string& name) {
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(row, path))) s->spriteName = name;
  };
  auto& excel = rt_.Excel();
  for (const RewardEntry& e : GetVipDailyReward()) {
    host::ObjRef row = scene.Clone(tmpl, view_.Grid_get);
    // The rank is part of a sprite name, so it is held within 1 to 5: a missing or zero rank gives
    // Common_Quality_1, and a rank of 7 gives Common_Quality_5.
    const int64_t rank = std::clamp<int64_t>(Value(excel.GetExcel_GameProp(e.id, "ItemRank").value_or("1")).i64(), 1, 5);
    sprite(row, "sp", std::string(excel.GetExcel_GameProp(e.id, "ItemIcon").value_or("")));
    sprite(row, "sp/back_sp", "Common_Quality_" + std::to_string(rank));
    label(row, "sp/Label", Bold(e.num));
    label(row, "Lb_Name", Bold(excel.GetExcel_GameProp(e.id, "ItemName").value_or("")));
    label(row, "Lb_Dec", Bold(excel.GetExcel_GameProp(e.id, "TIPS").value_or("")));
  }
  scene.Reposition(view_.Grid_get);
  // A perk has nothing but a description, so the other sprites and labels of the cloned row are
  // blanked to hide the template's own content.
  for (std::string_view perk : FuncScript::GetMonthCardInfo()) {
    host::ObjRef row = scene.Clone(tmpl, view_.Grid_guanhuan);
    sprite(row, "sp", "");
    sprite(row, "sp/back_sp", "");
    label(row, "sp/Label", "");
    label(row, "Lb_Name", "");
    label(row, "Lb_Dec", Bold(perk));
  }
  scene.Reposition(view_.Grid_guanhuan);
}

void WndMonthCardCtrl::SetMonthCardInfo() {
  auto& scene = HostRef().scene;
  if (auto* l = scene.Get<host::Label>(view_.MonthCard_Name)) l->text = Bold(StrDefin::STR_MONTHCARD30_DAY);
  if (auto* l = scene.Get<host::Label>(view_.Cost_Label)) l->text = Bold("30");
  if (auto* s = scene.Get<host::Sprite>(view_.Sp_MonsterIcon)) s->spriteName = "Diamond package";
  if (auto* s = scene.Get<host::Sprite>(scene.FindChild(view_.Sp_ComPreviewBg, "Sign_3/Sp_MonsterIcon")))
    s->spriteName = "IT_MonthCard";
}

void WndMonthCardCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Close") {
    ExitMonthCardPanel();
  } else if (name == "Btn_MonthCard") {
    // The three cases follow the three labels set in SetCardState: buy when no card is held, a
    // notice when today's reward is taken, otherwise the claim.
    if (!held_)
      rt_.Get<BuyDiamondsCtrl>().SendGetOrder(Value(kMonthCardPack));
    else if (claimedToday_)
      rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::MONTH_CARD_RECEIVE_OK);
    else
      GetDiamond();
  }
}

void WndMonthCardCtrl::GetDiamond() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The list is read once at sending and travels with the callback, so the items stored and the
  // items shown in the dialog are the same.
  std::vector<RewardEntry> reward = GetVipDailyReward();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_GetMonthCard, {{"userID", uid}},
                                    {obj_, ButtonGuard("WndMonthCard.Btn_MonthCard", obj_)},
                                    [this, reward](const BoundReply& r) { GetDiamondBack(r, reward); });
}

void WndMonthCardCtrl::GetDiamondBack(const BoundReply& r, const std::vector<RewardEntry>& reward) {
  auto& h = HostRef();
  auto root = r.ObjectFor(NetConst::MONTH_CARD, "WndMonthCardCtrl.GetDiamondBack");
  // A reply that yields no object for this request ends here, with no item stored.
  if (!root) return;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (result != "200") {
    if (r.ScreenAlive()) ui.ShowMsgInfo(result);
    return;
  }
  // The server has granted the day's reward: the client's copy takes it now,
  // not only when the dialog's OK is pressed.
  setProp(reward);
  // The claim does not change claimedToday_ itself; the flag follows the card text the next time
  // SetCardState runs, so the activity record is requested even when the window is gone.
  rt_.Get<MainPanel>().SendActivityInfo();
  if (!r.ScreenCurrent()) return;
  ui.ShowGetReward(reward);
  ExitMonthCardPanel();
}

// Pairs ids and amounts by position. Ids "101;0;205" with amounts "5;1;2" give (101, 5) and (205,
// 2): the zero id is skipped together with its amount, and an id beyond the end of the amounts is
// dropped. An empty table cell gives no rewards.
std::vector<RewardEntry> WndMonthCardCtrl::GetVipDailyReward() const {
  auto& excel = rt_.Excel();
  const std::vector<std::string> ids = FormatTab(std::string(excel.GetExcel_Vip_Daily_Reward(1, "Reward").value_or("")), ';');
  const std::vector<std::string> nums =
      FormatTab(std::string(excel.GetExcel_Vip_Daily_Reward(1, "RewardNum").value_or("")), ';');
  std::vector<RewardEntry> out;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].empty() || ids[i] == "null" || Value(ids[i]).NumEquals(Value(int64_t{0})) || i >= nums.size()) continue;
    out.emplace_back(ids[i], nums[i]);
  }
  return out;
}

// Each entry is passed to the item store and then reported to analytics under the same reason, in
// the order of the list.
void WndMonthCardCtrl::setProp(const std::vector<RewardEntry>& reward) {
  GameDataManager& data = rt_.Data();
  for (const RewardEntry& e : reward) {
    data.SetGameItem(Value(e.id), Value(e.num));
    data.SendAnalytics(Value(e.id), Value(e.num), kClaimReason);
  }
}

bool WndMonthCardCtrl::WindowOpen() const { return !obj_.IsNull() && HostRef().scene.IsAlive(obj_); }

void WndMonthCardCtrl::ExitMonthCardPanel() {
  // The check makes a second exit harmless when the panel has already been destroyed or was never
  // created.
  if (WindowOpen()) rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

}  // namespace game
