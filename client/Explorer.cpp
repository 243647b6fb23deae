#include "client/Explorer.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <vector>

#include "Common/define.h"
#include "Logic/SceneUIManager.h"

namespace client {

namespace {

// Sign-in and role creation take a few screens; more rounds than this is a
// road that does not lead into the game.
constexpr int kSignInRounds = 40;
// 2026-12-21 12:00 UTC.
constexpr int64_t kStartMillis = 1797854400000;
constexpr const char* kPassword = "secret99";
constexpr const char* kRoleName = "探索魔王";

// What a player might type: ordinary words and numbers, nothing, too much,
// signs where numbers go, and markup.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {
      "", "1", "0", "-1", "99999999999999999999", "abc", "探索", "  ", "a b", "[ff0000]红[-]", "'; --",
      std::string(300, 'x'), "😀", "1e9", "3.5",
  };
  return texts;
}

std::string PanelName(const std::string_view screen) { return std::string(screen) + "Panel"; }

}  // namespace

void PrepareToExplore(ConsoleOptions& options, uint64_t seed) {
  options.scripted = true;
  options.memoryStore = true;
  // Noon on a fixed day, so a replay meets the same daily resets.
  options.startMillis = kStartMillis;
  auto& o = options.settings.overrides;
  auto has = [&](const char* key) {
    return std::any_of(o.begin(), o.end(), [&](const auto& kv) { return kv.first == key; });
  };
  o.erase(std::remove_if(o.begin(), o.end(), [](const auto& kv) { return kv.first == "clock"; }), o.end());
  o.emplace_back("clock", "test");
  if (!has("serverSeed")) o.emplace_back("serverSeed", std::to_string(seed));
}

Explorer::Explorer(ConsoleSession& session, ExploreOptions options, std::ostream& log)
    : session_(session),
      options_(std::move(options)),
      log_(log),
      console_(std::make_unique<Console>(session, consoleOut_)),
      rng_(options_.seed),
      user_("explore" + std::to_string(options_.seed)) {}

Explorer::~Explorer() = default;

bool Explorer::Do(const std::string& command) {
  consoleOut_.str("");
  return console_->Command(command) == Console::Outcome::Go;
}

bool Explorer::OutOfTheGame() const {
  auto& ui = session_.Rt().Get<game::SceneUIManager>();
  const auto stack = ui.StackPanels();
  if (stack.empty()) return true;
  const std::string front = session_.Host().scene.GetName(stack.back()).value_or("");
  for (std::string_view s : {game::CtrlName::Login, game::CtrlName::Register, game::CtrlName::SelServer,
                             game::CtrlName::RegNickName})
    if (front == PanelName(s)) return true;
  return false;
}

std::string Explorer::SignIn() {
  // Screen by screen, whatever comes: the account form (registering the
  // first time, signing in after a sign-out), the notice, the section
  // screen, the role form, until a screen of the game is in front.
  auto& host = session_.Host();
  auto reachable = [&](const char* name) {
    host::ObjRef o = console_->View().Resolve(name);
    return !o.IsNull() && host.input.IsClickable(o) && console_->View().Hits().ReachOf(o).top == o;
  };
  bool registered = session_.Rt().Get<game::SceneUIManager>().StackPanels().size() > 1 || step_ > 0;
  for (int round = 0; round < kSignInRounds; ++round) {
    console_->Render();
    if (!OutOfTheGame() && !host.panels.PendingCount()) return {};
    const auto stack = session_.Rt().Get<game::SceneUIManager>().StackPanels();
    const std::string front = stack.empty() ? "" : host.scene.GetName(stack.back()).value_or("");
    if (reachable("Btn_Ok")) {
      Do("Btn_Ok");
    } else if (front == PanelName(game::CtrlName::Register)) {
      Do("type Input_UserName " + user_);
      Do(std::string("type Input_Password ") + kPassword);
      Do("Btn_Register");
      registered = true;
    } else if (front == PanelName(game::CtrlName::Login) && !registered) {
      Do("Btn_Register");
    } else if (front == PanelName(game::CtrlName::Login)) {
      Do("type Input_UserName " + user_);
      Do(std::string("type Input_Password ") + kPassword);
      Do("Btn_Login");
    } else if (front == PanelName(game::CtrlName::SelServer) && reachable("Btn_ServerLogin")) {
      Do("Btn_ServerLogin");
    } else if (front == PanelName(game::CtrlName::RegNickName) && reachable("Btn_StartGame")) {
      Do(std::string("type Ipt_Name ") + kRoleName);
      Do("Btn_StartGame");
    }
    Do("wait 0.5");
  }
  return "the sign-in did not lead into the game";
}

bool Explorer::SomeWidgetTakesATap() {
  console_->Render();
  const ConsoleView& view = console_->View();
  for (size_t n = 1; n <= view.TargetCount(); ++n) {
    host::ObjRef t = view.Target(static_cast<int>(n));
    if (view.Hits().ReachOf(t).top == t) return true;
  }
  return false;
}

std::string Explorer::Act() {
  auto& host = session_.Host();
  // On the drawing Run has just made: the numbered widgets and what a tap
  // reaches come from it.
  const ConsoleView& view = console_->View();
  // The numbered widgets, those a tap reaches first; the text inputs apart.
  std::vector<int> all, open, inputs;
  for (size_t n = 1; n <= view.TargetCount(); ++n) {
    host::ObjRef t = view.Target(static_cast<int>(n));
    all.push_back(static_cast<int>(n));
    if (view.Hits().ReachOf(t).top == t) open.push_back(static_cast<int>(n));
    if (host.scene.Get<host::TextInput>(t)) inputs.push_back(static_cast<int>(n));
  }
  // The quit box's confirm ends the program, not a road: the explorer
  // answers that box with its cancel.
  const bool quitBox = view.Shows(game::SceneUIManager::kExitQuestion);
  auto name = [&](int n) { return host.scene.GetName(view.Target(n)).value_or("?"); };
  auto pickFrom = [&](const std::vector<int>& from) { return from[Pick(from.size())]; };
  // Mostly what a finger reaches first, now and then a covered widget.
  auto target = [&] { return !open.empty() && (all.size() == open.size() || Pick(8) != 0) ? pickFrom(open) : pickFrom(all); };

  const uint64_t roll = Pick(100);
  std::string action;
  bool done = false;
  if (all.empty() || roll < 8) {
    const int seconds = Pick(10) == 0 ? static_cast<int>(30 + Pick(600)) : static_cast<int>(1 + Pick(20));
    action = "wait " + std::to_string(seconds);
    done = Do(action);
  } else if (roll < 12) {
    action = "back";
    done = Do(action);
  } else if (roll < 14) {
    action = Pick(2) ? "swipe left" : "swipe right";
    done = Do(action);
  } else if (roll < 22 && !inputs.empty()) {
    const int n = pickFrom(inputs);
    const std::string& text = Texts()[Pick(Texts().size())];
    action = "type " + std::to_string(n) + " " + text;
    done = Do(action);
    action += "  (" + name(n) + ")";
  } else if (roll < 30) {
    const int n = target();
    const double seconds = 0.5 + static_cast<double>(Pick(4)) * 0.5;
    std::ostringstream s;
    s << "press " << n << " " << seconds;
    action = s.str();
    done = Do(action);
    action += "  (" + name(n) + ")";
  } else if (roll < 35) {
    const int from = target(), to = pickFrom(all);
    const std::string names = "  (" + name(from) + " to " + name(to) + ")";
    action = "drag " + std::to_string(from) + " " + std::to_string(to);
    done = Do(action);
    action += names;
  } else {
    int n = target();
    // A tap on a covered widget goes to what covers it, the quit box's
    // confirm too.
    host::ObjRef t = view.Target(n);
    if (host::ObjRef reached = view.Hits().ReachOf(t).top; !reached.IsNull()) t = reached;
    if (quitBox && host.scene.GetName(t).value_or("") == "Btn_Ok") {
      host::ObjRef cancel = view.Resolve("Btn_Cancel");
      for (int c : all)
        if (view.Target(c) == cancel) n = c;
    }
    const std::string named = name(n);
    action = "tap " + std::to_string(n);
    done = Do(std::to_string(n));
    action += "  (" + named + ")";
  }
  (done ? answered_ : unanswered_)++;
  return action;
}

std::string Explorer::Check() {
  auto& host = session_.Host();
  if (host.app.QuitRequested()) return "the game quit";
  // Every request has its outcome (a reply, or the failure path) within the
  // transport's own time-out, counted from the end of the step.
  const double limit = host.net.Settings().connectTimeoutSeconds + host.net.Settings().totalTimeoutSeconds;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (host.net.InFlight() && std::chrono::steady_clock::now() < until) console_->Frame();
  if (host.net.InFlight())
    return std::to_string(host.net.InFlight()) + " request(s) without an outcome after " +
           std::to_string(static_cast<int>(limit)) + " s";
  // One battle screen at most, on the stack or anywhere under the root.
  int battles = 0;
  const std::string battlePanel = PanelName(game::CtrlName::Battle);
  for (host::ObjRef p : console_->View().DefaultPanels())
    if (host.scene.GetName(p).value_or("") == battlePanel) ++battles;
  if (battles > 1) return std::to_string(battles) + " battle screens";
  if (OutOfTheGame()) return {};
  // Some widget takes a tap, after a fight has played out, or else after
  // the back key.
  for (int s = 0; !SomeWidgetTakesATap(); ++s) {
    if (s == options_.stuckSeconds) {
      Do("back");
      return SomeWidgetTakesATap() ? std::string() : "no widget takes a tap, and the back key frees none";
    }
    Do("wait 1");
  }
  return {};
}

std::string Explorer::Report(const std::string& action, const std::string& why) {
  std::ostringstream s;
  s << "explore: seed " << options_.seed << (options_.player.empty() ? "" : ", player " + options_.player)
    << ", step " << step_ << " of " << options_.steps << " (" << action << "): " << why << "\n"
    << "replay: koclient --memory --set clock=test" << (options_.player.empty() ? "" : " --set serverPlayer=" + options_.player)
    << " --explore " << options_.seed << " --steps " << step_ << "\n"
    << "last screen:\n"
    << console_->Render();
  return s.str();
}

std::string Explorer::Run() {
  console_->ShowFirstScreen();
  if (!options_.player.empty() && !Do("player " + options_.player))
    return Report("player " + options_.player, console_->Failure());
  where_ = "explore: seed " + std::to_string(options_.seed) + ", signing in\n";
  if (std::string why = SignIn(); !why.empty()) return Report("sign-in", why);
  for (step_ = 1; step_ <= options_.steps; ++step_) {
    const std::string before = console_->Render();
    where_ = "explore: seed " + std::to_string(options_.seed) + ", step " + std::to_string(step_) + "\n" + before;
    std::string action = Act();
    if (options_.trace) log_ << "step " << step_ << ": " << action << "\n" << std::flush;
    if (options_.afterStep) options_.afterStep(step_);
    where_ = "explore: seed " + std::to_string(options_.seed) + ", step " + std::to_string(step_) + " (" + action +
             ")\nscreen before it:\n" + before;
    if (std::string why = Check(); !why.empty()) return Report(action, why);
    if (OutOfTheGame())
      if (std::string why = SignIn(); !why.empty()) return Report(action + ", then signing in again", why);
    if (step_ % 500 == 0) log_ << "explore: seed " << options_.seed << ", " << step_ << " steps\n" << std::flush;
  }
  step_ = options_.steps;
  // The server's copy of the player after all that equals the client's,
  // once the game has been left alone long enough to send what it sends on
  // its own tick (the idle screen tells the server its stage half a second
  // after the choice).
  Do("wait 10");
  if (std::string why = Check(); !why.empty()) return Report("wait 10 before the re-entry", why);
  if (!Do("reenter")) return Report("reenter", console_->Failure());
  log_ << "explore: seed " << options_.seed << (options_.player.empty() ? "" : ", player " + options_.player) << ": "
       << options_.steps << " steps (" << answered_ << " answered, " << unanswered_
       << " not), the re-entry agrees\n"
       << std::flush;
  return {};
}

}  // namespace client
