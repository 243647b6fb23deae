// The monster hub's menu, red point and relics lock; the owned-monster list's
// listing rule, its automatic selection, the count label and the long press.
#include <gtest/gtest.h>

#include "Common/StrDefin.h"
#include "host/scene/KoUIWrapContent.h"
#include "tests/monsters/MonsterFixture.h"

namespace {

using game::MonsterListCtrl;
using game::UserMonster;
using monster_test::StateSpec;

class MonsterHub : public monster_test::MonsterTest {};

TEST_F(MonsterHub, SixButtonsInMenuOrderAndTheRedPointFollowsTheSquad) {
  Open("Monster");
  ASSERT_EQ(Top(), "MonsterPanel");
  auto& scene = d.Host().scene;
  std::vector<std::string> names, labels;
  for (host::ObjRef b : scene.Children(d.FindIn("MonsterPanel", "Grid_MonsterFunc"))) {
    names.push_back(scene.GetName(b).value_or(""));
    labels.push_back(host::PlainText(scene.Get<host::Label>(scene.FindChild(b, "Label"))->text));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Btn_BattleSquad", "Btn_MonsterList", "Btn_TransferPower",
                                             "Btn_LeaderSkill", "Btn_SoulSacrifice", "Btn_MonsterGallery"}));
  EXPECT_EQ(labels.front(), "出战阵容");
  EXPECT_EQ(d.Sprite("MonsterPanel/Anchor_Center/Panel/Grid_MonsterFunc/Btn_MonsterGallery/Sp_Icon"), "YG_tujian");
  // Three in the squad of six owned, ten places open: the point shows.
  EXPECT_TRUE(ActiveIn("MonsterPanel", "Point"));
  // Every owned monster in the squad: no point, though places are free.
  StateSpec s;
  s.s1 = "1;2;3;4;5;6";
  Load(s);
  Open("Monster");
  EXPECT_FALSE(ActiveIn("MonsterPanel", "Point"));
}

TEST_F(MonsterHub, RelicsOpenFromStage313AndStageCodesCompareAsNumbers) {
  struct Case {
    const char* frontier;
    bool opens;
  };
  for (const Case c : {Case{"312", false}, Case{"313", true}, Case{"415", true}, Case{"1015", true}}) {
    StateSpec s;
    s.frontier = c.frontier;
    Load(s);
    Open("Monster");
    ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_LeaderSkill")) << c.frontier;
    d.Step(1);
    EXPECT_EQ(Top(), c.opens ? "LeaderSkillPanel" : "MonsterPanel") << c.frontier;
    if (!c.opens) {
      EXPECT_EQ(d.Tip(), "此功能在攻克 3-3 关开放");
    }
  }
}

TEST_F(MonsterHub, ButtonsOfScreensNotBuiltOpenNothingAndTheOthersReplaceTheHub) {
  Open("Monster");
  ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_TransferPower"));
  d.Step(1);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MonsterTransferPanel"}));
  ASSERT_TRUE(d.ClickIn("MonsterTransferPanel", "Btn_Back"));
  d.Step(1);
  EXPECT_EQ(Top(), "MonsterPanel");
  ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_MonsterList"));
  d.Step(1);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MonsterListPanel"}));
  ASSERT_TRUE(d.ClickIn("MonsterListPanel", "Btn_Back"));
  d.Step(1);
  ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_MonsterGallery"));
  d.Step(1);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MonsterGalleryPanel"}));
}

class MonsterListScreen : public monster_test::MonsterTest {
 protected:
  std::vector<int64_t> Listed(int category, int sort) {
    std::vector<int64_t> out;
    for (const auto& row : MonsterListCtrl::BuildRows(d.Rt().Data(), d.Rt().Excel(), category, sort))
      for (const auto& m : row) out.push_back((*m)[UserMonster::UCID].i64());
    return out;
  }
  size_t Rows() { return MonsterListCtrl::BuildRows(d.Rt().Data(), d.Rt().Excel(), 0, 1).size(); }
  std::optional<int64_t> Selected() { return List().GetSelMonsterUcid(); }
  bool ScrollEnabled() { return d.Host().scene.Get<host::ScrollView>(ListView().ScrollView_Monster)->enabled; }
  host::ObjRef Icon(int64_t ucid) { return d.FindIn("MonsterListPanel", "Sp_MonsterIcon_" + std::to_string(ucid)); }
};

TEST_F(MonsterListScreen, SortsAndFiltersWithoutReorderingTheStore) {
  // Qualities: 10004 6, 10075 5, 12003 4, 11002 4, 10002 3, 10001 1.
  const auto& data = d.Rt().Data();
  const auto power = [&](int64_t u) { return data.GetBattlePower(u); };
  // 12003 and 11002 share quality 4: the stronger first, the larger id on a tie.
  const bool leaderFirst = power(1) != power(6) ? power(1) > power(6) : true;
  const std::vector<int64_t> byQuality = {4, 3, leaderFirst ? 1 : 6, leaderFirst ? 6 : 1, 5, 2};
  struct Case {
    int category, sort;
    std::vector<int64_t> want;
  };
  const Case cases[] = {
      {0, 1, byQuality},
      {0, 7, {1, 2, 3, 4, 5, 6}},  // an unknown kind keeps the store's order
      {3, 1, {4, 6, 5}},           // category 3 only
      {9, 1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(c.category, c.sort), c.want) << c.category << "/" << c.sort;
  // By power: never a stronger one after a weaker one.
  const auto byPower = Listed(0, 2);
  ASSERT_EQ(byPower.size(), 6u);
  for (size_t i = 1; i < byPower.size(); ++i) EXPECT_GE(power(byPower[i - 1]), power(byPower[i]));
  std::vector<int64_t> store;
  for (const auto& m : *d.Rt().Data().Monsters()) store.push_back((*m)[UserMonster::UCID].i64());
  EXPECT_EQ(store, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(MonsterListScreen, EqualQualityAndPowerFallBackToTheLargerMonsterId) {
  StateSpec s;
  s.roles = {"7;10001;1;1;0;1;0;0;0;0;0;0;0", "8;10002;1;1;0;1;0;0;0;0;0;0;0", "9;10002;1;1;0;1;0;0;0;0;0;0;0"};
  Load(s);
  // Two copies of 10002 (quality 3) first; 10001 last by quality.
  const auto q = Listed(0, 1);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q.back(), 7);
  // Monsters of one quality and equal power: the larger id comes first.
  s.roles = {"7;10082;1;1;0;1;0;0;0;0;0;0;0", "8;10083;1;1;0;1;0;0;0;0;0;0;0"};
  Load(s);
  const auto& data = d.Rt().Data();
  if (data.GetBattlePower(7) == data.GetBattlePower(8) &&
      d.Rt().Excel().GetExcel_role("10082", "Quality") == d.Rt().Excel().GetExcel_role("10083", "Quality")) {
    EXPECT_EQ(Listed(0, 1), (std::vector<int64_t>{8, 7}));
  }
}

TEST_F(MonsterListScreen, RowsOfFiveEndInAnEmptyRowAndTheListScrollsPastTwenty) {
  struct Case {
    int owned;
    size_t rows;
    bool scrolls;
  };
  for (const Case c : {Case{-1, 1, false}, Case{9, 3, false}, Case{19, 5, false}, Case{20, 5, true}}) {
    StateSpec s;
    s.roles = c.owned < 0 ? std::vector<std::string>{} : Roster(c.owned);  // plus the leader
    Load(s);
    EXPECT_EQ(Rows(), c.rows) << c.owned;
    Open("MonsterList");
    EXPECT_EQ(ScrollEnabled(), c.scrolls) << c.owned;
  }
}

TEST_F(MonsterListScreen, TheFirstCellOfTheFourthRowObjectSelectsItself) {
  // Six monsters: the fourth row object shows nothing, so nothing is selected.
  Open("MonsterList");
  EXPECT_FALSE(Selected());
  StateSpec s;
  s.roles = Roster(24);  // 25 monsters, row 4 (from 1) holds items 16-20
  Load(s);
  Open("MonsterList");
  const auto rows = MonsterListCtrl::BuildRows(d.Rt().Data(), d.Rt().Excel(), 0, 1);
  ASSERT_TRUE(Selected());
  EXPECT_EQ(*Selected(), (*rows[3][0])[UserMonster::UCID].i64());
  EXPECT_EQ(LabelIn("MonsterListPanel", "Lbl_SelMonsterName"),
            *d.Rt().Excel().GetExcel_role((*rows[3][0])[UserMonster::MonsterID].text(), "MonsterName"));
  // A category with nothing in it clears the selection.
  List().SetFilterCategory(9);
  List().Rebuild();
  EXPECT_FALSE(Selected());
}

TEST_F(MonsterListScreen, CountShowsEveryOwnedMonsterOverTheLimitAndCellsShowTheRole) {
  Open("MonsterList");
  List().SetFilterCategory(3);
  List().Rebuild();
  EXPECT_EQ(LabelIn("MonsterListPanel", "Lbl_Num"), "6/60");
  // 10004 is quality 6: the frame of 5; it is a shining species.
  host::ObjRef cell = Icon(4);
  ASSERT_FALSE(cell.IsNull());
  EXPECT_EQ(d.Host().scene.Get<host::Sprite>(cell)->spriteName, "Common_Quality_5");
  EXPECT_TRUE(d.Host().scene.ActiveSelf(d.Host().scene.FindChild(cell, "Sp_FlashGold")).value_or(false));
  EXPECT_TRUE(Icon(2).IsNull());  // category 5 is filtered out
}

TEST_F(MonsterListScreen, TheFilterWindowSortsTheListAndPresetsItsCategory) {
  Open("MonsterList");
  ASSERT_TRUE(d.ClickIn("MonsterListPanel", "Btn_MonsterFilter"));
  d.Step(1);
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Tog_Race_3"));
  d.Step(1);
  EXPECT_EQ(ListView().GetFilterCategory(), 3);
  EXPECT_TRUE(Icon(2).IsNull());
  EXPECT_FALSE(Icon(5).IsNull());
  ASSERT_TRUE(d.ClickIn("WndMonsterFilterPanel", "Btn_SortBattlePower"));
  d.Step(1);
  EXPECT_EQ(ListView().GetSort(), 2);
  // Opened again, the window starts on the list's category.
  ASSERT_TRUE(d.ClickIn("MonsterListPanel", "Btn_MonsterFilter"));
  d.Step(1);
  EXPECT_EQ(d.Rt().Get<game::WndMonsterFilterPanel>().GetFilterCategory(), 3);
  // A new opening starts again with all categories and the quality sort.
  Open("Monster");
  Open("MonsterList");
  EXPECT_EQ(ListView().GetFilterCategory(), 0);
  EXPECT_EQ(ListView().GetSort(), 1);
}

TEST_F(MonsterListScreen, AHoldOfSixTenthsOpensDetailsUnlessReleasedEarlierOrScrolled) {
  StateSpec s;
  s.roles = Roster(29);  // 30 monsters: the list scrolls
  Load(s);
  struct Case {
    double hold;
    bool scroll;
    bool opens;
  };
  for (const Case c : {Case{0.45, false, false}, Case{0.7, false, true}, Case{0.7, true, false}}) {
    Open("Monster");
    Open("MonsterList");
    const auto rows = MonsterListCtrl::BuildRows(d.Rt().Data(), d.Rt().Excel(), 0, 1);
    const int64_t first = (*rows[0][0])[UserMonster::UCID].i64();
    host::ObjRef cell = Icon(first);
    ASSERT_FALSE(cell.IsNull());
    // The scroll is the finger itself moving up the list while it holds
    // the cell: the list follows it.
    bool scrolled = false;
    host::Gestures g(d.Host(), [&](double sec) {
      if (c.scroll && !scrolled && sec > 0.2) {
        scrolled = true;
        auto& screen = d.Host().screen;
        const host::Vec3 at = screen.PointerPosition();
        for (int i = 1; i <= 4; ++i) {
          screen.PointerMove(at.x, at.y + 30 * i);
          d.Advance(1.0 / 30);
        }
        sec -= 4.0 / 30;
      }
      d.Advance(sec);
    });
    ASSERT_TRUE(g.LongPress(cell, c.hold));
    d.Step(1);
    EXPECT_EQ(Top(), c.opens ? "MonsterDetailsPanel" : "MonsterListPanel") << c.hold << " " << c.scroll;
    if (c.opens) {
      EXPECT_EQ(DetailsView().GetCurMonsterUcid(), first);
      // Back shows the list as it was, selection kept.
      ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
      d.Step(1);
      EXPECT_EQ(Top(), "MonsterListPanel");
      EXPECT_EQ(List().GetSelMonsterUcid(), first);
      EXPECT_FALSE(DetailsView().GetCurMonsterUcid());
    }
  }
}

}  // namespace
