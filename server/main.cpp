// localserver: the local game server as a program.
//   localserver [--port N] [--data ROOT] [--db PATH | --memory] [--seed N]
//               [--player NAME] [--sandbox-channel PARTNER]
// Serves on 127.0.0.1 (port 0 or none: a free port), prints its URL on the
// first line of stdout and runs until SIGINT or SIGTERM. Accounts and games
// are kept in PATH (default: server.db in the user's data folder, the one the
// console client uses); --memory keeps nothing. --seed fixes the random
// outcomes; --player starts every new role as data/players/NAME.json. With
// --sandbox-channel, channel logins of that partner id carrying a session of
// the client's sandbox channel are accepted (otherwise they get 840).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/Database.h"
#include "server/GameServer.h"

#ifndef KO_DATA_ROOT
#define KO_DATA_ROOT "."
#endif

int main(int argc, char** argv) {
  server::ServerOptions options;
  options.dataRoot = KO_DATA_ROOT;
  options.databasePath = server::DefaultDatabasePath();
  bool memory = false;
  const char* usage =
      "usage: localserver [--port N] [--data ROOT] [--db PATH | --memory] [--seed N] [--player NAME]"
      " [--sandbox-channel PARTNER]\n";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--port" && i + 1 < argc) {
      char* end = nullptr;
      long p = std::strtol(argv[++i], &end, 10);
      if (!end || *end || p < 0 || p > 65535) {
        std::fprintf(stderr, "localserver: bad port \"%s\"\n", argv[i]);
        return 2;
      }
      options.port = static_cast<int>(p);
    } else if (a == "--data" && i + 1 < argc) {
      options.dataRoot = argv[++i];
    } else if (a == "--sandbox-channel" && i + 1 < argc) {
      options.sandboxChannel = argv[++i];
    } else if (a == "--db" && i + 1 < argc) {
      options.databasePath = argv[++i];
      if (options.databasePath.empty()) {
        std::fprintf(stderr, "localserver: --db needs a file\n");
        return 2;
      }
    } else if (a == "--memory") {
      memory = true;
    } else if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      errno = 0;
      unsigned long long v = std::strtoull(argv[++i], &end, 10);
      if (!end || *end || errno || argv[i][0] == '-' || v == 0) {
        std::fprintf(stderr, "localserver: bad seed \"%s\" (a whole number above 0)\n", argv[i]);
        return 2;
      }
      options.seed = v;
    } else if (a == "--player" && i + 1 < argc) {
      options.preparedPlayer = argv[++i];
      if (!server::ValidPreparedPlayerName(options.preparedPlayer)) {
        std::fprintf(stderr, "localserver: bad player name \"%s\" (a-z, 0-9 and _)\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "%s", usage);
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }
  if (memory) {
    options.databasePath.clear();
  } else if (options.databasePath.empty()) {
    std::fprintf(stderr, "localserver: no data folder known (HOME unset); give --db PATH or --memory\n");
    return 2;
  }

  // Block the stop signals before any thread starts, then wait for one here.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server::GameServer srv(options);
  if (!srv.Start()) return 1;
  std::printf("%s\n", srv.Url().c_str());
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stopSignals, &sig);
  std::fprintf(stderr, "localserver: stopping on signal %d\n", sig);
  srv.Stop();
  return 0;
}
