#pragma once
#include <functional>
#include <vector>

#include "Common/RewardEntry.h"
#include "Logic/ScreenProtocol.h"
#include "View/WindowData.h"

namespace game {

// View of the reward window: a row of item icons with quality frames and
// amounts, and OK. The list and the back callback survive the window (the
// opener always sets both); the row template and the pressed row's tooltip
// are per build.
class WndGetRewardPanel : public ScreenPanel {
 public:
  // An empty function: OK only closes the window.
  using BackFunc = std::function<void()>;
  struct Info {
    std::vector<RewardEntry> items;
    BackFunc back;
  };

  explicit WndGetRewardPanel(Runtime& rt);

  void SetItemTab(std::vector<RewardEntry> items);
  const std::vector<RewardEntry>& GetItemTab() const { return data_.Current().items; }
  void SetBackFunc(BackFunc back);
  const BackFunc& GetBackFunc() const { return data_.Current().back; }

  void Requested() { data_.Requested(); }
  const Info& Shown() const { return shown_; }
  const Info* DataOf(host::ObjRef panel) const { return data_.Of(panel); }

  // Forgets the data of panels that no longer exist.
  void Prune();

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Ok, Grid_Item;
  // Row template (fetched by the controller) and the tooltip of the pressed row.
  host::ObjRef Sp_ItemBg;
  host::ObjRef ItemDescObj;

 private:
  WindowData<Info> data_;
  Info shown_;
};

}  // namespace game
