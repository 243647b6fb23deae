/*
 * Drives a Scheduler by hand through Step, so time moves by the dt each test passes in. Timers and
 * tickers do nothing until Start is called on their handle, while StartRoutine runs a routine at
 * once up to its first wait; later steps then fire what is due. Callbacks write to counters or
 * logs in the test body, and the expectations compare these with exact tick counts, order and
 * frame numbers. The last test covers RandomSource, which needs no scheduler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Log.h"
#include "host/loop/RandomSource.h"
#include "host/loop/Scheduler.h"

using namespace host;

namespace {
void StepN(Scheduler& s, int n, double dt) {
  for (int i = 0; i < n; ++i) s.Step(dt);
}
}  // namespace

TEST(RepeatTimer, TicksByPeriodAndRepeatCount) {
  struct Case {
    double period;
    int repeat;
    int steps;
    double dt;
    int expected;
  } cases[] = {
      {0.1, -1, 10, 0.1, 10},  // float sums of 0.1 still land every tick
      {0.1, -1, 5, 0.05, 2},
      {1.0, 3, 10, 1.0, 3},    // stops by itself after three
      {0.1, -1, 1, 0.35, 3},   // a long step catches up each due tick
      {0.0, -1, 4, 0.5, 4},    // period 0: once per step
  };
  // Five steps of 0.05 add up to 0.25, which covers the ticks at 0.1 and 0.2 and leaves the rest
  // waiting, hence 2. One step of 0.35 covers 0.1, 0.2 and 0.3, hence 3.
  for (const auto& c : cases) {
    Scheduler s;
    int n = 0;
    auto t = s.CreateTimer(c.period, c.repeat, [&] { ++n; });
    t.Start();
    StepN(s, c.steps, c.dt);
    EXPECT_EQ(n, c.expected) << "period " << c.period << " repeat " << c.repeat;
    // A negative repeat never runs out, so those timers must still be running; the timer with
    // repeat 3 has stopped itself during the ten steps.
    EXPECT_EQ(t.IsRunning(), c.repeat < 0);
  }
}

TEST(RepeatTimer, SixthTenthOfSecondTickReachesPointSix) {
  // The long-press pattern: a held time summed per 0.1 s tick.
  Scheduler s;
  double held = 0;
  int ticks = 0;
  auto t = s.CreateTimer(0.1, -1, [&] {
    held += 0.1;
    ++ticks;
  });
  t.Start();
  while (held < 0.6 - 1e-9) s.Step(1.0 / 60);
  EXPECT_EQ(ticks, 6);
}

// The step of 0.35 has room for three ticks of each timer, yet each fires once: a has stopped, and
// b's restart drops its remaining catch-up.
TEST(RepeatTimer, StopAndRestartInsideCallback) {
  Scheduler s;
  std::vector<std::string> log;
  RepeatTimer a, b;
  a = s.CreateTimer(0.1, -1, [&] {
    log.push_back("a");
    a.Stop();  // stops itself: the catch-up of this step ends here too
  });
  b = s.CreateTimer(0.1, -1, [&] {
    log.push_back("b");
    if (log.size() < 3) b.Start();  // restarts: next tick one period later
  });
  a.Start();
  b.Start();
  s.Step(0.35);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  // The restarted b counts its period from the end of the long step, so it is due here. Counted
  // from its tick at 0.1, it would have fired again within the first step.
  s.Step(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_FALSE(a.IsRunning());
}

TEST(RepeatTimer, TimerStartedInCallbackWaitsForNextStep) {
  Scheduler s;
  int inner = 0;
  RepeatTimer innerTimer;
  auto outer = s.CreateTimer(0.1, 1, [&] {
    // Period 0 means due in every step, so this timer would fire at once if the running step also
    // picked up newly started timers.
    innerTimer = s.CreateTimer(0, -1, [&] { ++inner; });
    innerTimer.Start();
  });
  outer.Start();
  s.Step(0.1);
  EXPECT_EQ(inner, 0);
  s.Step(0.1);
  EXPECT_EQ(inner, 1);
}

TEST(RepeatTimer, HandlesOutliveSchedulerAndFireAndForgetRuns) {
  RepeatTimer kept;
  int n = 0;
  {
    Scheduler s;
    kept = s.CreateTimer(0.1, -1, [&] { ++n; });
    kept.Start();
    {
      auto dropped = s.CreateTimer(0.1, 2, [&] { n += 100; });
      dropped.Start();
    }  // handle gone, timer keeps running until its count ends
    StepN(s, 3, 0.1);
  }
  // Three steps give 3 ticks from kept, and dropped adds 100 twice before its count ends: 3 + 200
  // = 203.
  EXPECT_EQ(n, 203);
  // The scheduler is gone by now, so Start and Stop on the surviving handle must do no harm and
  // leave it not running.
  kept.Start();
  kept.Stop();
  EXPECT_FALSE(kept.IsRunning());
}

TEST(RepeatTimer, TicksOfSeveralTimersInterleaveByDueTime) {
  Scheduler s;
  std::string order;
  auto fast = s.CreateTimer(0.1, -1, [&] { order += "f"; });
  auto slow = s.CreateTimer(0.25, -1, [&] { order += "S"; });
  // Started in the reverse of the creation order, so the tie at 0.5 shows that start order decides
  // and not creation order.
  slow.Start();
  fast.Start();
  s.Step(0.5);
  // .1 .2 .25 .3 .4, then both due at .5: the one started first goes first.
  EXPECT_EQ(order, "ffSffSf");
}

TEST(FrameTicker, EveryNFramesAndStop) {
  Scheduler s;
  int every1 = 0, every3 = 0;
  auto t1 = s.CreateTicker(1, [&] { ++every1; });
  auto t3 = s.CreateTicker(3, [&] { ++every3; });
  t1.Start();
  t3.Start();
  StepN(s, 7, 0.016);
  EXPECT_EQ(every1, 7);
  // Seven frames hold two full groups of three, at frames 3 and 6. The two further steps below
  // reach frame 9 and the third call.
  EXPECT_EQ(every3, 2);
  t1.Stop();
  StepN(s, 2, 0.016);
  EXPECT_EQ(every1, 7);
  EXPECT_EQ(every3, 3);
}

TEST(Scheduler, StopOwnerStopsTimersTickersPostsAndRoutines) {
  Scheduler s;
  int owner = 0;
  int n = 0;
  auto t = s.CreateTimer(0.1, -1, [&] { ++n; }, &owner);
  auto k = s.CreateTicker(1, [&] { ++n; }, &owner);
  t.Start();
  k.Start();
  s.Post([&] { ++n; }, &owner);
  // The lambda captures nothing and takes count as a parameter, because parameters are kept in the
  // coroutine frame while captures would stay in the lambda object.
  auto r = [](int& count) -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++count;
    }
  };
  RoutineOptions opt;
  opt.owner = &owner;
  s.StartRoutine(r(n), opt);
  // Comes before the first step, when the routine has reached its first wait but not its
  // increment. Any callback that survives the call would therefore show up in n.
  s.StopOwner(&owner);
  StepN(s, 3, 0.1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s.RoutineCount(), 0u);
}

TEST(Scheduler, PostRunsOnceOnNextStep) {
  Scheduler s;
  int n = 0;
  s.Post([&] {
    ++n;
    s.Post([&] { n += 10; });  // posted during a step: the following step
  });
  // A step of zero length still counts as a step for posted calls.
  s.Step(0);
  EXPECT_EQ(n, 1);
  s.Step(0);
  EXPECT_EQ(n, 11);
}

TEST(Scheduler, CallbackExceptionIsLoggedAndLoopGoesOn) {
  Log log;
  Scheduler s(&log);
  int n = 0;
  auto bad = s.CreateTimer(0.1, -1, [] { throw std::runtime_error("boom"); });
  auto good = s.CreateTimer(0.1, -1, [&] { ++n; });
  // Started first, so the throwing callback runs ahead of good at the same due time and n shows
  // that the loop went on after it.
  bad.Start();
  good.Start();
  s.Step(0.1);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(log.Contains("timer callback threw"));
}

// ---- routines ----

namespace {
Routine Recorder(std::vector<std::string>& out, Scheduler& s) {
  out.push_back("start@" + std::to_string(s.Frame()));
  co_await NextFrame{};
  out.push_back("frame@" + std::to_string(s.Frame()));
  co_await WaitSeconds{0.5};
  out.push_back("half@" + std::to_string(s.Frame()));
}

Routine Child(std::vector<std::string>& out) {
  out.push_back("child-in");
  co_await NextFrame{};
  out.push_back("child-out");
}

Routine Parent(std::vector<std::string>& out) {
  out.push_back("parent-in");
  co_await Child(out);
  out.push_back("parent-out");
}

Routine Thrower() {
  // Waiting first moves the throw out of StartRoutine and into a later Step.
  co_await NextFrame{};
  throw std::runtime_error("x");
}
}  // namespace

TEST(RoutineRunner, WaitsForFramesAndSeconds) {
  Scheduler s;
  std::vector<std::string> out;
  RoutineId id = s.StartRoutine(Recorder(out, s));
  EXPECT_NE(id, 0u);
  EXPECT_EQ(out, (std::vector<std::string>{"start@0"}));  // runs at once to its first wait
  // The 0.5 s wait begins in this frame, so this step's own 0.2 s does not count towards it. The
  // next three steps bring 0.2, 0.4 and 0.6 s, which is why it ends in frame 4.
  s.Step(0.2);                                              // frame 1
  s.Step(0.2);                                              // 0.2 s of 0.5
  s.Step(0.2);
  EXPECT_EQ(out.size(), 2u);
  s.Step(0.2);  // 0.6 s since the wait began
  EXPECT_EQ(out, (std::vector<std::string>{"start@0", "frame@1", "half@4"}));
  EXPECT_FALSE(s.IsRoutineRunning(id));
}

TEST(RoutineRunner, WaitUntilPredicateAndSubRoutines) {
  Scheduler s;
  bool done = false;
  int after = 0;
  auto waiter = [](bool& flag, int& n) -> Routine {
    co_await WaitUntil{[&] { return flag; }};
    ++n;
  };
  s.StartRoutine(waiter(done, after));
  StepN(s, 3, 0.1);
  EXPECT_EQ(after, 0);
  done = true;
  s.Step(0.1);
  EXPECT_EQ(after, 1);

  std::vector<std::string> out;
  s.StartRoutine(Parent(out));
  EXPECT_EQ(out, (std::vector<std::string>{"parent-in", "child-in"}));
  s.Step(0.1);
  // The parent goes on in the same step in which its child ends; awaiting a sub-routine costs no
  // extra frame.
  EXPECT_EQ(out, (std::vector<std::string>{"parent-in", "child-in", "child-out", "parent-out"}));
  EXPECT_EQ(s.RoutineCount(), 0u);
}

TEST(RoutineRunner, DeadOwnerDropsRoutineSilently) {
  Scheduler s;
  auto alive = std::make_shared<bool>(true);
  int resumed = 0;
  auto r = [](int& n) -> Routine {
    for (;;) {
      co_await WaitSeconds{0.1};
      ++n;
    }
  };
  RoutineOptions opt;
  opt.alive = [alive] { return *alive; };
  RoutineId id = s.StartRoutine(r(resumed), opt);
  s.Step(0.1);
  EXPECT_EQ(resumed, 1);
  *alive = false;
  // The 0.1 s wait is over in this step, but the alive check now fails, so the routine is removed
  // without being resumed.
  s.Step(0.1);
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(s.IsRoutineRunning(id));
}

TEST(RoutineRunner, RoutineStoppingItsOwnOwnerAndExceptions) {
  Log log;
  Scheduler s(&log);
  int owner = 0;
  int after = 0;
  auto selfStop = [](Scheduler& sch, int* own, int& n) -> Routine {
    co_await NextFrame{};
    sch.StopOwner(own);  // includes this routine: dropped at its next wait
    co_await NextFrame{};
    ++n;
  };
  RoutineOptions opt;
  opt.owner = &owner;
  s.StartRoutine(selfStop(s, &owner, after), opt);
  RoutineOptions named;
  named.name = "thrower";
  s.StartRoutine(Thrower(), named);
  StepN(s, 3, 0.1);
  EXPECT_EQ(after, 0);
  // Both routines are gone, one dropped through its owner and the other ended by its exception,
  // which is logged under the name given in the options.
  EXPECT_EQ(s.RoutineCount(), 0u);
  EXPECT_TRUE(log.Contains("thrower"));
}

TEST(RandomSource, DeterministicPerSeedAndHalfOpen) {
  RandomSource a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    double x = a.Real(1, 2);
    EXPECT_EQ(x, b.Real(1, 2));
    EXPECT_GE(x, 1.0);
    EXPECT_LT(x, 2.0);
    differs = differs || x != c.Real(1, 2);
  }
  EXPECT_TRUE(differs);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 300; ++i) {
    int64_t v = a.Int(0, 3);
    // ASSERT and not EXPECT, since v indexes seen on the next lines and a value outside 0 to 2
    // would write past the array.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    ++seen[v];
  }
  EXPECT_GT(seen[2], 0);  // the top of the range is drawn, max itself never
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(a.Int(5, 5), 5);
  EXPECT_EQ(a.Real(3, 1), 3);
}
