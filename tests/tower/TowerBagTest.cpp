// The tower's item windows against the local server, as the prepared
// mid-game player on the tower screen (5 rice rolls, 2 bronze magic boxes):
// batch use, the drop list it opens and the standalone tower bag.
#include <gtest/gtest.h>

#include <map>

#include "Common/define.h"
#include "Controller/WndBatchUseCtrl.h"
#include "Controller/WndTowerExploreCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/SceneUIManager.h"
#include "Logic/TowerRules.h"
#include "Logic/TowerWindows.h"
#include "View/WndTowerExplorePanel.h"
#include "View/WndTowerPackagePanel.h"
#include "tests/driver/ReloadEquivalence.h"
#include "tests/tower/TowerFixture.h"

namespace {

// Node paths of the three windows. Each ends in a slash so that a child's name can be appended
// directly.
constexpr const char* kUse = "UIRoot/WndBatchUsePanel/Anchor_Center/Panel/Sp_Bg/";
constexpr const char* kDrops = "UIRoot/WndTowerExplorePanel/Anchor_Center/Panel/Sp_Bg/";
constexpr const char* kBag = "UIRoot/WndTowerPackagePanel/Anchor_Center/Panel/Sp_Bg/";

// Helpers for opening item windows and reading what the player holds. Those that assert return
// only from themselves on failure, so tests wrap them in ASSERT_NO_FATAL_FAILURE to stop as well.
class TowerBag : public tower_test::TowerFixture {
 protected:
  double Held(int64_t id) {
    double n = 0;
    // The lambda writes to a local by reference and the value is returned right after, which
    // relies on Dispatch having run it by the time it returns.
    d.Host().Dispatch([&] { n = d.Rt().Data().GetGameItem(game::Value(id)); });
    return n;
  }
  // Rice rolls are read from a field of the player record, while Held asks for an item count by
  // id.
  int64_t RiceRolls() { return (*d.Rt().Data().UserData())[game::UserGameData::RiceRoll].i64(); }
  void UseItem(int64_t id) {
    d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ShowUseItem(id); });
    ASSERT_TRUE(d.Settle());
    ASSERT_FALSE(d.Find("WndBatchUsePanel").IsNull());
  }
  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    ASSERT_TRUE(d.Settle());
  }
  std::string Path(const char* base, const std::string& child) { return base + child; }
  // Counts the drop list's rows as the children of its grid, so it measures what was built on
  // screen and not what the panel was told to show.
  size_t Rows() { return d.Host().scene.Children(d.Find(Path(kDrops, "ScrollView_TowerExplore/Grid_TowerExplore"))).size(); }
};

TEST_F(TowerBag, MagicBoxesInABatchGoToTheDropListWhoseOkFilesTheTowerStones) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  ASSERT_NO_FATAL_FAILURE(UseItem(601));
  EXPECT_EQ(d.Label(Path(kUse, "Lbl_AllNum")), "2");
  EXPECT_EQ(d.Label(Path(kUse, "Lbl_Num")), "1");
  EXPECT_EQ(d.Label(Path(kUse, "Lbl_ItemName")), "青铜魔盒");
  // The count opens at 1 and two boxes are held, so the second and third presses must change
  // nothing.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Click(Path(kUse, "Btn_Add")));
  EXPECT_EQ(d.Label(Path(kUse, "Lbl_Num")), "2");  // stops at the number held

  // Counts before the boxes are opened, for tower stones and other items alike, because the two
  // kinds are credited at different moments.
  std::map<int64_t, double> before;
  for (int64_t id : {4003, 4004, 4005, 4006, 4008, 4010, 4011, 4018}) before[id] = Held(id);
  ASSERT_TRUE(d.Click(Path(kUse, "Btn_Ture")));
  ASSERT_TRUE(d.Settle());
  EXPECT_TRUE(d.Find("WndBatchUsePanel").IsNull());
  EXPECT_EQ(Held(601), 0);
  const auto& shown = d.Rt().Get<game::WndTowerExplorePanel>().Shown();
  ASSERT_FALSE(shown.ids.empty());
  EXPECT_EQ(Rows(), shown.ids.size());  // no experience, fiends or event after a batch use
  // Adds up every row of the same id, as two boxes may drop the same item in separate rows. It
  // reads the panel's live values, so it is only good while the window is open.
  auto gained = [&](int64_t id) {
    double n = 0;
    for (size_t i = 0; i < shown.ids.size(); ++i)
      if (game::Value(shown.ids[i]).i64() == id) n += game::Value(shown.nums[i]).num();
    return n;
  };
  const auto ids = shown.ids;
  // Before OK, ordinary items are already credited and tower stones are not. With 3 dropped, an
  // ordinary item stands at its old count plus 3, a tower stone still at its old count.
  for (const auto& [id, n] : before)
    EXPECT_EQ(Held(id), n + (game::IsTowerStone(id) ? 0 : gained(id))) << id;
  // The gains are saved before the click on OK, because closing the window empties the values that
  // gained() reads.
  std::map<int64_t, double> stones;
  for (const auto& [id, n] : before) stones[id] = gained(id);
  ASSERT_TRUE(d.Click(Path(kDrops, "Btn_Ok")));
  d.Settle();
  EXPECT_TRUE(d.Find("WndTowerExplorePanel").IsNull());
  // Now both kinds stand at old count plus gain. An ordinary item credited a second time by OK
  // would fail here.
  for (const auto& [id, n] : before) EXPECT_EQ(Held(id), n + stones[id]) << id;
  for (const auto& line : driver::CheckReloadEquivalence(d)) ADD_FAILURE() << line;
}

TEST_F(TowerBag, RiceRollsUsedOnTheTowerScreenRefillItsStaminaPastTheLimit) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  ASSERT_EQ(RiceRolls(), 5);
  ASSERT_TRUE(d.ClickIn("TowerMainPanel", "Btn_BuyVit"));
  ASSERT_TRUE(d.Settle());
  // Held plus waits half a second, then steps every tick and stops at the rolls held.
  auto& use = d.Rt().Get<game::WndBatchUseCtrl>();
  host::ObjRef add = d.Find(Path(kUse, "Btn_Add"));
  d.Host().Press(add, true);
  // Still short of the half second delay, so the count must not have moved from 1.
  d.Advance(0.45);
  EXPECT_EQ(use.BuyNum(), 1);
  // Brings the hold to 1.95 seconds, long enough to run into the limit of 5; going on past it
  // would show in the count after release.
  d.Advance(1.5);
  d.Host().Press(add, false);
  EXPECT_EQ(use.BuyNum(), 5);
  ASSERT_TRUE(d.Click(Path(kUse, "Btn_Sub")));
  EXPECT_EQ(d.Label(Path(kUse, "Lbl_Num")), "4");
  ASSERT_TRUE(d.Click(Path(kUse, "Btn_Ture")));
  ASSERT_TRUE(d.Settle());
  // Five rolls less the four chosen leaves one.
  EXPECT_EQ(RiceRolls(), 1);
  EXPECT_EQ(Panel().CurVit, 120);
  // The server counts the same stamina.
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_MainCity"));
  // Going to the main city and back makes the tower screen open anew, so the stamina read
  // afterwards is not just the figure the client worked out itself.
  ASSERT_TRUE(d.Reach("MainPanel"));
  ASSERT_TRUE(d.ClickIn("PublicPanel", "FC_Tower"));
  ASSERT_TRUE(d.Reach("TowerMainPanel"));
  ASSERT_TRUE(d.Settle());
  EXPECT_EQ(Panel().CurVit, 120);
  // A count lowered to 0 closes the window without a request.
  ASSERT_NO_FATAL_FAILURE(UseItem(game::RICEROLL_ID));
  // Taken after the window is open, so only the two clicks that follow can add to it. The count
  // starts at 1, and a single press of minus brings it to 0.
  const size_t sent = Requests("UseProp");
  ASSERT_TRUE(d.Click(Path(kUse, "Btn_Sub")));
  ASSERT_TRUE(d.Click(Path(kUse, "Btn_Ture")));
  d.Settle();
  EXPECT_TRUE(d.Find("WndBatchUsePanel").IsNull());
  EXPECT_EQ(Requests("UseProp"), sent);
}

TEST_F(TowerBag, TheDropListShowsItsRowsAndFilesOnlyTheTowerStones) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  // What an opener hands the drop list, then what must come of it: the number of rows, whether the
  // list scrolls, and how many of item 4003 OK adds.
  struct Case {
    const char* what;
    int64_t exp, fiends, event;
    std::string ids, nums;
    size_t rows;
    bool scrolls;
    int64_t added4003;
  };
  // Experience, fiends and a known event take one row each, and so does each item: the contract
  // case gives 1 + 1 + 2 = 4. Zero values take none. The last two cases sit on either side of the
  // scrolling limit, ten rows and eleven.
  const Case cases[] = {
      {"experience alone", 50, 0, 0, "", "", 1, false, 0},
      {"a devil contract", 0, 1, 10002, "4003;4008", "2;1", 4, false, 2},
      {"an event id in no known range shows no row", 0, 0, 5000, "4003", "2", 1, false, 2},
      {"ten rows", 0, 0, 0, "4001;4002;4003;4004;4005;4006;4007;4008;4009;4010", "1;1;1;1;1;1;1;1;1;1", 10, false, 1},
      {"eleven rows", 10, 0, 0, "4001;4002;4003;4004;4005;4006;4007;4008;4009;4010", "1;1;1;1;1;1;1;1;1;1", 11, true, 1},
  };
  for (const Case& c : cases) {
    // Read anew for each case, since the stones filed by earlier cases stay with the player.
    const double s3 = Held(4003), s8 = Held(4008);
    d.Host().Dispatch([&] {
      d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::WndTowerExplore);
      auto* w = d.Rt().Get<game::TowerWindows>().ExploreWindow();
      // Inside the lambda a failed ASSERT leaves only the lambda, which is enough to keep the null
      // window from being used.
      ASSERT_NE(w, nullptr);
      w->SetExp(c.exp);
      w->SetFiend(c.fiends);
      w->SetEvent(c.event);
      // The two lists pair up by position: 4003;4008 with 2;1 means two of 4003 and one of 4008.
      w->SetItemIDTab(c.ids);
      w->SetItemNumTab(c.nums);
    });
    ASSERT_TRUE(d.Settle()) << c.what;
    EXPECT_EQ(Rows(), c.rows) << c.what;
    const auto* sv = d.Host().scene.Get<host::ScrollView>(d.Find(Path(kDrops, "ScrollView_TowerExplore")));
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->enabled, c.scrolls) << c.what;
    ASSERT_TRUE(d.Click(Path(kDrops, "Btn_Ok"))) << c.what;
    d.Settle();
    EXPECT_EQ(Held(4003), s3 + static_cast<double>(c.added4003)) << c.what;
    EXPECT_EQ(Held(4008), s8) << c.what;  // a soul stone is filed by whoever opened the list
    // No devil event was waiting: OK opens nothing more.
    EXPECT_EQ(d.Stack(), (std::vector<std::string>{"TowerMainPanel"})) << c.what;
  }
  // Comes from the third case. An unknown event is logged and skipped, and the item row beside it
  // is still shown.
  EXPECT_TRUE(d.Logged("devil event 5000 is in no known range"));
  // Destroying the window emptied its values: an opener that sets only the lists shows only them.
  EXPECT_EQ(d.Rt().Get<game::WndTowerExplorePanel>().GetExp(), 0);
}

TEST_F(TowerBag, TheStandaloneBagListsRiceRollsFirstAndSelectsNothingPastItsEnd) {
  ASSERT_NO_FATAL_FAILURE(EnterTower());
  ASSERT_NO_FATAL_FAILURE(Open(game::CtrlName::WndTowerPackage));
  const std::string grid = Path(kBag, "ScrollView_TowerPackage/Grid_TowerPackage/");
  // The grid has 30 cells although only two kinds of item are held; the rest are drawn as empty.
  EXPECT_EQ(d.Host().scene.Children(d.Find(Path(kBag, "ScrollView_TowerPackage/Grid_TowerPackage"))).size(), 30u);
  EXPECT_EQ(d.Sprite(grid + "Sp_ItemChild_1/Sp_Icon"), "IT_500");
  EXPECT_EQ(d.Sprite(grid + "Sp_ItemChild_2/Sp_Icon"), "IT_601");
  EXPECT_TRUE(d.Active(grid + "Sp_ItemChild_3/Sp_None"));
  // Nothing has been clicked yet, so the window selects its first cell on opening.
  EXPECT_EQ(d.Label(Path(kBag, "Lbl_ItemName")), "饭团x5");
  ASSERT_TRUE(d.Click(grid + "Sp_ItemChild_2"));
  EXPECT_EQ(d.Label(Path(kBag, "Lbl_ItemName")), "青铜魔盒x2");
  EXPECT_TRUE(d.Active(Path(kBag, "Btn_Use")));
  EXPECT_FALSE(d.Click(grid + "Sp_ItemChild_5"));  // an empty cell takes nothing
  // The refused click must also leave the earlier selection at cell 2 alone.
  EXPECT_EQ(d.Rt().Get<game::WndTowerPackagePanel>().SelectItemIndex, 2u);

  // Using up the selected item leaves the remembered cell past the list's end.
  ASSERT_TRUE(d.Click(Path(kBag, "Btn_Use")));
  ASSERT_TRUE(d.Settle());
  // Raises the count from 1 to 2, so both boxes go and their entry leaves the list. With one box
  // left, cell 2 would still be filled.
  ASSERT_TRUE(d.Click(Path(kUse, "Btn_Add")));
  ASSERT_TRUE(d.Click(Path(kUse, "Btn_Ture")));
  ASSERT_TRUE(d.Settle());
  ASSERT_TRUE(d.Click(Path(kDrops, "Btn_Ok")));
  d.Settle();
  EXPECT_TRUE(d.Active(grid + "Sp_ItemChild_2/Sp_None"));
  EXPECT_TRUE(d.Logged("cell 2 is past the 1 items held"));
  // The remembered cell 2 now lies past a list of one item, so the window has to clear everything
  // tied to a selection: the use button, the name and the selected object.
  EXPECT_FALSE(d.Active(Path(kBag, "Btn_Use")));
  EXPECT_EQ(d.Label(Path(kBag, "Lbl_ItemName")), "");
  EXPECT_TRUE(d.Rt().Get<game::WndTowerPackagePanel>().CurSelItem.IsNull());
}

}  // namespace
