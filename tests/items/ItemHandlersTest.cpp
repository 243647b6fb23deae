// The local server's item, summon and mail requests, called directly: what
// each refuses, and the draws' pool rows and weights.
#include <gtest/gtest.h>

#include "server/ItemHandlers.h"
#include "server/StateEdits.h"
#include "tests/items/ItemsFixture.h"

namespace {

using items_test::ItemsRoad;

// Requests go straight to the handler under WithState, without the client, so only the server's
// state moves and the client's copy stays as it was. Both helpers read the uid that SeedAndEnter
// fills in, so a test has to seed before it calls either.
class ItemHandlers : public ItemsRoad {
 protected:
  // The handler's reply to the request, as JSON.
  server::Json Call(const std::string& function, server::FormPairs params) {
    const server::Handler h = d.Server().HandlerOf(function);
    // The list is taken by value, so adding the userID leaves the caller's case untouched.
    params.insert(params.begin(), {"userID", std::to_string(uid)});
    std::string json;
    d.Server().WithState([&](server::ServerState& s) {
      server::Request r;
      r.function = function;
      r.params = params;
      server::RequestContext c(r, s, s.NowMillis());
      json = h(c).json;
      return 0;
    });
    return server::Json::parse(json);
  }
  server::Json State() {
    server::Json out;
    d.Server().WithState([&](server::ServerState& s) {
      // A copy, so a snapshot taken earlier can be compared after later calls.
      out = *s.CurrentState(uid);
      return 0;
    });
    return out;
  }
};

TEST_F(ItemHandlers, RefusalsChangeNothing) {
  items_test::Seed s;
  // 50 diamonds fall short of shop row 4, and four monsters under a limit of 4 leave no place. The
  // default 100000 gold still covers a type 1 summon, which therefore gets as far as the room
  // check and its 825.
  s.diamond = "50";
  s.heroLimit = "4";
  SeedAndEnter(s);
  const server::Json before = State();
  struct Case {
    const char* function;
    server::FormPairs params;
    const char* result;
  };
  const Case cases[] = {
      {"BuyShop", {{"type", "1"}, {"id", "99"}, {"num", "1"}}, "801"},
      {"BuyShop", {{"type", "1"}, {"id", "1"}, {"num", "0"}}, "801"},
      {"BuyShop", {{"type", "1"}, {"id", "4"}, {"num", "1"}}, "811"},  // 100 diamonds
      {"UseProp", {{"prop", "1001"}, {"num", "3"}}, "801"},            // two held
      {"UseProp", {{"prop", "5001"}, {"num", "1"}}, "801"},            // not usable
      {"UseProp", {{"prop", "3061"}, {"num", "1"}}, "825"},            // roster full
      {"GetToyEgg", {{"num", "1"}, {"type", "3"}}, "801"},
      {"GetToyEgg", {{"num", "10"}, {"type", "1"}}, "801"},
      {"GetToyEgg", {{"num", "1"}, {"type", "2"}}, "811"},  // the price is checked before the room
      {"GetToyEgg", {{"num", "1"}, {"type", "1"}}, "825"},
      {"Mail", {{"mailID", "42"}, {"a", "3"}}, "801"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + (c.params.empty() ? "" : c.params.back().second));
    EXPECT_EQ(Call(c.function, c.params).value("result", ""), c.result);
  }
  // Compared once after the whole table: a write by any case shows up here, but not which case
  // made it.
  EXPECT_EQ(State(), before);
}

TEST_F(ItemHandlers, AMagicBoxGrantsWhatItReportsAndTheBoxGoes) {
  SeedAndEnter();
  const server::Json reply = Call("UseProp", {{"prop", "601"}, {"num", "1"}});
  ASSERT_EQ(reply.value("result", ""), "200");
  const auto ids = server::Split(reply.value("ID", ""), ';');
  const auto nums = server::Split(reply.value("num", ""), ';');
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_EQ(nums.size(), 1u);
  const server::Json state = State();
  // The full count is compared, not a difference, so this holds only while the box grants an item
  // the seed does not already hold.
  EXPECT_EQ(server::ItemCount(state, std::stoll(ids[0])), std::stod(nums[0]));
  EXPECT_EQ(server::ItemCount(state, 601), 0);
}

TEST(SummonPools, TheRowFollowsThePaidAmountAndTheCountOfSummons) {
  std::string error;
  const auto pools = server::SummonPools::Load(KO_DATA_ROOT, &error);
  ASSERT_EQ(error, "");
  struct Case {
    int64_t pool;
    double paid;
    int64_t count;
    std::string firstLibrary;
    double chargeAmount;
  };
  // The highest chargeAmount not above the paid sum wins: 99 stays on 0, 100 reaches 100, and
  // 250000 falls back to 200000. Within pool 1, count 0 has its own row, while 1, 31 and 600 share
  // library 3.
  for (const Case& c : {Case{1, 0, 0, "68", 0}, Case{1, 0, 1, "3", 0}, Case{1, 99, 600, "3", 0},
                        Case{1, 100, 0, "68", 100}, Case{1, 250000, 31, "3", 200000}, Case{2, 0, 9999, "1", 0}}) {
    SCOPED_TRACE(std::to_string(c.pool) + "/" + std::to_string(c.paid) + "/" + std::to_string(c.count));
    const auto* row = pools.RowFor(c.pool, c.paid, c.count);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(std::to_string(row->libraries.front()), c.firstLibrary);
    EXPECT_EQ(row->chargeAmount, c.chargeAmount);
    EXPECT_FALSE(row->bonus);
  }
  EXPECT_EQ(pools.RowFor(3, 0, 0), nullptr);
  EXPECT_EQ(pools.chests.at(604).size(), 4u);
}

TEST(SummonPools, AWeightedPickSkipsEmptyWeightsAndCoversTheRest) {
  // A fixed seed repeats the same draws on each run, so the bounds below cannot fail by chance.
  host::RandomSource random(7);
  EXPECT_EQ(server::PickWeighted({}, random), -1);
  // With no positive weight the result is -1, which a caller must rule out before using it as an
  // index.
  EXPECT_EQ(server::PickWeighted({0, -3}, random), -1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(server::PickWeighted({0, 5, 0}, random), 1);
  int seen[2] = {0, 0};
  for (int i = 0; i < 2000; ++i) ++seen[server::PickWeighted({1, 3}, random)];
  // Weights 1 and 3 over 2000 draws should give about 500 and 1500, so both bounds leave a wide
  // margin.
  EXPECT_GT(seen[1], seen[0] * 2);
  EXPECT_GT(seen[0], 300);
}

}  // namespace
