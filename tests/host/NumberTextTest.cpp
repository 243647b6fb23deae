#include <gtest/gtest.h>

#include "host/NumberText.h"

TEST(NumberText, ShortestDecimalForm) {
  struct Case { double v; const char* text; };
  const Case cases[] = {
      {0, "0"}, {2.5, "2.5"}, {-3, "-3"}, {100, "100"}, {0.1 + 0.2, "0.3"},
      {31411059800625.0, "31411059800625"}, {1.0 / 3.0, "0.33333333333333"},
      {0.00001, "0.00001"}, {123456.78901234567, "123456.78901235"}, {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::NumberText(c.v), c.text) << c.v;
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
