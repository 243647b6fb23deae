#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Logic/BattleRecord.h"
#include "Logic/BattleResults.h"
#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the battle screen: the battle settings its openers set right after
// opening it, the request it sends when it wakes, and the fight and result
// fields the reply fills for the playback. The settings outlive the screen:
// each opener sets the kind and the values its kind reads.
class BattlePanel : public ScreenPanel {
 public:
  explicit BattlePanel(Runtime& rt);
  ~BattlePanel() override;

  // ---- settings ----
  void SetBattleState(int kind) { settings_.kind = kind; }
  int GetBattleState() const { return settings_.kind; }
  void SetRank(Value rank) { settings_.rank = std::move(rank); }
  void SetCurSelFloor(int64_t floor) { settings_.floor = floor; }
  int64_t GetCurSelFloor() const { return settings_.floor; }
  void SetEventID(int64_t id) { settings_.eventId = id; }
  void SetFiendLv(int64_t level) { settings_.fiendLv = level; }
  void SetArenaBattleIndex(int64_t index) { settings_.arenaIndex = index; }
  const BattleSettings& Settings() const { return settings_; }

  // InitInfo, InitDate, SendBattle, InitPanel: the request is on its way
  // before the controller registers the screen.
  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitData() override;
  void InitPanel() override {}
  void OnDestroy() override;
  // Sends the request of the kind; a kind outside 1-6 sends nothing.
  bool SendBattle();

  // ---- what the reply left for the playback (read-only from then on) ----
  const BattleFight& Fight() const { return fight_; }
  const std::vector<std::string>& GetBattleTab(bool side) const { return fight_.GetBattleTab(side); }
  int BattleResult() const { return fight_.BattleResult; }
  const std::vector<RewardEntry>& ItemTab() const { return m_ItemTab; }
  int64_t WinningStreakID = 0;
  int64_t WinningStreakNum = 0;
  // The base screen the battle was opened from ("GameIdlePanel", "RankingPvpPanel", ...).
  std::string m_PreOpenPanel;
  // Templates the controller takes when the screen is created.
  host::ObjRef Sp_JumpDodge, Btn_BreakBattle;
  // Whether this opening sent its request.
  bool Sent() const { return sent_; }
  // How the last reply of this screen's request ended.
  FightRoad LastRoad() const { return lastRoad_; }

  // ---- widgets, found when the view wakes (null when the template lacks one) ----
  void FindWidgets();
  host::ObjRef Anthor_Center, Pnl_StartGame, Sp_Fight01, Sp_Fight02, Sp_BlackBg, Tex_bg, sp_SkillColorBg;
  host::ObjRef BattleStage, LeftQueue, RightQueue, LeftJump, RightJump, LeftSkill, RightSkill, LeftSkillEffect,
      RightSkillEffect;
  host::ObjRef lblAllyName, Sp_Ally_Hp, lbl_Ally_Hp, lbl_Ally_Attack, lbl_Ally_Defense, lbl_Ally_Speed, lbl_Ally_Crit,
      Ally_Grid_Buff, Ally_AttackIcon;
  host::ObjRef lblEnemyName, Sp_Enemy_Hp, lbl_Enemy_Hp, lbl_Enemy_Attack, lbl_Enemy_Defense, lbl_Enemy_Speed,
      lbl_Enemy_Crit, Enemy_Grid_Buff, Enemy_AttackIcon;
  host::ObjRef lbl_Round;

  // References into the store, taken when the view wakes.
  std::shared_ptr<game::UserGameData> UserGameData;
  std::shared_ptr<game::CurIdlePonit> m_CurIdlePonit;

 private:
  void OnFight(FightOutcome&& out, host::ObjRef screen);

  BattleSettings settings_;
  BattleFight fight_;
  std::vector<RewardEntry> m_ItemTab;
  FightRoad lastRoad_ = FightRoad::Ignored;
  bool sent_ = false;
};

}  // namespace game
