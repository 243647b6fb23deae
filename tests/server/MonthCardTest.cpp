// The month card over the server's clock: bought, it lasts its 30 server
// days, its reward is claimed once a day, and when its last day has passed
// the record's IsVip is cleared at the next request that reads it, so the
// next entry and the perks (idle intervals, arena challenges) follow.
#include <gtest/gtest.h>

#include "server/PurchaseHandlers.h"
#include "server/PvpHandlers.h"
#include "server/rules/MonthCard.h"
#include "tests/server/OnePlayerServer.h"

namespace {

using server::Json;
using server_test::Body;

class MonthCard : public server_test::OnePlayerServer {
 protected:
  // Buys the card (charge 1) through the order flow, as the channel pays it.
  void BuyCard() {
    const Json order = Body(Call("GetOrder", "&chgConfID=1&partnerID=p&channel=c"));
    const std::string key = order.value("key", "");
    ASSERT_FALSE(key.empty()) << order.dump();
    ASSERT_TRUE(server::ReportPayment(*srv, key, "25", "s1," + std::to_string(uid) + "," + key));
    ASSERT_EQ(Result(Call("Refund", "&orderID=" + key + "&partnerID=p&channel=c")), "200");
  }
  double IsVip(const Json& state) { return server::GameValue(state, server::kIsVip); }
  std::string Card() { return srv->WithState([&](server::ServerState& s) { return s.Hub().Of(uid).card; }); }
};

TEST_F(MonthCard, ItLastsItsDaysTheRewardOnceADayAndThePerksEndWithIt) {
  At(2026, 3, 1, 10);
  ASSERT_NO_FATAL_FAILURE(NewPlayer("cardholder"));
  ASSERT_NO_FATAL_FAILURE(BuyCard());
  EXPECT_EQ(Card(), "20260301,20260330,0");
  EXPECT_EQ(IsVip(Reenter().state), 1);
  struct Case {
    int month, day, hour;
    const char* claim;  // the first claim of that moment
    const char* again;  // a second claim right after it
    double vip;         // IsVip at the next entry
  };
  const Case cases[] = {
      {3, 1, 11, "200", "10027", 1},   // the day of purchase
      {3, 1, 23, "10027", "10027", 1},  // later the same day
      {3, 2, 0, "200", "10027", 1},    // a new server day
      {3, 30, 23, "200", "10027", 1},  // the card's thirtieth and last day
      {3, 31, 0, "801", "801", 0},     // past it: no reward, IsVip cleared
      {4, 1, 0, "801", "801", 0},
  };
  for (const Case& c : cases) {
    At(2026, c.month, c.day, c.hour);
    EXPECT_EQ(Result(Call("GetMonthCard")), c.claim) << c.month << "-" << c.day << " " << c.hour;
    EXPECT_EQ(Result(Call("GetMonthCard")), c.again) << c.month << "-" << c.day << " " << c.hour;
    EXPECT_EQ(IsVip(Reenter().state), c.vip) << c.month << "-" << c.day << " " << c.hour;
  }
  // A new card starts from its own day and lasts its own 30 days again.
  ASSERT_NO_FATAL_FAILURE(BuyCard());
  EXPECT_EQ(Card(), "20260401,20260430,0");
  EXPECT_EQ(IsVip(Reenter().state), 1);
}

// The player: a card bought once, then 31 days pass. The next entry
// hands out IsVip 0, a paid arena refresh gives the challenges without a card.
TEST_F(MonthCard, ThirtyOneDaysOnTheEntryAndTheArenaNoLongerSeeACard) {
  At(2026, 3, 1, 10);
  ASSERT_NO_FATAL_FAILURE(NewPlayer("lapsed"));
  ASSERT_NO_FATAL_FAILURE(BuyCard());
  ASSERT_EQ(Result(Call("InPVP1")), "200");
  EXPECT_EQ(Body(Call("PVPref", "&ref=1"))["fight"], std::to_string(server::kArenaVipTimes));
  At(2026, 4, 1, 10);  // 31 days on
  const Json entry = Reenter().state;
  EXPECT_EQ(IsVip(entry), 0);
  EXPECT_EQ(IsVip(Stored()), 0);
  EXPECT_EQ(Body(Call("PVPref", "&ref=1"))["fight"], std::to_string(server::kArenaTimes));
}

// Each request that reads IsVip clears it first when no card is held.
TEST_F(MonthCard, AnEndedCardIsClearedByTheRequestsThatReadIt) {
  struct Case {
    const char* function;
    std::string params;
  };
  const Case cases[] = {{"EnterSection", "&sectionID=1"}, {"GetMonthCard", ""}, {"PVPref", "&ref=1"},
                        {"InPVPWar", ""}, {"GetTimerResult", "&warID=111"}};
  int n = 0;
  for (const Case& c : cases) {
    At(2026, 3, 1, 10);
    ASSERT_NO_FATAL_FAILURE(NewPlayer("reader" + std::to_string(++n)));
    ASSERT_NO_FATAL_FAILURE(BuyCard());
    ASSERT_EQ(Result(Call("ChangeTimer", "&timerID=111")), "200");
    At(2026, 3, 31, 0);
    Call(c.function, c.params + (c.function == std::string("EnterSection") ? "&session=" + session : ""));
    EXPECT_EQ(IsVip(Stored()), 0) << c.function;
  }
  // Held, nothing is cleared.
  srv->WithState([&](server::ServerState& s) {
    Json st = *s.Sections().Find(uid, 1);
    server::SetGameValue(st, server::kIsVip, 1);
    s.Hub().Of(uid).card = "20260301,20260331,0";
    EXPECT_FALSE(server::SettleMonthCard(s, uid, st));
    EXPECT_EQ(server::GameValue(st, server::kIsVip), 1);
    return 0;
  });
}

}  // namespace
