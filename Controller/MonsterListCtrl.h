#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "View/WndMonsterFilterPanel.h"
#include "host/loop/Scheduler.h"

namespace game {

class MonsterListPanel;
class ExcelManager;
class GameDataManager;

// The owned-monster list: every owned monster in rows of five, filtered by
// category and sorted by quality or power through the filter window, with
// the info pane for the selected one. A tap selects, a hold of 0.6 s opens
// the monster's details unless the list scrolled meanwhile. Sends nothing.
class MonsterListCtrl : public ScreenController, public MonsterFilterTarget {
 public:
  static constexpr std::string_view kRowCallback = "MonsterListCtrl.OnUpdateItem";

  explicit MonsterListCtrl(Runtime& rt);
  ~MonsterListCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  void SetUserAllMonsterTab();
  void CreateWrapContent();
  void OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex);
  void SelectMonster(host::ObjRef cell);
  std::optional<int64_t> GetSelMonsterUcid() const;
  void ShowMonsterNum();
  void TimerUpdate();

  // The filter window's side.
  int GetFilterCategory() const override;
  void SetFilterCategory(int category) override;
  void SetSort(int sort) override;
  void Rebuild() override {
    SetUserAllMonsterTab();
    CreateWrapContent();
  }

  // The listing rule: the roster (a new list, the store keeps its order)
  // filtered by category (0: all), sorted by kind (1 quality, 2 power, any
  // other: the roster's order), cut into floor(n / 5) + 1 rows of five.
  static std::vector<std::vector<MonsterPtr>> BuildRows(const GameDataManager& data, const ExcelManager& excel,
                                                        int category, int sort);

 private:
  // Where the list stands: the scroll view's height plus the recycler's offset.
  double ScrollPos() const;
  MonsterListPanel& view_;
  host::RepeatTimer timer_;
};

}  // namespace game
