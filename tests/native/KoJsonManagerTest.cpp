/*
 * Checks the JSON reader through ToObject and ParseJson, and the accessors that read values out of
 * the parsed nodes. The tests parse a text, assert that a root came back before dereferencing it,
 * and then compare text, counts and key order. The final test needs no hand-written verdicts: it
 * takes nlohmann::json as the reference and compares acceptance on fixed and mutated texts.
 */
#include <gtest/gtest.h>

#include "host/Log.h"
#include <nlohmann/json.hpp>

#include "host/loop/RandomSource.h"
#include "host/native/KoJsonManager.h"

using namespace host;

TEST(KoJsonManager, BrokenOrAbsentTextGivesNothing) {
  Log log;
  KoJsonManager json(&log);
  // The last two entries are well-formed JSON whose root is a scalar, so ToObject has to look at
  // the kind of root as well as the syntax. The \xff entry has valid structure, but that byte can
  // never occur in UTF-8.
  const char* bad[] = {"", "   ", "{", "{\"a\":}", "[1,2", "{\"a\":1} x", "nul", "{\"a\":\"\xff\"}", "{'a':1}",
                       "123", "\"text\""};
  for (const char* t : bad) EXPECT_FALSE(json.ToObject(t)) << t;
  EXPECT_FALSE(json.ToObject(std::optional<std::string>()));
  EXPECT_TRUE(log.Contains("not JSON"));
  // Nesting beyond the limit is refused instead of exhausting the stack.
  std::string deep(100000, '[');
  // The brackets balance, so depth is the only reason left to refuse this text.
  EXPECT_FALSE(json.ToObject(deep + std::string(100000, ']')));
}

TEST(KoJsonManager, EscapesDecodeToTheirUtf8Bytes) {
  KoJsonManager json;
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {
      {R"({"a":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},  // a surrogate pair is one 4-byte character
      {R"({"a":"\uD83D\uDE00"})", "\xF0\x9F\x98\x80"},
      {R"({"a":"\u00e9\u9b54"})", "\xC3\xA9\xE9\xAD\x94"},
      {R"({"a":"x\u0041\n"})", "xA\n"},
  };
  for (const Case& c : cases) {
    auto root = json.ToObject(c.text);
    ASSERT_TRUE(root) << c.text;
    EXPECT_EQ(json.GetJsonRootString(*root, "a"), std::string(c.bytes)) << c.text;
  }
}

TEST(KoJsonManager, ValuesAsTextKeepLexemes) {
  KoJsonManager json;
  // The numbers are picked to expose any conversion on the way: "big" does not fit 64 bits, "id"
  // would lose digits in a double, and 2.50 and 1e3 would come back spelled differently after a
  // round trip through a number type.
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
  // The comparison is between optionals, so a null or missing key (no value) stays distinct from a
  // key that holds an empty text.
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
  // The repeated key keeps the position of its first appearance but takes the value of its last,
  // so "a" is gone.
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
  // A nested container read as a string comes back as its own JSON text.
  EXPECT_EQ(json.GetJsonString(list, 3, ""), "[1]");
  // Index 4 is one past the last of the four items and -1 lies below the first; both give the
  // caller's default.
  EXPECT_EQ(json.GetJsonString(list, 4, "dflt"), "dflt");
  EXPECT_EQ(json.GetJsonString(list, -1, "dflt"), "dflt");
  EXPECT_FALSE(json.GetJsonMapItem(std::optional<JsonNode>(), 0));
}

TEST(KoJsonManager, LargeMapFoldsRepeatedKeysInPlace) {
  KoJsonManager json;
  std::string text = "{";
  // Writes the keys 1000 down to 901 with the values 0 to 99. The comma after 901 is completed by
  // the repeated "1000" added next, which must update entry 0 with 99 entries behind it and leave
  // the count at 100.
  for (int i = 0; i < 100; ++i) text += "\"" + std::to_string(1000 - i) + "\":" + std::to_string(i) + ",";
  text += "\"1000\":\"last\"}";
  JsonMap map = json.GetJsonMap(json.ToObject(text));
  ASSERT_EQ(map.Count(), 100u);
  EXPECT_EQ(map.Entries()[0].first, "1000");
  EXPECT_EQ(map.Entries()[0].second, "last");
  EXPECT_EQ(map.Entries()[99].first, "901");
}

// The reader must accept exactly the texts a reference parser accepts: a
// table of edge cases, then deterministic byte mutations of a real reply.
TEST(KoJsonManager, AcceptsExactlyValidJson) {
  const char* cases[] = {
      "{}", "[]", " {\"a\" : [ ] } ", "{\"a\":-0}", "{\"a\":0.5e-3}", "{\"a\":01}", "{\"a\":1.}", "{\"a\":.5}",
      "{\"a\":-}", "{\"a\":1e}", "{\"a\":+1}", "{\"a\":\"\\u00e9\\ud83d\\ude00\"}", "{\"a\":\"\\ud83d\"}",
      "{\"a\":\"\\udc00\"}", "{\"a\":\"\\x\"}", "{\"a\":\"tab\there\"}", "{\"a\":\"\xed\xa0\x80\"}",
      "{\"a\":\"\xc0\xaf\"}", "{\"a\":\"\xf4\x90\x80\x80\"}", "{\"a\":\"\xe9\xad\x94\"}", "{\"a\":1,}", "[1,]",
      "{\"a\" 1}", "{a:1}", "[true,false,null]", "[tru]", "{\"a\":1}{}", "\xef\xbb\xbf{}",
  };
  for (const char* c : cases) {
    bool mine = ParseJson(c).has_value();
    EXPECT_EQ(mine, nlohmann::json::accept(c)) << c;
  }
  const std::string base =
      R"({"result":"200","list":[{"id":12345678901234567890,"n":"魔王","v":[1.5e3,-2,true,null]}],"m":{"x":"\u0041\n"}})";
  // The fixed seed makes each run produce the same mutations, so a failure can be reproduced.
  RandomSource rnd(99);
  const char alphabet[] = "{}[]\":,\\ 0123456789.eE+-tfnu\xe9\x80";
  for (int i = 0; i < 3000; ++i) {
    std::string t = base;
    int edits = 1 + static_cast<int>(rnd.Int(0, 3));
    for (int e = 0; e < edits; ++e) {
      size_t at = static_cast<size_t>(rnd.Int(0, static_cast<int64_t>(t.size())));
      char ch = alphabet[rnd.Int(0, sizeof alphabet - 1)];
      // Edits work on bytes, not characters, so they can cut a multi-byte character of the name in
      // half and test UTF-8 checking along with the grammar.
      switch (rnd.Int(0, 3)) {
        case 0: t[at] = ch; break;
        case 1: t.insert(at, 1, ch); break;
        default: t.erase(at, 1);
      }
    }
    bool mine = ParseJson(t).has_value();
    bool ref = nlohmann::json::accept(t);
    // The one tolerated difference: two digits inserted into 1.5e3 can give 1.5e993, which is
    // valid grammar but beyond a double, so the reference refuses it.
    if (mine && !ref) {
      // Numbers stay text here, so one too large for a double is still fine.
      std::string why;
      // If parse does not throw, why holds the dumped document, which lacks the overflow message,
      // and the check below fails.
      try {
        auto parsed = nlohmann::json::parse(t);
        why = parsed.dump();
      } catch (const std::exception& e) {
        why = e.what();
      }
      EXPECT_NE(why.find("number overflow"), std::string::npos) << t << " / " << why;
      continue;
    }
    ASSERT_EQ(mine, ref) << t;
  }
}
