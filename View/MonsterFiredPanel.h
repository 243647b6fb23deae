#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "View/MonsterGrid.h"
#include "View/MonsterInfoPane.h"

namespace game {

// View of the firing screen: the selection in the order chosen, the last
// batch quality, the eligible monsters (copies, sorted) and their rows of
// five, the long-press state, the batch and confirmation panels and the
// info pane. Everything starts over at each opening.
class MonsterFiredPanel : public ScreenPanel {
 public:
  static constexpr double MaxPressTime = 0.8;
  static constexpr int kRowObjects = 7;
  static constexpr int kPerRow = 5;
  static constexpr double kItemHeight = 108;
  // Up to this many listed monsters the list does not scroll.
  static constexpr size_t kNoScrollMax = 30;

  explicit MonsterFiredPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;
  MonsterInfoPane& Pane() { return pane_; }

  std::vector<int64_t> SelUcidTab;
  int m_SelectQuality = -1;
  MonsterList m_CurShowMonster;
  std::vector<std::vector<MonsterPtr>> m_UserAllMonsterTab;
  int64_t m_SelMonsterUcid = 0;
  bool m_IsPress = false;
  double m_IsPressTime = 0;
  double m_ScrollViewPosY = 0;
  host::ObjRef m_PnlBatchCheckObj, m_PnlFireCount;
  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterList> m_LisUserAllMonster;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  std::shared_ptr<EmbattleInfo> m_EmbattleTab;
  std::vector<host::ObjRef> Grid_MonsterIconListObjTab;
  host::ObjRef Grid_MonsterIconList, Sp_MonsterIcon, Pnl_BatchCheck, Pnl_FireCount;  // templates
  MonsterInfoPane::Templates paneTemplates;
  MonsterInfoPane::Widgets paneWidgets;
  host::ObjRef ScrollView_Monster, Grid_Monster, Btn_Back, Btn_BatchCheck, Btn_FiredCount, Lbl_RecoveryNum;

 private:
  MonsterInfoPane pane_;
};

}  // namespace game
