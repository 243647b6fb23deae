// The shared bar: built once, hidden but ticking on screens without it, the
// idle clock's count per tick (device clock changes and catch-up bursts
// included), a fresh load after sign-out, the top strip and the bottom locks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Controller/PublicCtrl.h"
#include "tests/hub/bar/BarFixture.h"

namespace bar_test {
namespace {

// ---- the count of one tick, from the boot clock ----

constexpr int64_t kNs = 1'000'000'000;
constexpr int64_t kBootStart = 5'000 * kNs;

struct TickCase {
  const char* name;
  double gap;  // seconds on the boot clock since the previous tick
  int64_t counted;
};

TEST(IdleClock, CountsTheGapMinusOneAtLeastOne) {
  const TickCase cases[] = {
      {"a few ms early", 0.996, 1}, {"one second", 1, 1},      {"a frame late", 1.034, 1},
      {"two seconds", 2, 1},        {"three seconds", 3, 2},   {"a minute", 61, 60},
      {"ten minutes asleep", 600, 599}, {"a tick that comes far too soon", 0.2, 1},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    game::IdleClock clock;
    EXPECT_EQ(clock.Tick(kBootStart), 1) << "the first tick counts 1";
    EXPECT_EQ(clock.Tick(kBootStart + static_cast<int64_t>(c.gap * 1e9)), c.counted);
  }
}

TEST(IdleClock, CatchUpTicksOfOneFrameAreOneTick) {
  game::IdleClock clock;
  clock.Tick(kBootStart);
  // Ten minutes pass in one frame: the frame loop fires 600 ticks at one instant.
  int64_t total = 0;
  for (int i = 0; i < 600; ++i) total += clock.Tick(kBootStart + 600 * kNs);
  EXPECT_EQ(total, 599);
  EXPECT_EQ(clock.Tick(kBootStart + 601 * kNs), 1);
  clock.Reset();
  EXPECT_EQ(clock.Tick(kBootStart + 5000 * kNs), 1) << "after a reset the next tick is a first tick";
}

// ---- the bar on the screen stack ----

TEST_F(BarTest, BuiltOnceWhenABarScreenFirstComesToFront) {
  EXPECT_TRUE(BarObj().IsNull());
  // Two bar screens in one call: the second sees the bar requested, not built.
  d.Host().Dispatch([&] {
    Ctrls().Open("Main");
    Ctrls().Open("GameIdle");
  });
  EXPECT_EQ(BarCount(), 1);
  EXPECT_TRUE(d.Active("PublicPanel"));
  host::ObjRef first = BarObj();

  // A direct second request while the bar lives builds nothing either.
  Open("Public");
  Open("Main");
  EXPECT_EQ(BarCount(), 1);
  EXPECT_EQ(BarObj(), first);
  EXPECT_TRUE(d.Logged("PublicCtrl.Awake: the bar exists already"));
  EXPECT_EQ(d.Host().scheduler.RunningTimerCount(), 1u);

  // One clock: three seconds add three ticks' worth, not six.
  Seconds(3);
  EXPECT_EQ(Exp(), 1000 + 3 * 4);
}

TEST_F(BarTest, HiddenOnAScreenWithoutItWhileTheClockRuns) {
  Open("GameIdle");
  Open("Battle");
  EXPECT_EQ(BarCount(), 1);
  EXPECT_FALSE(d.Active("PublicPanel"));
  EXPECT_TRUE(Bar().Timer().IsRunning());
  Seconds(5);
  EXPECT_EQ(Exp(), 1000 + 5 * 4);
  EXPECT_EQ(Gold(), 500 + 5 * 2);
  EXPECT_EQ(IdleRun(), 5);
  EXPECT_EQ(RewardRun(), 5);

  d.Host().Dispatch([&] { Ui().ExitPanel(); });
  EXPECT_TRUE(d.Active("PublicPanel"));
  EXPECT_EQ(d.Label(std::string(kTop) + "Sp_MonsterExp/Label"), "1.02K");
}

TEST_F(BarTest, IdleClockOverTicksGapsAndDeviceClockChanges) {
  Open("Main");
  Seconds(10);
  EXPECT_EQ(Exp(), 1000 + 10 * 4);
  EXPECT_EQ(IdleRun(), 10);

  // Suspended ten minutes: one long frame, the ticks caught up in a burst.
  d.Host().Frame(600);
  EXPECT_EQ(Exp(), 1040 + 599 * 4);
  EXPECT_EQ(RewardRun(), 609);

  // A gap of three real seconds between two ticks counts two.
  const double before = Exp();
  d.Host().Frame(3);  // three ticks in one frame: 2 + 0 + 0
  EXPECT_EQ(Exp(), before + 2 * 4);

  // The player sets the phone back an hour, then forward a day.
  const double idleBefore = IdleRun();
  d.Host().clock.SetDeviceMillis(d.Host().clock.DeviceMillis() - 3'600'000);
  Seconds(2);
  EXPECT_EQ(IdleRun(), idleBefore + 2);
  d.Host().clock.SetDeviceMillis(d.Host().clock.DeviceMillis() + 86'400'000);
  Seconds(1);
  EXPECT_EQ(IdleRun(), idleBefore + 3) << "a day ahead on the device clock counts the one real second";

  // Other screens overwrite the counters; the clock adds to what it finds.
  (*d.Rt().Data().IdlePoint())[game::CurIdlePonit::IdleRun] = game::Value("7");
  Seconds(1);
  EXPECT_EQ(IdleRun(), 8);
}

// Frames as a phone's loop gives them: never exactly a second apart, so the
// bar's 1 s timer fires a few milliseconds after it is due, and now and then
// its tick comes a little under a second after the one before.
struct FramePattern {
  const char* name;
  std::function<double(int)> frame;  // seconds of frame i
};

std::vector<FramePattern> UnevenFrames() {
  return {
      {"1/30 s with jitter",
       [](int i) { return 1.0 / 30 + 0.004 * std::sin(i * 1.7) + 0.002 * std::cos(i * 0.31); }},
      {"17 ms and 33 ms in turn", [](int i) { return i % 2 ? 0.033 : 0.017; }},
      {"1/60 s with a slow frame now and then", [](int i) { return i % 97 == 0 ? 0.180 : 1.0 / 60; }},
  };
}

// Runs frames for `seconds` of frame time; returns the frames' total.
double RunFrames(host::Host& h, const FramePattern& p, double seconds, int& i) {
  double done = 0;
  while (done < seconds) {
    const double dt = p.frame(i++);
    h.Frame(dt);
    done += dt;
  }
  return done;
}

TEST_F(BarTest, UnevenFramesCreditEverySecondTheClientRuns) {
  for (const FramePattern& p : UnevenFrames()) {
    SCOPED_TRACE(p.name);
    Load(StateSpec{});
    if (BarCount() == 0) Open("Main");
    const double run0 = IdleRun(), exp0 = Exp();
    const int64_t ticks0 = Bar().Timer().Fired();
    int i = 0;
    const double ran = RunFrames(d.Host(), p, 600, i);
    const double credited = IdleRun() - run0;
    // One second per tick of the timer, and so per second of running time.
    EXPECT_EQ(credited, static_cast<double>(Bar().Timer().Fired() - ticks0));
    EXPECT_GE(credited, std::floor(ran) - 1);
    EXPECT_LE(credited, std::ceil(ran));
    EXPECT_EQ(Exp() - exp0, credited * 4);
    EXPECT_EQ(RewardRun() - run0, credited);
  }
}

TEST_F(BarTest, DeviceClockSetBackOrForwardGivesNoExtraCredit) {
  Open("Main");
  const FramePattern p = UnevenFrames()[0];
  int i = 0;
  RunFrames(d.Host(), p, 5, i);
  for (int64_t jump : {-3'600'000LL, 86'400'000LL, -86'400'000LL * 30, 7 * 86'400'000LL}) {
    SCOPED_TRACE(jump);
    const double before = IdleRun();
    const int64_t ticks0 = Bar().Timer().Fired();
    d.Host().clock.SetDeviceMillis(d.Host().clock.DeviceMillis() + jump);
    RunFrames(d.Host(), p, 30, i);
    EXPECT_EQ(IdleRun() - before, static_cast<double>(Bar().Timer().Fired() - ticks0))
        << "one second per tick, whatever the device clock shows";
  }
}

TEST_F(BarTest, SuspensionCountsTheTimeAsleepByTheRule) {
  Open("Main");
  const FramePattern p = UnevenFrames()[1];
  int i = 0;
  RunFrames(d.Host(), p, 10, i);
  // Sleep right after a tick: the frame clock stands still, the boot and
  // device clocks move on.
  const int64_t fired = Bar().Timer().Fired();
  while (Bar().Timer().Fired() == fired) d.Host().Frame(p.frame(i++));
  const double before = IdleRun();
  const double now0 = d.Host().clock.Now();
  d.Host().clock.Suspend(599);
  EXPECT_EQ(d.Host().clock.Now(), now0);
  // The next tick, a second of running later, is 600 s after the last.
  while (Bar().Timer().Fired() == fired + 1) d.Host().Frame(p.frame(i++));
  EXPECT_EQ(IdleRun() - before, 599);
  // Then one second per tick again.
  const double after = IdleRun();
  RunFrames(d.Host(), p, 20, i);
  EXPECT_EQ(IdleRun() - after, static_cast<double>(Bar().Timer().Fired() - (fired + 2)));
}

TEST_F(BarTest, StageWithoutRatesMovesOnlyTheCounters) {
  StateSpec s;
  s.warId = "199";  // no such stage
  Load(s);
  Open("Main");
  Seconds(2);
  EXPECT_EQ(Exp(), 1000);
  EXPECT_EQ(Gold(), 500);
  EXPECT_EQ(IdleRun(), 2);
}

TEST_F(BarTest, RebuiltBarCountsTheGapButAFreshLoadStartsOver) {
  Open("Main");
  Seconds(1);
  EXPECT_EQ(Exp(), 1004);

  // The bar destroyed and rebuilt on the same player state: the gap counts.
  d.Host().Dispatch([&] { Ui().DelPublicPanel(); });
  EXPECT_EQ(BarCount(), 0);
  EXPECT_FALSE(Bar().Timer().IsRunning());
  Seconds(300);
  EXPECT_EQ(Exp(), 1004) << "no clock without a bar";
  Open("Main");
  EXPECT_EQ(BarCount(), 1);
  Seconds(1);
  EXPECT_EQ(Exp(), 1004 + 300 * 4);

  // Destroyed again, then a new section entry 300 s later: the server's
  // values already hold the time away, so the first tick counts 1.
  d.Host().Dispatch([&] { Ui().DelPublicPanel(); });
  Seconds(300);
  StateSpec s;
  s.exp = "5000";
  Load(s);
  Open("Main");
  Seconds(1);
  EXPECT_EQ(Exp(), 5000 + 4);
  EXPECT_EQ(IdleRun(), 1);
}

// ---- top strip ----

TEST_F(BarTest, TopStripShowsTheFigures) {
  StateSpec s;
  s.exp = "1500";
  s.gold = "1234567";
  s.diamond = "1234567";
  s.isVip = "1";
  Load(s);
  Open("Main");
  const std::string top = kTop;
  EXPECT_EQ(d.Label(top + "Sp_Diamond/Lbl_Diamond"), "1234567");
  EXPECT_EQ(d.Label(top + "Sp_Gold/Lbl_Gold"), "1.23M");
  EXPECT_EQ(d.Label(top + "Sp_MonsterExp/Label"), "1.5K");
  EXPECT_EQ(d.Label(top + "Sp_PlayerInfoBg/Sp_NickNameBg/Lbl_NickName"), "魔王");
  EXPECT_EQ(d.Sprite(top + "Sp_PlayerInfoBg/Sp_Vip"), "Main_VIP");
  EXPECT_EQ(d.Sprite(top + "Sp_PlayerInfoBg/Sp_HeadBg/Sp_Head"), "MI_10001");
  EXPECT_EQ(d.RawLabel(top + "Sp_Diamond/Lbl_Diamond"), "[b]1234567[-]");

  // Resource setters redraw the strip.
  d.Rt().Data().SetDiamond(game::Value(42));
  EXPECT_EQ(d.Label(top + "Sp_Diamond/Lbl_Diamond"), "42");
  // The hub keeps its location title.
  EXPECT_TRUE(d.Active(top + "Sp_PlayerInfoBg/Sp_CurLocationlBg"));
}

TEST_F(BarTest, ChangeNameIsNotOffered) {
  Open("Main");
  EXPECT_TRUE(d.Click(std::string(kTop) + "Sp_PlayerInfoBg/Sp_NickNameBg/Btn_ChangeName"));
  EXPECT_EQ(d.Tip(), "此功能暂未开放");
}

// ---- bottom buttons ----

TEST_F(BarTest, BottomButtonsOpenOnlyPastTheirStage) {
  StateSpec s;
  s.lastEasy = "413";
  Load(s);
  Open("Main");
  const std::string tower = std::string(kGrid) + "FC_Tower/";
  // At the frontier the tower stays locked.
  EXPECT_TRUE(d.Active(tower + "Sp_IsOpen"));
  EXPECT_FALSE(d.Active(tower + "Lbl_FuncName"));
  EXPECT_EQ(d.Host().scene.Get<host::Sprite>(d.Find(tower + "Sp_Icon"))->color, (host::Color{0.2, 0.2, 0.2, 1}));
  EXPECT_TRUE(d.Click(std::string(kGrid) + "FC_Tower"));
  EXPECT_EQ(d.Tip(), "此功能在攻克 4-3 关开放");
  EXPECT_EQ(Screen("TowerMain").built, 0);
  EXPECT_EQ(Bar().SelectedFunc(), "FC_MainCity");
  EXPECT_TRUE(d.Active(std::string(kGrid) + "FC_MainCity/Sp_SelFunc"));
  // Stage-0 buttons are always open.
  EXPECT_FALSE(d.Active(std::string(kGrid) + "FC_Adventure/Sp_IsOpen"));
  EXPECT_FALSE(d.Active(std::string(kGrid) + "FC_Monster/Sp_IsOpen"));

  // One stage further the next bar screen redraws the locks.
  s.lastEasy = "414";
  Load(s);
  Open("GameIdle");
  EXPECT_FALSE(d.Active(tower + "Sp_IsOpen"));
  EXPECT_TRUE(d.Click(std::string(kGrid) + "FC_Tower"));
  EXPECT_EQ(Screen("TowerMain").built, 1);
  EXPECT_EQ(Bar().SelectedFunc(), "FC_Tower");
  EXPECT_TRUE(d.Active(tower + "Sp_SelFunc"));
  EXPECT_FALSE(d.Active(std::string(kGrid) + "FC_MainCity/Sp_SelFunc"));
}

TEST_F(BarTest, LockIsStrictlyBelowTheFrontier) {
  struct Case {
    const char* frontier;
    bool mainCity, adventure, tower, pvp, summon, monster;
  };
  const Case cases[] = {
      {"111", true, true, false, false, false, false}, {"115", true, true, false, false, false, false},
      {"116", true, true, false, false, false, true},   {"313", true, true, false, false, true, true},
      {"514", true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frontier);
    StateSpec s;
    s.lastEasy = c.frontier;
    Load(s);
    EXPECT_EQ(Bar().IsOpenFunc("FC_MainCity"), c.mainCity);
    EXPECT_EQ(Bar().IsOpenFunc("FC_Adventure"), c.adventure);
    EXPECT_EQ(Bar().IsOpenFunc(" FC_Tower "), c.tower);
    EXPECT_EQ(Bar().IsOpenFunc("FC_PVP"), c.pvp);
    EXPECT_EQ(Bar().IsOpenFunc("FC_Summon"), c.summon);
    EXPECT_EQ(Bar().IsOpenFunc("FC_Monster"), c.monster);
  }
  EXPECT_EQ(Bar().OpenFuncLevel("FC_Nothing"), 0);
}

TEST_F(BarTest, AdventureClosesTheChapterListFirst) {
  Open("GameIdle");
  Open("SelLevel");
  ASSERT_EQ(d.Stack(), (std::vector<std::string>{"GameIdlePanel", "SelLevelPanel"}));
  EXPECT_TRUE(d.Click(std::string(kGrid) + "FC_Adventure"));
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"GameIdlePanel"}));
  EXPECT_EQ(Screen("GameIdle").built, 2);
}

TEST_F(BarTest, MonsterButtonRedPoint) {
  Open("Main");
  // One monster owned, one in the squad: nothing to add.
  EXPECT_FALSE(d.Active(std::string(kGrid) + "FC_Monster/Point"));
  d.Rt().Data().AddUserMonster("2;10002;1;1;0;0;0;0;0;0;0;0;0");
  d.Host().Dispatch([&] { d.Host().methods.Call("PublicCtrl.SetMonsterListPointOnPublic"); });
  EXPECT_EQ(d.Active(std::string(kGrid) + "FC_Monster/Point"), d.Rt().Data().SetMonsterListPoint());
}

}  // namespace
}  // namespace bar_test
