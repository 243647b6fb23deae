// The activities screen against the local server, on the test clock: which
// tabs show on which day, the period texts, claims of activity and charge
// tiers, gift codes, and the replies that must not be misapplied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/define.h"
#include "Controller/ActiveCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "View/ActivePanel.h"
#include "server/ActivityHandlers.h"
#include "server/GameServer.h"
#include "tests/driver/Driver.h"
#include "tests/driver/ReloadEquivalence.h"

namespace {

// The section of the login reply opened on 2016-03-01.
constexpr int64_t kDay1 = 1456826400000;       // 2016-03-01 10:00 UTC
constexpr int64_t kDay7End = 1457395140000;    // 2016-03-07 23:59
constexpr int64_t kDay8 = 1457395200000;       // 2016-03-08 00:00
constexpr int64_t kDay15 = 1458043200000;      // 2016-03-15 12:00
constexpr int64_t kMay12End = 1463097540000;   // 2016-05-12 23:59
constexpr int64_t kMay13 = 1463097600000;      // 2016-05-13 00:00, the first charge week starts
constexpr int64_t kMay19 = 1463659200000;      // 2016-05-19 12:00
constexpr int64_t kMay20 = 1463702400000;      // 2016-05-20 00:00, the second charge week starts
constexpr int64_t kMay26End = 1464307140000;   // 2016-05-26 23:59
constexpr int64_t kMay27 = 1464307200000;      // 2016-05-27 00:00, no charge week runs
constexpr int64_t kDayMs = 86400000;

const std::string kPanel = "ActivePanel/Anchor_Center/Panel/";
const std::string kRows = kPanel + "ScrollView/Grid_ExChange_Item/";
const std::string kTabs = kPanel + "ActiveTypeBar_Grid/";

driver::DriverOptions IdleOnClientClock() {
  driver::DriverOptions o = driver::DriverOptions::WithServer();
  o.serverOnClientClock = true;
  o.serverSetup = [](server::ServerOptions& so) { so.preparedPlayer = "idle"; };
  return o;
}

class ActiveScreen : public ::testing::Test {
 protected:
  ActiveScreen() : d(IdleOnClientClock()) {
    d.Host().clock.SetDeviceMillis(kDay1);
    d.Step();
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }
  void SetUp() override {
    ASSERT_TRUE(d.RegisterAndEnterNewRole("active01", "secret99", "活动魔王"));
    uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
  }

  void At(int64_t millis) {
    d.Host().clock.SetDeviceMillis(millis);
    d.Step();
  }
  // The screen built anew (its first record reply in).
  void Open() {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Active); });
    ASSERT_TRUE(d.Settle());
    ASSERT_EQ(d.Top(), "ActivePanel");
  }
  bool Tab(const std::string& tab) { return d.Click(kTabs + tab) && d.Settle(); }
  std::vector<std::string> Children(const std::string& path) {
    std::vector<std::string> out;
    for (host::ObjRef c : d.Host().scene.Children(d.Find(path))) out.push_back(d.Host().scene.GetName(c).value_or(""));
    return out;
  }
  std::string Point(const std::string& tab) { return d.Sprite(kTabs + tab + "/RedPoint"); }
  int Sent(const std::string& function) {
    int n = 0;
    for (const auto& r : d.Server().Requests()) n += r.function == function;
    return n;
  }
  double Item(int64_t id) { return d.Rt().Data().GetGameItem(game::Value(id)); }
  double Diamonds() { return (*d.Rt().Data().UserData())[game::UserGameData::Diamond].num(); }
  template <class F>
  void OnServer(F&& f) {
    d.Server().WithState([&](server::ServerState& s) {
      f(s, s.Hub().Of(uid));
      return 0;
    });
  }

  driver::Driver d;
  int64_t uid = 0;
};

// Tabs and period texts by day: the first-week tabs up to day 7, the charge
// tabs from 00:00 of their start to 00:00 of their end, and the period a
// weekly activity shows (the charge tab always shows its keyed row's dates).
TEST_F(ActiveScreen, TabsAndPeriodsFollowTheDays) {
  const std::vector<std::string> always = {"activity_1", "activity_2", "activity_4", "activity_5", "activity_16"};
  const std::vector<std::string> firstWeek = {"activity_9",  "activity_10", "activity_11",
                                              "activity_12", "activity_13", "activity_14"};
  struct Case {
    int64_t at;
    const char* what;
    bool firstWeekShown, chargeShown;
    const char* tab;   // a tab to open
    const char* date;  // its date label
  };
  const Case cases[] = {
      {kDay1, "day 1", true, false, "activity_4", "3月1日-3月7日"},
      {kDay7End, "day 7", true, false, "activity_9", "3月1日-3月7日"},
      {kDay7End, "day 7, an activity since the opening", true, false, "activity_1", "3月1日-3月7日"},
      {kDay8, "day 8", false, false, "activity_4", "3月8日-3月14日"},
      {kDay15, "day 15", false, false, "activity_16", "3月15日-3月21日"},
      {kMay12End, "before the charge weeks", false, false, "activity_2", "5月10日-5月16日"},
      {kMay13, "the first charge week's first moment", false, true, "activity_0_1", "5月13日-5月20日"},
      {kMay19, "the first charge week", false, true, "activity_0_2", "5月13日-5月20日"},
      {kMay20, "the second charge week, shown with the keyed row", false, true, "activity_0_1", "5月13日-5月20日"},
      {kMay26End, "the second charge week's last minute", false, true, "activity_0_2", "5月13日-5月20日"},
      {kMay27, "after the charge weeks", false, false, "activity_5", "5月24日-5月30日"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At(c.at);
    Open();
    std::vector<std::string> want = {"activity_0_0"};
    if (c.chargeShown) want.insert(want.end(), {"activity_0_1", "activity_0_2"});
    for (const auto& t : always) {
      if (t == "activity_16" && c.firstWeekShown) want.insert(want.end(), firstWeek.begin(), firstWeek.end());
      want.push_back(t);
    }
    EXPECT_EQ(Children(kTabs.substr(0, kTabs.size() - 1)), want);
    // The gift-code tab is shown first.
    EXPECT_EQ(d.Label(kPanel + "ActiveName"), "CDKEY兑换");
    ASSERT_TRUE(Tab(c.tab));
    EXPECT_EQ(d.Label(kPanel + "Date"), c.date);
  }
}

// The first login day's tier: claimable with its red point, then claimed in
// place (cover shown, the button dead), the rewards in the client's copy as
// on the server, and the point off once the new record is in.
TEST_F(ActiveScreen, AClaimMarksItsRowGrantsAndRefreshesThePoints) {
  Open();
  EXPECT_EQ(Point("activity_4"), "Common_Point_3");
  EXPECT_EQ(Point("activity_0_0"), "");
  // A first-week tier of the squad's power is offered with the record in.
  EXPECT_EQ(Point("activity_10"), "Common_Point_3");
  ASSERT_TRUE(Tab("activity_10"));
  EXPECT_TRUE(d.Exists(kRows + "activities_32/Btn_1"));
  ASSERT_TRUE(Tab("activity_4"));
  EXPECT_EQ(d.Label(kRows + "activities_66/TitleBack/Titlename"), "本周登录天数 1");
  EXPECT_EQ(d.Label(kRows + "activities_66/TitleBack/TitlePro"), "1/1");
  EXPECT_EQ(d.Label(kRows + "activities_67/TitleBack/TitlePro"), "1/2");
  EXPECT_EQ(d.Sprite(kRows + "activities_67/btn_back"), "Common_BG_19");  // in progress
  EXPECT_FALSE(d.Exists(kRows + "activities_67/Btn_2"));
  const double stones = Item(4011);
  const int infos = Sent("ActivityIn");
  ASSERT_TRUE(d.Click(kRows + "activities_66/Btn_1"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "活动奖励已经领取");
  EXPECT_EQ(Item(4011), stones + 3);
  EXPECT_EQ(d.Sprite(kRows + "activities_66/itemBack"), "Common_BG_19");
  EXPECT_EQ(Sent("ActivityIn"), infos + 1);
  EXPECT_EQ(Point("activity_4"), "");
  // The claimed button no longer asks.
  const int claims = Sent("Activity");
  d.Click(kRows + "activities_66/Btn_1");
  d.Settle();
  EXPECT_EQ(Sent("Activity"), claims);
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << (diffs.empty() ? "" : diffs[0]);
  Open();
  ASSERT_TRUE(Tab("activity_4"));
  EXPECT_EQ(d.Sprite(kRows + "activities_66/itemBack"), "Common_BG_19");
}

// Two claims in flight: each reply marks and grants the tier it answers, not
// the one pressed last.
TEST_F(ActiveScreen, EachClaimReplyAppliesToItsOwnTier) {
  At(kDay1 + kDayMs);  // a second login day: tiers 66 and 67 are reached
  Open();
  ASSERT_TRUE(Tab("activity_4"));
  ASSERT_TRUE(d.Exists(kRows + "activities_67/Btn_2"));
  const double stones = Item(4011), scrolls = Item(4018);
  ASSERT_TRUE(d.Click(kRows + "activities_66/Btn_1"));
  ASSERT_TRUE(d.Click(kRows + "activities_67/Btn_2"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Sprite(kRows + "activities_66/itemBack"), "Common_BG_19");
  EXPECT_EQ(d.Sprite(kRows + "activities_67/itemBack"), "Common_BG_19");
  EXPECT_EQ(Item(4011), stones + 3 + 5);
  EXPECT_EQ(Item(4018), scrolls + 1);  // only tier 67 gives one
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << (diffs.empty() ? "" : diffs[0]);
}

// A claim's reply belongs to the tab it was sent from: moving to another tab
// before it comes marks nothing there, and the claimed tier shows so on the
// way back.
TEST_F(ActiveScreen, AClaimReplyMarksTheRowOfItsOwnTabAfterTheTabChanged) {
  Open();
  ASSERT_TRUE(Tab("activity_4"));
  const double stones = Item(4011);
  ASSERT_TRUE(d.Click(kRows + "activities_66/Btn_1"));
  ASSERT_TRUE(d.Click(kTabs + "activity_10"));  // before any frame: the reply is still out
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "活动奖励已经领取");
  ASSERT_TRUE(d.Exists(kRows + "activities_32/Btn_1"));
  EXPECT_NE(d.Sprite(kRows + "activities_32/itemBack"), "Common_BG_19");
  EXPECT_FALSE(d.Exists(kRows + "activities_66"));
  EXPECT_EQ(Item(4011), stones + 3);
  ASSERT_TRUE(Tab("activity_4"));
  EXPECT_EQ(d.Sprite(kRows + "activities_66/itemBack"), "Common_BG_19");
  EXPECT_EQ(Point("activity_4"), "");
  EXPECT_EQ(Point("activity_10"), "Common_Point_3");
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << (diffs.empty() ? "" : diffs[0]);
}

// A failed first record reply leaves the counters and claimed lists unknown:
// rows show no number and offer nothing, and no tab's point is lit.
TEST_F(ActiveScreen, AFailedFirstRecordOffersNothing) {
  d.Server().QueueReply("ActivityIn", server::QueuedReply::Code("851"));
  Open();
  EXPECT_FALSE(d.Tip().empty());
  EXPECT_EQ(Point("activity_4"), "");
  ASSERT_TRUE(Tab("activity_4"));
  EXPECT_EQ(d.Label(kRows + "activities_66/TitleBack/TitlePro"), "-/1");
  EXPECT_FALSE(d.Exists(kRows + "activities_66/Btn_1"));
  EXPECT_EQ(d.Sprite(kRows + "activities_66/btn_back"), "Common_BG_19");
  // The squad's power is the client's own figure, but whether its tiers were
  // claimed is not known either: none is offered.
  ASSERT_TRUE(Tab("activity_10"));
  EXPECT_FALSE(d.Exists(kRows + "activities_32/Btn_1"));
  EXPECT_EQ(Point("activity_10"), "");
}

// Charges by day: a purchase counts toward today's and the running week's
// amounts; a daily tier is claimed with actType 1 and comes back the next
// day, the cumulative one (actType 2) stays claimed for its week.
TEST_F(ActiveScreen, ChargeTiersFollowTheirDaysAndWeeks) {
  At(kMay13 + 3600000);
  OnServer([](server::ServerState& s, server::HubProgress& hub) { server::NoteCharge(s, hub, "5"); });  // 198 yuan
  Open();
  EXPECT_EQ(Point("activity_0_1"), "Common_Point_3");
  EXPECT_EQ(Point("activity_0_2"), "Common_Point_3");
  ASSERT_TRUE(Tab("activity_0_1"));
  EXPECT_EQ(d.Label(kRows + "activities_2/TitleBack/TitlePro"), "198/30");
  ASSERT_TRUE(d.Click(kRows + "activities_2/BtnChar_2"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Server().Requests().back().function, "ActivityIn");
  std::string actType;
  for (const auto& r : d.Server().Requests())
    if (r.function == "ActivityCharge") actType = r.Param("actType");
  EXPECT_EQ(actType, "1");
  ASSERT_TRUE(Tab("activity_0_2"));
  ASSERT_TRUE(d.Click(kRows + "activities_8/BtnChar_1"));
  ASSERT_TRUE(d.Settle());
  for (const auto& r : d.Server().Requests())
    if (r.function == "ActivityCharge") actType = r.Param("actType");
  EXPECT_EQ(actType, "2");
  EXPECT_EQ(d.Sprite(kRows + "activities_8/itemBack"), "Common_BG_19");

  struct Case {
    int64_t at;
    const char* what;
    const char* dayAmount;
    bool dailyClaimed, weeklyClaimed;
  };
  const Case cases[] = {
      {kMay13 + 20 * 3600000LL, "later the same day", "198", true, true},
      {kMay13 + kDayMs, "the next day", "0", false, true},
      {kMay20 + 3600000, "the next charge week", "0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At(c.at);
    Open();
    const auto& rec = d.Rt().Get<game::ActivePanel>().Record();
    EXPECT_EQ(rec.dayAmount, c.dayAmount);
    EXPECT_EQ(rec.ChargeClaimed("2"), c.dailyClaimed);
    EXPECT_EQ(rec.ChargeClaimed("8"), c.weeklyClaimed);
  }
}

// Gift codes: granted when the reward window's OK is pressed, once per
// player; unknown and expired codes, an empty entry and a nearly full idle
// bag are refused.
TEST_F(ActiveScreen, GiftCodesAreRedeemedOncePerPlayer) {
  Open();
  const std::string input = kRows + "CD_key/TitleBack/Ipt_Name";
  const std::string button = kRows + "CD_key/CDkeyBtn";
  EXPECT_EQ(d.Label(input + "/Label"), "请输入CDKey");
  const int sent = Sent("CDKEY");
  ASSERT_TRUE(d.Click(button));  // nothing typed: nothing sent
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("CDKEY"), sent);

  const double diamonds = Diamonds();
  ASSERT_TRUE(d.Type(input, "KOWELCOME2026"));
  ASSERT_TRUE(d.Click(button));
  ASSERT_TRUE(d.Settle());
  ASSERT_FALSE(d.Find("WndGetRewardPanel").IsNull());
  EXPECT_EQ(d.Rt().Get<game::ActiveCtrl>().GiftCodeRewards().size(), 3u);
  EXPECT_EQ(Diamonds(), diamonds);  // not before OK
  ASSERT_TRUE(d.ClickIn("WndGetRewardPanel", "Btn_Ok"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Diamonds(), diamonds + 100);

  struct Case {
    const char* code;
    const char* tip;
  };
  const Case refused[] = {
      {"KOWELCOME2026", "cdkey在该屈服使用过,不能再次使用"},
      {"NOSUCHCODE", "cdkey不存在"},
      {"KOWINTER2015", "cdkey已经过期"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(d.Type(input, c.code));
    ASSERT_TRUE(d.Click(button));
    ASSERT_TRUE(d.Settle());
    EXPECT_EQ(d.Tip(), c.tip);
    EXPECT_TRUE(d.Find("WndGetRewardPanel").IsNull());
  }
  EXPECT_EQ(Diamonds(), diamonds + 100);

  // Four free idle-bag slots are too few; five are enough.
  auto& data = d.Rt().Data();
  const auto units = static_cast<int64_t>(data.GetIdlePackage().size());
  d.Host().Dispatch([&] { data.SetBackPackLimit(game::Value(units + 4)); });
  const int before = Sent("CDKEY");
  ASSERT_TRUE(d.Type(input, "KOGOLD888"));
  ASSERT_TRUE(d.Click(button));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "挂机背包不足4格！");
  EXPECT_EQ(Sent("CDKEY"), before);
  d.Host().Dispatch([&] { data.SetBackPackLimit(game::Value(units + 5)); });
  ASSERT_TRUE(d.Click(button));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("CDKEY"), before + 1);
}

// The room test before a claim: idle-bag rewards that fill the bag exactly
// pass, one unit more is refused.
TEST_F(ActiveScreen, AClaimNeedsRoomForItsRewards) {
  At(kDay1 + kDayMs);
  Open();
  ASSERT_TRUE(Tab("activity_4"));
  auto& data = d.Rt().Data();
  const auto units = static_cast<int64_t>(data.GetIdlePackage().size());
  // Of tier 66 (4011 x3, 4012, 400 x250, 3043) the scroll goes to the idle bag.
  double idle = 0;
  for (auto [id, n] : {std::pair{"4011", 3.0}, {"4012", 1.0}, {"400", 250.0}, {"3043", 1.0}})
    if (d.Rt().Excel().GetExcel_GameProp(game::ExcelId(id), "Group").value_or("") == "1") idle += n;
  ASSERT_GT(idle, 0);
  const int claims = Sent("Activity");
  d.Host().Dispatch([&] { data.SetBackPackLimit(game::Value(units + static_cast<int64_t>(idle) - 1)); });
  ASSERT_TRUE(d.Click(kRows + "activities_66/Btn_1"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(d.Tip(), "背包可用空间不足");
  EXPECT_EQ(Sent("Activity"), claims);
  d.Host().Dispatch([&] { data.SetBackPackLimit(game::Value(units + static_cast<int64_t>(idle))); });
  ASSERT_TRUE(d.Click(kRows + "activities_66/Btn_1"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Sent("Activity"), claims + 1);
  EXPECT_EQ(d.Tip(), "活动奖励已经领取");
}

}  // namespace
