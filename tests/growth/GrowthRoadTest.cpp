// The growth screens against the local server: a level-up with its quick
// button, a class-up, a break-up, a sure strengthen, a wake-up, a leader
// strengthen and a relic equipped, each taking the table's cost on both
// sides, so a fresh entry hands out what the client holds.
#include <gtest/gtest.h>

#include "Logic/GrowthRules.h"
#include "Controller/WndLeaderStrengthenCtrl.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/growth/GrowthFixture.h"

namespace growth_test {
namespace {

using game::UserGameData;
using game::UserMonster;

constexpr const char* kScreen = "UIRoot/StrengthenPanel";
// The idle clock adds a little gold and experience while the test plays.
constexpr double kIdle = 200;  // a few seconds at 6 experience and 3 gold a second
constexpr const char* kThirdRelic = "血玉指环";
constexpr const char* kRows = "UIRoot/StrengthenPanel/Anchor_Center/Panel/ScrollView_Strengthen/Grid_Strengthen/";

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class GrowthRoad : public GrowthTest {
 protected:
  std::string Row(int i, const std::string& path) {
    return d.Label(std::string(kRows) + "Sp_MonsterStreChild_" + std::to_string(i) + "/" + path);
  }
  double ExpCost(int64_t cls, int64_t level, int64_t n) { return game::Growth::ExpCostOf(d.Rt().Excel(), cls, level, n); }
};

TEST_F(GrowthRoad, AllSevenRequestsLeaveTheCopyAsTheServerKeepsIt) {
  Load(Roster{});
  Open("Strengthen");
  ASSERT_EQ(d.Top(), "StrengthenPanel");
  EXPECT_EQ(Row(2, "Lbl_Lv"), "Lv 3");
  EXPECT_EQ(Row(2, "Btn_Up_2/Lbl_Name"), "升级");
  EXPECT_EQ(Row(2, "Btn_Up_2/Lbl_Cost"), "Exp-1.8K");
  EXPECT_EQ(Row(3, "Btn_Up_3/Lbl_Name"), "进阶");
  EXPECT_EQ(Row(3, "Btn_Up_3/Lbl_Cost"), "魔晶0");  // class 1 costs gold only

  // One level, then the quick button's ten.
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_2"));
  EXPECT_EQ(Field(2, UserMonster::MonsterLevel), 4);
  EXPECT_NEAR(Player(UserGameData::Experience), 1000000 - 1800, kIdle);
  EXPECT_EQ(Row(2, "Btn_UpMax/Lbl_Num"), "+10");
  ASSERT_TRUE(Tap(kScreen, "Btn_UpMax"));
  EXPECT_EQ(Field(2, UserMonster::MonsterLevel), 14);
  EXPECT_NEAR(Player(UserGameData::Experience), 1000000 - 1800 - ExpCost(2, 4, 10), kIdle);
  EXPECT_EQ(Row(2, "Lbl_Lv"), "Lv 14");

  // Class-up of the class-1 monster at 30: 60000 gold.
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_3"));
  ASSERT_TRUE(d.Exists("UIRoot/WndClassUpPanel"));
  ASSERT_TRUE(Tap("UIRoot/WndClassUpPanel", "Btn_ClassUp"));
  EXPECT_FALSE(d.Exists("UIRoot/WndClassUpPanel"));
  EXPECT_EQ(Field(3, UserMonster::MonsterClass), 2);
  EXPECT_EQ(Field(3, UserMonster::MonsterLevel), 1);
  EXPECT_NEAR(Player(UserGameData::Gold), 100000000 - 60000, kIdle);
  EXPECT_EQ(Row(3, "Btn_Up_3/Lbl_Name"), "升级");

  // Break-up 8 -> 9 for five crystals; the window closes at 9.
  ASSERT_TRUE(d.Click(std::string(kRows) + "Sp_MonsterStreChild_4/Btn_Break"));
  d.Settle();
  ASSERT_TRUE(Tap("UIRoot/WndBreakUpPanel", "Btn_BreakUp"));
  EXPECT_EQ(Field(4, UserMonster::BreakUp), 9);
  EXPECT_EQ(Item(4018), 15);
  EXPECT_FALSE(d.Exists("UIRoot/WndBreakUpPanel"));
  EXPECT_EQ(Row(4, "Btn_Break/Lbl_Name"), "突破圆满");

  // A sure strengthen (300 diamonds at 20), then the wake-up.
  ASSERT_TRUE(Tap(kScreen, "Tab_Strengthen"));
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_4"));
  const std::string wnd = "UIRoot/WndStrengthenPanel";
  ASSERT_TRUE(d.Exists(wnd));
  ASSERT_TRUE(Tap(wnd, "Btn_HundredPercent"));
  EXPECT_EQ(d.Label(wnd + "/Anchor_Center/Panel/Sp_Bg/Lbl_SuccessRatio"), "100%");
  ASSERT_TRUE(Tap(wnd, "Btn_Strengthen"));
  EXPECT_EQ(Field(4, UserMonster::StrongLevel), 21);
  EXPECT_EQ(Player(UserGameData::Diamond), 5000 - 300);
  EXPECT_EQ(Item(4006), 100 - 15);
  EXPECT_EQ(d.Label(wnd + "/Anchor_Center/Panel/Sp_Bg/Lbl_SuccessRatio"), "30%");  // the option is off again
  EXPECT_EQ(Row(4, "Btn_Up_4/Lbl_Cost"), "21/30");
  ASSERT_TRUE(Tap(wnd, "Btn_WakeUp"));
  EXPECT_EQ(Field(4, UserMonster::WakeUpLevel), 1);
  EXPECT_NEAR(Player(UserGameData::Gold), 100000000 - 60000 - 95000000, kIdle);
  EXPECT_EQ(Item(4014), 0);
  EXPECT_TRUE(d.Active(wnd + "/Anchor_Center/Panel/Sp_Bg/Lbl_WakeUpTrue"));
  ASSERT_TRUE(Tap(wnd, "Btn_Close"));

  // The leader: its own window, one step backed by its third relic.
  EXPECT_EQ(Row(1, "Btn_Up_1/Lbl_Cost"), "2/11");
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_1"));
  const std::string lw = "UIRoot/WndLeaderStrengthenPanel";
  ASSERT_TRUE(d.Exists(lw));
  EXPECT_EQ(d.Label(lw + "/Anchor_Center/Panel/Sp_Bg/Lbl_WeaponName"), kThirdRelic);
  EXPECT_EQ(d.Label(lw + "/Anchor_Center/Panel/Sp_Bg/Lbl_WeaponLv"), "3");
  ASSERT_TRUE(Tap(lw, "Btn_Strengthen"));
  EXPECT_EQ(d.Label(lw + "/Anchor_Center/Panel/Sp_Bg/Lbl_WeaponName"), "缺少宝具");  // three relics, level 3
  EXPECT_TRUE(d.Active(lw + "/Anchor_Center/Panel/Sp_Bg/Grid_Weapon/Sp_Weapon_4903/Sp_Weapon"));
  EXPECT_EQ(Field(1, UserMonster::StrongLevel), 3);
  EXPECT_EQ(Item(4001), 100 - 14);
  EXPECT_EQ(Row(1, "Btn_Up_1/Lbl_Cost"), "3/11");

  // More relics: the relics screen over the level-up screen; equip the second.
  ASSERT_TRUE(Tap(lw, "Btn_MoreWeapons"));
  ASSERT_EQ(d.Top(), "LeaderSkillPanel");
  ASSERT_TRUE(Tap("UIRoot/LeaderSkillPanel", "Sp_LeaderSkillBg_4902"));
  EXPECT_EQ(d.Label("UIRoot/LeaderSkillPanel/Anchor_Center/Panel/Lbl_IsGet"), "点击装备");
  ASSERT_TRUE(Tap("UIRoot/LeaderSkillPanel", "Sp_HuaBg"));
  EXPECT_EQ(Field(1, UserMonster::LeaderSkillID), 4902);
  EXPECT_EQ(d.Label("UIRoot/LeaderSkillPanel/Anchor_Center/Panel/Lbl_IsGet"), "已装备");
  EXPECT_TRUE(d.Active("UIRoot/LeaderSkillPanel/Anchor_Center/Panel/Grid_SelSkill/Sp_LeaderSkillBg_4902/Sp_EquipmentOk"));

  // Back: the level-up screen with the leader window still on it.
  ASSERT_TRUE(Tap("UIRoot/LeaderSkillPanel", "Btn_Back"));
  EXPECT_EQ(d.Top(), "StrengthenPanel");
  EXPECT_TRUE(d.Active(lw));

  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << Join(diffs);
}

// The novice guide lifts a step's button under its own overlay until it is
// pressed; the leader window's close must still close the leader window.
TEST_F(GrowthRoad, TheLeaderWindowClosesFromACloseButtonTheGuideHolds) {
  Load(Roster{});
  Open("Strengthen");
  ASSERT_TRUE(Tap(kScreen, "Tab_Strengthen"));
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_1"));
  const std::string lw = "UIRoot/WndLeaderStrengthenPanel";
  ASSERT_TRUE(d.Exists(lw));
  host::ObjRef close = d.FindIn(lw, "Btn_Close");
  ASSERT_TRUE(d.Host().scene.SetParent(close, d.Find("UIRoot/PublicPanel")));
  d.Host().Dispatch([&] { d.Rt().Get<game::WndLeaderStrengthenCtrl>().OnClick(close); });
  d.Settle();
  EXPECT_FALSE(d.Exists(lw));
  EXPECT_EQ(d.Top(), "StrengthenPanel");
}

}  // namespace
}  // namespace growth_test
