#pragma once
#include <memory>
#include <vector>

#include "Controller/MonsterDetailsCtrl.h"
#include "Logic/PlayerRecords.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the new-monster reveal: the list of records just obtained (already
// in the roster), one card per record, the next card to turn and whether the
// player skipped. Handed the list by SceneUIManager::ShowMonsterReveal; the
// monster card resumes it (NextOpenCard) when it closes over the reveal.
class WndSummonListPanel : public ScreenPanel, public MonsterRevealSetters, public SummonRevealHook {
 public:
  explicit WndSummonListPanel(Runtime& rt);
  ~WndSummonListPanel() override;

  void SetListMonsterTab(std::vector<std::shared_ptr<UserMonster>> monsters) override;
  const MonsterList& GetListMonsterTab() const { return list_; }
  // Turns the next card (the monster card's Back calls it).
  void NextOpenCard() override;

  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Go_Summon, Grid_SummonList, Btn_Skip;
  host::ObjRef Sp_Reel, Sp_SumMonsterIcon;  // card templates (fetched by the controller)
  std::vector<host::ObjRef> Sp_ReelObjTab;  // cards, index + 1 = list position
  size_t m_CurShowIndex = 1;
  bool m_IsSkip = false;

 private:
  MonsterList list_;
};

}  // namespace game
