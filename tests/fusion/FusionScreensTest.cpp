// The recipe list's rows by their Show codes, ownership and catalogue order,
// and the preview window in its recipe mode, over the shipped tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controller/CompoundCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/SceneUIManager.h"
#include "View/CompoundPanel.h"
#include "View/MonsterDetailsPanel.h"
#include "View/MonsterFiredPanel.h"
#include "host/scene/Gestures.h"
#include "host/Host.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandIns.h"

namespace {

// Runs the real screens through a driver: Load fills the player state, Open brings up a screen,
// and Row, L, Plain and Dim read a recipe row's labels. Load comes before Open in these tests, so
// the screen is built over the roster and gallery the test chose.
class FusionScreens : public ::testing::Test {
 protected:
  FusionScreens() {
    d.Rt().Get<game::GameNetManager>();
    d.Rt().Get<game::CtrlManager>().Init();
  }
  // 11207 is the variant of recipe 1's vice 10207; 10105 the vice of recipe 30.
  void Load(const std::string& gallery) {
    // Starts from the driver's idle state and replaces just the parts these screens depend on.
    game::PlayerStateLoad load = driver::IdleAtStart();
    load.game = "魔王;1;5000;100;1000;30;10;0;2100;0;0;50;20;0;60;60;0;3;7;,1";
    load.squadDefault = "s1";
    load.s1 = "1";
    // Monster 1 is the squad's only member; 2 and 3 are at level 1 and class 1, and they are the
    // ones the tests use as ingredients.
    load.role = {"1;12003;5;2;0;1;0;1;0;0;0;0;0", "2;11207;1;1;0;1;0;0;0;0;0;0;0", "3;10105;1;1;0;1;0;0;0;0;0;0;0"};
    load.chapter = {{"1", "313;0"}};
    load.gallery = gallery;
    d.Rt().Data().LoadPlayerState(load);
  }
  void Open(std::string_view screen) {
    // Opening goes through Dispatch, and the step after it lets the screen settle before a caller
    // looks anything up.
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    d.Step(1);
  }
  // Rows are named by the resulting monster, not by the recipe, so recipes with the same result
  // share a name; the check for 10022 below walks the siblings for that reason.
  host::ObjRef Row(const std::string& preview) { return d.FindIn("WndCompoundRecipePanel", "item_" + preview); }
  const host::Label* L(host::ObjRef row, const char* name) {
    return d.Host().scene.Get<host::Label>(d.Host().scene.FindChild(row, name));
  }
  // A missing label reads as "?", so an expectation of empty text fails instead of passing on a
  // label that is not there.
  std::string Plain(host::ObjRef row, const char* name) { return L(row, name) ? host::PlainText(L(row, name)->text) : "?"; }
  // Compares with the exact dimmed colour. A missing label also gives false, so a false result
  // alone does not show that the label exists.
  bool Dim(host::ObjRef row, const char* name) {
    return L(row, name) && L(row, name)->color == host::Color{165 / 255.0, 146 / 255.0, 126 / 255.0, 1};
  }

  driver::Driver d;
};

TEST_F(FusionScreens, RecipeRowsFollowTheirShowCodeAndDimWhatIsNotOwned) {
  Load("12003;11207;10105");
  Open("Compound");
  ASSERT_TRUE(d.ClickIn("CompoundPanel", "Btn_Recipe"));
  d.Step(1);
  ASSERT_TRUE(d.Exists("WndCompoundRecipePanel"));
  // Recipe 1 ("1"): both ingredients; 10187 not owned is dimmed, 10207 owned as its variant is not.
  const host::ObjRef one = Row("10082");
  EXPECT_EQ(Plain(one, "Label_name"), "狂鸦童子");
  EXPECT_EQ(Plain(one, "Label_jaName"), "金鹫公主");
  EXPECT_EQ(Plain(one, "Label_maName"), "金妖大将");
  EXPECT_TRUE(Dim(one, "Label_maName"));
  EXPECT_FALSE(Dim(one, "Label_jaName"));
  EXPECT_TRUE(Dim(one, "Label_id"));
  // Reads the raw text, since Plain would drop the colour codes: the plus has its own colour,
  // closed by [-] before the next code opens. The 14 characters stop there, leaving the second
  // colour open.
  EXPECT_EQ(L(one, "Label_jaID")->text.substr(0, 14), "[D6C7DB]+ [-][");
  // Recipe 30: a category main ingredient is named by its category and always dimmed.
  const host::ObjRef thirty = Row("10054");
  EXPECT_EQ(Plain(thirty, "Label_maName"), "龙系");
  EXPECT_TRUE(Dim(thirty, "Label_maName"));
  // For a category ingredient the id label holds the category's number, here 3, in place of a
  // monster's number.
  EXPECT_EQ(Plain(thirty, "Label_maID"), "= 3.");
  EXPECT_FALSE(Dim(thirty, "Label_jaName"));  // 10105 is owned
  // Recipe 13 ("2"): "???" until its result is in the gallery.
  EXPECT_EQ(Plain(Row("10045"), "Label_maName"), "???");
  EXPECT_EQ(Plain(Row("10045"), "Label_jaID"), "+");
  // Recipe 976 ("4"), one of the rows for 10022: not yet open, no vice ingredient.
  auto& scene = d.Host().scene;
  // The siblings of one row are the whole list, which the count and order checks below rely on.
  const auto rows = scene.Children(scene.Parent(one));
  // Counted so that the checks inside the loop cannot pass unnoticed when no row matches; exactly
  // one of the 10022 rows may say it is not open.
  int notOpen = 0;
  for (host::ObjRef r : rows)
    if (scene.GetName(r) == "item_10022" && Plain(r, "Label_maName") == "暂未开放") {
      ++notOpen;
      EXPECT_EQ(Plain(r, "Label_jaName"), "");
      EXPECT_EQ(Plain(r, "Label_maID"), "");
    }
  EXPECT_EQ(notOpen, 1);
  // No row for a hidden recipe: each listed recipe once, by catalogue number.
  EXPECT_EQ(rows.size(), d.Rt().Excel().GetExcel_SacrificeByPreview().size());
  double last = 0;
  for (host::ObjRef r : rows) {
    // stod throws on text without a leading number, so a row lacking its catalogue number fails
    // the test.
    const double n = std::stod(Plain(r, "Label_id"));
    // Equal neighbours are accepted, because several recipes can lead to the same monster and so
    // show the same number.
    EXPECT_GE(n, last) << scene.GetName(r).value_or("");
    last = n;
  }
  // The bottom bar's summon button closes it by name.
  d.Host().methods.Call("WndCompoundRecipeCtrl.ExitWndPanel");
  d.Step(1);
  EXPECT_FALSE(d.Exists("WndCompoundRecipePanel"));

  d.Rt().Data().Gallery()->push_back(game::Value("10045"));
  ASSERT_TRUE(d.ClickIn("CompoundPanel", "Btn_Recipe"));
  d.Step(1);
  EXPECT_NE(Plain(Row("10045"), "Label_maName"), "???");
}

TEST_F(FusionScreens, TheRecipeModePreviewShowsACategoryAndOnlyCloses) {
  Load("12003");
  // Opening the details and choosing the monster happen in one dispatch, so no step runs between
  // them. 10054 is the result of recipe 30, whose main ingredient is a category.
  d.Host().Dispatch([&] {
    d.Rt().Get<game::CtrlManager>().Open("MonsterDetails");
    d.Rt().Get<game::MonsterDetailsPanel>().SetCurMonsterID(game::Value(10054));
  });
  d.Step(2);
  ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_ShowFormula"));
  d.Step(1);
  ASSERT_TRUE(d.Exists("WndComPreviewPanel"));
  // In this mode there is nothing to confirm or call off, so only one of the two buttons is left
  // to close the window.
  EXPECT_FALSE(d.Active("WndComPreviewPanel/Anchor_Center/Panel/Btn_Cancel"));
  // A category has no monster of its own to picture, so a shared icon takes the place of a
  // monster's.
  EXPECT_EQ(d.Sprite("WndComPreviewPanel/Anchor_Center/Panel/Sp_MainMonster/Sp_MonsterIcon"), "MI_99999");
  EXPECT_EQ(d.Label("WndComPreviewPanel/Anchor_Center/Panel/Sp_MainMonster/Sp_MonsterName/Label"), "龙系");
  EXPECT_EQ(d.Label("WndComPreviewPanel/Anchor_Center/Panel/Sp_UseItem/Sp_NumBg/Label"), "1000");
  EXPECT_EQ(d.Label("WndComPreviewPanel/Anchor_Center/Panel/Lbl_MonsterName"), "炎麒麟君");
  ASSERT_TRUE(d.ClickIn("WndComPreviewPanel", "Btn_Ture"));
  d.Step(1);
  EXPECT_FALSE(d.Exists("WndComPreviewPanel"));
  // The button that closes the window leaves no request pending, and the details screen underneath
  // is on top again.
  EXPECT_EQ(d.Rt().Get<game::GameNetManager>().PendingBound(), 0u);
  EXPECT_EQ(d.Top(), "MonsterDetailsPanel");
}

}  // namespace

namespace {

// Adds a roster that mixes quality, level and class, and opens the firing screen before each test,
// so the tests start directly with clicks on monster icons.
class FiringScreen : public FusionScreens {
 protected:
  void SetUp() override {
    game::PlayerStateLoad load = driver::IdleAtStart();
    load.game = "魔王;1;5000;100;1000;30;10;0;2100;0;0;50;20;0;60;60;0;3;7;,1";
    load.squadDefault = "s1";
    load.s1 = "1";
    // 2 quality 2 untouched, 3 quality 3 untouched, 4 quality 1 at level 2,
    // 5 quality 4 untouched, 6 quality 2 at class 2, 7 quality 6 untouched.
    load.role = {"1;12003;5;2;0;1;0;1;0;0;0;0;0", "2;10010;1;1;0;1;0;0;0;0;0;0;0", "3;10002;1;1;0;1;0;0;0;0;0;0;0",
                 "4;10001;2;1;0;1;0;0;0;0;0;0;0", "5;10008;1;1;0;1;0;0;0;0;0;0;0", "6;10010;1;2;0;1;0;0;0;0;0;0;0",
                 "7;10004;1;1;0;1;0;0;0;0;0;0;0"};
    load.chapter = {{"1", "313;0"}};
    load.gallery = "12003";
    d.Rt().Data().LoadPlayerState(load);
    Open("MonsterFired");
  }
  std::vector<int64_t> Selected() {
    // Works on a copy, so sorting leaves the panel's own selection order alone and the tests need
    // not care in which order monsters were chosen.
    auto v = d.Rt().Get<game::MonsterFiredPanel>().SelUcidTab;
    std::sort(v.begin(), v.end());
    return v;
  }
  // A batch choice takes two clicks, one to open the choices and one to pick. A failed ASSERT here
  // leaves only this helper, not the calling test.
  void Batch(const char* button) {
    ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Btn_BatchCheck"));
    ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", button));
  }
};

TEST_F(FiringScreen, ABatchChoiceSelectsUntouchedUpToItsQualityAndDropsWhatIsAbove) {
  // Monster 6 is at class 2, so no batch would add it; choosing it by hand shows that a batch
  // keeps such a choice if its quality is low enough.
  for (int64_t u : {3, 5, 6, 7}) ASSERT_TRUE(d.ClickIn("MonsterFiredPanel", "Sp_MonsterIcon_" + std::to_string(u)));
  Batch("Btn_Quality_3");
  // 2 joins, 3 and 6 stay (up to 3, already chosen), 4 stays out (levelled),
  // 5 and 7 leave (above 3).
  EXPECT_EQ(Selected(), (std::vector<int64_t>{2, 3, 6}));
  // Monster 5 has quality 4 and returns under the higher limit, while 4 is still out for its
  // level.
  Batch("Btn_Quality_5");
  EXPECT_EQ(Selected(), (std::vector<int64_t>{2, 3, 5, 6}));  // quality 6 never by a batch
  Batch("Btn_NoSelectAll");
  EXPECT_TRUE(Selected().empty());
}

TEST_F(FiringScreen, AHoldOpensTheCardOnlyPastEightTenths) {
  // The gesture helper waits through the driver's clock, so a hold's length is simulated time and
  // does not depend on the machine's speed.
  host::Gestures g(d.Host(), [this](double s) { d.Advance(s); });
  // The holds of 0.75 and 1.0 lie on either side of the 0.8 limit; the short one must leave the
  // firing screen on top.
  ASSERT_TRUE(g.LongPress(d.FindIn("MonsterFiredPanel", "Sp_MonsterIcon_2"), 0.75));
  d.Step(1);
  EXPECT_EQ(d.Top(), "MonsterFiredPanel");
  ASSERT_TRUE(g.LongPress(d.FindIn("MonsterFiredPanel", "Sp_MonsterIcon_3"), 1.0));
  d.Step(1);
  EXPECT_EQ(d.Top(), "MonsterDetailsPanel");
}

}  // namespace

namespace {

TEST_F(FusionScreens, APairWithoutARecipeShowsNothingToPayAndCannotFuse) {
  Load("12003;11207;10105");
  Open("Compound");
  auto& compound = d.Rt().Get<game::CompoundCtrl>();
  // The flag decides which of the two slots SelMonster fills, so it is switched between the calls;
  // otherwise both monsters would go to the same slot. The arguments are roster ids: 2 is 11207
  // and 3 is 10105.
  d.Rt().Get<game::CompoundPanel>().SelectMonsterTag = true;
  compound.SelMonster(2);
  d.Rt().Get<game::CompoundPanel>().SelectMonsterTag = false;
  compound.SelMonster(3);
  // The same -1 that the recipe search gives for a pair it cannot match.
  EXPECT_EQ(d.Rt().Get<game::CompoundPanel>().SendID, -1);
  EXPECT_EQ(d.Label("CompoundPanel/Anchor_Center/Panel/Lbl_CostSoul"), "...");
  EXPECT_EQ(d.Label("CompoundPanel/Anchor_Center/Panel/Lbl_GetExp"), "...");
  EXPECT_FALSE(d.Active("CompoundPanel/Anchor_Center/Panel/Btn_EndLook/Sp_MonsterIcon"));
  // The button still takes the click without a recipe; the refusal is a tip, and the preview
  // window stays closed.
  ASSERT_TRUE(d.ClickIn("CompoundPanel", "Btn_Compount"));
  EXPECT_EQ(d.Tip(), "此组合方式无法合成！");
  EXPECT_FALSE(d.Exists("WndComPreviewPanel"));
}

}  // namespace
