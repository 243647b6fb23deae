// The monster details card: opened by UCID and by monster id, the "new" mark
// and the client's gallery, skills and their descriptions, the combo panel,
// the recipe button and the road back to each opener.
#include <gtest/gtest.h>

#include "View/BattleSquadPanel.h"
#include "tests/monsters/MonsterFixture.h"

namespace {

using monster_test::StateSpec;

// Counts calls in place of the real summon reveal. As with the other recorders below, assigning {}
// sets the counters back to zero between cases.
struct Reveal : game::SummonRevealHook {
  void NextOpenCard() override { ++resumed; }
  int resumed = 0;
};
struct Idle : game::IdleModelsHook {
  void ClearMonsterBundleTab() override { ++cleared; }
  void LoadMonsterList() override { ++loaded; }
  int cleared = 0, loaded = 0;
};
struct Fusion : game::CompoundSelectionHook {
  void ClearCompound() override { ++cleared; }
  int cleared = 0;
};
// Keeps the last values handed to the preview. The ids start at 0, so shown still being 0 means
// that no recipe was previewed.
struct Preview : game::RecipePreviewSetters {
  void SetMainMonsterID(int64_t id) override { main = id; }
  void SetViceMonsterID(int64_t id) override { vice = id; }
  void SetCurEndLookMonsterID(int64_t id) override { shown = id; }
  void SetCurEndLookCost(double c) override { cost = c; }
  int64_t main = 0, vice = 0, shown = 0;
  double cost = 0;
};

// Opens the card in the two ways the game uses, by owned monster (ByUcid) or by species (ById),
// and reads back what it shows. The way matters: opening by UCID can add the species to the
// gallery, opening by id leaves the gallery alone.
class MonsterDetailsScreen : public monster_test::MonsterTest {
 protected:
  void ByUcid(int64_t ucid) {
    // Opening and choosing the monster share one Dispatch, so the card already has its monster
    // when the following step runs.
    d.Host().Dispatch([&] {
      Ctrls().Open("MonsterDetails");
      DetailsView().SetCurMonsterUcid(game::Value(ucid));
    });
    d.Step(1);
  }
  void ById(int64_t id) {
    d.Host().Dispatch([&] {
      Ctrls().Open("MonsterDetails");
      DetailsView().SetCurMonsterID(game::Value(id));
    });
    d.Step(1);
  }
  void Back() {
    // A failed ASSERT in a helper leaves only the helper, so the calling test carries on after it.
    ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_Back"));
    d.Step(1);
  }
  std::vector<std::string> Skills() {
    std::vector<std::string> out;
    auto& scene = d.Host().scene;
    // Names come in the grid's child order, so the expectations check the order of the buttons as
    // well as which ones exist.
    for (host::ObjRef b : scene.Children(DetailsView().Grid_Skill)) out.push_back(scene.GetName(b).value_or(""));
    return out;
  }
  bool NewShown() { return d.Host().scene.ActiveSelf(DetailsView().Sp_IsNew).value_or(false); }
  // Presses a skill button and reads its description (kept open).
  std::pair<std::string, std::string> Describe(const std::string& skill) {
    host::ObjRef btn = d.FindIn("MonsterDetailsPanel", "Btn_skill_" + skill);
    // EXPECT is used here because ASSERT needs a function that returns void. The button stays
    // down, since releasing it would close the description before the caller can look at it.
    EXPECT_TRUE(d.Host().Press(btn, true));
    const std::string name = LabelIn("MonsterDetailsPanel", "Lbl_Name");
    host::ObjRef status = d.FindIn("Sp_SkillDesBg", "Lbl_Status");
    // The dash stands for a hidden status line, which keeps it apart from a line that is shown
    // with empty text.
    return {name, d.Host().scene.ActiveSelf(status).value_or(false) ? LabelIn("Sp_SkillDesBg", "Lbl_Status") : "-"};
  }
};

TEST_F(MonsterDetailsScreen, AnOwnedSpeciesNewToTheGalleryIsMarkedOnceAndJoinsTheGallery) {
  // 10004 (UCID 4) is not in the gallery "12003;10001;10075".
  ByUcid(4);
  EXPECT_TRUE(NewShown());
  EXPECT_EQ(GalleryIds(), (std::vector<std::string>{"12003", "10001", "10075", "10004"}));
  EXPECT_EQ(LabelIn("MonsterDetailsPanel", "Lbl_No"), "No.004");
  EXPECT_EQ(LabelIn("MonsterDetailsPanel", "Lbl_Answer"), "---" + std::string(*d.Rt().Excel().GetExcel_role("10004", "MonsterName")));
  Back();
  // The first visit has put 10004 into the gallery, so the second one finds it there and shows no
  // mark.
  ByUcid(4);
  EXPECT_FALSE(NewShown());
  Back();
  // The variant 11002 is its own species for the gallery.
  ByUcid(6);
  EXPECT_TRUE(NewShown());
  EXPECT_EQ(GalleryIds().back(), "11002");
  EXPECT_EQ(LabelIn("MonsterDetailsPanel", "Lbl_No"), "No.???");
  Back();
}

TEST_F(MonsterDetailsScreen, ASpeciesByIdIsNeverNewAndShowsItsFourSkillsUnawakened) {
  ById(10002);
  EXPECT_FALSE(NewShown());
  // 10002 is not among the three starting entries, so a size of 3 proves that opening by id did
  // not add it.
  EXPECT_EQ(GalleryIds().size(), 3u);
  EXPECT_EQ(Skills(), (std::vector<std::string>{"Btn_skill_1002", "Btn_skill_2", "Btn_skill_3002", "Btn_skill_6002"}));
  EXPECT_EQ(Describe("6002").second, "未觉醒");
  EXPECT_EQ(Describe("1002").second, "-");  // other kinds have no status line
  // The combo tag marks the combo skill only.
  auto& scene = d.Host().scene;
  // The two fallbacks are opposite on purpose: each is the value that fails its check, so a
  // missing tag cannot pass as shown or as hidden.
  EXPECT_TRUE(scene.ActiveSelf(scene.FindChild(d.FindIn("MonsterDetailsPanel", "Btn_skill_2"), "Lbl_Combo")).value_or(false));
  EXPECT_FALSE(scene.ActiveSelf(scene.FindChild(d.FindIn("MonsterDetailsPanel", "Btn_skill_1002"), "Lbl_Combo")).value_or(true));
  Back();
  // Owned and awake (UCID 3, 10075): its awaken skill is awake.
  ByUcid(3);
  EXPECT_EQ(Describe("6075").second, "已觉醒");
}

TEST_F(MonsterDetailsScreen, TheLeaderShowsItsRelicOnlyWithoutAStatusLine) {
  ByUcid(1);
  // UCID 1 is the leader, whose roster entry names skill 4905; no other skill button may appear.
  EXPECT_EQ(Skills(), (std::vector<std::string>{"Btn_skill_4905"}));
  const auto [name, status] = Describe("4905");
  EXPECT_EQ(name, "宿魂技:" + std::string(*d.Rt().Excel().GetExcel_skill("4905", "skillname")));
  EXPECT_EQ(status, "-");
  // Releasing closes the description.
  d.Host().Press(d.FindIn("MonsterDetailsPanel", "Btn_skill_4905"), false);
  EXPECT_FALSE(d.Host().scene.IsAlive(DetailsView().m_SkillDesBgUI));
}

TEST_F(MonsterDetailsScreen, ComboStatusAndPartnerStatesFollowTheActiveSquad) {
  // Skill 1 needs 10001 and 10075, both in the squad 1;2;3.
  ByUcid(2);
  EXPECT_EQ(Describe("1").second, "已发动");
  auto& scene = d.Host().scene;
  host::ObjRef panel = DetailsView().m_PnlComboInfoUI;
  ASSERT_TRUE(scene.IsAlive(panel));
  // Two partners fit on one row at height 92; the three at the end of this test need a second row,
  // which adds 80 and gives 172.
  EXPECT_EQ(scene.Get<host::Sprite>(scene.FindChild(panel, "Sp_ComboInfoBg"))->height, 92);
  std::vector<std::string> states;
  for (host::ObjRef c : scene.Children(scene.FindChild(panel, "Sp_ComboInfoBg/Grid_Combo")))
    states.push_back(host::PlainText(scene.Get<host::Label>(scene.FindChild(c, "Sp_State/Lbl_State"))->text) + "|" +
                     host::PlainText(scene.Get<host::Label>(scene.FindChild(c, "Sp_State/Lbl_Num"))->text));
  EXPECT_EQ(states, (std::vector<std::string>{"已上阵|1", "已上阵|1"}));
  Back();
  // 10075 only owned: not launched, its state "未上阵" with no count.
  StateSpec s;
  // Takes UCID 3 out of the squad but leaves it in the roster, which separates owned from
  // deployed.
  s.s1 = "1;2";
  Load(s);
  ByUcid(2);
  EXPECT_EQ(Describe("1").second, "未发动");
  states.clear();
  // Fetched again because the card has been opened anew since the first panel was read.
  panel = DetailsView().m_PnlComboInfoUI;
  for (host::ObjRef c : scene.Children(scene.FindChild(panel, "Sp_ComboInfoBg/Grid_Combo")))
    states.push_back(host::PlainText(scene.Get<host::Label>(scene.FindChild(c, "Sp_State/Lbl_State"))->text) + "|" +
                     host::PlainText(scene.Get<host::Label>(scene.FindChild(c, "Sp_State/Lbl_Num"))->text));
  EXPECT_EQ(states, (std::vector<std::string>{"已上阵|1", "未上阵|"}));
  // Three partners take two rows.
  Details().CreateComboInfo("3", {0, 0, 0});
  EXPECT_EQ(scene.Get<host::Sprite>(scene.FindChild(DetailsView().m_PnlComboInfoUI, "Sp_ComboInfoBg"))->height, 172);
}

TEST_F(MonsterDetailsScreen, TheRecipeButtonPreviewsTheFirstRecipeOrTellsThereIsNone) {
  Preview preview;
  // The controller is given the address of a local, so it is set back to nullptr before the test
  // ends and preview goes away.
  Details().SetRecipePreview(&preview);
  struct Case {
    int64_t id;
    bool found;
  };
  for (const Case c : {Case{10001, false}, Case{10082, true}}) {
    // Clears the values of the previous case, so the numbers below can come only from this press.
    preview = {};
    ById(c.id);
    ASSERT_TRUE(d.ClickIn("MonsterDetailsPanel", "Btn_ShowFormula"));
    d.Step(1);
    if (c.found) {
      // The first recipe for 10082 joins 10187 as main and 10207 as vice at a cost of 100.
      EXPECT_EQ(preview.main, 10187);
      EXPECT_EQ(preview.vice, 10207);
      EXPECT_EQ(preview.shown, 10082);
      EXPECT_EQ(preview.cost, 100);
      // The preview window opened over the card; its confirm closes it.
      ASSERT_TRUE(d.ClickIn("WndComPreviewPanel", "Btn_Ture"));
      d.Step(1);
    } else {
      EXPECT_EQ(d.Tip(), "暂无固定合成配方") << c.id;
      EXPECT_EQ(preview.shown, 0);
    }
    Back();
  }
  Details().SetRecipePreview(nullptr);
}

TEST_F(MonsterDetailsScreen, BackReturnsToEachOpenerWithItsOwnCall) {
  Reveal reveal;
  Idle idle;
  Fusion fusion;
  // All three hooks are set for every opener, so a call to the wrong one shows up as a count where
  // the table has 0.
  Details().SetSummonReveal(&reveal);
  Details().SetIdleModels(&idle);
  Details().SetCompoundSelection(&fusion);
  struct Case {
    const char* opener;
    const char* panel;
    int resumed, fusionCleared, idleCleared, idleLoaded;
  };
  const Case cases[] = {
      {"Summon", "SummonPanel", 1, 0, 0, 0},
      {"GameIdle", "GameIdlePanel", 1, 0, 1, 1},
      {"Compound", "CompoundPanel", 0, 1, 0, 0},
      {"MonsterList", "MonsterListPanel", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    reveal = {};
    idle = {};
    fusion = {};
    Open(c.opener);
    // Gives the squad screen a leftover press position, so the check after Back proves that
    // returning clears it for each opener.
    d.Rt().Get<game::BattleSquadPanel>().OnDownPos = host::Vec3{1, 2, 0};
    ByUcid(2);
    // Checked while the card is still up: the idle screen's models are cleared on the way in, and
    // its list is loaded again by the time Back is done.
    EXPECT_EQ(idle.cleared, c.idleCleared) << c.opener;
    ASSERT_EQ(Top(), "MonsterDetailsPanel");
    Back();
    EXPECT_EQ(Top(), c.panel);
    EXPECT_EQ(reveal.resumed, c.resumed) << c.opener;
    EXPECT_EQ(fusion.cleared, c.fusionCleared) << c.opener;
    EXPECT_EQ(idle.loaded, c.idleLoaded) << c.opener;
    EXPECT_FALSE(d.Rt().Get<game::BattleSquadPanel>().OnDownPos) << c.opener;
  }
  Details().SetSummonReveal(nullptr);
  Details().SetIdleModels(nullptr);
  Details().SetCompoundSelection(nullptr);
  // Without hooks nothing is called and the road still works.
  Open("Summon");
  ByUcid(2);
  Back();
  EXPECT_EQ(Top(), "SummonPanel");
}

TEST_F(MonsterDetailsScreen, TheFormationScreensLongPressOpensTheCardAndBackReturnsToIt) {
  Open("Monster");
  ASSERT_TRUE(d.ClickIn("MonsterPanel", "Btn_BattleSquad"));
  d.Step(1);
  ASSERT_EQ(Top(), "BattleSquadPanel");
  // The icon's suffix is the UCID, so the long press must open the card for monster 2.
  host::ObjRef face = d.Host().scene.FindChild(d.FindIn("BattleSquadPanel", "Sp_MonsterIcon_2"), "Sp_AlreadyEmbattle");
  ASSERT_TRUE(Fingers().LongPress(face, 0.7));
  d.Step(1);
  ASSERT_EQ(Top(), "MonsterDetailsPanel");
  EXPECT_EQ(DetailsView().GetCurMonsterUcid(), 2);
  Back();
  EXPECT_EQ(Top(), "BattleSquadPanel");
  EXPECT_FALSE(d.Rt().Get<game::BattleSquadPanel>().OnDownPos);
  ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Back"));
  d.Step(1);
  // Leaving the squad screen must uncover the Monster screen alone, with no card left behind on
  // the stack.
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MonsterPanel"}));
}

TEST_F(MonsterDetailsScreen, TheCardCanBeHandedItsUcidByName) {
  d.Host().Dispatch([&] {
    Ctrls().Open("MonsterDetails");
    // Goes through the host's method table by name, with the UCID wrapped as a HostValue, and must
    // end in the same state as the typed setter that ByUcid uses.
    d.Host().methods.Call(std::string(game::MonsterDetailsPanel::kSetUcidMethod), {host::HostValue(int64_t{3})});
  });
  d.Step(1);
  EXPECT_EQ(DetailsView().GetCurMonsterUcid(), 3);
  EXPECT_EQ(LabelIn("MonsterDetailsPanel", "Lbl_MonsterName"), *d.Rt().Excel().GetExcel_role("10075", "MonsterName"));
}

}  // namespace
