// The month card window and the first-charge window against the local
// server: buying the card, its daily claim, the card's state from its dates,
// and the first-charge reward with its new monster.
#include <gtest/gtest.h>

#include "Controller/WndFirstChargeCtrl.h"
#include "Controller/WndMonthCardCtrl.h"
#include "Logic/SceneUIManager.h"
#include "View/MainPanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/purchases/PurchaseFixture.h"

namespace purchases {
namespace {

using game::UserGameData;

// Stands in for the reveal window: counts its openings and keeps the records.
class RevealStandIn : public game::MonsterRevealSetters {
 public:
  explicit RevealStandIn(game::Runtime& rt) : MonsterRevealSetters(rt) {}
  void SetListMonsterTab(std::vector<std::shared_ptr<game::UserMonster>> monsters) override {
    ++opened;
    shown = std::move(monsters);
  }
  int opened = 0;
  std::vector<std::shared_ptr<game::UserMonster>> shown;
};

class Windows : public PurchaseFixture {
 protected:
  std::string MonthCardButton() { return d.Label("WndMonthCardPanel/Anchor_Center/Panel/Sp_ComPreviewBg/Btn_MonthCard/Label"); }
  bool OpenFromHub(std::string_view button, std::string_view panel) {
    return d.ClickIn("MainPanel", button) && d.Settle() && !d.Find(panel).IsNull();
  }
};

// The diamond screen's rows: six packs and the month card last; a first
// purchase empties its row's bonus label, and the screen built again shows
// the lasting extra.
TEST_F(Windows, ThePackRowsShowTheirBonusUntilItIsUsed) {
  const std::string grid = "BuyDiamondsPanel/Anchor_Center/Panel/Grid_BuyDiamonds/";
  auto give = [&](const std::string& row) { return d.Label(grid + row + "/Sp_Title/Lbl_GiveDiamonds"); };
  ASSERT_TRUE(d.ClickIn("PublicPanel", "Btn_BuyDiamond"));
  ASSERT_TRUE(d.Settle());
  std::vector<std::string> rows;
  for (host::ObjRef r : d.Host().scene.Children(d.Find(grid.substr(0, grid.size() - 1))))
    rows.push_back(d.Host().scene.GetName(r).value_or(""));
  EXPECT_EQ(rows, (std::vector<std::string>{"Shop_Item_2", "Shop_Item_3", "Shop_Item_4", "Shop_Item_5", "Shop_Item_6",
                                            "Shop_Item_7", "Shop_Item_AdventureMonthCard"}));
  EXPECT_EQ(d.Label(grid + "Shop_Item_4/Sp_Title/Lbl_BuyDiamonds"), "钻石*980");
  EXPECT_EQ(d.Label(grid + "Shop_Item_4/Btn_Buy/Lbl_CostMoney"), "98");
  EXPECT_EQ(give("Shop_Item_4"), "首次购买赠送钻石1060个");
  EXPECT_EQ(give("Shop_Item_2"), "首次购买赠送钻石60个");
  EXPECT_EQ(d.Label(grid + "Shop_Item_AdventureMonthCard/Sp_Title/Lbl_BuyDiamonds"), "冒险月卡");
  EXPECT_EQ(d.Label(grid + "Shop_Item_AdventureMonthCard/Btn_Buy/Lbl_CostMoney"), "25");

  ASSERT_TRUE(d.Click(grid + "Shop_Item_4/Btn_Buy"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(give("Shop_Item_4"), "");
  ASSERT_TRUE(d.Click("BuyDiamondsPanel/Anchor_TopLeft/Panel/Btn_Back"));
  ASSERT_TRUE(d.Settle());
  ASSERT_TRUE(d.ClickIn("PublicPanel", "Btn_BuyDiamond"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(give("Shop_Item_4"), "购买赠送钻石80个");
  EXPECT_EQ(give("Shop_Item_2"), "首次购买赠送钻石60个");
  EXPECT_EQ(give("Shop_Item_3"), "首次购买赠送钻石300个");
}

TEST_F(Windows, TheMonthCardIsBoughtThenClaimedOncePerDay) {
  ASSERT_TRUE(OpenFromHub("Btn_MonthCard", "WndMonthCardPanel"));
  EXPECT_EQ(MonthCardButton(), "购买");
  EXPECT_EQ(d.Label("WndMonthCardPanel/Anchor_Center/Panel/Sp_ComPreviewBg/MonthCardInfo/Cost_Label_Not"), "还未购买");
  // Bought from the window, without the diamond screen: it closes and the card's dates come again.
  d.Advance(2.0);
  ASSERT_TRUE(d.ClickIn("WndMonthCardPanel", "Btn_MonthCard"));
  ASSERT_TRUE(d.Settle());
  EXPECT_TRUE(d.Find("WndMonthCardPanel").IsNull());
  EXPECT_EQ(Record()[UserGameData::IsVip].num(), 1);
  EXPECT_FALSE(d.Rt().Get<game::MainPanel>().card().empty());

  ASSERT_TRUE(OpenFromHub("Btn_MonthCard", "WndMonthCardPanel"));
  EXPECT_EQ(MonthCardButton(), "领取");
  const double diamonds = Diamonds(), souls = Record()[UserGameData::SoulNum].num();
  ASSERT_TRUE(d.ClickIn("WndMonthCardPanel", "Btn_MonthCard"));
  ASSERT_TRUE(d.Settle());
  // Granted with the server's answer; the dialog only shows it.
  EXPECT_EQ(Diamonds() - diamonds, 60);
  EXPECT_EQ(Record()[UserGameData::SoulNum].num() - souls, 300);
  EXPECT_FALSE(d.Find("WndGetRewardPanel").IsNull());
  EXPECT_TRUE(d.Find("WndMonthCardPanel").IsNull());
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << (diffs.empty() ? "" : diffs[0]);

  d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ExitWndPanel(d.Find("WndGetRewardPanel")); });
  d.Settle();
  ASSERT_TRUE(OpenFromHub("Btn_MonthCard", "WndMonthCardPanel"));
  EXPECT_EQ(MonthCardButton(), "已领取");
  d.Server().ClearRequests();
  ASSERT_TRUE(d.ClickIn("WndMonthCardPanel", "Btn_MonthCard"));
  EXPECT_EQ(d.Tip(), "月卡已领取");
  d.Settle();
  EXPECT_EQ(d.Server().RequestCount(), 0u);
}

// Held up to 00:00 of the day after the end date; claimed today by the last claim's date.
TEST_F(Windows, TheCardStateFollowsItsDatesAndTheServerDay) {
  ASSERT_TRUE(OpenFromHub("Btn_MonthCard", "WndMonthCardPanel"));
  struct Case {
    const char* card;
    int64_t y, mo, da, h;
    bool held, claimed;
    const char* label;
  };
  const Case cases[] = {
      {"20160301,20160331,20160330", 2016, 3, 31, 23, true, false, "领取"},
      {"20160301,20160331,20160330", 2016, 4, 1, 0, false, false, "购买"},
      {"20160301,20160331,0", 2016, 3, 15, 12, true, false, "领取"},
      {"20160301,20160331,20160315", 2016, 3, 15, 12, true, true, "已领取"},
      {"", 2016, 3, 15, 12, false, false, "购买"},
      {"2016-3-1,x,0", 2016, 3, 15, 12, false, false, "购买"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    d.Host().game.Time().SyncServerTime(*host::DateTimeValue::FromParts(c.y, static_cast<int>(c.mo), static_cast<int>(c.da),
                                                                  static_cast<int>(c.h)));
    auto& ctrl = d.Rt().Get<game::WndMonthCardCtrl>();
    d.Host().Dispatch([&] { ctrl.SetCardState(c.card); });
    EXPECT_EQ(ctrl.Held(), c.held);
    EXPECT_EQ(ctrl.ClaimedToday(), c.claimed);
    EXPECT_EQ(MonthCardButton(), c.label);
  }
}

TEST_F(Windows, TheFirstChargeRewardIsClaimedOnceAfterAPurchase) {
  RevealStandIn reveal(d.Rt());
  ASSERT_TRUE(OpenFromHub("Btn_Charge", "WndFirstChargePanel"));
  const std::string button = "WndFirstChargePanel/Anchor_Center/Panel/Sp_Bg/Btn_ClassUp/Label";
  EXPECT_EQ(d.Label(button), "充值以获得超值奖励");
  // Nothing bought: the diamond screen opens over it.
  ASSERT_TRUE(d.ClickIn("WndFirstChargePanel", "Btn_ClassUp"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Top(), "BuyDiamondsPanel");
  d.Advance(2.0);
  ASSERT_TRUE(d.Click("BuyDiamondsPanel/Anchor_Center/Panel/Grid_BuyDiamonds/Shop_Item_2/Btn_Buy"));
  ASSERT_TRUE(d.Settle());
  ASSERT_GT(Record()[UserGameData::TotalRefund].num(), 0);
  ASSERT_TRUE(d.Click("BuyDiamondsPanel/Anchor_TopLeft/Panel/Btn_Back"));
  ASSERT_TRUE(d.Settle());
  ASSERT_FALSE(d.Find("WndFirstChargePanel").IsNull());

  const size_t monsters = d.Rt().Data().Monsters()->size();
  const double crystals = d.Rt().Data().GetGameItem(game::Value(int64_t{4018}));
  ASSERT_TRUE(d.ClickIn("WndFirstChargePanel", "Btn_ClassUp"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Rt().Data().GetGameItem(game::Value(int64_t{4018})) - crystals, 10);
  EXPECT_EQ(d.Rt().Data().Monsters()->size(), monsters + 1);
  EXPECT_EQ(d.Rt().Data().MonsterDic()->size(), monsters + 1);
  EXPECT_EQ(reveal.opened, 1);
  ASSERT_EQ(reveal.shown.size(), 1u);
  EXPECT_EQ((*reveal.shown[0])[game::UserMonster::MonsterID].text(), "10105");
  EXPECT_EQ(d.Label(button), "已领取");
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << (diffs.empty() ? "" : diffs[0]);

  // The reveal window opened over the first-charge window; it goes as a tap
  // on it would take it away.
  if (host::ObjRef shown = d.Find("WndSummonListPanel"); !shown.IsNull())
    d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ExitWndPanel(shown); });
  d.Server().ClearRequests();
  ASSERT_TRUE(d.ClickIn("WndFirstChargePanel", "Btn_ClassUp"));
  EXPECT_EQ(d.Tip(), "活动奖励已经领取");
  d.Settle();
  EXPECT_EQ(d.Server().RequestCount(), 0u);
}

// A reply granting two monsters adds each once to the list and the map and
// opens the reveal once with both; its items are added beside them.
TEST_F(Windows, AClaimOfTwoMonstersRevealsThemTogetherOnce) {
  RevealStandIn reveal(d.Rt());
  ASSERT_TRUE(Buy(2));
  ASSERT_TRUE(OpenFromHub("Btn_Charge", "WndFirstChargePanel"));
  d.Server().QueueReply("Activity", server::QueuedReply::Raw(
                                        R"(29|{"result":"200","res":{"ID":"10105;300;10106","num":"1;5;1"},)"
                                        R"("role":["901;10105;1;1;0;1;0;0;0;0;0;0;0","902;10106;1;1;0;1;0;0;0;0;0;0;0"]})"));
  const size_t monsters = d.Rt().Data().Monsters()->size();
  const double diamonds = Diamonds();
  ASSERT_TRUE(d.ClickIn("WndFirstChargePanel", "Btn_ClassUp"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Rt().Data().Monsters()->size(), monsters + 2);
  EXPECT_EQ(d.Rt().Data().MonsterDic()->count(901), 1u);
  EXPECT_EQ(d.Rt().Data().MonsterDic()->count(902), 1u);
  EXPECT_EQ(reveal.opened, 1);
  EXPECT_EQ(reveal.shown.size(), 2u);
  EXPECT_EQ(Diamonds() - diamonds, 5);
  EXPECT_EQ(d.Tip(), "活动奖励已经领取");
}

}  // namespace
}  // namespace purchases
