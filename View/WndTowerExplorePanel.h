#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Logic/ScreenProtocol.h"
#include "Logic/TowerWindows.h"
#include "View/WindowData.h"

namespace game {

// View of the tower's drop list: what a ten-explore or a batch of magic boxes
// brought, as one grid (experience, fiend phantoms, the items, the devil
// event met), and OK. The opener sets the five values right after opening;
// destroying the window empties them, so an opener that sets only the item
// lists shows nothing else.
class WndTowerExplorePanel : public ScreenPanel, public TowerExploreSetters {
 public:
  struct Info {
    int64_t exp = 0;
    std::vector<std::string> ids, nums;
    int64_t fiends = 0;
    int64_t event = 0;
  };

  explicit WndTowerExplorePanel(Runtime& rt);
  ~WndTowerExplorePanel() override;

  void SetExp(int64_t exp) override;
  void SetItemIDTab(const std::string& ids) override;
  void SetItemNumTab(const std::string& nums) override;
  void SetFiend(int64_t fiends) override;
  void SetEvent(int64_t eventId) override;
  int64_t GetExp() const { return data_.Current().exp; }
  const std::vector<std::string>& GetItemIDTab() const { return data_.Current().ids; }
  const std::vector<std::string>& GetItemNumTab() const { return data_.Current().nums; }
  int64_t GetFiend() const { return data_.Current().fiends; }
  int64_t GetEvent() const { return data_.Current().event; }

  void Requested() { data_.Requested(); }
  const Info& Shown() const { return shown_; }

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  host::ObjRef Btn_Ok, ScrollView_TowerExplore, Grid_TowerExplore;
  host::ObjRef Sp_ItemChild;  // row template, fetched by the controller

 private:
  WindowData<Info> data_;
  Info shown_;
};

}  // namespace game
