#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Routine.h"

namespace game {

class WndPackagePanel;
class BoundReply;

// The bag: the idle bag (one unit per slot, BackPackLimit slots and the lock
// slot that opens the expansion), the resources (one stack per slot, 20) and
// the tower bag (the rice roll first, then the tower items, 30). A slot
// shows its item's details; Use spends one unit of an idle or resource item
// with UseProp (a tower item goes to the batch use).
class WndPackageCtrl : public ScreenController {
 public:
  static constexpr size_t kResSlots = 20;
  static constexpr size_t kTowerSlots = 30;
  static constexpr size_t kScrollAbove = 20;  // the idle grid scrolls above this many slots
  static constexpr std::string_view kEmptyBag = "你的背包空无一物";

  explicit WndPackageCtrl(Runtime& rt);
  ~WndPackageCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override;

  void RefreshIdlePackageItem();
  void RefreshResPackageItem();
  void RefreshTowerPackageItem();
  // Replaces the lock slot with five new slots and a new lock slot.
  void CreateLockItem();

  // What each tab lists: the idle bag's item ids one per unit; the
  // resource and tower stacks as {id, count}.
  std::vector<int64_t> IdleUnits() const;
  std::vector<std::pair<int64_t, double>> ResEntries() const;
  std::vector<std::pair<int64_t, double>> TowerEntries() const;

 private:
  host::ObjRef NewSlot(host::ObjRef grid, const std::string& name);
  void CreateGrid(host::ObjRef grid, std::vector<host::ObjRef>& slots, size_t count, bool withLock);
  void FillSlots(std::vector<host::ObjRef>& slots, const std::vector<std::pair<int64_t, double>>& items, bool counts,
                 bool skipLock);
  void AfterRefresh(int tab, size_t listed, const std::vector<host::ObjRef>& slots);
  void SelectItem(host::ObjRef slot);
  void ShowSelItemInfo(size_t n);
  void ShowEmpty();
  // The item of slot n (from 1) of the selected tab, with its count; 0 when none.
  std::pair<int64_t, double> ItemAt(size_t n) const;
  void SelectTab(int tab);
  void SendUseProp();
  void SendUsePropOk(const BoundReply& r, int64_t itemId);
  void GetItemJump(bool experience, double amount);
  host::Routine ItemJump(host::ObjRef marker);

  WndPackagePanel& view_;
};

}  // namespace game
