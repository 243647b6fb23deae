// The guide overlay over hand-made screens: dialog steps, a captured button
// clicked through the driver, the group end, skipped steps, grid rows,
// depths and the idle screen's models.
#include <gtest/gtest.h>

#include "Controller/GuideCtrl.h"
#include "Logic/GameNetManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/SceneUIManager.h"
#include "View/GuidePanel.h"
#include "tests/driver/Driver.h"
#include "tests/guide/GuideFixture.h"

namespace {

using guidetest::Make;
using guidetest::MakeButton;

constexpr const char* kNext = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Btn_NextGuide";
constexpr const char* kText = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Go_DialogBox/Sp_DialogBg/Sp_DialogDesc";
constexpr const char* kHead = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Go_DialogBox/Sp_DialogHead";
constexpr const char* kGrid = "PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func";

class GuideOverlay : public ::testing::Test {
 protected:
  // The request glue sends the guide's requests to the test's server.
  GuideOverlay() : d(driver::DriverOptions::WithServer()), h(d.Host()) { d.Rt().Get<game::GameNetManager>(); }

  // Enters with a phase and frontier; the player leads with monster 10001.
  void Enter(int64_t phase, int64_t frontier, int64_t idle) {
    guidetest::SetPlayer(d.Rt(), phase, frontier, idle);
    d.Rt().Data().AddUserMonster("1;10001;1;1;0;0;0;1;0;10;10;10;10");
    guide().InitGuide();
  }
  void Base(const char* name) {
    host::ObjRef obj = Make(h, name);
    h.Dispatch([&] { stack().AddPanel(obj, game::SceneUIManager::kClear); });
  }
  // The bottom bar with three entries; the middle one counts its own clicks.
  void Bar() {
    MakeButton(h, std::string(kGrid) + "/FC_MainCity");
    host::ObjRef fc = MakeButton(h, std::string(kGrid) + "/FC_Adventure", 100, 40);
    MakeButton(h, std::string(kGrid) + "/FC_Tower");
    h.scene.Add<host::PanelLayer>(fc)->depth = 5;
    h.scene.Add<host::EventListener>(fc)->onClick = [this](host::ObjRef) { ++ownClicks; };
  }
  // Clicks "next" after the portrait's rise.
  void Next() {
    d.Advance(0.2);
    ASSERT_TRUE(d.Click(kNext));
  }
  game::NoviceGuidance& guide() { return d.Rt().Get<game::NoviceGuidance>(); }
  game::SceneUIManager& stack() { return d.Rt().Get<game::SceneUIManager>(); }
  game::GuidePanel& view() { return d.Rt().Get<game::GuidePanel>(); }
  std::vector<std::string> ChildNames(std::string_view path) {
    std::vector<std::string> out;
    for (host::ObjRef c : h.scene.Children(h.scene.Find(path))) out.push_back(*h.scene.GetName(c));
    return out;
  }

  driver::Driver d;
  host::Host& h;
  int ownClicks = 0;
};

TEST_F(GuideOverlay, WalksTheFirstLessonAndClosesAtItsEnd) {
  Enter(0, 111, 111);
  Bar();
  Base("MainPanel");
  ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));
  EXPECT_TRUE(d.Active("GuidePanel/Anchor_Center/Panel/Pnl_DialogBox"));
  EXPECT_EQ(d.Label(kText), "哎呀，你终于醒过来了！这里是妖怪们居住的百鬼之城。");
  EXPECT_EQ(d.Sprite(kHead), "MI_10148");
  EXPECT_FALSE(d.Active("GuidePanel/Anchor_Center/Panel/Pnl_Head/Go_Head"));  // "-1": no arrow

  // "next" ignores clicks while the portrait rises.
  EXPECT_FALSE(d.Click(kNext));
  EXPECT_EQ(view().GetCurID(), 1);
  Next();
  EXPECT_EQ(view().GetCurID(), 2);
  EXPECT_EQ(guide().GetCurID(), 2);
  EXPECT_EQ(d.Sprite(kHead), "MI_10001");  // "Me": the leader's icon
  for (int s = 3; s <= 7; ++s) Next();
  ASSERT_EQ(view().GetCurID(), 7);

  // A button step: nothing to click until its delay has passed.
  EXPECT_FALSE(d.Active("GuidePanel/Anchor_Center/Panel/Pnl_DialogBox"));
  d.Advance(0.4);
  const std::string captured = "GuidePanel/Anchor_Center/Panel/Pnl_Control/FC_Adventure";
  ASSERT_TRUE(d.Exists(captured));
  auto* box = h.scene.Get<host::Sprite>(d.Find("GuidePanel/Anchor_Center/Panel/Sp_GuidBox"));
  EXPECT_TRUE(box->enabled);
  EXPECT_DOUBLE_EQ(box->width, 110);
  EXPECT_DOUBLE_EQ(box->height, 44);
  host::ObjRef arrow = d.Find("GuidePanel/Anchor_Center/Panel/Pnl_Head/Go_Head");
  EXPECT_TRUE(h.scene.ActiveSelf(arrow).value_or(false));
  EXPECT_DOUBLE_EQ(h.scene.LocalRotation(arrow)->z, 270);
  EXPECT_EQ(h.scene.Get<host::PanelLayer>(d.Find(captured))->depth, 5 + 204);

  // The click reaches the bar's own handler and the guide's.
  ASSERT_TRUE(d.Click(captured));
  EXPECT_EQ(ownClicks, 1);
  EXPECT_EQ(ChildNames(kGrid), (std::vector<std::string>{"FC_MainCity", "FC_Adventure", "FC_Tower"}));
  EXPECT_EQ(h.scene.Get<host::PanelLayer>(d.Find(std::string(kGrid) + "/FC_Adventure"))->depth, 5);
  EXPECT_EQ(view().GetCurID(), 8);  // the group goes on by itself

  // The idle screen comes up under the overlay; the stack leaves the overlay alone.
  Base("GameIdlePanel");
  ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));
  for (int s = 9; s <= 10; ++s) Next();
  Next();  // the end of lesson 100: the next lesson's first step is on this screen too
  EXPECT_EQ(guide().GetCurGuide(), 200);
  EXPECT_EQ(view().GetCurID(), 11);
  ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));
  ASSERT_TRUE(d.RunUntil([&] {
    for (const auto& r : d.Server().Requests())
      if (r.function == "SetLP") return r.Param("userID") == "10086";
    return false;
  }));
  // The glue added the lesson's marker.
  for (const auto& r : d.Server().Requests())
    if (r.function == "SetLP") {
      EXPECT_EQ(r.Param("guide"), "200");
    }

  // Lesson 200 ends while the idle stage is not the next lesson's: the overlay closes.
  Next();  // 12 and 13 are button steps whose buttons are not there: skipped after their delay (none)
  d.Step(2);
  EXPECT_EQ(view().GetCurID(), 14);
  (*d.Rt().Data().IdlePoint())[game::CurIdlePonit::WarID] = game::Value("112");
  for (int s = 15; s <= 18; ++s) Next();
  Next();
  EXPECT_FALSE(d.Exists("UIRoot/GuidePanel"));
  EXPECT_EQ(guide().GetCurGuide(), 300);
  EXPECT_EQ(guide().GetCurID(), 19);
}

TEST_F(GuideOverlay, ButtonStepWithoutItsButtonIsSkipped) {
  Enter(0, 111, 111);
  Base("MainPanel");  // no bar: the step-7 button is missing
  for (int s = 2; s <= 7; ++s) Next();
  ASSERT_EQ(view().GetCurID(), 7);
  d.Advance(0.4);
  EXPECT_EQ(view().GetCurID(), 8);
  EXPECT_TRUE(d.Active("GuidePanel/Anchor_Center/Panel/Pnl_DialogBox"));
}

TEST_F(GuideOverlay, GridStepCapturesTheNthRowAndPutsItBackInPlace) {
  Enter(300, 111, 111);
  for (int i = 0; i < 3; ++i) guide().NextID();  // step 22: the first row of the chapter list
  const std::string grid = "SelLevelPanel/Anchor_Center/Panel/ScrollView_SelLevel/Grid_SelLevel";
  for (const char* row : {"Row_1", "Row_2", "Row_3"}) MakeButton(h, grid + "/" + row);
  h.scene.Add<host::Grid>(h.scene.Find(grid));
  Base("SelLevelPanel");
  ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));
  EXPECT_EQ(guidetest::CountNamed(h, "GuidePanel"), 1);
  d.Advance(0.6);
  ASSERT_TRUE(d.Exists("GuidePanel/Anchor_Center/Panel/Pnl_Control/Row_1"));
  ASSERT_TRUE(d.Click("GuidePanel/Anchor_Center/Panel/Pnl_Control/Row_1"));
  EXPECT_EQ(ChildNames(grid), (std::vector<std::string>{"Row_1", "Row_2", "Row_3"}));
  EXPECT_EQ(view().GetCurID(), 23);
}

TEST_F(GuideOverlay, SecondRequestIsAbsorbed) {
  Enter(0, 111, 111);
  host::ObjRef main = Make(h, "MainPanel");
  h.Dispatch([&] {
    stack().AddPanel(main, game::SceneUIManager::kClear);
    guide().ChangeUI("MainPanel");
  });
  h.Dispatch([&] { guide().ChangeUI("MainPanel"); });
  EXPECT_EQ(guidetest::CountNamed(h, "GuidePanel"), 1);
}

TEST_F(GuideOverlay, NoStepShowsOverANoGuideScreenAndItComesBackWithItsScreen) {
  for (const char* screen : {"BattlePanel", "LoginPanel", "RegisterPanel", "SelServerPanel", "NoticePanel"}) {
    SCOPED_TRACE(screen);
    Enter(0, 111, 111);
    Base("MainPanel");
    ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));
    Next();
    ASSERT_EQ(guide().GetCurID(), 2);
    // Pushed over the hub in the frame the overlay is built for it: the
    // overlay goes; its step stays current.
    host::ObjRef cover = Make(h, screen);
    h.Dispatch([&] {
      guide().ChangeUI("MainPanel");
      stack().AddPanel(cover, game::SceneUIManager::kPush);
    });
    d.Step();
    EXPECT_FALSE(d.Exists("UIRoot/GuidePanel"));
    EXPECT_EQ(guide().GetCurID(), 2);
    h.Dispatch([&] { guide().ChangeUI("MainPanel"); });  // the hub's name while it is hidden
    EXPECT_FALSE(d.Exists("UIRoot/GuidePanel"));
    h.Dispatch([&] { stack().ExitPanel(); });
    d.Step();
    ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));
    EXPECT_EQ(view().GetCurID(), 2);
    h.Dispatch([&] { d.Rt().Get<game::GuideCtrl>().Reset(); });
    h.Dispatch([&] { stack().DelAllPanel(); });
  }
}

TEST_F(GuideOverlay, AButtonThatTakesNoTapLeavesTheScreenFreeUntilItDoes) {
  Enter(0, 111, 111);
  Bar();
  host::Collider* adventure = h.scene.Get<host::Collider>(d.Find(std::string(kGrid) + "/FC_Adventure"));
  adventure->enabled = false;
  Base("MainPanel");
  for (int s = 2; s <= 7; ++s) Next();
  d.Advance(0.4);
  auto& ctrl = d.Rt().Get<game::GuideCtrl>();
  EXPECT_FALSE(d.Exists("UIRoot/GuidePanel"));
  EXPECT_TRUE(ctrl.WaitingForButton());
  EXPECT_EQ(guide().GetCurID(), 7);
  EXPECT_TRUE(d.Host().input.IsClickable(d.Find(std::string(kGrid) + "/FC_MainCity")));
  d.Advance(3);
  EXPECT_FALSE(d.Exists("UIRoot/GuidePanel"));
  adventure->enabled = true;
  d.Advance(1);
  ASSERT_TRUE(d.Exists("UIRoot/GuidePanel"));
  EXPECT_FALSE(ctrl.WaitingForButton());
  d.Advance(0.4);
  EXPECT_TRUE(d.Exists("GuidePanel/Anchor_Center/Panel/Pnl_Control/FC_Adventure"));
}

TEST_F(GuideOverlay, ExitGuideRunsToItsEndAndRestoresNoviceMode) {
  Enter(400, 111, 111);
  Base("GameIdlePanel");
  h.Dispatch([&] { guide().ExitGuide(game::GuideGroups::StrengthenGuide_3); });
  ASSERT_EQ(view().GetCurID(), 269);
  for (int s = 270; s <= 275; ++s) Next();
  EXPECT_EQ(view().GetCurID(), 275);
  Next();
  EXPECT_FALSE(d.Exists("UIRoot/GuidePanel"));
  EXPECT_TRUE(guide().GetIsNoviceGuidance());
  EXPECT_EQ(guide().GetCurExitGuide(), 0);
  EXPECT_EQ(guide().GetCurGuide(), 400);
  EXPECT_EQ(guide().GetCurID(), 27);
}

TEST_F(GuideOverlay, IdleModelsDrawAboveTheOverlayInTheirSteps) {
  Enter(400, 111, 111);
  host::ObjRef squad = Make(h, "GameIdlePanel/Anchor_Left/Panel/Grid_Squad/Slot_1/SkeletalMonster");
  h.scene.Add<host::RenderOrder>(squad)->queue = 10;
  Base("GameIdlePanel");
  ASSERT_EQ(view().GetCurID(), 27);
  Next();
  EXPECT_EQ(h.scene.Get<host::RenderOrder>(squad)->queue, 50);
  EXPECT_EQ(d.Sprite("GuidePanel/Anchor_Center/Panel/Sp_GuidBox"), "Guide_Box");
  auto* box = h.scene.Get<host::Sprite>(d.Find("GuidePanel/Anchor_Center/Panel/Sp_GuidBox"));
  EXPECT_DOUBLE_EQ(box->width, 520);  // step 28's fixed box
  EXPECT_EQ(*h.scene.LocalPosition(d.Find("GuidePanel/Anchor_Center/Panel/Sp_GuidBox")), (host::Vec3{-180, -40, 0}));

  // An enemy created during such a step is raised when the idle screen asks.
  host::ObjRef enemy = Make(h, "GameIdlePanel/Grid_IdleMonster_Enermy/MonsterChild/Sp_Shadow2/SkeletalMonster");
  h.scene.Add<host::RenderOrder>(enemy)->queue = 10;
  d.Rt().Get<game::GuideCtrl>().SetSkeletalRole();
  EXPECT_EQ(h.scene.Get<host::RenderOrder>(enemy)->queue, 50);
}

}  // namespace
