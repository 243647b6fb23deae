/*
 * Checks how the data store changes, reads and reports a player's items. An amount passed to
 * SetGameItem is a difference: depending on the id it goes to a currency field, to a held stack,
 * to a new stack in the list for that id's range, or nowhere. GetGameItem reads the lists back,
 * while currencies are read from the user data. Logged errors, redraws and analytics calls pile up
 * in the fixture during a test, so checks that something is absent come before the step that
 * causes it. SendAnalytics reports the balance already stored and therefore follows the change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Logic/GameDataManager.h"
#include "tests/state/StateFixture.h"

namespace {

using game::ItemListKind;
using game::UserGameData;
using game::Value;
using state_test::AnalyticsCall;

// The basic state is loaded afresh for each test. The expected numbers build on its amounts: 1200
// gold, 10 souls, 3 of 4001, 2 of 4002, 2 of 1001 and 1 of 2001.
class ItemsTest : public state_test::StateTest {
 protected:
  void SetUp() override { LoadBasic({}, ""); }
  std::string Field(size_t f) { return (*store_.UserData())[f].text(); }
  // Writes each stack as key, x and amount in list order, so one comparison covers content and
  // order.
  std::vector<std::string> Keys(ItemListKind k) {
    std::vector<std::string> out;
    for (const auto& e : *store_.Items(k)) out.push_back(e->key.text() + "x" + e->value.text());
    return out;
  }
};

TEST_F(ItemsTest, CurrenciesGoThroughTheirSettersAsText) {
  store_.SetGameItem(Value(200), Value(500));
  EXPECT_EQ(Field(UserGameData::Gold), "1700");
  EXPECT_TRUE((*store_.UserData())[UserGameData::Gold].isText());
  EXPECT_EQ(redraws_, 1);
  store_.SetGameItem(Value(400), Value(-20));  // no floor on currencies
  EXPECT_EQ(Field(UserGameData::SoulNum), "-10");
  // Still 1 from the gold change: the soul change asked for no redraw.
  EXPECT_EQ(redraws_, 1);
  store_.SetGameItem(Value("690"), Value("50"));
  EXPECT_EQ(Field(UserGameData::HeroLimit), "150");
  store_.SetDiamond(Value(2.5));  // a fraction stays a fraction
  EXPECT_EQ(Field(UserGameData::Diamond), "2.5");
  // Currencies never land in the item lists.
  EXPECT_EQ(store_.GetGameItem(Value(200)), 0);
}

TEST_F(ItemsTest, NewIdsJoinTheListOfTheirRange) {
  struct Case {
    int64_t id;
    ItemListKind list;  // ignored when stored is false
    bool stored;
  };
  // The ids probe the edges of the ranges: 1000 is refused while 2000 is still an exp book, 4000
  // is still a reel, and 5000 and 5051 fall on either side of the props. None of the stored ids is
  // held at load, so each must create a stack at the back of its list.
  const Case cases[] = {
      {600, ItemListKind::MagicBox, true},    {605, ItemListKind::MagicBox, true},
      {4905, ItemListKind::LeaderSkill, true}, {4920, ItemListKind::LeaderSkill, true},
      {2000, ItemListKind::ExpBook, true},    {1500, ItemListKind::ExpBook, true},
      {2002, ItemListKind::GoldBook, true},   {3001, ItemListKind::Reel, true},
      {4000, ItemListKind::Reel, true},       {4018, ItemListKind::Stone, true},
      {5050, ItemListKind::Prop, true},       {1000, {}, false},
      {5000, {}, false},                      {5051, {}, false},
      {650, {}, false},                       {801, {}, false},
      {10001, {}, false},                     {4021, {}, false},
  };
  for (const Case& c : cases) {
    store_.SetGameItem(Value(c.id), Value(2));
    if (c.stored) {
      const auto& list = *store_.Items(c.list);
      ASSERT_FALSE(list.empty()) << c.id;
      EXPECT_EQ(list.back()->key.i64(), c.id);
      EXPECT_EQ(store_.GetGameItem(Value(c.id)), 2) << c.id;
    } else {
      EXPECT_EQ(store_.GetGameItem(Value(c.id)), 0) << c.id;
    }
  }
  // Counting over all lists also catches a refused id that landed in a list where the lookup
  // missed it.
  size_t total = 0;
  for (size_t k = 0; k < game::kItemListKeys.size(); ++k) total += store_.Items(ItemListKind(k))->size();
  // Loaded: 2 stones, 1 exp book, 1 gold book, 1 prop, 1 relic; added: 11.
  EXPECT_EQ(total, 6u + 11u);

  // Costs of ids kept elsewhere (the tower's soul speeder and voucher, a
  // monster) pass by silently; only a cost of an unheld bag item is an error.
  for (int64_t id : {650, 801, 10001}) store_.SetGameItem(Value(id), Value(-1));
  EXPECT_FALSE(log_.Contains("道具数量变成负数了"));
  store_.SetGameItem(Value(1002), Value(-1));
  EXPECT_TRUE(log_.Contains("1002,道具数量变成负数了,搞毛啊!"));
  EXPECT_EQ(store_.GetGameItem(Value(1002)), 0);
}

TEST_F(ItemsTest, HeldStacksChangeInPlaceAndEmptyStacksGo) {
  // 3 - 3 is exactly zero: the stack goes and nothing is logged.
  store_.SetGameItem(Value(4001), Value(-3));
  EXPECT_EQ(Keys(ItemListKind::Stone), (std::vector<std::string>{"4002x2"}));
  EXPECT_FALSE(log_.Contains("道具数量变成负数了"));

  // 2 - 5 falls below zero: the stack goes as well, but this time the error is logged.
  store_.SetGameItem(Value(4002), Value(-5));
  EXPECT_TRUE(store_.Items(ItemListKind::Stone)->empty());
  EXPECT_TRUE(log_.Contains("4002,道具数量变成负数了,搞毛啊!"));

  store_.SetGameItem(Value("1001"), Value(3));
  EXPECT_EQ(Keys(ItemListKind::ExpBook), (std::vector<std::string>{"1001x5"}));
  // Stack amounts become numbers when they change, unlike currencies, which are stored as text.
  EXPECT_TRUE((*store_.Items(ItemListKind::ExpBook))[0]->value.isNumber());

  // A cost of an item no stack holds creates nothing.
  store_.SetGameItem(Value(4003), Value(-1));
  EXPECT_EQ(store_.GetGameItem(Value(4003)), 0);
  EXPECT_TRUE(store_.Items(ItemListKind::Stone)->empty());
}

TEST_F(ItemsTest, FractionsStayFractionsAndZeroGrantsCreateNothing) {
  // A fractional amount is never read as a whole one, in the setters nor in
  // the sum under them.
  (*store_.UserData())[UserGameData::Gold] = Value("100");
  store_.SetGameItem(Value(200), Value(2.5));
  EXPECT_EQ(Field(UserGameData::Gold), "102.5");
  EXPECT_EQ(game::AddNumbers(Value("100"), Value(2.5)).num(), 102.5);
  EXPECT_EQ(game::AddNumbers(Value("100"), Value("2.5")).text(), "102.5");
  store_.SetGameItem(Value(1001), Value(0.5));
  EXPECT_EQ(store_.GetGameItem(Value(1001)), 2.5);

  // A zero grant of an item the player does not hold makes no stack, in any list.
  size_t before = 0;
  for (size_t k = 0; k < game::kItemListKeys.size(); ++k) before += store_.Items(ItemListKind(k))->size();
  // With 3001 below, the ids fall into six different list ranges, and comparing totals would
  // reveal a stack in the wrong list too.
  for (int64_t id : {4003, 1002, 600, 4905, 5050}) store_.SetGameItem(Value(id), Value(0));
  store_.SetGameItem(Value("3001"), Value("0"));
  size_t after = 0;
  for (size_t k = 0; k < game::kItemListKeys.size(); ++k) after += store_.Items(ItemListKind(k))->size();
  EXPECT_EQ(after, before);
  EXPECT_EQ(store_.GetGameItem(Value(4003)), 0);
  EXPECT_FALSE(log_.Contains("道具数量变成负数了"));
}

TEST_F(ItemsTest, AnIdInTwoListsChangesOnlyTheEarlierStack) {
  // Pushed in directly because SetGameItem would send 1001 to the exp books. The lookup then gives
  // 2 + 1 = 3 and not 12, so it stops at the first list that holds the id.
  store_.Items(ItemListKind::Prop)->push_back(std::make_shared<game::ItemEntry>(game::ItemEntry{Value("1001"), Value(9)}));
  store_.SetGameItem(Value(1001), Value(1));
  EXPECT_EQ(store_.GetGameItem(Value(1001)), 3);
  EXPECT_EQ(store_.Items(ItemListKind::Prop)->back()->value.num(), 9);
}

TEST_F(ItemsTest, GroupsIdlePackageAndDiscounts) {
  auto idle = store_.GetItemByGroup(game::ItemGroupType::IdlePackage);
  ASSERT_EQ(idle.size(), 2u);
  EXPECT_EQ(idle[0].get(), (*store_.Items(ItemListKind::ExpBook))[0].get());  // shared, not copied
  // 5001 has no Group and 4002/4901 no row: logged and left out.
  EXPECT_TRUE(log_.Contains("道具5001的Group没填写!"));
  EXPECT_TRUE(log_.Contains("道具4901的Group没填写!"));
  // An id is repeated once per unit held: two of 1001 and one of 2001.
  EXPECT_EQ(store_.GetIdlePackage(), (std::vector<int64_t>{1001, 1001, 2001}));
  EXPECT_EQ(store_.GetItemByGroup(game::ItemGroupType::ResPackage).size(), 1u);

  EXPECT_TRUE(store_.IsUseDiscountInfo(Value(3)));
  EXPECT_TRUE(store_.IsUseDiscountInfo(Value("1")));
  EXPECT_FALSE(store_.IsUseDiscountInfo(Value(2)));
  (*store_.UserData())[UserGameData::DiscountInfo] = Value();
  EXPECT_FALSE(store_.IsUseDiscountInfo(Value(3)));
}

TEST_F(ItemsTest, AnalyticsReportsTheStoredBalance) {
  store_.SetDiamond(Value(100));
  store_.SetGameItem(Value(300), Value(-60));
  store_.SendAnalytics(Value(300), Value(-60), "summon");
  store_.SendAnalytics(Value(100), Value(5), "idle");
  store_.SendAnalytics(Value(200), Value(5), "idle");
  store_.SetGameItem(Value(700), Value(3));
  store_.SendAnalytics(Value(700), Value(3), "pvp");
  store_.SendAnalytics(Value(670), Value(1), "use");
  store_.SendAnalytics(Value(4001), Value(-2), "strengthen");
  store_.SendAnalytics(Value(9999), Value(1), "odd");
  // The sign picks gain or loss and the amount is sent as a positive number. A reported currency
  // sends a second call with its balance: 100 - 60 leaves 40 diamonds. Ids 100 and 200 send
  // nothing, and 9999 goes out with an empty name.
  const std::vector<AnalyticsCall> want = {
      {"LostCoin", "summon", "钻石", 60, 40},
      {"SetCoinNum", "钻石", "", 40, 0},
      {"GainCoin", "pvp", "竞技勋章", 3, 10},
      {"SetCoinNum", "竞技勋章", "", 10, 0},
      {"GetProp", "挂机上限", "道具|use", 1, 0},
      {"ConsumeProp", "强化石", "材料|strengthen", 2, 0},
      {"GetProp", "", "|odd", 1, 0},
  };
  EXPECT_EQ(analytics_.calls, want);

  // Cleared so that the comparison sees the fight level calls alone; 999999 sends nothing and
  // 1000000 does.
  analytics_.calls.clear();
  store_.SetFightLevel(999999);
  store_.SetFightLevel(1000000);
  EXPECT_EQ(analytics_.calls, (std::vector<AnalyticsCall>{{"SetLevel", "", "", 1000000, 0}}));
}

}  // namespace
