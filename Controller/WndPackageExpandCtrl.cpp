/*
 * Sells more bag slots for diamonds: OnCreate shows the price, OK asks the server, and a
 * successful reply updates the player data and the bag window if it is open. GetCost keys the
 * price on the bag limit in the user record, so the price on show, the check before sending and
 * the amount taken off come from the same lookup. The limit must therefore stay unchanged until
 * SendUpBackPackOk has read the price.
 */
#include "Controller/WndPackageExpandCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndPackageCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndPackageExpandPanel.h"
#include "View/WndPackagePanel.h"
#include "host/Host.h"

namespace game {

WndPackageExpandCtrl::WndPackageExpandCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndPackageExpand)), view_(rt.Get<WndPackageExpandPanel>()) {}

std::optional<double> WndPackageExpandCtrl::GetCost() const {
  const auto user = rt_.Data().UserData();
  if (!user) return std::nullopt;
  auto cost = rt_.Excel().GetExcel_BagUnlock(ExcelId((*user)[UserGameData::BackPackLimit].num()), "Cost");
  if (!cost) return std::nullopt;
  return ReadNumber(*cost);
}

void WndPackageExpandCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitPanel();
  InitEventListener();
}

void WndPackageExpandCtrl::InitPanel() {
  const auto cost = GetCost();
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_CostDiamond)) l->text = cost ? Bold(*cost) : Bold("-");
}

void WndPackageExpandCtrl::InitEventListener() {
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_Ok);
}

void WndPackageExpandCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close" || name == "Btn_Back")
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  else if (name == "Btn_Ok")
    SendUpBackPack();
}

// Returns false without sending when there is no price, no user record or too few diamonds;
// otherwise returns what Request reports. The exact price is enough: at a price of 50, 50 diamonds
// pass and 49 do not.
bool WndPackageExpandCtrl::SendUpBackPack() {
  auto& data = rt_.Data();
  const auto cost = GetCost();
  const auto user = data.UserData();
  if (!cost || !user) {
    HostRef().log.Warning("WndPackageExpand: the bag size has no expansion price; nothing to buy");
    return false;
  }
  if ((*user)[UserGameData::Diamond].num() < *cost) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::DIAMOND_NOT_ENOUGH);
    return false;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_UpBackPack, {{"userID", uid}}, {obj_, ""},
                                           [this](const BoundReply& r) { SendUpBackPackOk(r); });
}

void WndPackageExpandCtrl::SendUpBackPackOk(const BoundReply& r) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, NetConst::UP_BACKPACK_SIZE, "WndPackageExpandCtrl.SendUpBackPackOk");
  if (!root) return;
  auto& ui = rt_.Get<SceneUIManager>();
  auto& data = rt_.Data();
  auto user = data.UserData();
  if (!user) return;
  // The price of the size this expansion started from, which the record still holds.
  const double price = GetCost().value_or(0);
  // With 300 diamonds, a price of 50 and a limit of 20, the record is set to 250 and 25. Raising
  // the limit before the price is read would make GetCost look up the row for 25.
  data.SetDiamond(Value((*user)[UserGameData::Diamond].num() - price));
  data.SendAnalytics(Value(300), Value(-price), "提升背包大小");
  data.SetBackPackLimit(Value((*user)[UserGameData::BackPackLimit].num() + 5));
  if (r.ScreenCurrent()) ui.ExitWndPanel(r.Screen());
  if (!h.scene.Find(SceneUIManager::WndPackagePanel).IsNull()) {
    // CreateLockItem adds five slots to match the raised limit; the refresh after it fills them
    // and decides again whether the grid scrolls.
    auto& bag = rt_.Get<WndPackageCtrl>();
    bag.CreateLockItem();
    bag.RefreshIdlePackageItem();
  }
}

}  // namespace game
