#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

// A screen that lists owned monsters and lets the filter window set its
// category and sort (the owned-monster list, the picker). It registers under
// its panel name with WndMonsterFilterCtrl for as long as it exists.
class MonsterFilterTarget {
 public:
  virtual ~MonsterFilterTarget() = default;
  virtual int GetFilterCategory() const = 0;
  virtual void SetFilterCategory(int category) = 0;
  virtual void SetSort(int sort) = 0;
  // Rebuilds the rows, then the grid.
  virtual void Rebuild() = 0;
};

// View of the filter window: the preset category (kept from one opening to
// the next: the opener sets it right after opening), the opener's name, the
// toggle grid and the three buttons.
class WndMonsterFilterPanel : public ScreenPanel {
 public:
  explicit WndMonsterFilterPanel(Runtime& rt);

  void InitPanel() override;

  int GetFilterCategory() const { return category_; }
  // Sets the preset; on an open window the matching toggle becomes the active one.
  void SetFilterCategory(int category);

  std::string m_PreOpenPanel;
  host::ObjRef Tog_Race;  // template
  host::ObjRef Grid_Toggle, Btn_Close, Btn_SortQuality, Btn_SortBattlePower;

 private:
  int category_ = 0;
};

}  // namespace game
