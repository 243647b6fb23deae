// End-to-end through the whole host: a screen pair built from its template,
// a click, and a request to the local server answered on the logic thread.
#include <gtest/gtest.h>

#include <thread>

#include "Logic/ScreenProtocol.h"
#include "host/net/NetHooks.h"
#include "tests/driver/Driver.h"

namespace {

// Minimal view half of the pair. It keeps a widget handle and a destroy count so the tests can
// look at both after the screen is gone.
class SamplePanel : public game::ScreenPanel {
 public:
  explicit SamplePanel(game::Runtime& rt) : ScreenPanel(rt, "Sample") {}
  void InitPanel() override { title = Widget("Anchor_Center/Panel/Lbl_Title"); }
  void OnDestroy() override { destroyed++; }
  host::ObjRef title;
  int destroyed = 0;
};

// Controller half, which records what happens to it. A click sends a request naming
// "SampleCtrl.OnReply", and the handler registered under that same name stores the answer, so the
// two strings must match.
class SampleCtrl : public game::ScreenController {
 public:
  explicit SampleCtrl(game::Runtime& rt) : ScreenController(rt, "Sample"), view(rt.Get<SamplePanel>()) {
    // The handler captures this, so the controller has to outlive any reply still on its way.
    rt.Host().methods.Register("SampleCtrl.OnReply", [this](const host::HostArgs& a) {
      reply = host::ArgText(a, 0);
      replyThread = std::this_thread::get_id();
    });
  }
  void OnCreate(host::ObjRef obj) override {
    // The view already holding this object shows that its own set-up ran before the controller's
    // OnCreate.
    order.push_back(view.Object() == obj ? "create-after-awake" : "create-before-awake");
    Keep(obj);
    ListenClick("Anchor_Center/Panel/Btn_Ok");
  }
  void OnClick(host::ObjRef w) override {
    // The name is dereferenced unchecked, so the clicked widget must still exist here.
    clicked = *HostRef().scene.GetName(w);
    HostRef().net.Send("Login", "username=sample&password=secret", "SampleCtrl.OnReply");
  }
  SamplePanel& view;
  std::vector<std::string> order;
  std::string clicked, reply;
  std::thread::id replyThread;
};

// Points every request at the test's server.
struct ServerHooks : host::NetHooks {
  explicit ServerHooks(std::string url) : url(std::move(url)) {}
  std::string GetServerUrl(const std::string&) override { return url; }
  std::string GetGuide(const std::string&) override { return ""; }
  void SetNextSendGuide(const std::string&) override {}
  void SessionTimeout(const std::string&) override {}
  void ShowStopServiceNotice(const std::string&) override {}
  // Counted rather than ignored, so a test can assert that no server error was raised.
  void ShowServerError() override { errors++; }
  std::string url;
  int errors = 0;
};

TEST(HostRuntime, ScreenBuildsFromTemplateAndAnswersAClickWithARequest) {
  driver::Driver d(driver::DriverOptions::WithServer());
  ServerHooks hooks(d.Server().Url());
  d.Host().net.SetHooks(&hooks);
  auto& ctrl = d.Rt().Get<SampleCtrl>();

  d.Host().Dispatch([&] { ctrl.Awake(); });
  ASSERT_TRUE(d.Exists("UIRoot/SamplePanel"));
  EXPECT_EQ(ctrl.order, std::vector<std::string>{"create-after-awake"});
  EXPECT_EQ(d.Label("SamplePanel/Anchor_Center/Panel/Lbl_Title"), "示例面板");

  ASSERT_TRUE(d.Click("SamplePanel/Anchor_Center/Panel/Btn_Ok"));
  EXPECT_EQ(ctrl.clicked, "Btn_Ok");
  EXPECT_TRUE(ctrl.reply.empty());  // replies only arrive inside a frame
  ASSERT_TRUE(d.RunUntil([&] { return !ctrl.reply.empty(); }));
  // The handler ran on the thread that drives the frames, which is this test's own.
  EXPECT_EQ(ctrl.replyThread, std::this_thread::get_id());
  EXPECT_EQ(ctrl.reply.substr(0, 2), "4|");  // unknown account, still a well-formed reply
  EXPECT_EQ(hooks.errors, 0);
  // Only the click sent something; building the screen made no request.
  EXPECT_EQ(d.Server().RequestCount(), 1u);
}

TEST(HostRuntime, DestroyedPanelLeavesStaleHandlesHarmless) {
  driver::Driver d(driver::DriverOptions::Offline());
  auto& ctrl = d.Rt().Get<SampleCtrl>();
  d.Host().Dispatch([&] { ctrl.Awake(); });
  host::ObjRef panel = d.Find("SamplePanel");
  // The panel's hook is called by name first, then the object is destroyed; a count of 1 shows
  // that Destroy did not run the hook again.
  d.Host().methods.Call("SamplePanel.OnDestroy", host::HostArgs{std::string()});
  d.Host().scene.Destroy(panel);
  EXPECT_EQ(ctrl.view.destroyed, 1);
  EXPECT_FALSE(d.Exists("SamplePanel"));
  EXPECT_FALSE(d.Click("SamplePanel/Anchor_Center/Panel/Btn_Ok"));
  // InitPanel took this handle while the label existed; looking it up now gives an empty result.
  EXPECT_FALSE(d.Host().scene.GetName(ctrl.view.title).has_value());
}

TEST(HostRuntime, FramesAdvanceTimersAndTweensTogether) {
  driver::Driver d(driver::DriverOptions::Offline());
  int ticks = 0;
  // With a count of -1 the timer keeps firing, once for each second advanced.
  auto timer = d.Host().scheduler.CreateTimer(1.0, -1, [&] { ticks++; });
  timer.Start();
  host::ObjRef obj = d.Host().scene.Create("Moving", d.Find("UIRoot"));
  auto* tw = d.Host().scene.AddTween(obj, host::TweenKind::Position);
  // Two seconds to reach x = 100, so one second in, the object stands at 50 while the timer has
  // ticked once.
  tw->duration = 2;
  tw->to = {100, 0, 0};
  d.Advance(1.0);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(d.Host().scene.LocalPosition(obj)->x, 50, 1e-6);
  d.Advance(1.0);
  EXPECT_EQ(ticks, 2);
  EXPECT_NEAR(d.Host().scene.LocalPosition(obj)->x, 100, 1e-6);
}

}  // namespace
