#pragma once
#include <string>

#include "Logic/HubProgress.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the activities screen: its labels, the tab strip, the tier list and
// its own copy of the activity record, asked for when the screen is built and
// again after every claim.
class ActivePanel : public ScreenPanel {
 public:
  explicit ActivePanel(Runtime& rt);

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SendActivityInfo();
  void GetActivityInfoBack(const BoundReply& r);

  // The screen's copy of the record; every field "" until a reply succeeds.
  const ActivityIn& Record() const { return record_; }
  // A reply of this screen has succeeded: the counters and claimed lists are
  // known. Before that no tier is offered and no red point lit.
  bool HaveRecord() const { return haveRecord_; }

  // The open tab: "0" the gift code, a charge activity's typeID, an ActivityType.
  std::string activityNumber = "0";
  // The open tab is a charge activity.
  bool chargeTab = false;
  bool canSet = true;

  host::ObjRef ActiveName, ActiveDec, Date, Grid_ExChange_Item, ActiveTypeBar_Grid;
  // Row templates, fetched by the controller.
  host::ObjRef ActiveTypeBar_Item, ExChange_Item, Gift_Item, Gift_Role, CDkey_Item;
  host::ObjRef ItemDescObj;

 private:
  ActivityIn record_;
  bool haveRecord_ = false;
};

}  // namespace game
