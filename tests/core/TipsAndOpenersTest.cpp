// Floating tips, the item tooltip and the dialog openers of the screen stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Logic/CtrlManager.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "View/WndGetRewardPanel.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandInScreen.h"

namespace {

using game::SceneUIManager;

// A clear-mode base screen for the dialogs to sit on.
using BaseCtrl = driver::StandInScreen<"Main">;

class TipsTest : public ::testing::Test {
 protected:
  TipsTest() {
    d.Host().templates.AddFromText("Main", R"({"root": {"children": [{"name": "Anchor_Center"}]}})", "test:Main");
    auto& reg = d.Rt().Get<game::CtrlManager>();
    reg.Init();
    reg.AddCtrl("Main", d.Rt().Get<BaseCtrl>());
    d.Host().Dispatch([&] { reg.Open("Main"); });
  }
  SceneUIManager& ui() { return d.Rt().Get<SceneUIManager>(); }
  // The position is local to the parent, so a target under a shifted parent inherits that shift.
  host::ObjRef Under(host::ObjRef parent, const std::string& name, double x, double y) {
    host::ObjRef o = d.Host().scene.Create(name, parent);
    d.Host().scene.SetLocalPosition(o, {x, y, 0});
    return o;
  }

  driver::Driver d;
};

TEST_F(TipsTest, ANewTipRemovesThePreviousOneAtOnceAndLivesItsFullTime) {
  auto& scene = d.Host().scene;
  // Something already drawing high under the container: the tip goes above it.
  host::ObjRef high = Under(ui().GetUIRootContainer(), "HighLayer", 0, 0);
  // A depth of 250 makes the expected tip depth 251, one above the highest layer found.
  scene.Add<host::PanelLayer>(high)->depth = 250;

  ui().ShowMessageTips("first");
  EXPECT_EQ(d.Tip(), "first");
  ASSERT_EQ(ui().KeptTips().size(), 1u);
  host::ObjRef first = ui().KeptTips()[0];
  EXPECT_EQ(scene.Get<host::PanelLayer>(first)->depth, 251);
  host::ObjRef label = scene.FindChild(first, "Lbl_MsgInfo");
  EXPECT_EQ(scene.Get<host::Label>(label)->text, "[b]first[-]");
  // The label carries both tweens at once: it rises from y 200 to 400 in 1.4 s while its alpha
  // goes from 1 to 0.
  const host::Tween* rise = scene.GetTween(label, host::TweenKind::Position);
  ASSERT_NE(rise, nullptr);
  EXPECT_EQ(rise->from, (host::Vec3{0, 200, 0}));
  EXPECT_EQ(rise->to, (host::Vec3{0, 400, 0}));
  EXPECT_DOUBLE_EQ(rise->duration, 1.4);
  const host::Tween* fade = scene.GetTween(label, host::TweenKind::Alpha);
  ASSERT_NE(fade, nullptr);
  EXPECT_DOUBLE_EQ(fade->fromAlpha, 1);
  EXPECT_DOUBLE_EQ(fade->toAlpha, 0);

  // The first tip still has 0.9 s of its 1.4 s to run here, so its removal below comes from the
  // second call and not from its own end.
  d.Advance(0.5);
  ui().ShowMessageTips("second");
  EXPECT_FALSE(scene.IsAlive(first));
  EXPECT_EQ(d.Tip(), "second");
  // Above the earlier tip too (it is still there when the depth is taken).
  EXPECT_EQ(scene.Get<host::PanelLayer>(ui().KeptTips().back())->depth, 252);
  // This is 1.8 s after the first tip and 1.3 s after the second. A lifetime counted from the
  // first tip would already be over, so the text still showing proves that the second has its own
  // clock.
  d.Advance(1.3);
  EXPECT_EQ(d.Tip(), "second");
  // Now 1.5 s have passed since the second tip, just beyond its 1.4 s.
  d.Advance(0.2);
  EXPECT_EQ(d.Tip(), "");
  EXPECT_EQ(scene.ChildCount(ui().GetUIRootContainer()), 1);  // only the test's layer is left
}

TEST_F(TipsTest, ATipDrawsAboveEveryPanelOnScreen) {
  auto& scene = d.Host().scene;
  // A panel built by the host (beside the container) drawing higher than the
  // tip template, as the guide's overlay does.
  host::ObjRef panel = d.Find("UIRoot/MainPanel");
  ASSERT_FALSE(panel.IsNull());
  // This layer lies outside the container the tips are created in, so a depth search limited to
  // that container would miss it and give less than 301.
  scene.Add<host::PanelLayer>(panel)->depth = 300;
  ui().ShowMessageTips("above");
  ASSERT_EQ(ui().KeptTips().size(), 1u);
  EXPECT_EQ(scene.Get<host::PanelLayer>(ui().KeptTips()[0])->depth, 301);
}

TEST_F(TipsTest, MessageCodesShowTheirTableTextAndNothingWithoutARow) {
  struct Case {
    // The code may be given as a number or as text; 811 and "811" must find the same row.
    game::ExcelId code;
    const char* shown;
  } cases[] = {
      {811, "钻石不足"}, {"811", "钻石不足"}, {"200", ""}, {849, ""}, {"99999", ""}, {"", ""},
  };
  for (const auto& c : cases) {
    // Waiting 1.5 s outlasts the 1.4 s life of a tip. Without it, the text of code 811 would still
    // be showing when "200" is checked for an empty result.
    d.Advance(1.5);  // the previous tip is gone
    ui().ShowMsgInfo(c.code);
    EXPECT_EQ(d.Tip(), c.shown) << c.code.Text();
  }
  d.Advance(1.5);
  // The argument "1-5" fills the placeholder in the table text.
  ui().ShowMsgFormatInfo(10021, {"1-5"});
  EXPECT_EQ(d.Tip(), "此功能在攻克 1-5 关开放");
}

TEST_F(TipsTest, TooltipSitsAboveItsTargetClampedToTheScreen) {
  auto& scene = d.Host().scene;
  // The row moves both targets to y -100 in the container, which is where the -100 in the expected
  // heights comes from.
  host::ObjRef row = Under(ui().GetUIRootContainer(), "Row", 0, -100);
  host::ObjRef left = Under(row, "Left", -300, 0);  // no sprite: counts as 60 high
  host::ObjRef right = Under(row, "Right", 300, 0);
  scene.Add<host::Sprite>(right)->height = 100;

  host::ObjRef tip = ui().ShowItemDescribe(left, 100);
  ASSERT_FALSE(tip.IsNull());
  EXPECT_EQ(host::PlainText(scene.Get<host::Label>(scene.FindChild(tip, "Sp_Desc/Sp_ItemName"))->text), "经验");
  host::ObjRef box = scene.FindChild(tip, "Sp_Desc");
  const host::Sprite* bs = scene.Get<host::Sprite>(box);
  ASSERT_NE(bs, nullptr);
  // The half sizes are copied out now because the next call destroys this box. They are used again
  // for the second tooltip, so the test relies on both boxes having the same size.
  double w = bs->width / 2, dh = bs->height / 2;
  auto pos = scene.LocalPosition(box).value();
  // Half the screen is 320 wide. A box centred on the target at -300 would pass the left edge once
  // its half width exceeds 20, so its centre is pulled in to -(320 - w).
  EXPECT_DOUBLE_EQ(pos.x, -(320 - w));
  // The box rests on the target's top edge: the target's centre at -100, plus half of its assumed
  // height of 60, plus half the box.
  EXPECT_DOUBLE_EQ(pos.y, -100 + 30 + dh);

  host::ObjRef tip2 = ui().ShowItemDescribe(right, "200");
  EXPECT_FALSE(scene.IsAlive(tip));  // one tooltip at a time
  box = scene.FindChild(tip2, "Sp_Desc");
  EXPECT_DOUBLE_EQ(scene.LocalPosition(box)->x, 320 - w);
  EXPECT_DOUBLE_EQ(scene.LocalPosition(box)->y, -100 + 50 + dh);
  // Placed once more on the next frame, with the target's size then.
  scene.Get<host::Sprite>(right)->height = 200;
  d.Step();
  EXPECT_DOUBLE_EQ(scene.LocalPosition(box)->y, -100 + 100 + dh);

  // Target gone before the next frame: the routine leaves the box alone.
  host::ObjRef tip3 = ui().ShowItemDescribe(left, 100);
  scene.Destroy(left);
  d.Step();
  EXPECT_TRUE(scene.IsAlive(tip3));

  // A null target gives no tooltip, but the call still removes the one that was showing.
  EXPECT_TRUE(ui().ShowItemDescribe({}, 100).IsNull());
  EXPECT_FALSE(scene.IsAlive(tip3));
}

TEST_F(TipsTest, OpenersAttachTheirWindowToTheCurrentScreen) {
  d.Host().Dispatch([&] {
    ui().ShowMessageBox("标题", "正文");
    ui().ShowExpendPanel("花费", "确定吗", "消耗", "300", "50");
    ui().ShowGetReward({{"100", "1500"}});
    ui().ShowGetReward({{"200", "7"}});
  });
  // The brackets list the windows on the screen in the order they were opened. The second reward
  // window is added beside the first and does not replace it.
  EXPECT_EQ(d.Stack(), std::vector<std::string>{
                           "MainPanel[WndMessageBoxPanel,WndExpendPanel,WndGetRewardPanel,WndGetRewardPanel]"});
  EXPECT_EQ(d.Label("WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Title"), "标题");
  EXPECT_EQ(d.Label("WndExpendPanel/Anchor_Center/Panel/Sp_Bg/Sp_CostBg/Sp_CostNumBg/Lbl_CostNum"), "50");
}

TEST_F(TipsTest, ExitBoxByNameQuitsOnOkAndOnlyClosesOnCancel) {
  // The first box is opened through the method table and the later one by a direct call, so both
  // ways in are covered.
  d.Host().Dispatch([&] { d.Host().methods.Call("SceneUIManager.ShowExitBox"); });
  EXPECT_EQ(d.Label("WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Lbl_Title"), "系统提示");
  EXPECT_EQ(d.Label("WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Sp_InfoBg/Lbl_Des"), "您确定退出游戏吗？");
  ASSERT_TRUE(d.Click("WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Btn_Cancel"));
  EXPECT_FALSE(d.Exists("WndMessageBoxPanel"));
  EXPECT_FALSE(d.Host().app.QuitRequested());

  d.Host().Dispatch([&] { ui().ShowExitBox(); });
  ASSERT_TRUE(d.Click("WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Btn_Ok"));
  // Ok has two effects, a report to the channel and a quit request to the application, and the box
  // is closed as well.
  EXPECT_TRUE(d.Host().channel.QuitReported());
  EXPECT_TRUE(d.Host().app.QuitRequested());
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"MainPanel"});
}

TEST_F(TipsTest, TheBackKeyAgainClosesTheOpenExitBoxInsteadOfStackingAnother) {
  d.Host().Dispatch([&] { ui().ShowMessageBox("标题", "正文"); });
  // Each call toggles the quit box, so an odd number of calls leaves it open.
  for (int i = 0; i < 3; ++i) d.Host().Dispatch([&] { d.Host().methods.Call("SceneUIManager.ShowExitBox"); });
  // Open, closed, open again: one quit box over the other message box.
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"MainPanel[WndMessageBoxPanel,WndMessageBoxPanel]"});
  // The fourth call closes the quit box. Both boxes have the same panel name, so the text checked
  // below shows that the ordinary one was left standing.
  d.Host().Dispatch([&] { ui().ShowExitBox(); });
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"MainPanel[WndMessageBoxPanel]"});
  EXPECT_EQ(d.Label("WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/Sp_InfoBg/Lbl_Des"), "正文");
  // Closing the box by a repeated call does not count as pressing Ok.
  EXPECT_FALSE(d.Host().app.QuitRequested());
}

}  // namespace
