#pragma once
// A player of the prepared mid-game state on the hub of a local server, with
// the order flow's pieces at hand.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Controller/BuyDiamondsCtrl.h"
#include "Controller/MainCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "server/PurchaseHandlers.h"
#include "server/StateEdits.h"
#include "server/GameServer.h"
#include "tests/driver/Driver.h"

namespace purchases {

inline driver::DriverOptions MidPlayerOnServer() {
  driver::DriverOptions o = driver::DriverOptions::WithServer();
  o.serverSetup = [](server::ServerOptions& so) { so.preparedPlayer = "mid"; };
  return o;
}

class PurchaseFixture : public ::testing::Test {
 protected:
  PurchaseFixture() : d(MidPlayerOnServer()) {
    // The client's days are the server's.
    d.Host().clock.SetDeviceMillis(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count());
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  void SetUp() override { ASSERT_TRUE(d.RegisterAndEnterNewRole("buyer001", "secret99", "魔王买家")); }

  game::BuyDiamondsCtrl& Store() { return d.Rt().Get<game::BuyDiamondsCtrl>(); }
  host::ChannelCallback& Callback() { return d.Host().channelCallback; }
  game::UserGameData& Record() { return *d.Rt().Data().UserData(); }
  double Diamonds() { return Record()[game::UserGameData::Diamond].num(); }
  int64_t Uid() { return d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64(); }

  // An order request for the pack, its payment and its claim, to the end;
  // the throttle's two ticks pass first.
  bool Buy(int64_t pack) {
    d.Advance(2.0);
    bool sent = false;
    d.Host().Dispatch([&] { sent = Store().SendGetOrder(game::Value(pack)); });
    return sent && d.Settle();
  }
  // Runs a call on the logic thread, then lets the replies come.
  template <class F>
  void Run(F&& f) {
    d.Host().Dispatch(std::forward<F>(f));
    d.Settle();
  }
  // The user's state on the server (a copy).
  server::Json ServerState() {
    const int64_t uid = Uid();
    return d.Server().WithState([&](server::ServerState& s) { return *s.CurrentState(uid); });
  }
  // An order the channel reported paid and the client never claimed (the app
  // went away first): it waits in the server's pending lists.
  std::string PaidUnclaimed(int64_t pack) {
    d.Host().channel.SetNextPayOutcome(host::PayOutcome::Fail);
    EXPECT_TRUE(Buy(pack));
    const auto& pay = d.Host().channel.Calls().back();
    EXPECT_EQ(pay.op, "pay");
    EXPECT_TRUE(server::ReportPayment(d.Server(), pay.args[0], pay.args[2], pay.args[4]));
    return pay.args[0];
  }
  // What a fresh section entry hands the hub: the server's pending lists.
  void TakePendingListsFromServer() {
    const server::Json st = ServerState();
    d.Rt().Data().SetGameAttribute(game::GameAttributeName::orderID, game::Value(server::TextOf(st["orderID"])));
    d.Rt().Data().SetGameAttribute(game::GameAttributeName::chgConfID, game::Value(server::TextOf(st["chgConfID"])));
  }
  std::vector<std::string> RefundOrders() {
    std::vector<std::string> out;
    for (const auto& r : d.Server().Requests())
      if (r.function == "Refund") out.push_back(r.Param("orderID"));
    return out;
  }

  driver::Driver d;
};

}  // namespace purchases
