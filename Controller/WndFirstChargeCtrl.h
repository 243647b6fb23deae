#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;
class WndFirstChargePanel;

// The first-charge window: the reward of the first real-money purchase, and
// its claim ("Activity" with the reward's actID) once anything was bought;
// before that its button leads to the diamond screen.
class WndFirstChargeCtrl : public ScreenController {
 public:
  static constexpr std::string_view kFirstChargeType = "15";
  static constexpr std::string_view kTask = "首冲活动";
  static constexpr std::string_view kReason = "活动奖励";

  explicit WndFirstChargeCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // The window's activity record has arrived: "已领取" when the reward is claimed.
  void SetReceiveOk();
  void SendNetstr();
  // The first-charge row's ID; "" without the row.
  std::string ActivityId() const;

 private:
  void setInfo();
  void SetBtnState();
  void SetButtonLabel(std::string_view text);
  void GetGiftBack(const BoundReply& r);

  WndFirstChargePanel& view_;
};

}  // namespace game
