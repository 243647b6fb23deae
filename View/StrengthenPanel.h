#pragma once
#include <memory>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the level-up screen: the active squad's rows in squad order, the
// two tabs, and the quick "+N" button that a successful level-up offers.
class StrengthenPanel : public ScreenPanel {
 public:
  static constexpr int STATE_LEVELUP = 1;
  static constexpr int STATE_STREBGTHEN = 2;

  explicit StrengthenPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  std::shared_ptr<EmbattleInfo> m_EmbattleTab;
  std::shared_ptr<UserGameData> m_UserGameData;

  int CurSelState = STATE_LEVELUP;
  host::ObjRef CurSelChildObj;
  int64_t CurSelUcid = 0;
  // Levels of the level-up in flight; 0 when none is.
  int64_t m_LevelUpTimes = 0;
  host::ObjRef CurMaxUpBtnObj;
  // The levels the quick button shown offers.
  int64_t CurMaxUpLevels = 0;
  // Per squad position (index 0 is position 1): the row, its button, its break-up button.
  std::vector<host::ObjRef> m_MonsterStreChildTab, m_MonsterBtnTab, m_BreakUpObjTab;

  host::ObjRef Btn_Back, Tab_LevelUp, Tab_Strengthen, Grid_Strengthen;
  // Templates handed out by the panel: a row, the quick button, the break-up button.
  host::ObjRef Sp_MonsterStreChild, Btn_UpMax, Btn_BreakUp;
};

}  // namespace game
