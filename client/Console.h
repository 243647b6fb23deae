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

struct ConsoleOptions {
  std::string serverUrl;  // empty: the embedded local server
  bool memoryStore = false;
  // Commands come from a script (a file, or standard input that is not a
  // terminal): the clock is the host's own, moved frame by frame as fast as
  // frames allow, so a script's timing is the same on every machine.
  bool scripted = false;
  std::string scriptPath;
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

 private:
  ConsoleOptions options_;
  std::function<void(const host::Log::Line&)> errorSink_;
  std::unique_ptr<server::GameServer> local_;
  std::unique_ptr<host::Host> host_;
  std::unique_ptr<game::Runtime> rt_;
  // A script's embedded server keeps the script's time: each frame hands it
  // the client's server time, so waits in a script pass on both sides.
  std::shared_ptr<std::atomic<int64_t>> scriptClock_;
  host::FrameTicker clockMirror_;
};

class Console {
 public:
  Console(host::Host& host, game::Runtime& rt, bool scripted, std::ostream& out);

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

 private:
  void RunFor(double seconds);
  // Writes the lines of the fight on the battle screen as it plays.
  void ShowFight();
  void Settle();
  bool Expect(const std::string& text, double seconds);
  Outcome Fail(std::string why);
  // Long press, drag and swipe, played with the pointer as a finger would.
  Outcome Gesture(const std::string& cmd, std::istringstream& in);
  std::vector<host::ObjRef> PanelsInOrder() const;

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
