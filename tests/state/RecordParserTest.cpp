/*
 * Pins how semicolon-separated texts become section, player and monster records, how a Value reads
 * as number or text, and what a full load puts into the store. Parsing is purely positional and
 * drops blank fields first, so a gap shifts the later fields forward, and nothing is checked for
 * range at that stage. Range checks come with LoadPlayerState and the grant calls: a bad monster
 * or item stack is left out and logged, while a bad player record fails the load. The BoundsTest
 * cases start from one good state and spoil a single field at a time, so a refusal can be traced
 * to that field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/functions.h"
#include "Logic/GameDataManager.h"
#include "tests/state/StateFixture.h"

namespace {

using game::GameDataManager;
using game::SectionInfo;
using game::UserGameData;
using game::UserMonster;
using game::Value;

// Expected fields in record order; nullptr marks an absent field.
using Expect = std::vector<const char*>;

// Compares a parsed record field by field. A present field has to be text as well as equal, so a
// parser that turned "35" into a number would fail here although its text() reads the same.
template <class Record>
void ExpectFields(const Record& r, const Expect& want, const std::string& label) {
  // The size check comes first because the loop indexes the list of expected fields up to
  // Record::kSize. A failed ASSERT leaves this helper but not the calling test, so the caller's
  // remaining cases still run.
  ASSERT_EQ(want.size(), Record::kSize) << label;
  for (size_t i = 0; i < Record::kSize; ++i) {
    if (want[i] == nullptr) {
      EXPECT_FALSE(r[i].present()) << label << " field " << Record::KeyOf(i);
    } else {
      EXPECT_TRUE(r[i].isText()) << label << " field " << Record::KeyOf(i);
      EXPECT_EQ(r[i].text(), want[i]) << label << " field " << Record::KeyOf(i);
    }
  }
}

TEST(RecordParser, SectionFieldsByPositionAfterDroppingBlanks) {
  struct Case {
    const char* label;
    const char* text;
    Expect want;
  };
  // The shift can be traced in the blank chat server case: seven positions with one blank leave
  // six parts, so the last field, which the flag fills in the full case, ends up absent.
  const Case cases[] = {
      {"full", "3;三区;1;chat;http://s3:8080/quarnel;2016-05-01;0",
       {"3", "三区", "1", "chat", "http://s3:8080/quarnel", "2016-05-01", "0"}},
      // A blank chat server moves the date into AppServer and the flag into SectionDate.
      {"blank chat server", "3;三区;1;;http://s3;2016-05-01;0",
       {"3", "三区", "1", "http://s3", "2016-05-01", "0", nullptr}},
      {"short", "7;七区", {"7", "七区", nullptr, nullptr, nullptr, nullptr, nullptr}},
      {"empty", "", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
      {"only separators", ";;;", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
      {"surplus ignored", "1;a;2;c;d;e;f;extra;more", {"1", "a", "2", "c", "d", "e", "f"}},
  };
  for (const Case& c : cases) ExpectFields(*GameDataManager::GetSectionInfo(c.text), c.want, c.label);
}

TEST(RecordParser, PlayerRecordShiftsAndShortRecords) {
  // Twenty fields. The last one begins with a comma and keeps it, since commas do not split a
  // record.
  const std::string full = "魔王;5;1200;100;5000;30;10;2;9;1;60;50;20;3;100;60;7;3;7;,1,3";
  auto r = GameDataManager::GetGameData(full);
  EXPECT_EQ((*r)[UserGameData::NickName].text(), "魔王");
  EXPECT_EQ((*r)[UserGameData::Gold].text(), "1200");
  EXPECT_EQ((*r)[UserGameData::DiscountInfo].text(), ",1,3");

  // 19 fields: DiscountInfo absent.
  auto nineteen = GameDataManager::GetGameData("魔王;5;1200;100;5000;30;10;2;9;1;60;50;20;3;100;60;7;3;7");
  EXPECT_EQ((*nineteen)[UserGameData::PvpPoint].text(), "7");
  EXPECT_FALSE((*nineteen)[UserGameData::DiscountInfo].present());

  // Blank ContinousLogin: Gold moves into ContinousLogin, everything later one place forward.
  auto shifted = GameDataManager::GetGameData("魔王;;1200;100;5000;30;10;2;9;1;60;50;20;3;100;60;7;3;7;,1,3");
  EXPECT_EQ((*shifted)[UserGameData::ContinousLogin].text(), "1200");
  EXPECT_EQ((*shifted)[UserGameData::Gold].text(), "100");
  EXPECT_EQ((*shifted)[UserGameData::PvpPoint].text(), ",1,3");
  EXPECT_FALSE((*shifted)[UserGameData::DiscountInfo].present());
}

TEST(RecordParser, MonsterFieldsStayTextIncludingNonNumeric) {
  struct Case {
    const char* label;
    const char* text;
    Expect want;
  };
  const Case cases[] = {
      {"full", "35;10067;12;3;0;2;5;0;0;0;15;8;0",
       {"35", "10067", "12", "3", "0", "2", "5", "0", "0", "0", "15", "8", "0"}},
      // Blank Attack: Defend moves into Attack and Critcal is absent.
      {"blank attack", "35;10067;12;3;0;2;5;0;0;;15;8;4",
       {"35", "10067", "12", "3", "0", "2", "5", "0", "0", "15", "8", "4", nullptr}},
      {"non-numeric kept as text", "x9;abc;1", {"x9", "abc", "1", nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr}},
  };
  for (const Case& c : cases) ExpectFields(*GameDataManager::GetUserMonster(c.text), c.want, c.label);
}

TEST(Value, ReadersAcceptTextAndNumbersAlike) {
  struct Case {
    Value v;
    double num;
    int64_t i64;
    const char* text;
  };
  // Text is read up to the first character that is no part of a number: "12abc" gives 12 and "abc"
  // gives 0. i64() drops the fraction, so 2.5 gives 2, and an absent value reads as 0 and as empty
  // text.
  const Case cases[] = {
      {Value("35"), 35, 35, "35"},
      {Value(int64_t{35}), 35, 35, "35"},
      {Value(2.5), 2.5, 2, "2.5"},
      {Value("abc"), 0, 0, "abc"},
      {Value("12abc"), 12, 12, "12abc"},
      {Value(int64_t{31411059800625}), 31411059800625.0, 31411059800625, "31411059800625"},
      {Value(), 0, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.num(), c.num) << c.text;
    EXPECT_EQ(c.v.i64(), c.i64) << c.text;
    EXPECT_EQ(c.v.text(), c.text);
  }
  // Equality goes by number and not by spelling, so "35.0" matches 35. The id pair further down
  // differs by 1 just above 2^53, where a comparison through double would call the two equal.
  EXPECT_TRUE(Value("35").NumEquals(Value(35)));
  EXPECT_TRUE(Value("35.0").NumEquals(Value(35)));
  EXPECT_FALSE(Value("35").NumEquals(Value(36)));
  // 64-bit ids keep every digit when compared.
  EXPECT_FALSE(Value("9007199254740993").NumEquals(Value(int64_t{9007199254740992})));
  // A whole sum is written without a decimal point, "1700" and not "1700.0", whether the operands
  // came as text or as numbers.
  EXPECT_EQ(game::AddNumbers(Value("1200"), Value(500)).text(), "1700");
  EXPECT_EQ(game::AddNumbers(Value("1.5"), Value(1)).text(), "2.5");
}

class LoadTest : public state_test::StateTest {};

TEST_F(LoadTest, FillsEveryAttributeOfTheSectionEntry) {
  game::PlayerStateLoad load;
  load.game = "魔王;1;1200";
  // The squad chosen here is the empty one, so the check on GetCurEmbattle shows that the name
  // decides and that an empty squad is not passed over for s1.
  load.squadDefault = "s2";
  load.s1 = "7;9";
  load.s2 = "";
  load.idleChapter = "1";
  load.idleWarId = "112";
  load.idleTime = "20160501";
  load.idleFirst = "0";
  // Given as text although its neighbour runj is a number; after the load IdleRun has to be a
  // number, whereas WarID stays readable as the text "112".
  load.run = Value("30");
  load.runj = Value(12);
  // The middle record holds nothing but separators, so no field is left after blanks are dropped
  // and it has no UCID to be filed under.
  load.role = {"7;10067;1;1;0;1;0;0;0;0;0;0;0", ";;", "9;12001;3;1;0;1;0;1;4901;0;0;0;0"};
  load.chapter = {{"1", "1;0"}, {"2", "211;0"}};
  load.skill = "0;4901";
  load.expbook = {{"1001", Value("4")}};
  load.gallery = "10067;;12001";
  // The first id has 18 digits, more than a double can hold exactly. The expected lists are
  // strings, so a detour through floating point would show up as changed digits.
  load.orderID = "900719925474099312;17";
  load.chgConfID = "3;5";
  store_.LoadPlayerState(load);

  EXPECT_EQ(store_.Monsters()->size(), 2u);  // the record without a UCID is left out, and logged
  EXPECT_TRUE(log_.Contains("without a UCID"));
  EXPECT_EQ(store_.MonsterDic()->count(9), 1u);
  EXPECT_TRUE(store_.Embattle()->s2.empty());
  // Compares addresses: the current squad is the store's own list and not a copy, so a change made
  // through Embattle() shows in it.
  EXPECT_EQ(store_.GetCurEmbattle(), &store_.Embattle()->s2);
  auto idle = store_.IdlePoint();
  EXPECT_TRUE((*idle)[game::CurIdlePonit::IdleRun].isNumber());
  EXPECT_EQ((*idle)[game::CurIdlePonit::IdleRun].i64(), 30);
  EXPECT_EQ((*idle)[game::CurIdlePonit::WarID].text(), "112");
  auto chapters = store_.Chapters();
  ASSERT_EQ(chapters->size(), 2u);
  EXPECT_EQ((*chapters->back())[game::ChapterEntry::Easy].text(), "211");
  EXPECT_EQ((*chapters->back())[game::ChapterEntry::NormalAndHard].text(), "0");
  auto relics = store_.Items(game::ItemListKind::LeaderSkill);
  // The leading 0 in "0;4901" stands for no relic and yields no entry; a real id becomes a stack
  // with a count of 1.
  ASSERT_EQ(relics->size(), 1u);
  EXPECT_EQ((*relics)[0]->key.text(), "4901");
  EXPECT_EQ((*relics)[0]->value.num(), 1);
  EXPECT_TRUE((*store_.Items(game::ItemListKind::ExpBook))[0]->value.isNumber());
  EXPECT_EQ(store_.Gallery()->size(), 2u);
  auto orders = store_.GetPendingOrders();
  EXPECT_EQ(orders.orderIds, (std::vector<std::string>{"900719925474099312", "17"}));
  EXPECT_EQ(orders.chargeIds, (std::vector<std::string>{"3", "5"}));
}

// No role list is given at all, yet the roster and its index by id must exist and be empty, since
// both pointers are dereferenced here without a check.
TEST_F(LoadTest, SkillZeroAloneGivesNoRelicsAndEmptyRoleGivesEmptyRoster) {
  game::PlayerStateLoad load;
  load.skill = "0";
  load.chapter = {{"1", "111;0"}};
  store_.LoadPlayerState(load);
  EXPECT_TRUE(store_.Items(game::ItemListKind::LeaderSkill)->empty());
  EXPECT_TRUE(store_.Monsters()->empty());
  EXPECT_TRUE(store_.MonsterDic()->empty());
}

}  // namespace

namespace {

// ---- fields out of range are refused ----

class BoundsTest : public state_test::StateTest {
 protected:
  // All twenty fields are filled. That matters to Game(), which splits this text and replaces by
  // index: a blank would be dropped and every later index would point at the wrong field.
  static constexpr const char* kGame = "魔王;1;1200;100;5000;30;10;0;1;0;0;50;20;0;100;60;0;3;7;,1";
  // A good monster with field k (0-based) replaced.
  static std::string Monster(size_t k, const std::string& v) {
    // UCID 7 differs from the 1 that Base() uses, so the spoiled record cannot collide with the
    // good one and its presence can be checked by id.
    std::vector<std::string> f = {"7", "10067", "12", "3", "1", "2", "5", "0", "0", "10", "5", "2", "1"};
    f[k] = v;
    std::string out;
    for (const auto& x : f) out += (out.empty() ? "" : ";") + x;
    return out;
  }
  static std::string Game(size_t k, const std::string& v) {
    std::vector<std::string> f = game::FormatTab(kGame, ';');
    f[k] = v;
    std::string out;
    for (const auto& x : f) out += (out.empty() ? "" : ";") + x;
    return out;
  }
  // A state that loads without complaint. Tests change one member of the returned copy, so the
  // cases do not affect each other.
  game::PlayerStateLoad Base() {
    game::PlayerStateLoad load;
    load.game = kGame;
    load.chapter = {{"1", "111;0"}};
    load.role = {Monster(0, "1")};
    return load;
  }
};

TEST_F(BoundsTest, MonsterFieldsOutOfRangeSkipTheRecord) {
  using M = game::UserMonster;
  struct Case {
    size_t field;
    const char* value;
    bool kept;
  } cases[] = {
      {M::MonsterClass, "1000000000000000000", false}, {M::MonsterClass, "11", false},
      {M::MonsterClass, "0", false},                   {M::MonsterClass, "2.5", false},
      {M::MonsterClass, "10", true},                   {M::MonsterLevel, "31", false},
      {M::MonsterLevel, "0", false},                   {M::MonsterLevel, "30", true},
      {M::WakeUpLevel, "2", false},                    {M::BreakUp, "10", false},
      {M::BreakUp, "9", true},                         {M::StrongLevel, "31", false},
      {M::StrongLevel, "-1", false},                   {M::IsLeader, "7", false},
      {M::MonsterID, "4000000000", false},             {M::LeaderSkillID, "1e300", false},
      {M::Attack, "-5", false},                        {M::Critcal, "5e9", false},
      {M::Attack, "12.5", true},
  };
  for (const Case& c : cases) {
    const std::string text = Monster(c.field, c.value);
    SCOPED_TRACE(text);
    // Without clearing, a message from an earlier case could satisfy the Contains check of this
    // one.
    log_.Clear();
    game::PlayerStateLoad load = Base();
    load.role.push_back(text);
    // A refused monster does not fail the load. The good record from Base() remains, so the roster
    // holds 1 monster, or 2 if the tested one is kept.
    EXPECT_TRUE(store_.LoadPlayerState(load));
    EXPECT_EQ(store_.Monsters()->size(), c.kept ? 2u : 1u);
    EXPECT_EQ(store_.MonsterDic()->count(7), c.kept ? 1u : 0u);
    if (!c.kept) {
      EXPECT_TRUE(log_.Contains("monster record with " + std::string(M::KeyOf(c.field)) + " " + c.value +
                                " outside"));
      // A grant of the same record is refused the same way.
      EXPECT_EQ(store_.AddUserMonster(text), nullptr);
      EXPECT_EQ(store_.MonsterDic()->count(7), 0u);
    }
  }
  // The leader's strengthening stops lower than a monster's.
  game::PlayerStateLoad load = Base();
  // Both are leaders and differ in strengthening alone: 12 is refused and 11 kept, though an
  // ordinary monster may go up to 30.
  load.role = {"1;12001;5;2;0;1;12;1;4901;0;0;0;0", "2;12001;5;2;0;1;11;1;4901;0;0;0;0"};
  store_.LoadPlayerState(load);
  EXPECT_EQ(store_.MonsterDic()->count(1), 0u);
  EXPECT_EQ(store_.MonsterDic()->count(2), 1u);
}

TEST_F(BoundsTest, PlayerRecordOutOfRangeLeavesNoPlayerRecord) {
  using G = game::UserGameData;
  struct Case {
    size_t field;
    const char* value;
  } cases[] = {
      {G::Gold, "1e300"},          {G::Experience, "9007199254740993"}, {G::Diamond, "-1e17"},
      {G::BackPackLimit, "-1"},    {G::HeroLimit, "4000000000"},        {G::GetEggByGoldNum, "1.5"},
      {G::LearningPhase, "99999999999"},
  };
  for (const Case& c : cases) {
    const std::string text = Game(c.field, c.value);
    SCOPED_TRACE(text);
    game::PlayerStateLoad good = Base();
    // A good load comes first so that there is a previous player record. Otherwise the null check
    // after the bad load would also pass if the store merely kept what it had.
    ASSERT_TRUE(store_.LoadPlayerState(good));
    ASSERT_NE(store_.UserData(), nullptr);
    game::PlayerStateLoad bad = Base();
    bad.game = text;
    EXPECT_FALSE(store_.LoadPlayerState(bad));
    EXPECT_EQ(store_.UserData(), nullptr) << "neither the bad record nor the previous one";
    EXPECT_TRUE(log_.Contains("player record with " + std::string(G::KeyOf(c.field)) + " " + c.value));
  }
  // Negative and fractional resources are the client's own forms too: kept.
  game::PlayerStateLoad load = Base();
  load.game = Game(G::SoulNum, "-10");
  EXPECT_TRUE(store_.LoadPlayerState(load));
  load.game = Game(G::Diamond, "2.5");
  EXPECT_TRUE(store_.LoadPlayerState(load));
  EXPECT_EQ((*store_.UserData())[G::Diamond].text(), "2.5");
}

TEST_F(BoundsTest, ItemStacksOutOfRangeAreSkipped) {
  game::PlayerStateLoad load = Base();
  // Counts must be whole numbers from 0 to 2147483647. Each list is checked entry by entry, so
  // item 1002 survives beside the refused 1001, and the load as a whole still succeeds.
  load.expbook = {{"1001", Value("4000000000")}, {"1002", Value("3")}};
  load.goldbook = {{"2001", Value("-1")}, {"2002", Value("1.5")}};
  load.stone = {{"99999999999", Value("1")}, {"4001", Value("2147483647")}};
  load.skill = "4901;1e20";
  EXPECT_TRUE(store_.LoadPlayerState(load));
  EXPECT_EQ(store_.Items(game::ItemListKind::ExpBook)->size(), 1u);
  EXPECT_EQ(store_.GetGameItem(Value(1002)), 3);
  EXPECT_TRUE(store_.Items(game::ItemListKind::GoldBook)->empty());
  EXPECT_EQ(store_.GetGameItem(Value(4001)), 2147483647);
  EXPECT_EQ(store_.Items(game::ItemListKind::Stone)->size(), 1u);
  EXPECT_EQ(store_.Items(game::ItemListKind::LeaderSkill)->size(), 1u);
  EXPECT_TRUE(log_.Contains("item stack of \"expbook\" with count 4000000000 of item 1001 outside 0..2147483647"));
  EXPECT_TRUE(log_.Contains("item stack of \"stone\" with item id 99999999999"));
  EXPECT_TRUE(log_.Contains("relic of \"skill\" with item id 1e20"));

  // A grant that would pass the most a stack holds leaves the stack as it was.
  store_.SetGameItem(Value(4001), Value(1));
  EXPECT_EQ(store_.GetGameItem(Value(4001)), 2147483647);
  store_.SetGameItem(Value(4003), Value(4e9));
  EXPECT_EQ(store_.GetGameItem(Value(4003)), 0);
}

}  // namespace
