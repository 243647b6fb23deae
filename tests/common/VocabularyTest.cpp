/*
 * Pins the game's shared vocabulary to literal values: message ids, result codes, display texts,
 * screen names, record keys and id ranges. The tests share no state and need no order; they
 * compare the tables and lookup functions of the common headers with literals written here, so a
 * deliberate change to a pinned value has to be made in both places. Lookups are probed with
 * misses too, which give an empty text or false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"

namespace {

TEST(NetConst, CatalogueIsUniqueAndIdsAreTexts) {
  std::set<std::string_view> ids, functions;
  for (const auto& m : game::NetConst::kMessages) {
    EXPECT_TRUE(ids.insert(m.id).second) << m.id;
    // Messages without a function are skipped: two empty names would collide in the set and fail
    // as duplicates.
    if (!m.function.empty()) {
      EXPECT_TRUE(functions.insert(m.function).second) << m.function;
    }
  }
  EXPECT_EQ(functions.size(), 55u);  // ids 6 and 70 have no function
  EXPECT_EQ(game::NetConst::ReplyIdOf("EnterSection"), "7");
  EXPECT_EQ(game::NetConst::ReplyIdOf("Sign1"), "28");
  EXPECT_EQ(game::NetConst::ReplyIdOf("Mail"), "21");
  EXPECT_EQ(game::NetConst::ReplyIdOf("CheckHP"), "81");
  EXPECT_EQ(game::NetConst::ReplyIdOf("nothing"), "");
  // Ids are texts, so a leading zero makes a different id even though the number is the same.
  EXPECT_NE(std::string_view("07"), game::NetConst::ENTER_SECTION);
}

TEST(NetConst, SharedReplyCallbacks) {
  for (auto id : {"2", "18", "32", "33", "34", "50"}) EXPECT_TRUE(game::NetConst::IsBattleReplyId(id)) << id;
  EXPECT_FALSE(game::NetConst::IsBattleReplyId("02"));
  EXPECT_FALSE(game::NetConst::IsBattleReplyId("8"));
  EXPECT_TRUE(game::NetConst::IsCheckHpReplyId("81"));
  // Two ids lead to the HP check: "81", which ReplyIdOf gives for "CheckHP", and "8".
  EXPECT_TRUE(game::NetConst::IsCheckHpReplyId("8"));
  EXPECT_FALSE(game::NetConst::IsCheckHpReplyId("80"));
}

TEST(MsgCode, RangesAndNames) {
  EXPECT_EQ(game::MsgCode::kAll.size(), 87u);
  for (const auto& c : game::MsgCode::kAll)
    EXPECT_TRUE(game::MsgCode::IsServerCode(c.code) || game::MsgCode::IsClientCode(c.code)) << c.code;
  EXPECT_EQ(game::MsgCode::SESSION_TIMEOUT, 802);
  EXPECT_EQ(game::MsgCode::ACHIEVE_GOT, 849);
  EXPECT_EQ(game::MsgCode::NO_SECTION_DATA, 865);
  EXPECT_EQ(game::MsgCode::ROLE_EMBATTLE_LIMIT, 10029);
  EXPECT_EQ(game::MsgCode::NameOf(861), "REPEAT_BATTLE_ERROR");
  EXPECT_EQ(game::MsgCode::NameOf(860), "");  // the version answer is a result text, not a code
}

TEST(StrDefin, TextsByteForByte) {
  using namespace game::StrDefin;
  EXPECT_EQ(STR_CAPTURE_CHAPTER, "攻克\n\r第%s关");
  EXPECT_EQ(STR_SESSION_TIMEOUT_DESC, "魔王大人，你的网络不给力唷~~~是否尝试重新登录");
  EXPECT_EQ(STR_SYSTEM_TTRY_AGAIN_LATER, "系统忙,请稍后再试!");
  EXPECT_EQ(STR_MONTHCARD30_DAY, "冒险月卡( 30天 )");
  // Positions count from 1. Position 0 gives an empty text, and so does 6 in the transfer table,
  // whose entry 5 is still filled.
  EXPECT_EQ(TabText(STR_DIFF_TAB, 1), "简单");
  EXPECT_EQ(TabText(STR_DIFF_TAB, 3), "困难");
  EXPECT_EQ(TabText(STR_DIFF_TAB, 0), "");
  EXPECT_EQ(TabText(STR_TRANSFER_ATTR_NAME_TAB, 5), "突破");
  EXPECT_EQ(TabText(STR_TRANSFER_ATTR_NAME_TAB, 6), "");
}

TEST(CtrlName, SixtyNineNamesInOrder) {
  const auto& all = game::CtrlName::kAll;
  ASSERT_EQ(all.size(), 69u);
  // is_sorted lets equal neighbours pass, so the set size below is what rules out duplicates.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), 69u);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), game::CtrlName::IsWindow), 34);
  EXPECT_EQ(all.front(), "Achievement");
  // The order is by byte, so capitals come first: after "Load", 'R' sorts before 'i'.
  EXPECT_EQ(all[11], "LoadRes");
  EXPECT_EQ(all[12], "Loading");
  EXPECT_EQ(all.back(), "WndWorldRanking");
  EXPECT_EQ(game::CtrlName::WndMessageBox, "WndMessageBox");
}

TEST(KeyTables, StoredKeysAndRecordOrder) {
  EXPECT_EQ(game::GameAttributeName::kAll.size(), 24u);
  EXPECT_EQ(game::GameAttributeName::UserID, "uid");
  EXPECT_EQ(game::GameAttributeName::Section, "section");
  EXPECT_EQ(game::GameAttributeName::Session, "session");
  EXPECT_EQ(game::GameAttributeName::LstNotice, "Notice");
  EXPECT_EQ(game::GameDataType::kFields.front(), "NickName");
  EXPECT_EQ(game::GameDataType::kFields.back(), "DiscountInfo");
  // Positions are pinned as well as spellings: a field inserted earlier in the record would shift
  // this one.
  EXPECT_EQ(game::UserMonsterType::kFields[12], "Critcal");
  EXPECT_EQ(game::SectionType::kFields[4], "AppServer");
  EXPECT_EQ(game::EmbattleType::Default, "default");
}

TEST(ItemAndSkillRanges, Bounds) {
  EXPECT_TRUE(game::IsExpBookId(2000));
  EXPECT_FALSE(game::IsGoldBookId(2000));
  EXPECT_TRUE(game::IsGoldBookId(3000));
  EXPECT_TRUE(game::IsReelId(4000));
  EXPECT_TRUE(game::IsStoneId(4020));
  EXPECT_FALSE(game::IsStoneId(4000));
  EXPECT_TRUE(game::IsMagicBoxId(600));
  EXPECT_TRUE(game::IsMagicBoxId(605));
  EXPECT_TRUE(game::IsLeaderSkillId(4901));
  EXPECT_TRUE(game::IsLeaderSkillId(4920));
  EXPECT_FALSE(game::IsPropId(5000));
  EXPECT_TRUE(game::IsPropId(5050));

  EXPECT_TRUE(game::IsNormalSkill(4900));
  EXPECT_TRUE(game::IsLeaderSkill(4901));
  EXPECT_TRUE(game::IsComboSkill(999));
  // 4921 lies just past the last leader id, 4920; ids in such gaps belong to no skill kind.
  for (int id : {0, 4921, 4999, 7000})
    EXPECT_FALSE(game::IsComboSkill(id) || game::IsNormalSkill(id) || game::IsLeaderSkill(id) ||
                 game::IsAwakenSkill(id))
        << id;
}

}  // namespace
