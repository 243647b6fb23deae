#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;
class BuyDiamondsPanel;

// The diamond screen and the real-money order flow it shares with the month
// card window: "GetOrder" creates an order, the channel takes the payment,
// and "Refund" asks the server to fulfil it, after which the pack is added
// to the client's copy from the recharge table.
//
// Every order is granted to the pack it was bought (or replayed) as: the
// store keeps the pack of each order it has seen, and each "Refund" reply is
// applied to the order that request named. One "Refund" is on its way at a
// time; claims that come meanwhile (a payment just made while a replayed
// order is being claimed, or the other way round) wait their turn.
class BuyDiamondsCtrl : public ScreenController {
 public:
  // Ticks of the one-second count an order request must wait after the last.
  static constexpr int64_t GetOrderWaitTime = 2;
  static constexpr std::string_view kMonthCardRow = "AdventureMonthCard";
  static constexpr std::string_view kRowPrefix = "Shop_Item_";
  static constexpr std::string_view kTooFrequent = "操作太频繁,请等待...";
  // The monster-limit raise of a month card.
  static constexpr int64_t kMonthCardHeroLimit = 50;

  // Registers the host entry points; the order throttle's count starts at 2.
  explicit BuyDiamondsCtrl(Runtime& rt);
  ~BuyDiamondsCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // The throttle, then "GetOrder" for the pack; false when nothing was sent.
  bool SendGetOrder(const Value& chargeId);
  // The pack of the order the hub's replay has just handed to the callback object.
  void SetBuyType(const Value& chargeId);
  // Claims the order held by the channel callback object (a payment just
  // made, a re-send after 845, or the replay's order).
  void SendGetRefund();
  // The untreated-order store, written only through these two.
  void AddLocalOrder(std::string_view orderId);
  void RemoveLocalOrder(std::string_view orderId);
  // Clears the bonus label of the pack's row while the screen exists.
  void RefreshDiscountInfo(const Value& chargeId);

  const Value& BuyType() const { return m_BuyType; }
  // Whole seconds of the frame clock since the count was last set, added to the value it was set to.
  int64_t GetOrderCurTime() const;
  // The order whose "Refund" is on its way or awaits a re-send (0 for none).
  std::string ClaimingOrder() const { return current_ ? current_->orderId : std::string("0"); }
  size_t WaitingClaims() const { return queue_.size(); }

 private:
  struct Claim {
    std::string orderId;
    Value chargeId;  // absent when the store never learnt the order's pack
  };
  void GetOrderBack(const BoundReply& r, const Value& chargeId);
  void SendGetRefundBack(const BoundReply& r, const Claim& claim);
  // Puts a claim in line unless it is already being claimed or waiting.
  void Enqueue(Claim claim);
  // Sends the next waiting claim when none is on its way.
  void ClaimNext();
  void Send(const Claim& claim);
  // Success: the pack added to the client's copy.
  void Grant(const Claim& claim, const Value& chargeId);
  // The order has ended on the server: the callback object is settled when it still holds it.
  void Settle(const Claim& claim);
  std::string UserId() const;
  void BuildRows();

  BuyDiamondsPanel& view_;
  Value m_BuyType = int64_t{0};
  // The one-second count, kept as the value it was last set to and when:
  // it rises by one each second of the frame clock, screen or not.
  void SetOrderCurTime(int64_t value);
  int64_t countBase_ = GetOrderWaitTime;
  double countSince_ = 0;
  std::map<std::string, Value> packs_;  // order id -> pack, for orders paid or replayed
  std::optional<Claim> current_;        // the order being claimed
  bool inFlight_ = false;               // its "Refund" is on its way
  std::deque<Claim> queue_;
  std::optional<Claim> replayed_;       // handed over by SetBuyType, claimed by the next SendGetRefund
};

}  // namespace game
