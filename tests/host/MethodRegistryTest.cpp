#include <gtest/gtest.h>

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

TEST(Clock, ManualClockMovesOnlyWhenAdvanced) {
  host::Clock c;
  int64_t start = c.DeviceMillis();
  c.Advance(1.5);
  EXPECT_DOUBLE_EQ(c.Now(), 1.5);
  EXPECT_EQ(c.DeviceMillis() - start, 1500);
  c.Advance(-3);
  EXPECT_DOUBLE_EQ(c.Now(), 1.5);
}
