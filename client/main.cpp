// The console client: the host and the game logic against the embedded
// local server unless a server URL is given, drawn as text.
//
//   koclient [--server URL] [--set key=value]... [--settings FILE] [--memory] [--script FILE]
//   koclient [--set key=value]... --explore SEED [--steps N] [--trace]
//
// Commands: a number or a path clicks that widget; "type <n|path> <text>";
// "wait <seconds>"; "expect <text> [seconds]"; "back" (the phone's back key);
// "network off|on"; "show"; "help"; "quit"; the checks "screens", "expect-screens", "reenter"
// and "player <name>". With --script, or when standard input is not a
// terminal, the commands run without a person and the first that fails ends
// the run with exit code 1; --set clock=test puts the embedded server on the
// script's clock. --explore plays a new role (or --set serverPlayer=NAME)
// at random from SEED for N steps on the test clock, checking after each
// step that the game is not stuck; a failure prints the seed, the step and
// the last screen, and exits with code 1.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "client/Console.h"
#include "client/Explorer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The exploration under way, for the report of a crash (the program's own
// last words, not state of the runtime).
const client::Explorer* g_exploring = nullptr;

void WriteWhereExploring() {
  if (!g_exploring) return;
  const std::string& w = g_exploring->Where();
  const char head[] = "\nkoclient: crashed while exploring:\n";
  (void)!write(STDERR_FILENO, head, sizeof head - 1);
  (void)!write(STDERR_FILENO, w.data(), w.size());
}

extern "C" void OnFatalSignal(int sig) {
  WriteWhereExploring();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void ReportCrashesWhileExploring(const client::Explorer& e) {
  g_exploring = &e;
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' reports end through this; they keep their own handlers.
  __sanitizer_set_death_callback(WriteWhereExploring);
#else
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnFatalSignal);
#endif
  std::signal(SIGABRT, OnFatalSignal);
}

struct Exploring {
  bool on = false;
  client::ExploreOptions options;
};

client::ConsoleOptions ParseArgs(int argc, char** argv, host::Log& log, Exploring& explore) {
  client::ConsoleOptions o;
  o.settings = host::ParseSettingsArgs(argc, argv, log);
  auto& rest = o.settings.rest;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--server" && i + 1 < rest.size()) {
      o.serverUrl = rest[++i];
    } else if (rest[i] == "--memory") {
      o.memoryStore = true;
    } else if (rest[i] == "--script" && i + 1 < rest.size()) {
      o.scriptPath = rest[++i];
    } else if (rest[i] == "--explore" && i + 1 < rest.size()) {
      explore.on = true;
      explore.options.seed = std::strtoull(rest[++i].c_str(), nullptr, 10);
    } else if (rest[i] == "--steps" && i + 1 < rest.size()) {
      explore.options.steps = std::atoi(rest[++i].c_str());
    } else if (rest[i] == "--trace") {
      explore.options.trace = true;
    } else if (rest[i] == "--help" || rest[i] == "-h") {
      std::printf(
          "usage: koclient [--server URL] [--set key=value]... [--settings FILE] [--memory] [--script FILE]\n"
          "       koclient [--set key=value]... --explore SEED [--steps N] [--trace]\n%s%s",
          client::kHelp, client::kSettingsHelp);
      std::exit(0);
    } else {
      std::fprintf(stderr, "koclient: unknown argument \"%s\"\n", rest[i].c_str());
      std::exit(2);
    }
  }
  o.scripted = !o.scriptPath.empty() || !isatty(STDIN_FILENO);
  if (explore.on) {
    client::PrepareToExplore(o, explore.options.seed);
    // The prepared player named for the server is the one the report names.
    for (const auto& [k, v] : o.settings.overrides)
      if (k == "serverPlayer") explore.options.player = v;
  }
  return o;
}

// The lines a person types. A terminal hands a line over at Enter, and at
// Ctrl-D what has been typed so far: that ends the line there (it is not
// joined to the next one); Ctrl-D on an empty line ends the input.
class LineReader {
 public:
  // Waits up to ms for a line; false at end of input.
  bool Next(int ms, std::string& line, bool& got) {
    got = false;
    if (Take(line)) return got = true;
    if (eof_) return false;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char chunk[4096];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) {
      eof_ = true;
      if (buf_.empty()) return false;
      line.swap(buf_);
      buf_.clear();
      return got = true;
    }
    buf_.append(chunk, static_cast<size_t>(n));
    if (Take(line)) return got = true;
    if (isatty(STDIN_FILENO)) {
      // A terminal gives a part of a line only at Ctrl-D.
      line.swap(buf_);
      buf_.clear();
      return got = true;
    }
    return true;
  }

 private:
  bool Take(std::string& line) {
    const size_t nl = buf_.find('\n');
    if (nl == std::string::npos) return false;
    line = buf_.substr(0, nl);
    buf_.erase(0, nl + 1);
    return true;
  }
  std::string buf_;
  bool eof_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  host::Log argLog;
  argLog.SetEcho(true);
  Exploring explore;
  client::ConsoleOptions opts = ParseArgs(argc, argv, argLog, explore);

  std::ifstream scriptFile;
  if (!opts.scriptPath.empty()) {
    scriptFile.open(opts.scriptPath);
    if (!scriptFile) {
      std::fprintf(stderr, "koclient: cannot read script \"%s\"\n", opts.scriptPath.c_str());
      return 2;
    }
  }

  client::ConsoleSession session(opts, [](const host::Log::Line& l) {
    std::fprintf(stderr, "[%s] %s\n", l.level == host::LogLevel::Error ? "error" : "warning", l.text.c_str());
  });
  if (std::string why = session.Start(); !why.empty()) {
    std::fprintf(stderr, "koclient: %s\n", why.c_str());
    return 1;
  }
  std::printf("server: %s\n", session.ServerUrl().c_str());
  if (explore.on) {
    client::Explorer explorer(session, explore.options, std::cout);
    ReportCrashesWhileExploring(explorer);
    const std::string report = explorer.Run();
    g_exploring = nullptr;
    if (!report.empty()) {
      std::fprintf(stderr, "%s", report.c_str());
      return 1;
    }
    return 0;
  }
  if (!opts.scripted) std::printf("%s", client::kHelp);
  std::fflush(stdout);

  client::Console console(session, std::cout);
  console.ShowFirstScreen();
  int rc = 0;
  if (opts.scripted) {
    rc = client::RunScript(console, scriptFile.is_open() ? static_cast<std::istream&>(scriptFile) : std::cin,
                           std::cout, std::cerr);
  } else {
    std::string line;
    bool got = false;
    LineReader reader;
    while (!console.QuitRequested()) {
      if (!reader.Next(16, line, got)) break;
      console.Frame();
      if (!got) continue;
      client::Console::Outcome o = console.Command(line);
      if (o == client::Console::Outcome::Quit) break;
      if (o == client::Console::Outcome::Failed) std::cout << console.Failure() << "\n";
      if (!console.QuitRequested()) console.Show();
    }
  }
  if (rc == 0) std::printf("\nbye\n");
  return rc;
}
