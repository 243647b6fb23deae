// The progress records read field by field and the red-point rules over the
// shipped tables.
#include <gtest/gtest.h>

#include "Logic/HubProgress.h"
#include "tests/driver/Driver.h"

namespace {

using game::AchieveIn;
using game::ActivityIn;
using host::DateTimeValue;

DateTimeValue At(int64_t y, int mo, int d, int h = 0, int mi = 0) { return *DateTimeValue::FromParts(y, mo, d, h, mi); }

TEST(HubRecords, ActivityInReadsEveryMemberAsText) {
  host::KoJsonManager json;
  auto root = json.ToObject(
      R"({"result":"200","sign":"20160512093000","constant":"1;2","week":"","day7":"44","act":"300;0;0;0;0;0;0;0",)"
      R"("pvp":-1,"card":"20160501,20160531,0","dayCharge":"1","otherCharge":"8;9","dayAmount":30,"otherAmount":"98"})");
  ASSERT_TRUE(root);
  const ActivityIn a = ActivityIn::Read(json, *root);
  EXPECT_EQ(a.result, "200");
  EXPECT_EQ(a.sign, "20160512093000");
  EXPECT_EQ(a.constant, "1;2");
  EXPECT_EQ(a.week, "");
  EXPECT_EQ(a.day7, "44");
  EXPECT_EQ(a.act, "300;0;0;0;0;0;0;0");
  EXPECT_EQ(a.pvp, "-1");
  EXPECT_EQ(a.card, "20160501,20160531,0");
  EXPECT_EQ(a.dayCharge, "1");
  EXPECT_EQ(a.otherCharge, "8;9");
  EXPECT_EQ(a.dayAmount, "30");
  EXPECT_EQ(a.otherAmount, "98");
  EXPECT_EQ(a.PvpPlace(), 0);  // no place counts as 0
  EXPECT_TRUE(a.ActivityClaimed("44"));
  EXPECT_FALSE(a.ActivityClaimed("4"));  // ids compare as whole texts
  EXPECT_TRUE(a.ChargeClaimed("9"));

  auto card = a.Card();
  ASSERT_TRUE(card.valid);
  EXPECT_EQ(*card.start, At(2016, 5, 1));
  EXPECT_EQ(*card.end, At(2016, 5, 31));
  EXPECT_EQ(*card.lastClaim, At(1900, 1, 1));  // never claimed

  // Absent members are empty texts; a reply without them reads nothing more.
  auto bare = json.ToObject(R"({"result":"200"})");
  const ActivityIn b = ActivityIn::Read(json, *bare);
  EXPECT_EQ(b.sign, "");
  EXPECT_EQ(b.act, "");
  EXPECT_FALSE(b.PvpPlace().has_value());
  EXPECT_FALSE(b.Card().valid);
}

TEST(HubRecords, ActivityCountersByPosition) {
  struct Case {
    const char* act;
    int type;
    std::optional<int64_t> want;
  };
  const Case cases[] = {
      {"300;1;2;3;4;5;6;7", 1, 300}, {"300;1;2;3;4;5;6;7", 4, 1}, {"300;1;2;3;4;5;6;7", 5, 2},
      {"300;1;2;3;4;5;6;7", 12, 3},  {"300;1;2;3;4;5;6;7", 13, 4}, {"300;1;2;3;4;5;6;7", 14, 5},
      {"300;1;2;3;4;5;6;7", 2, 6},   {"300;1;2;3;4;5;6;7", 16, 7}, {"300;1;2;3;4;5;6;7", 3, std::nullopt},
      {"5;;6", 4, 6},                // empty fields dropped: later ones move forward
      {"5;6", 16, std::nullopt},     // short list: unknown, not 0
      {"", 1, std::nullopt},         {"x;6", 1, std::nullopt}, {"x;6", 4, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::ActivityCounters::Parse(c.act).OfType(c.type), c.want) << c.act << " type " << c.type;
}

TEST(HubRecords, AchieveInCountersByPosition) {
  host::KoJsonManager json;
  auto root = json.ToObject(R"({"result":"200","p1":"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17","hp":"x","reward":"13;2"})");
  const AchieveIn a = AchieveIn::Read(json, *root);
  EXPECT_EQ(a.hp, "x");
  EXPECT_EQ(a.reward, "13;2");
  const std::pair<int, int64_t> want[] = {{1, 1}, {4, 4}, {9, 8}, {14, 13}, {11, 15}, {12, 17}};
  for (auto [type, value] : want) EXPECT_EQ(a.CounterOf(type), value) << type;
  EXPECT_FALSE(a.CounterOf(18).has_value());  // not kept in p1
  EXPECT_TRUE(a.Claimed("13"));
  EXPECT_FALSE(a.Claimed("1"));

  AchieveIn shortList;
  shortList.p1 = "1;2;3;4";
  EXPECT_EQ(shortList.CounterOf(4), 4);
  EXPECT_FALSE(shortList.CounterOf(9).has_value());
  EXPECT_FALSE(AchieveIn{}.CounterOf(1).has_value());
}

TEST(HubRules, SignInSlots) {
  struct Case {
    const char* sign;
    DateTimeValue now;
    bool lit;
  };
  const Case cases[] = {
      {"20160512093000", At(2016, 5, 12, 11, 59), false},
      {"20160512093000", At(2016, 5, 12, 12, 0), true},
      {"20160512093000", At(2016, 5, 13, 0, 10), true},
      {"20160512190000", At(2016, 5, 12, 23, 59), false},
      {"20160512130000", At(2016, 5, 12, 17, 59), false},
      {"20160512130000", At(2016, 5, 12, 18, 0), true},
      {"20160512093000", At(2016, 5, 11, 23, 0), false},  // server clock behind the sign-in
      {"20151231230000", At(2016, 1, 1, 0, 0), true},     // year compared first
      // Texts that are no sign-in time: never signed in as far as we can tell.
      {"", At(2016, 5, 12), true},
      {"2016051", At(2016, 5, 12), true},
      {"20161345093000", At(2016, 5, 12), true},
      {"2016-05-12 09:", At(2016, 5, 12), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::SignInDue(game::SignParts::Cut(c.sign), c.now), c.lit) << c.sign << " at " << c.now.Text();
  auto p = game::SignParts::Cut("20160512093015");
  EXPECT_EQ(p.year + "|" + p.month + "|" + p.day + "|" + p.hour + "|" + p.minute + "|" + p.second,
            "2016|05|12|09|30|15");
  auto s = game::SignParts::Cut("201605");
  EXPECT_EQ(s.month, "05");
  EXPECT_EQ(s.day, "");
}

class HubRulesTables : public ::testing::Test {
 protected:
  const game::ExcelManager& Excel() { return d.Rt().Excel(); }
  // Long after the section opened and outside every charge activity.
  game::ActivityContext Ctx() {
    game::ActivityContext c;
    c.now = At(2017, 3, 1, 10);
    c.sectionOpened = At(2017, 1, 1);
    return c;
  }
  driver::Driver d;
};

TEST_F(HubRulesTables, ActivityPoint) {
  ActivityIn a;
  a.act = "300;0;0;0;0;0;0;0";
  EXPECT_TRUE(game::ActivityPointLit(Excel(), a, Ctx()));  // row 1 (300 spent) reached, not claimed
  a.constant = "1";
  EXPECT_FALSE(game::ActivityPointLit(Excel(), a, Ctx()));
  a.week = "";
  a.act = "";  // no counters known: nothing is reached
  a.constant = "";
  EXPECT_FALSE(game::ActivityPointLit(Excel(), a, Ctx()));

  // A seven-day type (12: purple monsters, first row at 5) counts up to day 7.
  ActivityIn seven;
  seven.act = "0;0;0;5;0;0;0;0";
  auto ctx = Ctx();
  ctx.sectionOpened = At(2017, 2, 23);  // 1 March is day 7
  EXPECT_TRUE(game::ActivityPointLit(Excel(), seven, ctx));
  ctx.sectionOpened = At(2017, 2, 22);  // day 8
  EXPECT_FALSE(game::ActivityPointLit(Excel(), seven, ctx));
  ctx.sectionOpened.reset();  // opening day unknown: seven-day types are passed over
  EXPECT_FALSE(game::ActivityPointLit(Excel(), seven, ctx));

  // Type 9 never holds, whatever the place.
  ActivityIn pvp;
  pvp.pvp = "1";
  EXPECT_FALSE(game::ActivityRuleHolds(Excel(), pvp, Ctx(), "9"));
  EXPECT_FALSE(game::ChargeRuleHolds(Excel(), pvp, "9"));
}

TEST_F(HubRulesTables, ChargePointWhileRunning) {
  ActivityIn a;
  a.act = "0;0;0;0;0;0;0;0";
  a.dayAmount = "6";  // daily charge row 1 needs 6
  auto ctx = Ctx();
  struct Case {
    DateTimeValue now;
    bool lit;
  };
  // Rows 1 and 3 run 13-20 May and 20-27 May 2016: from 00:00 of the start to 00:00 of the end.
  const Case cases[] = {{At(2016, 5, 12, 23, 59), false}, {At(2016, 5, 13, 0, 0), true},
                        {At(2016, 5, 19, 12, 0), true},   {At(2016, 5, 26, 23, 0), true},
                        {At(2016, 5, 27, 0, 0), false}};
  for (const Case& c : cases) {
    ctx.now = c.now;
    EXPECT_EQ(game::ActivityPointLit(Excel(), a, ctx), c.lit) << c.now.Text();
  }
  ctx.now = At(2016, 5, 15, 12);
  a.dayCharge = "1";
  EXPECT_FALSE(game::ActivityPointLit(Excel(), a, ctx));
  a.otherAmount = "388";  // cumulative row 9 needs 388, row 8 (188) claimed
  a.otherCharge = "8";
  EXPECT_TRUE(game::ActivityPointLit(Excel(), a, ctx));
  a.dayAmount = "";  // an amount we do not know reaches nothing
  a.otherAmount = "";
  EXPECT_FALSE(game::ActivityPointLit(Excel(), a, ctx));
}

TEST_F(HubRulesTables, AchievementPoint) {
  struct Case {
    const char* place;
    std::string reward;
    bool lit;
  };
  const std::string claimedTo19 = "13;14;15;16;17;18;19";
  const Case cases[] = {
      {"1500", "", true}, {"1501", "", false}, {"0", "", false}, {"1", claimedTo19, true},
      {"2", claimedTo19, false}, {"1", claimedTo19 + ";20", false},
  };
  for (const Case& c : cases) {
    AchieveIn a;
    a.p1 = std::string("0;0;0;") + c.place + ";0;0;0;0;0;0;0;0;0;0;0;0;0";
    a.reward = c.reward;
    EXPECT_EQ(game::AchievementPointLit(Excel(), a, 0), c.lit) << c.place << " / " << c.reward;
  }
  AchieveIn towers;
  towers.p1 = "32;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";
  EXPECT_TRUE(game::AchievementPointLit(Excel(), towers, 0));
  towers.reward = "1";  // next tier needs 100
  EXPECT_FALSE(game::AchievementPointLit(Excel(), towers, 0));
  EXPECT_TRUE(game::AchievementPointLit(Excel(), towers, 10));  // leader strengthened to 10 (row 34)
  AchieveIn shortP1;
  shortP1.p1 = "0;0;0";  // the ladder place is not in the list: nothing lights
  EXPECT_FALSE(game::AchievementPointLit(Excel(), shortP1, std::nullopt));
}

TEST(HubRules, SectionOpeningDay) {
  EXPECT_EQ(game::SectionOpeningDay("2016-05-10 10:00:00"), At(2016, 5, 10));
  EXPECT_EQ(game::SectionOpeningDay("2016/05/10"), At(2016, 5, 10));
  EXPECT_FALSE(game::SectionOpeningDay("").has_value());
  EXPECT_FALSE(game::SectionOpeningDay("20160510").has_value());
  EXPECT_FALSE(game::SectionOpeningDay("2016-13-10").has_value());
}

}  // namespace
