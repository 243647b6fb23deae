// The item and summon screens played against the local server: each road
// changes the client's copy exactly as the server changes its state, so a
// re-entry hands out what the client holds.
#include <gtest/gtest.h>

#include <set>

#include "Controller/WndBatchBuyCtrl.h"
#include "Controller/WndPackageCtrl.h"
#include "View/MainPanel.h"
#include "View/WndPackagePanel.h"
#include "View/WndSummonListPanel.h"
#include "tests/items/ItemsFixture.h"

namespace {

using game::UserGameData;
using items_test::ItemsRoad;
using items_test::Seed;

TEST_F(ItemsRoad, TenDiamondSummonsJoinTheRosterInOrderAndTheRevealShowsThem) {
  SeedAndEnter();
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Summon"));
  ASSERT_TRUE(d.Reach("SummonPanel"));
  EXPECT_EQ(LabelIn("SummonPanel", "lbl_DiamondSummonNum"), "60/560");
  EXPECT_EQ(LabelIn("SummonPanel", "lbl_GoldSummonNum"), "3K");
  ASSERT_TRUE(d.ClickIn("SummonPanel", "Sp_DiamondSummon"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndDiamondSummonPanel", "Btn_TenSummon"));
  d.Settle();
  EXPECT_EQ(Field(UserGameData::Diamond), 440);
  ASSERT_EQ(Roster(), 14u);
  auto& reveal = d.Rt().Get<game::WndSummonListPanel>();
  ASSERT_EQ(reveal.GetListMonsterTab().size(), 10u);
  // The reveal's list is the tail of the roster, in the reply's order, with fresh UCIDs.
  std::set<int64_t> ucids;
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(reveal.GetListMonsterTab()[i], (*d.Rt().Data().Monsters())[4 + i]);
    ucids.insert((*reveal.GetListMonsterTab()[i])[game::UserMonster::UCID].i64());
  }
  EXPECT_EQ(ucids.size(), 10u);
  EXPECT_FALSE(ucids.count(1) || ucids.count(4));

  EXPECT_GE(WatchReveal(), 1);  // the first diamond summon's species is new
  EXPECT_FALSE(Shown("WndSummonListPanel", "Btn_Skip"));
  ASSERT_TRUE(d.ClickIn("WndSummonListPanel", "Go_Summon"));
  d.Settle();
  EXPECT_FALSE(d.Exists("UIRoot/WndSummonListPanel"));
  EXPECT_TRUE(d.Exists("UIRoot/WndDiamondSummonPanel"));  // open for the next summon
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

TEST_F(ItemsRoad, ASkippedRevealLeavesTheNewSpeciesOutOfTheClientsGalleryOnly) {
  SeedAndEnter();
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Summon"));
  ASSERT_TRUE(d.Reach("SummonPanel"));
  ASSERT_TRUE(d.ClickIn("SummonPanel", "Sp_DiamondSummon"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndDiamondSummonPanel", "Btn_TenSummon"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndSummonListPanel", "Btn_Skip"));
  d.Advance(1);
  EXPECT_EQ(d.Top(), "SummonPanel") << "no monster card after a skip";
  EXPECT_EQ(d.Rt().Data().Gallery()->size(), 2u);
  // The server's gallery holds the species; the client's lacks them until their cards open.
  EXPECT_EQ(Reload(), std::vector<std::string>{});
  driver::Divergences strict = driver::KnownDivergences();
  std::erase_if(strict, [](const driver::Divergence& x) { return x.field == "Gallery"; });
  const auto diffs = driver::CheckReloadEquivalence(d, strict);
  ASSERT_EQ(diffs.size(), 1u);
  EXPECT_NE(diffs[0].find("gallery"), std::string::npos);
}

TEST_F(ItemsRoad, AGoldSummonChargesTheDoublingPriceAndRedrawsBothLabels) {
  SeedAndEnter();
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Summon"));
  ASSERT_TRUE(d.Reach("SummonPanel"));
  ASSERT_TRUE(d.ClickIn("SummonPanel", "Sp_GoldSummon"));
  d.Settle();
  EXPECT_EQ(LabelIn("WndGoldSummonPanel", "Lbl_Num"), "3K");
  ASSERT_TRUE(d.ClickIn("WndGoldSummonPanel", "Btn_Summon"));
  d.Settle();
  EXPECT_EQ(Field(UserGameData::Gold), 97000);
  EXPECT_EQ(Field(UserGameData::GetEggByGoldNum), 1);
  EXPECT_EQ(LabelIn("SummonPanel", "lbl_GoldSummonNum"), "6K");
  EXPECT_FALSE(d.Exists("UIRoot/WndGoldSummonPanel"));
  EXPECT_EQ(Roster(), 5u);
  WatchReveal();
  ASSERT_TRUE(d.ClickIn("WndSummonListPanel", "Go_Summon"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("SummonPanel", "Sp_GoldSummon"));
  d.Settle();
  EXPECT_EQ(LabelIn("WndGoldSummonPanel", "Lbl_Num"), "6K");
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

TEST_F(ItemsRoad, TheBagUsesAnExpBookAndAScrollForTheRequestThatWasSent) {
  SeedAndEnter();
  Open("WndPackage");
  auto& bag = d.Rt().Get<game::WndPackagePanel>();
  // Idle units: exp book 1001 twice, gold book 2001, scroll 3061; then the lock slot.
  ASSERT_EQ(bag.IdleItemObjTab.size(), 11u);
  EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemName"), "初级经验书·1");
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Btn_Use"));
  // Another slot is picked while the use is on its way: the reply still spends the exp book.
  ASSERT_TRUE(d.Host().Click(bag.IdleItemObjTab[2]));
  ASSERT_TRUE(d.RunUntil([&] { return !InFlight(); }));
  EXPECT_EQ(Field(UserGameData::Experience), 900 + 3240);
  EXPECT_EQ(d.Rt().Data().GetGameItem(1001), 1);
  EXPECT_EQ(d.Rt().Data().GetGameItem(2001), 1);
  EXPECT_EQ(d.Label("UIRoot/WndPackagePanel/Anchor_Center/Panel/Pnl_GetItem/Sp_GetItemInfo(Clone)/Lbl_Num"), "+3240");

  ASSERT_TRUE(d.Host().Click(bag.IdleItemObjTab[2]));  // the scroll, now third
  EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemName"), "赤魅契约书");
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Btn_Use"));
  d.Settle();
  ASSERT_EQ(Roster(), 5u);
  EXPECT_EQ((*d.Rt().Data().Monsters()->back())[game::UserMonster::MonsterID].text(), "10023");
  EXPECT_EQ(d.Rt().Get<game::WndSummonListPanel>().GetListMonsterTab().size(), 1u);
  EXPECT_EQ(d.Rt().Data().GetGameItem(3061), 0);
  WatchReveal();
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

TEST_F(ItemsRoad, ExpandingTheBagChargesTheOldSizesPriceAndGrowsTheGrid) {
  Seed s;
  s.diamond = "5";
  SeedAndEnter(s);
  Open("WndPackage");
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Sp_ItemChild_Lock"));
  d.Settle();
  EXPECT_EQ(LabelIn("WndPackageExpandPanel", "Lbl_CostDiamond"), "5");
  // The window is in front of the whole bag, its item list included: its
  // buttons take their taps, and the lock slot under it opens no second one.
  auto& input = d.Host().input;
  for (const char* b : {"Btn_Back", "Btn_Ok", "Btn_Close"}) {
    host::ObjRef w = d.FindIn("WndPackageExpandPanel", b);
    EXPECT_EQ(input.TopAt(w), w) << b;
  }
  const host::ObjRef lock = d.FindIn("WndPackagePanel", "Sp_ItemChild_Lock");
  EXPECT_NE(input.TopAt(lock), lock);
  d.Host().Click(lock);
  d.Settle();
  EXPECT_EQ(d.Stack().back(), "MainPanel[WndPackagePanel,WndPackageExpandPanel]");
  ASSERT_TRUE(d.ClickIn("WndPackageExpandPanel", "Btn_Ok"));
  d.Settle();
  EXPECT_EQ(Field(UserGameData::Diamond), 0);
  EXPECT_EQ(Field(UserGameData::BackPackLimit), 15);
  EXPECT_FALSE(d.Exists("UIRoot/WndPackageExpandPanel"));
  const auto& slots = d.Rt().Get<game::WndPackagePanel>().IdleItemObjTab;
  ASSERT_EQ(slots.size(), 16u);
  EXPECT_EQ(d.Host().scene.GetName(slots[10]).value_or(""), "Sp_ItemChild_11");
  EXPECT_EQ(d.Host().scene.GetName(slots[14]).value_or(""), "Sp_ItemChild_15");
  EXPECT_EQ(d.Host().scene.GetName(slots[15]).value_or(""), "Sp_ItemChild_Lock");
  // Size 15 costs 10 now; 0 diamonds is not enough and nothing goes out.
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Sp_ItemChild_Lock"));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndPackageExpandPanel", "Btn_Ok"));
  EXPECT_FALSE(InFlight());
  EXPECT_EQ(d.Tip(), "钻石不足");
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

TEST_F(ItemsRoad, ABatchFromTheShortagePromptBuysWhatTheDiamondsPayFor) {
  Seed s;
  s.diamond = "39";
  SeedAndEnter(s);
  std::vector<std::pair<std::string, int64_t>> told;
  d.Host().Dispatch([&] {
    d.Rt().Get<game::SceneUIManager>().ShowBuyItem(
        500, [&](const game::ExcelId& id, int64_t n) { told.emplace_back(std::string(id.Text()), n); });
  });
  d.Settle();
  auto& buy = d.Rt().Get<game::WndBatchBuyCtrl>();
  EXPECT_EQ(buy.MaxBuyNum(), 4);
  EXPECT_EQ(LabelIn("WndBatchBuyPanel", "Lbl_Num"), "1");
  EXPECT_EQ(LabelIn("WndBatchBuyPanel", "Lbl_CostNum"), "8");
  // Held plus: nothing for the first four ticks, then a step per tick up to the most affordable.
  host::ObjRef add = d.FindIn("WndBatchBuyPanel", "Btn_Add");
  d.Host().Press(add, true);
  d.Advance(0.45);
  EXPECT_EQ(buy.BuyNum(), 1);
  d.Advance(0.5);
  d.Host().Press(add, false);
  EXPECT_EQ(buy.BuyNum(), 4);
  EXPECT_EQ(LabelIn("WndBatchBuyPanel", "Lbl_CostNum"), "32");
  ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Ture"));
  d.Settle();
  EXPECT_EQ(Field(UserGameData::RiceRoll), 4);
  EXPECT_EQ(Field(UserGameData::Diamond), 7);
  EXPECT_EQ(told, (std::vector<std::pair<std::string, int64_t>>{{"500", 4}}));
  EXPECT_FALSE(d.Exists("UIRoot/WndBatchBuyPanel"));
  EXPECT_EQ(d.Tip(), "购买成功！");

  // 7 diamonds buy nothing: the count is 0 and OK only closes.
  d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ShowBuyItem("500"); });
  d.Settle();
  EXPECT_EQ(LabelIn("WndBatchBuyPanel", "Lbl_CostNum"), "0");
  ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Ture"));
  EXPECT_FALSE(InFlight());
  d.Settle();
  EXPECT_FALSE(d.Exists("UIRoot/WndBatchBuyPanel"));
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

// A second confirm while the purchase is out sends nothing: replies come in
// only with a frame, so the two taps meet the same request in flight.
TEST_F(ItemsRoad, TheBatchPurchasesConfirmSendsOnceWhileItsRequestIsOut) {
  Seed s;
  s.diamond = "39";
  SeedAndEnter(s);
  d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ShowBuyItem("500"); });
  d.Settle();
  d.Server().ClearRequests();
  ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Ture"));
  EXPECT_TRUE(InFlight());
  ASSERT_TRUE(d.Exists("UIRoot/WndBatchBuyPanel"));
  d.ClickIn("WndBatchBuyPanel", "Btn_Ture");
  d.Settle();
  size_t sent = 0;
  for (const auto& r : d.Server().Requests()) sent += r.function == "BuyShop";
  EXPECT_EQ(sent, 1u);
  EXPECT_EQ(Field(UserGameData::RiceRoll), 1);
  EXPECT_EQ(Field(UserGameData::Diamond), 31);
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

TEST_F(ItemsRoad, TheStarterMailIsClaimedOnceAndTheHubAsksAgain) {
  SeedAndEnter();
  ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_WndGiftBox"));
  d.Settle();
  ASSERT_TRUE(d.Exists("UIRoot/WndGiftBoxPanel"));
  EXPECT_FALSE(d.FindIn("WndGiftBoxPanel", "gm_0").IsNull());
  EXPECT_EQ(LabelIn("WndGiftBoxPanel", "SendName"), "钻石*100");
  ASSERT_TRUE(d.ClickIn("WndGiftBoxPanel", "Btn_0"));
  d.Settle();
  EXPECT_EQ(Field(UserGameData::Diamond), 1100);
  EXPECT_TRUE(d.FindIn("WndGiftBoxPanel", "gm_0").IsNull());
  EXPECT_TRUE(d.Rt().Get<game::MainPanel>().State().mails.empty()) << "the hub's own list was asked for again";
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

}  // namespace
