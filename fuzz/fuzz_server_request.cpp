// The local server's side of a request: the form body decoded, then handed
// to the handler of the function it names, as the server's dispatch does,
// for a signed-in player of the prepared late-game state. The input's first
// line is the function, the rest the form body.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "server/FormCodec.h"
#include "server/GameServer.h"
#include "server/RequestContext.h"

namespace {

struct Player {
  server::GameServer srv;
  std::string uid, session;

  static server::ServerOptions Options() {
    server::ServerOptions o;
    o.dataRoot = KO_DATA_ROOT;
    o.logSink = [](const std::string&) {};
    o.seed = 7;
    o.passwordIterations = 1;
    o.clockMillis = [] { return int64_t{1456826400000}; };
    return o;
  }

  server::Reply Call(const std::string& function, server::FormPairs params) {
    server::Handler h = srv.HandlerOf(function);
    if (!h) return {};
    server::Request r;
    r.function = function;
    r.params = std::move(params);
    r.session = session;
    return srv.WithState([&](server::ServerState& s) {
      server::RequestContext ctx(r, s, s.NowMillis());
      return h(ctx);
    });
  }

  Player() : srv(Options()) {
    if (!srv.UsePreparedPlayer("late")) std::abort();
    int64_t id = 0;
    srv.WithState([&](server::ServerState& s) {
      s.AddAccount("fuzzer01", "secret99", &id);
      session = s.OpenSession(id);
      return 0;
    });
    uid = std::to_string(id);
    Call("SectionRegister", {{"userID", uid}, {"sectionID", "1"}, {"name", "模糊魔王"}, {"roleID", "12001"}});
    Call("EnterSection", {{"userID", uid}, {"sectionID", "1"}, {"session", session}});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [function, body] = fuzz::Head(fuzz::Text(data, size));
  // The codec: what is decoded encodes back to a body that decodes the same.
  auto pairs = server::ParseForm(body);
  if (!pairs) return 0;
  std::string encoded;
  for (const auto& [k, v] : *pairs)
    encoded += (encoded.empty() ? "" : "&") + server::PercentEncode(k) + "=" + server::PercentEncode(v);
  if (server::ParseForm(encoded) != pairs) std::abort();

  static Player* player = new Player;  // kept for the whole run, as a server is
  if (function.empty() || function.size() > 64) return 0;
  // Most requests name the player; a body that names someone else is kept as it is.
  bool named = false;
  for (const auto& kv : *pairs) named |= kv.first == "userID";
  if (!named) pairs->insert(pairs->begin(), {"userID", player->uid});
  (void)player->Call(std::string(function), std::move(*pairs));
  return 0;
}
