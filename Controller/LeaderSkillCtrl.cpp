/*
 * Builds one row per relic of the item table, shows the selected relic's texts and equips it on
 * the leader through a server request. OnCreate clones the rows; a tapped row goes through
 * SelLeaderSkill to ShowSkillInfo, and the big icon goes to SendMajorSkill, which works on the
 * selected row. The view holds the shared state: the row list, the selected row and the row marked
 * as equipped. Selected and equipped are separate, since a tap moves the first and an accepted
 * reply moves the second.
 */
#include "Controller/LeaderSkillCtrl.h"

#include <string>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GrowthDraw.h"
#include "View/LeaderSkillPanel.h"
#include "View/WndLeaderStrengthenPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// A row carries its relic id in its name, behind this prefix. The code that names the rows,
// RelicOf and OnClick must agree on it.
constexpr std::string_view kRowPrefix = "Sp_LeaderSkillBg_";
using Growth::TextOf;
}  // namespace

LeaderSkillCtrl::LeaderSkillCtrl(Runtime& rt) : ScreenController(rt, "LeaderSkill"), view_(rt.Get<LeaderSkillPanel>()) {}

// The previous panel's name is read before AddPanel and kept, because it decides twice: here
// whether this panel replaces the monster panel or is pushed, and in OnClick how Btn_Back leaves.
// The two choices must match.
void LeaderSkillCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  auto& scene = HostRef().scene;
  view_.m_PreOpenPanel = scene.GetName(ui.GetPreOpenPanel()).value_or("");
  ui.AddPanel(obj, view_.m_PreOpenPanel == SceneUIManager::MonsterPanel ? SceneUIManager::kReplace
                                                                        : SceneUIManager::kPush);
  // Comes before the lookup below, which reads the panel through obj_.
  Keep(obj);
  if (auto pb = host::PanelBehaviour::Of(scene, obj_)) view_.Sp_LeaderSkillBg = pb->GetGameObject("Sp_LeaderSkillBg");
  CreateLeaderSkillIcon();
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_SelSkill);
  ListenClick(view_.Sp_HuaBg);
}

// Takes the rows in the order the item list gives them; nothing is sorted here. An ItemId that
// does not convert to an integer becomes 0.
std::vector<int64_t> LeaderSkillCtrl::GetLeaderSkillItem() const {
  std::vector<int64_t> out;
  for (const ExcelRow* row : rt_.Excel().GetExcel_GamePropList())
    if (row && row->Number("Group") == ItemGroupType::LeaderPackage) out.push_back(host::IntegerOf<int64_t>(row->Number("ItemId")).value_or(0));
  return out;
}

// Owned means that the player's bag has an item of the relic group with this id. The key is
// compared as a double, hence the cast.
bool LeaderSkillCtrl::IsHaveLeaderSkill(int64_t relic) const {
  for (const ItemPtr& e : rt_.Data().GetItemByGroup(ItemGroupType::LeaderPackage))
    if (e && e->key.num() == static_cast<double>(relic)) return true;
  return false;
}

// Read from the leader's data on each call, so it follows a change of leader or of relic. 0 stands
// for no leader as well as for no relic.
int64_t LeaderSkillCtrl::Equipped() const {
  MonsterPtr leader = rt_.Data().GetLeaderInfo();
  return leader ? (*leader)[UserMonster::LeaderSkillID].i64() : 0;
}

// Undoes the naming done in CreateLeaderSkillIcon: "Sp_LeaderSkillBg_12" gives 12. A dead object
// or a foreign name gives 0, which SendMajorSkill refuses.
int64_t LeaderSkillCtrl::RelicOf(host::ObjRef row) const {
  const std::string name = HostRef().scene.GetName(row).value_or("");
  return name.starts_with(kRowPrefix) ? host::ToInt64(name.substr(kRowPrefix.size())) : 0;
}

// Without the template or the grid no row is made. Each clone is listened to, listed and named
// before it is filled, and the name must be set before SelLeaderSkill reads the id back from it.
void LeaderSkillCtrl::CreateLeaderSkillIcon() {
  auto& scene = HostRef().scene;
  if (view_.Sp_LeaderSkillBg.IsNull() || !scene.IsAlive(view_.Grid_SelSkill)) return;
  const auto& excel = rt_.Excel();
  const int64_t equipped = Equipped();
  for (int64_t id : GetLeaderSkillItem()) {
    host::ObjRef row = scene.Clone(view_.Sp_LeaderSkillBg, view_.Grid_SelSkill);
    if (row.IsNull()) continue;
    ListenClick(row);
    view_.m_LeaderSkillTab.push_back(row);
    scene.SetName(row, std::string(kRowPrefix) + host::NumberText(id));
    const ExcelId key(id);
    GrowthDraw::SetSprite(scene, row, WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(key, "ItemRank")));
    GrowthDraw::SetSprite(scene, scene.FindChild(row, "Sp_Icon"), TextOf(excel.GetExcel_GameProp(key, "ItemIcon")));
    // Sp_Select is active on the rows that are not selected, so the equipped row starts with it
    // off.
    scene.SetActive(scene.FindChild(row, "Sp_Select"), id != equipped);
    scene.SetActive(scene.FindChild(row, "Sp_Lock"), !IsHaveLeaderSkill(id));
    scene.SetActive(scene.FindChild(row, "Sp_EquipmentOk"), id == equipped);
    if (id == equipped) {
      SelLeaderSkill(row);
      view_.CurEquipmentSkillObj = row;
    }
  }
  // Laid out once, after all clones are in the grid.
  scene.Reposition(view_.Grid_SelSkill);
  // With nothing equipped the loop selected no row, so the first one is taken and the text area is
  // not left unfilled.
  if (equipped == 0 && !view_.m_LeaderSkillTab.empty()) SelLeaderSkill(view_.m_LeaderSkillTab.front());
}

// The old row gets its Sp_Select back before the new row loses it. In this order a second tap on
// the same row still ends with it off.
void LeaderSkillCtrl::SelLeaderSkill(host::ObjRef row) {
  auto& scene = HostRef().scene;
  if (scene.IsAlive(view_.CurSelSkillObj)) scene.SetActive(scene.FindChild(view_.CurSelSkillObj, "Sp_Select"), true);
  scene.SetActive(scene.FindChild(row, "Sp_Select"), false);
  view_.CurSelSkillObj = row;
  ShowSkillInfo(RelicOf(row));
}

// An owned relic shows its "TIPS" text, a locked one its "LockinEquip" text. The skill texts come
// from the skill table under the same id as the item.
void LeaderSkillCtrl::ShowSkillInfo(int64_t relic) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  const ExcelId key(relic);
  GrowthDraw::SetLabel(scene, view_.Lbl_ItemName, TextOf(excel.GetExcel_GameProp(key, "ItemName")));
  GrowthDraw::SetSprite(scene, view_.Sp_SelSkillIcon, TextOf(excel.GetExcel_GameProp(key, "ItemIcon")));
  const bool owned = IsHaveLeaderSkill(relic);
  GrowthDraw::SetLabel(scene, view_.Lbl_Desc, TextOf(excel.GetExcel_GameProp(key, owned ? "TIPS" : "LockinEquip")));
  std::string_view state = owned ? StrDefin::STR_CLICK_EQUIPMENT : StrDefin::STR_NO_GET;
  // Tested last so that it overrides the owned text for the equipped relic.
  if (relic == Equipped()) state = StrDefin::STR_YES_EQUIPMENT;
  GrowthDraw::SetLabel(scene, view_.Lbl_IsGet, state);
  GrowthDraw::SetLabel(scene, view_.Lbl_SkillName,
                       std::string(FuncScript::GetSkillTypeName(relic)) + ":" + TextOf(excel.GetExcel_skill(key, "skillname")));
  GrowthDraw::SetLabel(scene, view_.Lbl_SkillDesc, TextOf(excel.GetExcel_skill(key, "Skilldetel")));
}

void LeaderSkillCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Back") {
    if (view_.m_PreOpenPanel == SceneUIManager::MonsterPanel)
      rt_.Get<CtrlManager>().Open(CtrlName::Monster);
    else
      rt_.Get<SceneUIManager>().ExitPanel();
  } else if (name == "Btn_SelSkill") {
    MonsterPtr leader = rt_.Data().GetLeaderInfo();
    // Without a leader the strengthen window is not opened at all, as it would have no UCID to
    // work on.
    if (!leader) return;
    rt_.Get<CtrlManager>().Open(CtrlName::WndLeaderStrengthen);
    rt_.Get<WndLeaderStrengthenPanel>().SetCurUcid((*leader)[UserMonster::UCID]);
  } else if (name == "Sp_HuaBg") {
    SendMajorSkill();
  } else if (name.starts_with(kRowPrefix)) {
    SelLeaderSkill(widget);
  }
}

bool LeaderSkillCtrl::SendMajorSkill() {
  auto& scene = HostRef().scene;
  if (!scene.IsAlive(view_.CurSelSkillObj)) return false;
  const int64_t relic = RelicOf(view_.CurSelSkillObj);
  // 0 means that the selected row's name held no id. The equipped relic is dropped here silently,
  // before the ownership check that shows a tip.
  if (relic == 0 || relic == Equipped()) return false;
  if (!IsHaveLeaderSkill(relic)) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::CUR_TREASURE_NO_GET);
    return false;
  }
  MonsterPtr leader = rt_.Data().GetLeaderInfo();
  if (!leader) return false;
  const int64_t ucid = (*leader)[UserMonster::UCID].i64();
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The reply equips this relic on this leader, whatever row is selected then.
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_MajorSkill,
      {{"userID", uid}, {"skill", host::NumberText(relic)}, {"ucid", host::NumberText(ucid)}},
      {obj_, ButtonGuard(kEquipButton, obj_)}, [this, relic, ucid, sent = leader](const BoundReply& r) {
        // The reply is checked against the leader and UCID captured at sending, so a leader
        // changed in the meantime does not receive the relic.
        auto root = Growth::AcceptedReply(rt_, r, NetConst::MAJOR_SKILL, ucid, sent, "MajorSkill");
        if (!root) return;
        auto& h = rt_.Host();
        // The data is updated before the screen test below: the relic counts as equipped even when
        // the player has closed the screen.
        Growth::SetField(*sent, UserMonster::LeaderSkillID, relic);
        // A screen opened anew has another object, so a reply to the old one leaves the new rows
        // alone.
        if (!r.ScreenAlive() || r.Screen() != obj_) return;
        auto& scene = h.scene;
        // The old mark goes first. The loop then finds the new row by relic, not by selection,
        // which may have moved while the request was on its way.
        if (scene.IsAlive(view_.CurEquipmentSkillObj))
          scene.SetActive(scene.FindChild(view_.CurEquipmentSkillObj, "Sp_EquipmentOk"), false);
        for (host::ObjRef row : view_.m_LeaderSkillTab)
          if (RelicOf(row) == relic) {
            scene.SetActive(scene.FindChild(row, "Sp_EquipmentOk"), true);
            view_.CurEquipmentSkillObj = row;
          }
        // Must follow SetField, since the state label compares the relic with Equipped().
        ShowSkillInfo(relic);
        rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::CUR_EQUIPMENT_OK);
      });
}

}  // namespace game
