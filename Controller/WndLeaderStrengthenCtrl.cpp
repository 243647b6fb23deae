/*
 * Draws the leader's current and next strengthen level and carries out one step per accepted
 * request. The view holds the leader's ucid and the opener's name, while obj_ names the window
 * panel in use; BindTo and the reply callback move both view and obj_ when another panel of this
 * window is the one concerned. ShowLeaderStrengthen redraws everything from the player's data, so
 * it has to run after each change to the level. SendMajorStrong repeats the level, relic and cost
 * checks itself and does not rely on what is drawn.
 */
#include "Controller/WndLeaderStrengthenCtrl.h"

#include <string>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/StrengthenCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GrowthRules.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GrowthDraw.h"
#include "View/StrengthenPanel.h"
#include "View/WindowData.h"
#include "View/WndLeaderStrengthenPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
using Growth::TextOf;

using Growth::Owned;
}  // namespace

WndLeaderStrengthenCtrl::WndLeaderStrengthenCtrl(Runtime& rt)
    : ScreenController(rt, "WndLeaderStrengthen"), view_(rt.Get<WndLeaderStrengthenPanel>()) {}

void WndLeaderStrengthenCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  auto& scene = HostRef().scene;
  // The opener's name is taken before this window is registered. It later decides what
  // Btn_MoreWeapons does and whether the strengthen tab is refreshed after a success.
  view_.SetPreOpen(obj, scene.GetName(ui.GetPreOpenPanel()).value_or(""));
  view_.m_PreOpenPanel = view_.PreOpenOf(obj);
  ui.AddWndPanel(obj);
  Keep(obj);
  if (auto pb = host::PanelBehaviour::Of(scene, obj_)) view_.Sp_ItemBg = pb->GetGameObject("Sp_ItemBg");
  // The table maps relic ids 4901 to 4911 to their cells in this panel's grid. It is emptied first
  // because the handles of an earlier panel do not belong to the new one.
  view_.Sp_WeaponObjTab.clear();
  for (int64_t id = 4901; id <= 4911; ++id)
    view_.Sp_WeaponObjTab[id] = scene.FindChild(view_.Grid_Weapon, "Sp_Weapon_" + host::NumberText(id));
  ShowLeaderStrengthen();
  ListenClick(view_.Btn_Close);
  ListenClick(view_.Btn_MoreWeapons);
  ListenClick(view_.Btn_Strengthen);
}

// Does nothing when the widget has no panel root, already belongs to obj_, or sits under a panel
// of another name; the binding then stays as it was.
void WndLeaderStrengthenCtrl::BindTo(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  host::ObjRef panel = PanelRootOf(scene, widget);
  // A button the guide overlay has lifted sits under the overlay's panel
  // until it is pressed: its click still belongs to this window.
  if (panel.IsNull() || panel == obj_ || scene.GetName(panel) != SceneUIManager::WndLeaderStrengthenPanel) return;
  view_.Bind(panel);
  if (auto pb = host::PanelBehaviour::Of(scene, panel)) view_.Sp_ItemBg = pb->GetGameObject("Sp_ItemBg");
  Keep(panel);
}

void WndLeaderStrengthenCtrl::ShowLeaderStrengthen() {
  const int64_t ucid = view_.GetCurUcid();
  auto& data = rt_.Data();
  MonsterPtr m = ucid ? Owned(data, ucid) : nullptr;
  auto& scene = HostRef().scene;
  // Without an owned leader or a living panel nothing is drawn, and the labels keep their former
  // text.
  if (!m || !scene.IsAlive(obj_)) return;
  const auto& excel = rt_.Excel();
  const int64_t l = (*m)[UserMonster::StrongLevel].i64();
  const ItemList relics = data.GetItemByGroup(ItemGroupType::LeaderPackage);
  // Level l lights the first l relics: at level 3 with five relics, indexes 0 to 2. The second
  // bound keeps the index inside the list when fewer relics are owned than the level, and a relic
  // whose id has no cell is passed over.
  for (int64_t i = 1; i <= l && i <= static_cast<int64_t>(relics.size()); ++i) {
    auto it = view_.Sp_WeaponObjTab.find(relics[static_cast<size_t>(i - 1)]->key.i64());
    if (it != view_.Sp_WeaponObjTab.end()) scene.SetActive(scene.FindChild(it->second, "Sp_Weapon"), true);
  }
  GrowthDraw::DrawFace(rt_, {view_.Sp_MonsterIconBg, view_.Sp_Icon, view_.Sp_Star, {}}, (*m)[UserMonster::MonsterID]);
  const bool top = l >= Max_LeaderStrongLevel;
  if (!top) {
    // The next step needs the relic at index l. At level 3 that is the fourth one, so with just
    // three owned the label shows the lacking text instead of reading past the end.
    const bool has = static_cast<int64_t>(relics.size()) > l;
    GrowthDraw::SetLabel(scene, view_.Lbl_WeaponName,
                         has ? TextOf(excel.GetExcel_GameProp(ExcelId(relics[static_cast<size_t>(l)]->key.text()), "ItemName"))
                             : std::string(StrDefin::STR_LACK_BAOJU));
    GrowthDraw::SetLabel(scene, view_.Lbl_WeaponLv, host::NumberText(l + 1));
  } else {
    GrowthDraw::SetLabel(scene, view_.Lbl_WeaponName, StrDefin::STR_STREBGTHEN_FULL);
    GrowthDraw::SetLabel(scene, view_.Lbl_WeaponLv, host::NumberText(l));
  }
  GrowthDraw::SetLabel(scene, view_.Lbl_AddBattlePawer, TextOf(excel.GetExcel_Major_Strong(ExcelId(l), "improve")) + "%");
  // At the top level there is no next row to show, so this label repeats the current level's
  // value.
  GrowthDraw::SetLabel(scene, view_.Lbl_NextAddBattlePawer,
                       TextOf(excel.GetExcel_Major_Strong(ExcelId(top ? l : l + 1), "improve")) + "%");
  // At the top level no further cost applies, so the cells left from the previous step are
  // removed.
  if (top) {
    for (host::ObjRef c : scene.Children(view_.Grid_Cost)) scene.Destroy(c);
  } else {
    GrowthDraw::ShowCostItem(rt_, view_.Grid_Cost, view_.Sp_ItemBg, Growth::LeaderCosts(excel, l),
                             [this](host::ObjRef cell) { ListenPress(cell); });
  }
}

void WndLeaderStrengthenCtrl::OnClick(host::ObjRef widget) {
  // Binding comes first so that obj_, used by the exit and by the request below, is the window
  // whose button was pressed.
  BindTo(widget);
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (name == "Btn_Close") {
    ui.ExitWndPanel(obj_);
  } else if (name == "Btn_Strengthen") {
    SendMajorStrong();
  } else if (name == "Btn_MoreWeapons") {
    const Value open = rt_.Data().GetOpenLevelByType(OpenFuncType::LeaderSkill);
    // Any value other than 0 means the relics screen is still locked, and the value itself goes
    // into the message.
    if (open.num() != 0) {
      ui.ShowMsgFormatInfo(MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN, {GameDataManager::GetLevelStrInfo(open)});
    } else if (view_.m_PreOpenPanel == SceneUIManager::LeaderSkillPanel) {
      // Opened from the relics screen: that screen is right below, so the
      // window makes way for it instead of stacking a second relics screen.
      ui.ExitWndPanel(obj_);
    } else {
      rt_.Get<CtrlManager>().Open(CtrlName::LeaderSkill);
    }
  }
}

void WndLeaderStrengthenCtrl::OnPress(host::ObjRef widget, bool pressed) {
  GrowthDraw::PressCostIcon(rt_, widget, pressed, view_.ItemDescObj);
}

bool WndLeaderStrengthenCtrl::SendMajorStrong() {
  const int64_t ucid = view_.GetCurUcid();
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  MonsterPtr m = Owned(data, ucid);
  if (!m) return false;
  const int64_t l = (*m)[UserMonster::StrongLevel].i64();
  if (l >= Max_LeaderStrongLevel) {
    ui.ShowMsgInfo(MsgCode::MAXIMUM_LEVEL_REACH);
    return false;
  }
  // Going from level 3 to 4 takes at least four owned relics; three are refused. The relics are
  // counted here, not spent.
  if (l >= static_cast<int64_t>(data.GetItemByGroup(ItemGroupType::LeaderPackage).size())) {
    ui.ShowMsgInfo(MsgCode::SHORT_BAOJU);
    return false;
  }
  if (!GrowthDraw::CheckCostsOrTip(rt_, Growth::LeaderCosts(rt_.Excel(), l), "WndLeaderStrengthenCtrl.SendMajorStrong"))
    return false;
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // The callback keeps its own copies of the opener, the ucid and the monster that was sent, since
  // the view may be bound to another window before the reply arrives.
  const std::string preOpen = view_.m_PreOpenPanel;
  const MonsterPtr sent = m;
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_MajorStrong, {{"userID", uid}, {"ucid", host::NumberText(ucid)}},
      {obj_, ButtonGuard(kStrengthenButton, obj_)}, [this, ucid, preOpen, sent](const BoundReply& r) {
        auto root = Growth::AcceptedReply(rt_, r, NetConst::MAJOR_STRONG, ucid, sent, "MajorStrong");
        if (!root) return;
        auto& h = rt_.Host();
        auto& d = rt_.Data();
        // The leader is looked up again at reply time, so level and costs come from the data as it
        // stands now.
        MonsterPtr mon = Owned(d, ucid);
        if (!mon) {
          h.log.Warning("WndLeaderStrengthenCtrl: leader " + host::NumberText(ucid) + " is no longer owned");
          return;
        }
        const int64_t level = (*mon)[UserMonster::StrongLevel].i64();
        // The costs must be taken before the level is raised: they are looked up by the old level,
        // the same way as in the check before sending. A step from 3 to 4 spends the costs of
        // level 3.
        Growth::SpendItems(d, Growth::LeaderCosts(rt_.Excel(), level), "主角强化消耗");
        const int64_t next = level < Max_LeaderStrongLevel ? level + 1 : level;
        Growth::SetField(*mon, UserMonster::StrongLevel, next);
        if (r.ScreenAlive()) {
          // The redraw must land in the window that sent the request, so view and obj_ are pointed
          // back at it if they have moved on.
          if (r.Screen() != obj_) {
            view_.Bind(r.Screen());
            Keep(r.Screen());
          }
          ShowLeaderStrengthen();
        }
        // This refresh stands outside the ScreenAlive test, so the strengthen tab shows the new
        // level even if this window was closed in the meantime.
        if (preOpen == SceneUIManager::StrengthenPanel)
          rt_.Get<StrengthenCtrl>().RefreshMonsterStreChild(StrengthenPanel::STATE_STREBGTHEN);
        if (r.ScreenAlive()) rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::STREBGTHEN_OK);
      });
}

}  // namespace game
