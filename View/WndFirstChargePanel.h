#pragma once
#include "Logic/HubProgress.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the first-charge window: the reward grid, the claim button and
// close; it asks for its own activity record when built and after a claim.
class WndFirstChargePanel : public ScreenPanel {
 public:
  explicit WndFirstChargePanel(Runtime& rt);

  void Awake(host::ObjRef obj) override;
  void InitInfo() override { record_ = ActivityIn{}; }
  void InitPanel() override;
  void OnDestroy() override;

  void SendActivityInfo();
  void GetActivityInfoBack(const BoundReply& r);
  // The window's copy of the activity record (every field "" before the first reply).
  const ActivityIn& Record() const { return record_; }

  host::ObjRef Grid_Cost, Btn_ClassUp, Btn_Label, Btn_Close;

 private:
  ActivityIn record_;
};

}  // namespace game
