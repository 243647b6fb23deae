// Diamond packs against the local order server: what each purchase grants,
// every answer of the fulfilment, the order throttle, the channel's extra
// text limit, the replay of pending orders and a purchase made while a
// replayed claim is on its way. Each road ends with the client's copy as a
// fresh section entry hands it out.
#include <gtest/gtest.h>

#include <functional>

#include "Logic/GameSaveManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/purchases/PurchaseFixture.h"

namespace purchases {
namespace {

using game::UserGameData;
using game::Value;

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class OrderFlow : public PurchaseFixture {
 protected:
  void ExpectReloadEquivalent() {
    const auto diffs = driver::CheckReloadEquivalence(d);
    EXPECT_TRUE(diffs.empty()) << Lines(diffs);
  }
};

// Each pack grants its diamonds, plus the first-purchase bonus once; the
// month card adds its perks, the monster limit only while no card is held.
TEST_F(OrderFlow, EachPackGrantsItsDiamondsAndTheBonusOnce) {
  struct Case {
    int64_t pack;
    double first, repeat, price;
  };
  const Case cases[] = {{2, 120, 60, 6},        {3, 600, 300, 30},     {4, 2040, 1060, 98}, {5, 4200, 2220, 198},
                        {6, 7160, 3880, 328}, {7, 14580, 8100, 648}, {1, 250, 250, 25}};
  ASSERT_FALSE(Record()[UserGameData::DiscountInfo].present());
  const double heroLimit = Record()[UserGameData::HeroLimit].num();
  double refund = Record()[UserGameData::TotalRefund].num();
  std::string discount;
  for (const Case& c : cases) {
    for (double expected : {c.first, c.repeat}) {
      const double before = Diamonds();
      ASSERT_TRUE(Buy(c.pack)) << "pack " << c.pack;
      EXPECT_EQ(Diamonds() - before, expected) << "pack " << c.pack;
      EXPECT_EQ(d.Tip(), "充值已到账") << "pack " << c.pack;
      refund += c.price;
      discount += (discount.empty() ? "" : ",") + std::to_string(c.pack);
    }
  }
  EXPECT_EQ(Record()[UserGameData::TotalRefund].num(), refund);
  EXPECT_EQ(Record()[UserGameData::DiscountInfo].text(), discount);
  EXPECT_EQ(Record()[UserGameData::IsVip].num(), 1);
  // Two cards: one card held, one raise.
  EXPECT_EQ(Record()[UserGameData::HeroLimit].num(), heroLimit + 50);
  EXPECT_EQ(Store().BuyType().num(), 0);
  EXPECT_EQ(Callback().GetOrderID(), 0);
  EXPECT_FALSE(Callback().RefundWaiting());
  // Every order was claimed once.
  EXPECT_EQ(RefundOrders().size(), 14u);
  ExpectReloadEquivalent();
}

// Every answer of "Refund": what reaches the player, the player state and
// the callback object.
TEST_F(OrderFlow, EveryFulfilmentAnswerEndsTheOrderAsItShould) {
  struct Case {
    const char* name;
    std::function<void()> arrange;  // before the claim
    std::function<void()> claim;
    std::string tip;
    double granted;
  };
  const auto claimNow = [&] { Run([&] { Store().SendGetRefund(); }); };
  const auto buy = [&] { ASSERT_TRUE(Buy(3)); };
  std::string fulfilled;
  const Case cases[] = {
      {"200", [] {}, buy, "充值已到账", 600},
      {"846 fulfilled", [&] { fulfilled = d.Host().channel.Calls().back().args[0]; Callback().SetOrderID(fulfilled); },
       claimNow, "订单已经成功处理", 0},
      {"844 unknown", [&] { Callback().SetOrderID(int64_t{999999}); }, claimNow, "订单不存在", 0},
      {"848 amount", [&] { d.Host().channel.SetNextPaidAmount("1"); }, buy, "充值数和需求数不一致", 0},
      {"847 other channel",
       [&] {
         d.Host().channel.SetNextPayOutcome(host::PayOutcome::Pending);
         ASSERT_TRUE(Buy(3));
         const std::string order = d.Host().channel.Calls().back().args[0];
         ASSERT_TRUE(server::ReportPayment(d.Server(), order, "30", d.Host().channel.Calls().back().args[4]));
         const int64_t uid = Uid();
         d.Server().WithState([&](server::ServerState& s) { (*s.CurrentState(uid))["_orders"][order]["channel"] = "9"; });
       },
       claimNow, "无效的订单", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const double before = Diamonds();
    c.claim();
    EXPECT_EQ(d.Tip(), c.tip);
    EXPECT_EQ(Diamonds() - before, c.granted);
    EXPECT_EQ(Callback().GetOrderID(), 0);
    EXPECT_FALSE(Callback().RefundWaiting());
    EXPECT_EQ(Store().ClaimingOrder(), "0");
    d.Advance(2.0);  // the tip goes
  }
  // The order refused as another channel's stays paid and unfulfilled on the
  // server, listed for the next entry: nothing paid is lost.
  const std::string refused = d.Host().channel.Calls().back().args[0];
  EXPECT_EQ(server::TextOf(ServerState()["orderID"]), refused);
}

// 845 while the channel has not reported the payment: no tip, the order
// stays held and is claimed again; once paid it is granted once.
TEST_F(OrderFlow, AnOrderBeingProcessedIsClaimedAgainUntilPaid) {
  d.Host().channel.SetNextPayOutcome(host::PayOutcome::Pending);
  ASSERT_TRUE(Buy(4));
  const std::string order = Callback().GetOrderIDText();
  const double before = Diamonds();
  Run([&] { Store().SendGetRefund(); });
  EXPECT_EQ(d.Tip(), "");
  EXPECT_EQ(Callback().GetOrderIDText(), order);
  EXPECT_TRUE(Callback().ResendPending());
  d.Advance(2.5);  // the re-send: still unpaid
  d.Settle();
  EXPECT_EQ(RefundOrders(), (std::vector<std::string>{order, order}));
  EXPECT_EQ(Diamonds(), before);
  Run([&] { d.Host().channel.CompletePending(); });
  d.Settle();
  EXPECT_EQ(Diamonds() - before, 2040);
  EXPECT_EQ(Callback().GetOrderID(), 0);
  d.Advance(3.0);  // no re-send is left over
  d.Settle();
  EXPECT_EQ(RefundOrders().size(), 3u);
  ExpectReloadEquivalent();
}

// The payment side keeps a paid order in the untreated-order store through
// the store's entry points until the order has ended.
TEST_F(OrderFlow, AnUnfulfilledPaymentIsStoredUntilItsOrderEnds) {
  auto& save = d.Rt().Get<game::GameSaveManager>();
  d.Host().channel.SetNextPayOutcome(host::PayOutcome::Pending);
  ASSERT_TRUE(Buy(2));
  const std::string order = Callback().GetOrderIDText();
  const auto stored = game::GameSaveManager::ParseLocalOrders(save.ReadUntreatedOrderID().value_or(""));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].orderId, order);
  Run([&] { d.Host().channel.CompletePending(); });
  EXPECT_EQ(save.ReadUntreatedOrderID().value_or("?"), "");
}

// Two ticks of the one-second count between order requests, whether the
// diamond screen was ever opened or not.
TEST_F(OrderFlow, OrderRequestsAreTwoTicksApart) {
  d.Host().channel.SetDefaultPayOutcome(host::PayOutcome::Fail);
  auto order = [&] {
    bool sent = false;
    d.Host().Dispatch([&] { sent = Store().SendGetOrder(Value(int64_t{1})); });
    return sent;
  };
  d.Advance(2.0);
  EXPECT_TRUE(order());
  EXPECT_FALSE(order());
  EXPECT_EQ(d.Tip(), "操作太频繁,请等待...");
  d.Advance(1.0);
  EXPECT_FALSE(order());
  d.Advance(1.0);
  EXPECT_TRUE(order());
  d.Settle();
  size_t orders = 0;
  for (const auto& r : d.Server().Requests()) orders += r.function == "GetOrder";
  EXPECT_EQ(orders, 2u);
}

// The channel's extra text must stay below 250 bytes: at 250 it is shown as
// a tip and nothing is paid.
TEST_F(OrderFlow, AnExtraTextOf250BytesIsRefused) {
  d.Host().channel.SetDefaultPayOutcome(host::PayOutcome::Fail);
  const std::string head = "s" + std::string((*d.Rt().Data().SelectServer())[game::SectionInfo::SectionID].text()) +
                           "," + std::to_string(Uid()) + ",";
  for (size_t length : {size_t{249}, size_t{250}}) {
    SCOPED_TRACE(length);
    const std::string key(length - head.size(), '7');
    d.Server().QueueReply("GetOrder", server::QueuedReply::Raw(R"(44|{"result":"200","key":")" + key +
                                                               R"(","amount":"6","url":"u"})"));
    const size_t pays = d.Host().channel.Calls().size();
    ASSERT_TRUE(Buy(2));
    const bool paid = d.Host().channel.Calls().size() > pays && d.Host().channel.Calls().back().op == "pay";
    EXPECT_EQ(paid, length < 250);
    if (paid) {
      EXPECT_EQ(d.Host().channel.Calls().back().args[4], head + key);
    } else {
      EXPECT_EQ(d.Tip(), head + key);
    }
  }
}

// The hub's replay claims the server's pending orders one after another,
// each only once the one before is fulfilled, each granted as its own pack.
TEST_F(OrderFlow, ThreePendingOrdersAreClaimedInTurn) {
  const std::string a = PaidUnclaimed(7), b = PaidUnclaimed(4), c = PaidUnclaimed(1);
  const double before = Diamonds();
  TakePendingListsFromServer();
  d.Server().ClearRequests();
  Run([&] { d.Rt().Get<game::MainCtrl>().ProcessingOrder(); });
  EXPECT_EQ(RefundOrders(), (std::vector<std::string>{a, b, c}));
  EXPECT_EQ(Diamonds() - before, 14580 + 2040 + 250);
  EXPECT_EQ(Record()[UserGameData::IsVip].num(), 1);
  EXPECT_EQ(d.Rt().Data().GetValue(game::GameAttributeName::orderID).text(), "");
  EXPECT_EQ(server::TextOf(ServerState()["orderID"]), "");
  ExpectReloadEquivalent();
}

// A claim refused in the middle stops the replay; the rest waits for the next entry.
TEST_F(OrderFlow, ARefusedReplayedClaimStopsTheReplay) {
  const std::string a = PaidUnclaimed(2), b = PaidUnclaimed(3), c = PaidUnclaimed(5);
  TakePendingListsFromServer();
  d.Server().ClearRequests();
  d.Server().QueueReply("Refund", server::QueuedReply::Code("200"));  // a: passes without the server's grant
  d.Server().QueueReply("Refund", server::QueuedReply::Code("847"));  // b: refused
  Run([&] { d.Rt().Get<game::MainCtrl>().ProcessingOrder(); });
  EXPECT_EQ(RefundOrders(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(d.Tip(), "无效的订单");
  EXPECT_EQ(d.Rt().Data().GetValue(game::GameAttributeName::orderID).text(), c);
  EXPECT_EQ(d.Rt().Data().GetValue(game::GameAttributeName::chgConfID).text(), "5");
}

// A purchase made while a replayed claim is on its way: each order is
// granted once, to the pack it was paid for, and neither is lost.
TEST_F(OrderFlow, APurchaseDuringAReplayedClaimGrantsBothPacksOnce) {
  const std::string replayed = PaidUnclaimed(7);
  TakePendingListsFromServer();
  const double before = Diamonds();
  d.Server().ClearRequests();
  d.Server().QueueReply("Refund", server::QueuedReply::Slow(400));
  d.Advance(2.0);
  d.Host().Dispatch([&] { d.Rt().Get<game::MainCtrl>().ProcessingOrder(); });
  // The fresh purchase: ordered, paid and claimed while the replayed claim waits for its answer.
  bool sent = false;
  d.Host().Dispatch([&] { sent = Store().SendGetOrder(Value(int64_t{2})); });
  ASSERT_TRUE(sent);
  ASSERT_TRUE(d.RunUntil([&] { return Store().WaitingClaims() == 1; }));
  const std::string fresh = d.Host().channel.Calls().back().args[0];
  EXPECT_EQ(Store().ClaimingOrder(), replayed);
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(RefundOrders(), (std::vector<std::string>{replayed, fresh}));
  EXPECT_EQ(Diamonds() - before, 14580 + 120);
  EXPECT_EQ(Record()[UserGameData::DiscountInfo].text(), "7,2");
  EXPECT_EQ(Callback().GetOrderID(), 0);
  ExpectReloadEquivalent();
}

// A claim with no order named sends nothing (after a restart the channel
// side may call it before any order exists).
TEST_F(OrderFlow, AClaimWithoutAnOrderSendsNothing) {
  d.Server().ClearRequests();
  Run([&] { Store().SendGetRefund(); });
  EXPECT_TRUE(RefundOrders().empty());
  EXPECT_TRUE(d.Logged("no order to claim"));
}

// An order of an earlier run, which this store never saw: the server's
// answer names its pack, so the right pack is granted.
TEST_F(OrderFlow, AnOrderFromAnEarlierRunIsGrantedAsTheServerNamesIt) {
  const int64_t uid = Uid();
  const std::string order = std::to_string(uid) + "999999";
  d.Server().WithState([&](server::ServerState& s) {
    (*s.CurrentState(uid))["_orders"][order] =
        server::Json{{"pack", "5"},
                     {"amount", "198"},
                     {"partner", d.Host().channel.partnerID()},
                     {"channel", d.Host().channel.channelID()},
                     {"status", "paid"}};
  });
  const double before = Diamonds();
  Callback().SetOrderID(order);
  Run([&] { Store().SendGetRefund(); });
  EXPECT_EQ(RefundOrders(), (std::vector<std::string>{order})) << d.Tip();
  EXPECT_EQ(Diamonds() - before, 4200);
  EXPECT_EQ(Record()[UserGameData::DiscountInfo].text(), "5");
  ExpectReloadEquivalent();
}

}  // namespace
}  // namespace purchases
