// Round trip through the HTTP sender to the local server on loopback: from
// Send to the reply callback, pumping in a tight loop as a frame loop would.
#include <benchmark/benchmark.h>

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/net/NetBase.h"
#include "server/GameServer.h"

namespace {

struct NoHooks : host::NetHooks {
  std::string url;
  std::string GetServerUrl(const std::string&) override { return url; }
  std::string GetGuide(const std::string&) override { return {}; }
  void SetNextSendGuide(const std::string&) override {}
  void SessionTimeout(const std::string&) override {}
  void ShowStopServiceNotice(const std::string&) override {}
  void ShowServerError() override {}
};

void RoundTrip(benchmark::State& state, const char* function, std::string query) {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  server::GameServer srv(o);
  srv.RegisterHandler("Ping", [](server::RequestContext&) {
    return server::Reply{"42", "{\"result\":\"200\"}"};
  });
  srv.WithState([](server::ServerState& s) { s.AddAccount("benchuser", "benchpass", nullptr); });
  if (!srv.Start()) {
    state.SkipWithError("server did not start");
    return;
  }
  host::MethodRegistry methods;
  host::Log log;
  host::NetBase net(methods, log);
  NoHooks hooks;
  hooks.url = srv.Url();
  net.SetHooks(&hooks);
  size_t replies = 0, bytes = 0;
  methods.Register("Bench.OnReply", [&](const host::HostArgs& a) {
    ++replies;
    bytes += host::ArgText(a, 0).size();
  });

  for (auto _ : state) {
    size_t before = replies;
    net.Send(function, query, "Bench.OnReply");
    while (net.InFlight() > 0) net.Pump();
    if (replies != before + 1) {
      state.SkipWithError("request failed");
      break;
    }
  }
  state.counters["reply_bytes"] = replies ? static_cast<double>(bytes) / replies : 0;
}

// A handler answering at once: the cost of the transport itself.
void BM_RoundTripPing(benchmark::State& state) { RoundTrip(state, "Ping", "userID=10001&v=1"); }
BENCHMARK(BM_RoundTripPing)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A login: password check, new session, and its reply file with placeholders.
void BM_RoundTripLogin(benchmark::State& state) {
  RoundTrip(state, "Login", "username=benchuser&password=benchpass&clientV=2100&test=x");
}
BENCHMARK(BM_RoundTripLogin)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
