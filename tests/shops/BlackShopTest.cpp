// The black market against the local server: the rotation of its sections
// over a day and a week of the test's clock, an exchange paid with monsters
// chosen in the picker, and the refusals before anything is sent.
#include <gtest/gtest.h>

#include "Controller/BlackShopCtrl.h"
#include "Controller/SelMonsterCtrl.h"
#include "View/BlackShopPanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/shops/MarketFixture.h"

namespace {

using shops::MarketFixture;

class BlackShop : public MarketFixture {};

// Day 3 of the world: the first-week offers 3000-3007, then today's five.
// Offer 3003 (row 4) costs two monsters 10001, 8 of stone 4012 and 1 of 4013
// for a monster 11001.
constexpr int kOffer3003 = 4;

TEST_F(BlackShop, ExchangesAnOfferPaidWithMonstersChosenInThePicker) {
  Enter();
  OpenMarket();
  EXPECT_EQ(Headers(), (std::vector<std::string>{"7Day", "Dayshop"}));
  EXPECT_EQ(d.Host().scene.GetName(ExchangeButton(kOffer3003)).value_or(""), "Btn_Change_-1_3003");
  CountdownsAt(2016, 3, 3, 10, 0, 0);
  EXPECT_EQ(HeaderText("7Day"), "剩余时间 4天 13:59:59");
  EXPECT_EQ(HeaderText("Dayshop"), "剩余时间 0天 13:59:59");
  // The screen's own 1 s timer moves them on.
  SetDate(2016, 3, 3, 10, 0, 30);
  Advance(1.05);
  const std::string later = HeaderText("Dayshop");
  EXPECT_TRUE(later == "剩余时间 0天 13:59:29" || later == "剩余时间 0天 13:59:28") << later;

  // The picker offers only untouched monsters of the species outside the
  // squads: not the leader (1), not the squad member (2), not the raised one (5).
  ScrollTo(kOffer3003);
  auto listed = [&] {
    std::vector<int> out;
    for (int ucid = 1; ucid <= 7; ++ucid)
      if (!d.FindIn("SelMonsterPanel", "Sp_MonsterIcon_" + std::to_string(ucid)).IsNull()) out.push_back(ucid);
    return out;
  };
  ASSERT_TRUE(d.Host().Click(CostIcon(kOffer3003, 1)));
  ASSERT_TRUE(d.Reach("SelMonsterPanel"));
  EXPECT_EQ(listed(), (std::vector<int>{3, 4, 7}));
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Sp_MonsterIcon_7"));
  ASSERT_TRUE(d.Reach("BlackShopPanel"));
  // The second slot's picker leaves out the monster the first slot holds.
  ASSERT_TRUE(d.Host().Click(CostIcon(kOffer3003, 2)));
  ASSERT_TRUE(d.Reach("SelMonsterPanel"));
  EXPECT_EQ(listed(), (std::vector<int>{3, 4}));
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Sp_MonsterIcon_3"));
  ASSERT_TRUE(d.Reach("BlackShopPanel"));
  // A slot chosen again keeps only the later choice.
  ASSERT_TRUE(Choose(kOffer3003, 1, 4));
  EXPECT_TRUE(d.Host().scene.ActiveInHierarchy(d.Host().scene.FindChild(CostIcon(kOffer3003, 1), "Select")));

  d.Server().ClearRequests();
  ASSERT_TRUE(d.Host().Click(ExchangeButton(kOffer3003)));
  ASSERT_TRUE(d.Settle());
  auto sent = d.Server().Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].function, "Exchg");
  EXPECT_EQ(sent[0].params, (server::FormPairs{{"userID", std::to_string(uid)}, {"actID", "3003"}, {"confID", "-1"},
                                               {"aucid", "4"}, {"bucid", "3"}}));
  EXPECT_FALSE(Owns(3));
  EXPECT_FALSE(Owns(4));
  EXPECT_TRUE(Owns(7));
  ASSERT_TRUE(Owns(8));
  EXPECT_EQ((*d.Rt().Data().MonsterDic()->at(8))[game::UserMonster::MonsterID].text(), "11001");
  EXPECT_EQ(d.Rt().Data().GetGameItem(4012), 22);
  EXPECT_EQ(d.Rt().Data().GetGameItem(4013), 2);
  EXPECT_TRUE(d.Host().scene.ActiveInHierarchy(InRow(kOffer3003, "sold")));
  EXPECT_TRUE(d.Host().scene.ActiveInHierarchy(InRow(kOffer3003, "l_label")));

  // The sold row's button sends nothing more.
  d.Server().ClearRequests();
  d.Host().Click(ExchangeButton(kOffer3003));
  d.Settle();
  EXPECT_EQ(Sent("Exchg"), 0u);
  for (const std::string& diff : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << diff;

  // At the next opening the offer is in the sold section.
  OpenMarket();
  EXPECT_EQ(Headers(), (std::vector<std::string>{"7Day", "Dayshop", "Got"}));
  EXPECT_TRUE(d.Host().scene.ActiveInHierarchy(InRow(13, "sold")));
  EXPECT_EQ(d.Host().scene.GetName(InRow(13, "Btn_Change")).value_or(""), "Btn_Change");
}

TEST_F(BlackShop, RotatesOverADayAndAWeek) {
  Enter();
  // 2016-03-07 is day 7, a Monday: the first week still runs and week A is
  // announced but not listed.
  SetDate(2016, 3, 7, 23, 59, 50);
  OpenMarket();
  EXPECT_EQ(Headers(), (std::vector<std::string>{"7Day", "Dayshop"}));
  CountdownsAt(2016, 3, 7, 23, 59, 58);
  EXPECT_EQ(HeaderText("7Day"), "剩余时间 0天 0:0:1");
  // Midnight passes while the screen is open: only the countdowns move.
  CountdownsAt(2016, 3, 8, 0, 0, 1);
  EXPECT_EQ(HeaderText("Dayshop"), "剩余时间 0天 23:59:58");
  EXPECT_EQ(HeaderText("7Day"), "剩余时间 -1天 23:59:58");
  EXPECT_EQ(Headers(), (std::vector<std::string>{"7Day", "Dayshop"}));

  // Day 8: week A instead of the first week, with this week's set.
  OpenMarket();
  EXPECT_EQ(Headers(), (std::vector<std::string>{"Ashop", "Dayshop"}));
  const std::string weekOne = d.Host().scene.GetName(ExchangeButton(1)).value_or("");
  EXPECT_EQ(weekOne.substr(0, 11), "Btn_Change_");
  EXPECT_EQ(weekOne.substr(weekOne.size() - 5), "_1000");  // every week set opens with offer 1000
  CountdownsAt(2016, 3, 8, 0, 0, 1);
  EXPECT_EQ(HeaderText("Ashop"), "剩余时间 5天 23:59:59");  // to Monday the 14th
  // Today's daily offers (day 8 of the month: 3;4;9;109;2018) follow the set's four.
  EXPECT_EQ(d.Host().scene.GetName(ExchangeButton(5)).value_or(""), "Btn_Change_0_3");
  EXPECT_EQ(d.Host().scene.GetName(ExchangeButton(9)).value_or(""), "Btn_Change_0_2018");

  // A week later another set is in force.
  SetDate(2016, 3, 15, 12);
  OpenMarket();
  const std::string weekTwo = d.Host().scene.GetName(ExchangeButton(1)).value_or("");
  EXPECT_NE(weekTwo, weekOne);
  CountdownsAt(2016, 3, 15, 12, 0, 0);
  EXPECT_EQ(HeaderText("Ashop"), "剩余时间 5天 12:0:0");
  EXPECT_EQ(d.Host().scene.GetName(ExchangeButton(5)).value_or(""), "Btn_Change_0_5");  // day 15: 5;9;11;101;2021
}

TEST_F(BlackShop, APressWhileAnExchangeIsOnItsWaySendsNothingAndTheReplyKeepsItsRow) {
  Enter();
  OpenMarket();
  // Row 1 (offer 3000: 100 of 4001 and 200000 gold) and row 4 (3003) are both
  // payable. The list shows one of the two buttons at a time: it is moved
  // between the taps at once, no frame passing, so the second tap comes
  // before the first reply.
  ScrollTo(2);
  ASSERT_TRUE(Choose(kOffer3003, 1, 3));
  ASSERT_TRUE(Choose(kOffer3003, 2, 4));
  host::ObjRef view = d.FindIn("BlackShopPanel", "ScrollView_shop");
  d.Server().ClearRequests();
  d.Host().scrolls.Reset(view);
  ASSERT_TRUE(d.Host().Click(ExchangeButton(1)));
  d.Host().scrolls.ScrollBy(view, 310);
  ASSERT_TRUE(d.Host().Click(ExchangeButton(kOffer3003)));  // before the first reply
  ASSERT_TRUE(d.Settle());
  ASSERT_EQ(Sent("Exchg"), 1u);
  EXPECT_EQ(d.Server().Requests()[0].params[1].second, "3000");
  EXPECT_TRUE(d.Host().scene.ActiveInHierarchy(InRow(1, "sold")));
  EXPECT_FALSE(d.Host().scene.ActiveInHierarchy(InRow(kOffer3003, "sold")));
  // The other row's monsters stay chosen and in the roster.
  EXPECT_TRUE(Owns(3) && Owns(4));
  EXPECT_EQ(d.Rt().Data().GetGameItem(4001), 50);
  EXPECT_EQ((*d.Rt().Data().UserData())[game::UserGameData::Gold].num(), 100000);
  EXPECT_EQ((*d.Rt().Data().UserData())[game::UserGameData::SoulNum].num(), 7030);
  ASSERT_TRUE(d.Host().Click(ExchangeButton(kOffer3003)));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Exchg"), 2u);
  EXPECT_TRUE(d.Host().scene.ActiveInHierarchy(InRow(kOffer3003, "sold")));
  for (const std::string& diff : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << diff;
}

TEST_F(BlackShop, RefusalsBeforeSending) {
  Enter();
  struct Case {
    const char* what;
    const char* stone4001;  // held
    const char* gold;
    const char* soul;
    int row;
    int chosen;  // monsters chosen for row 4
    const char* tip;
  } cases[] = {
      {"stone short", "99", "300000", "7000", 1, 0, "强化石不足"},
      {"the first short entry decides", "99", "100", "7000", 1, 0, "强化石不足"},
      {"gold short", "150", "199999", "7000", 1, 0, "金币不足"},
      {"soul stones short (offer 3005)", "150", "2000000", "5999", 6, 0, "灵魂石不足"},
      {"no monster chosen", "150", "300000", "7000", kOffer3003, 0, "没有选择妖怪,请选择对应的妖怪！"},
      {"one of two monsters chosen", "150", "300000", "7000", kOffer3003, 1, "没有选择妖怪,请选择对应的妖怪！"},
  };
  for (const Case& c : cases) {
    auto g = d.Rt().Data().UserData();
    (*g)[game::UserGameData::Gold] = game::Value(std::string(c.gold));
    (*g)[game::UserGameData::SoulNum] = game::Value(std::string(c.soul));
    d.Rt().Data().SetGameItem(4001, game::Value(std::stod(c.stone4001) - d.Rt().Data().GetGameItem(4001)));
    OpenMarket();
    ScrollTo(c.row);
    if (c.chosen) {
      ASSERT_TRUE(Choose(kOffer3003, 2, 3));
    }
    d.Server().ClearRequests();
    ASSERT_TRUE(d.Host().Click(ExchangeButton(c.row))) << c.what;
    EXPECT_EQ(d.Tip(), c.tip) << c.what;
    d.Settle();
    EXPECT_EQ(Sent("Exchg"), 0u) << c.what;
  }
}

TEST_F(BlackShop, AWeekSetCountsOnlyAsAnObjectOfTheReply) {
  Enter();
  SetDate(2016, 3, 20, 8);
  struct Case {
    const char* reply;
    std::vector<std::string> headers;
  } cases[] = {
      {R"(53|{"result":"200","dayly":"exA","actA":"","actB":"exB","day7":""})", {"Dayshop"}},
      {R"(53|{"result":"200","dayly":"","actA":"","actB":"","day7":"","exA":"exB"})", {"Dayshop"}},
      {R"(53|{"result":"200","dayly":"","actA":"1000","actB":"","day7":"","exA":{"id":"2","type":"A","lib":"","start":"20160314","end":"20160321"}})",
       {"Ashop", "Dayshop", "Got"}},
      {R"(53|{"result":"821"})", {}},
  };
  for (const Case& c : cases) {
    d.Server().QueueReply("ExchgIn", server::QueuedReply::Raw(c.reply));
    OpenMarket();
    EXPECT_EQ(Headers(), c.headers) << c.reply;
  }
  EXPECT_EQ(HeaderText("Dayshop"), "");
  EXPECT_EQ(d.Tip(), "灵魂石不足");
}

TEST_F(BlackShop, IconsShowFramesCountsAndShortCosts) {
  Enter();
  OpenMarket();
  auto& scene = d.Host().scene;
  // Row 4 (offer 3003): two monster costs of quality 1, stone costs, a monster reward.
  host::ObjRef monster = CostIcon(kOffer3003, 1);
  EXPECT_EQ(scene.GetName(monster).value_or(""), "cost_10001_role");
  auto* di = scene.Get<host::Sprite>(scene.FindChild(monster, "DI"));
  ASSERT_TRUE(di);
  EXPECT_EQ(di->spriteName, "Common_Quality_1");  // a rank-1 frame is drawn
  host::ObjRef stone = CostIcon(kOffer3003, 3);
  EXPECT_EQ(scene.GetName(stone).value_or(""), "cost_4012_prop");
  auto* num = scene.Get<host::Label>(scene.FindChild(stone, "NUM"));
  ASSERT_TRUE(num);
  EXPECT_EQ(host::PlainText(num->text), "8");
  EXPECT_EQ(num->color, (host::Color{1, 1, 1, 1}));  // 30 held
  // Offer 3005 (row 6): 1000000 gold is short and drawn red, as "1M".
  host::ObjRef gold = CostIcon(6, 2);
  auto* goldNum = scene.Get<host::Label>(scene.FindChild(gold, "NUM"));
  ASSERT_TRUE(goldNum);
  EXPECT_EQ(host::PlainText(goldNum->text), "1M");
  EXPECT_EQ(goldNum->color, (host::Color{1, 0, 0, 1}));
  // The reward: its picker mark hidden, its stats shown.
  host::ObjRef reward = scene.Children(InRow(kOffer3003, "Get")).front();
  EXPECT_EQ(scene.GetName(reward).value_or(""), "cost_11001_role");
  EXPECT_FALSE(scene.ActiveInHierarchy(scene.FindChild(reward, "Select")));
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(InRow(kOffer3003, "l_1"))->text), "妖力: 4500");
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(InRow(kOffer3003, "l_2"))->text), "属性1: 暴击强化");
  EXPECT_FALSE(scene.ActiveInHierarchy(InRow(kOffer3003, "l_3")));
  EXPECT_FALSE(scene.ActiveInHierarchy(InRow(1, "l_1")));  // an item reward shows no stats
  // Holding an item icon shows its tooltip; releasing removes it.
  d.Host().Dispatch([&] { d.Rt().Get<game::BlackShopCtrl>().OnPress(stone, true); });
  EXPECT_FALSE(d.Rt().Get<game::SceneUIManager>().CurrentTooltip().IsNull());
  d.Host().Dispatch([&] { d.Rt().Get<game::BlackShopCtrl>().OnPress(stone, false); });
  Advance(0.2);
  EXPECT_FALSE(scene.IsAlive(d.Rt().Get<game::SceneUIManager>().CurrentTooltip()));
}

}  // namespace

namespace {

TEST_F(BlackShop, DraggingScrollsTheListWithinItsLength) {
  Enter();
  OpenMarket();
  auto& scene = d.Host().scene;
  host::ObjRef view = d.FindIn("BlackShopPanel", "ScrollView_shop");
  // Row 4's first cost lies under the bottom bar, below the list's view:
  // it takes no tap until the list is dragged up.
  host::ObjRef icon = CostIcon(kOffer3003, 1);
  EXPECT_NE(d.Host().input.TopAt(icon), icon);
  DragList(300);
  EXPECT_EQ(scene.LocalPosition(view)->y, 300);
  EXPECT_EQ(d.Host().input.TopAt(icon), icon);
  DragList(-500);  // not above the top
  EXPECT_EQ(scene.LocalPosition(view)->y, 0);
  // Not past the last row: 2 headers and 13 rows stacked from the grid at
  // 400; the last row's bottom, 2840 below the list's origin, comes up to
  // the view's bottom, 260 below it (720 shown from 460 down to the bar).
  DragList(100000);
  EXPECT_EQ(scene.LocalPosition(view)->y, 2840 - 260);
}

}  // namespace
