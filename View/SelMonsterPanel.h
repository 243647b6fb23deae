#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "View/MonsterGrid.h"

namespace game {

// A screen that opens the picker for one of its own slots and takes the
// chosen monster back (fusion, transfer, black market). It registers under
// its panel name with SelMonsterCtrl for as long as it exists.
class MonsterPickerClient {
 public:
  virtual ~MonsterPickerClient() = default;
  // The chosen UCID, called after the picker has closed itself.
  virtual void SelMonster(int64_t ucid) = 0;
  // UCIDs the opener's own selection rules out: the fusion screen's main and
  // vice monster, the black-market offer's costs already chosen.
  virtual std::vector<int64_t> PickerExcluded() const { return {}; }
};

// View of the monster picker: the opener, the sort (kept for the whole run),
// the category filter (back to all at each opening), the black market's
// required monster id, and the rows of five the recycling list shows.
class SelMonsterPanel : public ScreenPanel {
 public:
  using SortType = MonsterGrid::SortType;
  // Row objects of the recycling list, icons per row, row height.
  static constexpr int kRowObjects = 8;
  static constexpr int kPerRow = 5;
  static constexpr double kItemHeight = 108;
  // Up to this many listed monsters the list does not scroll.
  static constexpr size_t kNoScrollMax = 35;

  explicit SelMonsterPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  int GetSort() const { return sort_; }
  void SetSort(int s) { sort_ = s; }
  int GetFilterCategory() const { return category_; }
  void SetFilterCategory(int c) { category_ = c; }

  std::string m_PreOpenPanel;
  // The monster id the black market requires; set by it before it opens the picker.
  Value SelMonsterID;
  std::shared_ptr<MonsterList> m_LisUserAllMonster;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  std::shared_ptr<EmbattleInfo> m_EmbattleTab;
  std::vector<std::vector<MonsterPtr>> m_UserAllMonsterTab;
  std::vector<host::ObjRef> Grid_MonsterIconListObjTab;
  host::ObjRef Grid_MonsterIconList, Sp_MonsterIcon;  // templates
  host::ObjRef ScrollView_Monster, Grid_Monster, Lbl_Text01, Lbl_Text02, Btn_Back, Btn_FilterMonster;

 private:
  int sort_ = SortType::SortQuality;
  int category_ = 0;
};

}  // namespace game
