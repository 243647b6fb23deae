// Start-up of the console client as a person starts it: the embedded server,
// the host and the logic (tables included), up to the login form drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "client/Console.h"

namespace {

void BM_ConsoleStartToLoginForm(benchmark::State& state) {
  for (auto _ : state) {
    client::ConsoleOptions o;
    o.memoryStore = true;  // no disk, no keyring: the start-up work alone
    auto session = std::make_unique<client::ConsoleSession>(o, nullptr);
    std::string why = session->Start();
    std::ostringstream out;
    auto console = std::make_unique<client::Console>(session->Host(), session->Rt(), false, out);
    console->ShowFirstScreen();
    const bool drawn = why.empty() && out.str().find("Btn_Login") != std::string::npos;
    // Stopping the server and tearing down are not start-up.
    state.PauseTiming();
    console.reset();
    session.reset();
    state.ResumeTiming();
    if (!drawn) {
      state.SkipWithError("the login form was not drawn");
      break;
    }
  }
}
BENCHMARK(BM_ConsoleStartToLoginForm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {

// The part of it before the first frame: server, host, logic and StartUp.
void BM_ConsoleSessionStart(benchmark::State& state) {
  for (auto _ : state) {
    client::ConsoleOptions o;
    o.memoryStore = true;
    auto session = std::make_unique<client::ConsoleSession>(o, nullptr);
    benchmark::DoNotOptimize(session->Start());
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ConsoleSessionStart)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
