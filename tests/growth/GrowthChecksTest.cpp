// What the growth screens check before sending, and how each reply is
// applied: a failing check shows its tip and sends nothing; a reply changes
// the monster and the option its request named, never what is selected when
// it arrives; a second press while a request is out sends nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "Logic/GrowthRules.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/growth/GrowthFixture.h"

namespace growth_test {
namespace {

using game::UserGameData;
using game::UserMonster;

constexpr const char* kScreen = "UIRoot/StrengthenPanel";
constexpr const char* kRows = "UIRoot/StrengthenPanel/Anchor_Center/Panel/ScrollView_Strengthen/Grid_Strengthen/";
constexpr const char* kStrong = "UIRoot/WndStrengthenPanel";
constexpr const char* kLeader = "UIRoot/WndLeaderStrengthenPanel";
constexpr const char* kRelics = "UIRoot/LeaderSkillPanel";

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

class GrowthChecks : public GrowthTest {
 public:
  std::string Row(int i, const std::string& path) {
    return d.Label(std::string(kRows) + "Sp_MonsterStreChild_" + std::to_string(i) + "/" + path);
  }
  // The idle clock credits experience once a second of the test clock, and
  // how many frames the settles so far took depends on the network: a count
  // seeded one short at the load may have grown by the press. Seeding it
  // again on both sides right before the press, with no frame between, makes
  // the case the same on every run.
  void HoldExperience(double exp) {
    EditServer([&](Json& st) { server::SetGameValue(st, server::kExperience, exp); });
    d.Rt().Data().SetExperience(game::Value(exp));
  }
  // Opens the level-up screen and, for a strengthen window, its tab and the row.
  void OpenRow(int row, bool strengthenTab) {
    Open("Strengthen");
    if (strengthenTab) {
      ASSERT_TRUE(Tap(kScreen, "Tab_Strengthen"));
    }
    ASSERT_TRUE(Tap(kScreen, "Btn_Up_" + std::to_string(row)));
  }
};

// Each check in its order: the tip, and nothing on its way to the server.
TEST_F(GrowthChecks, AFailingCheckShowsItsTipAndSendsNothing) {
  struct Case {
    const char* what;
    std::function<void(Roster&)> edit;
    std::function<void(GrowthChecks&)> play;  // up to the press that must be refused
    std::string tip;
  };
  auto press = [](const char* panel, const char* name) {
    return [panel, name](GrowthChecks& t) { ASSERT_TRUE(t.d.ClickIn(panel, name)); };
  };
  const Case cases[] = {
      {"experience short", [](Roster& r) { r.exp = 1799; },
       [](GrowthChecks& t) {
         t.Open("Strengthen");
         t.HoldExperience(1799);
         ASSERT_TRUE(t.d.ClickIn(kScreen, "Btn_Up_2"));
       },
       "经验不足"},
      {"fully grown", [](Roster& r) { r.others[0] = "2;10004;30;10;0;1;0;0;0;0;0;0;0"; },
       [](GrowthChecks& t) { t.Open("Strengthen"); ASSERT_TRUE(t.d.ClickIn(kScreen, "Btn_Up_2")); }, "已升至满级！"},
      {"class-up locked before 4-5",
       [](Roster& r) { r.chapter = Json::parse(R"({"1":"1;1","2":"1;1","3":"1;1","4":"414;0"})"); },
       [](GrowthChecks& t) { t.Open("Strengthen"); ASSERT_TRUE(t.d.ClickIn(kScreen, "Btn_Up_3")); },
       "此功能在攻克 4-5 关开放"},
      {"strengthening locked before 4-3",
       [](Roster& r) { r.chapter = Json::parse(R"({"1":"1;1","2":"1;1","3":"1;1","4":"412;0"})"); },
       [](GrowthChecks& t) { t.OpenRow(2, true); }, "此功能在攻克 4-3 关开放"},
      {"class-up gold short", [](Roster& r) { r.gold = 1000; },  // the idle clock adds a little
       [&](GrowthChecks& t) { t.OpenRow(3, false); press("UIRoot/WndClassUpPanel", "Btn_ClassUp")(t); }, "金币不足"},
      {"class-up crystals short", [](Roster& r) { r.others[1] = "3;10009;30;3;0;1;0;0;0;0;0;0;0"; r.stone["4018"] = 2; },
       [&](GrowthChecks& t) { t.OpenRow(3, false); press("UIRoot/WndClassUpPanel", "Btn_ClassUp")(t); }, "魔晶数量不足！"},
      {"break-up crystals short", [](Roster& r) { r.stone["4018"] = 4; },
       [&](GrowthChecks& t) {
         t.Open("Strengthen");
         ASSERT_TRUE(t.d.Click(std::string(kRows) + "Sp_MonsterStreChild_4/Btn_Break"));
         t.d.Settle();
         press("UIRoot/WndBreakUpPanel", "Btn_BreakUp")(t);
       },
       "魔晶数量不足！"},
      {"strengthened to 30", [](Roster& r) { r.others[2] = "4;10011;30;5;0;8;30;0;0;0;0;0;0"; },
       [&](GrowthChecks& t) { t.OpenRow(4, true); press(kStrong, "Btn_Strengthen")(t); }, "已达到最大级别"},
      {"strengthen stones short", [](Roster& r) { r.stone["4006"] = 14; },
       [&](GrowthChecks& t) { t.OpenRow(4, true); press(kStrong, "Btn_Strengthen")(t); }, "幽冥石数量不足！"},
      {"already awake", [](Roster& r) { r.others[2] = "4;10011;30;5;1;8;20;0;0;0;0;0;0"; r.gold = 0; },
       [&](GrowthChecks& t) { t.OpenRow(4, true); press(kStrong, "Btn_WakeUp")(t); }, "妖力已觉醒！"},
      {"wake-up below 20", [](Roster& r) { r.others[2] = "4;10011;30;5;0;8;19;0;0;0;0;0;0"; },
       [&](GrowthChecks& t) { t.OpenRow(4, true); press(kStrong, "Btn_WakeUp")(t); }, "强化等级不足"},
      {"wake-up gold short", [](Roster& r) { r.gold = 90000000; },
       [&](GrowthChecks& t) { t.OpenRow(4, true); press(kStrong, "Btn_WakeUp")(t); }, "金币不足"},
      {"leader at 11", [](Roster& r) { r.leader = "30;3;0;1;11;1;0;0;0;0;0"; },
       [&](GrowthChecks& t) { t.OpenRow(1, true); press(kLeader, "Btn_Strengthen")(t); }, "已达到最大级别"},
      {"no relic for the next level", [](Roster& r) { r.leader = "30;3;0;1;3;1;0;0;0;0;0"; },
       [&](GrowthChecks& t) { t.OpenRow(1, true); press(kLeader, "Btn_Strengthen")(t); }, "缺少宝具！"},
      {"relic not owned", [](Roster&) {},
       [&](GrowthChecks& t) {
         t.Open("LeaderSkill");
         ASSERT_TRUE(t.d.ClickIn(kRelics, "Sp_LeaderSkillBg_4905"));
         press(kRelics, "Sp_HuaBg")(t);
       },
       "该宝具未获取！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Roster r;
    c.edit(r);
    Load(r);
    c.play(*this);
    EXPECT_EQ(InFlight(), 0u);
    EXPECT_EQ(d.Tip(), c.tip);
    d.Settle();
    EXPECT_TRUE(driver::CheckReloadEquivalence(d).empty());
    // Leave every screen for the next case.
    Enter();
  }
}

// Exactly what the player holds passes: experience for one level, the gold
// of a class-up, five crystals, the stones of a step, 95000000 gold.
TEST_F(GrowthChecks, ExactlyEnoughPasses) {
  Roster r;
  r.exp = 1800;
  r.gold = 60000;
  r.stone["4018"] = 5;
  Load(r);
  Open("Strengthen");
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_2"));
  EXPECT_EQ(Field(2, UserMonster::MonsterLevel), 4);
  EXPECT_LT(Player(UserGameData::Experience), 1800);  // all of it spent (the idle clock may add some)
  EXPECT_FALSE(d.Exists(std::string(kRows) + "Sp_MonsterStreChild_2/Btn_UpMax"));  // nothing left to offer
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_3"));
  ASSERT_TRUE(Tap("UIRoot/WndClassUpPanel", "Btn_ClassUp"));
  EXPECT_LT(Player(UserGameData::Gold), 60000);
  ASSERT_TRUE(d.Click(std::string(kRows) + "Sp_MonsterStreChild_4/Btn_Break"));
  d.Settle();
  const std::string count = "UIRoot/WndBreakUpPanel/Anchor_Center/Panel/Sp_Bg/Sp_ItemBg/Lbl_ItemNum";
  EXPECT_EQ(d.RawLabel(count), "[b][AFE32A]5/5[-][-]");
  ASSERT_TRUE(Tap("UIRoot/WndBreakUpPanel", "Btn_BreakUp"));
  EXPECT_EQ(Item(4018), 0);
  EXPECT_FALSE(d.Exists("UIRoot/WndBreakUpPanel"));  // level 9 reached
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << Join(diffs);
}

// A row pressed while a level-up is out sends nothing and changes nothing of
// that reply: the first monster levels, in its own row comes the quick button.
TEST_F(GrowthChecks, ALevelUpReplyBelongsToItsMonster) {
  Load(Roster{});
  Open("Strengthen");
  ASSERT_TRUE(d.ClickIn(kScreen, "Btn_Up_2"));
  ASSERT_TRUE(d.ClickIn(kScreen, "Btn_Up_5"));
  ASSERT_TRUE(d.ClickIn(kScreen, "Btn_Up_2"));
  EXPECT_EQ(InFlight(), 1u);
  d.Settle();
  EXPECT_EQ(Field(2, UserMonster::MonsterLevel), 4);
  EXPECT_EQ(Field(5, UserMonster::MonsterLevel), 10);
  EXPECT_TRUE(d.Exists(std::string(kRows) + "Sp_MonsterStreChild_2/Btn_UpMax"));
  EXPECT_FALSE(d.Exists(std::string(kRows) + "Sp_MonsterStreChild_5/Btn_UpMax"));
  EXPECT_TRUE(driver::CheckReloadEquivalence(d).empty());
}

// The quick button: at most ten levels, never past 30, gone after 2 s or on
// the strengthen tab, and not offered during the strengthening lessons.
TEST_F(GrowthChecks, TheQuickButtonOffersWhatTheExperienceBuys) {
  Roster r;
  r.others[0] = "2;10004;24;2;0;1;0;0;0;0;0;0;0";
  Load(r);
  Open("Strengthen");
  const std::string quick = std::string(kRows) + "Sp_MonsterStreChild_2/Btn_UpMax";
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_2"));
  EXPECT_EQ(d.Label(quick + "/Lbl_Num"), "+5");  // 25 -> 30
  d.Advance(1.5);
  EXPECT_TRUE(d.Exists(quick));
  d.Advance(0.6);
  EXPECT_FALSE(d.Exists(quick));

  ASSERT_TRUE(Tap(kScreen, "Btn_Up_5"));
  EXPECT_TRUE(d.Exists(std::string(kRows) + "Sp_MonsterStreChild_5/Btn_UpMax"));
  ASSERT_TRUE(Tap(kScreen, "Tab_Strengthen"));
  EXPECT_FALSE(d.Exists(std::string(kRows) + "Sp_MonsterStreChild_5/Btn_UpMax"));
  ASSERT_TRUE(Tap(kScreen, "Tab_LevelUp"));
  EXPECT_FALSE(d.Exists(std::string(kRows) + "Sp_MonsterStreChild_5/Btn_UpMax"));

  d.Rt().Get<game::NoviceGuidance>().SetCurExitGuide(game::GuideGroups::StrengthenGuide_3);
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_5"));
  EXPECT_EQ(Field(5, UserMonster::MonsterLevel), 12);
  EXPECT_FALSE(d.Exists(std::string(kRows) + "Sp_MonsterStreChild_5/Btn_UpMax"));
}

// The sure-success option goes with its request: switched off while the
// request is out, the reply still takes the diamonds; a second press sends nothing.
TEST_F(GrowthChecks, AStrengthenReplyTakesTheOptionItsRequestCarried) {
  Load(Roster{});
  OpenRow(4, true);
  ASSERT_TRUE(d.ClickIn(kStrong, "Btn_HundredPercent"));
  ASSERT_TRUE(d.ClickIn(kStrong, "Btn_Strengthen"));
  ASSERT_TRUE(d.ClickIn(kStrong, "Btn_Strengthen"));
  ASSERT_TRUE(d.ClickIn(kStrong, "Btn_HundredPercent"));
  EXPECT_EQ(InFlight(), 1u);
  d.Settle();
  EXPECT_EQ(Field(4, UserMonster::StrongLevel), 21);
  EXPECT_EQ(Player(UserGameData::Diamond), 5000 - 300);
  EXPECT_EQ(d.Tip(), "强化成功！");
  EXPECT_TRUE(driver::CheckReloadEquivalence(d).empty());
}

// Without the option a step may fail (812): the stones of the level tried
// are gone on both sides, the level stays, the option stays as it was.
TEST_F(GrowthChecks, AFailedStrengthenTakesItsStonesAndKeepsTheLevel) {
  Load(Roster{});
  OpenRow(5, true);
  int failed = 0;
  for (int i = 0; i < 12 && failed == 0; ++i) {
    const int64_t level = Field(5, UserMonster::StrongLevel);
    const auto costs = game::Growth::StrongCosts(d.Rt().Excel(), level);
    std::vector<double> before;
    for (const auto& id : costs.ids) before.push_back(Item(std::stoll(id)));
    ASSERT_TRUE(Tap(kStrong, "Btn_Strengthen"));
    for (size_t k = 0; k < costs.ids.size(); ++k)
      EXPECT_EQ(Item(std::stoll(costs.ids[k])), before[k] - std::stod(costs.counts[k])) << costs.ids[k];
    if (d.Tip() == "强化失败") {
      ++failed;
      EXPECT_EQ(Field(5, UserMonster::StrongLevel), level);
    } else {
      EXPECT_EQ(d.Tip(), "强化成功！");
      EXPECT_EQ(Field(5, UserMonster::StrongLevel), level + 1);
    }
  }
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Player(UserGameData::Diamond), 5000);
  const auto diffs = driver::CheckReloadEquivalence(d);
  EXPECT_TRUE(diffs.empty()) << Join(diffs);
}

// Server answers the client did not expect: 813 takes the monster to 30;
// any other code only shows its tip.
TEST_F(GrowthChecks, ALevelUpRefusedByTheServer) {
  Roster r;
  r.others[0] = "2;10004;29;2;0;1;0;0;0;0;0;0;0";
  Load(r);
  EditServer([](Json& st) { st["role"][1] = "2;10004;30;2;0;1;0;0;0;0;0;0;0"; });
  Open("Strengthen");
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_2"));
  EXPECT_EQ(d.Tip(), "已达到最大级别");
  EXPECT_EQ(Field(2, UserMonster::MonsterLevel), 30);
  EXPECT_EQ(Row(2, "Btn_Up_2/Lbl_Name"), "进阶");

  EditServer([](Json& st) { server::SetGameValue(st, server::kExperience, 0); });
  const double exp = Player(UserGameData::Experience);
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_5"));
  EXPECT_EQ(d.Tip(), "经验不足");
  EXPECT_EQ(Field(5, UserMonster::MonsterLevel), 10);
  EXPECT_GE(Player(UserGameData::Experience), exp);  // nothing spent
}

// The leader window opened again over the relics screen: each window keeps
// its own widgets, and the relics screen is not stacked twice.
TEST_F(GrowthChecks, TheLeaderWindowOverTheRelicsScreen) {
  Load(Roster{});
  OpenRow(1, true);
  ASSERT_TRUE(Tap(kLeader, "Btn_MoreWeapons"));
  ASSERT_EQ(d.Top(), "LeaderSkillPanel");
  ASSERT_TRUE(Tap(kRelics, "Btn_SelSkill"));
  // Two windows of the kind now: the one over the level-up screen is hidden.
  host::ObjRef second;
  for (host::ObjRef o : d.Host().scene.Children(d.Find("UIRoot")))
    if (d.Host().scene.GetName(o).value_or("") == "WndLeaderStrengthenPanel" && d.Host().scene.ActiveInHierarchy(o)) second = o;
  ASSERT_FALSE(second.IsNull());
  auto inSecond = [&](const char* name) {
    const bool ok = d.Host().Click(d.Host().scene.FindChild(second, std::string("Anchor_Center/Panel/Sp_Bg/") + name));
    d.Settle();
    return ok;
  };
  ASSERT_TRUE(inSecond("Btn_Strengthen"));
  EXPECT_EQ(Field(1, UserMonster::StrongLevel), 3);
  // From the relics screen the window only makes way for it.
  ASSERT_TRUE(inSecond("Btn_MoreWeapons"));
  EXPECT_FALSE(d.Host().scene.IsAlive(second));
  EXPECT_EQ(d.Top(), "LeaderSkillPanel");
  const auto stack = d.Stack();
  EXPECT_EQ(std::count(stack.begin(), stack.end(), "LeaderSkillPanel"), 1);
  ASSERT_TRUE(Tap(kRelics, "Btn_Back"));
  ASSERT_EQ(d.Top(), "StrengthenPanel");
  // The first window is back: its buttons act on the leader as it is now.
  ASSERT_TRUE(d.Active(kLeader));
  ASSERT_TRUE(Tap(kLeader, "Btn_Strengthen"));
  EXPECT_EQ(d.Tip(), "缺少宝具！");
  ASSERT_TRUE(Tap(kLeader, "Btn_Close"));
  EXPECT_FALSE(d.Exists(kLeader));
  // A step taken in the window over the relics screen does not redraw the
  // level-up screen's rows; the next redraw reads the record.
  EXPECT_EQ(Row(1, "Btn_Up_1/Lbl_Cost"), "2/11");
  ASSERT_TRUE(Tap(kScreen, "Tab_Strengthen"));
  EXPECT_EQ(Row(1, "Btn_Up_1/Lbl_Cost"), "3/11");
}

}  // namespace
}  // namespace growth_test

namespace growth_test {
namespace {

// A level-up of the leader is reported to the channel as a role level-up;
// one of another monster is not.
TEST_F(GrowthChecks, LevellingTheLeaderReportsTheRole) {
  Roster r;
  r.leader = "5;3;0;1;2;1;0;0;0;0;0";
  Load(r);
  Open("Strengthen");
  auto reports = [&] {
    int n = 0;
    for (const auto& c : d.Host().channel.Calls()) n += c.op == "outInGame";
    return n;
  };
  const int before = reports();
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_2"));
  EXPECT_EQ(reports(), before);
  d.Advance(2.1);  // the quick button goes
  ASSERT_TRUE(Tap(kScreen, "Btn_Up_1"));
  EXPECT_EQ(Field(1, UserMonster::MonsterLevel), 6);
  EXPECT_EQ(reports(), before + 1);
}

}  // namespace
}  // namespace growth_test

namespace growth_test {
namespace {

// A reply that arrives after the player state was loaded again changes
// nothing: the state loaded since already holds what the server did.
TEST_F(GrowthChecks, AReplyFromBeforeAReloadChangesNothing) {
  Load(Roster{});
  Open("Strengthen");
  ASSERT_TRUE(d.ClickIn(kScreen, "Btn_Up_2"));
  ASSERT_EQ(InFlight(), 1u);
  game::PlayerStateLoad load = driver::IdleAtStart();
  load.game = "成长魔王;1;100000000;5000;998200;60;0;0;2100;0;0;60;20;0;100;150;0;40;700";
  load.squadDefault = "s1";
  load.s1 = "1;2";
  load.role = {"1;12001;30;3;0;1;2;1;0;0;0;0;0", "2;10004;4;2;0;1;0;0;0;0;0;0;0"};
  load.chapter = {{"1", "1;1"}, {"7", "712;0"}};
  ASSERT_TRUE(d.Rt().Data().LoadPlayerState(load));
  d.Settle();
  EXPECT_EQ(InFlight(), 0u);
  EXPECT_EQ(Field(2, UserMonster::MonsterLevel), 4);
  EXPECT_EQ(Player(UserGameData::Experience), 998200);
  EXPECT_TRUE(d.Logged("belongs to a player state loaded before this one"));
}

}  // namespace
}  // namespace growth_test
