#include "client/Console.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>
#include <sstream>

#include "client/SampleScreen.h"
#include "Controller/BattleCtrl.h"
#include "Logic/FightPlayback.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameManager.h"
#include "Logic/PlayerStateCompare.h"
#include "Logic/SceneUIManager.h"
#include "host/native/LocalStore.h"
#include "host/NumberText.h"
#include "host/scene/Gestures.h"
#include "server/PurchaseHandlers.h"

namespace client {

const char* const kHelp =
    "commands: <n> or <path> tap it (a covered widget: the tap lands on what covers it, as on a phone) |\n"
    "          type <n|path> <text> | wait <seconds> | expect <text> [seconds] |\n"
    "          press <n|path> <seconds> (a hold: opens an item's or monster's details where the game has them) |\n"
    "          drag <from> <to> | swipe left|right|up|down [<list>] |\n"
    "          scroll <list> up|down|left|right|to <row>|to <n|path> | scroll to <n|path> (a list, as a thumb would) |\n"
    "          back (the phone's back key: on most screens the quit box) |\n"
    "          network off|on (requests fail as without a connection) | show | help | quit\n"
    "checks:   screens (those reached so far) | expect-screens all [except <screen>...] | expect-screens <screen>... |\n"
    "          reenter (enter the section afresh and compare with the client's copy) |\n"
    "          player <name> (new roles start as data/players/<name>.json)\n";

const char* const kSettingsHelp =
    "settings (--set NAME=VALUE, or in the --settings FILE, data/settings/client.json by default):\n"
    "  the console and its embedded server:\n"
    "    clock=test|real          test: the embedded server's clock follows the script's (scripts only)\n"
    "    serverPlayer=NAME        new roles start as the prepared player data/players/NAME.json\n"
    "    serverSeed=N             the seed of the embedded server's random outcomes (a whole number from 1)\n"
    "  the client:\n"
    "    accountServerUrl, sectionServerUrl   full server URLs (--server URL sets both)\n"
    "    serverScheme, serverHost, serverPort, serverPath   the parts of both URLs when those are empty\n"
    "    appName, appVersion      the data folder's name; the version the client reports\n"
    "    dataFolder, databaseFile where local storage lives (\"\" = the user's data folder; local.db)\n"
    "    credentialStore=system|memory   where a remembered password is kept (see the README)\n"
    "    analyticsAppId, analyticsLogPath   analytics id; a file that gets every analytics event as a JSON line\n"
    "    channelId, partnerId     what the channel reports\n"
    "    sandboxUser=NAME         signs the sandbox channel in as NAME (\"\" = the account form, the default)\n"
    "    sandboxPayOutcome=pay|fail|pending   how sandbox payments end\n"
    "    refundRetrySeconds=S     the wait before an unconfirmed order is claimed again\n"
    "    serverTest, testMarker   the test-server value and the test build's marker\n";

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr double kExpectSeconds = 5;
// How long a scripted frame waits for the replies on their way before the
// clock moves on. A reply of the embedded server lands well within it even on
// a busy machine, so it costs the one frame that delivers it and the figures a
// script reads (idle yields, countdowns) do not depend on how fast it came.
constexpr int kScriptNetWaitMs = 2000;

// A setting of the embedded server ("serverPlayer", the prepared player new
// roles start as; "serverSeed", the seed of its random draws) from the
// settings file or --set NAME=VALUE; the setting is the server's, so it is
// taken out of the host's overrides.
std::string TakeServerSetting(host::HostOptions& ho, const std::string& name) {
  std::string value;
  std::ifstream in(ho.settingsPath.empty() ? host::DefaultSettingsPath(ho.dataRoot) : ho.settingsPath);
  auto doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_object() && doc.contains(name) && doc[name].is_string()) value = doc[name].get<std::string>();
  for (auto it = ho.overrides.begin(); it != ho.overrides.end();) {
    if (it->first != name) {
      ++it;
      continue;
    }
    value = it->second;
    it = ho.overrides.erase(it);
  }
  return value;
}
// Settling gives up after this much real time (a server that never answers).
constexpr double kSettleWallSeconds = 15;

std::optional<double> Number(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string Trimmed(std::string s) {
  auto ws = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && ws(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && ws(s[i])) ++i;
  return s.substr(i);
}

int64_t SystemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// ------------------------------------------------------------------ session

ConsoleSession::ConsoleSession(ConsoleOptions options, std::function<void(const host::Log::Line&)> errorSink)
    : options_(std::move(options)), errorSink_(std::move(errorSink)) {}

ConsoleSession::~ConsoleSession() {
  // The logic goes before the host it lives on; the server outlives both.
  rt_.reset();
  host_.reset();
  if (local_) local_->Stop();
}

std::string ConsoleSession::Start() {
  host::HostOptions ho;
  ho.settingsPath = options_.settings.settingsPath.value_or("");
  ho.overrides = options_.settings.overrides;
  // "clock" is the console's own setting, not the host's.
  if (const std::string clock = TakeServerSetting(ho, "clock"); clock == "test") options_.testClock = true;
  else if (!clock.empty() && clock != "real") std::fprintf(stderr, "koclient: clock \"%s\" is not test or real\n", clock.c_str());
  if (!options_.scripted) options_.testClock = false;
  ho.clockMode = options_.scripted ? host::Clock::Mode::Manual : host::Clock::Mode::Real;
  ho.storePath = options_.memoryStore ? host::LocalStore::kInMemory : "";
  ho.systemCredentials = !options_.memoryStore;
  // Warnings and errors reach the person playing from the host's first line
  // on (a database that cannot be opened is reported while the host is
  // built); the rest stays in the log.
  ho.logSink = [sink = errorSink_](const host::Log::Line& l) {
    if (l.level != host::LogLevel::Log && sink) sink(l);
  };
  // A person plays from the account form: the sandbox channel signs nobody in
  // unless a sandbox user is set (--set sandboxUser=NAME).
  ho.overrides.insert(ho.overrides.begin(), {"sandboxUser", ""});
  std::string sandboxUser;
  for (const auto& [k, v] : ho.overrides)
    if (k == "sandboxUser") sandboxUser = v;
  if (options_.serverUrl.empty()) {
    host::Log cfgLog;
    host::BuildConfig cfg = host::LoadBuildConfig(
        ho.settingsPath.empty() ? host::DefaultSettingsPath(ho.dataRoot) : ho.settingsPath, ho.overrides, cfgLog);
    server::ServerOptions so;
    so.dataRoot = ho.dataRoot;
    so.logSink = [](const std::string&) {};
    // The embedded server keeps its accounts and games beside the client's
    // own storage; --memory keeps nothing.
    const std::string folder = options_.memoryStore ? "" : host::ResolveDataFolder(cfg.dataFolder, cfg.appName);
    if (!folder.empty())
      so.databasePath = folder + "/server.db";
    else if (!options_.memoryStore)
      std::fprintf(stderr, "koclient: no data folder known; the local server keeps nothing\n");
    so.preparedPlayer = TakeServerSetting(ho, "serverPlayer");
    // A fixed seed replays the same summons and drops (scripts rely on it).
    if (auto seed = Number(TakeServerSetting(ho, "serverSeed")); seed && *seed >= 1) so.seed = static_cast<uint64_t>(*seed);
    if (options_.testClock) so.clockMillis = [clock = serverClock_] { return clock->load(); };
    // The embedded server is paired with this client's sandbox channel.
    if (!sandboxUser.empty()) so.sandboxChannel = cfg.partnerId;
    local_ = std::make_unique<server::GameServer>(so);
    if (!local_->Start()) {
      auto lines = local_->LogLines();
      return "the local server did not start" + (lines.empty() ? std::string() : ": " + lines.back());
    }
    options_.serverUrl = local_->Url();
  }
  ho.overrides.insert(ho.overrides.begin(), {"accountServerUrl", options_.serverUrl});
  ho.overrides.insert(ho.overrides.begin(), {"sectionServerUrl", options_.serverUrl});

  host_ = std::make_unique<host::Host>(ho);
  // The sandbox channel's payments are reported to the embedded order server.
  if (local_)
    host_->channel.SetPaymentReport([s = local_.get()](const std::string& order, const std::string& amount,
                                                       const std::string& ext) {
      server::ReportPayment(*s, order, amount, ext);
    });
  // A script's clock starts at the machine's date (or the one given), so
  // that the dates the game shows and the server's agree; from there it
  // moves frame by frame.
  if (options_.scripted) host_->clock.SetDeviceMillis(options_.startMillis ? options_.startMillis : SystemMillis());
  SyncServerClock();
  host_->panels.SetBuiltListener([this](const std::string& screen) {
    if (std::find(reached_.begin(), reached_.end(), screen) == reached_.end()) reached_.push_back(screen);
  });
  rt_ = std::make_unique<game::Runtime>(*host_);
  bool started = false;
  host_->Dispatch([&] { started = rt_->Get<game::GameManager>().StartUp(); });
  if (!started) return "start-up stopped (see the log above)";
  // Without a login screen to start with, show the sample panel.
  if (rt_->Get<game::SceneUIManager>().StackPanels().empty())
    host_->Dispatch([&] { rt_->Get<SampleCtrl>().Awake(); });
  return {};
}

void ConsoleSession::SyncServerClock() {
  if (options_.testClock && host_) serverClock_->store(host_->game.GetServerTime().Millis());
}

// ------------------------------------------------------------------ console

Console::Console(host::Host& host, game::Runtime& rt, bool scripted, std::ostream& out)
    : host_(host), rt_(rt), scripted_(scripted), out_(out), view_(host) {
  // Icons by the names the tables give the items and monsters they show.
  auto names = std::make_shared<std::unordered_map<std::string, std::string>>();
  for (const game::ExcelRow* row : rt_.Excel().GetExcel_GamePropList())
    if (auto icon = row->Get("ItemIcon"), name = row->Get("ItemName"); icon && name) names->emplace(*icon, *name);
  for (const game::ExcelRow* row : rt_.Excel().GetExcel_roleList())
    if (auto icon = row->Get("MonsterIcon"), name = row->Get("MonsterName"); icon && name) names->emplace(*icon, *name);
  view_.SetIconNames([names](std::string_view sprite) {
    auto it = names->find(std::string(sprite));
    return it == names->end() ? std::string() : it->second;
  });
}

Console::Console(ConsoleSession& session, std::ostream& out)
    : Console(session.Host(), session.Rt(), session.Options().scripted, out) {
  session_ = &session;
}

void Console::Step(double dt) {
  // A script's clock moves only once the replies on their way have landed.
  if (scripted_ && host_.net.InFlight()) host_.net.AwaitEnded(kScriptNetWaitMs);
  host_.Frame(dt);
  if (session_) session_->SyncServerClock();
}

std::vector<host::ObjRef> Console::PanelsInOrder() const {
  // Base screens bottom first, each followed by its windows, then the bar,
  // then whatever else the host shows (overlays, tips).
  auto& ui = rt_.Get<game::SceneUIManager>();
  std::vector<host::ObjRef> out;
  for (host::ObjRef p : ui.StackPanels()) {
    out.push_back(p);
    for (host::ObjRef w : ui.WindowsOf(p)) out.push_back(w);
  }
  if (host::ObjRef bar = ui.GetPublicPanel(); !bar.IsNull()) out.push_back(bar);
  for (host::ObjRef p : view_.DefaultPanels())
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

std::string Console::Render() { return view_.Render(PanelsInOrder()); }

void Console::Show() {
  out_ << Render();
  if (!scripted_) out_ << "> ";
  out_ << std::flush;
}

void Console::Frame() {
  if (scripted_) {
    Step(kFrame);
  } else {
    host_.net.Wait(host_.net.InFlight() ? 5 : 0);
    Step(0);
  }
  ShowFight();
}

void Console::ShowFight() {
  // A fight as it plays: round labels, the acting side, the skill banner,
  // damage and heal words, both HP values and the result overlay.
  const auto& events = rt_.Get<game::BattleCtrl>().Playback().Events();
  if (events.size() < fightShown_) fightShown_ = 0;  // a new fight
  for (; fightShown_ < events.size(); ++fightShown_) {
    const auto& e = events[fightShown_];
    if (e.kind == "round") out_ << "[battle] round " << e.text << "\n";
    else if (e.kind == "side") out_ << "[battle] " << (e.text == "ally" ? "you act" : "the enemy acts") << "\n";
    else if (e.kind == "banner" || e.kind == "word") out_ << "[battle]   " << e.text << "\n";
    else if (e.kind == "hp") out_ << "[battle]   hp " << e.text.substr(0, e.text.rfind(' ')) << "\n";
    else if (e.kind == "overlay") out_ << "[battle] " << (e.text == "0" ? "victory" : "defeat") << "\n";
    else if (e.kind == "clickable") out_ << "[battle] click Pnl_BattleOver to leave\n" << std::flush;
  }
}

void Console::RunFor(double seconds) {
  if (scripted_) {
    // Exactly `seconds` on the game's clock, in frames of 1/30 s.
    double done = 0;
    while (done + 1e-9 < seconds && !host_.app.QuitRequested()) {
      double dt = std::min(kFrame, seconds - done);
      Step(dt);
      ShowFight();
      done += dt;
    }
    return;
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end && !host_.app.QuitRequested()) {
    Frame();
    usleep(5000);
  }
}

void Console::Settle() {
  // A few frames for what the command started (builds, short routines), then
  // until replies have landed and their panels are built, then a few more.
  const bool sent = host_.net.InFlight() > 0;
  RunFor(0.1);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleWallSeconds);
  while ((host_.net.InFlight() || host_.panels.PendingCount()) && !host_.app.QuitRequested() &&
         std::chrono::steady_clock::now() < end) {
    Frame();
    if (!scripted_) usleep(2000);
  }
  // What the replies started (a window's build, the guide's next line and
  // its portrait's rise) gets a few frames too.
  if (sent) RunFor(0.2);
}

void Console::ShowFirstScreen() {
  // Shown as soon as it is built: no frames at all when start-up built it.
  auto& ui = rt_.Get<game::SceneUIManager>();
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleWallSeconds);
  while ((ui.StackPanels().empty() || host_.panels.PendingCount()) &&
         !host_.app.QuitRequested() && std::chrono::steady_clock::now() < end)
    Frame();
  Show();
}

bool Console::Expect(const std::string& text, double seconds) {
  // On the clock the game runs on: the script's own, or the real one.
  const double start = host_.clock.Now();
  for (;;) {
    Render();
    if (view_.Shows(text)) return true;
    if (host_.clock.Now() - start >= seconds - 1e-9 || host_.app.QuitRequested()) return false;
    Frame();
    if (!scripted_) usleep(5000);
  }
}

Console::Outcome Console::Fail(std::string why) {
  failure_ = std::move(why);
  return Outcome::Failed;
}

Console::Outcome Console::ExpectScreens(std::istringstream& in) {
  std::vector<std::string> want, except;
  std::string word;
  bool all = false, excepting = false;
  while (in >> word) {
    if (want.empty() && !all && word == "all") all = true;
    else if (all && !excepting && word == "except") excepting = true;
    else (excepting ? except : want).push_back(word);
  }
  if (all && !want.empty()) return Fail("expect-screens: all [except <screen>...], or a list of screens");
  if (!all && want.empty()) return Fail("expect-screens: no screens named");
  // "all" is the registry of this build, so a screen registered later joins the check.
  if (all)
    for (const std::string& s : rt_.Get<game::CtrlManager>().Registered())
      if (std::find(except.begin(), except.end(), s) == except.end()) want.push_back(s);
  const auto& reached = session_->ScreensReached();
  std::string missing;
  for (const std::string& s : want)
    if (std::find(reached.begin(), reached.end(), s) == reached.end()) missing += (missing.empty() ? "" : " ") + s;
  if (!missing.empty()) return Fail("expect-screens: not reached: " + missing);
  return Outcome::Go;
}

Console::Outcome Console::ReEnter() {
  // As the section screen enters, with no screen behind the request: what
  // the server hands a fresh entry must be what the client holds.
  // Shared with the reply function, which may outlive this call when the
  // reply comes after the wait is given up.
  auto reply = std::make_shared<std::optional<std::string>>();
  std::string error;
  if (!game::SendReEntry(rt_, [reply](std::string r) { *reply = std::move(r); }, &error)) return Fail(error);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleWallSeconds);
  while (!*reply && !host_.app.QuitRequested() && std::chrono::steady_clock::now() < end) Frame();
  if (!*reply) return Fail("reenter: no EnterSection reply");
  std::vector<std::string> diffs = game::CompareReEntry(rt_, **reply);
  if (diffs.empty()) return Outcome::Go;
  std::string more = diffs.size() > 1 ? " (and " + std::to_string(diffs.size() - 1) + " more)" : "";
  return Fail("reenter: " + diffs.front() + more);
}

Console::Outcome Console::UsePlayer(std::istringstream& in) {
  std::string name;
  in >> name;
  server::GameServer* local = session_->LocalServer();
  if (!local) return Fail("player: only the embedded server has prepared players");
  if (name.empty() || !local->UsePreparedPlayer(name))
    return Fail("player: no prepared player \"" + name + "\" (data/players/<name>.json)");
  return Outcome::Go;
}

Console::Outcome Console::Gesture(const std::string& cmd, std::istringstream& in) {
  host::Gestures g(host_, [this](double s) { RunFor(s); });
  if (cmd == "swipe") {
    std::string dir, over;
    in >> dir >> over;
    if (dir != "left" && dir != "right" && dir != "up" && dir != "down")
      return Fail("swipe: left, right, up or down, not \"" + dir + "\"");
    // Across the screen's middle, or over the list named.
    host::ObjRef list = over.empty() ? host::ObjRef{} : ListNamed(over);
    if (!over.empty() && list.IsNull()) return Fail("swipe: no list called \"" + over + "\"");
    if (list.IsNull() && (dir == "left" || dir == "right")) {
      g.Swipe(dir == "left" ? -200 : 200);
      return Outcome::Go;
    }
    host::Vec3 mid{host_.screen.Width() / 2.0, host_.screen.Height() / 2.0, 0};
    if (!list.IsNull())
      if (auto p = g.ScreenPointOfView(list)) mid = *p;
    const double dx = dir == "left" ? -200 : dir == "right" ? 200 : 0, dy = dir == "down" ? -200 : dir == "up" ? 200 : 0;
    g.Stroke({mid.x - dx / 2, mid.y - dy / 2, 0}, {mid.x + dx / 2, mid.y + dy / 2, 0});
    return Outcome::Go;
  }
  std::string a, b;
  in >> a >> b;
  host::ObjRef from = view_.Resolve(a);
  if (from.IsNull()) return Fail(cmd + ": nothing called \"" + a + "\"");
  if (cmd == "press") {
    double seconds = b.empty() ? 1 : host::ToNumber(b);
    if (!(seconds > 0)) seconds = 1;
    if (!g.LongPress(from, seconds)) return Fail("press: \"" + a + "\" does not respond");
    return Outcome::Go;
  }
  host::ObjRef to = view_.Resolve(b);
  if (to.IsNull()) return Fail("drag: nothing called \"" + b + "\"");
  if (!g.Drag(from, to)) return Fail("drag: \"" + a + "\" does not respond");
  return Outcome::Go;
}

host::ObjRef Console::ListNamed(const std::string& what) const {
  const auto& scene = host_.scene;
  host::ObjRef obj = view_.Resolve(what);
  if (obj.IsNull()) return {};
  if (host::ObjRef v = host_.scrolls.ViewOf(obj); !v.IsNull()) return v;
  std::vector<host::ObjRef> todo{obj};
  while (!todo.empty()) {
    host::ObjRef o = todo.front();
    todo.erase(todo.begin());
    if (!scene.ActiveInHierarchy(o)) continue;
    if (scene.Get<host::ScrollView>(o) && host_.scrolls.Measure(o)) return o;
    for (host::ObjRef c : scene.ChildrenView(o)) todo.push_back(c);
  }
  return {};
}

Console::Outcome Console::Scroll(std::istringstream& in) {
  std::string what, dir, row;
  in >> what >> dir >> row;
  // "scroll to NAME": the list NAME is in.
  if (what == "to" && row.empty()) {
    row = dir;
    dir = what;
    what = row;
  }
  host::ObjRef list = ListNamed(what);
  if (list.IsNull()) return Fail("scroll: no list called \"" + what + "\"");
  if (!host_.scene.ActiveInHierarchy(list)) return Fail("scroll: \"" + what + "\" is not shown");
  auto e = host_.scrolls.Measure(list);
  if (!e) return Fail("scroll: \"" + what + "\" has no visible area to scroll");
  const bool vertical = e->axis == host::ScrollAxis::Vertical;
  // A page keeps one row of the last one in sight.
  const double page = std::max(e->row, e->view - e->row);
  std::optional<double> delta;
  if (dir == "down" || dir == "right") delta = vertical ? page : -page;
  else if (dir == "up" || dir == "left") delta = vertical ? -page : page;
  else if (dir == "to") {
    int n = 0;
    auto r = std::from_chars(row.data(), row.data() + row.size(), n);
    if (!row.empty() && r.ec == std::errc() && r.ptr == row.data() + row.size()) {
      if (n < 1) return Fail("scroll: rows count from 1");
      delta = host_.scrolls.DeltaToRow(list, n);
    } else {
      host::ObjRef target = view_.Resolve(row);
      if (target.IsNull()) return Fail("scroll: nothing called \"" + row + "\"");
      if (host_.scrolls.ViewOf(target) != list) return Fail("scroll: \"" + row + "\" is not in " + what);
      delta = host_.scrolls.DeltaToShow(list, target);
    }
    if (!delta) return Fail("scroll: " + what + " cannot tell where \"" + row + "\" is");
  } else {
    return Fail("scroll: up, down, left, right or to <row>, not \"" + dir + "\"");
  }
  if (std::abs(*delta) < 0.5) return Outcome::Go;
  host::Gestures g(host_, [this](double s) { RunFor(s); });
  if (std::abs(g.Scroll(list, *delta)) < 0.5) {
    const auto* sv = host_.scene.Get<host::ScrollView>(list);
    if (sv && !sv->enabled) return Fail("scroll: " + what + " does not scroll (it is switched off)");
    if (e->before + e->after < 0.5) return Fail("scroll: " + what + " does not scroll (it all fits its view)");
    return Fail(std::string("scroll: ") + what + " is already at its " + ((*delta > 0) == vertical ? "end" : "start"));
  }
  Settle();
  return Outcome::Go;
}

Console::Outcome Console::Command(const std::string& line) {
  failure_.clear();
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd.empty() || cmd == "show") return Outcome::Go;
  if (cmd == "quit" || cmd == "exit") return Outcome::Quit;
  if (cmd == "help") {
    out_ << kHelp;
    return Outcome::Go;
  }
  if (cmd == "back") {  // the phone's back key: the quit box
    host_.Dispatch([&] { host_.methods.Call("SceneUIManager.ShowExitBox"); });
    Settle();
    return Outcome::Go;
  }
  if (cmd == "network") {  // the phone's network: off makes every request fail as a lost connection does
    std::string arg;
    in >> arg;
    if (arg != "on" && arg != "off") return Fail("network: on or off, not \"" + arg + "\"");
    host_.net.SetOffline(arg == "off");
    return Outcome::Go;
  }
  if (cmd == "wait") {
    std::string arg;
    in >> arg;
    std::optional<double> s = arg.empty() ? std::optional<double>(1) : Number(arg);
    if (!s || *s < 0) return Fail("wait: \"" + arg + "\" is not a number of seconds");
    RunFor(*s);
    Settle();
    return Outcome::Go;
  }
  if (cmd == "expect") {
    std::string rest;
    std::getline(in, rest);
    rest = Trimmed(rest);
    double seconds = kExpectSeconds;
    if (size_t sp = rest.find_last_of(' '); sp != std::string::npos) {
      if (auto s = Number(rest.substr(sp + 1))) {
        seconds = *s;
        rest = Trimmed(rest.substr(0, sp));
      }
    }
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    if (rest.empty()) return Fail("expect: no text to wait for");
    if (!Expect(rest, seconds)) {
      std::ostringstream s;
      s << "expect: \"" << rest << "\" not shown within " << seconds << " s";
      return Fail(s.str());
    }
    return Outcome::Go;
  }
  if (cmd == "press" || cmd == "drag" || cmd == "swipe") return Gesture(cmd, in);
  if (cmd == "scroll") return Scroll(in);
  if (cmd == "screens" || cmd == "expect-screens" || cmd == "reenter" || cmd == "player") {
    if (!session_) return Fail(cmd + ": this console has no session of its own");
    if (cmd == "expect-screens") return ExpectScreens(in);
    if (cmd == "reenter") return ReEnter();
    if (cmd == "player") return UsePlayer(in);
    for (const std::string& s : session_->ScreensReached()) out_ << s << " ";
    out_ << "(" << session_->ScreensReached().size() << " screens)\n";
    return Outcome::Go;
  }
  if (cmd == "type") {
    std::string what, text;
    in >> what;
    std::getline(in, text);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    host::ObjRef obj = view_.Resolve(what);
    if (obj.IsNull()) return Fail("type: nothing called \"" + what + "\"");
    if (!host_.scene.Get<host::TextInput>(obj)) return Fail("type: \"" + what + "\" is not a text input");
    if (!host_.input.IsClickable(obj)) return Fail("type: \"" + what + "\" is not shown");
    if (host::ObjRef top = host_.input.TopAt(obj); top != obj)
      return Fail("type: \"" + what + "\" is covered by " + host_.scene.GetName(top).value_or("?"));
    host_.Type(obj, text);
    return Outcome::Go;
  }
  std::string what = cmd;
  if (cmd == "click") in >> what;
  host::ObjRef obj = view_.Resolve(what);
  if (obj.IsNull()) return Fail("nothing called \"" + what + "\"");
  if (!host_.scene.ActiveInHierarchy(obj)) return Fail("\"" + what + "\" is not shown");
  const host::ObjRef top = host_.input.TopAt(obj);
  // A row outside its list's view is reached by scrolling, not through what lies there.
  if (top != obj && host_.input.IsClickable(obj) && host_.input.Map().ReachOf(obj).outOfView)
    return Fail("\"" + what + "\" is out of view (scroll its list to it first)");
  if (!top.IsNull() && top != obj && host_.input.IsClickable(obj)) {
    // As on a phone, the finger lands on what covers the widget.
    const std::string cover = host_.scene.GetName(top).value_or("?");
    const bool answered = host_.Click(top);
    Settle();
    const std::string said = "tapped " + cover + ", which covers " + what + (answered ? "" : " (it takes nothing)");
    // A script named a widget that took nothing: it stops there.
    if (scripted_) return Fail(said);
    out_ << said << "\n";
    return Outcome::Go;
  }
  if (!host_.Click(obj)) return Fail("\"" + what + "\" does not respond");
  Settle();
  return Outcome::Go;
}

int RunScript(Console& console, std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string cmd = Trimmed(line);
    if (cmd.empty() || cmd.front() == '#') continue;
    out << "> " << cmd << "\n";
    Console::Outcome o = console.Command(cmd);
    if (o == Console::Outcome::Failed) {
      console.Show();
      err << "koclient: line " << lineNo << " (" << cmd << "): " << console.Failure() << "\n";
      return 1;
    }
    if (o == Console::Outcome::Quit || console.QuitRequested()) return 0;
    console.Show();
  }
  return 0;
}

}  // namespace client
