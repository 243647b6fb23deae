// The local server's side of the black market: what an exchange must name
// and hold to pass, what it takes and grants, and the exchanged lists by
// section, day and week.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/StateEdits.h"
#include "tests/shops/MarketFixture.h"

namespace {

using shops::MarketFixture;

// Runs the market handlers straight against the server's stored state, with no game screen in
// between. Call builds a request for the fixture's account, runs the handler inside WithState and
// parses its reply; Result narrows an exchange to its code. State copies section 1 for comparison,
// and Reset overwrites it with kState plus an optional edit. Calls within a test share that stored
// section, so what one exchange takes or records is what the next one meets.
class MarketServer : public MarketFixture {
 protected:
  // Day 3 of the world (2016-03-03): the first week's offers and day 3's
  // "2;9;9;108;2019".
  void SetUp() override { Enter(); }
  server::Json Call(const std::string& function, server::FormPairs params) {
    // The params arrive by value, so the account can go in front without touching the caller's
    // list, and the tests spell out just the offer's own fields.
    params.insert(params.begin(), {"userID", std::to_string(uid)});
    server::Handler handler = d.Server().HandlerOf(function);
    return d.Server().WithState([&](server::ServerState& s) {
      server::Request r{function, params, ""};
      // The time comes from the server state rather than from the test, so the day and week an
      // exchange is judged by follow that clock.
      server::RequestContext c(r, s, s.NowMillis());
      server::Reply reply = handler(c);
      EXPECT_EQ(reply.id, function == "Exchg" ? "54" : "53");
      return server::Json::parse(reply.json);
    });
  }
  // A reply without a result reads as an empty string, so it fails the comparison instead of
  // throwing.
  std::string Result(server::FormPairs params) { return Call("Exchg", std::move(params)).value("result", ""); }
  server::Json State() {
    // The lambda returns by value, so the caller gets a copy that later exchanges cannot change.
    return d.Server().WithState([&](server::ServerState& s) { return *s.Sections().Find(uid, 1); });
  }
  void Reset(const std::function<void(server::Json&)>& edit = {}) {
    d.Server().WithState([&](server::ServerState& s) {
      server::Json st = server::Json::parse(kState);
      // Calling an empty std::function throws, hence the check for the default argument.
      if (edit) edit(st);
      s.Sections().Put(uid, 1, st);
      return 0;
    });
  }
};

TEST_F(MarketServer, RefusesWhatAnExchangeMayNotTake) {
  struct Case {
    const char* what;
    // confID picks the section: -1 for the first week's offers, 0 for the day's, otherwise the id
    // of a week set. aucid and bucid name the monsters given up.
    server::FormPairs params;
    const char* result;
    std::function<void(server::Json&)> edit = {};
  } cases[] = {
      {"an offer of another section", {{"actID", "1000"}, {"confID", "-1"}}, "801"},
      {"not today's offer", {{"actID", "3003"}, {"confID", "0"}, {"aucid", "3"}, {"bucid", "4"}}, "801"},
      {"a week set before day 8", {{"actID", "1000"}, {"confID", "1"}, {"aucid", "3"}}, "801"},
      {"an unknown offer", {{"actID", "99999"}, {"confID", "0"}}, "801"},
      {"a squad member", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "2"}, {"bucid", "4"}}, "801"},
      {"the leader", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "1"}, {"bucid", "4"}}, "801"},
      {"a raised monster", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "5"}, {"bucid", "4"}}, "801"},
      {"another species", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "6"}, {"bucid", "4"}}, "801"},
      {"one monster twice", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "3"}, {"bucid", "3"}}, "801"},
      {"one monster of two", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "3"}}, "801"},
      {"a monster the offer does not ask for", {{"actID", "3000"}, {"confID", "-1"}, {"aucid", "3"}}, "801"},
      {"a monster not owned", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "3"}, {"bucid", "99"}}, "801"},
      {"stones short", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "3"}, {"bucid", "4"}}, "810",
       [](server::Json& s) { s["stone"]["4012"] = 7; }},
      {"gold short", {{"actID", "3000"}, {"confID", "-1"}}, "814",
       [](server::Json& s) { server::SetGameValue(s, server::kGold, 199999); }},
      {"soul stones short", {{"actID", "3005"}, {"confID", "-1"}}, "821",
       [](server::Json& s) {
         // Gold is raised first so that the soul stones, at 5999, are what falls short.
         server::SetGameValue(s, server::kGold, 1000000);
         server::SetGameValue(s, server::kSoulNum, 5999);
       }},
      {"props short", {{"actID", "2019"}, {"confID", "0"}}, "801"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh section, so no edit leaks into the next one.
    Reset(c.edit);
    const server::Json before = State();
    EXPECT_EQ(Result(c.params), c.result) << c.what;
    // Comparing the whole section shows that a refusal took nothing, not even part of the cost.
    EXPECT_EQ(State(), before) << c.what;
  }
}

TEST_F(MarketServer, AnExchangeTakesTheCostsAndGrantsTheReward) {
  // The two monsters are named in reverse order, 4 then 3, and still pass.
  const server::Json reply = Call("Exchg", {{"actID", "3003"}, {"confID", "-1"}, {"aucid", "4"}, {"bucid", "3"}});
  // The text is compared, so field order counts too. The new monster's record starts with its
  // ucid, 8, then its species, 11001.
  EXPECT_EQ(reply.dump(), R"({"result":"200","ID":"11001","num":"1","role":["8;11001;1;1;0;1;0;0;0;0;0;0;0"]})");
  const server::Json st = State();
  std::vector<std::string> ucids;
  for (const auto& r : st["role"]) ucids.push_back(server::Split(r.get<std::string>(), ';')[0]);
  EXPECT_EQ(ucids, (std::vector<std::string>{"1", "2", "5", "6", "7", "8"}));
  EXPECT_EQ(server::ItemCount(st, 4012), 22);
  EXPECT_EQ(server::ItemCount(st, 4013), 2);
  EXPECT_EQ(st["gallery"], "10001;10007;11001");
  // Once per section: the same offer again is refused, and ExchgIn lists it.
  EXPECT_EQ(Result({{"actID", "3003"}, {"confID", "-1"}, {"aucid", "7"}}), "801");
  EXPECT_EQ(Call("ExchgIn", {})["day7"], "3003");

  // An item reward goes to its stack; a cost of props is taken.
  Reset([](server::Json& s) { s["prop"]["5001"] = 5; });
  // An item reward has no role field, unlike the monster reward above.
  EXPECT_EQ(Call("Exchg", {{"actID", "2019"}, {"confID", "0"}}).dump(), R"({"result":"200","ID":"2011","num":"1"})");
  EXPECT_EQ(server::ItemCount(State(), 5001), 0);
  EXPECT_EQ(server::ItemCount(State(), 2011), 1);
}

TEST_F(MarketServer, ExchangedListsLastForTheirDayAndWeek) {
  // Ample gold keeps the later refusals about dates and monsters, not cost.
  Reset([](server::Json& s) { server::SetGameValue(s, server::kGold, 10000000); });
  // Day 3: the daily 108 (gold for souls) and the first week's 3000.
  EXPECT_EQ(Result({{"actID", "108"}, {"confID", "0"}}), "200");
  EXPECT_EQ(Result({{"actID", "3000"}, {"confID", "-1"}}), "200");
  server::Json in = Call("ExchgIn", {});
  EXPECT_EQ(in["dayly"], "108");
  EXPECT_EQ(in["day7"], "3000");
  // The next day the daily list starts empty; the first week's stays.
  SetDate(2016, 3, 4, 0, 0, 1);
  in = Call("ExchgIn", {});
  EXPECT_EQ(in["dayly"], "");
  EXPECT_EQ(in["day7"], "3000");
  // Day 8 (Tuesday 2016-03-08): the week set of 2016-03-07 and its exchanges.
  SetDate(2016, 3, 8, 9);
  in = Call("ExchgIn", {});
  ASSERT_TRUE(in.contains("exA"));
  EXPECT_FALSE(in.contains("exB"));
  EXPECT_EQ(in["exA"]["start"], "20160307");
  // The end day is exclusive: at midnight on 2016-03-14 the next set is already served, as checked
  // below.
  EXPECT_EQ(in["exA"]["end"], "20160314");
  // The id is kept both to name this set as confID and to tell it from the next one.
  const std::string week = in["exA"]["id"];
  EXPECT_EQ(Result({{"actID", "3000"}, {"confID", "-1"}}), "801");  // the first week is over
  EXPECT_EQ(Result({{"actID", "1000"}, {"confID", week}, {"aucid", "3"}}), "801");  // 1000 wants two 10007
  d.Server().WithState([&](server::ServerState& s) {
    // Edited in place, because Reset would put the whole section back to kState. Monster 9 is the
    // second 10007 that offer 1000 needs beside 6.
    server::Json* st = s.Sections().Find(uid, 1);
    (*st)["role"].push_back("9;10007;1;1;0;1;0;0;0;0;0;0;0");
    (*st)["stone"]["4012"] = 30;
    return 0;
  });
  EXPECT_EQ(Result({{"actID", "1000"}, {"confID", week}, {"aucid", "6"}, {"bucid", "9"}}), "200");
  EXPECT_EQ(Call("ExchgIn", {})["actA"], "1000");
  // The next Monday brings the next set, with nothing exchanged yet.
  SetDate(2016, 3, 14, 0, 0, 0);
  in = Call("ExchgIn", {});
  EXPECT_NE(in["exA"]["id"], week);
  EXPECT_EQ(in["actA"], "");
}

}  // namespace
