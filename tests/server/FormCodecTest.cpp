/*
 * Pins the form encoding of request bodies: PercentEncode and PercentDecode must undo each other
 * byte by byte, and ParseForm must split a body into decoded pairs or refuse it whole.
 */
#include "server/FormCodec.h"

#include <gtest/gtest.h>

namespace {

using server::FormPairs;

TEST(FormCodecTest, EncodesEveryByteButTheUnreservedOnesInUpperCaseHex) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"1;2;3", "1%3B2%3B3"},
      {"a b+c", "a%20b%2Bc"},
      {"&=%", "%26%3D%25"},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"魔王", "%E9%AD%94%E7%8E%8B"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(server::PercentEncode(c.in), c.out) << c.in;
    EXPECT_EQ(server::PercentDecode(c.out), c.in) << c.out;
  }
  EXPECT_EQ(server::PercentDecode("%e9%ad%94"), "魔");  // lower-case hex is read too
  EXPECT_EQ(server::PercentDecode("a+b"), "a+b");       // '+' is a plus, not a space
}

TEST(FormCodecTest, ParsesPairsInOrderAndRejectsMalformedBodies) {
  EXPECT_EQ(server::ParseForm("userID=7&s1=1%3B2&s2="), (FormPairs{{"userID", "7"}, {"s1", "1;2"}, {"s2", ""}}));
  EXPECT_EQ(server::ParseForm("&guide=400"), (FormPairs{{"guide", "400"}}));  // marker after an empty query
  EXPECT_EQ(server::ParseForm(""), FormPairs{});
  EXPECT_EQ(server::ParseForm("a=1&a=2"), (FormPairs{{"a", "1"}, {"a", "2"}}));
  // A cut or non-hex escape, a pair without '=' and an empty name each sink the whole body, even
  // after a good pair such as a=1; an empty body, by contrast, is valid and gives no pairs.
  for (const char* bad : {"a=%", "a=%4", "a=%G0", "a=1&b", "=1", "a=1&%ZZ=2"})
    EXPECT_FALSE(server::ParseForm(bad).has_value()) << bad;
}

}  // namespace
