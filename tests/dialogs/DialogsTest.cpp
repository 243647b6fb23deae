// The three shared dialogs opened through their openers over a base screen:
// what they draw from the setter data and the tables, which callback each
// button runs (once) and that every button closes its own window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Common/define.h"
#include "Controller/GuideCtrl.h"
#include "Controller/WndExpendCtrl.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Controller/WndMessageBoxCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/ScreenProtocol.h"
#include "Logic/SceneUIManager.h"
#include "View/WndExpendPanel.h"
#include "View/WndGetRewardPanel.h"
#include "View/WndMessageBoxPanel.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandInScreen.h"

namespace {

using game::SceneUIManager;

// A base screen for the windows to sit on, built from the sample template.
using BaseCtrl = driver::StandInScreen<"Sample">;

// One recorded callback call: which callback and the argument's text ("-" for none).
struct Calls {
  // All callbacks of a test write to this one list, so it also shows the order in which they ran.
  std::vector<std::string> log;
  // The returned callback holds a pointer to this object and its own copy of the name, so the
  // object must outlive it. Text is logged as it is and an integer in decimal; a value of another
  // kind leaves "-". Back("ok") called with 7 logs "ok:7", and with no argument "ok:-".
  game::DialogBack Back(std::string name) {
    return [this, name](const host::HostValue& v) {
      std::string arg = "-";
      if (auto* s = std::get_if<std::string>(&v)) arg = *s;
      if (auto* i = std::get_if<int64_t>(&v)) arg = std::to_string(*i);
      log.push_back(name + ":" + arg);
    };
  }
};

// The prefixes end in a slash, so the rest of a path is appended directly.
constexpr const char* kBox = "WndMessageBoxPanel/Anchor_Center/Panel/Sp_Bg/";
constexpr const char* kExp = "WndExpendPanel/Anchor_Center/Panel/Sp_Bg/";
constexpr const char* kRew = "WndGetRewardPanel/Anchor_Center/Panel/Sp_GetRewardBg/";

// Two C strings cannot be joined with +, so the first becomes a std::string; callers can then
// append more to the result.
std::string P(const char* base, const char* rest) { return std::string(base) + rest; }

// Here the base controller is woken directly instead of being opened by name through the registry.
// That gives the openers a current panel to attach to, and the calls member collects what the
// dialogs' callbacks report.
class Dialogs : public ::testing::Test {
 protected:
  Dialogs() {
    d.Rt().Get<game::CtrlManager>().Init();
    d.Host().Dispatch([&] { d.Rt().Get<BaseCtrl>().Awake(); });
  }
  SceneUIManager& Ui() { return d.Rt().Get<SceneUIManager>(); }
  // Actions that open or close windows go through the host's dispatch, as they do in the
  // constructor.
  template <class F>
  void Run(F&& f) { d.Host().Dispatch(f); }
  // Counts the windows attached to the current screen. Tests check it beside Exists, which looks
  // for one name and cannot tell one window from two of the same kind.
  size_t Windows() { return Ui().WindowsOf(Ui().GetCurOpenPanel()).size(); }
  // A log entry that mentions the template path of a Wnd panel counts as an error, so the tests
  // that call this expect false.
  bool TemplateErrors() { return d.Logged("data/panels/Wnd"); }

  driver::Driver d;
  Calls calls;
};

// ---- message box ----

// The boxes that end the session open over whatever the player has open:
// here the gift box and the guide's overlay, each of which covers an
// ordinary box. Their buttons must take the tap, also with a window opened
// after them.
TEST_F(Dialogs, BoxesThatEndTheSessionTakeTapsOverEveryWindow) {
  // The openers are stored as functions so that the same checks can run on each way of ending the
  // session. They capture by reference and are used only within this test.
  struct EndCase {
    const char* name;
    std::function<void()> open;
  };
  auto& net = d.Rt().Get<game::GameNetManager>();
  const std::vector<EndCase> cases = {
      {"the quit box", [&] { Ui().ShowExitBox(); }},
      {"the session time-out", [&] { net.SessionTimeout("2|{\"result\":\"802\"}"); }},
      {"the stop of service", [&] { net.ShowStopServiceNotice("70|{\"msg\":\"停服维护\"}"); }},
  };
  // Both covering windows must be up before the first check, or the boxes would be tested with
  // nothing in front of them. The asserts after the step make sure of that.
  Run([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::WndGiftBox); });
  Run([&] { d.Rt().Get<game::GuideCtrl>().Request(1); });
  d.Step();
  ASSERT_TRUE(d.Exists("WndGiftBoxPanel"));
  ASSERT_TRUE(d.Exists("GuidePanel"));
  // Asks the input system what lies on top at the button's own place, and passes only if that is
  // the button itself. The null check comes first because a missing button could otherwise equal
  // an empty hit result.
  auto front = [&](const char* button) {
    host::ObjRef b = d.FindIn("WndMessageBoxPanel", button);
    return !b.IsNull() && d.Host().input.TopAt(b) == b;
  };
  // An ordinary box is covered: that is what the session's end must not be.
  Run([&] { Ui().ShowMessageBox("系统提示", "普通的提示"); });
  EXPECT_FALSE(front("Btn_Ok"));
  // The ordinary box has the same panel name as the ones tested next. It has to go first, or the
  // lookup by name could find it instead.
  Run([&] { Ui().ExitWndPanel(d.Find("UIRoot/WndMessageBoxPanel")); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.open);
    ASSERT_TRUE(d.Exists("WndMessageBoxPanel"));
    EXPECT_TRUE(front("Btn_Ok"));
    EXPECT_TRUE(front("Btn_Cancel"));
    // A window opened after it stays behind it.
    Run([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::WndGiftBox); });
    EXPECT_TRUE(front("Btn_Ok"));
    // The box is closed directly and not by a tap, so no case runs its answer, such as quitting,
    // before the next one starts. The name filter leaves the gift boxes open to go on covering the
    // screen.
    for (host::ObjRef w : Ui().WindowsOf(Ui().GetCurOpenPanel()))
      if (d.Host().scene.GetName(w).value_or("") == "WndMessageBoxPanel") Run([&] { Ui().ExitWndPanel(w); });
    // A box left over here would let the next case pass on the wrong window.
    ASSERT_FALSE(d.Exists("WndMessageBoxPanel"));
  }
}

struct BoxCase {
  const char* name;
  const char* button;
  // These flags choose which callbacks and arguments are passed. Most cases set up both sides
  // although one button is pressed, so a callback run for the wrong button would show in the log.
  bool okBack, okParam, cancelBack, cancelParam;
  std::vector<std::string> expected;
};

TEST_F(Dialogs, MessageBoxButtonsRunTheirCallbackOnceAndClose) {
  // The last two cases pass no callback for the button that is pressed. The final one still passes
  // a cancel argument, which must not cause a call on its own.
  const std::vector<BoxCase> cases = {
      {"ok with argument", "Btn_Ok", true, true, true, true, {"ok:7"}},
      {"ok without argument", "Btn_Ok", true, false, true, false, {"ok:-"}},
      {"cancel with argument", "Btn_Cancel", true, true, true, true, {"cancel:c"}},
      {"cancel without argument", "Btn_Cancel", true, true, true, false, {"cancel:-"}},
      {"ok without callbacks", "Btn_Ok", false, false, false, false, {}},
      {"cancel without callbacks", "Btn_Cancel", false, true, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through the whole loop, so entries of the previous case have to be
    // cleared.
    calls.log.clear();
    bool openInCallback = false;
    game::DialogBack ok = c.okBack ? calls.Back("ok") : game::DialogBack{};
    // The wrapper notes whether the box still exists while the callback runs, then passes the
    // value on. The original is copied into inner first; calling ok from inside would call the
    // wrapper itself again without end. An empty callback is not wrapped, so the cases without one
    // really pass none.
    if (ok) ok = [&, inner = ok](const host::HostValue& v) { openInCallback = d.Exists("WndMessageBoxPanel"); inner(v); };
    Run([&] {
      Ui().ShowMessageBox("系统提示", "您确定退出游戏吗？", ok,
                          c.okParam ? host::HostValue(int64_t{7}) : host::HostValue{},
                          c.cancelBack ? calls.Back("cancel") : game::DialogBack{},
                          c.cancelParam ? host::HostValue(std::string("c")) : host::HostValue{});
    });
    ASSERT_TRUE(d.Exists("WndMessageBoxPanel"));
    EXPECT_EQ(Windows(), 1u);
    // RawLabel keeps the bold markup, while Label returns the plain text.
    EXPECT_EQ(d.RawLabel(P(kBox, "Lbl_Title")), "[b]系统提示[-]");
    EXPECT_EQ(d.Label(P(kBox, "Sp_InfoBg/Lbl_Des")), "您确定退出游戏吗？");

    const std::string button = P(kBox, c.button);
    ASSERT_TRUE(d.Click(button));
    // A frame passes before the log is read, so a callback run a second time on that frame would
    // be seen too.
    d.Step();
    EXPECT_EQ(calls.log, c.expected);
    // The flag is set only by the wrapped Ok callback, so it has no meaning in the other cases.
    // Where it applies, it shows that the callback runs first and the box closes afterwards.
    if (std::string(c.button) == "Btn_Ok" && c.okBack) {
      EXPECT_TRUE(openInCallback);
    }
    EXPECT_FALSE(d.Exists("WndMessageBoxPanel"));
    EXPECT_EQ(Windows(), 0u);
    EXPECT_FALSE(d.Click(button));  // gone: a second click runs nothing
    EXPECT_EQ(calls.log, c.expected);

    // The view is one shared object that outlives its windows. Its texts, callbacks and argument
    // must be empty after closing, or a later box could inherit the answer of an earlier one.
    auto& view = d.Rt().Get<game::WndMessageBoxPanel>();
    EXPECT_EQ(view.GetTitle(), "");
    EXPECT_EQ(view.GetDec(), "");
    EXPECT_FALSE(view.GetOkBack());
    EXPECT_FALSE(view.GetCancelBack());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(view.GetOkBackParam()));
  }
  EXPECT_FALSE(TemplateErrors());
}

TEST_F(Dialogs, BoxOpenedFromAnOkCallbackKeepsItsOwnTextAndCallbacks) {
  // A question leading to a second question: the first box is destroyed after
  // the second was requested, and must not wipe the second one's data.
  Run([&] {
    Ui().ShowMessageBox("一", "第一个问题", [&](const host::HostValue&) {
      Ui().ShowMessageBox("二", "第二个问题", calls.Back("second"), host::HostValue(std::string("x")));
    });
  });
  ASSERT_TRUE(d.Click(P(kBox, "Btn_Ok")));
  d.Step();
  ASSERT_TRUE(d.Exists("WndMessageBoxPanel"));
  EXPECT_EQ(Windows(), 1u);
  EXPECT_EQ(d.Label(P(kBox, "Lbl_Title")), "二");
  EXPECT_EQ(d.Label(P(kBox, "Sp_InfoBg/Lbl_Des")), "第二个问题");
  // The same path now leads to the second box, because the first one is gone.
  ASSERT_TRUE(d.Click(P(kBox, "Btn_Ok")));
  d.Step();
  EXPECT_EQ(calls.log, std::vector<std::string>{"second:x"});
  EXPECT_FALSE(d.Exists("WndMessageBoxPanel"));
}

TEST_F(Dialogs, TwoBoxesAtOnceEachAnswerAndCloseForThemselves) {
  Run([&] {
    Ui().ShowMessageBox("A", "a", calls.Back("okA"), {}, calls.Back("cancelA"));
    Ui().ShowMessageBox("B", "b", calls.Back("okB"), {}, calls.Back("cancelB"));
  });
  // The list is in opening order, so index 0 is the older box A.
  auto boxes = Ui().WindowsOf(Ui().GetCurOpenPanel());
  ASSERT_EQ(boxes.size(), 2u);
  auto& scene = d.Host().scene;
  // Both boxes share one name and path, so the title is looked up from the box object itself.
  auto label = [&](host::ObjRef box) {
    return host::PlainText(scene.Get<host::Label>(scene.FindChild(box, "Anchor_Center/Panel/Sp_Bg/Lbl_Title"))->text);
  };
  EXPECT_EQ(label(boxes[0]), "A");
  EXPECT_EQ(label(boxes[1]), "B");
  // Cancel on the older box answers for it and closes it, not the newer one.
  // The newer box stands aside, so that a finger reaches the older one's buttons.
  scene.SetLocalPosition(boxes[1], host::Vec3{700, 0, 0});
  // The click goes to an object and not to a path, for a path could not say which of the two boxes
  // is meant.
  ASSERT_TRUE(d.Host().Click(scene.FindChild(boxes[0], "Anchor_Center/Panel/Sp_Bg/Btn_Cancel")));
  d.Step();
  EXPECT_EQ(calls.log, std::vector<std::string>{"cancelA:-"});
  EXPECT_FALSE(scene.IsAlive(boxes[0]));
  ASSERT_TRUE(scene.IsAlive(boxes[1]));
  ASSERT_TRUE(d.Host().Click(scene.FindChild(boxes[1], "Anchor_Center/Panel/Sp_Bg/Btn_Ok")));
  d.Step();
  // The second entry is added after the first, so neither box answered twice or for the other.
  EXPECT_EQ(calls.log, (std::vector<std::string>{"cancelA:-", "okB:-"}));
  EXPECT_EQ(Windows(), 0u);
}

// ---- cost confirmation ----

TEST_F(Dialogs, CostConfirmationDrawsThePriceAndEachButtonCloses) {
  struct Case {
    const char* button;
    bool cancelParam;
    std::vector<std::string> expected;
  };
  // Btn_Close runs neither callback, although both are passed in that case; it differs from
  // Btn_Cancel in this.
  const std::vector<Case> cases = {
      {"Btn_Ok", true, {"ok:5"}},
      {"Btn_Cancel", true, {"cancel:back"}},
      {"Btn_Cancel", false, {"cancel:-"}},
      {"Btn_Close", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    calls.log.clear();
    Run([&] {
      // The fourth and fifth arguments are the cost item's id and the amount: "300" selects the
      // icon IT_300 and "1500" is drawn as the number.
      Ui().ShowExpendPanel("刷新", "是否花费钻石刷新？", "消耗", "300", "1500", calls.Back("ok"),
                           host::HostValue(int64_t{5}), calls.Back("cancel"),
                           c.cancelParam ? host::HostValue(std::string("back")) : host::HostValue{});
    });
    ASSERT_TRUE(d.Exists("WndExpendPanel"));
    EXPECT_EQ(d.RawLabel(P(kExp, "Lbl_Title")), "[b]刷新[-]");
    EXPECT_EQ(d.Label(P(kExp, "Lbl_Dec")), "是否花费钻石刷新？");
    EXPECT_EQ(d.RawLabel(P(kExp, "Sp_CostBg/Sp_CostTitle/Lbl_CostInfo")), "[b]消耗[-]");
    EXPECT_EQ(d.Sprite(P(kExp, "Sp_CostBg/Sp_CostNumBg")), "IT_300");
    EXPECT_EQ(d.RawLabel(P(kExp, "Sp_CostBg/Sp_CostNumBg/Lbl_CostNum")), "[b]1500[-]");  // no 1.5K here

    ASSERT_TRUE(d.Click(P(kExp, c.button)));
    d.Step();
    EXPECT_EQ(calls.log, c.expected);
    EXPECT_FALSE(d.Exists("WndExpendPanel"));
    EXPECT_EQ(Windows(), 0u);

    auto& view = d.Rt().Get<game::WndExpendPanel>();
    EXPECT_EQ(view.GetTitle(), "");
    EXPECT_FALSE(view.GetOkBack());
    EXPECT_FALSE(view.GetCancelBack());
    // Closing clears the title and the callbacks but leaves the cost in the view, so code that
    // reads it after closing still gets the last amount set.
    EXPECT_EQ(view.GetCostNum(), "1500");  // the cost outlives the window
  }
  EXPECT_FALSE(TemplateErrors());
}

TEST_F(Dialogs, CostItemWithoutIconKeepsTheTemplateIcon) {
  // The amount is drawn as the text it was given, so even "abc" appears unchanged. An id without
  // an icon leaves the sprite of the template in place.
  Run([&] { Ui().ShowExpendPanel("t", "d", "消耗", "99999", "abc"); });
  EXPECT_EQ(d.Sprite(P(kExp, "Sp_CostBg/Sp_CostNumBg")), "Common_CostIcon");
  EXPECT_EQ(d.Label(P(kExp, "Sp_CostBg/Sp_CostNumBg/Lbl_CostNum")), "abc");
  ASSERT_TRUE(d.Click(P(kExp, "Btn_Ok")));  // no callbacks: a plain notice
  d.Step();
  EXPECT_FALSE(d.Exists("WndExpendPanel"));
}

// ---- reward window ----

TEST(RewardQuality, RankIsClampedIntoOneToFive) {
  // A missing rank or one that is not a number falls back to 1, and a fraction is cut off, so
  // "2.7" gives 2. "99999999999" does not fit in 32 bits, yet it must end at 5 and not wrap round
  // to some other rank.
  const std::vector<std::pair<std::optional<std::string_view>, std::string>> cases = {
      {std::nullopt, "Common_Quality_1"}, {"0", "Common_Quality_1"}, {"-3", "Common_Quality_1"},
      {"1", "Common_Quality_1"},          {"3", "Common_Quality_3"}, {"5", "Common_Quality_5"},
      {"6", "Common_Quality_5"},          {"99999999999", "Common_Quality_5"},
      {"abc", "Common_Quality_1"},        {"2.7", "Common_Quality_2"},
  };
  for (const auto& [rank, frame] : cases)
    EXPECT_EQ(game::WndGetRewardCtrl::QualitySprite(rank), frame) << (rank ? *rank : "none");
}

TEST_F(Dialogs, RewardRowsAreNamedAfterTheItemAndDrawnFromTheItemTable) {
  int backs = 0;
  Run([&] {
    // Ids and amounts are mixed as text and numbers on purpose: {1001, 1} must give the same kind
    // of row as the text pairs.
    Ui().ShowGetReward({{"300", "1500"}, {"602", "999"}, {1001, 1}, {"10001", "2"}, {"99999", "5"}}, [&] { backs++; });
  });
  ASSERT_TRUE(d.Exists("WndGetRewardPanel"));
  auto& scene = d.Host().scene;
  host::ObjRef grid = d.Find(P(kRew, "Sp_ItemBg/Grid_Item"));
  std::vector<std::string> names;
  for (host::ObjRef row : scene.Children(grid)) names.push_back(*scene.GetName(row));
  // The rows keep the order of the list and carry the item id in their names, which lets the loop
  // below address each one by path.
  EXPECT_EQ(names, (std::vector<std::string>{"Sp_ItemBg_300", "Sp_ItemBg_602", "Sp_ItemBg_1001", "Sp_ItemBg_10001",
                                             "Sp_ItemBg_99999"}));
  struct Row {
    const char* id;
    const char* frame;
    const char* icon;
    const char* num;
  };
  // Amounts are shortened here, unlike in the cost dialog: 1500 becomes 1.5K, while 999 stays as
  // it is.
  const Row rows[] = {
      {"300", "Common_Quality_5", "IT_300", "[b]1.5K[-]"},
      {"602", "Common_Quality_3", "IT_602", "[b]999[-]"},
      {"1001", "Common_Quality_1", "IT_1001", "[b]1[-]"},
      {"10001", "Common_Quality_1", "MI_10001", "[b]2[-]"},  // a monster: its own icon and quality
      {"99999", "Common_Quality_1", "", "[b]5[-]"},          // no row anywhere: a plain frame
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const std::string row = P(kRew, "Sp_ItemBg/Grid_Item/Sp_ItemBg_") + r.id;
    EXPECT_EQ(d.Sprite(row), r.frame);
    EXPECT_EQ(d.Sprite(row + "/Sp_Icon"), r.icon);
    EXPECT_EQ(d.RawLabel(row + "/Lbl_Num"), r.num);
  }
  EXPECT_TRUE(d.Logged("reward id \"99999\" has no row in Excel_GameProp"));
  // The monster is not reported as missing because its row was found elsewhere. The warning is for
  // ids such as 99999 that have no row at all.
  EXPECT_FALSE(d.Logged("reward id \"10001\""));
  // Laid out once: the rows no longer sit on top of each other.
  EXPECT_NE(scene.LocalPosition(scene.Child(grid, 0))->x, scene.LocalPosition(scene.Child(grid, 1))->x);

  ASSERT_TRUE(d.Click(P(kRew, "Btn_Ok")));
  d.Step();
  EXPECT_EQ(backs, 1);
  EXPECT_FALSE(d.Exists("WndGetRewardPanel"));
  EXPECT_EQ(Windows(), 0u);
  EXPECT_FALSE(TemplateErrors());
}

TEST_F(Dialogs, EmptyRewardListWithoutCallbackStillCloses) {
  // With nothing to list the window still opens, and Ok must close it without calling the empty
  // callback.
  Run([&] { Ui().ShowGetReward({}, {}); });
  ASSERT_TRUE(d.Exists("WndGetRewardPanel"));
  EXPECT_EQ(d.Host().scene.ChildCount(d.Find(P(kRew, "Sp_ItemBg/Grid_Item"))), 0);
  ASSERT_TRUE(d.Click(P(kRew, "Btn_Ok")));
  d.Step();
  EXPECT_FALSE(d.Exists("WndGetRewardPanel"));
}

TEST_F(Dialogs, TwoRewardWindowsInARowShowAndApplyTheirOwnLists) {
  std::vector<std::string> backs;
  Run([&] {
    Ui().ShowGetReward({{"300", "10"}}, [&] { backs.push_back("first"); });
    Ui().ShowGetReward({{"200", "20"}, {"100", "30"}}, [&] { backs.push_back("second"); });
  });
  auto windows = Ui().WindowsOf(Ui().GetCurOpenPanel());
  ASSERT_EQ(windows.size(), 2u);
  auto& scene = d.Host().scene;
  const char* grid = "Anchor_Center/Panel/Sp_GetRewardBg/Sp_ItemBg/Grid_Item";
  // Each window is searched from its own root, since both have the same name. One row in the first
  // and two in the second show that the lists were not mixed.
  EXPECT_EQ(scene.ChildCount(scene.FindChild(windows[0], grid)), 1);
  EXPECT_FALSE(scene.FindChild(windows[0], std::string(grid) + "/Sp_ItemBg_300").IsNull());
  EXPECT_EQ(scene.ChildCount(scene.FindChild(windows[1], grid)), 2);
  EXPECT_FALSE(scene.FindChild(windows[1], std::string(grid) + "/Sp_ItemBg_200").IsNull());
  // The view's list is the one set last.
  EXPECT_EQ(d.Rt().Get<game::WndGetRewardPanel>().GetItemTab().size(), 2u);

  // The newer window stands aside, so that a finger reaches the older one's button.
  scene.SetLocalPosition(windows[1], host::Vec3{700, 0, 0});
  ASSERT_TRUE(d.Host().Click(scene.FindChild(windows[0], "Anchor_Center/Panel/Sp_GetRewardBg/Btn_Ok")));
  ASSERT_TRUE(d.Host().Click(scene.FindChild(windows[1], "Anchor_Center/Panel/Sp_GetRewardBg/Btn_Ok")));
  d.Step();
  // The order follows the clicks, and each callback appears once.
  EXPECT_EQ(backs, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Windows(), 0u);
}

TEST_F(Dialogs, HoldingARewardIconShowsItsTooltipUntilShortlyAfterRelease) {
  Run([&] { Ui().ShowGetReward({{"300", "1"}}, {}); });
  host::ObjRef row = d.Find(P(kRew, "Sp_ItemBg/Grid_Item/Sp_ItemBg_300"));
  ASSERT_FALSE(row.IsNull());
  // True presses the finger down and leaves it there; the tooltip must appear on the press,
  // without waiting for a release.
  ASSERT_TRUE(d.Host().Press(row, true));
  host::ObjRef tip = d.Rt().Get<game::WndGetRewardPanel>().ItemDescObj;
  ASSERT_FALSE(tip.IsNull());
  EXPECT_EQ(tip, Ui().CurrentTooltip());
  EXPECT_EQ(host::PlainText(d.Host().scene.Get<host::Label>(d.Host().scene.FindChild(tip, "Sp_Desc/Sp_ItemName"))->text),
            "钻石");
  ASSERT_TRUE(d.Host().Press(row, false));
  // The release starts a short delay. The tooltip is still there after 0.05 s and gone after 0.15
  // s in total, so the two steps enclose the moment of removal.
  d.Advance(0.05);
  EXPECT_TRUE(d.Host().scene.IsAlive(tip));
  d.Advance(0.1);
  EXPECT_FALSE(d.Host().scene.IsAlive(tip));
  EXPECT_TRUE(d.Exists("WndGetRewardPanel"));  // the window itself stays
}

}  // namespace
