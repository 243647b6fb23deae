// The local server's tower over its own clock: stamina regenerating, the
// devil event's life, soul collections and their refusals, and the climb
// kept in the database across a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "Logic/TowerRules.h"
#include "server/GameServer.h"
#include "server/PlayerStates.h"
#include "server/PvpHandlers.h"
#include "server/SectionHandlers.h"
#include "server/StateEdits.h"
#include "tests/net/NetTestSupport.h"
#include "server/rules/Times.h"
#include "tests/server/OnePlayerServer.h"

namespace {

namespace fs = std::filesystem;
using server::Json;

// Runs a real server on a temporary directory with one account and one client. Time stands still
// unless a test moves the clock, so exact seconds can be checked without sleeping.
class TowerServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test its own database, also when several runs
    // share the machine.
    dir = fs::temp_directory_path() / ("ko-tower-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Start();
    srv->WithState([&](server::ServerState& s) {
      // The order matters: AddAccount fills in uid, which the session and the section below are
      // stored under.
      s.AddAccount("towerplayer", "secret12", &uid);
      session = s.OpenSession(uid);
      // Later tests count on this player: 100 diamonds, stamina 60 in the player's own record, one
      // role and no stones at all.
      s.Sections().Put(uid, 1, Json::parse(R"({"game":"Lord;1;5000;100;0;60;0;0;0;0;0;10;5;0;50;100;0;0;0;0",
        "sudoku":{"default":"s1","s1":"1","s2":"","s3":""},"role":["1;12003;1;1;0;1;0;1;0;0;0;0;0"],
        "chapter":{"1":"1;1"},"stone":{}})"));
      return 0;
    });
    // The client takes the session over when it is made, so it has to come after OpenSession.
    Connect();
    ASSERT_NE(Call("EnterSection", "&sectionID=1&session=" + session).find("\"result\":\"200\""), std::string::npos);
  }
  void TearDown() override {
    // Client first, then server, then the files: the directory may go only when no server is using
    // the database in it.
    client.reset();
    srv.reset();
    fs::remove_all(dir);
  }
  // Also used to restart. The same directory and clock are passed again, so a new server finds the
  // old data at the same moment in time.
  void Start() {
    srv = std::make_unique<server::GameServer>(server_test::PersistentOptions(dir, clock));
    ASSERT_TRUE(srv->Start());
  }
  void Connect() {
    // The address is asked of the running server each time, as a restarted one may have another.
    client = std::make_unique<nettest::Client>(srv->Url());
    client->Hooks().session = session;
  }
  // The user id always leads, so `rest` has to be empty or start with "&".
  std::string Call(const std::string& fn, const std::string& rest = "") {
    return client->Call(fn, "userID=" + std::to_string(uid) + rest);
  }
  Json In() {
    // A reply is a number, a bar and JSON. Parsing starts behind the first bar; without one, npos
    // + 1 is 0 and the whole reply is parsed.
    const std::string r = Call("TowerIn");
    return Json::parse(r.substr(r.find('|') + 1));
  }
  // Asks the server anew at each call, so two calls can differ when the clock has moved in
  // between.
  std::shared_ptr<game::TowerInfo> Record() { return game::GetTowerInfo(In()["tower"].get<std::string>()); }
  // The clock runs in milliseconds, while the tests and the climb's own marks count in seconds.
  void Wait(int64_t seconds) { *clock += seconds * 1000; }
  // The reference points into the server's state and is meant for use inside a WithState callback
  // only.
  server::TowerProgress& Climb(server::ServerState& s) { return s.Towers().Of(uid, 1); }
  std::string Result(const std::string& reply) { return Json::parse(reply.substr(reply.find('|') + 1))["result"]; }

  fs::path dir;
  // A fixed start, a whole number of seconds, so that dividing by 1000 loses nothing. It lives in
  // the fixture and thus outlasts a server that is replaced.
  std::shared_ptr<std::atomic<int64_t>> clock = std::make_shared<std::atomic<int64_t>>(1'800'000'000'000);
  std::unique_ptr<server::GameServer> srv;
  std::unique_ptr<nettest::Client> client;
  int64_t uid = 0;
  std::string session;
};

TEST_F(TowerServer, StaminaRegeneratesOnePointAMinuteUpToTheLimit) {
  Json in = In();
  EXPECT_EQ(in["vit"], 100);
  EXPECT_EQ(in["vitt"], 0);
  // A fresh climb: phantom level 1 with none waiting, then highest, current and reached floor all
  // 1, and 0 in every field after them.
  EXPECT_EQ(in["tower"], std::to_string(uid) + ";1;0;1;1;1;0;0;0;0;0;0;0;0;0;0;0;0;0");
  ASSERT_EQ(Result(Call("TowerExplore", "&floor=1")), "200");
  ASSERT_EQ(Result(Call("TowerExplore", "&floor=1")), "200");
  const int64_t vit = In()["vit"];
  // Two explores cost at least one point each. The first may find a phantom that makes the second
  // dearer, hence an upper bound instead of an exact value.
  EXPECT_LE(vit, 98);
  Wait(59);
  EXPECT_EQ(In()["vit"], vit);
  EXPECT_EQ(In()["vitt"], 59);
  // The server gains the point as soon as 60 seconds have passed and returns to a count of 0,
  // whereas StepStamina on the client side gains it one tick later and goes to 1.
  Wait(1);
  EXPECT_EQ(In()["vit"], vit + 1);
  EXPECT_EQ(In()["vitt"], 0);
  // 60,000 seconds are worth 1000 points. Stamina stops at 100 and the seconds left over are
  // dropped.
  Wait(60 * 1000);
  EXPECT_EQ(In()["vit"], 100);
  EXPECT_EQ(In()["vitt"], 0);
}

TEST_F(TowerServer, ADevilEventLivesForTwoHours) {
  srv->WithState([&](server::ServerState& s) {
    // The event is written straight into the climb, since waiting for an explore to find one would
    // depend on luck.
    Climb(s).eventID = 105;
    Climb(s).eventTimeStart = clock->load() / 1000;
    return 0;
  });
  Wait(7199);
  EXPECT_EQ(In()["evtt"], 7199);
  EXPECT_EQ((*Record())[game::TowerInfo::eventID].i64(), 105);
  // At 7200 seconds the event is gone, and its time reads 0 instead of going on from the old
  // start.
  Wait(1);
  EXPECT_EQ((*Record())[game::TowerInfo::eventID].i64(), 0);
  EXPECT_EQ(In()["evtt"], 0);
}

TEST_F(TowerServer, ASoulIsMinedCollectedOnceAndRepeatsAreRefused) {
  srv->WithState([&](server::ServerState& s) {
    // Stamina is full and its mark is set to now, so the refusals below cannot come from missing
    // stamina. With no voucher, and no speeders on a fresh climb, those cases are refused for the
    // reason they name.
    Climb(s).vit = 100;
    Climb(s).vitMark = clock->load() / 1000;
    Climb(s).souls[0] = 2;  // red, 4008
    Climb(s).voucher = 0;
    return 0;
  });
  struct Case {
    const char* what;
    std::string fn, rest, result;
    int64_t wait;
  };
  // One running story, not independent cases: each row finds what the rows before it left, so
  // their order cannot be changed freely.
  const Case cases[] = {
      {"no collection to speed up", "TowerGetSoul", "&type=1", "801", 0},
      {"a soul without deposits", "TowerMine", "&soulID=4009", "801", 0},
      {"not a soul", "TowerMine", "&soulID=4001", "801", 0},
      {"mining starts", "TowerMine", "&soulID=4008", "200", 0},
      {"a second mining", "TowerMine", "&soulID=4008", "838", 0},
      {"exploring while collecting", "TowerExplore", "&floor=1", "838", 0},
      {"collecting before the time is up", "TowerGetSoul", "&type=2", "801", 1199},
      {"a speed-up without speeders", "TowerGetSoul", "&type=1", "801", 0},
      {"collecting once the time is up", "TowerGetSoul", "&type=2", "200", 1},
      {"the same collection again", "TowerGetSoul", "&type=2", "801", 0},
      {"a floor not yet open", "TowerExplore", "&floor=2", "801", 0},
      {"a ten-explore without a voucher", "TowerExplore", "&floor=1&num=10", "862", 0},
      {"a count other than ten", "TowerExplore", "&floor=1&num=5", "801", 0},
  };
  for (const Case& c : cases) {
    // The wait comes before the call. 1199 seconds are one short of the 20 minutes, the speed-up
    // adds none, and the single second after that completes them.
    Wait(c.wait);
    EXPECT_EQ(Result(Call(c.fn, c.rest)), c.result) << c.what;
  }
  auto r = Record();
  // Of two deposits one is left: the refused attempts took nothing, and the collection was counted
  // once.
  EXPECT_EQ((*r)[game::TowerInfo::redSoul].i64(), 1);
  EXPECT_EQ((*r)[game::TowerInfo::collectSoul].i64(), 0);
  srv->WithState([&](server::ServerState& s) {
    EXPECT_EQ(s.Sections().Find(uid, 1)->at("stone").value("4008", 0), 1);
    // Three points are enough, since an explore without phantoms costs one. It also shows that
    // exploring is open again once the soul is collected.
    Climb(s).vit = 3;
    return 0;
  });
  const std::string reply = Call("TowerExplore", "&floor=1");
  EXPECT_EQ(Result(reply), "200") << reply;
}

TEST_F(TowerServer, TheFloorBossWaitsUntilTheFloorsExploresAreDone) {
  // No explores are done yet, so the boss is refused.
  EXPECT_EQ(Result(Call("TowerBossFight", "&floor=1")), "801");
  srv->WithState([&](server::ServerState& s) {
    Climb(s).progress = 20;  // the ceiling of floor 1
    return 0;
  });
  const std::string reply = Call("TowerBossFight", "&floor=1");
  ASSERT_EQ(Result(reply), "200") << reply;
  // The fight's own result decides what to expect; a resultCode of "0" is a win.
  const bool won = Json::parse(reply.substr(reply.find('|') + 1))["fight"]["resultCode"] == "0";
  auto r = Record();
  // A win opens floor 2 and starts its progress at 0. A loss keeps floor 1 at 20, so the boss can
  // be tried again.
  EXPECT_EQ((*r)[game::TowerInfo::achieveFloor].i64(), won ? 2 : 1);
  EXPECT_EQ((*r)[game::TowerInfo::progress].i64(), won ? 0 : 20);
}

TEST_F(TowerServer, TheClimbSurvivesARestart) {
  // Five explores move the record away from a fresh one; otherwise a lost database would look the
  // same as a kept one.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Result(Call("TowerExplore", "&floor=1")), "200");
  const std::string before = In()["tower"];
  const int64_t vit = In()["vit"];
  // Both are destroyed before Start, so the new server can only know what was stored in the
  // directory.
  client.reset();
  srv.reset();
  ASSERT_NO_FATAL_FAILURE(Start());
  // The player neither logs in nor enters the section again; the old session is simply carried
  // over.
  Connect();
  EXPECT_EQ(In()["tower"], before);
  // The clock has not moved, so no stamina may have been gained in between.
  EXPECT_EQ(In()["vit"], vit);
}

TEST_F(TowerServer, DigSlotsAreUnlockedInOrderStartedForTheirPriceAndCollectedOnceFinished) {
  srv->WithState([&](server::ServerState& s) {
    Climb(s).vit = 100;
    Climb(s).vitMark = clock->load() / 1000;
    return 0;
  });
  auto body = [&](const std::string& reply) { return Json::parse(reply.substr(reply.find('|') + 1)); };
  // An act of 0 changes nothing and returns the slots. Of the others, 3 unlocks a slot, 1 starts a
  // dig and 2 collects it.
  const Json first = body(Call("TowerDig", "&floor=0&dur=0&act=0&mine=0"));
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(first["mine" + std::to_string(n)], Json::parse(R"({"t":"0","s":"-1","f":"0","d":"0"})")) << n;
  // Taken once before the cases. No case waits before the dig starts, so this is also the dig's
  // starting second.
  const int64_t start = clock->load() / 1000;
  struct Case {
    const char* what;
    std::string rest, result;
    int64_t wait;
  };
  // Again one running story. The first slot uses up all 100 diamonds, so the second fails for want
  // of 200. Digging takes 20 stamina an hour: six hours need 120 and exceed the 100 there are, two
  // hours take 40. The waits of 7199 and 1 then make up exactly two hours.
  const Case cases[] = {
      {"a slot behind a locked one", "&floor=0&dur=0&act=3&mine=2", "801", 0},
      {"the first locked slot for 100 diamonds", "&floor=0&dur=0&act=3&mine=1", "200", 0},
      {"the next one for 200, with none left", "&floor=0&dur=0&act=3&mine=2", "811", 0},
      {"an open slot again", "&floor=0&dur=0&act=3&mine=1", "801", 0},
      {"a locked slot cannot dig", "&floor=1&dur=1&act=1&mine=2", "801", 0},
      {"more than eight hours", "&floor=1&dur=9&act=1&mine=1", "801", 0},
      {"no hours", "&floor=1&dur=0&act=1&mine=1", "801", 0},
      {"a fifth dig floor", "&floor=5&dur=1&act=1&mine=1", "801", 0},
      {"soul speeders short", "&floor=3&dur=2&act=1&mine=1", "801", 0},
      {"stamina short: six hours take 120", "&floor=1&dur=6&act=1&mine=1", "839", 0},
      {"collecting a free slot", "&floor=0&dur=0&act=2&mine=1", "801", 0},
      {"two hours on dig floor 1", "&floor=1&dur=2&act=1&mine=1", "200", 0},
      {"a digging slot cannot start again", "&floor=1&dur=1&act=1&mine=1", "801", 0},
      {"collecting before the end", "&floor=0&dur=0&act=2&mine=1", "801", 7199},
      {"collecting at the end", "&floor=0&dur=0&act=2&mine=1", "200", 1},
      {"collecting twice", "&floor=0&dur=0&act=2&mine=1", "801", 0},
  };
  Json collected;
  for (const Case& c : cases) {
    Wait(c.wait);
    const std::string reply = Call("TowerDig", c.rest);
    EXPECT_EQ(Result(reply), c.result) << c.what;
    // The extra checks find their row by its text, so rewording that row means changing the text
    // here as well.
    if (std::string(c.what) == "two hours on dig floor 1") {
      // The slot keeps the end of the dig, not its start: two hours are 7200 seconds, and
      // DigitsTime is given milliseconds. "1" marks a digging slot, as "-1" marks a locked and "0"
      // a free one.
      EXPECT_EQ(body(reply)["mine"], Json({{"t", server::DigitsTime((start + 7200) * 1000)}, {"s", "1"}, {"f", "1"}, {"d", "2"}}));
      EXPECT_EQ(In()["vit"], 60);
    }
    if (std::string(c.what) == "collecting at the end") collected = body(reply);
  }
  ASSERT_EQ(collected["id"], "4001;4002;4008");
  int64_t total = 0;
  srv->WithState([&](server::ServerState& s) {
    const Json& state = *s.Sections().Find(uid, 1);
    const auto nums = server::Split(collected["num"].get<std::string>(), ';');
    const auto ids = server::Split(collected["id"].get<std::string>(), ';');
    for (size_t i = 0; i < ids.size(); ++i) {
      // Ids and counts pair up by position. The player began without stones, so each stored count
      // must equal the reply's count, not just have grown by it.
      total += std::stoll(nums[i]);
      EXPECT_EQ(server::ItemCount(state, std::stoll(ids[i])), std::stod(nums[i])) << ids[i];
    }
    EXPECT_EQ(server::GameValue(state, server::kDiamond), 0);
    // The climb and the player record each hold a stamina of their own: the climb went from 100 to
    // 60 and this one from 60 to 20.
    EXPECT_EQ(server::GameValue(state, server::kVit), 60 - 40);  // the player record's stamina pays too
    return 0;
  });
  // Each hour yields 15 to 25 stones over all kinds together, so two hours give 30 to 50.
  EXPECT_GE(total, 2 * 15);
  EXPECT_LE(total, 2 * 25);

  // The slots are kept with the climb.
  client.reset();
  srv.reset();
  ASSERT_NO_FATAL_FAILURE(Start());
  Connect();
  const Json after = body(Call("TowerDig", "&floor=0&dur=0&act=0&mine=0"));
  // The unlocked slot is still open and free after the restart, and the second one is still
  // locked.
  EXPECT_EQ(after["mine1"]["s"], "0");
  EXPECT_EQ(after["mine2"]["s"], "-1");
}

}  // namespace

namespace {

using TowerEventServer = TowerServer;

// Devil events come from exploring only: with nothing offered, naming an
// event (a challenge, or a contract of any floor) is refused, and so are the
// fight and the purchase over it, however often they are tried.
TEST_F(TowerEventServer, AnEventNamedByTheClientAloneIsRefusedWithItsFightAndPurchase) {
  auto diamonds = [&] {
    return srv->WithState([&](server::ServerState& s) { return server::GameValue(*s.Sections().Find(uid, 1), server::kDiamond); });
  };
  srv->WithState([&](server::ServerState& s) {
    // Plenty of soul stones, so the purchase must fail with 801 for want of a contract and not
    // with 821 for want of stones.
    server::SetGameValue(*s.Sections().Find(uid, 1), server::kSoulNum, 1000);
    return 0;
  });
  const double before = diamonds();
  struct Case {
    const char* what;
    std::string function, params;
  };
  const Case cases[] = {
      {"a challenge", "TowerEvent", "&event=1"},
      {"its fight", "TowerEventFight", ""},
      {"the first floor's contract", "TowerEvent", "&event=10214"},
      {"another floor's contract", "TowerEvent", "&event=10111"},
      {"its purchase", "TowerEventBuy", ""},
      {"no number", "TowerEvent", "&event=abc"},
      {"none", "TowerEvent", "&event=0"},
  };
  // The rounds repeat the whole table, since a refused event could leave something behind that
  // lets its fight or purchase through the next time.
  for (int round = 0; round < 3; ++round)
    for (const Case& c : cases) EXPECT_EQ(Result(Call(c.function, c.params)), "801") << c.what << " round " << round;
  EXPECT_EQ((*Record())[game::TowerInfo::eventID].i64(), 0);
  EXPECT_EQ(diamonds(), before);
  srv->WithState([&](server::ServerState& s) {
    // Still only the role the player began with: no contract has added one.
    EXPECT_EQ(s.Sections().Find(uid, 1)->at("role").size(), 1u);
    return 0;
  });
}

// An explore that meets a devil while another waits offers the new one: only
// that event takes the waiting one's place, once, with its full time.
TEST_F(TowerEventServer, OnlyTheEventAnExploreOfferedReplacesTheOneWaiting) {
  srv->WithState([&](server::ServerState& s) {
    Climb(s).eventID = 101;
    Climb(s).eventTimeStart = clock->load() / 1000;
    return 0;
  });
  int64_t offered = 0;
  // Meeting a devil is a matter of luck, so the loop explores until a reply names an event; 0
  // means none was met.
  for (int i = 0; i < 400 && offered == 0; ++i) {
    srv->WithState([&](server::ServerState& s) {
      // Put back before each explore, so that neither missing stamina, nor a finished floor, nor a
      // price grown by phantoms stops the loop early.
      Climb(s).vit = 100, Climb(s).progress = 0, Climb(s).fiendNum = 0;
      return 0;
    });
    const std::string reply = Call("TowerExplore", "&floor=1");
    ASSERT_EQ(Result(reply), "200");
    offered = Json::parse(reply.substr(reply.find('|') + 1))["event"].get<int64_t>();
  }
  ASSERT_GT(offered, 0) << "no devil met in 400 explores";
  EXPECT_EQ((*Record())[game::TowerInfo::eventID].i64(), 101);  // still waiting until the player takes the offer
  // A valid challenge that was not offered. When 101 itself is the offer, 102 takes its part, so
  // the refusal is tested in either case.
  const std::string other = offered == 101 ? "102" : "101";
  EXPECT_EQ(Result(Call("TowerEvent", "&event=" + other)), "801");
  // Ten seconds pass between offer and acceptance. The event time of 0 below shows that the count
  // starts when the event is taken, not when it was found or from the old event's start.
  Wait(10);
  EXPECT_EQ(Result(Call("TowerEvent", "&event=" + std::to_string(offered))), "200");
  EXPECT_EQ((*Record())[game::TowerInfo::eventID].i64(), offered);
  EXPECT_EQ(In()["evtt"], 0);
  EXPECT_EQ(Result(Call("TowerEvent", "&event=" + std::to_string(offered))), "801");  // the offer is taken
  // The next explore's offer replaces an offer not taken.
  srv->WithState([&](server::ServerState& s) {
    // A contract is planted as the open offer, so it can be told apart from anything the next
    // explore finds on this floor.
    Climb(s).offeredEvent = 10214;
    return 0;
  });
  srv->WithState([&](server::ServerState& s) {
    Climb(s).vit = 100, Climb(s).progress = 0;
    return 0;
  });
  ASSERT_EQ(Result(Call("TowerExplore", "&floor=1")), "200");  // the first floor offers challenges only
  // Refused whether that explore met a challenge or nothing: in both cases the older offer is
  // gone.
  EXPECT_EQ(Result(Call("TowerEvent", "&event=10214")), "801");
}

TEST_F(TowerEventServer, AContractIsBoughtOnceForItsPriceInSoulStones) {
  auto souls = [&](int64_t n) {
    srv->WithState([&](server::ServerState& s) {
      server::SetGameValue(*s.Sections().Find(uid, 1), server::kSoulNum, static_cast<double>(n));
      return 0;
    });
  };
  EXPECT_EQ(Result(Call("TowerEventBuy")), "801");  // no contract waiting
  srv->WithState([&](server::ServerState& s) {
    Climb(s).eventID = 10214;  // as an explore of its floor finds it
    Climb(s).eventTimeStart = clock->load() / 1000;
    return 0;
  });
  // One stone short of the price of 15. The refusal must leave the contract waiting, as the next
  // purchase succeeds on the same one.
  souls(14);
  EXPECT_EQ(Result(Call("TowerEventBuy")), "821");
  souls(15);
  const std::string reply = Call("TowerEventBuy");
  ASSERT_EQ(Result(reply), "200");
  // The new role gets the next number after the player's single role, followed by the monster's
  // id.
  EXPECT_EQ(Json::parse(reply.substr(reply.find('|') + 1))["role"], "2;10214;1;1;0;1;0;0;0;0;0;0;0");
  srv->WithState([&](server::ServerState& s) {
    const Json& state = *s.Sections().Find(uid, 1);
    // Exactly the price was held, so paying it leaves 0.
    EXPECT_EQ(server::GameValue(state, server::kSoulNum), 0);
    EXPECT_EQ(state["role"].size(), 2u);
    EXPECT_NE(state.value("gallery", "").find("10214"), std::string::npos);
    return 0;
  });
  EXPECT_EQ((*Record())[game::TowerInfo::eventID].i64(), 0);
  // Stones are filled up again, so the refusal can only come from the missing contract.
  souls(100);
  EXPECT_EQ(Result(Call("TowerEventBuy")), "801");  // a repeat finds the contract gone
}

TEST_F(TowerEventServer, AResetStartsTheClimbOverAndKeepsTheHighestFloorSpeedersVouchersAndStamina) {
  srv->WithState([&](server::ServerState& s) {
    server::TowerProgress& t = Climb(s);
    // Each value differs from that of a fresh climb, so a field the reset forgets, or one it
    // wrongly clears, shows up in the text below.
    t.fiendLv = 5, t.fiendNum = 3, t.maxFloor = 10, t.currentFloor = 6, t.achieveFloor = 7, t.progress = 40;
    t.souls = {1, 2, 3, 4, 5, 6};
    t.collectSoul = 4008, t.collectStart = clock->load() / 1000;
    t.eventID = 101, t.eventTimeStart = clock->load() / 1000;
    t.soulSpeeder = 7, t.voucher = 2, t.vit = 40, t.vitMark = clock->load() / 1000;
    return 0;
  });
  ASSERT_EQ(Result(Call("TowerReset")), "200");
  // Only the highest floor 10, the 7 speeders and the 2 vouchers remain. The current and reached
  // floor go back to 1, and deposits, collection and event to 0.
  EXPECT_EQ(In()["tower"], std::to_string(uid) + ";1;0;10;1;1;0;0;0;0;0;0;0;0;0;0;0;7;2");
  // The mark was set to now and the clock stands still, so 40 comes from the climb itself and not
  // from regeneration.
  EXPECT_EQ(In()["vit"], 40);
  srv->WithState([&](server::ServerState& s) {
    EXPECT_EQ(s.Sections().Find(uid, 1)->at("stone").value("4008", 0), 0);  // the collection is not granted
    return 0;
  });
}

}  // namespace
