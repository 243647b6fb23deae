#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndTowerPackagePanel;

// The standalone tower bag: the tower items in 30 cells (the same list as
// the bag's tower tab), the selected one's details, and use through the
// batch-use window. No screen opens it; batch use and the drop list redraw it
// when it exists.
class WndTowerPackageCtrl : public ScreenController {
 public:
  static constexpr size_t kCells = 30;
  static constexpr std::string_view kCellPrefix = "Sp_ItemChild_";

  explicit WndTowerPackageCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  // Redraws the cells from the item list and selects the remembered cell.
  void RefreshTowerPackageItem();
  // Rice rolls first (when held), then the tower bag group: {id, count}.
  std::vector<std::pair<int64_t, double>> Items() const;

 private:
  void SelectItem(host::ObjRef cell);
  void ShowDetails(int64_t id, double count);
  void ShowEmpty(bool emptyText);

  WndTowerPackagePanel& view_;
};

}  // namespace game
