// The formation screen through the host's input: the grid and its faces,
// swiping between squads, arranging (drag and removal), adding through the
// picker, the long press, the pane and the summary, and the one save when
// the screen goes.
#include <gtest/gtest.h>

#include "host/scene/Gestures.h"
#include "tests/squads/SquadFixture.h"

namespace {

using squad_test::StateSpec;

class Formation : public squad_test::SquadTest {
 protected:
  host::Gestures G() {
    return host::Gestures(d.Host(), [this](double s) { d.Advance(s); });
  }
  std::string Pane(const std::string& path) { return d.Label("BattleSquadPanel/Anchor_Center/Panel/Sp_MonsterInfoBg/" + path); }
  std::string Attr(const std::string& path) { return d.Label("BattleSquadPanel/Anchor_Center/Panel/Sp_Attrbg/" + path); }
  void Arrange() { ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Embattle")); }
  double DotSize(int n) {
    return d.Host().scene.Get<host::Sprite>(
        d.Find("BattleSquadPanel/Anchor_Center/Panel/Grid_EmbattlePoint/Sp_EmbattlePoint_" + std::to_string(n)))->width;
  }
};

TEST_F(Formation, GridShowsOpenSlotsFilledFirstThenOneClosedSlot) {
  OpenFormation();
  ASSERT_EQ(Top(), "BattleSquadPanel");
  ASSERT_EQ(SquadView().GetMonsterIconUITab().size(), 11u);  // 10 open and the closed one
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(FaceActive(n, "Sp_AlreadyEmbattle")) << n;
  for (int n = 4; n <= 10; ++n) EXPECT_TRUE(FaceActive(n, "Sp_NoEmbattle")) << n;
  EXPECT_TRUE(FaceActive(11, "Sp_NoOpen"));
  EXPECT_EQ(host::PlainText(d.Host().scene.Get<host::Label>(d.Host().scene.FindChild(Face(11, "Sp_NoOpen"), "Label"))->text),
            "攻克\n\r第5-2关");
  auto& scene = d.Host().scene;
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(Face(2, "Sp_AlreadyEmbattle"), "Lbl_Level"))->text), "LV3");
  // Slot 1 is selected: the leader with relic 4905.
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Pane("Sp_SkillBg/Lbl_SkillInfo"), "宿魂技:雷鸣战鼓");
  EXPECT_EQ(DotSize(1), 12);
  EXPECT_EQ(Ui().GetPublicPanel().IsNull(), false);

  struct Case {
    const char* frontier;
    size_t slots;
    bool closedLast;
  };
  for (const Case& c : {Case{"111", 1, true}, Case{"1214", 20, false}}) {
    StateSpec s;
    s.frontier = c.frontier;
    Load(s);
    OpenFormation();
    ASSERT_EQ(SquadView().GetMonsterIconUITab().size(), c.slots) << c.frontier;
    EXPECT_EQ(FaceActive(static_cast<int>(c.slots), "Sp_NoOpen"), c.closedLast) << c.frontier;
  }
  EXPECT_EQ(Selected(), 1);
}

TEST_F(Formation, SavesOnceWhenTheScreenGoesAndOnlyAfterAChange) {
  OpenFormation();
  LeaveFormation();
  EXPECT_TRUE(Saves().empty());

  // There and back again is no change.
  OpenFormation();
  G().Swipe(-200);
  EXPECT_EQ(Squads().Default.text(), "s2");
  G().Swipe(200);
  EXPECT_EQ(Squads().Default.text(), "s1");
  LeaveFormation();
  EXPECT_TRUE(Saves().empty());

  OpenFormation();
  G().Swipe(-200);
  LeaveFormation();
  auto saves = Saves();
  ASSERT_EQ(saves.size(), 1u);
  const server::FormPairs want = {{"userID", "10001"}, {"default", "s2"}, {"s1", "1;2;3"}, {"s2", "4"}, {"s3", ""}};
  EXPECT_EQ(saves[0].params, want);
}

TEST_F(Formation, OpenedOverItselfTheFirstInstanceStillSaves) {
  OpenFormation();
  G().Swipe(-100);
  Open("BattleSquad");
  d.Settle();
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Saves()[0].Param("default"), "s2");
  LeaveFormation();
  EXPECT_EQ(Saves().size(), 1u);
}

TEST_F(Formation, SwipeNeedsDistanceTheLowerScreenAndSimpleMode) {
  OpenFormation();
  G().Swipe(-20);
  EXPECT_EQ(Squads().Default.text(), "s1");
  G().Swipe(-21);
  EXPECT_EQ(Squads().Default.text(), "s2");
  G().Swipe(-100, 0.62);  // starts too high
  EXPECT_EQ(Squads().Default.text(), "s2");
  G().Swipe(100);
  G().Swipe(100);  // right of s1 is s3
  EXPECT_EQ(Squads().Default.text(), "s3");
  EXPECT_EQ(DotSize(3), 12);
  EXPECT_EQ(DotSize(1), 8);
  G().Swipe(-100);  // left of s3 is s1
  EXPECT_EQ(Squads().Default.text(), "s1");
  // s1 is shown again, its first monster selected, after the slide the old grid is gone.
  d.Advance(0.4);
  EXPECT_EQ(Selected(), 1);
  auto& scene = d.Host().scene;
  EXPECT_EQ(scene.Children(SquadView().ScrollView_Monster).size(), 1u);
  EXPECT_EQ(scene.LocalPosition(SquadView().GetCurGridMonster())->x, -220);

  // Not while the picker covers the screen, nor in arranging mode.
  ASSERT_TRUE(d.Host().Click(Face(5, "Sp_NoEmbattle")));
  d.Step(1);
  ASSERT_EQ(Top(), "SelMonsterPanel");
  G().Swipe(-100);
  EXPECT_EQ(Squads().Default.text(), "s1");
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Btn_Back"));
  Arrange();
  G().Swipe(-100);
  EXPECT_EQ(Squads().Default.text(), "s1");
}

TEST_F(Formation, DraggingReordersStepByStep) {
  OpenFormation();
  Arrange();
  ASSERT_TRUE(G().Drag(Face(1, "Sp_AlreadyEmbattle"), Face(3, "Sp_AlreadyEmbattle")));
  EXPECT_EQ(Text(Squads().s1), "2;3;1");
  EXPECT_EQ(Selected(), 3);
  EXPECT_TRUE(SquadView().GetMoveMonsterIcon().IsNull() || !d.Host().scene.IsAlive(SquadView().GetMoveMonsterIcon()));
  // The placeholder shows its monster again after the release.
  auto& scene = d.Host().scene;
  EXPECT_TRUE(scene.Get<host::Sprite>(scene.FindChild(Face(3, "Sp_AlreadyEmbattle"), "Sp_Icon"))->enabled);
  EXPECT_FALSE(FaceActive(3, "Sp_NoEmbattle"));
  // Onto an empty slot nothing moves.
  ASSERT_TRUE(G().Drag(Face(1, "Sp_AlreadyEmbattle"), Face(6, "Sp_NoEmbattle")));
  EXPECT_EQ(Text(Squads().s1), "2;3;1");
  LeaveFormation();
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Saves()[0].Param("s1"), "2;3;1");
}

TEST_F(Formation, RemovalKeepsOneMonsterAndMovesTheSelection) {
  OpenFormation();
  Arrange();
  ASSERT_TRUE(d.Host().Click(Face(3, "Sp_AlreadyEmbattle")));
  Arrange();  // "下阵"
  EXPECT_EQ(Text(Squads().s1), "1;2");
  EXPECT_EQ(Selected(), 2);  // the last filled slot
  ASSERT_TRUE(d.Host().Click(Face(1, "Sp_AlreadyEmbattle")));
  Arrange();
  EXPECT_EQ(Text(Squads().s1), "2");
  EXPECT_EQ(Selected(), 1);  // the same slot, now holding the next monster
  EXPECT_TRUE(d.Tip().empty());
  Arrange();
  EXPECT_EQ(Text(Squads().s1), "2");
  EXPECT_EQ(d.Tip(), "至少上阵一名妖怪！");

  // An empty squad (as stored) refuses the same way.
  StateSpec s;
  s.def = "s3";
  Load(s);
  OpenFormation();
  EXPECT_EQ(Selected(), 0);
  d.Advance(2);
  Arrange();
  Arrange();
  EXPECT_TRUE(Squads().s3.empty());
  EXPECT_EQ(d.Tip(), "至少上阵一名妖怪！");

  // No open slot shows a monster, so none is selected: nothing is removed.
  s = StateSpec{};
  s.frontier = "111";
  Load(s);
  OpenFormation();
  Arrange();
  Arrange();
  EXPECT_EQ(Text(Squads().s1), "1;2;3");
}

TEST_F(Formation, AddingThroughThePickerAppendsAndRespectsTheSpeciesLimit) {
  OpenFormation();
  ASSERT_TRUE(d.Host().Click(Face(7, "Sp_NoEmbattle")));
  d.Step(1);
  ASSERT_EQ(Top(), "SelMonsterPanel");
  EXPECT_EQ(PickerView().m_PreOpenPanel, "BattleSquadPanel");
  // The active squad's monsters are not listed; one of another squad is.
  EXPECT_TRUE(d.FindIn("SelMonsterPanel", "Sp_MonsterIcon_2").IsNull());
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Sp_MonsterIcon_5"));
  d.Step(1);
  ASSERT_EQ(Top(), "BattleSquadPanel");
  EXPECT_EQ(Text(Squads().s1), "1;2;3;5");
  EXPECT_TRUE(FaceActive(4, "Sp_AlreadyEmbattle"));
  EXPECT_EQ(Selected(), 4);

  // 10004 may stand once: the second is refused and the picker stays.
  ASSERT_TRUE(d.Host().Click(Face(5, "Sp_NoEmbattle")));
  d.Step(1);
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Sp_MonsterIcon_6"));
  d.Step(1);
  EXPECT_EQ(Top(), "SelMonsterPanel");
  EXPECT_EQ(d.Tip(), "该角色已达到上阵个数限制");
  EXPECT_EQ(Text(Squads().s1), "1;2;3;5");
  ASSERT_TRUE(d.ClickIn("SelMonsterPanel", "Btn_Back"));
  LeaveFormation();
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Saves()[0].Param("s1"), "1;2;3;5");
}

TEST_F(Formation, LongPressOpensDetailsOnTheSixthTick) {
  std::vector<int64_t> asked;
  d.Host().methods.Register("MonsterDetailsPanel.SetCurMonsterUcid",
                            [&](const host::HostArgs& a) { asked.push_back(host::ArgInt(a, 0, d.Host().log)); });
  OpenFormation();
  // The 0.1 s timer runs on its own beat: a hold of 0.45 s sees at most five ticks.
  ASSERT_TRUE(G().LongPress(Face(2, "Sp_AlreadyEmbattle"), 0.45));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Selected(), 2);
  ASSERT_TRUE(G().LongPress(Face(2, "Sp_AlreadyEmbattle"), 0.65));
  EXPECT_EQ(asked, std::vector<int64_t>{2});
  // A press and release with no movement is no swipe.
  EXPECT_EQ(Squads().Default.text(), "s1");
}

TEST_F(Formation, BackLeavesArrangingFirstThenReturnsToTheOpener) {
  OpenFormation();
  Arrange();
  EXPECT_EQ(d.Label("BattleSquadPanel/Anchor_Center/Panel/Btn_Embattle/Label"), "下阵");
  EXPECT_TRUE(d.Active("BattleSquadPanel/Anchor_Center/Panel/Sp_LookRule"));
  EXPECT_FALSE(d.Active("BattleSquadPanel/Anchor_Center/Panel/Grid_EmbattlePoint"));
  ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Back"));
  EXPECT_EQ(Top(), "BattleSquadPanel");
  EXPECT_EQ(d.Label("BattleSquadPanel/Anchor_Center/Panel/Btn_Embattle/Label"), "阵型排列");
  G().Swipe(-100);
  ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Back"));
  d.Settle();
  EXPECT_EQ(Top(), "MonsterPanel");
  EXPECT_EQ(Saves().size(), 1u);

  Open("ArenaPvp");
  Open("BattleSquad");
  ASSERT_TRUE(d.ClickIn("BattleSquadPanel", "Btn_Back"));
  EXPECT_EQ(Top(), "ArenaPvpPanel");
}

TEST_F(Formation, ARefusedSaveKeepsTheEdits) {
  d.Server().QueueReply("Formation", server::QueuedReply::Code("801"));
  OpenFormation();
  G().Swipe(-100);
  LeaveFormation();
  EXPECT_EQ(Saves().size(), 1u);
  EXPECT_EQ(d.Tip(), "无效输入");
  EXPECT_EQ(Squads().Default.text(), "s2");
  // The next opening takes its snapshot from the edited state.
  OpenFormation();
  LeaveFormation();
  EXPECT_EQ(Saves().size(), 1u);
}

TEST_F(Formation, ALateRefusalIsAboutTheSquadsItWasSentFor) {
  d.Server().QueueReply("Formation", server::QueuedReply::Code("801").After(400));
  OpenFormation();
  G().Swipe(-100);  // s2
  Open("Monster");  // the first save is on its way
  OpenFormation();
  G().Swipe(-100);  // s3, before the refusal comes back
  d.Settle();
  EXPECT_EQ(Squads().Default.text(), "s3");
  EXPECT_TRUE(d.Logged("refused the squads default=s2 s1=1;2;3 s2=4 s3="));
  LeaveFormation();
  auto saves = Saves();
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[1].Param("default"), "s3");
}

TEST_F(Formation, ASquadLongerThanItsOpenSlotsKeepsEveryMonster) {
  StateSpec s;
  s.frontier = "112";  // 5 open slots
  s.s1 = "2;3;4;5;7;8;1";
  Load(s);
  OpenFormation();
  ASSERT_EQ(SquadView().GetMonsterIconUITab().size(), 6u);
  EXPECT_TRUE(FaceActive(5, "Sp_AlreadyEmbattle"));
  EXPECT_TRUE(FaceActive(6, "Sp_NoOpen"));
  // 8 and the leader have no slot but count: 10 (break-up) + combo 1 (28) +
  // 3075 (11) + 6075 (51) + 1004 (25) + 1002 twice (28) + 3002 twice (40) +
  // the leader's 1303 (16) and relic 4905 (41).
  EXPECT_EQ(Attr("Sp_Attack/Label"), "250");
  LeaveFormation();
  EXPECT_TRUE(Saves().empty());
  EXPECT_EQ(Text(Squads().s1), "2;3;4;5;7;8;1");
}

TEST_F(Formation, MonstersNoLongerOwnedLeaveTheSquads) {
  StateSpec s;
  s.s1 = "1;99;2";
  s.s2 = "99";
  Load(s);
  OpenFormation();
  EXPECT_EQ(Text(Squads().s1), "1;2");
  EXPECT_TRUE(FaceActive(3, "Sp_NoEmbattle"));
  LeaveFormation();
  ASSERT_EQ(Saves().size(), 1u);
  EXPECT_EQ(Saves()[0].Param("s1"), "1;2");
  EXPECT_EQ(Saves()[0].Param("s2"), "");
}

TEST_F(Formation, PaneAndSummaryFollowTheSelection) {
  OpenFormation();
  // s1 = leader, 10001 (break-up 9, attack 10), 10075 (awake).
  EXPECT_EQ(Attr("Sp_Attack/Label"), "157");  // 10 + combo 1 (28) + 3075 (11) + 6075 (51) + leader 1303 (16) + relic (41)
  auto& scene = d.Host().scene;
  ASSERT_TRUE(d.Host().Click(Face(2, "Sp_AlreadyEmbattle")));
  EXPECT_EQ(Pane("Lbl_SelMonsterName"), "灰僵尸王");
  EXPECT_EQ(Pane("Sp_BreakAttr/Label"), "10");
  auto* icon = scene.Get<host::Sprite>(SquadView().paneWidgets.Sp_BreakAttr);
  EXPECT_EQ(icon->spriteName, "Common_gongji");
  EXPECT_EQ(icon->color.a, 1);
  // The combo skill in the second slot: both partners stand in the squad.
  host::ObjRef combo = d.FindIn("BattleSquadPanel", "Sp_SkillIconBg_1");
  ASSERT_FALSE(combo.IsNull());
  ASSERT_TRUE(d.Host().Click(combo));
  EXPECT_EQ(Pane("Sp_SkillBg/Lbl_SkillIsOpen"), "已发动");
  ASSERT_TRUE(d.Host().Press(SquadView().paneWidgets.Sp_ShowComboTeam, true));
  host::ObjRef popup = SquadView().Pane().GetComboInfoUI();
  ASSERT_TRUE(scene.IsAlive(popup));
  host::ObjRef bg = scene.FindChild(popup, "Sp_ComboInfoBg");
  EXPECT_EQ(scene.Get<host::Sprite>(bg)->height, 92);
  const auto partners = scene.Children(scene.FindChild(bg, "Grid_Combo"));
  ASSERT_EQ(partners.size(), 2u);
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(partners[0], "Sp_State/Lbl_State"))->text), "已上阵");
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(partners[0], "Sp_State/Lbl_Num"))->text), "1");
  d.Host().Press(SquadView().paneWidgets.Sp_ShowComboTeam, false);
  EXPECT_FALSE(scene.IsAlive(popup));

  // The awake 10075: no break attribute; its awakening skill reads as awake.
  ASSERT_TRUE(d.Host().Click(Face(3, "Sp_AlreadyEmbattle")));
  EXPECT_EQ(Pane("Sp_BreakAttr/Label"), "");
  EXPECT_FALSE(icon->enabled);
  ASSERT_TRUE(d.Host().Click(d.FindIn("BattleSquadPanel", "Sp_SkillIconBg_6075")));
  EXPECT_EQ(Pane("Sp_SkillBg/Lbl_SkillIsOpen"), "已觉醒");
  // The fifth slot reacts to nothing.
  const std::string before = Pane("Sp_SkillBg/Lbl_SkillInfo");
  d.Host().Click(SquadView().Pane().GetSkillUITab()[4]);
  EXPECT_EQ(Pane("Sp_SkillBg/Lbl_SkillInfo"), before);

  // Holding the summary shows its rule popup, releasing hides it.
  ASSERT_TRUE(d.Host().Press(SquadView().Sp_Attrbg, true));
  EXPECT_TRUE(scene.ActiveSelf(SquadView().GetAttrRuleInfoUI()).value_or(false));
  d.Host().Press(SquadView().Sp_Attrbg, false);
  EXPECT_FALSE(scene.ActiveSelf(SquadView().GetAttrRuleInfoUI()).value_or(true));
  EXPECT_EQ(Attr("Lbl_SkillCoverage"), "100%");
}

}  // namespace
