// Reading the fight reply into its records, and the position table.
#include <gtest/gtest.h>

#include "Logic/BattleRecord.h"
#include "Logic/GameNetManager.h"
#include "tests/battle/BattleFixture.h"

namespace {

using game::BattleFight;
using game::BattleInfo;
using game::BuffList;

// GetNetData first splits the reply text, and the reader runs only if that gave data. If it did
// not, ok is false and the error text stays empty, so the faults named in the cases below have to
// come from the reader itself.
BattleFight Read(std::string_view replyText, bool* ok = nullptr, std::string* why = nullptr) {
  auto data = game::GetNetData(replyText);
  // One reader serves every call in this program, so a read must not depend on what an earlier
  // reply left in it.
  static game::BattleReplyReader reader;
  BattleFight f;
  std::string error;
  const bool r = data && reader.Read(*data, &f, &error);
  if (ok) *ok = r;
  if (why) *why = error;
  return f;
}

TEST(BattleRecord, RecordedStageFightReadsEverySideActionAndBuffInServerOrder) {
  bool ok = false;
  const BattleFight f = Read(battle_test::RecordedStageFight(), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(f.AllyInitAttribute[game::BattleSideStats::name].text(), "魔王小明");
  EXPECT_EQ(f.AllyInitAttribute[game::BattleSideStats::maxhp].text(), "5200");
  EXPECT_EQ(f.EnemyInitAttribute[game::BattleSideStats::ap].text(), "900");
  // The same side record answers both to a position constant and to the server's key name.
  EXPECT_EQ(*f.EnemyInitAttribute.Find("critical"), game::Value("7"));
  EXPECT_EQ(f.GetBattleTab(game::ALLY), (std::vector<std::string>{"12001", "10001", "10075", "10150", "10071"}));
  EXPECT_EQ(f.GetBattleTab(game::ENEMY), (std::vector<std::string>{"10150", "10150", "10071", "10099"}));
  // The three tables run in step: entry i of each buff table belongs to action i. The sizes are
  // asserted because the checks below index up to 6.
  ASSERT_EQ(f.BattleTab.size(), 7u);
  ASSERT_EQ(f.A_BuffTab.size(), 7u);
  ASSERT_EQ(f.B_BuffTab.size(), 7u);

  // All sixteen fields by position.
  const BattleInfo& a = f.BattleTab[2];
  const char* expect[16] = {"0", "1", "1471", "520", "4800", "6893", "3", "0", "0", "0", "0", "10", "0", "0", "0", "0"};
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(a[i].text(), expect[i]) << game::BattleInfo::KeyOf(i);
  EXPECT_TRUE(game::IsAllyAction(f.BattleTab[0]));
  EXPECT_FALSE(game::IsAllyAction(f.BattleTab[1]));
  EXPECT_EQ(*f.BattleTab[4].Find("ap"), game::Value("720"));

  // Buff maps keep the server's key order ("12" before "10", "10" before "6", "6" before "10").
  EXPECT_EQ(f.A_BuffTab[0], BuffList{});
  // Entries 4 and 6 of the A table hold the same two pairs in opposite order, so a table sorted by
  // key would lose the difference.
  EXPECT_EQ(f.B_BuffTab[1], (BuffList{{"12", "-520"}}));
  EXPECT_EQ(f.A_BuffTab[2], (BuffList{{"12", "-520"}, {"10", "260"}}));
  EXPECT_EQ(f.A_BuffTab[4], (BuffList{{"10", "260"}, {"6", "82"}}));
  EXPECT_EQ(f.A_BuffTab[6], (BuffList{{"6", "82"}, {"10", "260"}}));
  EXPECT_EQ(f.B_BuffTab[6], (BuffList{{"18", "0"}}));
  EXPECT_EQ(f.BattleResult, game::BATTLEWIN);
}

TEST(BattleRecord, UnplayableFightsAreRefusedWithTheirFaultNamed) {
  // Both sides are valid here, with six matrix fields and one role, so each case below fails only
  // through the part it changes.
  const std::string I = R"("I":{"matrix":"a;1;1;1;1;1","roles":"1"})";
  const std::string He = R"("He":{"matrix":"b;1;1;1;1;1","roles":"2"})";
  const std::string ok = R"({"data":"0;0;1;0;1;0;0;0;0;0;0;0;0;0;0;0","abuf":{},"bbuf":{}})";
  // Each fault is a fragment that the message has to contain. Actions are counted from one in
  // messages: the case with one good action and then a list as "abuf" names action 2.
  struct Case {
    std::string body, fault;
  } cases[] = {
      {"{" + He + R"(,"fight":{"resultCode":"0","rounds":[]}})", "no side object \"I\""},
      {"{" + I + R"(,"He":{"matrix":"b;1;;1;1","roles":"2"},"fight":{"resultCode":"0","rounds":[]}})", "fewer than six"},
      {"{" + I + "," + He + "}", "no \"fight\""},
      {"{" + I + "," + He + R"(,"fight":{"resultCode":"0","rounds":[{"data":"0;0;1;0;1;0;0;0;0;0;0;0;0;0;0"}]}})",
       "fewer than sixteen"},
      {"{" + I + "," + He + R"(,"fight":{"resultCode":"0","rounds":[)" + ok +
           R"(,{"data":"0;0;1;0;1;0;0;0;0;0;0;0;0;0;0;0","abuf":[1]}]}})",
       "action 2 has a buff map"},
      {"{" + I + "," + He + R"(,"fight":{"resultCode":"2","rounds":[]}})", "neither 0 nor 1"},
      {"{" + I + "," + He + R"(,"fight":{"rounds":[]}})", "neither 0 nor 1"},
      {"{" + I + "," + He + R"(,"fight":{"resultCode":"1","rounds":{}}})", "not a list"},
      {"{" + I + "," + He + R"(,"fight":{"resultCode":"1","rounds":[)", "no JSON"},
      {"[1]", "no JSON object"},
  };
  for (const auto& c : cases) {
    bool r = true;
    std::string why;
    const BattleFight f = Read("2|" + c.body, &r, &why);
    EXPECT_FALSE(r) << c.body;
    EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    // A refusal leaves no partial record. Even where a first action was sound, the table stays
    // empty and the result stays at -1, which is neither a win nor a loss.
    EXPECT_TRUE(f.BattleTab.empty());
    EXPECT_EQ(f.BattleResult, -1);
  }
  // No actions at all is a fight that goes straight to its result.
  bool r = false;
  const BattleFight f = Read("2|{" + I + "," + He + R"(,"fight":{"resultCode":"1","rounds":[]}})", &r);
  EXPECT_TRUE(r);
  EXPECT_TRUE(f.BattleTab.empty());
  EXPECT_EQ(f.BattleResult, game::BATTLELOSE);
}

TEST(BattleRecord, PositionTablePlacesALineUpFromTheCentreOutward) {
  const auto& rows = game::GetTeamTab();
  std::vector<int> all;
  // Flattened and sorted, the rows must give 1 to 20 in sequence, so no slot number in that range
  // is missing.
  for (const auto& r : rows) all.insert(all.end(), r.begin(), r.end());
  std::sort(all.begin(), all.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(all[static_cast<size_t>(i)], i + 1);

  using Row = std::vector<std::pair<int, std::string>>;
  // The n-th id takes slot n, whatever row the slot is in: "c" is third and lands in slot 3. Pairs
  // within a row need not ascend, so 3 stands before 2.
  const auto five = game::PlaceLineUp({"a", "b", "c", "d", "e"});
  EXPECT_EQ(five[0], (Row{{1, "a"}}));
  EXPECT_EQ(five[1], (Row{{3, "c"}, {2, "b"}}));
  EXPECT_EQ(five[2], (Row{{5, "e"}, {4, "d"}}));
  EXPECT_TRUE(five[3].empty());

  std::vector<std::string> many;
  // Twenty-three ids are three more than the table has slots for.
  for (int i = 1; i <= 23; ++i) many.push_back(std::to_string(i));
  const auto full = game::PlaceLineUp(many);
  size_t placed = 0;
  for (const auto& r : full) placed += r.size();
  EXPECT_EQ(placed, 20u);  // ids beyond the twentieth have no slot
  // The fourth row begins with slot 19, not with its lowest number.
  EXPECT_EQ(full[3].front(), (std::pair<int, std::string>{19, "19"}));
}

}  // namespace
