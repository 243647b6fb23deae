/*
 * Holds the list of new monsters and the progress of revealing them, and forwards NextOpenCard to
 * the controller. The view registers itself as the reveal hook for as long as it exists.
 */
#include "View/WndSummonListPanel.h"

#include "Common/define.h"
#include "Controller/WndSummonListCtrl.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

WndSummonListPanel::WndSummonListPanel(Runtime& rt)
    : ScreenPanel(rt, std::string(CtrlName::WndSummonList)), MonsterRevealSetters(rt) {
  rt.Get<MonsterDetailsCtrl>().SetSummonReveal(this);
}

// The controller was given a raw pointer to this view, so it must be cleared before the view goes
// away.
WndSummonListPanel::~WndSummonListPanel() { rt_.Get<MonsterDetailsCtrl>().SetSummonReveal(nullptr); }

void WndSummonListPanel::SetListMonsterTab(std::vector<std::shared_ptr<UserMonster>> monsters) {
  list_ = std::move(monsters);
}

void WndSummonListPanel::NextOpenCard() { rt_.Get<WndSummonListCtrl>().NextOpenCard(); }

// list_ is left alone, so records handed over before this reset survive it; OnDestroy clears them.
void WndSummonListPanel::InitInfo() {
  Sp_ReelObjTab.clear();
  Sp_Reel = {};
  Sp_SumMonsterIcon = {};
  m_CurShowIndex = 1;
  m_IsSkip = false;
}

void WndSummonListPanel::InitPanel() {
  Go_Summon = Widget("Anchor_Center/Panel/Go_Summon");
  Grid_SummonList = Widget("Anchor_Center/Panel/Go_Summon/Grid_SummonList");
  Btn_Skip = Widget("Anchor_Center/Panel/Go_Summon/Btn_Skip");
}

void WndSummonListPanel::OnDestroy() {
  list_.clear();
  Sp_ReelObjTab.clear();
  rt_.Get<WndSummonListCtrl>().Close();
}

}  // namespace game
