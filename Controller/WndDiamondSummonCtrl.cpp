/*
 * Sells summons for diamonds, one or ten at a time. A click stores the count in the view and
 * SendGetToyEgg reads it back, checks diamonds and roster room, and sends the request. The count
 * travels with the request into SendGetToyEggOk, so the price taken matches what was asked for
 * even if another button has been pressed since.
 */
#include "Controller/WndDiamondSummonCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/SummonCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndDiamondSummonPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

WndDiamondSummonCtrl::WndDiamondSummonCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndDiamondSummon)), view_(rt.Get<WndDiamondSummonPanel>()) {}

// A count other than 1 gets the price of ten; OnClick sets only 1 or 10.
int WndDiamondSummonCtrl::PriceOf(int times) {
  return times == 1 ? Diamond_One_Summon_Price : Diamond_Ten_Summon_Price;
}

void WndDiamondSummonCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitPanel();
  InitEventListener();
}

void WndDiamondSummonCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  if (auto* l = scene.Get<host::Label>(view_.Lbl_OneDiamondNum)) l->text = Bold(Diamond_One_Summon_Price);
  if (auto* l = scene.Get<host::Label>(view_.Lbl_TenDiamondNum)) l->text = Bold(Diamond_Ten_Summon_Price);
}

void WndDiamondSummonCtrl::InitEventListener() {
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_OneSummon);
  ListenClick(view_.Btn_TenSummon);
}

void WndDiamondSummonCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  } else if (name == "Btn_OneSummon" || name == "Btn_TenSummon") {
    // SendGetToyEgg takes the count from the view, so it must be stored before the call.
    view_.TimesState = name == "Btn_OneSummon" ? 1 : 10;
    SendGetToyEgg();
  }
}

bool WndDiamondSummonCtrl::SendGetToyEgg() {
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  const auto user = data.UserData();
  // Without a player record neither diamonds nor the roster limit can be checked, so nothing is
  // sent.
  if (!user) return false;
  const int times = view_.TimesState;
  if ((*user)[UserGameData::Diamond].num() < PriceOf(times)) {
    ui.ShowMsgInfo(StrDefin::MsgCode::DIAMOND_NOT_ENOUGH);
    return false;
  }
  const auto monsters = data.Monsters();
  // A missing roster counts as empty. With a limit of 50 and ten summons, 40 owned gives 49 and
  // passes, while 41 gives 50 and is refused. For a single summon 49 owned still passes.
  const double owned = monsters ? static_cast<double>(monsters->size()) : 0;
  // A ten-summon needs room for all ten.
  if (owned + times - 1 >= (*user)[UserGameData::HeroLimit].num()) {
    ui.ShowMsgInfo(StrDefin::MsgCode::HERO_LIMIT_REACHED);
    return false;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // Both summon buttons share one guard name, so a single summon under way also holds back a
  // ten-summon from this window.
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_GetToyEgg,
      {{"userID", uid}, {"num", host::NumberText(static_cast<int64_t>(times))}, {"type", "2"}},
      {obj_, ButtonGuard("Btn_Summon", obj_)}, [this, times](const BoundReply& r) { SendGetToyEggOk(r, times); });
}

void WndDiamondSummonCtrl::SendGetToyEggOk(const BoundReply& r, int times) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, NetConst::GET_EGG, "WndDiamondSummonCtrl.SendGetToyEggOk");
  if (!root) return;
  auto& data = rt_.Data();
  // Worked out from the count that was sent, not from TimesState, which may have changed by now.
  const int price = PriceOf(times);
  if (auto user = data.UserData()) data.SetDiamond(Value((*user)[UserGameData::Diamond].num() - price));
  data.SendAnalytics(Value(300), Value(-price), "钻石扭蛋消耗");
  // Analytics gets the number of monsters the reply lists, not the number requested.
  const size_t count = h.json.GetCount(h.json.GetJsonRootData(*root, "role"));
  h.analytics.BuyProp("钻石扭蛋", "钻石扭蛋", static_cast<double>(count), price, "钻石", "钻石扭蛋消耗");
  // The monsters join the roster whatever happened to the window; only the reveal needs this
  // screen to be current.
  auto got = AddReplyMonsters(rt_, *root);
  if (r.ScreenCurrent()) rt_.Get<SceneUIManager>().ShowMonsterReveal(std::move(got));
}

}  // namespace game
