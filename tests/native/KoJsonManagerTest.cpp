#include <gtest/gtest.h>

#include "host/Log.h"
#include "host/native/KoJsonManager.h"

using namespace host;

TEST(KoJsonManager, BrokenOrAbsentTextGivesNothing) {
  Log log;
  KoJsonManager json(&log);
  const char* bad[] = {"", "   ", "{", "{\"a\":}", "[1,2", "{\"a\":1} x", "nul", "{\"a\":\"\xff\"}", "{'a':1}",
                       "123", "\"text\""};
  for (const char* t : bad) EXPECT_FALSE(json.ToObject(t)) << t;
  EXPECT_FALSE(json.ToObject(std::optional<std::string>()));
  EXPECT_TRUE(log.Contains("not JSON"));
  // Nesting beyond the limit is refused instead of exhausting the stack.
  std::string deep(100000, '[');
  EXPECT_FALSE(json.ToObject(deep + std::string(100000, ']')));
}

TEST(KoJsonManager, ValuesAsTextKeepLexemes) {
  KoJsonManager json;
  auto root = json.ToObject(
      R"({"result":"200","id":1234567890123456789,"big":123456789012345678901234,"neg":-7,)"
      R"("price":2.50,"exp":1e3,"ok":true,"no":false,"nil":null,"name":"魔王\n\"x\"",)"
      R"("obj":{"b":1,"a":[1,"2",null]},"empty":""})");
  ASSERT_TRUE(root);
  struct Case {
    const char* key;
    std::optional<std::string> text;
  } cases[] = {
      {"result", "200"},
      {"id", "1234567890123456789"},
      {"big", "123456789012345678901234"},
      {"neg", "-7"},
      {"price", "2.50"},
      {"exp", "1e3"},
      {"ok", "true"},
      {"no", "false"},
      {"nil", std::nullopt},
      {"missing", std::nullopt},
      {"name", "魔王\n\"x\""},
      {"obj", R"({"b":1,"a":[1,"2",null]})"},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(json.GetJsonRootString(*root, c.key), c.text) << c.key;
}

TEST(KoJsonManager, MapsKeepTextOrderAndArraysIndexFromZero) {
  KoJsonManager json;
  auto root = json.ToObject(R"({"z":1,"a":{"3":"c","1":"a","2":"b","1":"again"},"list":[{"k":"v"},"s",7,[1]]})");
  ASSERT_TRUE(root);
  auto child = json.GetJsonRootData(*root, "a");
  ASSERT_TRUE(child);
  JsonMap map = json.GetJsonMap(child);
  EXPECT_EQ(map.Keys(), (std::vector<std::string>{"3", "1", "2"}));  // text order, repeated key folded
  EXPECT_EQ(*map.Find("1"), "again");
  EXPECT_FALSE(json.GetJsonRootData(*root, "z"));  // a scalar is no child

  auto list = json.GetJsonRootData(root, "list");
  EXPECT_EQ(json.GetCount(list), 4u);
  auto item = json.GetJsonMapItem(list, 0);
  ASSERT_TRUE(item);
  EXPECT_EQ(json.GetJsonRootString(item, "k"), "v");
  EXPECT_FALSE(json.GetJsonMapItem(list, 1));  // a text item is no object
  EXPECT_EQ(json.GetJsonString(list, 1, ""), "s");
  EXPECT_EQ(json.GetJsonString(list, 2, ""), "7");
  EXPECT_EQ(json.GetJsonString(list, 3, ""), "[1]");
  EXPECT_EQ(json.GetJsonString(list, 4, "dflt"), "dflt");
  EXPECT_EQ(json.GetJsonString(list, -1, "dflt"), "dflt");
  EXPECT_FALSE(json.GetJsonMapItem(std::optional<JsonNode>(), 0));
}

TEST(KoJsonManager, LargeMapFoldsRepeatedKeysInPlace) {
  KoJsonManager json;
  std::string text = "{";
  for (int i = 0; i < 100; ++i) text += "\"" + std::to_string(1000 - i) + "\":" + std::to_string(i) + ",";
  text += "\"1000\":\"last\"}";
  JsonMap map = json.GetJsonMap(json.ToObject(text));
  ASSERT_EQ(map.Count(), 100u);
  EXPECT_EQ(map.Entries()[0].first, "1000");
  EXPECT_EQ(map.Entries()[0].second, "last");
  EXPECT_EQ(map.Entries()[99].first, "901");
}
