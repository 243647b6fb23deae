/*
 * Prepares the squad editing screen: it resets the press and selection state, takes the player's
 * squads and monsters from the store, and looks up the widgets. InitData keeps a copy of the
 * squads as they were, then removes entries for monsters no longer owned from the live record.
 * Editing and sending are left to BattleSquadCtrl, which is also asked to send the formation when
 * a new screen replaces one that is still alive.
 */
#include "View/BattleSquadPanel.h"

#include "Controller/BattleSquadCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SquadRules.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
constexpr std::string_view kPane = "Anchor_Center/Panel/Sp_MonsterInfoBg/";
}  // namespace

BattleSquadPanel::BattleSquadPanel(Runtime& rt) : ScreenPanel(rt, "BattleSquad"), pane_(rt) {}

void BattleSquadPanel::Awake(host::ObjRef obj) {
  // Must run before the base Awake, while the squads and the snapshot still belong to the old
  // screen. The first opening and a repeated Awake of the same object skip it.
  if (!obj_.IsNull() && obj_ != obj && rt_.Host().scene.IsAlive(obj_)) rt_.Get<BattleSquadCtrl>().SendFormation();
  ScreenPanel::Awake(obj);
}

void BattleSquadPanel::InitInfo() {
  m_PreOpenPanel.clear();
  m_EmbattleUIType = UI_SIMPLE;
  OnDownPos.reset();
  OnUpPos.reset();
  m_IsPress = false;
  m_IsPressTime = 0;
  // Drops references to objects of the previous building, which may no longer exist.
  curSel_ = grid_ = moveIcon_ = ruleInfo_ = attrRuleInfo_ = {};
  slots_.clear();
}

void BattleSquadPanel::InitData() {
  auto& data = rt_.Data();
  m_EmbattleTab = data.Embattle();
  m_DicUserAllMonster = data.MonsterDic();
  // A copy of the contents, not of the pointer, so changes to m_EmbattleTab do not reach it.
  // Without a squad record it is empty.
  m_OldEmbattleTab = m_EmbattleTab ? *m_EmbattleTab : EmbattleInfo{};
  // A squad entry naming a monster the player no longer owns (fired, fused
  // away) would show an empty filled slot and be sent back to the server:
  // it leaves the squads here, after the snapshot, so the next save drops it.
  if (m_EmbattleTab && m_DicUserAllMonster) {
    for (ValueList* squad : {&m_EmbattleTab->s1, &m_EmbattleTab->s2, &m_EmbattleTab->s3}) {
      const size_t before = squad->size();
      // Later entries move up: if only the second of three monsters is gone, the third becomes the
      // second.
      std::erase_if(*squad, [&](const Value& v) { return !Squads::Owned(*m_DicUserAllMonster, v); });
      if (squad->size() != before)
        rt_.Host().log.Warning("BattleSquadPanel: a squad named monsters the player does not own; they are dropped");
    }
  }
}

void BattleSquadPanel::InitPanel() {
  const std::string c(kCenter), p(kPane);
  Btn_Back = Widget(c + "Btn_Back");
  Btn_Embattle = Widget(c + "Btn_Embattle");
  ScrollView_Monster = Widget(c + "ScrollView_Monster");
  Grid_EmbattlePoint = Widget(c + "Grid_EmbattlePoint");
  Sp_PreEmbattle = Widget(c + "Sp_PreEmbattle");
  Sp_NextEmbattle = Widget(c + "Sp_NextEmbattle");
  Sp_LookRule = Widget(c + "Sp_LookRule");
  Sp_Attrbg = Widget(c + "Sp_Attrbg");
  Sp_Attack = Widget(c + "Sp_Attrbg/Sp_Attack");
  Sp_Defend = Widget(c + "Sp_Attrbg/Sp_Defend");
  Sp_Speed = Widget(c + "Sp_Attrbg/Sp_Speed");
  Sp_Critical = Widget(c + "Sp_Attrbg/Sp_Critical");
  ProBar_SkillCoverage = Widget(c + "Sp_Attrbg/ProBar_SkillCoverage");
  Lbl_SkillCoverage = Widget(c + "Sp_Attrbg/Lbl_SkillCoverage");
  for (const char* w : {"Btn_Back/Label", "Btn_Back/Sprite", "Btn_Embattle/Label", "Sp_LookRule/Label",
                        "Sp_Attrbg/Sp_Attack/Label", "Sp_Attrbg/Sp_Defend/Label", "Sp_Attrbg/Sp_Speed/Label",
                        "Sp_Attrbg/Sp_Critical/Label", "Grid_EmbattlePoint/Sp_EmbattlePoint_1",
                        "Grid_EmbattlePoint/Sp_EmbattlePoint_2", "Grid_EmbattlePoint/Sp_EmbattlePoint_3"})
    Widget(c + w);
  // The pane finds its widgets through this panel's own Widget, under the kPane prefix.
  paneWidgets = MonsterInfoPane::FindWidgets([this](const std::string& path) { return Widget(path); }, p);
}

void BattleSquadPanel::OnDestroy() { rt_.Get<BattleSquadCtrl>().Close(); }

}  // namespace game
