// The whole scripted play (tests/scripts/whole.txt) as CI runs it, headless:
// the console client's script mode on its embedded server with a fixed seed
// and the test clock, its screens drawn into a stream nobody reads. Counters:
// the processor time of one play (every thread of the process: the client,
// the server and its connections), the game time the play simulates, and
// how many times faster than real time that is.
#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "client/Console.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_WholeScriptedPlay(benchmark::State& state) {
  std::ifstream file(std::string(KO_DATA_ROOT) + "/tests/scripts/whole.txt");
  std::stringstream text;
  text << file.rdbuf();
  const std::string script = text.str();
  if (script.empty()) {
    state.SkipWithError("tests/scripts/whole.txt cannot be read");
    return;
  }
  double cpu = 0, game = 0;
  int plays = 0;
  for (auto _ : state) {
    client::ConsoleOptions o;
    o.memoryStore = true;
    o.scripted = true;
    // The same launch as the ctest's.
    o.settings.overrides = {{"clock", "test"}, {"serverSeed", "19"}};
    auto session = std::make_unique<client::ConsoleSession>(o, nullptr);
    const double cpu0 = ProcessCpuSeconds();
    if (std::string why = session->Start(); !why.empty()) {
      state.SkipWithError(why.c_str());
      break;
    }
    const double game0 = session->Host().clock.Now();
    std::ostringstream out, err;
    client::Console console(*session, out);
    console.ShowFirstScreen();
    std::istringstream in(script);
    const int rc = client::RunScript(console, in, out, err);
    game += session->Host().clock.Now() - game0;
    cpu += ProcessCpuSeconds() - cpu0;
    ++plays;
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
    if (rc != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  if (plays == 0) return;
  state.counters["cpu_s"] = cpu / plays;
  state.counters["game_s"] = game / plays;
  state.counters["x_realtime"] = cpu > 0 ? game / cpu : 0;
}
BENCHMARK(BM_WholeScriptedPlay)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
