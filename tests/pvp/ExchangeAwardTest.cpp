// The medal shop: the quantity dialog, the funds test, one purchase in
// flight, and the purchase applied with what was sent.
#include "Controller/WndExchangeAwardCtrl.h"
#include "View/WndExchangeAwardPanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/pvp/PvpFixture.h"

namespace {

using pvp_test::PvpTest;

// Drives the medal shop through its widgets and compares the labels, the client's user data and
// the requests that reached the server. SetUp leaves the shop open above the arena; OpenOffer then
// raises the quantity dialog, and Tap, Count and Cost reach into it by paths built on kDialog, so
// they need that dialog on screen. Tap moves the clock on by a step without settling, which lets a
// test act while a purchase is still unanswered. Tests call Settle themselves before they read
// what a reply changed.
constexpr const char* kDialog = "UIRoot/WndExchangeAwardPanel/Anchor_Center/Panel/Panel_Buy/BuyPanel/Sp_BuyBg/";

class ExchangeAward : public PvpTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without the shop in
  // place.
  void SetUp() override {
    EnterAsNewRole();
    Open(game::CtrlName::ArenaPvp);
    ASSERT_TRUE(d.ClickIn("ArenaPvpPanel", "Btn_ExChangeAward"));
    d.Settle();
    ASSERT_EQ(d.Stack().back(), "ArenaPvpPanel[WndExchangeAwardPanel]");
  }
  double Field(size_t f) { return (*d.Rt().Data().UserData())[f].num(); }
  // Writes the client's user data in place and sends nothing.
  void Set(size_t f, double v) { (*d.Rt().Data().UserData())[f] = game::Value(v); }
  bool Tap(const std::string& widget) {
    bool ok = d.Click(std::string(kDialog) + widget);
    d.Step();
    return ok;
  }
  std::string Count() { return d.Label(std::string(kDialog) + "Lbl_Num"); }
  std::string Cost(int k) { return d.Label(std::string(kDialog) + "CostItem_" + std::to_string(k) + "/Lbl_Cost"); }
  bool DialogOpen() { return d.Exists(std::string(kDialog) + "Btn_Ture"); }
  // Returns void because ASSERT_TRUE needs it; a failure leaves this helper, not the calling test.
  void OpenOffer(int id) {
    ASSERT_TRUE(d.ClickIn("WndExchangeAwardPanel", "Btn_Tiaozhan_" + std::to_string(id)));
    d.Step();
    ASSERT_TRUE(DialogOpen());
  }
};

TEST_F(ExchangeAward, TwoOfAnOfferCostTwiceBothPricesAndBringWhatTheReplyNames) {
  // Offer 7: scroll 3041 for 120 medals and 80 soul stones.
  OpenOffer(7);
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(Cost(1), "120");
  ASSERT_TRUE(Tap("Btn_Add"));
  EXPECT_EQ(Count(), "2");
  EXPECT_EQ(Cost(1), "240");
  EXPECT_EQ(Cost(2), "160");
  // Read before the confirm, so the checks below hold whatever the prepared player owns.
  const double medals = Field(game::UserGameData::PvpPoint), souls = Field(game::UserGameData::SoulNum);
  const double scrolls = d.Rt().Data().GetGameItem(game::Value(3041));
  ASSERT_TRUE(Tap("Btn_Ture"));
  d.Settle();
  EXPECT_EQ(Sent("BuyShop"), 1);
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(Field(game::UserGameData::PvpPoint), medals - 240);
  EXPECT_EQ(Field(game::UserGameData::SoulNum), souls - 160);
  EXPECT_EQ(d.Rt().Data().GetGameItem(game::Value(3041)), scrolls + 2);
  // The cast drops the decimals that std::to_string would print for a double.
  EXPECT_EQ(d.Label("UIRoot/WndExchangeAwardPanel/Anchor_Center/Panel/Sp_Bg/Sp_XunZhang/XunZhang_Label"),
            std::to_string(static_cast<int64_t>(medals - 240)));
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(ExchangeAward, TheFirstShortCurrencyInOfferOrderIsNamedAndNothingIsSent) {
  struct Case {
    double medals, souls;
    const char* tip;
  };
  // Offer 7 costs 120 medals and 80 soul stones: with both at 0 the medals are named, then each
  // currency in turn is one short.
  const Case cases[] = {{0, 0, "竞技勋章不足"}, {119, 5000, "竞技勋章不足"}, {5000, 79, "灵魂石不足"}};
  for (const Case& c : cases) {
    Set(game::UserGameData::PvpPoint, c.medals);
    Set(game::UserGameData::SoulNum, c.souls);
    OpenOffer(7);
    d.Server().ClearRequests();
    ASSERT_TRUE(Tap("Btn_Ture"));
    d.Settle();
    EXPECT_EQ(d.Tip(), c.tip);
    EXPECT_TRUE(d.Server().Requests().empty());
    EXPECT_TRUE(DialogOpen());
    // The refused dialog is still open, so it is closed before the next round opens its own.
    ASSERT_TRUE(Tap("Btn_Cancel"));
    d.Advance(3);  // the tip goes
  }
  // Gold is the second price of offer 8; a currency outside the three is not tested.
  Set(game::UserGameData::PvpPoint, 5000);
  Set(game::UserGameData::Gold, 43999);
  auto& ctrl = d.Rt().Get<game::WndExchangeAwardCtrl>();
  // With 43999 gold, 1 x 44000 and 2 x 22000 are one short and give 814; 2 x 21999 = 43998 is
  // covered and gives 0.
  EXPECT_EQ(ctrl.ShortOf({"700", "200"}, {"20", "44000"}, 1), 814);
  EXPECT_EQ(ctrl.ShortOf({"700", "200"}, {"20", "22000"}, 2), 814);
  EXPECT_EQ(ctrl.ShortOf({"700", "200"}, {"20", "21999"}, 2), 0);
  EXPECT_EQ(ctrl.ShortOf({"700", "300"}, {"20", "999999"}, 1), 0);
}

TEST_F(ExchangeAward, TheQuantityStaysWithinOneAndNineHundredNinetyNineByTapAndByHold) {
  OpenOffer(7);
  ASSERT_TRUE(Tap("Btn_Sub"));
  EXPECT_EQ(Count(), "1");
  // Plus held for a second: a step every tick from the fifth on, and the tap at release.
  auto& host = d.Host();
  host::ObjRef add = d.Find(std::string(kDialog) + "Btn_Add");
  host.Dispatch([&] { d.Rt().Get<game::WndExchangeAwardCtrl>().OnPress(add, true); });
  d.Advance(1.0);
  host.Dispatch([&] { d.Rt().Get<game::WndExchangeAwardCtrl>().OnPress(add, false); });
  ASSERT_TRUE(Tap("Btn_Add"));
  // The count starts at 1 and the tap adds one, so 6 to 9 means four to seven steps during the
  // hold.
  const int64_t held = game::Value(Count()).i64();
  EXPECT_GE(held, 6);
  EXPECT_LE(held, 9);
  // At the top plus does nothing.
  d.Rt().Get<game::WndExchangeAwardPanel>().stepper.Set(999);
  ASSERT_TRUE(Tap("Btn_Add"));
  EXPECT_EQ(d.Rt().Get<game::WndExchangeAwardPanel>().BuyNum(), 999);
  // A cancelled dialog at 5 opens the next at 1.
  d.Rt().Get<game::WndExchangeAwardPanel>().stepper.Set(5);
  ASSERT_TRUE(Tap("Btn_Cancel"));
  OpenOffer(6);
  EXPECT_EQ(Count(), "1");
}

TEST_F(ExchangeAward, ASecondConfirmBeforeTheReplySendsNothingAndTheSentQuantityIsWhatIsPaid) {
  OpenOffer(7);
  ASSERT_TRUE(Tap("Btn_Add"));  // 2
  const double medals = Field(game::UserGameData::PvpPoint);
  // The slow reply holds the purchase open while the taps below raise the count to 3; paying by
  // the dialog's count would cost 360 medals, not 240.
  d.Server().QueueReply("BuyShop", server::QueuedReply::Slow(300));
  d.Server().ClearRequests();
  ASSERT_TRUE(Tap("Btn_Ture"));
  // While the purchase is on its way the player raises the count and confirms again.
  ASSERT_TRUE(Tap("Btn_Add"));
  ASSERT_TRUE(Tap("Btn_Ture"));
  d.Settle();
  EXPECT_EQ(Sent("BuyShop"), 1);
  EXPECT_EQ(Field(game::UserGameData::PvpPoint), medals - 240);
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(ExchangeAward, ARefusalKeepsTheDialogWithItsOfferAndTheQuantityBackAtOne) {
  OpenOffer(7);
  ASSERT_TRUE(Tap("Btn_Add"));
  ASSERT_TRUE(Tap("Btn_Add"));
  const double medals = Field(game::UserGameData::PvpPoint);
  // The server refuses although the client's own funds test passed, so the tip here comes from the
  // reply.
  d.Server().QueueReply("BuyShop", server::QueuedReply::Code("824"));
  ASSERT_TRUE(Tap("Btn_Ture"));
  d.Settle();
  EXPECT_EQ(d.Tip(), "竞技勋章不足");
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(Cost(1), "120");
  EXPECT_EQ(Field(game::UserGameData::PvpPoint), medals);
  // Confirming again buys what the dialog shows.
  d.Server().ClearRequests();
  ASSERT_TRUE(Tap("Btn_Ture"));
  d.Settle();
  // Fatal on failure, because the next lines index the request list and it would be empty had
  // nothing been sent.
  ASSERT_EQ(Sent("BuyShop"), 1);
  EXPECT_EQ(d.Server().Requests()[0].Param("id"), "7");
  // The refused quantity was 3; sending that instead of the displayed 1 would show here and as 360
  // medals below.
  EXPECT_EQ(d.Server().Requests()[0].Param("num"), "1");
  EXPECT_EQ(Field(game::UserGameData::PvpPoint), medals - 120);
}

}  // namespace
