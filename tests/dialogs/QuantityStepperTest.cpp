// The count of the item dialogs: taps within the bounds, and a hold that
// repeats from its fifth tick of 0.1 s on and stops at the bounds.
#include <gtest/gtest.h>

#include <vector>

#include "Logic/QuantityStepper.h"

namespace {

using game::QuantityStepper;

TEST(QuantityStepper, TapsMoveByOneWithinTheBounds) {
  QuantityStepper q(1, 3, 1);
  EXPECT_FALSE(q.Step(-1));
  EXPECT_EQ(q.Value(), 1);
  EXPECT_TRUE(q.Step(1));
  EXPECT_TRUE(q.Step(1));
  EXPECT_FALSE(q.Step(1));
  EXPECT_EQ(q.Value(), 3);
  EXPECT_FALSE(q.Set(4));
  EXPECT_FALSE(q.Set(0));
  EXPECT_EQ(q.Value(), 3);
  q.SetBounds(1, 0, 9);  // an upper bound below the lower one collapses to it
  EXPECT_EQ(q.Max(), 1);
  EXPECT_EQ(q.Value(), 1);
}

TEST(QuantityStepper, AHoldRepeatsFromTheFifthTickAndReleaseResets) {
  QuantityStepper q(1, 999, 10);
  q.Press(1);
  std::vector<int64_t> seen;
  for (int i = 0; i < 8; ++i) {
    q.Tick();
    seen.push_back(q.Value());
  }
  EXPECT_EQ(seen, (std::vector<int64_t>{10, 10, 10, 10, 11, 12, 13, 14}));
  EXPECT_DOUBLE_EQ(q.HeldSeconds(), 0.5);
  q.Release();
  EXPECT_EQ(q.HeldSeconds(), 0.0);
  EXPECT_FALSE(q.Tick());
  // A new hold waits its half second again, and stops at the lower bound.
  q.SetBounds(1, 999, 2);
  q.Press(-1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(q.Tick());
  EXPECT_TRUE(q.Tick());
  EXPECT_EQ(q.Value(), 1);
  EXPECT_FALSE(q.Tick());
  EXPECT_EQ(q.Value(), 1);
}

}  // namespace
