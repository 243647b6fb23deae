// The account server's Login for both key sets, called as a handler.
#include <gtest/gtest.h>

#include <string>

#include "server/AccountHandlers.h"
#include "server/GameServer.h"
#include "server/ServerState.h"

namespace {

using server::Json;

// The handlers are called directly, with no HTTP in between, over one shared state that holds a
// single form account, demonlord.
class AccountServer : public ::testing::Test {
 protected:
  AccountServer() {
    state.AddAccount("demonlord", "secret1", nullptr);
    sandboxOptions.clientVersion = "2100";
    sandboxOptions.sandboxChannel = "1";
  }

  // Runs one handler on a hand-built Login request and parses its reply. Parsing has exceptions
  // switched off, so an unreadable reply gives a discarded value and the result check fails
  // instead of throwing. The message id is handed back when the caller passes id.
  Json Call(server::Handler& h, server::FormPairs params, std::string* id = nullptr) {
    server::Request r{"Login", std::move(params), {}};
    server::RequestContext c(r, state, state.NowMillis());
    server::Reply reply = h(c);
    if (id) *id = reply.id;
    return Json::parse(reply.json, nullptr, false);
  }
  // The order of the pairs matters: the version check at the end of the tests changes clientV
  // through index 4.
  static server::FormPairs Channel(std::string user, std::string partner, std::string sess) {
    return {{"username", std::move(user)}, {"password", ""}, {"partnerID", std::move(partner)},
            {"sess", std::move(sess)},     {"clientV", "2100"}, {"channel", "0"}, {"test", "x"}};
  }

  server::ServerState state{"http://127.0.0.1:1/quarnel", KO_DATA_ROOT "/data/replies", {}};
  // The handlers below are made from these objects before the constructor body fills in
  // sandboxOptions, so the 200 results depend on a handler reading its options when it is called.
  // plainOptions keeps its defaults. Both must stay declared ahead of the handlers.
  server::ServerOptions sandboxOptions, plainOptions;
  server::Handler sandbox = server::MakeLoginHandler(sandboxOptions);
  server::Handler plain = server::MakeLoginHandler(plainOptions);
};

struct ChannelCase {
  const char* name;
  const char* user;
  const char* partner;
  const char* sess;
  const char* result;
};

// One good login, then cases that each spoil one part of it: partner, session text, missing
// session, missing user.
TEST_F(AccountServer, ChannelLoginsNeedAVerifiedSession) {
  const ChannelCase cases[] = {
      {"sandbox session", "sandbox_player", "1", "sandbox-session-3", "200"},
      {"other partner", "sandbox_player", "2", "sandbox-session-3", "840"},
      {"forged session", "sandbox_player", "1", "sandbox-session-x", "840"},
      {"no session", "sandbox_player", "1", "", "840"},
      {"no user", "", "1", "sandbox-session-3", "840"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call(sandbox, Channel(c.user, c.partner, c.sess))["result"], c.result);
  }
  // Without a verifier nothing is trusted.
  EXPECT_EQ(Call(plain, Channel("sandbox_player", "1", "sandbox-session-3"))["result"], "840");
}

TEST_F(AccountServer, ChannelUserKeepsOneAccountThatTheFormCannotReach) {
  std::string id;
  Json first = Call(sandbox, Channel("demonlord", "1", "sandbox-session-1"), &id);
  ASSERT_EQ(first["result"], "200");
  EXPECT_EQ(id, "4");
  Json again = Call(sandbox, Channel("demonlord", "1", "sandbox-session-2"));
  EXPECT_EQ(again["uid"], first["uid"]);
  // Same user and partner with a new channel session: the uid stays, while the server session is
  // issued afresh.
  EXPECT_NE(again["session"], first["session"]);
  // Not the form account of the same name.
  Json form = Call(sandbox, {{"username", "demonlord"}, {"password", "secret1"}, {"clientV", "2100"}});
  ASSERT_EQ(form["result"], "200");
  EXPECT_NE(form["uid"], first["uid"]);
  // Notices and sections as for a form login; sections point back at this server.
  ASSERT_TRUE(first["notice"].is_array() && first["section"].is_array());
  EXPECT_EQ(first["section"][0], "1;本地;1;" + state.Url() + ";" + state.Url() + ";2016-03-01 00:00:00.0;1");
  // The form cannot name the channel account.
  EXPECT_EQ(Call(sandbox, {{"username", "\x1f" "1\x1f" "demonlord"}, {"password", ""}, {"clientV", "2100"}})["result"],
            "807");
  // The client version is checked for both key sets.
  auto old = Channel("demonlord", "1", "sandbox-session-4");
  // Index 4 is clientV in Channel(); 2000 differs from the configured 2100, so the otherwise good
  // session still gets 860.
  old[4].second = "2000";
  EXPECT_EQ(Call(sandbox, old)["result"], "860");
}

}  // namespace
