// The rules of the item and summon screens: what each refuses before any
// request, what a refusal leaves, and which request a reply is applied to.
#include <gtest/gtest.h>

#include "Controller/WndBatchBuyCtrl.h"
#include "Controller/WndGiftBoxCtrl.h"
#include "Controller/WndPackageCtrl.h"
#include "Controller/WndSummonListCtrl.h"
#include "View/WndGiftBoxPanel.h"
#include "View/WndPackagePanel.h"
#include "View/WndSummonListPanel.h"
#include "server/StateEdits.h"
#include "tests/items/ItemsFixture.h"

namespace {

using game::UserGameData;
using items_test::ItemsRoad;
using items_test::Seed;

class ItemsRules : public ItemsRoad {
 protected:
  void SetField(size_t f, const std::string& v) { (*d.Rt().Data().UserData())[f] = game::Value(v); }
  size_t Sent(const std::string& function) {
    size_t n = 0;
    for (const auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  // Hands the reveal records already in the roster, as every granting feature does.
  void Reveal(const std::vector<std::string>& records) {
    std::vector<std::shared_ptr<game::UserMonster>> got;
    for (const auto& r : records) got.push_back(d.Rt().Data().AddUserMonster(r));
    d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ShowMonsterReveal(got); });
    d.Step(1);
  }
  void SetMails(const std::vector<std::pair<std::string, std::string>>& mails) {
    d.Server().WithState([&](server::ServerState& s) {
      s.Hub().Of(uid).mails = mails;
      return 0;
    });
  }
  void OpenSummonWindow(const char* tile) {
    ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Summon"));
    ASSERT_TRUE(d.Reach("SummonPanel"));
    ASSERT_TRUE(d.ClickIn("SummonPanel", tile));
    d.Settle();
  }
};

TEST_F(ItemsRules, SummonsCheckThePriceFirstThenTheRoomForEveryMonster) {
  SeedAndEnter();  // four monsters
  struct Case {
    const char* tile;
    const char* button;
    const char* diamond;
    const char* gold;
    const char* heroLimit;
    const char* tip;  // nullptr: the request goes out
  };
  const Case cases[] = {
      {"Sp_DiamondSummon", "Btn_OneSummon", "59", "0", "50", "钻石不足"},
      {"Sp_DiamondSummon", "Btn_OneSummon", "60", "0", "5", nullptr},  // exactly the price, the last place
      {"Sp_DiamondSummon", "Btn_OneSummon", "60", "0", "4", "超过可拥有的佣兵上限"},
      {"Sp_DiamondSummon", "Btn_TenSummon", "560", "0", "13", "超过可拥有的佣兵上限"},  // 4 + 9 is not below 13
      {"Sp_DiamondSummon", "Btn_TenSummon", "560", "0", "14", nullptr},
      {"Sp_DiamondSummon", "Btn_TenSummon", "559", "0", "4", "钻石不足"},  // the price is checked first
      {"Sp_GoldSummon", "Btn_Summon", "0", "2999", "50", "金币不足"},
      {"Sp_GoldSummon", "Btn_Summon", "0", "3000", "4", "超过可拥有的佣兵上限"},
      {"Sp_GoldSummon", "Btn_Summon", "0", "3000", "5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " diamonds " + c.diamond + " gold " + c.gold + " limit " + c.heroLimit);
    d.Settle();
    d.Advance(2);  // the previous tip fades
    const std::string window =
        std::string(c.tile) == "Sp_DiamondSummon" ? "WndDiamondSummonPanel" : "WndGoldSummonPanel";
    if (!d.Exists("UIRoot/" + window)) {
      for (const char* other : {"WndDiamondSummonPanel", "WndGoldSummonPanel"}) {
        if (d.Exists(std::string("UIRoot/") + other)) {
          ASSERT_TRUE(d.ClickIn(other, "Btn_Close"));
        }
      }
      d.Settle();
      if (d.Top() == "SummonPanel") {
        ASSERT_TRUE(d.ClickIn("SummonPanel", c.tile));
      } else {
        OpenSummonWindow(c.tile);
      }
      d.Settle();
    }
    SetField(UserGameData::Diamond, c.diamond);
    SetField(UserGameData::Gold, c.gold);
    SetField(UserGameData::HeroLimit, c.heroLimit);
    // A summon that goes out is refused by the server, so nothing changes between cases.
    d.Server().QueueReply("GetToyEgg", server::QueuedReply::Code("800"));
    const size_t before = Sent("GetToyEgg");
    ASSERT_TRUE(d.ClickIn(window, c.button));
    d.Settle();
    EXPECT_EQ(Sent("GetToyEgg") - before, c.tip ? 0u : 1u);
    if (c.tip) { EXPECT_EQ(d.Tip(), c.tip); }
    EXPECT_EQ(Roster(), 4u);
    EXPECT_EQ(Field(UserGameData::Diamond), std::stod(c.diamond)) << "a refused summon charges nothing";
    EXPECT_EQ(Field(UserGameData::GetEggByGoldNum), 0);
  }
}

TEST_F(ItemsRules, TheRevealWaitsOnANewSpeciesOnceAndSkipTurnsTheRestAtOnce) {
  SeedAndEnter();
  // 10004 is of quality 6 and new; 10001 is in the gallery.
  Reveal({"50;10004;1;1;0;1;0;0;0;0;0;0;0", "51;10004;1;1;0;1;0;0;0;0;0;0;0", "52;10001;1;1;0;1;0;0;0;0;0;0;0"});
  auto& view = d.Rt().Get<game::WndSummonListPanel>();
  ASSERT_EQ(view.Sp_ReelObjTab.size(), 3u);
  EXPECT_EQ(d.Sprite("UIRoot/WndSummonListPanel/Anchor_Center/Panel/Go_Summon/Grid_SummonList/Sp_Reel_1"),
            "Common_Reel_5");
  EXPECT_FALSE(d.ClickIn("WndSummonListPanel", "Go_Summon")) << "not closable before every card is up";
  EXPECT_EQ(WatchReveal(), 1) << "the second card of the same species opens no card: the first added it";
  EXPECT_TRUE(d.Rt().Data().IsHaveGallery(10004));
  ASSERT_TRUE(d.ClickIn("WndSummonListPanel", "Go_Summon"));
  d.Step(1);
  EXPECT_FALSE(d.Exists("UIRoot/WndSummonListPanel"));

  // Skip: every card face up at once, no monster card, nothing added to the gallery.
  Reveal({"60;10009;1;1;0;1;0;0;0;0;0;0;0", "61;10082;1;1;0;1;0;0;0;0;0;0;0"});
  ASSERT_TRUE(d.ClickIn("WndSummonListPanel", "Btn_Skip"));
  d.Advance(0.5);
  EXPECT_EQ(d.Top(), "MainPanel");
  EXPECT_FALSE(d.Rt().Data().IsHaveGallery(10009));
  for (host::ObjRef card : d.Rt().Get<game::WndSummonListPanel>().Sp_ReelObjTab)
    EXPECT_FALSE(d.Host().scene.FindChild(card, "Sp_SumMonsterIcon").IsNull());
  EXPECT_TRUE(d.Rt().Get<game::WndSummonListCtrl>().Closable());
  ASSERT_TRUE(d.ClickIn("WndSummonListPanel", "Go_Summon"));
  d.Step(1);

  // An empty list: after the slide-in the window can be closed.
  Reveal({});
  d.Advance(0.3);
  EXPECT_FALSE(Shown("WndSummonListPanel", "Btn_Skip"));
  EXPECT_TRUE(d.ClickIn("WndSummonListPanel", "Go_Summon"));
}

TEST_F(ItemsRules, TheBagsTabsFollowTheSizeAndTheHeldItems) {
  Seed s;
  s.backPack = "15";
  s.expbook = R"({"1001":3})";
  s.goldbook = "{}";
  s.riceRoll = "7";
  SeedAndEnter(s);
  Open("WndPackage");
  auto& bag = d.Rt().Get<game::WndPackagePanel>();
  auto& scene = d.Host().scene;
  ASSERT_EQ(bag.IdleItemObjTab.size(), 16u);
  EXPECT_FALSE(scene.Get<host::ScrollView>(bag.ScrollView_IdlePackage)->enabled) << "16 slots do not scroll";
  // Three units of one book fill three slots (exp books 3, then the scroll); each shows the same item, no count.
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(d.Host().Click(bag.IdleItemObjTab[i]));
    EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemName"), "初级经验书·1");
  }
  EXPECT_FALSE(scene.ActiveInHierarchy(scene.FindChild(bag.IdleItemObjTab[0], "Sp_NumBg")));
  // The tower tab starts with the rice rolls, counted.
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Tab_TowerPackage"));
  EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemName"), "饭团x7");
  EXPECT_EQ(bag.CurSelItem, bag.TowerItemObjTab[0]);
  // Resources: the prop 5001, which cannot be used.
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Tab_ResPackage"));
  EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemName"), "改名卡x2");
  EXPECT_FALSE(Shown("WndPackagePanel", "Btn_Use"));

  // Using the last unit of the last filled idle slot moves the selection one back.
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Tab_IdlePackage"));
  ASSERT_TRUE(d.Host().Click(bag.IdleItemObjTab[3]));  // the scroll
  SetField(UserGameData::HeroLimit, "4");              // a full roster: refused before sending
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Btn_Use"));
  EXPECT_EQ(d.Tip(), "超过可拥有的佣兵上限");
  EXPECT_EQ(Sent("UseProp"), 0u);
  SetField(UserGameData::HeroLimit, "60");
  ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Btn_Use"));
  d.Settle();
  WatchReveal();
  if (d.Exists("UIRoot/WndSummonListPanel")) { ASSERT_TRUE(d.ClickIn("WndSummonListPanel", "Go_Summon")); }
  d.Settle();
  EXPECT_EQ(bag.SelectItemIndex, 3u);
  EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemName"), "初级经验书·1");
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

TEST_F(ItemsRules, AnEmptyIdleBagSaysSoAndABigBagScrolls) {
  Seed s;
  s.backPack = "20";
  s.expbook = s.goldbook = s.reel = "{}";
  SeedAndEnter(s);
  Open("WndPackage");
  auto& bag = d.Rt().Get<game::WndPackagePanel>();
  EXPECT_EQ(bag.IdleItemObjTab.size(), 21u);
  EXPECT_TRUE(d.Host().scene.Get<host::ScrollView>(bag.ScrollView_IdlePackage)->enabled);
  EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemDestails"), "你的背包空无一物");
  EXPECT_EQ(LabelIn("WndPackagePanel", "Lbl_ItemName"), "");
  EXPECT_FALSE(Shown("WndPackagePanel", "Btn_Use"));
}

TEST_F(ItemsRules, TheExpansionPricesBySizeAndHasNothingToSellPastTheLastRow) {
  Seed s;
  s.diamond = "100";
  SeedAndEnter(s);
  Open("WndPackage");
  struct Case {
    const char* size;
    const char* label;
    bool sends;
  };
  for (const Case& c : {Case{"105", "2621440", false}, Case{"110", "-", false}, Case{"10", "5", true}}) {
    SCOPED_TRACE(c.size);
    SetField(UserGameData::BackPackLimit, c.size);
    ASSERT_TRUE(d.ClickIn("WndPackagePanel", "Sp_ItemChild_Lock"));
    d.Settle();
    EXPECT_EQ(LabelIn("WndPackageExpandPanel", "Lbl_CostDiamond"), c.label);
    ASSERT_TRUE(d.ClickIn("WndPackageExpandPanel", "Btn_Ok"));
    d.Settle();
    EXPECT_EQ(Sent("UpBackPack"), c.sends ? 1u : 0u);
    if (d.Exists("UIRoot/WndPackageExpandPanel")) { ASSERT_TRUE(d.ClickIn("WndPackageExpandPanel", "Btn_Back")); }
    d.Settle();
  }
  EXPECT_EQ(Field(UserGameData::BackPackLimit), 15);
  EXPECT_EQ(Field(UserGameData::Diamond), 95);
  // The server refuses an expansion past its last price row as well.
  d.Server().WithState([&](server::ServerState& st) {
    server::SetGameValue(*st.CurrentState(uid), server::kBackPackLimit, 110);
    return 0;
  });
  std::string reply;
  const server::Handler expand = d.Server().HandlerOf("UpBackPack");
  d.Server().WithState([&](server::ServerState& st) {
    server::Request r;
    r.function = "UpBackPack";
    r.params = {{"userID", std::to_string(uid)}};
    server::RequestContext c(r, st, st.NowMillis());
    reply = expand(c).json;
    return 0;
  });
  EXPECT_NE(reply.find("801"), std::string::npos);
}

TEST_F(ItemsRules, GiftBoxClaimsCheckTheRoomAndEachReplyAppliesToItsOwnMail) {
  Seed s;
  s.expbook = R"({"1001":8})";
  s.goldbook = s.reel = "{}";
  SeedAndEnter(s);
  // "result" among the mails: the rows follow the reply's order.
  SetMails({{"7", "7^三本经验书^0^1001^3"},
            {"8", "8^一只妖怪^0^10004^1"},
            {"9", "9^钻石^0^300^50"},
            {"10", "10^坏信^0^300^99999999999"}});
  ASSERT_TRUE(d.ClickIn("MainPanel", "Btn_WndGiftBox"));
  d.Settle();
  auto& box = d.Rt().Get<game::WndGiftBoxPanel>();
  ASSERT_EQ(box.tab_email.size(), 4u);
  EXPECT_EQ(d.Sprite("UIRoot/WndGiftBoxPanel/Anchor_Center/Panel/Sp_Bg/Scroll View/Grid/gm_1/Sprite_Back"),
            "Common_Quality_5");  // a quality-6 monster
  const size_t lists = Sent("Mail");
  // 8 units held, room 10: three more do not fit.
  ASSERT_TRUE(d.ClickIn("WndGiftBoxPanel", "Btn_0"));
  EXPECT_EQ(d.Tip(), "背包可用空间不足");
  // A count past the store's bounds is not claimable.
  ASSERT_TRUE(d.ClickIn("WndGiftBoxPanel", "Btn_3"));
  EXPECT_EQ(Sent("Mail"), lists) << "neither claim went out";
  // Two claims in flight, the first answered last: each applies to its own mail.
  d.Server().QueueReply("Mail", server::QueuedReply::Slow(300));
  ASSERT_TRUE(d.ClickIn("WndGiftBoxPanel", "Btn_1"));
  ASSERT_TRUE(d.ClickIn("WndGiftBoxPanel", "Btn_2"));
  d.Settle();
  EXPECT_EQ(Field(UserGameData::Diamond), 1050);
  EXPECT_EQ(Roster(), 5u) << "the monster of a mail joins the roster";
  EXPECT_TRUE(d.FindIn("WndGiftBoxPanel", "gm_1").IsNull());
  EXPECT_TRUE(d.FindIn("WndGiftBoxPanel", "gm_2").IsNull());
  EXPECT_FALSE(d.FindIn("WndGiftBoxPanel", "gm_0").IsNull());
  WatchReveal();
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

TEST_F(ItemsRules, ABatchPurchaseFindsTheOfferByItemAsNumberOrTextAndARefusalChangesNothing) {
  Seed s;
  s.diamond = "300";
  SeedAndEnter(s);
  auto& ui = d.Rt().Get<game::SceneUIManager>();
  d.Host().Dispatch([&] { ui.ShowBuyItem("660"); });
  d.Settle();
  EXPECT_EQ(d.Rt().Get<game::WndBatchBuyCtrl>().MaxBuyNum(), 3);
  ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Add"));
  d.Server().QueueReply("BuyShop", server::QueuedReply::Code("811"));
  ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Ture"));
  d.Settle();
  EXPECT_TRUE(d.Exists("UIRoot/WndBatchBuyPanel")) << "a refused purchase leaves the window open";
  EXPECT_EQ(Field(UserGameData::Diamond), 300);
  ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Ture"));
  d.Settle();
  EXPECT_EQ(Field(UserGameData::VitLimit), 130);
  EXPECT_EQ(Field(UserGameData::Diamond), 100);
  // The same offer opened with the number sends the same purchase.
  d.Host().Dispatch([&] { ui.ShowBuyItem(660); });
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndBatchBuyPanel", "Btn_Ture"));
  d.Settle();
  std::vector<std::string> ids;
  for (const auto& r : d.Server().Requests())
    if (r.function == "BuyShop") ids.push_back(r.rawBody.substr(r.rawBody.find("&type=")));
  EXPECT_EQ(ids, (std::vector<std::string>{"&type=1&id=4&num=2", "&type=1&id=4&num=2", "&type=1&id=4&num=1"}));
  EXPECT_EQ(Reload(), std::vector<std::string>{});
}

}  // namespace
