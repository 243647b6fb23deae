/*
 * Prepares the monster picker: per-opening state is cleared, the monster and squad records come
 * from the data manager, and the widgets are found by path.
 */
#include "View/SelMonsterPanel.h"

#include "Controller/SelMonsterCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

SelMonsterPanel::SelMonsterPanel(Runtime& rt) : ScreenPanel(rt, "SelMonster") {}

// The sort and SelMonsterID are left out on purpose, since both must outlast this reset.
// m_PreOpenPanel is emptied, so an opener's name has to be set afterwards.
void SelMonsterPanel::InitInfo() {
  m_PreOpenPanel.clear();
  category_ = 0;
  m_UserAllMonsterTab.clear();
  Grid_MonsterIconListObjTab.clear();
  Grid_MonsterIconList = Sp_MonsterIcon = {};
}

void SelMonsterPanel::InitData() {
  auto& data = rt_.Data();
  m_LisUserAllMonster = data.Monsters();
  m_DicUserAllMonster = data.MonsterDic();
  m_EmbattleTab = data.Embattle();
}

void SelMonsterPanel::InitPanel() {
  const std::string c(kCenter);
  ScrollView_Monster = Widget(c + "ScrollView_Monster");
  Grid_Monster = Widget(c + "ScrollView_Monster/Grid_Monster");
  Lbl_Text01 = Widget(c + "Sp_TextBg/Lbl_Text01");
  Lbl_Text02 = Widget(c + "Sp_TextBg/Lbl_Text02");
  Btn_Back = Widget(c + "Btn_Back");
  Btn_FilterMonster = Widget(c + "Btn_FilterMonster");
}

void SelMonsterPanel::OnDestroy() { rt_.Get<SelMonsterCtrl>().Close(); }

}  // namespace game
