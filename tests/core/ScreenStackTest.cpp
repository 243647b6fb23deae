// The screen registry, the start-up sequence and the screen stack, driven
// through small test screens that record what runs and in which order.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common/define.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "tests/driver/Driver.h"

namespace {

using game::SceneUIManager;

// How a test screen registers in its OnCreate.
enum class Reg { Push = 0, Replace = 1, Clear = 2, Window, Bar };

// Ordered record shared by a test's screens and hooks. Tests compare positions in it, or the whole
// list, to prove what ran and in which order.
struct Journal {
  std::vector<std::string> events;
  void Add(std::string e) { events.push_back(std::move(e)); }
  // Index of the first event equal to e (events.size() when absent).
  size_t At(const std::string& e) const {
    // An absent event ranks behind all recorded ones, so EXPECT_LT fails when its left event never
    // happened.
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i] == e) return i;
    return events.size();
  }
  size_t Count(const std::string& e) const {
    size_t n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
};

// Needed ahead of the panel, which keeps a pointer to its controller; OnDestroy is defined further
// down, where Close is known.
class TestCtrl;

// View that journals its waking and destruction and remembers which setter data it woke with.
class TestPanel : public game::ScreenPanel {
 public:
  TestPanel(game::Runtime& rt, std::string screen, Journal& j) : ScreenPanel(rt, std::move(screen)), j_(j) {}
  void Awake(host::ObjRef obj) override {
    ScreenPanel::Awake(obj);
    // Snapshot taken at waking: OnDestroy clears data, while seen keeps what the opener had handed
    // over by then.
    seen = data;
    j_.Add(PanelName() + ".Awake");
  }
  void OnDestroy() override;
  // Setter data handed in by an opener.
  std::string data, seen;
  // Not owned. The controller's constructor sets it, and OnDestroy follows it without a null
  // check.
  TestCtrl* ctrl = nullptr;
  // Runs in the middle of OnDestroy, so a test can call back into the stack while a panel is being
  // torn down.
  std::function<void()> onDestroyExtra;

 private:
  Journal& j_;
};

// Controller that registers its panel in the way its Reg says. It holds one view by value, so
// successive panels of the same screen share that view's state.
class TestCtrl : public game::ScreenController {
 public:
  TestCtrl(game::Runtime& rt, std::string screen, Reg reg, Journal& j)
      : ScreenController(rt, screen), view(rt, screen, j), reg_(reg), j_(j) {
    view.ctrl = this;
  }
  void OnCreate(host::ObjRef obj) override {
    auto& ui = rt_.Get<SceneUIManager>();
    j_.Add(Screen() + "Ctrl.OnCreate");
    switch (reg_) {
      case Reg::Window: ui.AddWndPanel(obj); break;
      case Reg::Bar: ui.SetPublicPanel(obj); break;
      // Push, Replace and Clear are passed on as the modes 0, 1 and 2, which is why the enum fixes
      // their numbers.
      default: ui.AddPanel(obj, static_cast<int>(reg_)); break;
    }
    // Object() returns the panel kept here; after a reopening it has to be the new one.
    Keep(obj);
  }
  void Close() override { j_.Add(Screen() + "Ctrl.Close"); }
  TestPanel view;

 private:
  Reg reg_;
  Journal& j_;
};

// The order is fixed: journal entry, data cleared, the test's extra step, then Close. In the
// journal OnDestroy therefore stands before its own Close, with whatever the extra step caused in
// between.
void TestPanel::OnDestroy() {
  j_.Add(PanelName() + ".OnDestroy");
  data.clear();
  if (onDestroyExtra) onDestroyExtra();
  ctrl->Close();
}

// The smallest layout the test screens are built from: a centre anchor holding one panel.
constexpr const char* kTinyTemplate =
    R"({"root": {"children": [{"name": "Anchor_Center", "children": [{"name": "Panel"}]}]}})";

// A fresh host and runtime with the given test screens registered.
class StackTest : public ::testing::Test {
 protected:
  StackTest() : d(driver::DriverOptions::Offline()) {}

  // Registers a screen under its name with a template and a controller. Call it before Open, since
  // a name without a controller opens nothing.
  TestCtrl& Screen(const std::string& name, Reg reg) {
    d.Host().templates.AddFromText(name, kTinyTemplate, "test:" + name);
    // Held by pointer, so the controller keeps its address when the vector grows; the registry and
    // the returned reference depend on that.
    screens.push_back(std::make_unique<TestCtrl>(d.Rt(), name, reg, j));
    d.Rt().Get<game::CtrlManager>().AddCtrl(name, *screens.back());
    return *screens.back();
  }
  // The usual set: a login-like clear screen, screens of every mode, windows and the bar.
  void StandardScreens() {
    // The names matter as well as the modes: SceneUIManager goes by panel name when it decides
    // whether the bar shows.
    Screen("Login", Reg::Clear);
    Screen("SelServer", Reg::Push);
    Screen("Main", Reg::Clear);
    Screen("Monster", Reg::Clear);
    Screen("MonsterList", Reg::Replace);
    Screen("GameIdle", Reg::Clear);
    Screen("SelLevel", Reg::Push);
    Screen("PvpMain", Reg::Clear);
    Screen("Battle", Reg::Push);
    Screen("Notice", Reg::Window);
    Screen("WndBestDrop", Reg::Window);
    Screen("WndPackage", Reg::Window);
    Screen("Public", Reg::Bar);
  }
  // Requests all names inside one dispatch, before any of them is built. Open({"A", "B"})
  // therefore tests pending requests meeting each other, while two calls let the first screen
  // finish.
  void Open(std::initializer_list<const char*> names) {
    d.Host().Dispatch([&] {
      for (const char* n : names) d.Rt().Get<game::CtrlManager>().Open(n);
    });
  }
  // Adds the manager's hooks, as "guide:MainPanel", and the bar's two refresh calls to the
  // journal. Without it only the test screens' own events appear, so call it before the steps to
  // be observed.
  void Record() {
    ui().SetHookListener([this](std::string_view hook, std::string_view panel) {
      j.Add(std::string(hook) + ":" + std::string(panel));
    });
    d.Host().methods.Register("PublicCtrl.RefreshPanel", [this](const host::HostArgs&) { j.Add("RefreshPanel"); });
    d.Host().methods.Register("PublicCtrl.RefreshOpenFunc",
                              [this](const host::HostArgs&) { j.Add("RefreshOpenFunc"); });
  }
  SceneUIManager& ui() { return d.Rt().Get<SceneUIManager>(); }

  // Members are destroyed in reverse order, so the controllers go before the journal and the
  // runtime they refer to.
  driver::Driver d;
  Journal j;
  std::vector<std::unique_ptr<TestCtrl>> screens;
};

// ---------------------------------------------------------------- start-up and registry

TEST(StartUp, ScriptPanelListsTheScreensInRegistryOrder) {
  auto names = game::GameManager::ScriptPanel();
  ASSERT_EQ(names.size(), 68u);
  EXPECT_EQ(names.front(), "Guide");
  EXPECT_EQ(names[1], "Login");
  EXPECT_EQ(names[7], "Public");
  EXPECT_EQ(names[39], "WndMessageBox");
  EXPECT_EQ(names[41], "WndGetReward");
  EXPECT_EQ(names[49], "WndExpend");
  EXPECT_EQ(names.back(), "WndFirstCharge");
  // Sets drop duplicates, but with the size checked above equality also proves that no name
  // repeats: 69 names less "LoadRes" leaves 68.
  std::set<std::string> listed(names.begin(), names.end());
  std::set<std::string> vocabulary;
  for (auto n : game::CtrlName::kAll)
    if (n != game::CtrlName::LoadRes) vocabulary.emplace(n);
  EXPECT_EQ(listed, vocabulary);  // every screen once, and only "LoadRes" left out
}

TEST(StartUp, TablesThatDoNotLoadStopStartUp) {
  host::HostOptions o;
  o.dataRoot = "/nonexistent-data-root";
  host::Host h(o);
  game::Runtime rt(h);
  auto& gm = rt.Get<game::GameManager>();
  // Starts as true so that the test fails if the dispatched call never runs.
  bool ok = true;
  h.Dispatch([&] { ok = gm.StartUp(); });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(h.log.Contains("start-up stopped"));
  // The init that would follow must leave no line, which shows that start-up ended early and did
  // not merely return false.
  EXPECT_FALSE(h.log.Contains("SceneUIManager-->>Init"));
}

TEST_F(StackTest, OnInitOkRunsTheInitsInOrderAndLeavesOnlyTheLoginScreen) {
  StandardScreens();
  // Drops the lines logged while the fixture was built, which could otherwise match the texts
  // searched for below.
  d.Host().log.Clear();
  d.Rt().Get<game::GameManager>();  // registers its entry points by name
  d.Host().Dispatch([&] { d.Host().methods.Call("GameManager.OnInitOK"); });

  std::vector<std::string> order = {"GameDataManager.Init", "SceneUIManager-->>Init", "GameSaveManager-->>Init",
                                    "NoviceGuidance-->>Init", "GameManager.OnInitOK"};
  // Each text is located by its first matching line, and that index may not fall below the
  // previous one. An index equal to lines.size() means the text was never logged.
  size_t last = 0;
  const auto& lines = d.Host().log.Lines();
  for (const auto& want : order) {
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(want) != std::string::npos) {
        at = i;
        break;
      }
    ASSERT_LT(at, lines.size()) << want;
    EXPECT_GE(at, last) << want;
    last = at;
  }
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"LoginPanel"});
  EXPECT_TRUE(ui().GetPublicPanel().IsNull());
  // The shared dialogs and the guide overlay are registered by Init, in registry order.
  for (const char* s : {"Guide", "WndMessageBox", "WndGetReward", "WndExpend"})
    EXPECT_NE(d.Rt().Get<game::CtrlManager>().GetCtrl(s), nullptr) << s;
}

TEST_F(StackTest, OpenOfANameWithoutControllerChangesNothing) {
  StandardScreens();
  Open({"Login", "Notice"});
  auto before = d.Stack();
  Open({"LoadRes", "NoSuchScreen"});
  // Nothing may even be queued, or a panel could still turn up in a later dispatch.
  EXPECT_EQ(d.Host().panels.PendingCount(), 0u);
  EXPECT_EQ(d.Stack(), before);
  // Brackets list the windows attached to the screen named before them.
  EXPECT_EQ(before, std::vector<std::string>{"LoginPanel[NoticePanel]"});
}

TEST_F(StackTest, SetterDataLandsBeforeTheViewWakes) {
  auto& login = Screen("Login", Reg::Clear);
  d.Host().Dispatch([&] {
    d.Rt().Get<game::CtrlManager>().Open("Login");
    EXPECT_FALSE(d.Exists("LoginPanel"));  // never built inside Open
    // Set after Open but in the same dispatch: the panel is built later, so this still arrives
    // before Awake.
    login.view.data = "from the opener";
  });
  EXPECT_EQ(login.view.seen, "from the opener");
  EXPECT_LT(j.At("LoginPanel.Awake"), j.At("LoginCtrl.OnCreate"));
}

// ---------------------------------------------------------------- the three add modes

TEST_F(StackTest, PushThenExitShowsTheScreenBelowAgain) {
  StandardScreens();
  Open({"Login"});
  Open({"SelServer"});
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"LoginPanel", "SelServerPanel"}));
  // A push only hides the screen below; it stays alive, which is why its OnDestroy count is still
  // 0 at the end.
  EXPECT_FALSE(d.Active("LoginPanel"));
  d.Host().Dispatch([&] { ui().ExitPanel(); });
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"LoginPanel"});
  EXPECT_TRUE(d.Active("LoginPanel"));
  EXPECT_FALSE(d.Exists("SelServerPanel"));
  EXPECT_EQ(j.Count("SelServerPanel.OnDestroy"), 1u);
  EXPECT_EQ(j.Count("SelServerCtrl.Close"), 1u);
  EXPECT_EQ(j.Count("LoginPanel.OnDestroy"), 0u);
}

TEST_F(StackTest, PushHidesWindowsAndExitShowsThemWithHooksInOrder) {
  StandardScreens();
  Record();
  // Main is a bar screen, so the bar is created along with it although no one asks for it by name.
  Open({"Main", "WndPackage"});
  Open({"Battle"});
  EXPECT_FALSE(d.Active("WndPackagePanel"));
  EXPECT_FALSE(d.Active("MainPanel"));
  EXPECT_FALSE(d.Active("PublicPanel"));  // Battle is no bar screen: the bar hides, alive
  EXPECT_TRUE(d.Exists("PublicPanel"));

  j.events.clear();
  d.Host().Dispatch([&] { ui().ExitPanel(); });
  EXPECT_TRUE(d.Active("MainPanel"));
  EXPECT_TRUE(d.Active("WndPackagePanel"));
  EXPECT_TRUE(d.Active("PublicPanel"));
  // The leaving screen is torn down first, then the hooks run for the uncovered screen, then for
  // its window, and the bar refreshes last.
  std::vector<std::string> want = {"BattlePanel.OnDestroy",     "BattleCtrl.Close",        "guide:MainPanel",
                                   "audio:MainPanel",           "guide:WndPackagePanel",   "audio:WndPackagePanel",
                                   "RefreshPanel",              "RefreshOpenFunc"};
  EXPECT_EQ(j.events, want);  // no initAudio on the way back
}

TEST_F(StackTest, ReplaceDestroysTheTopAndItsWindowsAndTakesItsPlace) {
  StandardScreens();
  Open({"Monster", "Notice", "WndPackage"});
  j.events.clear();
  Open({"MonsterList"});
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"MonsterListPanel"});
  // Windows go in the order they were opened, and the screen that carried them goes after them.
  EXPECT_LT(j.At("NoticePanel.OnDestroy"), j.At("WndPackagePanel.OnDestroy"));
  EXPECT_LT(j.At("WndPackagePanel.OnDestroy"), j.At("MonsterPanel.OnDestroy"));
  EXPECT_FALSE(d.Exists("MonsterPanel"));
  EXPECT_FALSE(d.Exists("NoticePanel"));
}

TEST_F(StackTest, ClearDestroysWindowsFirstThenScreensEachBottomUp) {
  StandardScreens();
  Open({"GameIdle", "WndBestDrop"});
  // Windows now sit on two levels, so the expected list can tell "all windows, then all screens"
  // from "level by level".
  Open({"SelLevel", "WndPackage"});
  j.events.clear();
  Open({"PvpMain"});
  std::vector<std::string> destroyed;
  for (const auto& e : j.events)
    if (e.ends_with(".OnDestroy")) destroyed.push_back(e);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"WndBestDropPanel.OnDestroy", "WndPackagePanel.OnDestroy",
                                                 "GameIdlePanel.OnDestroy", "SelLevelPanel.OnDestroy"}));
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"PvpMainPanel"});
}

TEST_F(StackTest, ReopeningAScreenInFrontRunsTheOldOnDestroyAfterTheNewAwake) {
  // Only Main is registered: with no controller for the bar, the journal holds nothing but Main's
  // own events.
  auto& main = Screen("Main", Reg::Clear);
  Open({"Main"});
  host::ObjRef first = ui().GetCurOpenPanel();
  j.events.clear();
  d.Host().Dispatch([&] {
    d.Rt().Get<game::CtrlManager>().Open("Main");
    main.view.data = "second";
  });
  // The new panel wakes before the old one is destroyed, and both share one view: "second" is seen
  // by Awake and then wiped by the old panel's OnDestroy.
  EXPECT_EQ(j.events, (std::vector<std::string>{"MainPanel.Awake", "MainCtrl.OnCreate", "MainPanel.OnDestroy",
                                                "MainCtrl.Close"}));
  // The old panel's OnDestroy cleared the shared view state of the new one too.
  EXPECT_EQ(main.view.data, "");
  EXPECT_EQ(main.view.seen, "second");
  EXPECT_FALSE(d.Host().scene.IsAlive(first));
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"MainPanel"});
  EXPECT_EQ(main.Object(), ui().GetCurOpenPanel());
}

TEST_F(StackTest, ABaseScreenAndAWindowRequestedTogetherAttachInRequestOrder) {
  StandardScreens();
  Open({"Login"});
  // Notice has to wait for SelServer; attached at the moment of the request it would have landed
  // on Login.
  Open({"SelServer", "Notice"});
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"LoginPanel", "SelServerPanel[NoticePanel]"}));
}

// ---------------------------------------------------------------- leaving screens and windows

TEST_F(StackTest, ExitWndPanelOfAClosedWindowStillRunsTheGuideHook) {
  StandardScreens();
  Record();
  Open({"Main", "Notice"});
  host::ObjRef notice = d.Find("NoticePanel");
  d.Host().Dispatch([&] { ui().ExitWndPanel(notice); });
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"MainPanel"});
  j.events.clear();
  // The reference now points to a destroyed panel. Nothing is torn down again, but the guide hook
  // still runs for the screen in front.
  d.Host().Dispatch([&] { ui().ExitWndPanel(notice); });
  EXPECT_EQ(j.events, std::vector<std::string>{"guide:MainPanel"});
}

TEST_F(StackTest, ExitPanelOnTheLastScreenAndOnAnEmptyStackLogs) {
  StandardScreens();
  Open({"Login"});
  d.Host().Dispatch([&] { ui().ExitPanel(); });
  EXPECT_TRUE(d.Stack().empty());
  EXPECT_TRUE(ui().GetCurOpenPanel().IsNull());
  EXPECT_TRUE(d.Logged(SceneUIManager::kNothingToShow));
  // The two messages mark different cases: leaving the last screen finds nothing to show, and
  // leaving an empty stack finds nothing to go back to.
  EXPECT_FALSE(d.Logged(SceneUIManager::kNothingToGoBack));
  d.Host().Dispatch([&] { ui().ExitPanel(); });
  EXPECT_TRUE(d.Logged(SceneUIManager::kNothingToGoBack));
}

TEST_F(StackTest, WindowsLeftOnAClosedScreenAreDestroyedWithIt) {
  StandardScreens();
  Open({"Login"});
  Open({"SelServer", "Notice"});
  d.Host().Dispatch([&] { ui().ExitPanel(); });
  EXPECT_FALSE(d.Exists("NoticePanel"));
  EXPECT_EQ(j.Count("NoticePanel.OnDestroy"), 1u);
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"LoginPanel"});
}

TEST_F(StackTest, ReplaceOnAnEmptyStackLogsAndStillStacksTheScreen) {
  StandardScreens();
  Open({"MonsterList"});
  // With no top to replace, the manager logs this and adds the screen all the same.
  EXPECT_TRUE(d.Logged(SceneUIManager::kNothingToShow));
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"MonsterListPanel"});
  Open({"Main"});  // a later clear reaches it
  EXPECT_FALSE(d.Exists("MonsterListPanel"));
}

TEST_F(StackTest, AWindowClosingItselfFromItsOnDestroyIsDestroyedOnce) {
  StandardScreens();
  auto& gift = Screen("WndGiftBox", Reg::Window);
  // Re-enters the stack while the clear is already destroying this window; the second request must
  // not destroy it again.
  gift.view.onDestroyExtra = [&] { ui().ExitWndPanel(gift.Object()); };
  Open({"GameIdle", "WndGiftBox", "WndPackage"});
  Open({"Main"});
  EXPECT_EQ(j.Count("WndGiftBoxPanel.OnDestroy"), 1u);
  // WndPackage comes after the self-closing window, so this shows that the walk over the windows
  // carries on past it.
  EXPECT_EQ(j.Count("WndPackagePanel.OnDestroy"), 1u);
  EXPECT_FALSE(d.Exists("WndPackagePanel"));
}

// ---------------------------------------------------------------- the bar

TEST_F(StackTest, BarIsCreatedOnceShownOnBarScreensAndHiddenElsewhere) {
  StandardScreens();
  Record();
  Open({"Login"});
  EXPECT_FALSE(d.Exists("PublicPanel"));
  // Two bar screens before the bar is built request one bar only.
  Open({"Main", "GameIdle"});
  // Both screens want the bar while it does not exist yet; the first request has to count as
  // pending or a second bar would be built.
  EXPECT_EQ(j.Count("PublicCtrl.OnCreate"), 1u);
  ASSERT_FALSE(ui().GetPublicPanel().IsNull());
  EXPECT_TRUE(d.Active("PublicPanel"));
  EXPECT_EQ(d.Stack(), std::vector<std::string>{"GameIdlePanel"});  // the bar is on no list

  j.events.clear();
  Open({"SelLevel"});
  EXPECT_TRUE(d.Active("PublicPanel"));
  EXPECT_EQ(j.Count("RefreshPanel"), 1u);
  EXPECT_LT(j.At("RefreshPanel"), j.At("RefreshOpenFunc"));
  // The bar is refreshed before the guide hook runs for the new screen.
  EXPECT_LT(j.At("RefreshOpenFunc"), j.At("guide:SelLevelPanel"));

  Open({"Battle"});
  EXPECT_FALSE(d.Active("PublicPanel"));
  EXPECT_TRUE(d.Exists("PublicPanel"));
  Open({"WndPackage"});  // a window leaves the bar alone
  EXPECT_FALSE(d.Active("PublicPanel"));

  d.Host().Dispatch([&] { ui().DelPublicPanel(); });
  EXPECT_FALSE(d.Exists("PublicPanel"));
  EXPECT_EQ(j.Count("PublicPanel.OnDestroy"), 1u);
  d.Host().Dispatch([&] { ui().DelPublicPanel(); });  // without a bar: nothing
  // Emptied so that the count of 1 below can only come from a newly built bar.
  j.events.clear();
  Open({"Login"});
  Open({"Main"});
  EXPECT_EQ(j.Count("PublicCtrl.OnCreate"), 1u);  // a fresh bar
  EXPECT_TRUE(d.Active("PublicPanel"));
}

TEST_F(StackTest, BarBuiltAfterTheFrontChangedToANonBarScreenStartsHidden) {
  StandardScreens();
  // Main asks for the bar, but Battle is in front by the time it is built, so its visibility must
  // follow the current front and not the screen that asked.
  Open({"Main", "Battle"});
  ASSERT_TRUE(d.Exists("PublicPanel"));
  EXPECT_FALSE(d.Active("PublicPanel"));
}

TEST_F(StackTest, HookOrderAfterAddPanelAndAddWndPanel) {
  StandardScreens();
  Record();
  Open({"Login"});
  // A new screen runs initAudio, with an empty panel name, between the guide and audio hooks; a
  // window, below, skips it.
  EXPECT_EQ(j.events, (std::vector<std::string>{"LoginPanel.Awake", "LoginCtrl.OnCreate", "guide:LoginPanel",
                                                "initAudio:", "audio:LoginPanel"}));
  j.events.clear();
  Open({"Notice"});
  EXPECT_EQ(j.events, (std::vector<std::string>{"NoticePanel.Awake", "NoticeCtrl.OnCreate", "guide:NoticePanel",
                                                "audio:NoticePanel"}));
}

TEST_F(StackTest, InitAudioCopiesTheSavedSwitchesOrDefaultsToBothOn) {
  // Nothing is saved yet, so both switches come out on, joined by an underscore.
  ui().InitAudio();
  EXPECT_EQ(d.Rt().Data().GetValue(game::GameAttributeName::Audio).text(), "true_true");
  d.Rt().Get<game::GameSaveManager>().SaveAudio("false_true");
  ui().InitAudio();
  EXPECT_EQ(d.Rt().Data().GetValue(game::GameAttributeName::Audio).text(), "false_true");
}

TEST(ScreenLists, CountsAndMembership) {
  EXPECT_EQ(SceneUIManager::GetPublicPanelTab().size(), 24u);
  EXPECT_EQ(SceneUIManager::GetWndPanelTab().size(), 32u);
  EXPECT_EQ(SceneUIManager::GetHideLocationTab().size(), 8u);
  EXPECT_TRUE(SceneUIManager::IsShowPublicPanel("BlackShopPanel"));
  EXPECT_FALSE(SceneUIManager::IsShowPublicPanel("MonsterDetailsPanel"));
  EXPECT_TRUE(SceneUIManager::IsWndPanel("NoticePanel"));
  // The "Wnd" prefix does not decide membership; only the list does, and these three names are not
  // on it.
  for (const char* notListed : {"WndComPreviewPanel", "WndExchangeAwardPanel", "WndGiftBoxPanel"})
    EXPECT_FALSE(SceneUIManager::IsWndPanel(notListed)) << notListed;
  // The hide-location list must stay a subset of the bar list: its 8 names are all among the 24
  // bar screens.
  for (auto n : SceneUIManager::GetHideLocationTab()) EXPECT_TRUE(SceneUIManager::IsShowPublicPanel(n)) << n;
}

}  // namespace
