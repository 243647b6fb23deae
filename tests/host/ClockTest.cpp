// The host clock: manual time adds up exactly, and the three clocks move
// apart as a phone's do (the player sets the device clock; a suspension
// moves the boot and device clocks but not the frame clock).
#include <gtest/gtest.h>

#include <limits>

#include "host/Clock.h"

namespace {

using host::Clock;

TEST(Clock, ManualFramesAddUpExactly) {
  struct Case {
    const char* name;
    double frame;
    int frames;
    int64_t ms;  // what they must add up to
  } cases[] = {
      {"300 frames of 1/30 s", 1.0 / 30, 300, 10'000},
      {"a day of frames of 1/60 s", 1.0 / 60, 60 * 86'400, 86'400'000},
      {"3 frames of 0.1 s", 0.1, 3, 300},
      {"1000 frames of 1.7 ms", 0.0017, 1000, 1700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock clock;
    const int64_t dev0 = clock.DeviceMillis(), boot0 = clock.BootNanos();
    for (int i = 0; i < c.frames; ++i) clock.Advance(c.frame);
    EXPECT_EQ(clock.NowNanos(), c.ms * 1'000'000);
    EXPECT_EQ(clock.Now(), static_cast<double>(c.ms) / 1000);
    EXPECT_EQ(clock.DeviceMillis() - dev0, c.ms);
    EXPECT_EQ(clock.BootNanos() - boot0, c.ms * 1'000'000);
  }
  // Frames of 17 ms and 33 ms in turn: 50 ms a pair.
  Clock clock;
  const int64_t dev0 = clock.DeviceMillis();
  for (int i = 0; i < 600; ++i) clock.Advance(i % 2 ? 0.033 : 0.017);
  EXPECT_EQ(clock.DeviceMillis() - dev0, 15'000);
}

TEST(Clock, DeviceClockSetAndSuspensionMoveOnlyTheirClocks) {
  Clock clock;
  clock.Advance(5);
  const int64_t boot = clock.BootNanos();
  const double now = clock.Now();

  clock.SetDeviceMillis(clock.DeviceMillis() - 3'600'000);  // the player sets the phone back an hour
  EXPECT_EQ(clock.BootNanos(), boot);
  EXPECT_EQ(clock.Now(), now);
  const int64_t dev = clock.DeviceMillis();

  clock.Suspend(600);  // ten minutes asleep
  EXPECT_EQ(clock.Now(), now) << "the app does not run while the device sleeps";
  EXPECT_EQ(clock.BootNanos() - boot, 600'000'000'000);
  EXPECT_EQ(clock.DeviceMillis() - dev, 600'000);

  // Steps that are no time at all change nothing.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) clock.Advance(bad);
  EXPECT_EQ(clock.Now(), now);
  EXPECT_EQ(clock.BootNanos() - boot, 600'000'000'000);
}

TEST(Clock, RealClocksMoveForward) {
  Clock clock(Clock::Mode::Real);
  const int64_t boot = clock.BootNanos();
  clock.Advance(100);  // ignored in real mode
  EXPECT_LT(clock.Now(), 100);
  clock.Sync();
  EXPECT_GE(clock.BootNanos(), boot);
  EXPECT_GT(clock.DeviceMillis(), 1'700'000'000'000);
}

}  // namespace
