/*
 * Checks how numbers become text and how text and doubles become numbers again. The Parse readers
 * give no value for malformed text, the To readers fall back to a leading number or 0, and
 * IntegerOf gives no value when the target type cannot hold the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/NumberText.h"

TEST(NumberText, ShortestDecimalForm) {
  struct Case { double v; const char* text; };
  // Doubles are rounded to 14 significant digits, so 0.1 + 0.2 prints as 0.3, and neither 0.00001
  // nor 1e20 switches to exponent form.
  const Case cases[] = {
      {0, "0"}, {2.5, "2.5"}, {-3, "-3"}, {100, "100"}, {0.1 + 0.2, "0.3"},
      {31411059800625.0, "31411059800625"}, {1.0 / 3.0, "0.33333333333333"},
      {0.00001, "0.00001"}, {123456.78901234567, "123456.78901235"}, {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::NumberText(c.v), c.text) << c.v;
  // 2^53 + 1 has no exact double, so an integer routed through double would lose its last digit.
  EXPECT_EQ(host::NumberText(int64_t{9007199254740993}), "9007199254740993");
}

TEST(NumberText, Readers) {
  EXPECT_EQ(host::ParseInt64(" 42 "), 42);
  EXPECT_FALSE(host::ParseInt64("4x"));
  EXPECT_FALSE(host::ParseInt64(""));
  EXPECT_EQ(host::ParseDouble("2.50"), 2.5);
  EXPECT_EQ(host::ToNumber("12abc"), 12);
  EXPECT_EQ(host::ToNumber("null"), 0);
  EXPECT_EQ(host::ToInt64("7.9"), 7);
  EXPECT_EQ(host::ToInt64("-7.9"), -7);
  EXPECT_EQ(host::ToInt64("31411059800625"), 31411059800625);
}

// The checked conversion every reply number takes on its way to an integer:
// the edges of each type, and values no integer holds.
TEST(NumberText, IntegerOfCutsTowardZeroWithinRangeAndRefusesTheRest) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const double two63 = 9223372036854775808.0;
  EXPECT_EQ(host::IntegerOf<int>(2.9), 2);
  EXPECT_EQ(host::IntegerOf<int>(-2.9), -2);
  EXPECT_EQ(host::IntegerOf<int>(2147483647.0), 2147483647);
  // The range applies after the cut: this value is above the int maximum but truncates to it.
  EXPECT_EQ(host::IntegerOf<int>(2147483647.9), 2147483647);
  EXPECT_EQ(host::IntegerOf<int>(-2147483648.0), -2147483647 - 1);
  EXPECT_EQ(host::IntegerOf<int64_t>(-two63), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(host::IntegerOf<size_t>(-0.5), 0u);
  for (double v : {2147483648.0, -2147483649.0, 3e124, -3e124, inf, -inf, nan})
    EXPECT_FALSE(host::IntegerOf<int>(v)) << v;
  // The int64_t maximum rounds up to 2^63 as a double, so that bound itself must be refused.
  for (double v : {two63, -two63 * 2, 1e34, inf, nan}) EXPECT_FALSE(host::IntegerOf<int64_t>(v)) << v;
  EXPECT_FALSE(host::IntegerOf<size_t>(-1.0));
  EXPECT_FALSE(host::IntegerOf<uint64_t>(two63 * 2));
  // The lenient text reader takes the same road: out of range reads as 0.
  EXPECT_EQ(host::ToInt64("99999999999999999999999999999999999"), 0);
  EXPECT_EQ(host::ToInt64("3e124"), 0);
}
