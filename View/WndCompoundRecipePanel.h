#pragma once
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the recipe list window: the row template, the grid the rows go
// into, its back button and the roster it dims names by.
class WndCompoundRecipePanel : public ScreenPanel {
 public:
  explicit WndCompoundRecipePanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef WndCompoundRecipe_Item;  // template
  host::ObjRef Grid, BtnBack;
  std::shared_ptr<MonsterList> m_LisUserAllMonster;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
};

}  // namespace game
