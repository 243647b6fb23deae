#include <gtest/gtest.h>

#include "Logic/GameDataManager.h"
#include "tests/state/StateFixture.h"

namespace {

using game::Attribute;
using game::MonsterList;
using game::MonsterMap;
using game::UserMonster;
using game::Value;
namespace Key = game::GameAttributeName;

class StoreTest : public state_test::StateTest {};

TEST_F(StoreTest, UnsetKeysReadAsNothing) {
  EXPECT_EQ(store_.GetGameAttribute(Key::UserGameData), nullptr);
  EXPECT_EQ(store_.UserData(), nullptr);
  EXPECT_FALSE(store_.GetValue(Key::UserID).present());
  store_.SetGameAttribute(Key::UserID, Value("u42"));
  EXPECT_EQ(store_.GetValue(Key::UserID).text(), "u42");
  // A key holding another kind of value does not pretend to be a record.
  EXPECT_EQ(store_.GetShared<game::UserGameData>(Key::UserID), nullptr);
}

TEST_F(StoreTest, ListAndMapShareTheSameRecords) {
  LoadBasic({"35;10067;1;1;0;1;0;0;0;0;0;0;0", "36;20001;1;1;0;1;0;0;0;0;0;0;0"}, "35");
  auto list = store_.Monsters();
  auto dic = store_.MonsterDic();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].get(), dic->at(35).get());

  // A change made through the map is seen through the list and through a later read.
  (*dic->at(35))[UserMonster::MonsterLevel] = Value(20);
  EXPECT_EQ((*(*store_.Monsters())[0])[UserMonster::MonsterLevel].i64(), 20);

  // A screen that took the player record writes into the store itself.
  auto held = store_.UserData();
  store_.SetGold(Value(99));
  EXPECT_EQ((*held)[game::UserGameData::Gold].text(), "99");

  // The selected section is the same record the section list holds.
  auto sections = std::make_shared<game::SectionList>();
  sections->push_back(game::GameDataManager::GetSectionInfo("3;三区"));
  store_.SetGameAttribute(Key::Section, sections);
  store_.SetGameAttribute(Key::SelectServer, (*sections)[0]);
  EXPECT_EQ(store_.SelectServer().get(), (*store_.Sections())[0].get());
}

TEST_F(StoreTest, TableCopyTableIsDeepAndIndependent) {
  LoadBasic({"35;10067;1;1;0;1;0;0;0;0;0;0;0", "36;20001;1;1;0;1;0;0;0;0;0;0;0"}, "35;36");
  const Attribute* stored = store_.GetGameAttribute(Key::LstUserAllMonster);
  Attribute copy = game::GameDataManager::TableCopyTable(*stored);
  auto copied = std::get<std::shared_ptr<MonsterList>>(copy);
  auto original = store_.Monsters();
  ASSERT_EQ(copied->size(), original->size());
  EXPECT_NE(copied.get(), original.get());
  for (size_t i = 0; i < copied->size(); ++i) {
    EXPECT_NE((*copied)[i].get(), (*original)[i].get());
    EXPECT_EQ(*(*copied)[i], *(*original)[i]);
  }
  (*(*copied)[0])[UserMonster::MonsterLevel] = Value(99);
  copied->pop_back();
  EXPECT_EQ((*(*original)[0])[UserMonster::MonsterLevel].text(), "1");
  EXPECT_EQ(original->size(), 2u);

  // A squad snapshot: changing the copy leaves the store's squads alone.
  auto squads = std::get<std::shared_ptr<game::EmbattleInfo>>(
      game::GameDataManager::TableCopyTable(*store_.GetGameAttribute(Key::EmbattleInfo)));
  squads->s1.push_back(Value("99"));
  EXPECT_EQ(store_.Embattle()->s1.size(), 2u);

  // Plain values and nothing give nothing.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(game::GameDataManager::TableCopyTable(Value("x"))));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(game::GameDataManager::TableCopyTable(Attribute{})));
}

TEST_F(StoreTest, DelMonsterByUcidRemovesFirstMatchFromListAndMap) {
  LoadBasic({"34;20001;1;1;0;1;0;0;0;0;0;0;0", "35;10067;1;1;0;1;0;0;0;0;0;0;0",
             "35;20002;1;1;0;1;0;0;0;0;0;0;0"},
            "35");
  store_.DelMonsterByUcid(Value("35"));
  auto list = store_.Monsters();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*(*list)[1])[UserMonster::MonsterID].text(), "20002");  // only the first 35 went
  EXPECT_EQ(store_.MonsterDic()->count(35), 0u);
  // The squad keeps naming the removed monster; the squad helpers skip it.
  EXPECT_EQ(store_.Embattle()->s1.size(), 1u);

  // Numeric comparison: a number finds a text UCID. A UCID not held changes nothing.
  store_.DelMonsterByUcid(Value(34));
  EXPECT_EQ(store_.Monsters()->size(), 1u);
  store_.DelMonsterByUcid(Value(777));
  EXPECT_EQ(store_.Monsters()->size(), 1u);
}

TEST_F(StoreTest, GrantAppendsToListAndMap) {
  LoadBasic({}, "");
  auto m = store_.AddUserMonster("50;10067;1;1;0;1;0;0;0;0;0;0;0");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(store_.Monsters()->back().get(), m.get());
  EXPECT_EQ(store_.MonsterDic()->at(50).get(), m.get());
  EXPECT_EQ(store_.AddUserMonster(""), nullptr);
  EXPECT_EQ(store_.Monsters()->size(), 1u);
}

TEST_F(StoreTest, GalleryMatchesExactIdsAsNumbers) {
  LoadBasic({}, "");
  EXPECT_TRUE(store_.IsHaveGallery(Value(10067)));
  EXPECT_TRUE(store_.IsHaveGallery(Value("10001")));
  EXPECT_FALSE(store_.IsHaveGallery(Value(11067)));  // a variant is not its base
  const Value variant(11067);
  store_.Gallery()->push_back(variant);
  EXPECT_TRUE(store_.IsHaveGallery(Value("11067")));
}

}  // namespace
