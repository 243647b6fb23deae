#include "tests/driver/Driver.h"

#include <chrono>
#include <iostream>

#include "Controller/GuideCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/SceneUIManager.h"
#include "server/PurchaseHandlers.h"

namespace driver {

namespace {
// Longer than any reply of the local server takes on a loaded machine,
// shorter than the replies tests hold back (200 ms and up).
constexpr int kReplyWaitMs = 60;
}  // namespace

Driver::Driver(DriverOptions options) {
  host::HostOptions ho;
  ho.echoLog = options.echoLog;
  ho.overrides = options.settings;
  if (options.startServer) {
    server::ServerOptions so;
    so.dataRoot = ho.dataRoot;
    so.logSink = [](const std::string&) {};
    so.seed = 1;
    // Real password rounds cost tens of milliseconds a login.
    so.passwordIterations = 1000;
    if (options.serverOnClientClock) so.clockMillis = [clock = serverClock_] { return clock->load(); };
    if (options.serverSetup) options.serverSetup(so);
    server_ = std::make_unique<server::GameServer>(so);
    server_->Start();
    ho.overrides.insert(ho.overrides.begin(), {"accountServerUrl", server_->Url()});
    ho.overrides.insert(ho.overrides.begin(), {"sectionServerUrl", server_->Url()});
  }
  host_ = std::make_unique<host::Host>(ho);
  // The sandbox channel reports its payments to the local order server.
  if (server_)
    host_->channel.SetPaymentReport([s = server_.get()](const std::string& order, const std::string& amount,
                                                        const std::string& ext) {
      server::ReportPayment(*s, order, amount, ext);
    });
  rt_ = std::make_unique<game::Runtime>(*host_);
  if (options.loadTables) rt_->LoadTables();
  MirrorClock();
}

void Driver::MirrorClock() { serverClock_->store(host_->game.GetServerTime().Millis()); }

Driver::~Driver() {
  // The logic goes before the host it lives on; the server outlives both.
  rt_.reset();
  host_.reset();
  if (server_) server_->Stop();
}

void Driver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    host_->Frame(1.0 / 30);
    MirrorClock();
  }
}

void Driver::Advance(double seconds) {
  host_->Advance(seconds);
  MirrorClock();
}

bool Driver::RunUntil(const std::function<bool()>& pred, double wallSeconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    const auto now = std::chrono::steady_clock::now();
    if (now > end) return false;
    // The test clock waits for the replies on their way, so that a reply of
    // the local server costs the one frame that delivers it, however busy the
    // machine; one held back on purpose (a slow reply) lets frames pass.
    if (host_->net.InFlight() > 0) host_->net.AwaitEnded(kReplyWaitMs);
    Step();
  }
  return true;
}

void Driver::SignInAs(int64_t uid) {
  std::string session = server_->WithState([uid](server::ServerState& s) { return s.OpenSession(uid); });
  rt_->Data().SetGameAttribute(game::GameAttributeName::UserID, game::Value(std::to_string(uid)));
  rt_->Data().SetGameAttribute(game::GameAttributeName::Session, game::Value(session));
}

bool Driver::Settle(double wallSeconds) {
  Step();
  return RunUntil([&] { return host_->net.InFlight() == 0 && host_->panels.PendingCount() == 0; }, wallSeconds);
}

host::ObjRef Driver::FindIn(std::string_view panel, std::string_view name) const {
  const auto& scene = host_->scene;
  std::vector<host::ObjRef> todo{Find(panel)};
  while (!todo.empty()) {
    host::ObjRef o = todo.back();
    todo.pop_back();
    if (o.IsNull()) continue;
    if (scene.GetName(o).value_or("") == name) return o;
    auto kids = scene.Children(o);
    todo.insert(todo.end(), kids.rbegin(), kids.rend());
  }
  return {};
}

bool Driver::Active(std::string_view path) const { return host_->scene.ActiveInHierarchy(Find(path)); }

bool Driver::Click(std::string_view path) {
  host::ObjRef obj = Find(path);
  if (obj.IsNull()) return false;
  return host_->Click(obj);
}

bool Driver::Type(std::string_view path, std::string_view text) { return host_->Type(Find(path), text); }

std::string Driver::RawLabel(std::string_view path) const {
  auto* l = host_->scene.Get<host::Label>(Find(path));
  return l ? l->text : std::string();
}

std::string Driver::Label(std::string_view path) const { return host::PlainText(RawLabel(path)); }

std::string Driver::Sprite(std::string_view path) const {
  auto* s = host_->scene.Get<host::Sprite>(Find(path));
  return s ? s->spriteName : std::string();
}

std::vector<std::string> Driver::Stack() {
  auto& ui = rt_->Get<game::SceneUIManager>();
  auto name = [&](host::ObjRef o) { return host_->scene.GetName(o).value_or("<gone>"); };
  std::vector<std::string> out;
  for (host::ObjRef base : ui.StackPanels()) {
    std::string entry = name(base);
    auto windows = ui.WindowsOf(base);
    if (!windows.empty()) {
      entry += "[";
      for (size_t i = 0; i < windows.size(); ++i) entry += (i ? "," : "") + name(windows[i]);
      entry += "]";
    }
    out.push_back(std::move(entry));
  }
  return out;
}

std::string Driver::Tip() { return rt_->Get<game::SceneUIManager>().TipText(); }

bool Driver::FinishGuideLesson() {
  const std::string next = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Btn_NextGuide";
  const std::string control = "GuidePanel/Anchor_Center/Panel/Pnl_Control";
  auto& guide = rt_->Get<game::GuideCtrl>();
  for (int i = 0; i < 60 && (Exists("GuidePanel") || guide.WaitingForButton()); ++i) {
    Advance(0.5);  // past a dialog's portrait rise or a button step's delay
    // A button that takes no tap yet (the first boss before its time) sends
    // the overlay aside until it does: waited for, as a player waits.
    for (int waited = 0; !Exists("GuidePanel") && guide.WaitingForButton(); ++waited) {
      if (waited > 90) return false;
      Advance(1);
    }
    if (Active(next)) {
      if (!Click(next)) return false;
    } else if (auto lifted = host_->scene.Children(Find(control)); !lifted.empty()) {
      // A button that takes no tap yet (the first boss before its time) is
      // waited for, as a player waits; one that never does fails the lesson.
      int waited = 0;
      while (!host_->Click(lifted.front())) {
        if (++waited > 90) return false;
        Advance(1);
      }
    }
    Settle();
  }
  return !Exists("GuidePanel");
}

namespace {
bool Passed(bool ok, const char* what);
}  // namespace

bool Driver::PlayFirstLessonsToHub() {
  auto play = [&](const char* what) {
    for (int i = 0; i < 10 && Exists("GuidePanel"); ++i)
      if (!FinishGuideLesson()) return Passed(false, what);
    return true;
  };
  // Lessons 100 and 200: to the idle screen and into the first boss fight.
  if (!play("the lessons up to the first boss fight")) return false;
  if (Top() == "BattlePanel") {
    for (int i = 0; i < 300 && !host_->Click(FindIn("BattlePanel", "Pnl_BattleOver")); ++i) Advance(1);
    if (!Passed(Reach("GameIdlePanel"), "back from the first boss fight")) return false;
    Settle();
  }
  // Lessons 300 and 400 (the chapter list, the squad member's card) when they run.
  if (!play("the chapter list lesson")) return false;
  if (Exists("UIRoot/WndBreakChapterPanel")) {
    if (!Passed(ClickIn("WndBreakChapterPanel", "Btn_GotoNextChapter"), "WndBreakChapterPanel Btn_GotoNextChapter"))
      return false;
    Settle();
  }
  // The squad lesson ends on the strengthen screen: its steps there are
  // tapped through as far as they show.
  const std::string next = "GuidePanel/Anchor_Center/Panel/Pnl_DialogBox/Btn_NextGuide";
  const std::string control = "GuidePanel/Anchor_Center/Panel/Pnl_Control";
  for (int i = 0; i < 120 && Exists("GuidePanel"); ++i) {
    Advance(0.5);
    if (Active(next)) {
      Click(next);
    } else if (auto lifted = host_->scene.Children(Find(control)); !lifted.empty()) {
      host_->Click(lifted.front());
    }
    Settle();
  }
  if (Top() == "MonsterDetailsPanel" && !Passed(ClickIn("MonsterDetailsPanel", "Btn_Back"), "MonsterDetailsPanel Btn_Back"))
    return false;
  Settle();
  while (Exists("UIRoot/WndGetRewardPanel"))
    if (!Passed(ClickIn("WndGetRewardPanel", "Btn_Ok"), "WndGetRewardPanel Btn_Ok")) return false;
  if (Top() != "MainPanel") {
    if (!Passed(ClickIn("PublicPanel", "FC_MainCity"), "PublicPanel FC_MainCity")) return false;
    if (!Passed(Reach("MainPanel"), "reach MainPanel")) return false;
  }
  return Passed(Settle() && !Exists("GuidePanel"), "the hub without the guide");
}

std::string Driver::Top() {
  auto s = rt_->Get<game::SceneUIManager>().StackPanels();
  return s.empty() ? "" : host_->scene.GetName(s.back()).value_or("");
}

namespace {
// Names the step of the entry road that failed, for the test's log.
bool Passed(bool ok, const char* what) {
  if (!ok) std::cerr << "entry road stopped at: " << what << "\n";
  return ok;
}
}  // namespace

bool Driver::RegisterThroughForm(std::string_view user, std::string_view password) {
  return Passed(Top() == "LoginPanel", "the login form on top") &&
         Passed(ClickIn("LoginPanel", "Btn_Register"), "LoginPanel Btn_Register") &&
         Passed(TypeIn("RegisterPanel", "Input_UserName", user), "RegisterPanel Input_UserName") &&
         Passed(TypeIn("RegisterPanel", "Input_Password", password), "RegisterPanel Input_Password") &&
         Passed(ClickIn("RegisterPanel", "Btn_Register"), "RegisterPanel Btn_Register") &&
         Passed(Reach("SelServerPanel"), "reach SelServerPanel") && Passed(Settle(), "settle on SelServerPanel") &&
         Passed(ClickIn("NoticePanel", "Btn_Ok"), "NoticePanel Btn_Ok");
}

bool Driver::LogInThroughForm(std::string_view user, std::string_view password) {
  return Passed(Top() == "LoginPanel", "the login form on top") &&
         Passed(TypeIn("LoginPanel", "Input_UserName", user), "LoginPanel Input_UserName") &&
         Passed(TypeIn("LoginPanel", "Input_Password", password), "LoginPanel Input_Password") &&
         Passed(ClickIn("LoginPanel", "Btn_Login"), "LoginPanel Btn_Login") &&
         Passed(Reach("SelServerPanel"), "reach SelServerPanel") && Passed(Settle(), "settle on SelServerPanel") &&
         Passed(ClickIn("NoticePanel", "Btn_Ok"), "NoticePanel Btn_Ok");
}

bool Driver::CreateRoleToHub(std::string_view nickname) {
  return Passed(ClickIn("SelServerPanel", "Btn_ServerLogin"), "SelServerPanel Btn_ServerLogin") &&
         Passed(Reach("RegNickNamePanel"), "reach RegNickNamePanel") &&
         Passed(TypeIn("RegNickNamePanel", "Ipt_Name", nickname), "RegNickNamePanel Ipt_Name") &&
         Passed(ClickIn("RegNickNamePanel", "Btn_StartGame"), "RegNickNamePanel Btn_StartGame") &&
         Passed(Reach("MainPanel"), "reach MainPanel") && Passed(Settle(), "settle on MainPanel");
}

bool Driver::EnterSectionToHub() {
  return Passed(ClickIn("SelServerPanel", "Btn_ServerLogin"), "SelServerPanel Btn_ServerLogin") &&
         Passed(Reach("MainPanel"), "reach MainPanel") && Passed(Settle(), "settle on MainPanel");
}

bool Driver::RegisterAndEnterNewRole(std::string_view user, std::string_view password, std::string_view nickname) {
  return RegisterThroughForm(user, password) && CreateRoleToHub(nickname);
}

}  // namespace driver
