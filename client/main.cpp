// The console client: the host and the game logic in real time, against the
// embedded local server unless a server URL is given, drawn as text.
//
//   koclient [--server URL] [--set key=value]... [--settings FILE] [--memory] [--server-data DIR]
//
// --server-data DIR: the embedded server reads its reply files from
// DIR/data/replies (data/demo/veteran: a new role starts past stage 1-5 with a
// few monsters).
//
// Commands: a number or a path clicks that widget; "type <n|path> <text>";
// "wait <seconds>"; "press <n|path> <seconds>" (hold); "drag <from> <to>";
// "swipe left|right"; "back" (the phone's back key); "show"; "help"; "quit".
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "client/ConsoleView.h"
#include "client/SampleScreen.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"
#include "host/scene/Gestures.h"
#include "server/AccountHandlers.h"
#include "server/GameServer.h"

namespace {

const char* kHelp =
    "commands: <n> or <path> click | type <n|path> <text> | wait <seconds> | press <n|path> <seconds> |\n"
    "          drag <from> <to> | swipe left|right | back | show | help | quit\n";

struct Options {
  std::string serverUrl;
  // The embedded server's data root (its reply files under data/replies).
  std::string serverData;
  bool memoryStore = false;
  host::SettingsArgs settings;
};

Options ParseArgs(int argc, char** argv, host::Log& log) {
  Options o;
  o.settings = host::ParseSettingsArgs(argc, argv, log);
  auto& rest = o.settings.rest;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--server" && i + 1 < rest.size()) {
      o.serverUrl = rest[++i];
    } else if (rest[i] == "--server-data" && i + 1 < rest.size()) {
      o.serverData = rest[++i];
    } else if (rest[i] == "--memory") {
      o.memoryStore = true;
    } else if (rest[i] == "--help" || rest[i] == "-h") {
      std::printf("usage: koclient [--server URL] [--set key=value]... [--settings FILE] [--memory] [--server-data DIR]\n%s", kHelp);
      std::exit(0);
    } else {
      std::fprintf(stderr, "koclient: unknown argument \"%s\"\n", rest[i].c_str());
      std::exit(2);
    }
  }
  return o;
}

// Waits up to ms for a line on stdin; false at end of input.
bool ReadLine(int ms, std::string& line, bool& got) {
  got = false;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int r = poll(&p, 1, ms);
  if (r <= 0) return true;
  if (!std::getline(std::cin, line)) return false;
  got = true;
  return true;
}

// Base screens bottom first, each followed by its windows, then the bar, then
// whatever else the host shows (overlays, tips).
std::vector<host::ObjRef> PanelsInOrder(game::Runtime& rt, const client::ConsoleView& view) {
  auto& ui = rt.Get<game::SceneUIManager>();
  std::vector<host::ObjRef> out;
  for (host::ObjRef p : ui.StackPanels()) {
    out.push_back(p);
    for (host::ObjRef w : ui.WindowsOf(p)) out.push_back(w);
  }
  if (host::ObjRef bar = ui.GetPublicPanel(); !bar.IsNull()) out.push_back(bar);
  for (host::ObjRef p : view.DefaultPanels())
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

class Console {
 public:
  Console(host::Host& host, game::Runtime& rt) : host_(host), rt_(rt), view_(host) {}

  // Runs frames in real time for a while so replies and builds land.
  void Run(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && !host_.app.QuitRequested()) {
      host_.net.Wait(host_.net.InFlight() ? 5 : 0);
      Frame();
      usleep(5000);
    }
  }
  void Settle() {
    Run(0.1);
    for (int i = 0; i < 300 && host_.net.InFlight() && !host_.app.QuitRequested(); ++i) Run(0.01);
  }
  void Frame() { host_.Frame(0); }
  void Show() { std::cout << view_.Render(PanelsInOrder(rt_, view_)) << "> " << std::flush; }

  // Returns false to stop.
  bool Command(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty() || cmd == "show") return true;
    if (cmd == "quit" || cmd == "exit") return false;
    if (cmd == "help") {
      std::cout << kHelp;
      return true;
    }
    if (cmd == "back") {  // the phone's back key: the quit box
      host_.Dispatch([&] { host_.methods.Call("SceneUIManager.ShowExitBox"); });
      return true;
    }
    if (cmd == "wait") {
      double s = 1;
      in >> s;
      Run(s > 0 ? s : 0);
      return true;
    }
    if (cmd == "type") {
      std::string what, text;
      in >> what;
      std::getline(in, text);
      if (!text.empty() && text.front() == ' ') text.erase(0, 1);
      if (!host_.Type(view_.Resolve(what), text)) std::cout << "no input \"" << what << "\"\n";
      return true;
    }
    if (cmd == "press" || cmd == "drag" || cmd == "swipe") return Gesture(cmd, in);
    std::string what = cmd == "click" ? (in >> what, what) : cmd;
    host::ObjRef obj = view_.Resolve(what);
    if (obj.IsNull())
      std::cout << "nothing called \"" << what << "\"\n";
    else if (!host_.Click(obj))
      std::cout << "\"" << what << "\" does not respond\n";
    return true;
  }

 private:
  // Long press, drag and swipe, played with the pointer as a finger would.
  bool Gesture(const std::string& cmd, std::istringstream& in) {
    host::Gestures g(host_, [this](double s) { Run(s); });
    if (cmd == "swipe") {
      std::string dir;
      in >> dir;
      if (dir != "left" && dir != "right") {
        std::cout << "swipe left or swipe right\n";
        return true;
      }
      g.Swipe(dir == "left" ? -200 : 200);
      return true;
    }
    std::string a, b;
    in >> a >> b;
    host::ObjRef from = view_.Resolve(a);
    if (from.IsNull()) {
      std::cout << "nothing called \"" << a << "\"\n";
      return true;
    }
    if (cmd == "press") {
      double seconds = b.empty() ? 1 : host::ToNumber(b);
      if (!(seconds > 0)) seconds = 1;
      if (!g.LongPress(from, seconds)) std::cout << "\"" << a << "\" does not respond\n";
      return true;
    }
    host::ObjRef to = view_.Resolve(b);
    if (to.IsNull())
      std::cout << "nothing called \"" << b << "\"\n";
    else if (!g.Drag(from, to))
      std::cout << "\"" << a << "\" does not respond\n";
    return true;
  }

  host::Host& host_;
  game::Runtime& rt_;
  client::ConsoleView view_;
};

}  // namespace

int main(int argc, char** argv) {
  host::Log argLog;
  argLog.SetEcho(true);
  Options opts = ParseArgs(argc, argv, argLog);

  std::unique_ptr<server::GameServer> local;
  host::HostOptions ho;
  ho.clockMode = host::Clock::Mode::Real;
  ho.storePath = opts.memoryStore ? host::LocalStore::kInMemory : "";
  ho.systemCredentials = !opts.memoryStore;
  ho.settingsPath = opts.settings.settingsPath.value_or("");
  ho.overrides = opts.settings.overrides;
  // A person plays from the account form: the sandbox channel signs nobody in
  // unless a sandbox user is set (--set sandboxUser=NAME).
  ho.overrides.insert(ho.overrides.begin(), {"sandboxUser", ""});
  std::string sandboxUser;
  for (const auto& [k, v] : ho.overrides)
    if (k == "sandboxUser") sandboxUser = v;
  if (opts.serverUrl.empty()) {
    server::ServerOptions so;
    so.dataRoot = opts.serverData.empty() ? ho.dataRoot : opts.serverData;
    so.logSink = [](const std::string&) {};
    local = std::make_unique<server::GameServer>(so);
    if (!sandboxUser.empty()) {
      // The embedded server is paired with this client's sandbox channel.
      host::Log cfgLog;
      host::BuildConfig cfg = host::LoadBuildConfig(
          ho.settingsPath.empty() ? host::DefaultSettingsPath(ho.dataRoot) : ho.settingsPath, ho.overrides, cfgLog);
      local->RegisterHandler("Login", server::MakeLoginHandler(so.clientVersion,
                                                               server::SandboxChannelVerifier(cfg.partnerId)));
    }
    if (!local->Start()) {
      std::fprintf(stderr, "koclient: the local server did not start\n");
      return 1;
    }
    opts.serverUrl = local->Url();
  }
  ho.overrides.insert(ho.overrides.begin(), {"accountServerUrl", opts.serverUrl});
  ho.overrides.insert(ho.overrides.begin(), {"sectionServerUrl", opts.serverUrl});

  int rc = 0;
  {
    host::Host host(ho);
    // Warnings and errors reach the person playing; the rest stays in the log.
    host.log.SetSink([](const host::Log::Line& l) {
      if (l.level != host::LogLevel::Log) std::fprintf(stderr, "[%s] %s\n", l.level == host::LogLevel::Error ? "error" : "warning", l.text.c_str());
    });
    game::Runtime rt(host);
    bool started = false;
    host.Dispatch([&] { started = rt.Get<game::GameManager>().StartUp(); });
    if (!started) {
      std::fprintf(stderr, "koclient: start-up stopped (see the log above)\n");
      rc = 1;
    } else {
      std::printf("server: %s\n%s", opts.serverUrl.c_str(), kHelp);
      // Without a login screen to start with, show the sample panel.
      if (rt.Get<game::SceneUIManager>().StackPanels().empty())
        host.Dispatch([&] { rt.Get<client::SampleCtrl>().Awake(); });
      Console console(host, rt);
      console.Settle();
      console.Show();
      std::string line;
      bool got = false;
      while (!host.app.QuitRequested()) {
        if (!ReadLine(16, line, got)) break;
        console.Frame();
        if (!got) continue;
        if (!console.Command(line)) break;
        console.Settle();
        if (!host.app.QuitRequested()) console.Show();
      }
      std::printf("\nbye\n");
    }
  }
  if (local) local->Stop();
  return rc;
}
