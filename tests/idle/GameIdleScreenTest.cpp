// The idle screen against the local server: what goes to the server when a
// stage is chosen, what a refusal leaves behind, the boss tips only for a
// stage the server has confirmed, the next-section step and the claim.
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/ReloadEquivalence.h"
#include "server/StateEdits.h"
#include "tests/idle/IdleFixture.h"

namespace {

using game::CurIdlePonit;
using idle_test::IdleTest;

TEST_F(IdleTest, ChoosingStagesTellsTheServerOnceForTheLastChoice) {
  Enter();
  d.Advance(1);
  EXPECT_EQ(Sent("ChangeTimer"), 0u);  // the stage the server knows
  // Cleared stages carry lit stars, the frontier an unlit one.
  EXPECT_EQ(d.Sprite(W("Anchor_Center/Panel/Sp_SecLevelBg/GameIdle_IconChild_2/Sp_IsOpen")), "Common_Star_2");
  EXPECT_EQ(d.Sprite(W("Anchor_Center/Panel/Sp_SecLevelBg/GameIdle_IconChild_4/Sp_IsOpen")), "Common_Star_0");
  // The highlighted icon: only the click sound, nothing else.
  ASSERT_TRUE(Icon(3));
  d.Advance(1);
  EXPECT_EQ(Sent("ChangeTimer"), 0u);
  // A stage past the frontier is refused at once.
  ASSERT_TRUE(Icon(5));
  EXPECT_EQ(d.Tip(), "当前副本未开放");
  // Three choices inside half a second: one request, for the last.
  ASSERT_TRUE(Icon(1));
  d.Step(3);
  ASSERT_TRUE(Icon(2));
  d.Step(3);
  ASSERT_TRUE(Icon(4));
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "414");
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(LastParam("ChangeTimer", "timerID"), "414");
  // The reply's idle point: the new stage's boss time starts over.
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "414");
  EXPECT_EQ(ServerState()["timer"]["timer"], "414");
  EXPECT_LT(Point()[CurIdlePonit::IdleRun].num(), 3);
  EXPECT_EQ(d.Label(W("Anchor_Center/Panel/Sp_SectionBg/ProBar_Boss/Sp_InfoBg/Lbl_CurLevelId")), "4-4");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(IdleTest, ARefusedChangeGoesBackToTheStageTheServerFarms) {
  Enter();
  d.Server().QueueReply("ChangeTimer", server::QueuedReply::Code("818"));
  ASSERT_TRUE(Icon(1));
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "411");
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(d.Tip(), "当前副本未开放");
  // The idle clock pays what the server pays: the old stage again, and no resend.
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "413");
  EXPECT_EQ(View().m_CurSection, 3);
  EXPECT_EQ(d.Label(W("Anchor_Center/Panel/Lbl_IdleExp")), std::string(*d.Rt().Excel().GetExcel_battle(413, "Exp")) + "/s");
  d.Advance(2);
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(IdleTest, AStageChosenJustBeforeLeavingStillReachesTheServer) {
  Enter();
  // The next stage, then straight to the hub: the screen's tick never
  // comes, and the stage goes as the screen closes.
  ASSERT_TRUE(d.Click(W("Anchor_Right/Panel/Btn_NextSection")));
  EXPECT_EQ(Sent("ChangeTimer"), 0u);
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(ServerState()["timer"]["timer"], "414");
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "414");
  // Back on the idle screen, server and client agree on 4-4.
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Adventure"));
  ASSERT_TRUE(d.Reach("GameIdlePanel"));
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(View().m_CurSection, 4);
  EXPECT_EQ(Sent("ChangeTimer"), 1u);
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
  // The same when the bar opens the idle screen anew over itself (the new
  // screen reads the view before the old one closes).
  ASSERT_TRUE(Icon(1));
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Adventure"));
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 2u);
  EXPECT_EQ(ServerState()["timer"]["timer"], "411");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(IdleTest, ChangesGoOneAtATimeSoThatTheServerAndTheClientEndOnTheLastChoice) {
  Enter();
  // The first change is carried out at once and answered late; a second
  // choice meanwhile waits for that answer instead of overtaking it.
  d.Server().QueueReply("ChangeTimer", server::QueuedReply::Slow(1500));
  auto& net = d.Rt().Get<game::GameNetManager>();
  ASSERT_TRUE(Icon(1));
  d.Advance(0.6);
  ASSERT_TRUE(d.RunUntil([&] { return Sent("ChangeTimer") == 1u; }));
  ASSERT_TRUE(Icon(2));
  d.Advance(0.6);
  EXPECT_EQ(net.PendingBound(), 1u);
  ASSERT_TRUE(d.RunUntil([&] { return Sent("ChangeTimer") == 2u; }));
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(LastParam("ChangeTimer", "timerID"), "412");
  EXPECT_EQ(ServerState()["timer"]["timer"], "412");
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "412");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});

  // The same with the screen left before the first answer: the later
  // choice follows that answer from no screen at all.
  d.Server().QueueReply("ChangeTimer", server::QueuedReply::Slow(1500));
  ASSERT_TRUE(Icon(1));
  d.Advance(0.6);
  ASSERT_TRUE(d.RunUntil([&] { return Sent("ChangeTimer") == 3u; }));
  ASSERT_TRUE(Icon(4));
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
  EXPECT_EQ(Sent("ChangeTimer"), 3u);
  ASSERT_TRUE(d.RunUntil([&] { return Sent("ChangeTimer") == 4u; }));
  d.Settle();
  EXPECT_EQ(ServerState()["timer"]["timer"], "414");
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "414");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(IdleTest, AStageLeftOnASessionTheServerEndedIsNotSent) {
  Enter();
  ASSERT_TRUE(Icon(1));
  // Another login of the account ends this session; the box's OK leads to
  // the login form, which closes the idle screen without a word to the server.
  d.Host().Dispatch([&] {
    auto& net = d.Rt().Get<game::GameNetManager>();
    net.SessionTimeout("16|{\"result\":\"802\"}");
    net.SessionTimeoutOkBack();
  });
  ASSERT_TRUE(d.Reach("LoginPanel"));
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(Sent("ChangeTimer"), 0u);
}

TEST_F(IdleTest, TheBossTipsWaitForTheServerToConfirmTheStage) {
  // On the frontier stage with its boss time long past.
  Enter([](server::Json& s) {
    s["timer"]["timer"] = "414";
    s["run"] = 5000;
  });
  d.Advance(1.2);
  ASSERT_TRUE(d.Host().scene.Get<host::Collider>(d.Find(W("Anchor_Right/Panel/Btn_StartBattle")))->enabled);
  // Known stage: the tips open at once, nothing is sent.
  ASSERT_TRUE(d.Click(W("Anchor_Right/Panel/Btn_StartBattle")));
  d.Settle();
  EXPECT_TRUE(d.Exists("UIRoot/WndBattleTipsPanel"));
  EXPECT_EQ(Sent("ChangeTimer"), 0u);
  ASSERT_TRUE(d.ClickIn("WndBattleTipsPanel", "Btn_Close"));

  // Another stage and back while the server answers slowly: the boss press
  // during the wait opens the tips only once the answer is in.
  d.Server().QueueReply("ChangeTimer", server::QueuedReply::Slow(1500));
  ASSERT_TRUE(Icon(3));
  d.Advance(0.6);
  EXPECT_TRUE(View().ChangeInFlight);
  Press(W("Anchor_Right/Panel/Btn_StartBattle"));
  d.Advance(0.6);
  EXPECT_FALSE(d.Exists("UIRoot/WndBattleTipsPanel"));
  EXPECT_TRUE(View().IsSendChangeTime);
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("UIRoot/WndBattleTipsPanel"); }));
  EXPECT_EQ(View().m_ConfirmedIdlePonitID, "413");
}

TEST_F(IdleTest, TheNextSectionStepStopsAtTheChapterLimitUntilItIsBroken) {
  // On 3-5, beaten, with 4-1 the frontier and nothing saved on this device.
  Enter([](server::Json& s) {
    s["timer"] = {{"chapter", "3"}, {"timer", "315"}, {"t", "1800000000"}, {"f", "1"}};
    s["chapter"] = {{"1", "1;0"}, {"2", "1;0"}, {"3", "1;0"}, {"4", "411;0"}};
  });
  ASSERT_TRUE(d.Click(W("Anchor_Right/Panel/Btn_NextSection")));
  d.Settle();
  ASSERT_TRUE(d.Exists("UIRoot/WndBreakChapterPanel"));
  const std::string bg = "UIRoot/WndBreakChapterPanel/Anchor_Center/Panel/Sp_Bg/";
  EXPECT_EQ(d.Label(bg + "Lbl_NeedBattlePower"), "2500");
  const int64_t power = d.Rt().Data().GetAllBattlePower();
  ASSERT_GE(power, 2500);
  EXPECT_EQ(d.RawLabel(bg + "Lbl_CurBattlePower"), "[b][AFE32A]" + std::to_string(power) + "[-][-]");
  // The server refuses once (866): tip, window closed, the strengthen screen asked for.
  d.Server().QueueReply("CheckHP", server::QueuedReply::Code("866"));
  ASSERT_TRUE(d.ClickIn("WndBreakChapterPanel", "Btn_GotoNextChapter"));
  d.Settle();
  EXPECT_EQ(d.Tip(), "血量不足，不能进入下章节");
  EXPECT_FALSE(d.Exists("UIRoot/WndBreakChapterPanel"));
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "315");
  ASSERT_EQ(d.Top(), "StrengthenPanel");
  ASSERT_TRUE(d.ClickIn("StrengthenPanel", "Btn_Back"));
  ASSERT_TRUE(d.Reach("GameIdlePanel"));
  // Then it agrees: the squad moves to 4-1 and the device remembers it.
  ASSERT_TRUE(d.Click(W("Anchor_Right/Panel/Btn_NextSection")));
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndBreakChapterPanel", "Btn_GotoNextChapter"));
  d.Settle();
  EXPECT_EQ(LastParam("CheckHP", "chapter"), "4");
  EXPECT_EQ(Point()[CurIdlePonit::WarID].text(), "411");
  EXPECT_EQ(d.Rt().Get<game::GameSaveManager>().ReadMaxIdleSection(), std::optional<std::string>("411"));
  d.Advance(1);
  d.Settle();
  EXPECT_EQ(LastParam("ChangeTimer", "timerID"), "411");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(IdleTest, ClaimingGrantsTheDropsAndStartsTheCountOver) {
  // Two drops piled up and 100 s into the third (ItemFreq 1800 after the first).
  Enter([](server::Json& s) { s["runj"] = 3700; });
  d.Advance(1.2);
  EXPECT_EQ(DropNum(), "2/10");
  ASSERT_TRUE(d.Click(W("Anchor_Left/Panel/Sp_DropBg")));
  d.Settle();
  ASSERT_TRUE(d.Exists("UIRoot/WndExploreResultPanel"));
  EXPECT_EQ(LastParam("GetTimerResult", "warID"), "413");
  const auto units = d.Rt().Data().GetIdlePackage().size();
  EXPECT_EQ(units, 5u);  // three books held, two drawn
  EXPECT_NEAR(Point()[CurIdlePonit::RewardRun].num(), 100, 2);
  EXPECT_EQ(Point()[CurIdlePonit::IsFirst].i64(), 1);
  ASSERT_TRUE(d.ClickIn("WndExploreResultPanel", "Btn_Ok"));
  d.Advance(1.2);
  EXPECT_EQ(DropNum(), "0/10");
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(IdleTest, ClaimChecksTheBagAndTheCap) {
  // Far past the cap of 10: the claim counts 10, which a bag of 12 holding 3 cannot take.
  Enter([](server::Json& s) {
    s["runj"] = 1800 * 14;
    s["game"] = "Lord;3;12345;678;900;55;7;4;2100;0;0;12;10;0;80;120;0;5;11;1";
  });
  d.Advance(1.2);
  EXPECT_EQ(DropNum(), "10/10");
  EXPECT_EQ(d.Label(W("Anchor_Left/Panel/Sp_DropBg/Lbl_NextRefreshTime")), "0:00:00");
  ASSERT_TRUE(d.Click(W("Anchor_Left/Panel/Sp_DropBg")));
  d.Settle();
  EXPECT_EQ(d.Tip(), "背包可用空间不足");
  EXPECT_FALSE(d.Exists("UIRoot/WndExploreResultPanel"));
  EXPECT_EQ(Sent("GetTimerResult"), 0u);
  // Room for 13: the claim takes all ten and the count starts over from 0.
  (*d.Rt().Data().UserData())[game::UserGameData::BackPackLimit] = game::Value("13");
  d.Server().WithState([&](server::ServerState&) {
    server::SetGameValue(*sections->Find(uid, 1), server::kBackPackLimit, 13);
    return 0;
  });
  ASSERT_TRUE(d.Click(W("Anchor_Left/Panel/Sp_DropBg")));
  d.Settle();
  EXPECT_EQ(d.Rt().Data().GetIdlePackage().size(), 13u);
  EXPECT_EQ(Point()[CurIdlePonit::RewardRun].num(), 0);
  EXPECT_EQ(ServerState()["runj"], 0);
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

}  // namespace
