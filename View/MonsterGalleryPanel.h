#pragma once
#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the gallery: the category (all at every opening), the rows of five
// species, the row objects, the category panel and the templates.
class MonsterGalleryPanel : public ScreenPanel {
 public:
  static constexpr int kRowObjects = 8;
  static constexpr int kPerRow = 5;
  static constexpr double kItemHeight = 108;
  // Up to this many listed species the list does not scroll.
  static constexpr size_t kNoScrollMax = 35;

  explicit MonsterGalleryPanel(Runtime& rt);

  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  int m_CurCategory = 0;
  std::vector<ExcelRowList> m_UserAllMonsterTab;
  std::vector<host::ObjRef> Grid_MonsterIconListObjTab;
  host::ObjRef m_PnlFilterObj;
  host::ObjRef Grid_MonsterIconList, Sp_MonsterIcon_Bg, Pnl_Filter, Toggle;  // templates
  host::ObjRef Sp_Bg, ScrollView_Monster, Grid_Monster, Btn_Back, Btn_FilterMonster, Label_num;
};

}  // namespace game
