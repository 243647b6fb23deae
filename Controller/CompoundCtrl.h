#pragma once
#include <cstdint>
#include <vector>

#include "Controller/MonsterDetailsCtrl.h"
#include "Logic/FusionRules.h"
#include "Logic/ScreenProtocol.h"
#include "View/SelMonsterPanel.h"
#include "host/loop/Routine.h"
#include "host/loop/Scheduler.h"

namespace game {

class CompoundPanel;

// The fusion screen: a main and a vice monster chosen through the picker,
// the result, cost and experience rebate of the recipe the search finds, the
// preview window that sends the fusion, and the animation that ends on the
// new monster's details. While the animation runs the slots and buttons
// answer nothing.
class CompoundCtrl : public ScreenController, public MonsterPickerClient, public CompoundSelectionHook {
 public:
  explicit CompoundCtrl(Runtime& rt);
  ~CompoundCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // The picker's side: the chosen monster fills the slot SelectMonsterTag names.
  void SelMonster(int64_t ucid) override;
  std::vector<int64_t> PickerExcluded() const override;
  // The details card's side.
  void ClearCompound() override;

  void ShowEndLook();
  void ShowEndLookTrue();
  RecipeFound GetComponentMonsterID() const;
  void RefreshSoulNum();
  void ShowOrHideMonsterInfo(host::ObjRef slot, bool show);
  // A fusion the server made: the consumed pair leaves the slots at once.
  void MergeApplied();
  void StartCompoundAnimation(int64_t ucid);
  bool Animating() const;

 private:
  host::Routine PlayCompoundAnimation(int64_t ucid);
  void ShowSlot(host::ObjRef slot, int64_t ucid);
  void SetCostLabels(const std::string& cost, const std::string& exp);
  CompoundPanel& view_;
  host::RoutineId anim_ = 0;
};

}  // namespace game
