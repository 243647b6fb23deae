// The settings window over the hub: two activity requests per opening, the
// switches drawn from and saved to the device, sign-out, and the test label.
#include <gtest/gtest.h>

#include "Common/define.h"
#include "Controller/WndSettingCtrl.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/SceneUIManager.h"
#include "View/WndSettingPanel.h"
#include "tests/hub/bar/BarFixture.h"

namespace bar_test {
namespace {

constexpr const char* kWnd = "WndSettingPanel/Anchor_Center/Panel/Sp_ComPreviewBg/";
std::string W(const char* rest) { return std::string(kWnd) + rest; }

class SettingTest : public BarTest {
 protected:
  explicit SettingTest(std::vector<std::pair<std::string, std::string>> settings = {})
      : BarTest(Options(std::move(settings))) {
    d.Rt().Data().SetGameAttribute(game::GameAttributeName::UserID, game::Value("77"));
    Open("Main");
  }
  static driver::DriverOptions Options(std::vector<std::pair<std::string, std::string>> settings) {
    driver::DriverOptions o = driver::DriverOptions::WithServer();
    o.settings = std::move(settings);
    return o;
  }
  void Reply(const std::string& result) {
    d.Server().QueueReply("ActivityIn", server::QueuedReply::Raw("40|{\"result\":\"" + result + "\"}"));
  }
  // Opens the window with both replies answered.
  void OpenWindow(const std::string& result = "200") {
    Reply(result);
    Reply(result);
    Open("WndSetting");
    ASSERT_TRUE(d.Settle());
  }
  std::string Saved() { return d.Rt().Get<game::GameSaveManager>().GetAudio().value_or("<none>"); }
  std::string Attribute() { return d.Rt().Data().GetValue(game::GameAttributeName::Audio).text(); }
  game::WndSettingCtrl& Ctrl() { return d.Rt().Get<game::WndSettingCtrl>(); }
};

TEST_F(SettingTest, EveryOpeningAsksTwiceAndDrawsEachReply) {
  OpenWindow("805");
  int asked = 0;
  for (const auto& r : d.Server().Requests())
    if (r.function == "ActivityIn") {
      ++asked;
      EXPECT_EQ(r.Param("userID"), "77");
    }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MainPanel[WndSettingPanel]"}));
  // A failing result shows its tip and the content is drawn all the same.
  EXPECT_FALSE(d.Tip().empty());
  EXPECT_EQ(d.Label(W("Sp_NickNameBg/Lbl_NickName")), "魔王");
  EXPECT_EQ(d.Sprite(W("Sp_HeadBg/Sp_Head")), "MI_10001");
  EXPECT_EQ(d.Label(W("Sp_HeadBg/Lbl_PlayerLv")), "");
  EXPECT_EQ(d.Label(W("Sp_Level/day")), "0");

  // A reply after the window closed draws nothing.
  EXPECT_TRUE(d.Click(W("Btn_back")));
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MainPanel"}));
  d.Server().QueueReply("ActivityIn", server::QueuedReply::Raw("40|{\"result\":\"200\"}").After(150));
  d.Server().QueueReply("ActivityIn", server::QueuedReply::Raw("40|{\"result\":\"200\"}").After(150));
  Open("WndSetting");
  ASSERT_TRUE(d.RunUntil([&] { return d.Exists("WndSettingPanel"); }));
  EXPECT_TRUE(d.Click(W("Btn_back")));
  ASSERT_TRUE(d.Settle());
  EXPECT_FALSE(d.Exists("WndSettingPanel"));
  EXPECT_EQ(d.Rt().Get<game::GameNetManager>().PendingBound(), 0u);
}

// Two settings windows over the hub: each one's back button closes that
// window, its switches and its replies draw in it, whichever is the newer.
TEST_F(SettingTest, EachWindowsButtonsAndRepliesActOnThatWindow) {
  OpenWindow();
  const host::ObjRef first = d.Find("WndSettingPanel");
  // The second window's first reply is late: it must not draw in the first one.
  Reply("200");
  d.Server().QueueReply("ActivityIn", server::QueuedReply::Raw("40|{\"result\":\"200\"}").After(150));
  Open("WndSetting");
  ASSERT_TRUE(d.RunUntil([&] { return d.Stack().back() == "MainPanel[WndSettingPanel,WndSettingPanel]"; }));
  auto& scene = d.Host().scene;
  auto& ui = d.Rt().Get<game::SceneUIManager>();
  std::vector<host::ObjRef> wnds = ui.WindowsOf(ui.GetCurOpenPanel());
  ASSERT_EQ(wnds.size(), 2u);
  ASSERT_EQ(wnds[0], first);
  const host::ObjRef second = wnds[1];
  auto in = [&](host::ObjRef w, const char* rest) {
    return scene.FindChild(w, std::string("Anchor_Center/Panel/Sp_ComPreviewBg/") + rest);
  };
  auto switchText = [&](host::ObjRef w) {
    auto* l = scene.Get<host::Label>(scene.FindChild(in(w, "Btn_Music"), "Label"));
    return l ? l->text : std::string("<none>");
  };
  ASSERT_TRUE(d.Settle());
  // The newer window stands aside, so that a finger reaches the older one's buttons.
  scene.SetLocalPosition(second, host::Vec3{5000, 0, 0});
  // A switch pressed in the first (older) window is redrawn there.
  const std::string before = switchText(first);
  ASSERT_TRUE(d.Host().Click(in(first, "Btn_Music")));
  EXPECT_NE(switchText(first), before);
  EXPECT_EQ(Saved(), "false_true");

  // The older window's back button closes the older window.
  ASSERT_TRUE(d.Host().Click(in(first, "Btn_back")));
  EXPECT_FALSE(scene.IsAlive(first));
  ASSERT_TRUE(scene.IsAlive(second));
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MainPanel[WndSettingPanel]"}));
  ASSERT_TRUE(d.Host().Click(in(second, "Btn_back")));
  EXPECT_FALSE(scene.IsAlive(second));
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"MainPanel"}));
}

struct SwitchCase {
  const char* stored;  // nullptr: nothing saved
  bool music, sound;
};

TEST_F(SettingTest, SwitchesAreDrawnFromTheStoredText) {
  const SwitchCase cases[] = {
      {nullptr, true, true},  // first: nothing saved yet
      {"false_true", false, true}, {"true_false", true, false}, {"true", true, true},
      {"_false", true, true},      {"false__false", false, false},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "nothing");
    if (c.stored) d.Rt().Get<game::GameSaveManager>().SaveAudio(c.stored);
    OpenWindow();
    EXPECT_EQ(d.Label(W("Btn_Music/Label")), c.music ? "开" : "关");
    EXPECT_EQ(d.Sprite(W("Btn_Music/Sprite")), c.music ? "Switch_open" : "Switch_close");
    EXPECT_EQ(d.Label(W("Btn_Audio/Label")), c.sound ? "开" : "关");
    EXPECT_EQ(d.Sprite(W("Btn_Audio/Sprite")), c.sound ? "Switch_open" : "Switch_close");
    auto pos = d.Host().scene.LocalPosition(d.Find(W("Btn_Music/Sprite")));
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->x, c.music ? -20 : 20);
    EXPECT_TRUE(d.Click(W("Btn_back")));
  }
}

TEST_F(SettingTest, SwitchClicksAreStoredOnTheDeviceAndInTheState) {
  d.Rt().Get<game::GameSaveManager>().SaveAudio("false_true");
  OpenWindow();
  EXPECT_TRUE(d.Click(W("Btn_Music")));
  EXPECT_EQ(Saved(), "true_true");
  EXPECT_EQ(Attribute(), "true_true");
  EXPECT_EQ(d.Label(W("Btn_Music/Label")), "开");
  EXPECT_TRUE(d.Click(W("Btn_Audio")));
  EXPECT_EQ(Saved(), "true_false");
  EXPECT_EQ(Attribute(), "true_false");
  EXPECT_EQ(d.Sprite(W("Btn_Audio/Sprite")), "Switch_close");
}

// Click sounds follow the sound switch on the bar and on this window; the
// music switch starts the hub's music at once.
TEST_F(SettingTest, SwitchesGovernClickSoundsAndMusicAtOnce) {
  auto clip = [&](const std::string& path) {
    auto* cs = d.Host().scene.Get<host::ClickSound>(d.Find(path));
    return cs && cs->clip ? cs->clip->name : std::string("<none>");
  };
  const std::string barBtn = std::string(kGrid) + "FC_Adventure";
  ASSERT_TRUE(d.Click(barBtn));  // a bottom button gets its sound when first used
  Open("Main");
  d.Rt().Get<game::GameSaveManager>().SaveAudio("false_false");
  d.Rt().Data().SetGameAttribute(game::GameAttributeName::Audio, game::Value("false_false"));
  OpenWindow();
  // Opened with sound effects off: the window's buttons are silent from the start.
  for (const char* w : {"Btn_Signout", "Btn_back", "Btn_Music", "Btn_Audio"}) EXPECT_EQ(clip(W(w)), "<none>") << w;

  EXPECT_TRUE(d.Click(W("Btn_Audio")));  // sound effects on
  EXPECT_EQ(Saved(), "false_true");
  EXPECT_EQ(clip(barBtn), "ui_button");
  EXPECT_EQ(clip(W("Btn_Signout")), "ui_button");
  EXPECT_EQ(clip(W("Btn_Music")), "ui_button");
  EXPECT_EQ(clip(W("Btn_back")), "ui_negative");
  EXPECT_TRUE(d.Click(W("Btn_Audio")));  // and off again
  for (const std::string& path : {barBtn, W("Btn_Signout"), W("Btn_back"), W("Btn_Music"), W("Btn_Audio")})
    EXPECT_EQ(clip(path), "<none>") << path;

  auto music = [&] { return d.Host().scene.Get<host::AudioPlayer>(d.Find("UIRoot/BackAudio")); };
  EXPECT_FALSE(music() && music()->IsPlaying());
  EXPECT_TRUE(d.Click(W("Btn_Music")));  // "true_false": the hub's music starts
  EXPECT_EQ(Saved(), "true_false");
  d.Advance(1);
  ASSERT_NE(music(), nullptr);
  EXPECT_TRUE(music()->IsPlaying());
  ASSERT_TRUE(music()->clip.has_value());
  EXPECT_EQ(music()->clip->name, "BGM_MC");
}

TEST_F(SettingTest, ClickBeforeTheFirstDrawStoresACompleteSetting) {
  d.Rt().Get<game::GameSaveManager>().SaveAudio("false_false");
  Reply("200");
  Reply("200");
  Open("WndSetting");  // built, replies not in yet
  ASSERT_FALSE(Ctrl().Music().has_value());
  EXPECT_TRUE(d.Click(W("Btn_Audio")));
  EXPECT_EQ(Saved(), "false_true");
  d.Settle();
}

TEST_F(SettingTest, SignOutDestroysTheBarAtOnceAndStopsTheClock) {
  OpenWindow();
  d.Host().channelCallback.islogin = true;
  const double exp = Exp();
  // The click without the frame's panel building: the bar is gone already.
  d.Rt().Get<game::WndSettingCtrl>().OnClick(d.Find(W("Btn_Signout")));
  EXPECT_TRUE(BarObj().IsNull());
  EXPECT_EQ(BarCount(), 0);
  EXPECT_TRUE(d.Host().panels.IsPending("Login"));
  EXPECT_FALSE(d.Host().channelCallback.islogin);
  d.Settle();
  EXPECT_EQ(d.Stack(), (std::vector<std::string>{"LoginPanel"}));
  Seconds(5);
  EXPECT_EQ(Exp(), exp);
  EXPECT_FALSE(Bar().Timer().IsRunning());
}

struct LabelCase {
  const char* serverTest;
  const char* version;
  const char* marker;
  bool shown;
  const char* text;  // when shown
};

class SettingLabelTest : public ::testing::TestWithParam<LabelCase> {};

// The settings depend on the case, so each case builds its own fixture.
struct LabelFixture : SettingTest {
  explicit LabelFixture(const LabelCase& c)
      : SettingTest({{"serverTest", c.serverTest}, {"appVersion", c.version}, {"testMarker", c.marker}}) {}
  void TestBody() override {}
  void Check(const LabelCase& c) {
    OpenWindow();
    EXPECT_EQ(d.Active(W("Lbl_ServerTest")), c.shown);
    if (c.shown) {
      EXPECT_EQ(d.Label(W("Lbl_ServerTest")), c.text);
    }
  }
};

TEST_P(SettingLabelTest, TestLabelFollowsTheBuildMarkers) { LabelFixture(GetParam()).Check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Markers, SettingLabelTest,
                         ::testing::Values(LabelCase{"tesmovan736", "2.1.0", "", true, "测试服"},
                                           LabelCase{"tesmovan736", "2.2.0", "_[mib3ort]", true, "测试服"},
                                           LabelCase{"ServerTest", "2.2.0", "_[mib3ort]", true, "."},
                                           LabelCase{"ServerTest", "2.1.0", "_[mib3ort]", false, ""},
                                           LabelCase{"ServerTest", "2.2.0", "UTest", false, ""}));

}  // namespace
}  // namespace bar_test
