// localserver: the local game server as a program.
//   localserver [--port N] [--data ROOT] [--sandbox-channel PARTNER]
// Serves on 127.0.0.1 (port 0 or none: a free port), prints its URL on the
// first line of stdout and runs until SIGINT or SIGTERM. With
// --sandbox-channel, channel logins of that partner id carrying a session of
// the client's sandbox channel are accepted (otherwise they get 840).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/AccountHandlers.h"
#include "server/GameServer.h"

#ifndef KO_DATA_ROOT
#define KO_DATA_ROOT "."
#endif

int main(int argc, char** argv) {
  server::ServerOptions options;
  std::string sandboxPartner;
  options.dataRoot = KO_DATA_ROOT;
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
      sandboxPartner = argv[++i];
    } else {
      std::fprintf(stderr, "usage: localserver [--port N] [--data ROOT] [--sandbox-channel PARTNER]\n");
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }

  // Block the stop signals before any thread starts, then wait for one here.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server::GameServer srv(options);
  if (!sandboxPartner.empty())
    srv.RegisterHandler("Login", server::MakeLoginHandler(options.clientVersion,
                                                          server::SandboxChannelVerifier(sandboxPartner)));
  if (!srv.Start()) return 1;
  std::printf("%s\n", srv.Url().c_str());
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stopSignals, &sig);
  std::fprintf(stderr, "localserver: stopping on signal %d\n", sig);
  srv.Stop();
  return 0;
}
