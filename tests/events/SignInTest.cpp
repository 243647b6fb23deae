// The daily sign-in: the period rule, the window against the local server
// over the test clock, and the server's own checks.
#include <gtest/gtest.h>

#include "Controller/WndSignInCtrl.h"
#include "Logic/HubProgress.h"
#include "View/MainPanel.h"
#include "View/WndSignInPanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/events/EventsFixture.h"

namespace {

using host::DateTimeValue;

constexpr const char* kWindow = "WndSignInPanel";
constexpr const char* kOverlay = "WndSignInPanel/Anchor_Center/Panel/Sp_Bg/Btn_SignIn/Sprite";

DateTimeValue T(int64_t y, int mo, int d, int h, int mi = 0, int s = 0) { return *DateTimeValue::FromParts(y, mo, d, h, mi, s); }

// The slot a sign-in earns, at and around each period's edges.
TEST(SignInPeriods, SlotByLastSignAndNow) {
  struct Case {
    const char* sign;
    DateTimeValue now;
    std::optional<int> slot;
  };
  const Case cases[] = {
      // Signed this morning at 09:00.
      {"20160310090000", T(2016, 3, 10, 11, 0), 0},
      {"20160310090000", T(2016, 3, 10, 11, 59, 59), 0},
      {"20160310090000", T(2016, 3, 10, 12, 0), 2},
      {"20160310090000", T(2016, 3, 10, 14, 0), 2},
      {"20160310090000", T(2016, 3, 10, 17, 59, 59), 2},
      {"20160310090000", T(2016, 3, 10, 18, 0), 3},
      {"20160310090000", T(2016, 3, 10, 19, 0), 3},
      {"20160310090000", T(2016, 3, 10, 23, 59, 59), 3},
      // Signed at 13:00: the afternoon is used, the evening opens at 18:00.
      {"20160310130000", T(2016, 3, 10, 15, 0), 0},
      {"20160310130000", T(2016, 3, 10, 17, 59), 0},
      {"20160310130000", T(2016, 3, 10, 18, 0), 3},
      // Signed in the evening: nothing more that day; midnight opens slot 1.
      {"20160310180000", T(2016, 3, 10, 23, 59), 0},
      {"20160310235959", T(2016, 3, 11, 0, 0), 1},
      // A later date is slot 1 whatever the hour; a period left out is not made up.
      {"20160309230000", T(2016, 3, 10, 20, 0), 1},
      {"20160310000000", T(2016, 3, 11, 13, 0), 1},
      {"20161231230000", T(2017, 1, 1, 0, 30), 1},
      {"20160131230000", T(2016, 2, 1, 0, 0), 1},
      // A server date before the last sign: nothing.
      {"20160310090000", T(2016, 3, 9, 20, 0), 0},
      {"20170101000000", T(2016, 12, 31, 23, 0), 0},
      // A record of a long-gone year (a player who never signed): slot 1.
      {"20000101000000", T(2016, 3, 10, 15, 0), 1},
      // Unreadable times: unknown, not a date of year 0.
      {"", T(2016, 3, 10, 15, 0), std::nullopt},
      {"2016031", T(2016, 3, 10, 15, 0), std::nullopt},
      {"2016x310090000", T(2016, 3, 10, 15, 0), std::nullopt},
      {"20161340090000", T(2016, 3, 10, 15, 0), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parts = game::SignParts::Cut(c.sign);
    EXPECT_EQ(game::SignSlot(parts, c.now), c.slot) << c.sign << " at " << c.now.Text();
    // The hub's point is lit exactly when the window would sign (or cannot tell).
    EXPECT_EQ(game::SignInDue(parts, c.now), !c.slot || *c.slot > 0) << c.sign << " at " << c.now.Text();
  }
}

class SignInWindowTest : public events::EventsTest {
 protected:
  double Rice() { return (*d.Rt().Data().UserData())[game::UserGameData::RiceRoll].num(); }
};

// The window over the test clock: a sign-in in each period, the refusals in
// between, and what both sides keep.
TEST_F(SignInWindowTest, SignsOncePerPeriodOverTheDay) {
  struct Step {
    int hour, minute;
    bool sends;
    const char* item;  // the reward granted, "" none
  };
  const Step steps[] = {
      {9, 0, true, "300"},   // the day's first sign: slot 1
      {11, 59, false, ""},   // still the morning: refused locally
      {12, 0, true, "500"},  // the afternoon opens: slot 2
      {17, 59, false, ""},
      {18, 0, true, "650"},  // the evening: slot 3
      {23, 59, false, ""},
  };
  int signs = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.hour) + ":" + std::to_string(s.minute));
    At(2027, 1, 5, s.hour, s.minute);
    const double diamonds = Diamonds(), rice = Rice();
    Open("WndSignIn");
    ASSERT_TRUE(d.Exists(kWindow));
    // The overlay dims the button exactly when no period is open.
    EXPECT_EQ(d.Sprite(kOverlay), s.sends ? "" : "Common_Btn_1");
    d.Server().ClearRequests();
    ASSERT_TRUE(d.ClickIn(kWindow, "Btn_SignIn"));
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(Sent("Sign1"), s.sends ? 1 : 0);
    EXPECT_FALSE(d.Exists(kWindow));  // closed either way
    if (!s.sends) {
      EXPECT_EQ(d.Tip(), "本时段已签到，下个时段签到可领取奖励！");
      continue;
    }
    ++signs;
    EXPECT_EQ(d.Tip(), "签到成功");
    if (std::string(s.item) == "300") {
      EXPECT_EQ(Diamonds(), diamonds + 100);
    } else if (std::string(s.item) == "500") {
      EXPECT_EQ(Rice(), rice + 20);
    }
    // The hub's red point follows a fresh record: out until the next period.
    EXPECT_EQ(Sent("ActivityIn"), 1);
    EXPECT_EQ(d.Sprite("MainPanel/Anchor_Center/Panel/Grid_MainFunction/Btn_SignIn/RedPoint"), "");
  }
  const server::HubProgress kept = Kept();
  EXPECT_EQ(kept.sign, "20270105180000");
  EXPECT_EQ(kept.signs, "1;1;1");
  EXPECT_EQ(signs, 3);
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
  // The next morning opens slot 1 again, and the hub lights its point.
  At(2027, 1, 6, 8, 0);
  d.Host().Dispatch([&] { d.Rt().Get<game::MainPanel>().SendActivityInfo(); });
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Sprite("MainPanel/Anchor_Center/Panel/Grid_MainFunction/Btn_SignIn/RedPoint"), "Common_Point_3");
}

TEST_F(SignInWindowTest, ShowsTheDaysRewardsAndTheirTooltips) {
  At(2027, 1, 5, 9);
  Open("WndSignIn");
  const auto& gifts = d.Rt().Get<game::WndSignInCtrl>().Gifts();
  EXPECT_EQ(gifts[0].id, "300");
  EXPECT_EQ(gifts[1].num, "20");
  EXPECT_EQ(gifts[2].id, "650");
  const std::string base = "WndSignInPanel/Anchor_Center/Panel/Sp_Bg/";
  EXPECT_EQ(d.Sprite(base + "Sign_1/Sp_MonsterIcon"), "IT_300");
  EXPECT_EQ(d.Label(base + "Sign_2/Sp_MonsterIcon/Label"), "20");
  EXPECT_EQ(d.Sprite(base + "Sign_3"), "Common_Quality_4");
  // Pressing a slot shows its item; releasing takes the tooltip away.
  auto& scene = d.Host().scene;
  ASSERT_TRUE(d.Host().Press(d.Find(base + "Sign_3"), true));
  const host::ObjRef tip = d.Rt().Get<game::WndSignInPanel>().ItemDescObj;
  ASSERT_TRUE(scene.IsAlive(tip));
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(tip, "Sp_Desc/Sp_ItemName"))->text), "灵魂加速器");
  ASSERT_TRUE(d.Host().Press(d.Find(base + "Sign_3"), false));
  d.Advance(0.2);
  EXPECT_FALSE(scene.IsAlive(tip));
}

TEST_F(SignInWindowTest, RefusesWhenTheIdleBagIsOverFull) {
  At(2027, 1, 5, 9);
  // The bag holds more than its limit of 200: even a reward that takes no
  // room of its own does not go.
  d.Rt().Data().SetGameItem(game::Value(3041), game::Value(200));
  Open("WndSignIn");
  d.Server().ClearRequests();
  ASSERT_TRUE(d.ClickIn(kWindow, "Btn_SignIn"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Sign1"), 0);
  EXPECT_EQ(d.Tip(), "背包可用空间不足");
  EXPECT_TRUE(d.Exists(kWindow));  // kept open
}

// Without a last sign-in time the window cannot tell the periods: it neither
// refuses with "signed already" nor signs blindly, it asks again.
TEST_F(SignInWindowTest, AFailedRecordIsNotReadAsASignInTime) {
  At(2027, 1, 5, 9);
  d.Server().QueueReply("ActivityIn", server::QueuedReply::Code("851"));
  Open("WndSignIn");
  EXPECT_EQ(d.Tip(), "系统错误");
  EXPECT_EQ(d.Sprite(kOverlay), "Common_Btn_1");
  d.Server().ClearRequests();
  ASSERT_TRUE(d.ClickIn(kWindow, "Btn_SignIn"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Sign1"), 0);
  EXPECT_EQ(Sent("ActivityIn"), 1);
  EXPECT_TRUE(d.Exists(kWindow));
  // The record has come now: the first sign goes.
  EXPECT_EQ(d.Sprite(kOverlay), "");
  ASSERT_TRUE(d.ClickIn(kWindow, "Btn_SignIn"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Sign1"), 1);
}

// The server keeps its own count: a sign-in it refuses grants nothing, and the
// client shows the refusal and closes.
TEST_F(SignInWindowTest, TheServerRefusesASecondSignInThePeriod) {
  At(2027, 1, 5, 9);
  Seed([](server::HubProgress& p) { p.sign = "20270105083000"; });
  // The window's record is older than the server's: it thinks slot 1 is open.
  d.Server().QueueReply("ActivityIn", server::QueuedReply::Raw(R"(40|{"result":"200","sign":"20270104083000"})"));
  Open("WndSignIn");
  const double diamonds = Diamonds(), kept = ServerItem(300);
  ASSERT_TRUE(d.ClickIn(kWindow, "Btn_SignIn"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "已经签到");
  EXPECT_FALSE(d.Exists(kWindow));
  EXPECT_EQ(Diamonds(), diamonds);
  EXPECT_EQ(ServerItem(300), kept);
  EXPECT_EQ(Kept().signs, "0;0;0");
}

}  // namespace
