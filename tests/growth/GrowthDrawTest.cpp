// What the growth screens draw from the record and the tables, offline: the
// level-up rows in both tabs, the strengthen window at the top level, the
// leader window at its ends, and the relics screen's marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "View/WndLeaderStrengthenPanel.h"
#include "View/WndStrengthenPanel.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandIns.h"

namespace {

constexpr const char* kRows = "UIRoot/StrengthenPanel/Anchor_Center/Panel/ScrollView_Strengthen/Grid_Strengthen/";
constexpr const char* kStrong = "UIRoot/WndStrengthenPanel/Anchor_Center/Panel/Sp_Bg/";
constexpr const char* kLeader = "UIRoot/WndLeaderStrengthenPanel/Anchor_Center/Panel/Sp_Bg/";
constexpr const char* kRelics = "UIRoot/LeaderSkillPanel/Anchor_Center/Panel/";

class GrowthDraw : public ::testing::Test {
 public:
  GrowthDraw() {
    d.Rt().Get<game::GameNetManager>();
    d.Rt().Get<game::CtrlManager>().Init();
  }
  void Load(const std::vector<std::string>& roles, const std::string& relics, const std::string& s1 = "1;2;3;4") {
    game::PlayerStateLoad load = driver::IdleAtStart();
    load.game = "魔王;1;5000;100;1000;30;10;0;2100;0;0;50;20;0;60;60;0;3;7;,1";
    load.squadDefault = "s1";
    load.s1 = s1;
    load.role = roles;
    load.chapter = {{"1", "1;1"}, {"7", "712;0"}};
    load.skill = relics;
    ASSERT_TRUE(d.Rt().Data().LoadPlayerState(load));
  }
  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    d.Settle();
  }
  template <class Panel>
  void OpenWindow(std::string_view screen, int64_t ucid) {
    d.Host().Dispatch([&] {
      d.Rt().Get<game::CtrlManager>().Open(screen);
      d.Rt().Get<Panel>().SetCurUcid(game::Value(ucid));
    });
    d.Settle();
  }
  std::string Row(int i, const std::string& path) {
    return d.Label(std::string(kRows) + "Sp_MonsterStreChild_" + std::to_string(i) + "/" + path);
  }

  driver::Driver d;
};

TEST_F(GrowthDraw, TheRowsOfBothTabs) {
  Load({"1;12003;30;3;0;1;4;1;0;0;0;0;0",      // the leader at the top of class 3
        "2;10001;30;1;0;1;7;0;0;0;0;0;0",      // the top of class 1: gold only
        "3;10002;30;10;0;9;0;0;0;0;250;0;0",   // fully grown, break-up 9 with a defence bonus
        "4;10004;12;6;0;3;0;0;0;0;0;0;0"},     // class 6: two second-row stars, break-up 3
       "4901");
  Open("Strengthen");
  struct Case {
    int row;
    std::string path, text;
  };
  const Case levelUp[] = {
      {1, "Btn_Up_1/Lbl_Name", "进阶"}, {1, "Btn_Up_1/Lbl_Cost", "魔晶3"},
      {2, "Btn_Up_2/Lbl_Cost", "魔晶0"},
      {3, "Btn_Up_3/Lbl_Name", "升级"}, {3, "Btn_Up_3/Lbl_AddBattlePower", "Max"}, {3, "Btn_Up_3/Lbl_Cost", "0"},
      {3, "Btn_Break/Lbl_Name", "突破圆满"}, {3, "Btn_Break/Lbl_Value", "+250"},
      {4, "Btn_Up_4/Lbl_Name", "升级"}, {4, "Lbl_Lv", "Lv 12"},
      {4, "Btn_Break/Lbl_Name", "突破"}, {4, "Btn_Break/Lbl_Value", "+25%"},
  };
  for (const Case& c : levelUp) EXPECT_EQ(Row(c.row, c.path), c.text) << c.row << " " << c.path;
  EXPECT_EQ(d.Sprite(std::string(kRows) + "Sp_MonsterStreChild_3/Btn_Break/Sp_Attr"), "Common_fangyu");
  EXPECT_EQ(d.Sprite(std::string(kRows) + "Sp_MonsterStreChild_1/Btn_Up_1"), "Common_Btn_10");
  EXPECT_EQ(d.Sprite(std::string(kRows) + "Sp_MonsterStreChild_3/Btn_Up_3"), "Common_Btn_5");
  EXPECT_FALSE(d.Active(std::string(kRows) + "Sp_MonsterStreChild_2/Btn_Break"));  // below class 5
  // Class 6: slot 1 repainted with the second star, slots 2 to 5 keep the first.
  EXPECT_EQ(d.Sprite(std::string(kRows) + "Sp_MonsterStreChild_4/Grid_Star/Sp_Star_1"), "Common_Star_2");
  EXPECT_EQ(d.Sprite(std::string(kRows) + "Sp_MonsterStreChild_4/Grid_Star/Sp_Star_2"), "Common_Star_1");

  ASSERT_TRUE(d.ClickIn("UIRoot/StrengthenPanel", "Tab_Strengthen"));
  const Case strengthen[] = {
      {1, "Btn_Up_1/Lbl_Name", "强化"}, {1, "Btn_Up_1/Lbl_AddBattlePower", "+60%"}, {1, "Btn_Up_1/Lbl_Cost", "4/11"},
      {2, "Btn_Up_2/Lbl_AddBattlePower", "+14%"}, {2, "Btn_Up_2/Lbl_Cost", "7/30"},
  };
  for (const Case& c : strengthen) EXPECT_EQ(Row(c.row, c.path), c.text) << c.row << " " << c.path;
  EXPECT_FALSE(d.Active(std::string(kRows) + "Sp_MonsterStreChild_4/Btn_Break"));
  // The break-up button of a monster at 9 does nothing.
  ASSERT_TRUE(d.ClickIn("UIRoot/StrengthenPanel", "Tab_LevelUp"));
  ASSERT_TRUE(d.Click(std::string(kRows) + "Sp_MonsterStreChild_3/Btn_Break"));
  d.Settle();
  EXPECT_FALSE(d.Exists("UIRoot/WndBreakUpPanel"));
}

TEST_F(GrowthDraw, TheStrengthenWindowAtTheTopAndBelowIt) {
  Load({"1;12003;1;1;0;1;0;1;0;0;0;0;0", "2;10001;1;1;0;1;30;0;0;0;0;0;0", "3;10002;1;1;0;1;2;0;0;0;0;0;0"}, "",
       "1;2;3");
  Open("Strengthen");
  OpenWindow<game::WndStrengthenPanel>("WndStrengthen", 2);
  const std::string s = kStrong;
  EXPECT_EQ(d.Label(s + "Lbl_Lv"), "30");
  EXPECT_EQ(d.Label(s + "Lbl_NextLv"), "30");
  EXPECT_EQ(d.Label(s + "Lbl_AddBattlePower"), "230%");
  EXPECT_EQ(d.Label(s + "Lbl_NextAddBattlePower"), "230%");
  EXPECT_EQ(d.Label(s + "Lbl_SuccessRatio"), "0%");
  EXPECT_EQ(d.Host().scene.ChildCount(d.Find(s + "Grid_Cost")), 0);
  ASSERT_TRUE(d.Click(s + "Btn_HundredPercent"));  // nothing at 30
  EXPECT_EQ(d.Label(s + "Lbl_SuccessRatio"), "0%");
  ASSERT_TRUE(d.Click(s + "Btn_Close"));
  d.Settle();

  // Level 2: one stone of 4001 wanted four times, none held; the option costs 0 diamonds.
  OpenWindow<game::WndStrengthenPanel>("WndStrengthen", 3);
  EXPECT_EQ(d.Label(s + "Lbl_SuccessRatio"), "100%");
  EXPECT_EQ(d.RawLabel(s + "Grid_Cost/Sp_ItemBg_4001/Lbl_Num"), "[b][E83C1A]0/4[-][-]");
  ASSERT_TRUE(d.Click(s + "Btn_HundredPercent"));
  EXPECT_EQ(d.Label(s + "Btn_HundredPercent/Lbl_NeedItemNum"), "0");
  // The awakening skill's four bonus rows, and the wake-up costs (95000000 gold in red).
  EXPECT_EQ(d.Host().scene.ChildCount(d.Find(s + "Grid_Attr")), 4);
  EXPECT_EQ(d.RawLabel(s + "Sp_WakeUpCostBg/Grid_WakeUpCost/Sp_ItemBg_200/Lbl_Num"), "[b][E83C1A]95M[-][-]");
  EXPECT_FALSE(d.Active(s + "Lbl_WakeUpTrue"));
}

TEST_F(GrowthDraw, TheLeaderWindowAtItsEnds) {
  struct Case {
    std::string leader, relics;
    std::string name, level, bonus, next;
    int costs;
    std::vector<std::string> lit;
  };
  const Case cases[] = {
      {"1;12003;1;1;0;1;0;1;0;0;0;0;0", "", "缺少宝具", "1", "0%", "15%", 1, {}},
      // Two relics at level 2: both slots lit, none left for level 3.
      {"1;12003;1;1;0;1;2;1;0;0;0;0;0", "4903;4901", "缺少宝具", "3", "30%", "45%", 4, {"4903", "4901"}},
      // Slots light by the order of the owned relics, not by id.
      {"1;12003;1;1;0;1;2;1;0;0;0;0;0", "4901;4903;4905", "雷鸣战鼓", "3", "30%", "45%", 4, {"4901", "4903"}},
      {"1;12003;1;1;0;1;11;1;0;0;0;0;0", "4901", "强化已满", "11", "230%", "230%", 0, {"4901"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leader + " " + c.relics);
    Load({c.leader}, c.relics, "1");
    Open("Strengthen");
    OpenWindow<game::WndLeaderStrengthenPanel>("WndLeaderStrengthen", 1);
    const std::string w = kLeader;
    EXPECT_EQ(d.Label(w + "Lbl_WeaponName"), c.name);
    EXPECT_EQ(d.Label(w + "Lbl_WeaponLv"), c.level);
    EXPECT_EQ(d.Label(w + "Lbl_AddBattlePawer"), c.bonus);
    EXPECT_EQ(d.Label(w + "Lbl_NextAddBattlePawer"), c.next);
    EXPECT_EQ(d.Host().scene.ChildCount(d.Find(w + "Grid_Cost")), c.costs);
    int lit = 0;
    for (int id = 4901; id <= 4911; ++id)
      lit += d.Active(w + "Grid_Weapon/Sp_Weapon_" + std::to_string(id) + "/Sp_Weapon") ? 1 : 0;
    EXPECT_EQ(lit, static_cast<int>(c.lit.size()));
    for (const auto& id : c.lit) EXPECT_TRUE(d.Active(w + "Grid_Weapon/Sp_Weapon_" + id + "/Sp_Weapon")) << id;
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open("Main"); });
    d.Settle();
  }
}

TEST_F(GrowthDraw, TheRelicsScreenMarks) {
  // Nothing worn: the first relic is selected and no row carries the mark.
  Load({"1;12003;1;1;0;1;0;1;0;0;0;0;0"}, "4902", "1");
  Open("LeaderSkill");
  const std::string g = std::string(kRelics) + "Grid_SelSkill/";
  EXPECT_FALSE(d.Active(g + "Sp_LeaderSkillBg_4901/Sp_Select"));
  EXPECT_TRUE(d.Active(g + "Sp_LeaderSkillBg_4902/Sp_Select"));
  EXPECT_TRUE(d.Active(g + "Sp_LeaderSkillBg_4901/Sp_Lock"));
  EXPECT_FALSE(d.Active(g + "Sp_LeaderSkillBg_4902/Sp_Lock"));
  EXPECT_EQ(d.Label(std::string(kRelics) + "Lbl_IsGet"), "未获得");
  EXPECT_EQ(d.Label(std::string(kRelics) + "Lbl_SkillName").rfind("宿魂技:", 0), 0u);
  int marked = 0;
  for (int id = 4901; id <= 4920; ++id) marked += d.Active(g + "Sp_LeaderSkillBg_" + std::to_string(id) + "/Sp_EquipmentOk");
  EXPECT_EQ(marked, 0);
  EXPECT_EQ(d.Host().scene.ChildCount(d.Find(std::string(kRelics) + "Grid_SelSkill")), 20);

  // The worn relic is selected and marked; its big icon sends nothing and shows nothing.
  Open("Main");
  Load({"1;12003;1;1;0;1;0;1;4902;0;0;0;0"}, "4902", "1");
  Open("LeaderSkill");
  EXPECT_TRUE(d.Active(g + "Sp_LeaderSkillBg_4902/Sp_EquipmentOk"));
  EXPECT_EQ(d.Label(std::string(kRelics) + "Lbl_IsGet"), "已装备");
  ASSERT_TRUE(d.ClickIn("UIRoot/LeaderSkillPanel", "Sp_HuaBg"));
  EXPECT_EQ(d.Rt().Get<game::GameNetManager>().PendingBound(), 0u);
  EXPECT_NE(d.Tip(), "该宝具未获取！");
}

}  // namespace

namespace {

// Every press step of the guide on the level-up and relics screens finds its
// widget on the built screen (the first row's button, the first relic).
TEST_F(GrowthDraw, TheGuideStepsFindTheirWidgetsOnTheBuiltScreens) {
  Load({"1;12003;5;1;0;1;0;1;0;0;0;0;0", "2;10001;3;1;0;1;0;0;0;0;0;0;0"}, "4901", "1;2");
  int found = 0;
  for (const char* screen : {"Strengthen", "LeaderSkill"}) {
    Open(screen);
    const std::string panel = std::string(screen) + "Panel";
    host::ObjRef root = d.Find("UIRoot/" + panel);
    ASSERT_FALSE(root.IsNull()) << screen;
    for (const game::ExcelRow* row : d.Rt().Excel().GetExcel_GuideList()) {
      if (row->Get("UsePanel").value_or("") != panel) continue;
      const std::string button(row->Get("Button").value_or("null"));
      if (button == "null") continue;
      host::ObjRef at = d.Host().scene.FindChild(root, button);
      EXPECT_FALSE(at.IsNull()) << panel << "/" << button;
      const int grid = static_cast<int>(row->Number("Grid"));
      if (grid > 0) {
        EXPECT_GE(d.Host().scene.ChildCount(at), grid) << button;
      }
      ++found;
    }
    Open("Main");
  }
  EXPECT_GE(found, 5);
}

}  // namespace
