/*
 * Runs a summon paid in gold from button click to reply. The click handler leads to SendGetToyEgg,
 * which tests gold and roster room locally and sends the request with the price of that moment
 * captured in the callback. SendGetToyEggOk then books the result in the player's data first and
 * touches the window last, so a window closed while waiting loses the display but not the monster
 * or the payment.
 */
#include "Controller/WndGoldSummonCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/SummonCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndGoldSummonPanel.h"
#include "host/Host.h"

namespace game {

WndGoldSummonCtrl::WndGoldSummonCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndGoldSummon)), view_(rt.Get<WndGoldSummonPanel>()) {}

void WndGoldSummonCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitPanel();
  InitEventListener();
}

void WndGoldSummonCtrl::InitPanel() { ShowGoldSummon(); }

void WndGoldSummonCtrl::ShowGoldSummon() {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_Num)) l->text = Bold(ToBigNum(GetGoldSummonPrice(rt_)));
}

void WndGoldSummonCtrl::InitEventListener() {
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_Summon);
}

void WndGoldSummonCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close" || name == "Btn_Back")
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  else if (name == "Btn_Summon")
    SendGetToyEgg();
}

bool WndGoldSummonCtrl::SendGetToyEgg() {
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  const auto user = data.UserData();
  if (!user) return false;
  const double price = GetGoldSummonPrice(rt_);
  // Gold is tested before room, so a player short of both sees just the gold message. Gold equal
  // to the price is enough.
  if ((*user)[UserGameData::Gold].num() < price) {
    ui.ShowMsgInfo(StrDefin::MsgCode::GOLD_NOT_ENOUGH);
    return false;
  }
  const auto monsters = data.Monsters();
  // A roster that is not there counts as 0 monsters. With a limit of 50, 49 owned monsters pass
  // and 50 are refused.
  if ((monsters ? static_cast<double>(monsters->size()) : 0) >= (*user)[UserGameData::HeroLimit].num()) {
    ui.ShowMsgInfo(StrDefin::MsgCode::HERO_LIMIT_REACHED);
    return false;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // The price is the one this summon was made at, whatever the count says when the reply comes.
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_GetToyEgg, {{"userID", uid}, {"num", "1"}, {"type", "1"}},
      {obj_, ButtonGuard("Btn_Summon", obj_)}, [this, price](const BoundReply& r) { SendGetToyEggOk(r, price); });
}

void WndGoldSummonCtrl::SendGetToyEggOk(const BoundReply& r, double price) {
  auto& h = HostRef();
  if (r.Id() != NetConst::GET_EGG) return;
  auto root = r.Object();
  if (!root) {
    h.log.Warning("WndGoldSummonCtrl.SendGetToyEggOk: the reply is not a JSON object");
    return;
  }
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result != "200") {
    if (r.ScreenAlive()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
    return;
  }
  auto& data = rt_.Data();
  // Gold and counter change before the labels are redrawn below, because ShowGoldSummon asks for
  // the price afresh.
  if (auto user = data.UserData()) {
    data.SetGold(Value((*user)[UserGameData::Gold].num() - price));
    (*user)[UserGameData::GetEggByGoldNum] = Value((*user)[UserGameData::GetEggByGoldNum].i64() + 1);
  }
  data.SendAnalytics(Value(200), Value(-price), "金币扭蛋消耗");
  if (r.ScreenAlive()) ShowGoldSummon();
  // The summon screen has a price label of its own, redrawn when its panel is in the scene,
  // whether or not this window still lives.
  if (!h.scene.Find(SceneUIManager::SummonPanel).IsNull()) rt_.Get<SummonCtrl>().ShowGoldSummon();
  h.analytics.BuyProp("金币扭蛋", "金币扭蛋", 1, price, "金币", "金币扭蛋消耗");
  auto got = AddReplyMonsters(rt_, *root);
  // The monsters have already joined the roster here; the reveal and the exit depend on this
  // window still being the current one.
  if (r.ScreenCurrent()) {
    rt_.Get<SceneUIManager>().ShowMonsterReveal(std::move(got));
    rt_.Get<SceneUIManager>().ExitWndPanel(r.Screen());
  }
}

}  // namespace game
