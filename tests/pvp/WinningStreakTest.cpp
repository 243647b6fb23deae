// The winning-streak pick: the picked card shows the server's reward, the
// other two different decoys of the win count's pool; the stored arena list
// keeps names with separators whole.
#include <set>

#include "Controller/WndWinningStreakCtrl.h"
#include "Logic/Competitor.h"
#include "View/ArenaPvpPanel.h"
#include "View/WndWinningStreakPanel.h"
#include "tests/pvp/PvpFixture.h"

namespace {

using pvp_test::PvpTest;

// Tests the reward pick both on screen and below it. OpenWith marks wins in the arena and shows
// the pick with a given reward; the tests then click cards, let the reveal run on the test clock
// and read the faces through FaceId. DecoyPool and DrawDecoys are also called directly, to cover
// win counts and repeated draws that one screen cannot. The opponent list case needs no driver, as
// it joins and parses plain text.
constexpr const char* kGrid = "UIRoot/WndWinningStreakPanel/Anchor_Center/Panel/Sp_Bg/Grid_WinningStreak/";

class WinningStreak : public PvpTest {
 protected:
  game::WndWinningStreakCtrl& Ctrl() { return d.Rt().Get<game::WndWinningStreakCtrl>(); }
  std::string Card(int k) { return std::string(kGrid) + "Sp_CardBg_" + std::to_string(k); }
  // The id on a card's face ("" face down).
  std::string FaceId(int k) {
    for (host::ObjRef c : d.Host().scene.Children(d.Find(Card(k)))) {
      const std::string n = d.Host().scene.GetName(c).value_or("");
      if (n.rfind("Sp_ItemIconBg_", 0) == 0) return n.substr(14);
    }
    return "";
  }
  void OpenWith(int wins, int64_t id, int64_t num) {
    EnterAsNewRole();
    Open(game::CtrlName::ArenaPvp);
    auto& arena = d.Rt().Get<game::ArenaPvpPanel>();
    // The wins are marked before the pick is shown, since the decoys depend on their count.
    for (int i = 1; i <= wins; ++i) arena.SetWinState(i, 1);
    d.Host().Dispatch([&] { arena.ShowWinningStreak(id, num); });
    d.Settle();
  }
};

TEST_F(WinningStreak, ThePickedCardShowsTheRewardAndTheOthersTwoDifferentDecoys) {
  OpenWith(4, 4011, 1);
  EXPECT_FALSE(d.Click(std::string(kGrid) + "../Btn_Ture"));  // greyed out until the reveal ends
  ASSERT_TRUE(d.Click(Card(2) + "/Sp_BackBg"));
  EXPECT_EQ(d.Label("UIRoot/WndWinningStreakPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Desc"), "获得奖励啦！请到礼物箱领取哦~");
  // No second pick.
  EXPECT_FALSE(d.Click(Card(1) + "/Sp_BackBg"));
  d.Advance(2);
  d.Step();
  EXPECT_EQ(FaceId(2), "4011");
  // The reward 4011 is itself in this pool, so a decoy may match it; the two decoys must differ
  // from each other.
  const std::set<std::string> pool = {"300", "400", "700", "4018", "4011", "4012", "5009", "5001"};
  EXPECT_TRUE(pool.count(FaceId(1))) << FaceId(1);
  EXPECT_TRUE(pool.count(FaceId(3))) << FaceId(3);
  EXPECT_NE(FaceId(1), FaceId(3));
  ASSERT_TRUE(d.Click("UIRoot/WndWinningStreakPanel/Anchor_Center/Panel/Sp_Bg/Btn_Ture"));
  d.Settle();
  EXPECT_EQ(d.Stack().back(), "ArenaPvpPanel");
  EXPECT_EQ(d.Rt().Get<game::WndWinningStreakPanel>().GetWinningStreakID(), 0);
}

TEST_F(WinningStreak, DecoysAreDistinctEntriesOfTheirRowAndOtherWinCountsBorrowTheStepBelow) {
  EnterAsNewRole();
  struct Case {
    int64_t wins;
    size_t poolSize;
  };
  // Rows exist for 1, 4 and 9 wins: 2 borrows from 1, 5 from 4 and 12 from 9, while 0 has no step
  // below and takes the row of 1.
  const Case cases[] = {{1, 7}, {4, 8}, {9, 9}, {0, 7}, {2, 7}, {5, 8}, {12, 9}};
  for (const Case& c : cases) {
    const auto pool = Ctrl().DecoyPool(c.wins);
    EXPECT_EQ(pool.size(), c.poolSize) << c.wins << " wins";
    // Drawn fifty times, since a single draw could be distinct by luck.
    for (int n = 0; n < 50; ++n) {
      const auto drawn = Ctrl().DrawDecoys(pool);
      // One entry for each card, though the picked card shows the reward instead. Fatal, because
      // the lines below index all three.
      ASSERT_EQ(drawn.size(), 3u);
      EXPECT_NE(drawn[0], drawn[1]);
      EXPECT_NE(drawn[1], drawn[2]);
      EXPECT_NE(drawn[0], drawn[2]);
    }
  }
  // A pool shorter than three cards draws what it has.
  EXPECT_EQ(Ctrl().DrawDecoys({{"300", "1"}, {"400", "2"}}).size(), 2u);
}

TEST_F(WinningStreak, HoldingAFaceDownCardShowsNothingAndARevealedOneItsTooltip) {
  OpenWith(1, 300, 30);
  auto& scene = d.Host().scene;
  auto press = [&](int k, bool down) {
    host::ObjRef icon;
    // Matched without the trailing underscore that FaceId requires, so the icon is found face down
    // as well as revealed.
    for (host::ObjRef c : scene.Children(d.Find(Card(k))))
      if (scene.GetName(c).value_or("").rfind("Sp_ItemIconBg", 0) == 0) icon = c;
    d.Host().Dispatch([&] { Ctrl().OnPress(icon, down); });
    d.Step();
  };
  press(1, true);
  EXPECT_TRUE(d.Rt().Get<game::WndWinningStreakPanel>().ItemDescObj.IsNull());
  press(1, false);
  ASSERT_TRUE(d.Click(Card(1) + "/Sp_BackBg"));
  d.Advance(2);
  d.Step();
  press(1, true);
  EXPECT_FALSE(d.Rt().Get<game::WndWinningStreakPanel>().ItemDescObj.IsNull());
  press(1, false);
  EXPECT_TRUE(d.Rt().Get<game::WndWinningStreakPanel>().ItemDescObj.IsNull());
}

TEST(ArenaOpponentList, NamesWithSeparatorsSurviveAndOlderListsReadAsWritten) {
  using game::Competitor;
  const std::vector<Competitor> list = {{"a,b;c%", "", "100", "11", "10001", 1}, {"乙", "", "200", "12", "10002", 0}};
  const std::string text = game::JoinArenaOpponents(list);
  // One separator for two entries: none follows the last, and the one inside the name is not
  // written as it stands.
  EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 1);
  const auto back = game::ParseArenaOpponents(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].NickName, "a,b;c%");
  EXPECT_EQ(back[0].UserID, "11");
  EXPECT_EQ(back[0].IsWin, 1);
  EXPECT_EQ(back[1].HeadID, "10002");
  EXPECT_EQ(game::JoinArenaOpponents({}), "");
  // A list as older builds wrote it, one with an empty nickname: the fields
  // after it move up one place, as they always have.
  const auto old = game::ParseArenaOpponents("甲,100,101,10001,1;,200,102,10002,0");
  ASSERT_EQ(old.size(), 2u);
  EXPECT_EQ(old[0].NickName, "甲");
  EXPECT_EQ(old[0].IsWin, 1);
  // The empty name is dropped, so 200, written as the hit points, is read as the name and the id
  // 102 as the hit points.
  EXPECT_EQ(old[1].NickName, "200");
  EXPECT_EQ(old[1].Hp, "102");
}

}  // namespace
