#pragma once
#include <string>
#include <vector>

#include "Common/RewardEntry.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;
class WndMonthCardPanel;

// The month card window: whether the card is held, its daily reward and its
// perks; buys the card through the diamond screen's order flow while none is
// held and claims the day's reward ("GetMonthCard") while one is.
class WndMonthCardCtrl : public ScreenController {
 public:
  explicit WndMonthCardCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  // The card state from the hub's copy of the dates and the server time.
  void SetCardState(const std::string& card);
  void addItem();
  void SetMonthCardInfo();
  void GetDiamond();
  // The day's reward from the table: entries without an id or a count are left out.
  std::vector<RewardEntry> GetVipDailyReward() const;
  // Adds the reward to the player state.
  void setProp(const std::vector<RewardEntry>& reward);
  // Closes the window when it is open (a month card has just been bought).
  void ExitMonthCardPanel();

  bool Held() const { return held_; }
  bool ClaimedToday() const { return claimedToday_; }

 private:
  void GetDiamondBack(const BoundReply& r, const std::vector<RewardEntry>& reward);
  bool WindowOpen() const;

  WndMonthCardPanel& view_;
  bool held_ = false;
  bool claimedToday_ = false;
};

}  // namespace game
