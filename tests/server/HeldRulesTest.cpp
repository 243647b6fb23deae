// Rules of the local server that hold today and that nothing else would
// notice broken: each is tried at its edge, with a request that is valid in
// every other way.
#include <gtest/gtest.h>

#include "Logic/ExcelManager.h"
#include "server/FightSim.h"
#include "server/PvpHandlers.h"
#include "server/TowerHandlers.h"
#include "tests/server/OnePlayerServer.h"

namespace {

using server::Json;
using server_test::Body;

class HeldRules : public server_test::OnePlayerServer {
 protected:
  void SetGame(server::GameField field, double v) {
    Edit([&](server::ServerState&, Json& st, server::HubProgress&, server::TowerProgress&) {
      server::SetGameValue(st, field, v);
    });
  }
  double Game(server::GameField field) { return server::GameValue(Stored(), field); }
};

// The black market: an offer is exchanged once in its period. The second
// request is valid in every other way (on sale, its costs held twice over).
TEST_F(HeldRules, ABlackMarketOfferIsExchangedOnceInItsPeriod) {
  struct Case {
    const char* what;
    int day, hour;
    std::string params;
    const char* result;
  };
  const Case cases[] = {
      {"the day's offer", 2, 10, "&actID=113&confID=0", "200"},
      {"the same offer the same day", 2, 23, "&actID=113&confID=0", "801"},
      {"the first week's offer", 2, 23, "&actID=3007&confID=-1", "200"},
      {"the first week's offer again", 4, 10, "&actID=3007&confID=-1", "801"},
      {"the day's offer on a later day that sells it", 6, 10, "&actID=113&confID=0", "200"},
  };
  At(2016, 3, 2, 9);
  ASSERT_NO_FATAL_FAILURE(NewPlayer("marketeer"));
  Edit([](server::ServerState&, Json& st, server::HubProgress&, server::TowerProgress&) { st["prop"]["5001"] = 12; });
  for (const Case& c : cases) {
    At(2016, 3, c.day, c.hour);
    const double diamonds = Game(server::kDiamond);
    EXPECT_EQ(Result(Call("Exchg", c.params)), c.result) << c.what;
    if (std::string(c.result) != "200") {
      EXPECT_EQ(Game(server::kDiamond), diamonds) << c.what;
    }
  }
  EXPECT_EQ(server::ItemCount(Stored(), 5001), 6);  // the first week's offer taken once
}

// The section's first-week exchange is open through its seventh day (the
// section opened 2016-03-01 00:00) and closed from the eighth.
TEST_F(HeldRules, TheFirstWeekExchangeIsOpenThroughTheSeventhDay) {
  struct Case {
    int day, hour, minute;
    const char* result;
  };
  const Case cases[] = {{1, 0, 1, "200"}, {7, 0, 0, "200"}, {7, 23, 59, "200"}, {8, 0, 0, "801"}, {9, 12, 0, "801"}};
  int n = 0;
  for (const Case& c : cases) {
    At(2016, 3, c.day, c.hour, c.minute);
    ASSERT_NO_FATAL_FAILURE(NewPlayer("weekone" + std::to_string(++n)));
    Edit([](server::ServerState&, Json& st, server::HubProgress&, server::TowerProgress&) { st["prop"]["5001"] = 6; });
    EXPECT_EQ(Result(Call("Exchg", "&actID=3007&confID=-1")), c.result) << c.day << " " << c.hour << ":" << c.minute;
  }
}

// Exploring with exactly the stamina it costs is accepted and leaves 0; one
// point less is refused.
TEST_F(HeldRules, AnExploreWithExactlyItsStaminaLeavesZero) {
  struct Case {
    const char* what;
    std::string params;
    int64_t fiends, stamina;
    const char* result;
    int64_t left;
  };
  const Case cases[] = {
      {"single", "&floor=1", 0, 1, "200", 0},
      {"single with a fiend waiting", "&floor=1", 1, 2, "200", 0},
      {"single one short", "&floor=1", 1, 1, "839", 1},
      {"ten", "&floor=1&num=10", 0, 10, "200", 0},
      {"ten with two fiends waiting", "&floor=1&num=10", 2, 30, "200", 0},
      {"ten one short", "&floor=1&num=10", 0, 9, "839", 9},
  };
  At(2016, 3, 2, 9);
  int n = 0;
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(NewPlayer("explorer" + std::to_string(++n)));
    Reenter();
    Edit([&](server::ServerState&, Json&, server::HubProgress&, server::TowerProgress& t) {
      t.vit = c.stamina;
      t.vitMark = now->load() / 1000;
      t.fiendNum = c.fiends;
      t.voucher = 1;
    });
    EXPECT_EQ(Result(Call("TowerExplore", c.params)), c.result) << c.what;
    EXPECT_EQ(Reenter().tower["vit"], c.left) << c.what;
  }
}

// The ladder allows its challenges of the day and refuses the next one;
// the next day brings them back.
TEST_F(HeldRules, TheLadderRefusesAChallengePastTheDaysAllowance) {
  At(2016, 3, 2, 9);
  ASSERT_NO_FATAL_FAILURE(NewPlayer("climber"));
  // A rank the ladder lists for the player (it moves when a fight is won).
  auto opponent = [&] {
    const Json in = Body(Call("InPVP1"));
    return in["competitors"].empty() ? std::string("1") : server::TextOf(in["competitors"][0]["r"]);
  };
  for (int64_t i = 0; i < server::kLadderDailyTimes; ++i) {
    Wait(server::kLadderCooldownSeconds);  // past the cool-down a lost fight starts
    EXPECT_EQ(Result(Call("PVPfight", "&rank=" + opponent())), "200") << "challenge " << i + 1;
  }
  Wait(server::kLadderCooldownSeconds);
  EXPECT_EQ(Result(Call("PVPfight", "&rank=" + opponent())), "822");
  At(2016, 3, 3, 9);
  EXPECT_EQ(Result(Call("PVPfight", "&rank=" + opponent())), "200");
}

// Every field of the tower climb, digs included, is as it was after a restart.
TEST_F(HeldRules, EveryFieldOfTheClimbSurvivesARestart) {
  At(2016, 3, 2, 9);
  ASSERT_NO_FATAL_FAILURE(NewPlayer("keeper"));
  Reenter();
  const int64_t t0 = now->load() / 1000;
  Edit([&](server::ServerState&, Json&, server::HubProgress&, server::TowerProgress& t) {
    t.fiendLv = 3, t.fiendNum = 2, t.maxFloor = 6, t.currentFloor = 4, t.achieveFloor = 5, t.progress = 7;
    t.souls = {1, 2, 3, 4, 5, 6};
    t.collectSoul = 4009, t.collectStart = t0 - 10;
    t.eventID = 102, t.eventTimeStart = t0 - 20, t.offeredEvent = 10111;
    t.soulSpeeder = 9, t.voucher = 8, t.vit = 33, t.vitMark = t0 - 30;
    t.digs = {{1, 2, 3, t0 + 3600}, {0, 0, 0, 0}, {1, 4, 8, t0 + 7200}, {-1, 0, 0, 0}, {-1, 0, 0, 0}};
  });
  const auto kept = srv->WithState([&](server::ServerState& s) { return s.Towers().Of(uid, 1); });
  const Entry before = Reenter();
  const Json digs = Body(Call("TowerDig", "&floor=0&dur=0&act=0&mine=0"));
  ASSERT_NO_FATAL_FAILURE(Restart());
  const auto back = srv->WithState([&](server::ServerState& s) { return s.Towers().Of(uid, 1); });
  auto all = [](const server::TowerProgress& t) {
    std::string out = server::TowerRecordText(0, t);
    for (int64_t v : {t.vit, t.vitMark, t.offeredEvent}) out += "|" + std::to_string(v);
    for (const server::DigSlot& d : t.digs)
      out += "|" + std::to_string(d.state) + "," + std::to_string(d.floor) + "," + std::to_string(d.hours) + "," +
             std::to_string(d.end);
    return out;
  };
  EXPECT_EQ(all(back), all(kept));
  EXPECT_EQ(Reenter().tower, before.tower);
  EXPECT_EQ(Body(Call("TowerDig", "&floor=0&dur=0&act=0&mine=0")), digs);
}

// The diamond shop sells when the diamonds equal the price, and not for one less.
TEST_F(HeldRules, TheDiamondShopSellsForExactlyThePrice) {
  At(2016, 3, 2, 9);
  struct Case {
    double diamonds;
    const char* result;
    double left;
  };
  const Case cases[] = {{80, "200", 0}, {79, "811", 79}};
  int n = 0;
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(NewPlayer("shopper" + std::to_string(++n)));
    SetGame(server::kDiamond, c.diamonds);
    EXPECT_EQ(Result(Call("BuyShop", "&type=1&id=2&num=2")), c.result) << c.diamonds;  // two speeders at 40
    EXPECT_EQ(Game(server::kDiamond), c.left);
  }
}

// Switching the idle stage starts its boss time over; asking for the same
// stage again keeps it running.
TEST_F(HeldRules, SwitchingTheIdleStageRestartsTheBossTime) {
  At(2016, 3, 2, 9);
  ASSERT_NO_FATAL_FAILURE(NewPlayer("idler"));
  const Json first = Body(Call("ChangeTimer", "&timerID=111"));
  ASSERT_EQ(first.value("result", ""), "200") << first.dump();
  Wait(600);
  EXPECT_EQ(Result(Call("ChangeTimer", "&timerID=111")), "200");
  EXPECT_GE(server::Number(server::TextOf(Stored()["run"])), 600);
  Wait(600);
  EXPECT_EQ(Result(Call("ChangeTimer", "&timerID=112")), "200");
  EXPECT_EQ(server::Number(server::TextOf(Stored()["run"])), 0);
  Wait(5);
  EXPECT_EQ(Result(Call("ChangeTimer", "&timerID=112")), "200");
  EXPECT_EQ(server::Number(server::TextOf(Stored()["run"])), 5);
}

// A soul speed-up takes its cost in speeders (none left when they match it);
// one short is refused and the collection runs on.
TEST_F(HeldRules, ASoulSpeedUpTakesItsSpeeders) {
  At(2016, 3, 2, 9);
  int64_t cost = 0;
  for (int shortBy : {0, 1}) {
    ASSERT_NO_FATAL_FAILURE(NewPlayer("speeder" + std::to_string(shortBy)));
    Reenter();
    Edit([&](server::ServerState& s, Json&, server::HubProgress&, server::TowerProgress& t) {
      cost = static_cast<int64_t>(server::Number(std::string(s.Tables().GetExcel_Tower_Soul(4009, "Cost").value_or("0"))));
      t.souls[1] = 1;
      t.collectSoul = 4009, t.collectStart = now->load() / 1000;
      t.soulSpeeder = cost - shortBy;
    });
    ASSERT_GT(cost, 0);
    EXPECT_EQ(Result(Call("TowerGetSoul", "&type=1")), shortBy ? "801" : "200");
    const auto record = Reenter().Record();
    EXPECT_EQ((*record)[game::TowerInfo::soulSpeeder].i64(), shortBy ? cost - 1 : 0);
    EXPECT_EQ((*record)[game::TowerInfo::collectSoul].i64(), shortBy ? 4009 : 0);
    EXPECT_EQ(server::ItemCount(Stored(), 4009), shortBy ? 0 : 1);
  }
}

// A seven-day activity can be claimed through the section's seventh day, not after.
TEST_F(HeldRules, ASevenDayActivityClosesAfterItsSeventhDay) {
  struct Case {
    int day, hour;
    const char* result;
  };
  const Case cases[] = {{1, 1, "200"}, {7, 23, "200"}, {8, 0, "801"}};
  int n = 0;
  for (const Case& c : cases) {
    At(2016, 3, c.day, c.hour);
    ASSERT_NO_FATAL_FAILURE(NewPlayer("sevenday" + std::to_string(++n)));
    EXPECT_EQ(Result(Call("Activity", "&actID=32")), c.result) << c.day << " " << c.hour;
  }
}

// Nothing spends more than is held: each of these asks for one more than
// the stack or resource holds and is refused, and the next entry shows every
// count as it was, none below 0.
TEST_F(HeldRules, NoRequestTakesAStackBelowZero) {
  At(2016, 3, 2, 9);
  struct Case {
    const char* what;
    std::function<void(Json&)> hold;
    std::string function, params;
  };
  const Case cases[] = {
      {"using more boxes than held", [](Json& st) { st["magicbox"] = Json{{"603", 2}}; }, "UseProp", "&prop=603&num=3"},
      {"using more books than held", [](Json& st) { st["expbook"] = Json{{"1001", 1}}; }, "UseProp", "&prop=1001&num=2"},
      {"exchanging with props short", [](Json& st) { st["prop"] = Json{{"5001", 5}}; }, "Exchg", "&actID=3007&confID=-1"},
      {"buying with diamonds short", [](Json& st) { server::SetGameValue(st, server::kDiamond, 39); }, "BuyShop",
       "&type=1&id=2&num=1"},
      {"buying with medals short", [](Json& st) { server::SetGameValue(st, server::kPvpPoint, 19); }, "BuyShop",
       "&type=2&id=8&num=1"},
      {"a contract with souls short", [](Json&) {}, "TowerEventBuy", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(NewPlayer("spender" + std::to_string(++n)));
    Edit([&](server::ServerState&, Json& st, server::HubProgress&, server::TowerProgress& t) {
      c.hold(st);
      t.eventID = 10214, t.eventTimeStart = now->load() / 1000;  // 15 soul stones, none held
    });
    const Entry before = Reenter();
    EXPECT_NE(Result(Call(c.function, c.params)), "200") << c.what;
    const Entry after = Reenter();
    EXPECT_EQ(after.state, before.state) << c.what;
    for (const auto& field : server::Split(server::TextOf(after.state["game"]), ';'))
      EXPECT_FALSE(!field.empty() && field[0] == '-') << c.what << ": " << after.state["game"];
  }
  // Taking more than a stack holds through the shared edit leaves no stack, never a negative one.
  Json st = server_test::RichState();
  server::GrantToState(st, "5001", "-5");
  EXPECT_EQ(server::ItemCount(st, 5001), 0);
  EXPECT_FALSE(st["prop"].contains("5001"));
}

// The fight's own rules: on equal speed the player's side opens; a critical
// hit deals half as much again as the same blow would.
TEST(HeldFightRules, EqualSpeedOpensWithThePlayerAndACriticalHitDealsOneAndAHalf) {
  const server::FightTables tables;  // no skills, no buffs
  server::FightSide ally{"魔王", 1'000'000, 50, 0, 0, 100, {12001}, {}};
  server::FightSide enemy{"敌人", 1'000'000, 50, 0, 0, 100, {10001}, {}};
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    host::RandomSource rng(seed);
    EXPECT_EQ(server::SimulateFight(ally, enemy, tables, rng).actions.front().team, 0) << seed;
  }
  ally.critical = enemy.critical = 75;  // the most a side crits
  int crits = 0, plain = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    host::RandomSource rng(seed);
    for (const server::FightAction& a : server::SimulateFight(ally, enemy, tables, rng).actions) {
      // 100 attack on no defence: 100 a blow, 150 a critical one.
      if (a.state == 1) {
        EXPECT_EQ(a.damage, 150);
        ++crits;
      }
      if (a.state == 0) {
        EXPECT_EQ(a.damage, 100);
        ++plain;
      }
    }
  }
  EXPECT_GT(crits, 0);
  EXPECT_GT(plain, 0);
}

}  // namespace
