/*
 * Checks that a handler registered under a text name is reached through Call, whose result tells
 * whether the name was found, and that positional arguments convert to integers with defined
 * results for unusable input. A last test steps a manual clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/Clock.h"
#include "host/MethodRegistry.h"

TEST(MethodRegistry, CallsByNameAndIgnoresUnknownNames) {
  host::MethodRegistry reg;
  std::string got;
  reg.Register("LoginCtrl.SendLoginOk", [&](const host::HostArgs& a) { got = host::ArgText(a, 0); });
  EXPECT_TRUE(reg.Call("LoginCtrl.SendLoginOk", host::HostArgs{std::string("1|{}")}));
  EXPECT_EQ(got, "1|{}");
  EXPECT_FALSE(reg.Call("WndMonthCardPanel.OnDestroy", {std::string()}));
}

// Numbers handed across by name are cut toward zero; one no integer can hold
// is bad input, read as 0 with a log line, never a cast out of range.
TEST(MethodRegistry, IntegerArgumentsAreCheckedConversions) {
  struct Case {
    host::HostValue value;
    int64_t read;
    bool logged;
  };
  // Text, even "12", and an empty value read as 0 without a log line; just the numbers outside the
  // range are logged.
  const Case cases[] = {
      {int64_t{-7}, -7, false},
      {2.9, 2, false},
      {-2.9, -2, false},
      {true, 1, false},
      {std::string("12"), 0, false},
      {std::monostate{}, 0, false},
      {3e124, 0, true},
      {-1e19, 0, true},
      {std::numeric_limits<double>::quiet_NaN(), 0, true},
      {std::numeric_limits<double>::infinity(), 0, true},
  };
  for (const Case& c : cases) {
    // A fresh log per case, since a line left by an earlier one would satisfy Contains.
    host::Log log;
    log.SetSink(nullptr);
    EXPECT_EQ(host::ArgInt(host::HostArgs{std::string("x"), c.value}, 1, log), c.read) << c.value.index();
    EXPECT_EQ(log.Contains("out of the integer range"), c.logged) << c.value.index();
  }
  host::Log log;
  // An index past the end of the arguments reads as 0.
  EXPECT_EQ(host::ArgInt(host::HostArgs{}, 3, log), 0);
}

TEST(Clock, ManualClockMovesOnlyWhenAdvanced) {
  host::Clock c;
  int64_t start = c.DeviceMillis();
  c.Advance(1.5);
  EXPECT_DOUBLE_EQ(c.Now(), 1.5);
  EXPECT_EQ(c.DeviceMillis() - start, 1500);
  c.Advance(-3);
  EXPECT_DOUBLE_EQ(c.Now(), 1.5);
}
