/*
 * Shows one monster's break-up level with the cost of the next step, and sends that step to the
 * server. ShowBreakUpInfo redraws everything from the current data, both at creation and after a
 * reply. SendBreakUp checks ownership and crystals first; its reply handler books the cost, writes
 * the new level and redraws, so the data must be updated before the drawing. The strengthen screen
 * is refreshed last.
 */
#include "Controller/WndBreakUpCtrl.h"

#include <string>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/StrengthenCtrl.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GrowthRules.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GrowthDraw.h"
#include "View/StrengthenPanel.h"
#include "View/WndBreakUpPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {
using Growth::TextOf;

using Growth::Owned;
}  // namespace

WndBreakUpCtrl::WndBreakUpCtrl(Runtime& rt) : ScreenController(rt, "WndBreakUp"), view_(rt.Get<WndBreakUpPanel>()) {}

void WndBreakUpCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  ShowBreakUpInfo();
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_BreakUp);
  ListenPress(view_.Sp_ItemBg);
}

void WndBreakUpCtrl::ShowBreakUpInfo() {
  const int64_t ucid = view_.GetCurUcid();
  MonsterPtr m = ucid ? Owned(rt_.Data(), ucid) : nullptr;
  auto& scene = HostRef().scene;
  // With no monster chosen, one no longer owned, or a window already destroyed, nothing is
  // touched.
  if (!m || !scene.IsAlive(obj_)) return;
  auto& data = rt_.Data();
  const auto& excel = rt_.Excel();
  GrowthDraw::DrawFace(rt_, {view_.Sp_MonsterIconBg, view_.Sp_Icon, view_.Sp_Star, view_.Sp_JI},
                       (*m)[UserMonster::MonsterID]);
  // A stored level below 1 is drawn as 1, which also keeps the progress from going negative.
  const int64_t level = std::max<int64_t>((*m)[UserMonster::BreakUp].i64(), 1);
  // Levels 1 to 9 span eight steps: level 1 gives 0, level 5 gives 0.5 and level 9 fills the bar.
  if (auto* s = scene.Get<host::Slider>(view_.ProBar_Complete)) s->Set(static_cast<double>(level - 1) / 8.0);
  auto bonus = data.GetMaxBreakUpInfo(ucid);
  if (bonus) {
    GrowthDraw::SetSprite(scene, view_.Sp_AddAttr, bonus->icon);
    // The size is taken from the sprite, so this has to follow SetSprite.
    if (auto* s = scene.Get<host::Sprite>(view_.Sp_AddAttr)) s->MakePixelPerfect();
    GrowthDraw::SetLabel(scene, view_.Lbl_AddAttr, "+" + bonus->value.text());
  }
  // The icon, its value and the lock appear or vanish together, depending on whether
  // GetMaxBreakUpInfo has a bonus to report.
  scene.SetActive(view_.Sp_AddAttr, bonus.has_value());
  scene.SetActive(view_.Lbl_AddAttr, bonus.has_value());
  scene.SetActive(view_.Sp_Lock, bonus.has_value());
  GrowthDraw::SetLabel(scene, view_.Lbl_AddBattlePower, TextOf(excel.GetExcel_Break(ExcelId(level), "HpAd")) + "%");
  const ExcelId crystal(WndBreakUpPanel::NeedItem);
  GrowthDraw::SetSprite(scene, view_.Sp_ItemBg, WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(crystal, "ItemRank")));
  GrowthDraw::SetSprite(scene, view_.Sp_ItemIcon, TextOf(excel.GetExcel_GameProp(crystal, "ItemIcon")));
  const double held = data.GetGameItem(Value(WndBreakUpPanel::NeedItem));
  // Shown as held over needed, such as "3/5", with the colour telling whether the held number
  // suffices.
  GrowthDraw::SetLabel(scene, view_.Lbl_ItemNum,
                       GrowthDraw::CostColour(host::NumberText(held) + "/" + host::NumberText(WndBreakUpPanel::NeedNum),
                                              held >= WndBreakUpPanel::NeedNum));
}

void WndBreakUpCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close")
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  else if (name == "Btn_BreakUp")
    SendBreakUp();
}

void WndBreakUpCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  // Presses count on the crystal cell alone, but a release on any listened widget removes an open
  // tooltip.
  if (!pressed || scene.GetName(widget).value_or("") != "Sp_ItemBg") {
    if (!pressed && !view_.ItemDescObj.IsNull()) {
      scene.DestroyAfter(view_.ItemDescObj, 0.1);
      // Cleared so that another release does not destroy the same tooltip twice.
      view_.ItemDescObj = {};
    }
    return;
  }
  view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, ExcelId(WndBreakUpPanel::NeedItem));
}

bool WndBreakUpCtrl::SendBreakUp() {
  const int64_t ucid = view_.GetCurUcid();
  auto& data = rt_.Data();
  // An unowned monster ends the call without a tip.
  if (!Owned(data, ucid)) return false;
  if (data.GetGameItem(Value(WndBreakUpPanel::NeedItem)) < WndBreakUpPanel::NeedNum) {
    rt_.Get<SceneUIManager>().ShowMsgFormatInfo(
        MsgCode::C_ITEM_NOT_ENOUGH, {TextOf(rt_.Excel().GetExcel_GameProp(ExcelId(WndBreakUpPanel::NeedItem), "ItemName"))});
    return false;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // The monster as it is at sending time goes to AcceptedReply together with its ucid, so the
  // reply is judged against what was sent.
  const MonsterPtr sent = Owned(data, ucid);
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_BreakUp, {{"userID", uid}, {"ucid", host::NumberText(ucid)}},
      {obj_, ButtonGuard(kBreakUpButton, obj_)}, [this, ucid, sent](const BoundReply& r) {
        auto root = Growth::AcceptedReply(rt_, r, NetConst::BREAK_UP, ucid, sent, "BreakUp");
        if (!root) return;
        auto& h = rt_.Host();
        auto& d = rt_.Data();
        // Booked before ShowBreakUpInfo runs, so the redraw shows the reduced number.
        d.SetGameItem(Value(WndBreakUpPanel::NeedItem), Value(-WndBreakUpPanel::NeedNum));
        d.SendAnalytics(Value(WndBreakUpPanel::NeedItem), Value(-WndBreakUpPanel::NeedNum), "角色突破");
        // Looked up again because the monster may have left the player's data while the request
        // was under way; the level is then not written.
        MonsterPtr m = Owned(d, ucid);
        const auto text = h.json.GetJsonRootString(*root, "brkup");
        // Text that is missing or not a whole number gives no level, and the check below rejects
        // it along with numbers out of range.
        const auto level = text ? Value(std::string(*text)).whole() : std::nullopt;
        if (!level || *level < 1 || *level > Max_BreakUp) {
          // The crystals are spent either way; an unreadable level is not written.
          h.log.Warning("WndBreakUpCtrl: the break-up reply's \"brkup\" is not a level 1 to 9: " +
                        std::string(text.value_or("(none)")));
        } else if (m) {
          (*m)[UserMonster::BreakUp] = Value(*level);
        }
        // Read from the monster, not from the reply, so a rejected level leaves the decision to
        // the level already stored.
        const bool done = m && (*m)[UserMonster::BreakUp].i64() >= Max_BreakUp;
        if (r.ScreenAlive()) {
          // The redraw draws into obj_, so it is skipped when the reply belongs to another window;
          // the exit below goes to the window that asked.
          if (r.Screen() == obj_) ShowBreakUpInfo();
          if (done) rt_.Get<SceneUIManager>().ExitWndPanel(r.Screen());
        }
        // Runs even when the window has closed in the meantime, since the strengthen screen shows
        // the same monster.
        rt_.Get<StrengthenCtrl>().RefreshMonsterStreChild(StrengthenPanel::STATE_LEVELUP);
      });
}

}  // namespace game
