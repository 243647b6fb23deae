/*
 * Pins the lookups of game::FuncScript to fixed answers: squad slots by stage, labels by id,
 * effects by buff type and sign, and the interface tables. The tests share no state. They
 * concentrate on the edges of ranges and on how each lookup reports an unknown key, which differs
 * between them.
 */
#include <gtest/gtest.h>

#include "Logic/FuncScript.h"

namespace {

namespace fs = game::FuncScript;

TEST(FuncScript, SquadSlotsByFrontier) {
  struct Case {
    int64_t frontier;
    int open;
    const char* next;  // "" when there is no next unlock
  };
  // The limit rises only past the boss: stage 312 still has 5 slots and names itself as next,
  // while 313 has 10. From 1214 on nothing is left to unlock.
  const Case cases[] = {
      {1, 0, "111"},     {111, 0, "111"},   {112, 5, "312"},  {312, 5, "312"},
      {313, 10, "512"},  {1213, 17, "1213"}, {1214, 20, ""},  {5035, 20, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fs::OpenSquadSlots(c.frontier), c.open) << c.frontier;
    auto next = fs::NextArmyUnlock(c.frontier);
    EXPECT_EQ(next ? next->Chapter : std::string_view{}, c.next) << c.frontier;
  }
  // This lookup matches the exact unlocking stage and returns the limit it leads to, so 312 gives
  // the 10 that OpenSquadSlots reports from 313.
  EXPECT_EQ(fs::ArmyNumLimitUnlockedBy(312), 10);
  EXPECT_EQ(fs::ArmyNumLimitUnlockedBy(1213), 20);
  EXPECT_FALSE(fs::ArmyNumLimitUnlockedBy(111));
  EXPECT_FALSE(fs::ArmyNumLimitUnlockedBy(313));
}

TEST(FuncScript, SkillTypeNames) {
  struct Case {
    double id;
    const char* label;
  };
  const Case cases[] = {
      {1, "合体技"},    {999, "合体技"},  {1500, "单体技"}, {2500, "进阶技"}, {3500, "单体技"},
      {4900, "单体技"}, {4901, "宿魂技"}, {4920, "宿魂技"}, {4950, "无"},     {5000, "觉醒技"},
      {6999, "觉醒技"}, {7000, "无"},     {0, "无"},        {-3, "无"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::GetSkillTypeName(c.id), c.label) << c.id;
  // Numeric text is converted first; text that is no number gets the same label as an unknown id.
  EXPECT_EQ(fs::GetSkillTypeName("2500"), "进阶技");
  EXPECT_EQ(fs::GetSkillTypeName("null"), "无");
}

TEST(FuncScript, BuffEffects) {
  EXPECT_EQ(fs::BuffEffectOf(7, -5), "tx_309");
  // Zero does not count as negative.
  EXPECT_EQ(fs::BuffEffectOf(7, 0), "tx_305");
  EXPECT_EQ(fs::BuffEffectOf(1, -5), "tx_303");  // a single effect serves both signs
  EXPECT_FALSE(fs::BuffEffectOf(4, 1));
  EXPECT_FALSE(fs::BuffEffectOf(12, 1));
  EXPECT_EQ(fs::GetBuffEffect().size(), 11u);
}

TEST(FuncScript, LookupSpotChecks) {
  EXPECT_EQ(fs::LocationNameOf("SelMonsterPanel"), "更换妖怪");
  EXPECT_FALSE(fs::LocationNameOf("BattlePanel"));  // the bar keeps its title there

  ASSERT_EQ(fs::GetPublicFuncInfo().size(), 6u);
  EXPECT_EQ(fs::GetPublicFuncInfo()[2].btnName, "FC_Tower");
  EXPECT_EQ(fs::GetMonsterFunc()[5].btnName, "Btn_MonsterGallery");

  ASSERT_NE(fs::QualityInfoOf(5), nullptr);
  EXPECT_EQ(fs::QualityInfoOf(5)->color, "F5C847");
  EXPECT_EQ(fs::QualityInfoOf(6)->name, "闪金");
  EXPECT_EQ(fs::QualityInfoOf(6)->soul, 6000);
  // Qualities outside the table give a null pointer, whereas an unknown category gives an empty
  // name.
  EXPECT_EQ(fs::QualityInfoOf(0), nullptr);
  EXPECT_EQ(fs::QualityInfoOf(7), nullptr);

  EXPECT_EQ(fs::CategoryNameOf(10), "主角");
  EXPECT_EQ(fs::CategoryNameOf(12), "");

  ASSERT_EQ(fs::GetIdleLineType(1).size(), 5u);
  EXPECT_EQ(fs::GetIdleLineType(1)[1].y, -55);
  EXPECT_TRUE(fs::GetIdleLineType(2).empty());

  const auto* contract = fs::TowerEventInfoOf(9);
  ASSERT_NE(contract, nullptr);
  EXPECT_EQ(contract->item, -1);
  EXPECT_EQ(contract->showPos, fs::TowerEventInfoOf(8)->showPos);
  EXPECT_EQ(fs::TowerEventInfoOf(1)->item, 4018);
  EXPECT_EQ(fs::TowerEventInfoOf(10), nullptr);

  EXPECT_EQ(fs::GetMonthCardInfo()[0], "冒险关卡挂机时间    -25%");
  EXPECT_EQ(fs::GetBattleFailureInfo()[3].icon, "Battle_Strengthen");
}

}  // namespace
