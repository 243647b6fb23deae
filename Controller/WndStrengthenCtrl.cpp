/*
 * Strengthens and wakes the monster currently chosen in the view. Both halves of the window are
 * drawn from the local player data, and the same data is checked before a request goes out. An
 * accepted reply takes the costs from that data, changes the monster's level there and then
 * redraws, so the order of taking, changing and drawing matters. The sure-success option is kept
 * in the view, and its value at sending time travels with the request. A reply that arrives after
 * its window has gone still updates the data but draws nothing in this window.
 */
#include "Controller/WndStrengthenCtrl.h"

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
#include "View/WndStrengthenPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
using Growth::TextOf;

using Growth::Owned;

// A skill column that names a skill: not empty, "null" or 0.
bool IsSet(const std::string& v) { return !v.empty() && v != "null" && ReadNumber(v) != 0; }

// Turns the fixed wake-up tables into the text lists that the cost cells take. Entry i of ids
// belongs to entry i of counts. SendWakeUp checks and charges the same tables, so the price shown
// is the price taken.
Growth::CostList WakeUpCosts() {
  Growth::CostList c;
  for (size_t i = 0; i < 5; ++i) {
    c.ids.push_back(host::NumberText(Growth::kWakeUpNeedItem[i]));
    c.counts.push_back(host::NumberText(Growth::kWakeUpNeedNum[i]));
  }
  return c;
}

// Runs in parallel with kAttrColumns: row k takes icon k and column k, so an entry moved in one
// must move in the other.
constexpr std::string_view kAttrIcons[4] = {"Common_gongji", "Common_fangyu", "Common_sudu", "Common_baoji"};
constexpr std::string_view kAttrColumns[4] = {"addAT", "addDEF", "addSP", "addCRI"};
}  // namespace

WndStrengthenCtrl::WndStrengthenCtrl(Runtime& rt)
    : ScreenController(rt, "WndStrengthen"), view_(rt.Get<WndStrengthenPanel>()) {}

void WndStrengthenCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  // The two templates must be in the view before the drawing calls below, which use them for the
  // cost cells and the attribute rows.
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) {
    view_.Sp_ItemBg = pb->GetGameObject("Sp_ItemBg");
    view_.Sp_AttrInfo = pb->GetGameObject("Sp_AttrInfo");
  }
  ShowStrengthenInfo();
  ShowWakeUpInfo();
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_HundredPercent);
  ListenClick(view_.Btn_Strengthen);
  ListenClick(view_.Btn_WakeUp);
}

void WndStrengthenCtrl::ShowStrengthenInfo() {
  const int64_t ucid = view_.GetCurUcid();
  // A ucid of 0 means that no monster is chosen; the window then keeps what it shows.
  MonsterPtr m = ucid ? Owned(rt_.Data(), ucid) : nullptr;
  auto& scene = HostRef().scene;
  if (!m || !scene.IsAlive(obj_)) return;
  const auto& excel = rt_.Excel();
  GrowthDraw::DrawFace(rt_, {view_.Sp_MonsterIconBg, view_.Sp_Icon, view_.Sp_Star, view_.Sp_JI},
                       (*m)[UserMonster::MonsterID]);
  const int64_t l = (*m)[UserMonster::StrongLevel].i64();
  const bool top = l >= Max_StrongLevel;
  // At the top level both columns show the same level and power; below it, level 7 is shown beside
  // level 8.
  const int64_t next = top ? l : l + 1;
  GrowthDraw::SetLabel(scene, view_.Lbl_Lv, host::NumberText(l));
  GrowthDraw::SetLabel(scene, view_.Lbl_NextLv, host::NumberText(next));
  GrowthDraw::SetLabel(scene, view_.Lbl_AddBattlePower, TextOf(excel.GetExcel_improve(ExcelId(l), "improve")) + "%");
  GrowthDraw::SetLabel(scene, view_.Lbl_NextAddBattlePower, TextOf(excel.GetExcel_improve(ExcelId(next), "improve")) + "%");
  // The rate is read from the row of the current level, the one being left. It also overwrites a
  // "100%" written by SetOption, so a caller that wants the option shown must set it again after
  // this method.
  GrowthDraw::SetLabel(scene, view_.Lbl_SuccessRatio, TextOf(excel.GetExcel_improve(ExcelId(l), "SuccessRate")) + "%");
  if (top) {
    // There is no next step to pay for, so cells left from the level before are removed.
    for (host::ObjRef c : scene.Children(view_.Grid_Cost)) scene.Destroy(c);
  } else {
    // The drawing hands its cells to the callback, which makes them answer presses with an item
    // tip.
    GrowthDraw::ShowCostItem(rt_, view_.Grid_Cost, view_.Sp_ItemBg, Growth::StrongCosts(excel, l),
                             [this](host::ObjRef cell) { ListenPress(cell); });
  }
}

void WndStrengthenCtrl::ShowWakeUpInfo() {
  const int64_t ucid = view_.GetCurUcid();
  MonsterPtr m = ucid ? Owned(rt_.Data(), ucid) : nullptr;
  auto& scene = HostRef().scene;
  if (!m || !scene.IsAlive(obj_)) return;
  const auto& excel = rt_.Excel();
  const std::string skill = TextOf(excel.GetExcel_role(ExcelId((*m)[UserMonster::MonsterID].text()), "Skill4"));
  // A species without this skill has nothing to show, and the wake-up half stays as it was.
  if (!IsSet(skill)) return;
  GrowthDraw::SetSprite(scene, view_.Sp_SkillIcon, TextOf(excel.GetExcel_skill(skill, "SkillIcon")));
  GrowthDraw::SetLabel(scene, view_.Lbl_PowerName, TextOf(excel.GetExcel_skill(skill, "skillname")));
  // This method runs again after a wake-up, so the old rows go first; otherwise four more would be
  // added to them.
  for (host::ObjRef c : scene.Children(view_.Grid_Attr)) scene.Destroy(c);
  if (!view_.Sp_AttrInfo.IsNull() && scene.IsAlive(view_.Grid_Attr)) {
    for (int k = 0; k < 4; ++k) {
      host::ObjRef row = scene.Clone(view_.Sp_AttrInfo, view_.Grid_Attr);
      scene.SetName(row, "Sp_AttrInfo_" + host::NumberText(k + 1));
      host::ObjRef icon = scene.FindChild(row, "Sp_Icon");
      GrowthDraw::SetSprite(scene, icon, kAttrIcons[k]);
      if (auto* s = scene.Get<host::Sprite>(icon)) s->MakePixelPerfect();
      GrowthDraw::SetLabel(scene, scene.FindChild(row, "Lbl_Num"), TextOf(excel.GetExcel_skill(skill, kAttrColumns[k])));
    }
    // The grid is laid out once, after all four rows are in it.
    scene.Reposition(view_.Grid_Attr);
  }
  // The cost box and the awake label exclude each other; the wake-up reply sets this level to 1,
  // and the redraw then swaps them.
  const bool awake = (*m)[UserMonster::WakeUpLevel].i64() == 1;
  scene.SetActive(view_.Sp_WakeUpCostBg, !awake);
  scene.SetActive(view_.Lbl_WakeUpTrue, awake);
  if (!awake)
    GrowthDraw::ShowCostItem(rt_, view_.Grid_WakeUpCost, view_.Sp_ItemBg, WakeUpCosts(),
                             [this](host::ObjRef cell) { ListenPress(cell); });
}

// Keeps the flag and its two labels in step: on shows "100%" and the level's "Increase" price, off
// shows the table's rate and "0". Nothing is charged here; the diamonds are taken when the reply
// to SendStrong arrives.
void WndStrengthenCtrl::SetOption(bool on, int64_t level) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  view_.IsUseHundredPercent = on;
  GrowthDraw::SetLabel(scene, view_.Lbl_SuccessRatio,
                       on ? std::string("100%") : TextOf(excel.GetExcel_improve(ExcelId(level), "SuccessRate")) + "%");
  GrowthDraw::SetLabel(scene, view_.Lbl_NeedItemNum, on ? TextOf(excel.GetExcel_improve(ExcelId(level), "Increase")) : "0");
}

void WndStrengthenCtrl::OnHundredPercentClick() {
  MonsterPtr m = Owned(rt_.Data(), view_.GetCurUcid());
  if (!m) return;
  const int64_t l = (*m)[UserMonster::StrongLevel].i64();
  // No attempt is possible at the top level, so the option cannot be changed there.
  if (l >= Max_StrongLevel) return;
  SetOption(!view_.IsUseHundredPercent, l);
}

void WndStrengthenCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  } else if (name == "Btn_HundredPercent") {
    OnHundredPercentClick();
  } else if (name == "Btn_Strengthen") {
    SendStrong();
  } else if (name == "Btn_WakeUp") {
    SendWakeUp();
  }
}

void WndStrengthenCtrl::OnPress(host::ObjRef widget, bool pressed) {
  GrowthDraw::PressCostIcon(rt_, widget, pressed, view_.ItemDescObj);
}

bool WndStrengthenCtrl::SendStrong() {
  const int64_t ucid = view_.GetCurUcid();
  auto& data = rt_.Data();
  MonsterPtr m = Owned(data, ucid);
  if (!m) return false;
  const int64_t l = (*m)[UserMonster::StrongLevel].i64();
  if (l >= Max_StrongLevel) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::MAXIMUM_LEVEL_REACH);
    return false;
  }
  if (!GrowthDraw::CheckCostsOrTip(rt_, Growth::StrongCosts(rt_.Excel(), l), "WndStrengthenCtrl.SendStrong")) return false;
  // Copied now, since the player may switch the option while the request is under way; the reply
  // must charge what was sent.
  const bool sure = view_.IsUseHundredPercent;
  // The record as it was at sending time goes to SameCopy with the reply; if that check fails, the
  // reply changes nothing.
  const MonsterPtr sent = m;
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // The reply belongs to this monster and to the option as it was sent.
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_Strong,
      {{"userID", uid}, {"ucid", host::NumberText(ucid)}, {"diamond", sure ? "1" : "0"}},
      {obj_, ButtonGuard(kStrongButton, obj_)}, [this, ucid, sure, sent](const BoundReply& r) {
        if (r.Id() != NetConst::STRONG) return;
        auto root = r.Object();
        if (!root || !Growth::SameCopy(rt_.Data(), rt_.Host().log, ucid, sent, "Strong")) return;
        auto& h = rt_.Host();
        auto& d = rt_.Data();
        auto& ui = rt_.Get<SceneUIManager>();
        const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
        const bool ok = result == NetConst::SERVER_SUCC;
        // Two results go on to payment: success, and the failed attempt, which is a normal
        // outcome. Another result leaves stones, diamonds and level alone and is at most shown as
        // a message.
        const bool failed = ReadNumber(result) == MsgCode::STRONG_FAIL;
        if (!ok && !failed) {
          if (r.ScreenAlive()) ui.ShowMsgInfo(ExcelId(result));
          return;
        }
        MonsterPtr mon = Owned(d, ucid);
        if (!mon) {
          h.log.Warning("WndStrengthenCtrl: monster " + host::NumberText(ucid) + " is no longer owned");
          return;
        }
        // Both prices below come from this level's row, so it is read before the level is raised;
        // raised first, a step from 7 to 8 would be charged at the price of level 8.
        const int64_t level = (*mon)[UserMonster::StrongLevel].i64();
        const auto& excel = rt_.Excel();
        if (sure) {
          const double price = ReadNumber(TextOf(excel.GetExcel_improve(ExcelId(level), "Increase")));
          auto p = d.UserData();
          d.SetDiamond(Value((p ? (*p)[UserGameData::Diamond].num() : 0) - price));
          d.SendAnalytics(Value(Item_Diamond), Value(-price), "强化消耗");
        }
        Growth::SpendItems(d, Growth::StrongCosts(excel, level), "强化消耗");
        // The window must be alive and still be the current one, because the widgets in the view
        // belong to the newest window.
        const bool here = r.ScreenAlive() && r.Screen() == obj_;
        if (ok) {
          (*mon)[UserMonster::StrongLevel] = Value(std::min<int64_t>(level + 1, Max_StrongLevel));
          if (here) {
            ShowStrengthenInfo();
            // A success switches the option off and shows the new level's rate, so the next
            // attempt costs no diamonds unless the player chooses it again.
            SetOption(false, level + 1);
          }
          // The strengthen screen is refreshed even when this window has gone, because the
          // monster's level has changed either way.
          rt_.Get<StrengthenCtrl>().RefreshMonsterStreChild(StrengthenPanel::STATE_STREBGTHEN);
          if (r.ScreenAlive()) ui.ShowMsgInfo(MsgCode::STREBGTHEN_OK);
        } else {
          if (here) {
            ShowStrengthenInfo();
            // The option stays as it was; so does its rate.
            if (view_.IsUseHundredPercent) SetOption(true, level);
          }
          if (r.ScreenAlive()) ui.ShowMsgInfo(MsgCode::STRONG_FAIL);
        }
      });
}

bool WndStrengthenCtrl::SendWakeUp() {
  const int64_t ucid = view_.GetCurUcid();
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  MonsterPtr m = Owned(data, ucid);
  if (!m) return false;
  // A level other than 0 counts as already awake and ends the attempt before the costs are looked
  // at.
  if ((*m)[UserMonster::WakeUpLevel].i64() != 0) {
    ui.ShowMsgInfo(MsgCode::MONSTER_POWER_WAKEUP_OK);
    return false;
  }
  if ((*m)[UserMonster::StrongLevel].i64() < Growth::kWakeUpLv) {
    ui.ShowMsgInfo(MsgCode::STRONG_LEVEL_NOT_LIMIT);
    return false;
  }
  auto p = data.UserData();
  const double gold = p ? (*p)[UserGameData::Gold].num() : 0;
  // Only checks, and stops at the first shortage, so one tip is shown and nothing is spent. Gold
  // is a field of the player's record and the other costs are counted as items, hence the two
  // tests.
  for (size_t i = 0; i < 5; ++i) {
    const int64_t id = Growth::kWakeUpNeedItem[i];
    const double need = static_cast<double>(Growth::kWakeUpNeedNum[i]);
    if (id == Item_Gold && gold < need) {
      ui.ShowMsgInfo(MsgCode::GOLD_NOT_ENOUGH);
      return false;
    }
    if (id != Item_Gold && data.GetGameItem(Value(id)) < need) {
      ui.ShowMsgFormatInfo(MsgCode::C_ITEM_NOT_ENOUGH, {TextOf(rt_.Excel().GetExcel_GameProp(ExcelId(id), "ItemName"))});
      return false;
    }
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  const MonsterPtr sent = m;
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_WakeUp, {{"userID", uid}, {"ucid", host::NumberText(ucid)}},
      {obj_, ButtonGuard(kWakeUpButton, obj_)}, [this, ucid, sent](const BoundReply& r) {
        // Without an accepted reply nothing is charged and the level stays.
        auto root = Growth::AcceptedReply(rt_, r, NetConst::WAKE_UP, ucid, sent, "WakeUp");
        if (!root) return;
        auto& d = rt_.Data();
        for (size_t i = 0; i < 5; ++i) {
          const int64_t id = Growth::kWakeUpNeedItem[i];
          const double need = static_cast<double>(Growth::kWakeUpNeedNum[i]);
          if (id == Item_Gold) {
            auto pl = d.UserData();
            // SetGold takes the new total, while SetGameItem below takes the change: 100000000
            // gold becomes 5000000, but six stones are passed as -6.
            d.SetGold(Value((pl ? (*pl)[UserGameData::Gold].num() : 0) - need));
          } else {
            d.SetGameItem(Value(id), Value(-need));
          }
          d.SendAnalytics(Value(id), Value(-need), "觉醒消耗");
        }
        // Set before the redraw, which reads this level to choose between the costs and the awake
        // label.
        if (MonsterPtr mon = Owned(d, ucid)) (*mon)[UserMonster::WakeUpLevel] = Value(1);
        if (r.ScreenAlive() && r.Screen() == obj_) ShowWakeUpInfo();
      });
}

}  // namespace game
