/*
 * Shows what a class-up would give the view's current monster and carries it out on confirm.
 * OnCreate fills the window through ShowClassUpInfo, with faces, stars, both battle powers and the
 * cost cells read from the owned record and the class-up table. A click on the confirm button runs
 * SendCharClassUp, which tests ownership and funds locally before it sends. The reply handler
 * looks the monster up again and then applies the cost, class and level to the client's data. The
 * window itself may be gone by then, so only closing it depends on its being alive.
 */
#include "Controller/WndClassUpCtrl.h"

#include <string>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/StrengthenCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GrowthRules.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GrowthDraw.h"
#include "View/StrengthenPanel.h"
#include "View/WndClassUpPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
using Growth::TextOf;

using Growth::Owned;
}  // namespace

WndClassUpCtrl::WndClassUpCtrl(Runtime& rt) : ScreenController(rt, "WndClassUp"), view_(rt.Get<WndClassUpPanel>()) {}

void WndClassUpCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  // The template cell must be in the view before ShowClassUpInfo runs, because ShowCostItem
  // receives it there. Keep has to come first as well, since the lookup goes through obj_.
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Sp_ItemBg = pb->GetGameObject("Sp_ItemBg");
  ShowClassUpInfo();
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_ClassUp);
}

// The cost list is picked by the monster's present class, so the answer changes once the class is
// raised. A monster that is not owned also gives 0, which a caller can't tell from a free item.
double WndClassUpCtrl::GetCostItem(int64_t ucid, int64_t itemId) const {
  MonsterPtr m = Owned(rt_.Data(), ucid);
  if (!m) return 0;
  return Growth::CostOf(Growth::ClassUpCosts(rt_.Excel(), (*m)[UserMonster::MonsterClass].i64()), itemId);
}

void WndClassUpCtrl::ShowClassUpInfo() {
  const int64_t ucid = view_.GetCurUcid();
  // With ucid 0 or a monster that is not owned, nothing is drawn and the window keeps the look of
  // its panel.
  MonsterPtr m = ucid ? Owned(rt_.Data(), ucid) : nullptr;
  if (!m) return;
  auto& scene = HostRef().scene;
  auto& data = rt_.Data();
  const int64_t cls = (*m)[UserMonster::MonsterClass].i64();
  GrowthDraw::DrawFace(rt_, {view_.Sp_MonsterIconBg, view_.Sp_Icon, view_.Sp_Star, view_.Sp_JI},
                       (*m)[UserMonster::MonsterID]);
  GrowthDraw::DrawStars(scene, view_.Grid_CurClass, cls);
  GrowthDraw::DrawStars(scene, view_.Grid_NextClass, cls + 1);
  // The preview is worked out on a local record, so the owned monster stays as it is. A class 2
  // monster, whatever its level, is valued here as class 3 at level 1.
  UserMonster next = *m;
  next[UserMonster::MonsterLevel] = Value(1);
  next[UserMonster::MonsterClass] = Value(cls + 1);
  GrowthDraw::SetLabel(scene, view_.Lbl_CurBattlePower, host::NumberText(data.GetBattlePower(ucid)));
  GrowthDraw::SetLabel(scene, view_.Lbl_NextBattlePower, host::NumberText(data.GetAppointBattlePower(next)));

  // Gold against the player's gold, the crystals held against their count.
  GrowthDraw::ShowCostItem(rt_, view_.Grid_Cost, view_.Sp_ItemBg, Growth::ClassUpCosts(rt_.Excel(), cls),
                           [this](host::ObjRef cell) { ListenPress(cell); }, {"Sp_ItemIcon", "Lbl_Num"});
}

void WndClassUpCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close")
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  else if (name == "Btn_ClassUp")
    SendCharClassUp();
}

void WndClassUpCtrl::OnPress(host::ObjRef widget, bool pressed) {
  GrowthDraw::PressCostIcon(rt_, widget, pressed, view_.ItemDescObj);
}

bool WndClassUpCtrl::SendCharClassUp() {
  const int64_t ucid = view_.GetCurUcid();
  // This test must precede the cost checks: for a monster that is not owned GetCostItem returns 0,
  // and both checks would pass.
  if (!Owned(rt_.Data(), ucid)) return false;
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  auto player = data.UserData();
  // Without a player record the gold counts as 0, so a positive price is refused.
  const double gold = player ? (*player)[UserGameData::Gold].num() : 0;
  if (GetCostItem(ucid, Item_Gold) > gold) {
    ui.ShowMsgInfo(MsgCode::GOLD_NOT_ENOUGH);
    return false;
  }
  // Gold is tested first, so a player short of both sees only the gold message.
  if (GetCostItem(ucid, Item_MagicCrystal) > data.GetGameItem(Value(Item_MagicCrystal))) {
    ui.ShowMsgFormatInfo(MsgCode::C_ITEM_NOT_ENOUGH,
                         {TextOf(rt_.Excel().GetExcel_GameProp(ExcelId(Item_MagicCrystal), "ItemName"))});
    return false;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // The record as found at sending time goes into the reply handler, which hands it to
  // AcceptedReply together with the ucid.
  const MonsterPtr sent = Owned(data, ucid);
  // The reply belongs to this monster, even when the window has been opened
  // again for another one meanwhile.
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_CharClassUp, {{"userID", uid}, {"ucid", host::NumberText(ucid)}},
      {obj_, ButtonGuard(kClassUpButton, obj_)}, [this, ucid, sent](const BoundReply& r) {
        auto root = Growth::AcceptedReply(rt_, r, NetConst::CHAR_CLASS_UP, ucid, sent, "CharClassUp");
        if (!root) return;
        auto& h = rt_.Host();
        auto& d = rt_.Data();
        // Looked up afresh, because the roster may have changed between the request and its reply.
        MonsterPtr m = Owned(d, ucid);
        if (!m) {
          h.log.Warning("WndClassUpCtrl: monster " + host::NumberText(ucid) + " is no longer owned");
          return;
        }
        // Class and costs are read before the record is changed below. Read afterwards, the costs
        // would be those of the next class.
        const int64_t cls = (*m)[UserMonster::MonsterClass].i64();
        const Growth::CostList costs = Growth::ClassUpCosts(rt_.Excel(), cls);
        const double gold = Growth::CostOf(costs, Item_Gold);
        const double crystals = Growth::CostOf(costs, Item_MagicCrystal);
        auto p = d.UserData();
        // SetGold is given the new balance, while SetGameItem below is given the change. With 5000
        // gold and a cost of 1200 this passes 3800; a cost of 30 crystals is passed as -30.
        d.SetGold(Value((p ? (*p)[UserGameData::Gold].num() : 0) - gold));
        d.SendAnalytics(Value(Item_Gold), Value(-gold), "角色升阶");
        d.SetGameItem(Value(Item_MagicCrystal), Value(-crystals));
        d.SendAnalytics(Value(Item_MagicCrystal), Value(-crystals), "角色升阶");
        (*m)[UserMonster::MonsterClass] = Value(std::min<int64_t>(cls + 1, Max_ClassLevel));
        (*m)[UserMonster::MonsterLevel] = Value(1);
        // The data above is updated even if the window has gone. The window closed is the one the
        // request came from, not whatever obj_ holds now.
        if (r.ScreenAlive()) rt_.Get<SceneUIManager>().ExitWndPanel(r.Screen());
        rt_.Get<StrengthenCtrl>().RefreshMonsterStreChild(StrengthenPanel::STATE_LEVELUP);
      });
}

}  // namespace game
