#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "View/MonsterGrid.h"
#include "View/MonsterInfoPane.h"

namespace game {

// View of the owned-monster list: the category and sort (all and quality at
// every opening), the rows of five the recycling list shows, the selected
// cell, the long-press state and the info pane's widgets.
class MonsterListPanel : public ScreenPanel {
 public:
  using SortType = MonsterGrid::SortType;
  static constexpr double MaxPressTime = 0.6;
  static constexpr int kRowObjects = 5;
  static constexpr int kPerRow = 5;
  static constexpr double kItemHeight = 108;
  // Up to this many listed monsters the list does not scroll.
  static constexpr size_t kNoScrollMax = 20;
  // The row object whose first cell selects itself when first filled (1-based).
  static constexpr int kFirstSelectRow = 4;

  explicit MonsterListPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  int GetSort() const { return sort_; }
  void SetSort(int s) { sort_ = s; }
  int GetFilterCategory() const { return category_; }
  void SetFilterCategory(int c) { category_ = c; }
  host::ObjRef GetCurSelMonster() const { return curSel_; }
  void SetCurSelMonster(host::ObjRef o) { curSel_ = o; }
  MonsterInfoPane& Pane() { return pane_; }

  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterList> m_LisUserAllMonster;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  std::vector<std::vector<MonsterPtr>> m_UserAllMonsterTab;
  std::vector<host::ObjRef> Grid_MonsterIconListObjTab;
  bool m_IsPress = false;
  double m_IsPressTime = 0;
  double m_ScrollViewPosY = 0;
  host::ObjRef m_FirstObj;
  host::ObjRef Grid_MonsterIconList, Sp_MonsterIcon;  // templates
  MonsterInfoPane::Templates paneTemplates;
  MonsterInfoPane::Widgets paneWidgets;
  host::ObjRef ScrollView_Monster, Grid_Monster, Btn_Back, Btn_MonsterFilter, Lbl_Num;

 private:
  int sort_ = SortType::SortQuality;
  int category_ = 0;
  host::ObjRef curSel_;
  MonsterInfoPane pane_;
};

}  // namespace game
