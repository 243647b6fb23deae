/*
 * Runs the hub: turns button clicks into screens, some behind a level check, draws red points from
 * the state the view holds, and replays one owed purchase per call. The four rule setters can be
 * called while no hub is on screen, because each checks HubAlive first and returns. The replay is
 * reached by name through the host's method table and works on two player attributes, orderID and
 * chgConfID, whose entries belong together by position. It rewrites both, so code that edits one
 * list must keep the other in step.
 */
#include "Controller/MainCtrl.h"

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/ActiveCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/HubProgress.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MainPanel.h"
#include "host/Host.h"

namespace game {

namespace {

constexpr std::string_view kLit = "Common_Point_3";

// Joins with the separator that ProcessingOrder splits on: {"7", "9"} becomes "7;9". An empty list
// becomes an empty string, which the next ProcessingOrder call reads as nothing pending.
std::string JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) {
    if (!out.empty()) out += ';';
    out += s;
  }
  return out;
}

}  // namespace

MainCtrl::MainCtrl(Runtime& rt) : ScreenController(rt, "Main"), view_(rt.Get<MainPanel>()) {
  // The lambda holds this, so the name has to leave the method table before the object dies; the
  // destructor does that.
  rt.Host().methods.Register("MainCtrl.ProcessingOrder", [this](const host::HostArgs&) { ProcessingOrder(); });
}

MainCtrl::~MainCtrl() { rt_.Host().methods.Unregister("MainCtrl.ProcessingOrder"); }

void MainCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  InitEventListener();
}

void MainCtrl::InitEventListener() {
  for (std::string_view name : MainPanel::kButtons) ListenClick(view_.Button(name));
}

void MainCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  if (name == "Btn_Notice") ctrls.Open(CtrlName::Notice);
  else if (name == "Btn_Active") ctrls.Open(CtrlName::Active);
  else if (name == "Btn_SignIn") OpenLocked(OpenFuncType::SignIn, CtrlName::WndSignIn);
  else if (name == "Btn_WndGiftBox") ctrls.Open(CtrlName::WndGiftBox);
  else if (name == "Btn_Shop") OpenLocked(OpenFuncType::Shop, CtrlName::Shop);
  else if (name == "Btn_Setting") ctrls.Open(CtrlName::WndSetting);
  else if (name == "Btn_Achievement") ctrls.Open(CtrlName::Achievement);
  else if (name == "Btn_MonthCard") ctrls.Open(CtrlName::WndMonthCard);
  else if (name == "Btn_BlackShop") OpenLocked(OpenFuncType::BlackShop, CtrlName::BlackShop);
  else if (name == "Btn_Charge") ctrls.Open(CtrlName::WndFirstCharge);
}

void MainCtrl::OpenLocked(int openFuncType, std::string_view screen) {
  const Value c = rt_.Data().GetOpenLevelByType(openFuncType);
  // An opening level of 0 means the feature is open. Another value is the stage still to be
  // reached, and it goes into the tip.
  if (c.NumEquals(Value(0))) {
    rt_.Get<CtrlManager>().Open(screen);
    return;
  }
  rt_.Get<SceneUIManager>().ShowMsgFormatInfo(MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN,
                                              {GameDataManager::GetLevelStrInfo(c)});
}

bool MainCtrl::HubAlive() const {
  host::ObjRef panel = view_.Object();
  return !panel.IsNull() && HostRef().scene.IsAlive(panel);
}

void MainCtrl::SetRedPoint(host::ObjRef button, bool on) {
  auto& scene = HostRef().scene;
  // HubAlive covers the panel, not the single button, so the button is tested here as well. A
  // button without a "RedPoint" sprite is left as it is.
  if (button.IsNull() || !scene.IsAlive(button)) return;
  if (auto* s = scene.Get<host::Sprite>(scene.FindChild(button, "RedPoint"))) s->spriteName = on ? kLit : "";
}

void MainCtrl::SetSignInPoint() {
  if (!HubAlive()) return;
  const auto& st = view_.State();
  // Before any successful activity reply the last sign-in is unknown.
  SetRedPoint(view_.Btn_SignIn, st.haveSign && SignInDue(st.signParts, HostRef().game.GetServerTime()));
}

void MainCtrl::SetGiftBoxPoint() {
  if (!HubAlive()) return;
  SetRedPoint(view_.Btn_WndGiftBox, !view_.State().mails.empty());
}

void MainCtrl::SetActivePoint() {
  if (!HubAlive()) return;
  const auto& st = view_.State();
  // Stays false until an activity reply has arrived, so the point is then cleared and not left at
  // its last state.
  bool lit = false;
  if (st.haveActivity) {
    lit = ActivityPointLit(rt_.Excel(), st.activity, ActivityContextNow(rt_));
  }
  SetRedPoint(view_.Btn_Active, lit);
}

void MainCtrl::SetItems() {
  // Without this build's record the claimed tiers are unknown: the leader's
  // own level must not light the point for a tier already claimed.
  if (!HubAlive() || !view_.State().haveAchieve) return;
  // Stays without a value when there is no leader, which keeps that case apart from a leader at
  // level 0.
  std::optional<int64_t> strong;
  if (auto leader = rt_.Data().GetLeaderInfo()) strong = (*leader)[UserMonster::StrongLevel].i64();
  // This rule only lights the point; it never clears it.
  if (AchievementPointLit(rt_.Excel(), view_.State().achieve, strong)) SetRedPoint(view_.Btn_Achievement, true);
}

void MainCtrl::ProcessingOrder() {
  auto& data = rt_.Data();
  auto& h = HostRef();
  const Value orderAttr = data.GetValue(GameAttributeName::orderID);
  if (!orderAttr.present() || Trim(orderAttr.text()).empty()) return;
  std::vector<std::string> orders = FormatTab(orderAttr.text(), ';');
  std::vector<std::string> packs = FormatTab(data.GetValue(GameAttributeName::chgConfID).text(), ';');

  for (size_t i = 0; i < orders.size(); ++i) {
    host::ChannelCallback* cb = h.game.GetACallbackMessage();
    if (!cb) continue;
    // Taking an order off the list before the store can confirm it would lose
    // the purchase: without the store's entry points the order waits.
    if (!h.methods.Has(std::string(kSendGetRefund))) {
      warn(h.log, "MainCtrl.ProcessingOrder: no store to confirm order " + orders[i] + "; it stays pending");
      break;
    }
    // An order beyond the end of the pack list is still replayed, with an empty pack id and a
    // warning.
    const std::string pack = i < packs.size() ? packs[i] : std::string();
    if (i >= packs.size()) warn(h.log, "MainCtrl.ProcessingOrder: order " + orders[i] + " has no recharge pack id");
    // The order id and the buy type must be in place first, because the confirmation call below
    // takes no arguments.
    cb->SetOrderID(std::string_view(orders[i]));
    h.methods.Call(std::string(kSetBuyType), {host::HostValue(pack)});
    h.methods.Call(std::string(kSendGetRefund));
    // The same index leaves both lists, so the rest stay paired: orders "A;B" with packs "1;2"
    // become "B" and "2". The break then keeps i from being used on the shifted lists.
    orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < packs.size()) packs.erase(packs.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  data.SetGameAttribute(GameAttributeName::orderID, Value(JoinList(orders)));
  data.SetGameAttribute(GameAttributeName::chgConfID, Value(JoinList(packs)));
}

}  // namespace game
