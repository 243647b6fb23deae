// The monster picker: the listing rule of each opener, the comparators, the
// rows of five, the hand-back to each opener, the species limit, and the
// filter window writing into the picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Common/StrDefin.h"
#include "Logic/SquadRules.h"
#include "Controller/WndMonsterFilterCtrl.h"
#include "View/WndMonsterFilterPanel.h"
#include "host/scene/KoUIWrapContent.h"
#include "tests/squads/SquadFixture.h"

namespace {

using game::SelMonsterCtrl;
using game::UserMonster;
using squad_test::FakeClient;
using squad_test::StateSpec;

// Tests work at two levels. Listed calls BuildRows directly and needs no open screen, which
// isolates the listing and sorting rules. Shown, Icon and ScrollEnabled read the live scene, so
// the opener has to be opened first and then SelMonster on top of it.
class PickerScreen : public squad_test::SquadTest {
 protected:
  // Flattens the rows in reading order, so the sort order survives the row breaks. A trailing
  // empty row adds nothing, so an empty result means that no monster passed.
  std::vector<int64_t> Listed(const SelMonsterCtrl::ListInput& in) {
    std::vector<int64_t> out;
    for (const auto& row : SelMonsterCtrl::BuildRows(d.Rt().Data(), d.Rt().Excel(), in))
      for (const auto& m : row) out.push_back((*m)[UserMonster::UCID].i64());
    return out;
  }
  static std::set<int64_t> Set(const std::vector<int64_t>& v) { return {v.begin(), v.end()}; }
  // The icons the picker shows now, in row order.
  std::vector<int64_t> Shown() {
    std::vector<std::pair<int, int64_t>> shown;
    auto& scene = d.Host().scene;
    // Row objects are recycled, so their order in the table can differ from their order on screen.
    // Local y falls going down the grid; negated, it sorts the rows from top to bottom.
    for (host::ObjRef row : PickerView().Grid_MonsterIconListObjTab) {
      const int y = static_cast<int>(-scene.LocalPosition(row)->y);
      int k = 0;
      for (host::ObjRef icon : scene.Children(row)) {
        const std::string n = scene.GetName(icon).value_or("");
        // Inactive icons are skipped but still counted, so k is the child's place in its row. The
        // key keeps rows apart while a row has at most ten children: y 108 and k 2 give 1082. The
        // prefix is 15 characters long, so substr(15) leaves the UCID.
        if (scene.ActiveSelf(icon).value_or(false) && n.starts_with("Sp_MonsterIcon_"))
          shown.push_back({y * 10 + k, game::Value(n.substr(15)).i64()});
        ++k;
      }
    }
    std::sort(shown.begin(), shown.end());
    std::vector<int64_t> out;
    for (auto& [pos, ucid] : shown) out.push_back(ucid);
    return out;
  }
  host::ObjRef Icon(int64_t ucid) { return d.FindIn("SelMonsterPanel", "Sp_MonsterIcon_" + std::to_string(ucid)); }
  bool ScrollEnabled() { return d.Host().scene.Get<host::ScrollView>(PickerView().ScrollView_Monster)->enabled; }
};

TEST_F(PickerScreen, EachOpenerListsByItsOwnRule) {
  // s1 = 1;2;3, s2 = 4; UCID 1 is the leader.
  struct Case {
    const char* opener;
    std::string selMonsterId;
    std::vector<int64_t> excluded;
    std::set<int64_t> listed;
  };
  // Monster 4 sits in s2, so the formation screen still lists it while fusion drops it. Fusion
  // loses 5 through the excluded list. Of the three 10002s, 7 is level 2 and 9 is strengthened,
  // which leaves 8 as the untouched one.
  const Case cases[] = {
      {"BattleSquadPanel", "", {}, {4, 5, 6, 7, 8, 9, 10}},             // not the active squad
      {"CompoundPanel", "", {5}, {6, 7, 8, 9, 10}},                     // no squad member, leader, main or vice
      {"MonsterTransferPanel", "", {}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},   // squad members stay, the leader goes
      {"BlackShopPanel", "10002", {}, {8}},                             // only untouched monsters of the id
      {"BlackShopPanel", "10002", {8}, {}},                             // already chosen for this offer
      {"BlackShopPanel", "12003", {}, {}},                              // the leader is not untouched
      {"SomeOtherPanel", "", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SelMonsterCtrl::ListInput in;
    in.opener = c.opener;
    in.selMonsterId = c.selMonsterId;
    in.excluded = c.excluded;
    EXPECT_EQ(Set(Listed(in)), c.listed) << c.opener << " " << c.selMonsterId;
  }
  // The category filter applies first: category 3 holds 10004, 10002 and 11002.
  SelMonsterCtrl::ListInput in;
  in.opener = "MonsterTransferPanel";
  in.category = 3;
  EXPECT_EQ(Set(Listed(in)), (std::set<int64_t>{5, 6, 7, 8, 9, 10}));
  in.category = 9;
  EXPECT_TRUE(Listed(in).empty());
}

TEST_F(PickerScreen, ComparatorsOrderByTheirKeys) {
  auto& data = d.Rt().Data();
  auto quality = [&](int64_t u) {
    return game::Squads::CellNum(d.Rt().Excel().GetExcel_role(data.MonsterDic()->at(u)->operator[](UserMonster::MonsterID).text(), "Quality"));
  };
  auto id = [&](int64_t u) { return (*data.MonsterDic()->at(u))[UserMonster::MonsterID].num(); };
  auto power = [&](int64_t u) { return data.GetBattlePower(u); };
  SelMonsterCtrl::ListInput in;
  in.opener = "SomeOtherPanel";
  for (int sort : {1, 2}) {
    in.sort = sort;
    const auto l = Listed(in);
    // Guards the loop below, which would pass without comparing anything on an empty list.
    ASSERT_EQ(l.size(), 10u);
    for (size_t i = 1; i < l.size(); ++i) {
      auto key = [&](int64_t u) {
        // Sort 1 ranks by quality, then power, then id; sort 2 swaps the first two. The casts help
        // give both branches the same tuple type, which the conditional needs.
        return sort == 1 ? std::tuple(quality(u), double(power(u)), id(u)) : std::tuple(double(power(u)), quality(u), id(u));
      };
      // Descending with ties allowed: 5 and 6 differ in nothing but their UCID, so their keys are
      // equal.
      EXPECT_GE(key(l[i - 1]), key(l[i])) << "sort " << sort << " at " << i;
    }
  }
  // The quality 6 monsters come first under the quality sort, whatever their power.
  in.sort = 1;
  const auto q = Listed(in);
  EXPECT_EQ(Set({q[0], q[1]}), (std::set<int64_t>{5, 6}));

  // Fusion's quality sort is by catalogue number, lowest first (11002's 2002
  // counts as 2); equal numbers keep the roster's order.
  in.opener = "CompoundPanel";
  // 7, 8 and 9 are 10002s with number 2, and 10 joins them once 2002 is reduced, so these four
  // stay in roster order. The 10004s, 5 and 6, have a higher number and come last.
  EXPECT_EQ(Listed(in), (std::vector<int64_t>{7, 8, 9, 10, 5, 6}));
  in.sort = 2;
  const auto p = Listed(in);
  for (size_t i = 1; i < p.size(); ++i) EXPECT_GE(power(p[i - 1]), power(p[i]));
}

TEST_F(PickerScreen, RowsOfFiveEndInAnEmptyRowAndScrollFrom36) {
  struct Case {
    int monsters;
    size_t rows;
    size_t lastRow;
    bool scrolls;
  };
  // The list has monsters / 5 + 1 rows and the last one holds monsters % 5: 35 gives seven full
  // rows and an empty one, 36 gives seven and a row of one. Both make 8 rows, so the row count
  // alone does not decide whether the grid scrolls.
  const Case cases[] = {{0, 1, 0, false}, {10, 3, 0, false}, {11, 3, 1, false}, {35, 8, 0, false}, {36, 8, 1, true}};
  for (const Case& c : cases) {
    StateSpec s;
    s.roles = {"1;12003;5;2;0;1;0;1;0;0;0;0;0"};  // the leader is never listed for the transfer screen
    for (int i = 0; i < c.monsters; ++i) s.roles.push_back(std::to_string(100 + i) + ";10001;1;1;0;1;0;0;0;0;0;0;0");
    s.s1 = "1";
    // The state goes in before the screens open, so the picker lists this case's roster. Opening
    // MonsterTransfer clears the stack, which also removes the picker left by the previous case.
    Load(s);
    Open("MonsterTransfer");
    Open("SelMonster");
    ASSERT_EQ(Top(), "SelMonsterPanel");
    EXPECT_EQ(PickerView().m_UserAllMonsterTab.size(), c.rows) << c.monsters;
    EXPECT_EQ(PickerView().m_UserAllMonsterTab.back().size(), c.lastRow) << c.monsters;
    EXPECT_EQ(ScrollEnabled(), c.scrolls) << c.monsters;
    EXPECT_EQ(Shown().size(), std::min<size_t>(c.monsters, 40)) << c.monsters;
  }
}

TEST_F(PickerScreen, ScrollingRefillsTheRecycledRows) {
  StateSpec s;
  // None of the new records has the leader flag and the transfer list keeps squad members, so all
  // 100 are listed. Eight row objects of five icons show 40 of them at a time.
  s.roles.clear();
  for (int i = 0; i < 100; ++i) s.roles.push_back(std::to_string(100 + i) + ";10001;1;1;0;1;0;0;0;0;0;0;0");
  s.s1 = "100";
  Load(s);
  Open("MonsterTransfer");
  Open("SelMonster");
  const auto first = Shown();
  ASSERT_EQ(first.size(), 40u);
  host::KoUIWrapContent wrap(d.Host().scene, d.Host().methods);
  ASSERT_TRUE(wrap.SetScrollOffset(PickerView().Grid_Monster, 108 * 3));
  // Three rows, 15 monsters, have left at the top. Places 16 to 40 of the first view must now be
  // places 1 to 25, and the last 15 are new.
  const auto later = Shown();
  ASSERT_EQ(later.size(), 40u);
  // Rows 4 to 11 are on the row objects now: the first three rows' monsters left.
  EXPECT_EQ(std::vector<int64_t>(first.begin() + 15, first.end()), std::vector<int64_t>(later.begin(), later.begin() + 25));
  EXPECT_EQ(std::count(later.begin(), later.end(), first[0]), 0);
}

TEST_F(PickerScreen, HandsTheChoiceBackToItsOpener) {
  for (const char* screen : {"Compound", "MonsterTransfer", "BlackShop"}) {
    FakeClient client;
    const std::string panel = std::string(screen) + "Panel";
    Picker().SetClient(panel, &client);
    // The black shop lists by this id, which leaves it monster 8 alone. 8 also passes the fusion
    // and transfer rules, so one click target serves all three openers.
    PickerView().SelMonsterID = game::Value("10002");
    Open(screen);
    Open("SelMonster");
    ASSERT_EQ(Top(), "SelMonsterPanel");
    EXPECT_EQ(PickerView().m_PreOpenPanel, panel);
    ASSERT_TRUE(d.Host().Click(Icon(8))) << screen;
    d.Step(1);
    EXPECT_EQ(Top(), panel) << screen;
    EXPECT_EQ(client.picked, std::vector<int64_t>{8}) << screen;
    // The picker was given the address of a client that dies at the end of this pass, so the
    // client has to be unregistered first.
    Picker().SetClient(panel, nullptr);
  }
  // Back hands nothing back.
  FakeClient client;
  Picker().SetClient("CompoundPanel", &client);
  Open("Compound");
  Open("SelMonster");
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Btn_Back"));
  EXPECT_EQ(Top(), "CompoundPanel");
  EXPECT_TRUE(client.picked.empty());
  Picker().SetClient("CompoundPanel", nullptr);
}

TEST_F(PickerScreen, FusionHeaderAndCatalogueLabels) {
  Open("Compound");
  Open("SelMonster");
  // The text says that monsters already placed in a squad are not shown, which matches the fusion
  // listing rule.
  EXPECT_EQ(d.Label("SelMonsterPanel/Anchor_Center/Panel/Sp_TextBg/Lbl_Text02"), "已上阵妖怪不显示");
  EXPECT_EQ(d.Label("SelMonsterPanel/Anchor_Center/Panel/Sp_TextBg/Lbl_Text01"), "");
  auto& scene = d.Host().scene;
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(Icon(10), "Lbl_No"))->text), "No.2");
  EXPECT_TRUE(scene.ActiveSelf(scene.FindChild(Icon(10), "Lbl_No")).value_or(false));
}

TEST_F(PickerScreen, TransferListsSquadMembersWithTheirMark) {
  Open("MonsterTransfer");
  Open("SelMonster");
  auto& scene = d.Host().scene;
  // The fallback is the opposite of the expected value, here and in the next check, so a missing
  // icon or mark fails the test instead of passing as hidden.
  EXPECT_TRUE(scene.ActiveSelf(scene.FindChild(Icon(2), "Sp_IsEmbattle")).value_or(false));
  EXPECT_FALSE(scene.ActiveSelf(scene.FindChild(Icon(4), "Sp_IsEmbattle")).value_or(true));  // s2 is not active
  EXPECT_TRUE(Icon(1).IsNull());
}

TEST_F(PickerScreen, SortSurvivesReopeningTheCategoryDoesNot) {
  Open("MonsterTransfer");
  Open("SelMonster");
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Btn_FilterMonster"));
  d.Step(1);
  ASSERT_TRUE(d.Exists("WndMonsterFilterPanel"));
  // Category 3 applies at once and the window stays.
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Tog_Race_3"));
  EXPECT_TRUE(d.Exists("WndMonsterFilterPanel"));
  EXPECT_EQ(Set(Shown()), (std::set<int64_t>{5, 6, 7, 8, 9, 10}));
  // A category without monsters empties the grid.
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Tog_Race_9"));
  EXPECT_TRUE(Shown().empty());
  // Returns to the full list, the ten monsters less the leader. On the empty grid of category 9
  // the power check below would compare nothing.
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Tog_Race_0"));
  EXPECT_EQ(Shown().size(), 9u);
  // A sort applies and closes the window.
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Btn_SortBattlePower"));
  d.Step(1);
  EXPECT_FALSE(d.Exists("WndMonsterFilterPanel"));
  EXPECT_EQ(PickerView().GetSort(), 2);
  const auto shown = Shown();
  auto& data = d.Rt().Data();
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(data.GetBattlePower(shown[i - 1]), data.GetBattlePower(shown[i]));

  // Back and again: the sort stays, the category is all again.
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Btn_FilterMonster"));
  d.Step(1);
  // A category other than 0 has to be set before leaving, or reading 0 after reopening would prove
  // nothing.
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Tog_Race_3"));
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Btn_Close"));
  d.Step(1);
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Btn_Back"));
  Open("SelMonster");
  EXPECT_EQ(PickerView().GetSort(), 2);
  EXPECT_EQ(PickerView().GetFilterCategory(), 0);
  EXPECT_EQ(Shown().size(), 9u);
}

TEST_F(PickerScreen, FilterWindowShowsTheOpenersCategory) {
  Open("MonsterTransfer");
  Open("SelMonster");
  // Set on the picker before the window opens, so a lit toggle 3 shows that the window takes its
  // category from the picker.
  PickerView().SetFilterCategory(3);
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Btn_FilterMonster"));
  d.Step(1);
  auto& scene = d.Host().scene;
  for (int c = 0; c <= 9; ++c) {
    host::ObjRef t = d.FindIn("WndMonsterFilterPanel", "Tog_Race_" + std::to_string(c));
    ASSERT_FALSE(t.IsNull()) << c;
    EXPECT_EQ(scene.Get<host::Toggle>(t)->value, c == 3) << c;
  }
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(d.FindIn("WndMonsterFilterPanel", "Tog_Race_0"), "ToggleLabel"))->text), "全部");
  EXPECT_TRUE(d.FindIn("WndMonsterFilterPanel", "Tog_Race_10").IsNull());
}

}  // namespace
