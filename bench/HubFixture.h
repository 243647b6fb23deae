/*
 * Starts the server, opens an account and session on it, points a host at its address and opens
 * Main with a made-up player loaded straight into the client. StartHub returns a Hub even on
 * failure, so callers must check error first: when the server does not start, h and rt are null.
 */
#pragma once
// The client standing at the main hub against the embedded server: a host,
// its logic runtime and a player of 40 monsters on chapter 4, the hub and
// its bar built and their first requests answered.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"
#include "server/GameServer.h"

namespace bench {

inline game::PlayerStateLoad HubState() {
  game::PlayerStateLoad load;
  load.game = "魔王;12;123456;880;987654;60;300;0;1500;1;0;120;60;0;200;150;0;3;70;,1";
  load.squadDefault = "s1";
  load.s1 = "1;2;3;4;5";
  // Monster 7, for example, becomes "7;10007;20;2;0;1;0;0;0;0;0;0;0"; the eighth field is 1 for
  // monster 1 alone.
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

// Members are destroyed in reverse order, so the runtime goes before the host it was built on, and
// the host before the server it talks to.
struct Hub {
  std::unique_ptr<server::GameServer> srv;
  std::unique_ptr<host::Host> h;
  std::unique_ptr<game::Runtime> rt;
  std::string error;  // why it is not standing ("" when it is)
};

inline std::unique_ptr<Hub> StartHub() {
  auto hub = std::make_unique<Hub>();
  server::ServerOptions so;
  so.dataRoot = KO_DATA_ROOT;
  so.logSink = [](const std::string&) {};
  hub->srv = std::make_unique<server::GameServer>(so);
  if (!hub->srv->Start()) {
    hub->error = "local server did not start";
    return hub;
  }
  int64_t uid = 0;
  std::string session;
  // AddAccount fills uid, which OpenSession then needs.
  hub->srv->WithState([&](server::ServerState& s) {
    s.AddAccount("benchhub", "secret12", &uid);
    session = s.OpenSession(uid);
  });
  host::HostOptions ho;
  ho.overrides = {{"sectionServerUrl", hub->srv->Url()}, {"accountServerUrl", hub->srv->Url()}};
  hub->h = std::make_unique<host::Host>(ho);
  host::Host& h = *hub->h;
  h.log.SetSink(nullptr);
  hub->rt = std::make_unique<game::Runtime>(h);
  game::Runtime& rt = *hub->rt;
  if (!rt.LoadTables()) {
    hub->error = "configuration tables did not load";
    return hub;
  }
  auto& ctrls = rt.Get<game::CtrlManager>();
  ctrls.Init();
  // The user id and session are stored before Main opens, so its first requests can use them.
  rt.Data().SetGameAttribute(game::GameAttributeName::UserID, game::Value(std::to_string(uid)));
  rt.Data().SetGameAttribute(game::GameAttributeName::Session, game::Value(session));
  rt.Data().LoadPlayerState(HubState());
  h.Dispatch([&] { ctrls.Open("Main"); });
  // Let the hub's three progress requests finish.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // No request in flight is not enough to stop on, as that also holds before the first is sent;
  // hence the count of three. Each pass steps the client by 1/30 s and sleeps 2 ms to let the
  // server answer.
  while (std::chrono::steady_clock::now() < deadline) {
    h.Frame(1.0 / 30);
    if (hub->srv->RequestCount() >= 3 && h.net.InFlight() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (h.scene.Find("MainPanel").IsNull() || h.scene.Find("PublicPanel").IsNull())
    hub->error = "the hub or its bar was not built";
  return hub;
}

}  // namespace bench
