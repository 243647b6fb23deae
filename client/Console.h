#pragma once
// The console client's command loop over one host and logic runtime: frames,
// commands, the screens drawn as text. A person types commands; a script
// runs them without one and stops at the first that fails.
#include <atomic>
#include <iosfwd>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "client/ConsoleView.h"
#include "host/Host.h"
#include "host/native/BuildConfig.h"
#include "Logic/Runtime.h"
#include "server/GameServer.h"

namespace client {

extern const char* const kHelp;
// The settings --set NAME=VALUE takes (and the settings file holds), for --help.
extern const char* const kSettingsHelp;

struct ConsoleOptions {
  std::string serverUrl;  // empty: the embedded local server
  bool memoryStore = false;
  // Commands come from a script (a file, or standard input that is not a
  // terminal): the clock is the host's own, moved frame by frame as fast as
  // frames allow, so a script's timing is the same on every machine.
  bool scripted = false;
  std::string scriptPath;
  // The test clock (--set clock=test, for scripts): the embedded server's
  // clock follows the script's game clock, so waits count on both sides and
  // a whole play runs as fast as the machine allows.
  bool testClock = false;
  // Where a script's clock starts (UTC milliseconds); 0: the machine's date.
  int64_t startMillis = 0;
  host::SettingsArgs settings;
};

// The embedded server (unless a URL is given), the host and the runtime.
class ConsoleSession {
 public:
  // Log lines of warning and error level go to errorSink from the host's
  // very first line on.
  ConsoleSession(ConsoleOptions options, std::function<void(const host::Log::Line&)> errorSink);
  ~ConsoleSession();

  // Starts the server, the host and the logic; "" on success, else why not.
  std::string Start();
  host::Host& Host() { return *host_; }
  game::Runtime& Rt() { return *rt_; }
  const std::string& ServerUrl() const { return options_.serverUrl; }
  const ConsoleOptions& Options() const { return options_; }
  // The embedded server (null against --server URL).
  server::GameServer* LocalServer() { return local_.get(); }
  // The screens whose panels were built since start-up, each once, in the
  // order they were first built.
  const std::vector<std::string>& ScreensReached() const { return reached_; }
  // Under the test clock, hands the client's server time to the embedded
  // server (after every frame); otherwise nothing.
  void SyncServerClock();

 private:
  ConsoleOptions options_;
  std::function<void(const host::Log::Line&)> errorSink_;
  std::unique_ptr<server::GameServer> local_;
  std::unique_ptr<host::Host> host_;
  std::unique_ptr<game::Runtime> rt_;
  std::vector<std::string> reached_;
  std::shared_ptr<std::atomic<int64_t>> serverClock_ = std::make_shared<std::atomic<int64_t>>(0);
};

class Console {
 public:
  Console(host::Host& host, game::Runtime& rt, bool scripted, std::ostream& out);
  // On a session: also the commands that need it (screens, expect-screens,
  // player, reenter) and the test clock.
  Console(ConsoleSession& session, std::ostream& out);

  enum class Outcome { Go, Quit, Failed };
  // Runs one command line (then lets its effects land); on Failed, Failure()
  // says what failed in one line.
  Outcome Command(const std::string& line);
  const std::string& Failure() const { return failure_; }

  // Frames until the first screen is built (none when start-up built it), then draws it.
  void ShowFirstScreen();
  // Draws the screens (and remembers the numbers for the next command).
  void Show();
  std::string Render();
  void Frame();
  bool QuitRequested() const { return host_.app.QuitRequested(); }
  // The drawing of the last Render: its numbered widgets and names.
  const ConsoleView& View() const { return view_; }

 private:
  void RunFor(double seconds);
  // One host frame, then the test clock's hand-over to the server.
  void Step(double dt);
  Outcome ExpectScreens(std::istringstream& in);
  Outcome ReEnter();
  Outcome UsePlayer(std::istringstream& in);
  // Writes the lines of the fight on the battle screen as it plays.
  void ShowFight();
  void Settle();
  bool Expect(const std::string& text, double seconds);
  Outcome Fail(std::string why);
  // Long press, drag and swipe, played with the pointer as a finger would.
  Outcome Gesture(const std::string& cmd, std::istringstream& in);
  // scroll NAME up|down|left|right|to ROW|to WIDGET, or scroll to WIDGET
  // (its own list): moves a list by strokes across it, as a person's thumb
  // would.
  Outcome Scroll(std::istringstream& in);
  // The scroll view `what` names: the list itself, something in it, or the
  // first shown list inside it (a panel, a tab).
  host::ObjRef ListNamed(const std::string& what) const;
  std::vector<host::ObjRef> PanelsInOrder() const;

  ConsoleSession* session_ = nullptr;
  host::Host& host_;
  game::Runtime& rt_;
  bool scripted_;
  std::ostream& out_;
  ConsoleView view_;
  std::string failure_;
  size_t fightShown_ = 0;  // fight events already written
};

// Runs the script's lines (blank lines and lines starting with '#' are
// skipped), echoing each and drawing the screens after it. Returns the exit
// code: 0 after "quit" or at the end, 1 at the first failure, with one line
// on err naming the line and what failed.
int RunScript(Console& console, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace client
