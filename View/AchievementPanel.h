#pragma once
#include "Logic/HubProgress.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the achievements screen: the list grid and the achievement record.
// The record outlives the screen: until a reply succeeds, an opening shows the
// record of the last successful reply of an earlier one.
class AchievementPanel : public ScreenPanel {
 public:
  explicit AchievementPanel(Runtime& rt);

  // Keeps the object, finds the grid, then asks for the record.
  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;

  void GetAchievementInfo();
  void GetAchievementInfoBack(const BoundReply& r);

  const AchieveIn& Record() const { return record_; }
  // False until some reply has succeeded: the progress and claimed tiers are
  // then unknown, not zero and none.
  bool HaveRecord() const { return haveRecord_; }
  // A claim the server has granted joins the claimed list at once.
  void NoteClaimed(std::string_view id);

  host::ObjRef Btn_Back, Grid_Achievement;
  // Row and star templates, fetched by the controller.
  host::ObjRef Achievement_Item, Star;
  host::ObjRef ItemDescObj;

 private:
  AchieveIn record_;
  bool haveRecord_ = false;
};

}  // namespace game
