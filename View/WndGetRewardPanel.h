#pragma once
#include <functional>
#include <vector>

#include "Common/RewardEntry.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the reward window: a row of item icons with quality frames and
// amounts, and OK. The list and the back callback survive the window (the
// opener always sets both); the row template and the pressed row's tooltip
// are per build.
class WndGetRewardPanel : public ScreenPanel {
 public:
  using BackFunc = std::function<void()>;

  explicit WndGetRewardPanel(Runtime& rt);

  void SetItemTab(std::vector<RewardEntry> items) { m_ItemTab = std::move(items); }
  const std::vector<RewardEntry>& GetItemTab() const { return m_ItemTab; }
  // An empty function: OK only closes the window.
  void SetBackFunc(BackFunc back) { m_BackFunc = std::move(back); }
  const BackFunc& GetBackFunc() const { return m_BackFunc; }

  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Ok, Grid_Item;
  // Row template (fetched by the controller) and the tooltip of the pressed row.
  host::ObjRef Sp_ItemBg;
  host::ObjRef ItemDescObj;

 private:
  std::vector<RewardEntry> m_ItemTab;
  BackFunc m_BackFunc;
};

}  // namespace game
