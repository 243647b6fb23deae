#pragma once
#include <cstdint>
#include <memory>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"
#include "Logic/TowerWindows.h"

namespace game {

// View of the devil event window: the event it shows (set by the opener
// right after Open, back to nothing when the window closes), the reward row
// template and the widgets. It registers itself with the tower windows for
// as long as it exists, so the tower screen can hand it its event.
class WndTowerEventPanel : public ScreenPanel, public TowerEventSetters {
 public:
  explicit WndTowerEventPanel(Runtime& rt);
  ~WndTowerEventPanel() override;

  void SetEventID(int64_t eventId) override { eventId_ = eventId; }
  void SetEventType(int kind) override { eventType_ = kind; }
  void SetIsChange(bool change) override { isChange_ = change; }
  int64_t GetEventID() const { return eventId_; }
  int GetEventType() const { return eventType_; }
  bool GetIsChange() const { return isChange_; }

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  std::shared_ptr<UserGameData> m_UserGameData;
  host::ObjRef Sp_UseItem;  // reward row template
  host::ObjRef Lbl_Title, Lbl_Des, Sp_Monster, Sp_MonsterIcon, Sp_Star, Sp_MonsterName_Label, Grid_GetItem, Btn_Cancel,
      Btn_Ture;

 private:
  TowerWindows& windows_;
  int64_t eventId_ = 0;
  int eventType_ = 0;
  bool isChange_ = false;
};

}  // namespace game
