#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "View/MonsterInfoPane.h"
#include "host/scene/SceneTypes.h"

namespace game {

// View of the formation screen: the live squads and the snapshot taken at
// each opening, the mode, the swipe and long-press state, the slots of the
// squad on display, the popups and the monster info pane.
class BattleSquadPanel : public ScreenPanel {
 public:
  static constexpr int MAXEMBATTLENUM = 20;
  static constexpr int UI_SIMPLE = 1;
  static constexpr int UI_DETAILED = 2;
  static constexpr double MaxPressTime = 0.6;

  explicit BattleSquadPanel(Runtime& rt);

  // A new instance over one still alive first saves that one's edits: the
  // new snapshot would otherwise take them in and they would never be sent.
  void Awake(host::ObjRef obj) override;
  // Resets the per-opening state, takes the references and the snapshot,
  // finds the widgets.
  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef GetCurSelMonster() const { return curSel_; }
  void SetCurSelMonster(host::ObjRef slot) { curSel_ = slot; }
  host::ObjRef GetGridMonsterObj() const { return grid_; }
  host::ObjRef GetCurGridMonster() const { return grid_; }
  const std::vector<host::ObjRef>& GetMonsterIconUITab() const { return slots_; }
  host::ObjRef GetMoveMonsterIcon() const { return moveIcon_; }
  host::ObjRef GetRuleInfoUI() const { return ruleInfo_; }
  host::ObjRef GetAttrRuleInfoUI() const { return attrRuleInfo_; }
  MonsterInfoPane& Pane() { return pane_; }

  std::string m_PreOpenPanel;
  int m_EmbattleUIType = UI_SIMPLE;
  std::optional<host::Vec3> OnDownPos, OnUpPos;
  bool m_IsPress = false;
  double m_IsPressTime = 0;

  std::shared_ptr<EmbattleInfo> m_EmbattleTab;
  EmbattleInfo m_OldEmbattleTab;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;

  // Templates.
  host::ObjRef T_MonsterIcon, T_GridMonster, T_RuleInfoBg, T_AttrRuleInfoBg;
  MonsterInfoPane::Templates paneTemplates;
  // Widgets.
  host::ObjRef Btn_Back, Btn_Embattle, ScrollView_Monster, Grid_EmbattlePoint, Sp_PreEmbattle, Sp_NextEmbattle,
      Sp_LookRule, Sp_Attrbg, Sp_Attack, Sp_Defend, Sp_Speed, Sp_Critical, ProBar_SkillCoverage, Lbl_SkillCoverage;
  MonsterInfoPane::Widgets paneWidgets;

 private:
  friend class BattleSquadCtrl;
  host::ObjRef curSel_, grid_, moveIcon_, ruleInfo_, attrRuleInfo_;
  std::vector<host::ObjRef> slots_;
  MonsterInfoPane pane_;
};

}  // namespace game
