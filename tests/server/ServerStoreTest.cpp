// The local server as a kept game: its database across restarts, the refusal
// to start on a file it cannot use, password records, the guide's progress
// and the tables and random source its rules read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "Logic/ExcelManager.h"
#include "server/FormCodec.h"
#include "server/GameServer.h"
#include "tests/net/NetTestSupport.h"

namespace {

using server::GameServer;
using server::Json;

namespace fs = std::filesystem;

// A client that sends the session of its last login in the session header.
class Caller {
 public:
  explicit Caller(const std::string& url) : net_(methods_, log_, {}) {
    hooks_.url = url;
    net_.SetHooks(&hooks_);
    methods_.Register("Test.OnReply", [this](const host::HostArgs& a) { last_ = host::ArgText(a, 0); });
  }
  std::string Call(const std::string& fn, const std::string& query) {
    last_ = "<failed>";
    net_.Send(fn, query, "Test.OnReply");
    nettest::PumpAll(net_);
    return last_;
  }
  void SetSession(std::string s) { hooks_.token = std::move(s); }

 private:
  struct Hooks : nettest::RecordingHooks {
    std::string token;
    std::string SessionToken(const std::string&) override { return token; }
  };
  host::MethodRegistry methods_;
  host::Log log_;
  Hooks hooks_;
  host::NetBase net_;
  std::string last_;
};

server::ServerOptions Options(const std::string& db = "") {
  server::ServerOptions o;
  o.dataRoot = KO_DATA_ROOT;
  o.logSink = [](const std::string&) {};
  o.databasePath = db;
  o.seed = 7;
  o.passwordIterations = 1000;
  // A still clock: an entry's idle counting adds nothing between two entries,
  // so the replies before and after a restart compare whole.
  o.clockMillis = [] { return int64_t{1'798'300'000'000}; };
  return o;
}

std::string Enc(const std::string& v) { return server::PercentEncode(v); }

Json Body(const std::string& reply) {
  size_t bar = reply.find('|');
  return bar == std::string::npos ? Json(Json::value_t::discarded)
                                  : Json::parse(reply.substr(bar + 1), nullptr, false);
}

std::string Field(const std::string& record, size_t i) {
  size_t start = 0;
  for (size_t k = 0; k < i; ++k) start = record.find(';', start) + 1;
  return record.substr(start, record.find(';', start) - start);
}

// One player on a running server: account, login, role.
struct Player {
  std::string uid, session;

  static Player Make(Caller& c, const std::string& name, const std::string& nick) {
    Player p;
    EXPECT_EQ(c.Call("addUser", "username=" + name + "&password=secret99"), "1|{\"result\":\"200\"}");
    p.LogIn(c, name);
    EXPECT_EQ(c.Call("SectionRegister", "name=" + Enc(nick) + "&userID=" + p.uid + "&sectionID=1&roleID=12003"),
              "5|{\"result\":\"200\"}");
    return p;
  }
  void LogIn(Caller& c, const std::string& name) {
    Json j = Body(c.Call("Login", "username=" + name + "&password=secret99&clientV=2100&test=ServerTest"));
    ASSERT_EQ(j.value("result", ""), "200");
    uid = j["uid"];
    session = j["session"];
    c.SetSession(session);
  }
  std::string Enter(Caller& c) const {
    return c.Call("EnterSection", "userID=" + uid + "&sectionID=1&session=" + Enc(session));
  }
  std::string Phase(Caller& c) const {
    Json j = Body(Enter(c));
    return j.contains("game") ? Field(j["game"].get<std::string>(), 8) : "<no state>";
  }
};

class ServerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ko-store-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    db = (dir / "game" / "server.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Lines about the database; a refusal gives exactly one.
  static std::vector<std::string> DatabaseLines(const GameServer& srv) {
    std::vector<std::string> out;
    for (const auto& l : srv.LogLines())
      if (l.rfind("database ", 0) == 0) out.push_back(l);
    return out;
  }

  fs::path dir;
  std::string db;
};

TEST_F(ServerStore, ARestartKeepsAccountsSessionsAndGames) {
  Player p;
  std::string entered;
  {
    GameServer srv(Options(db));
    ASSERT_TRUE(srv.Start());
    Caller c(srv.Url());
    p = Player::Make(c, "keeper01", "守护者");
    EXPECT_EQ(c.Call("SetLP", "userID=" + p.uid + "&guide=200"), "42|{\"result\":\"200\"}");
    srv.WithState([&](server::ServerState& s) { s.Hub().Of(std::stoll(p.uid)).constant = "7"; });
    entered = p.Enter(c);
    ASSERT_EQ(Body(entered).value("result", ""), "200");
    // The day's first sign-in: the state it granted is what the restart hands back.
    ASSERT_EQ(Body(c.Call("Sign1", "userID=" + p.uid)).value("result", ""), "200");
    entered = p.Enter(c);
  }
  GameServer srv(Options(db));
  ASSERT_TRUE(srv.Start());
  Caller c(srv.Url());
  c.SetSession(p.session);
  // The same session still counts and the state is the same, byte for byte.
  EXPECT_EQ(p.Enter(c), entered);
  EXPECT_EQ(p.Phase(c), "200");
  EXPECT_EQ(Body(c.Call("ActivityIn", "userID=" + p.uid)).value("constant", ""), "7");
  EXPECT_EQ(srv.WithState([&](server::ServerState& s) { return s.Hub().Of(std::stoll(p.uid)).signs; }), "1;0;0");
  // The password record still verifies; names, nicknames and roles stay taken.
  Player again;
  again.LogIn(c, "keeper01");
  EXPECT_EQ(again.uid, p.uid);
  EXPECT_EQ(c.Call("addUser", "username=keeper01&password=secret99"), "1|{\"result\":\"841\"}");
  EXPECT_EQ(c.Call("SectionRegister", "name=x&userID=" + p.uid + "&sectionID=1&roleID=12001"),
            "5|{\"result\":\"841\"}");
  EXPECT_EQ(c.Call("addUser", "username=keeper02&password=secret99"), "1|{\"result\":\"200\"}");
  Player other;
  other.LogIn(c, "keeper02");
  EXPECT_GT(std::stoll(other.uid), std::stoll(p.uid));  // uids are never handed out twice
  EXPECT_EQ(c.Call("SectionRegister", "name=" + Enc("守护者") + "&userID=" + other.uid + "&sectionID=1&roleID=12001"),
            "5|{\"result\":\"804\"}");
  EXPECT_TRUE(DatabaseLines(srv).size() == 1 && DatabaseLines(srv)[0].find("1 accounts, 1 roles") != std::string::npos)
      << (DatabaseLines(srv).empty() ? "" : DatabaseLines(srv)[0]);
}

TEST_F(ServerStore, ADatabaseItCannotUseStopsTheStartWithOneLine) {
  auto garbage = [&] {
    fs::create_directories(fs::path(db).parent_path());
    std::ofstream(db, std::ios::binary) << std::string(8192, 'x');
  };
  auto fileAsFolder = [&] {
    fs::create_directories(dir);
    std::ofstream(dir / "game") << "a file where the folder should be";
  };
  auto editedRow = [&](const char* sql) {
    return [this, sql] {
      {
        GameServer srv(Options(db));
        ASSERT_TRUE(srv.Start());
        Caller c(srv.Url());
        Player::Make(c, "keeper01", "守护者");
      }
      sqlite3* h = nullptr;
      ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(h);
    };
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* reason;
  };
  const Case cases[] = {
      {"not a database", garbage, "not a database"},
      {"folder cannot be made", fileAsFolder, "cannot make its folder"},
      {"damaged state", editedRow("UPDATE player_data SET data='{\"game\":'"), "is not a JSON object"},
      {"damaged password", editedRow("UPDATE accounts SET password='sha1$x'"), "unusable"},
      {"newer schema", editedRow("UPDATE meta SET value='9' WHERE key='schema'"), "another version"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove_all(dir);
    k.prepare();
    std::string before;
    if (fs::is_regular_file(db)) before = (std::stringstream() << std::ifstream(db, std::ios::binary).rdbuf()).str();
    GameServer srv(Options(db));
    EXPECT_FALSE(srv.Start());
    EXPECT_FALSE(srv.Running());
    auto lines = DatabaseLines(srv);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(k.reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the server does not start"), std::string::npos) << lines[0];
    if (!before.empty() && k.reason == std::string("not a database")) {
      EXPECT_EQ((std::stringstream() << std::ifstream(db, std::ios::binary).rdbuf()).str(), before);
    }
  }
}

TEST_F(ServerStore, ASecondServerOnTheSameFileIsRefused) {
  GameServer first(Options(db));
  ASSERT_TRUE(first.Start());
  GameServer second(Options(db));
  EXPECT_FALSE(second.Start());
  auto lines = DatabaseLines(second);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("in use by another server"), std::string::npos) << lines[0];
  EXPECT_TRUE(first.Running());
}

TEST_F(ServerStore, AChangeThatCannotBeWrittenChangesNothing) {
  Player p;
  std::string mails, entered;
  {
    GameServer srv(Options(db));
    // A change that needs room in the file: a long mail list in the hub progress.
    srv.RegisterHandler("Grow", [](server::RequestContext& c) {
      auto& list = c.state.Hub().Of(c.Uid()).mails;
      for (int i = 0; i < 200; ++i) list.emplace_back(std::to_string(list.size() + 1), std::string(500, 'm'));
      return c.Result("200");
    });
    ASSERT_TRUE(srv.Start());
    Caller c(srv.Url());
    p = Player::Make(c, "keeper01", "守护者");
    mails = c.Call("Mail", "userID=" + p.uid + "&mailID=0&a=1");
    entered = p.Enter(c);
    // The file may not grow: as a full disk would.
    srv.WithState([](server::ServerState& s) { ASSERT_TRUE(s.Db()->Exec("PRAGMA max_page_count=1")); });
    EXPECT_EQ(c.Call("Grow", "userID=" + p.uid), "0|{\"result\":\"851\"}");
    bool logged = false;
    for (const auto& l : srv.LogLines()) logged = logged || l.find("this request's changes are undone") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(c.Call("Mail", "userID=" + p.uid + "&mailID=0&a=1"), mails) << "memory went back to the file";
    srv.WithState([](server::ServerState& s) { ASSERT_TRUE(s.Db()->Exec("PRAGMA max_page_count=1073741823")); });

    // Writes that fail whatever their size (the database refuses every write,
    // as one locked past its wait would) leave the state as it was, byte for byte.
    srv.WithState([](server::ServerState& s) { ASSERT_TRUE(s.Db()->Exec("PRAGMA query_only=1")); });
    EXPECT_EQ(c.Call("Formation", "userID=" + p.uid + "&default=s2&s1=1&s2=1&s3="), "8|{\"result\":\"851\"}");
    EXPECT_EQ(p.Enter(c), entered);
    // A registration that could not be written made no account.
    EXPECT_EQ(c.Call("addUser", "username=lostuser&password=secret99"), "1|{\"result\":\"851\"}");
    srv.WithState([](server::ServerState& s) { ASSERT_TRUE(s.Db()->Exec("PRAGMA query_only=0")); });
    EXPECT_EQ(Body(c.Call("Login", "username=lostuser&password=secret99&clientV=2100")).value("result", ""), "807");
    c.SetSession(p.session);
    // The next requests write only their own changes.
    EXPECT_EQ(Body(c.Call("ActivityIn", "userID=" + p.uid)).value("result", ""), "200");
  }
  GameServer srv(Options(db));
  ASSERT_TRUE(srv.Start());
  Caller c(srv.Url());
  c.SetSession(p.session);
  EXPECT_EQ(c.Call("Mail", "userID=" + p.uid + "&mailID=0&a=1"), mails);
  EXPECT_EQ(p.Enter(c), entered);
  EXPECT_EQ(Body(c.Call("Login", "username=lostuser&password=secret99&clientV=2100")).value("result", ""), "807");
}

// The rows a store would write at the end of a request.
std::vector<server::Database::DataRow> changes(server::KeptStore& store) {
  std::vector<server::Database::DataRow> rows;
  store.CollectChanges(&rows);
  return rows;
}

// A state's text noted by the request that wrote it out is what its save
// writes; reached again in the request, the state is written out anew.
TEST(KeptStores, ANotedTextIsSavedUntilTheStateIsReachedAgain) {
  server::SectionStates sections;
  sections.StartSaving();
  std::string error;
  ASSERT_TRUE(sections.Restore({"section", 7, 1, R"({"a":1})"}, &error)) << error;
  (*sections.Find(7, 1))["a"] = 2;
  sections.NoteText(7, 1, R"({"a":2})");
  auto rows = changes(sections);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].data, R"({"a":2})");
  for (const auto& r : rows) sections.Saved(r);

  sections.Find(7, 1);
  sections.NoteText(7, 1, R"({"a":2})");
  EXPECT_TRUE(changes(sections).empty()) << "a noted text equal to the saved one writes nothing";

  sections.Find(7, 1);
  sections.NoteText(7, 1, R"({"a":2})");
  (*sections.Find(7, 1))["a"] = 3;  // reached again after the note
  rows = changes(sections);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].data, R"({"a":3})");
}

// Entries a request touched are compared with a copy of what was last saved
// before any text is written out: an unchanged one is not written again, and
// every change is, even one the JSON library's comparison calls equal.
TEST(KeptStores, WriteWhatChangedSinceTheLastSaveAndNothingElse) {
  server::SectionStates sections;
  sections.StartSaving();
  std::string error;
  ASSERT_TRUE(sections.Restore({"section", 7, 1, R"({"a":1,"b":["x","y"],"c":{"d":0}})"}, &error)) << error;
  ASSERT_NE(sections.Find(7, 1), nullptr);
  EXPECT_TRUE(changes(sections).empty());

  const std::vector<std::pair<std::string, std::function<void(Json&)>>> edits = {
      {R"({"a":1.0,"b":["x","y"],"c":{"d":0}})", [](Json& j) { j["a"] = 1.0; }},  // equal to 1 for the library
      {R"({"a":1.0,"b":["x","z"],"c":{"d":0}})", [](Json& j) { j["b"][1] = "z"; }},
      {R"({"a":1.0,"b":["x","z"],"c":{"d":0,"e":null}})", [](Json& j) { j["c"]["e"] = nullptr; }},
      {R"({"a":0.0,"b":["x","z"],"c":{"d":0,"e":null}})", [](Json& j) { j["a"] = 0.0; }},
      {R"({"a":-0.0,"b":["x","z"],"c":{"d":0,"e":null}})", [](Json& j) { j["a"] = -0.0; }},  // equal to 0.0
  };
  for (const auto& [text, edit] : edits) {
    edit(*sections.Find(7, 1));
    auto rows = changes(sections);
    ASSERT_EQ(rows.size(), 1u) << text;
    EXPECT_EQ(rows[0].data, text);
    sections.Saved(rows[0]);
    sections.Find(7, 1);
    EXPECT_TRUE(changes(sections).empty()) << text;
  }
  // A change whose write failed is written with the next request.
  (*sections.Find(7, 1))["a"] = 2;
  auto failed = changes(sections);
  ASSERT_EQ(failed.size(), 1u);
  sections.NotSaved(failed[0]);
  EXPECT_EQ(changes(sections).size(), 1u);

  server::HubStates hub;
  hub.StartSaving();
  hub.Of(7);
  auto first = changes(hub);  // never saved: written
  ASSERT_EQ(first.size(), 1u);
  hub.Saved(first[0]);
  hub.Of(7);
  EXPECT_TRUE(changes(hub).empty());
  hub.Of(7).mails.emplace_back("2", "2^x^0^300^1");
  EXPECT_EQ(changes(hub).size(), 1u);
}

TEST(PasswordHash, IsPbkdf2WithItsRoundsAndSaltInAVersionedRecord) {
  // PBKDF2-HMAC-SHA256("password", "salt", 1 round), the published vector.
  server::PasswordHash known{1, "salt", "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"};
  EXPECT_TRUE(known.Matches("password"));
  EXPECT_FALSE(known.Matches("Password"));

  auto made = server::PasswordHash::Make("p&ss w0rd;", 1000);
  EXPECT_TRUE(made.Matches("p&ss w0rd;"));
  EXPECT_FALSE(made.Matches("p&ss w0rd"));
  EXPECT_NE(server::PasswordHash::Make("p&ss w0rd;", 1000).salt, made.salt);  // a salt per record
  auto back = server::PasswordHash::Decode(made.Encode());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->iterations, 1000);
  EXPECT_TRUE(back->Matches("p&ss w0rd;"));
  EXPECT_EQ(made.Encode().rfind("pbkdf2-sha256$1000$", 0), 0u);
  EXPECT_EQ(server::PasswordHash::Make("x").iterations, server::PasswordHash::kDefaultIterations);

  const std::string salt(32, 'a'), hash(64, 'b');
  for (const std::string& bad : {std::string(), "sha256$" + salt + "$" + hash, "pbkdf2-sha256$0$" + salt + "$" + hash,
                                 "pbkdf2-sha256$99999999$" + salt + "$" + hash, "pbkdf2-sha256$10$" + salt + "$" + hash + "$",
                                 "pbkdf2-sha256$10$" + salt.substr(1) + "$" + hash, "pbkdf2-sha256$1x$" + salt + "$" + hash,
                                 "pbkdf2-sha256$10$" + salt + "$" + std::string(64, 'G')})
    EXPECT_FALSE(server::PasswordHash::Decode(bad)) << bad;
}

class GuideProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(srv.Start());
    c = std::make_unique<Caller>(srv.Url());
  }
  GameServer srv{Options()};
  std::unique_ptr<Caller> c;
};

TEST_F(GuideProgress, TheGuideMarkerIsKeptInThePlayerRecordAndOnlyMovesOn) {
  EXPECT_EQ(c->Call("addUser", "username=pupil001&password=secret99"), "1|{\"result\":\"200\"}");
  Player p;
  p.LogIn(*c, "pupil001");
  // Before a role is entered there is no record to keep it in.
  EXPECT_EQ(c->Call("SetLP", "userID=" + p.uid + "&guide=200"), "42|{\"result\":\"865\"}");
  EXPECT_EQ(c->Call("SetLP", "userID=99999&guide=200"), "42|{\"result\":\"801\"}");
  ASSERT_EQ(c->Call("SectionRegister", "name=pupil&userID=" + p.uid + "&sectionID=1&roleID=12003"),
            "5|{\"result\":\"200\"}");
  EXPECT_EQ(p.Phase(*c), "0");

  struct Step {
    const char* function;
    const char* guide;  // nullptr: no marker
    const char* phase;
  };
  const Step steps[] = {
      {"SetLP", "200", "200"},
      {"SetLP", nullptr, "200"},
      {"ChangeTimer", "400", "400"},  // a lesson request of another function carries it too
      {"SetLP", "300", "400"},        // a late report never winds it back
      {"SetLP", "abc", "400"},
      {"SetLP", "2100", "2100"},
  };
  for (const Step& s : steps) {
    std::string q = "userID=" + p.uid + (s.guide ? std::string("&guide=") + s.guide : "");
    c->Call(s.function, q);
    EXPECT_EQ(p.Phase(*c), s.phase) << s.function << " " << (s.guide ? s.guide : "-");
  }
  // The rest of the record is untouched.
  Json j = Body(p.Enter(*c));
  EXPECT_EQ(j["game"], "pupil;1;5000;100;0;60;0;0;2100;0;0;10;5;0;50;100;0;0;0;0");
}

TEST(ServerRules, ReadTheClientsTablesAndOneSeededRandomSource) {
  auto draws = [](uint64_t seed) {
    auto o = Options();
    o.seed = seed;
    GameServer srv(o);
    EXPECT_TRUE(srv.Start());
    return srv.WithState([](server::ServerState& s) {
      EXPECT_TRUE(s.TablesLoaded());
      EXPECT_EQ(s.Tables().GetExcel_MsgInfo("841", "MsgInfo").value_or(""), "用户已存在！");
      std::vector<int64_t> v;
      for (int i = 0; i < 8; ++i) v.push_back(s.Random().Int(0, 1000000));
      return v;
    });
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));

  // A server answering from reply files alone starts without tables.
  auto o = Options();
  o.dataRoot = "/nonexistent-data-root";
  GameServer bare(o);
  EXPECT_TRUE(bare.Start());
  EXPECT_FALSE(bare.WithState([](server::ServerState& s) { return s.TablesLoaded(); }));
}

}  // namespace
