#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/loop/Scheduler.h"

namespace host {

class Log;
class MethodRegistry;

// The channel's callback object: the state of the channel login and of the
// one payment under way, and the payment side's calls into the logic.
//
// Order ids are kept as decimal text so that ids beyond 2^53 (or 2^63) stay
// exact; GetOrderID gives the 64-bit value (0 for none or one that does not
// fit). Entry points called by name, each with the order id as its one
// argument, a decimal std::string:
//   "BuyDiamondsCtrl.AddLocalOrder" / "BuyDiamondsCtrl.RemoveLocalOrder"
// and, with no argument, "BuyDiamondsCtrl.SendGetRefund".
class ChannelCallback {
 public:
  ChannelCallback(Scheduler& scheduler, MethodRegistry& methods, Log& log, double refundRetrySeconds = 2);
  ~ChannelCallback() { resend_.Stop(); }
  ChannelCallback(const ChannelCallback&) = delete;
  ChannelCallback& operator=(const ChannelCallback&) = delete;

  // A new channel login begins.
  void ReLoginStart();
  // Set true when the channel login has been handed to the logic; the logic
  // sets it false when the player signs out.
  bool islogin = false;

  // The order being paid; 0 (or "0" / "") means none. Text that is not a
  // run of decimal digits is refused (logged) and clears the order.
  void SetOrderID(int64_t id);
  void SetOrderID(std::string_view id);
  int64_t GetOrderID() const;
  const std::string& GetOrderIDText() const { return orderId_; }  // "0" when none

  // The pending payment is settled: the waiting ends, a planned re-send is
  // dropped, and an order this side stored as unfulfilled is removed again
  // ("BuyDiamondsCtrl.RemoveLocalOrder").
  void DelRefundWaiting();
  // Claims the order again later: "BuyDiamondsCtrl.SendGetRefund" runs once,
  // refundRetrySeconds later (on a later frame). A second call before then
  // restarts the wait; there is never more than one pending re-send.
  void ReSendGetRefund();

  // The role report for the channel, a JSON object with the texts under
  // these keys, in order: diamond, roleId, reserved3, reserved4, zoneName,
  // roleLevel, zoneId, roleName, reserved9, reserved10, reserved11, roleExp,
  // reserved13, reserved14, scene and (sixteenth text) roleCreateTime.
  // Missing texts are empty; texts beyond sixteen are ignored.
  std::string GetUserData(const std::vector<std::string>& texts) const;

  // Payment side (used by the channel SDK).
  void BeginPayment(const std::string& orderId);
  // Records the order as unfulfilled through the logic's entry point.
  void StoreUnfulfilled(const std::string& orderId);
  void ClaimNow();
  bool RefundWaiting() const { return refundWaiting_; }
  bool ResendPending() const { return resend_.IsRunning(); }
  int LoginStarts() const { return loginStarts_; }

 private:
  Scheduler& scheduler_;
  MethodRegistry& methods_;
  Log& log_;
  std::string orderId_ = "0";
  std::string storedOrder_;  // the id this side handed to AddLocalOrder, if any
  bool refundWaiting_ = false;
  int loginStarts_ = 0;
  RepeatTimer resend_;
};

}  // namespace host
