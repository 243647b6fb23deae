// One frame of the client standing at the main hub: the host's frame loop
// (replies, timers, tweens, panel builds) and the logic it drives, with the
// top and bottom bar's idle clock running.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"
#include "server/GameServer.h"

namespace {

game::PlayerStateLoad HubState() {
  game::PlayerStateLoad load;
  load.game = "魔王;12;123456;880;987654;60;300;0;1500;1;0;120;60;0;200;150;0;3;70;,1";
  load.squadDefault = "s1";
  load.s1 = "1;2;3;4;5";
  for (int i = 1; i <= 40; ++i)
    load.role.push_back(std::to_string(i) + ";" + std::to_string(10000 + i) + ";20;2;0;1;0;" + (i == 1 ? "1" : "0") +
                        ";0;0;0;0;0");
  for (int c = 1; c <= 4; ++c) load.chapter.emplace_back(std::to_string(c), c < 4 ? "1;0" : "415;0");
  load.idleChapter = "4";
  load.idleWarId = "411";
  load.idleTime = "0";
  load.idleFirst = "1";
  load.run = game::Value(0);
  load.runj = game::Value(0);
  return load;
}

void BM_HubFrame(benchmark::State& state) {
  server::ServerOptions so;
  so.dataRoot = KO_DATA_ROOT;
  so.logSink = [](const std::string&) {};
  server::GameServer srv(so);
  if (!srv.Start()) {
    state.SkipWithError("local server did not start");
    return;
  }
  int64_t uid = 0;
  std::string session;
  srv.WithState([&](server::ServerState& s) {
    s.AddAccount("benchhub", "secret12", &uid);
    session = s.OpenSession(uid);
  });

  host::HostOptions ho;
  ho.overrides = {{"sectionServerUrl", srv.Url()}, {"accountServerUrl", srv.Url()}};
  host::Host h(ho);
  h.log.SetSink(nullptr);
  game::Runtime rt(h);
  if (!rt.LoadTables()) {
    state.SkipWithError("configuration tables did not load");
    return;
  }
  auto& ctrls = rt.Get<game::CtrlManager>();
  ctrls.Init();
  rt.Data().SetGameAttribute(game::GameAttributeName::UserID, game::Value(std::to_string(uid)));
  rt.Data().SetGameAttribute(game::GameAttributeName::Session, game::Value(session));
  rt.Data().LoadPlayerState(HubState());
  h.Dispatch([&] { ctrls.Open("Main"); });

  // Let the hub's three progress requests finish before timing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    h.Frame(1.0 / 30);
    if (srv.RequestCount() >= 3 && h.net.InFlight() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (h.scene.Find("MainPanel").IsNull() || h.scene.Find("PublicPanel").IsNull()) {
    state.SkipWithError("the hub or its bar was not built");
    return;
  }

  for (auto _ : state) h.Frame(1.0 / 30);
  state.counters["requests"] = static_cast<double>(srv.RequestCount());
}
BENCHMARK(BM_HubFrame);

}  // namespace
