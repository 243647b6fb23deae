/*
 * Pins the text layer of requests and replies: values are percent-encoded and joined into a query
 * in the order given, and a reply is split into message id and data at its first bar. Each test
 * compares exact text and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/NetText.h"

namespace {

TEST(PercentEncode, PerUtf8Byte) {
  struct Case {
    const char* value;
    const char* encoded;
  };
  // Encoding works byte by byte, so each of these Chinese characters becomes three escapes, and a
  // lone 0xFF that is not valid UTF-8 is still encoded.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"1;2;3", "1%3B2%3B3"},
      {"a b", "a%20b"},
      {"+&=%", "%2B%26%3D%25"},
      {"魔王", "%E9%AD%94%E7%8E%8B"},
      {"/?#", "%2F%3F%23"},
      {"\xff", "%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::PercentEncode(c.value), c.encoded) << c.value;
}

TEST(BuildQuery, OrderedPairsWithEncodedValues) {
  EXPECT_EQ(game::BuildQuery({}), "");
  EXPECT_EQ(game::BuildQuery({{"userID", "1001"}}), "userID=1001");
  EXPECT_EQ(game::BuildQuery({{"name", "魔王 ~;"}, {"userID", "7"}, {"code", ""}}),
            "name=%E9%AD%94%E7%8E%8B%20~%3B&userID=7&code=");
}

TEST(QueryBuilder, NumbersInShortestDecimalForm) {
  game::QueryBuilder q;
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
  // one.
  q.Add("userID", int64_t{9007199254740993}).Add("num", 2.5).Add("count", 3).Add("s1", "1;2;3").Add("empty", "");
  EXPECT_EQ(q.Text(), "userID=9007199254740993&num=2.5&count=3&s1=1%3B2%3B3&empty=");
}

TEST(JoinFields, ListInsideOneValue) {
  const std::string ids[] = {"11", "12", "13"};
  EXPECT_EQ(game::JoinFields(ids, ';'), "11;12;13");
  EXPECT_EQ(game::JoinFields(std::span<const std::string>{}, ';'), "");
}

TEST(ReplySplit, MessageIdAndData) {
  struct Case {
    const char* reply;
    const char* msg;
    std::optional<std::string> data;
  };
  // A missing bar means no data at all, while "7|" carries data that is empty.
  const Case cases[] = {
      {"7|{\"result\":\"200\"}", "7", "{\"result\":\"200\"}"},
      {"7", "7", std::nullopt},
      {"7|", "7", ""},
      {"", "", std::nullopt},
      {"|{}", "", "{}"},
      {"40|{\"t\":\"a|b\"}", "40", "{\"t\":\"a|b\"}"},  // only the first "|" splits
      {"07|{}", "07", "{}"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::GetNetMsg(c.reply), c.msg) << c.reply;
    auto d = game::GetNetData(c.reply);
    ASSERT_EQ(d.has_value(), c.data.has_value()) << c.reply;
    if (d) {
      EXPECT_EQ(*d, *c.data) << c.reply;
    }
  }
}

}  // namespace
