// The six battle kinds against the local server over loopback: each kind's
// request, the reply read and applied on both sides alike, the special codes
// and the failure roads, and a re-entry that reproduces the client's copy.
#include <gtest/gtest.h>
#include <httplib.h>

#include "Common/define.h"
#include "Controller/BattleCtrl.h"
#include "Controller/PublicCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameManager.h"
#include "Logic/SceneUIManager.h"
#include "View/BattlePanel.h"
#include "server/BattleHandlers.h"
#include "server/PvpHandlers.h"
#include "tests/battle/BattleFixture.h"
#include "tests/driver/ReloadEquivalence.h"

namespace {

using game::UserGameData;
namespace K = game::BattleStateType;

class BattleServer : public battle_test::BattleTest {
 protected:
  BattleServer() : BattleTest(battle_test::SeededServer()) {
    sections = d.Server().WithState([](server::ServerState& s) { return &s.Sections(); });
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
  }

  void EnterAsNewRole() {
    ASSERT_TRUE(d.RegisterAndEnterNewRole("fighter01", "secret99", "战斗魔王"));
    uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
    // The idle clock's local gold and experience are the idle server's
    // business, not the fights': stop it so the copies compare whole.
    d.Rt().Get<game::PublicCtrl>().Close();
  }
  game::BattlePanel& Battle() { return d.Rt().Get<game::BattlePanel>(); }
  // Opens the battle as an opener does: Open, then the setters in the same handler.
  void Fight(int kind, const std::function<void(game::BattlePanel&)>& set = {}) {
    d.Server().ClearRequests();
    d.Host().Dispatch([&] {
      d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Battle);
      Battle().SetBattleState(kind);
      if (set) set(Battle());
    });
    d.Settle();
  }
  void Leave() {
    if (d.Top() == "BattlePanel") d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ExitPanel(); });
    d.Settle();
  }
  server::Json ServerState() {
    return d.Server().WithState([&](server::ServerState&) { return *sections->Find(uid, 1); });
  }
  std::vector<std::string> ServerGame() { return Split(ServerState()["game"].get<std::string>()); }
  static std::vector<std::string> Split(const std::string& t) {
    std::vector<std::string> out;
    std::stringstream in(t);
    std::string p;
    while (std::getline(in, p, ';'))
      if (!p.empty()) out.push_back(p);
    return out;
  }
  // The client's copy of the fields fights change, as text.
  std::string ClientCopy() {
    auto& data = d.Rt().Data();
    const auto& u = *data.UserData();
    std::string out;
    for (size_t f : {UserGameData::Gold, UserGameData::Diamond, UserGameData::Experience, UserGameData::SoulNum,
                     UserGameData::PvpPoint})
      out += host::NumberText(u[f].num()) + ";";
    out += " chapters";
    for (const auto& e : *data.Chapters()) out += " " + (*e)[0].text() + ":" + (*e)[1].text() + ";" + (*e)[2].text();
    out += " stones";
    for (const auto& e : *data.Items(game::ItemListKind::Stone)) out += " " + e->key.text() + "x" + host::NumberText(e->value.num());
    return out;
  }
  // The same fields of a state as EnterSection hands it back.
  static std::string CopyOf(const server::Json& state) {
    auto g = Split(state["game"].get<std::string>());
    std::string out;
    for (size_t f : {UserGameData::Gold, UserGameData::Diamond, UserGameData::Experience, UserGameData::SoulNum,
                     UserGameData::PvpPoint})
      out += host::NumberText(host::ToNumber(g.at(f))) + ";";
    out += " chapters";
    for (auto it = state["chapter"].begin(); it != state["chapter"].end(); ++it) out += " " + it.key() + ":" + it.value().get<std::string>();
    out += " stones";
    if (state.contains("stone"))
      for (auto it = state["stone"].begin(); it != state["stone"].end(); ++it)
        out += " " + it.key() + "x" + host::NumberText(host::ToNumber(it.value().is_string() ? it.value().get<std::string>() : it.value().dump()));
    return out;
  }
  // EnterSection again, as a returning client sends it.
  server::Json ReEnter() {
    httplib::Client c("127.0.0.1", d.Server().Port());
    const std::string session = d.Rt().Data().GetValue(game::GameAttributeName::Session).text();
    auto res = c.Post("/quarnel/EnterSection", {{"X-Session-Token", session}},
                      "userID=" + std::to_string(uid) + "&sectionID=1&session=" + session,
                      "application/x-www-form-urlencoded");
    EXPECT_TRUE(res);
    const std::string body = res ? res->body : "7|{}";
    return server::Json::parse(body.substr(body.find('|') + 1));
  }

  server::SectionStates* sections = nullptr;
  int64_t uid = 0;
  // The ladder's rules (a day's allowance, the cooldown after a loss) hold
  // for every ladder fight; the fights of a test about something else start
  // each from a fresh allowance, whatever the seeded draws decided.
  void ClearLadderCooldown() {
    d.Server().WithState([&](server::ServerState& st) {
      if (server::Json* rec = st.Pvp().Find(uid, 1)) {
        (*rec)["lastLoss"] = 0;
        (*rec)["times"] = server::kLadderDailyTimes;
      }
      return 0;
    });
  }
  // The server's climb: floors, fiend phantoms and a devil event appearing now.
  void SetClimb(server::ServerState& st, int64_t maxFloor, int64_t floor, int64_t fiendLv, int64_t fiendNum,
                int64_t event) {
    auto& t = st.Towers().Of(uid, 1);
    t.maxFloor = maxFloor, t.achieveFloor = floor, t.fiendLv = fiendLv, t.fiendNum = fiendNum;
    t.eventID = event;
    t.eventTimeStart = st.NowMillis() / 1000;
    t.progress = 200;  // every floor's explores done: its boss may be fought
  }
};

TEST(BattleRequests, EachKindSendsItsKeysInOrder) {
  struct Case {
    game::BattleSettings s;
    std::string function, replyId, query;
  };
  game::BattleSettings base;
  base.rank = game::Value("37");
  base.floor = 4;
  base.eventId = 12;
  base.fiendLv = 9;
  base.arenaIndex = 2;
  auto with = [&](int kind) {
    game::BattleSettings s = base;
    s.kind = kind;
    return s;
  };
  const Case cases[] = {
      {with(K::OneFight), "oneFight", "2", "userID=10001&warID=213"},
      {with(K::PvpFight), "PVPfight", "18", "userID=10001&rank=37"},
      {with(K::TowerBossFight), "TowerBossFight", "32", "userID=10001&floor=4"},
      {with(K::TowerFiendFight), "TowerFiendFight", "33", "userID=10001&floor=4"},  // the fiend level is not sent
      {with(K::TowerEventFight), "TowerEventFight", "34", "userID=10001"},          // nor the event id
      {with(K::ArenaPvpFight), "PVPwar", "50", "userID=10001&BuserID=u2"},
  };
  game::BattleRequestInputs in{"10001", "213", std::string("u2"), ""};
  for (const auto& c : cases) {
    auto r = game::BuildBattleRequest(c.s, in);
    ASSERT_TRUE(r) << c.function;
    EXPECT_EQ(r->function, c.function);
    EXPECT_EQ(r->replyId, c.replyId);
    std::string q;
    for (const auto& [k, v] : r->pairs) q += (q.empty() ? "" : "&") + k + "=" + v;
    EXPECT_EQ(q, c.query);
  }
  // The test-build marker rides on the stage fight only.
  in.testMarker = "_[mib3ort]";
  EXPECT_EQ(game::BuildBattleRequest(with(K::OneFight), in)->pairs[0].second, "10001_[mib3ort]");
  EXPECT_EQ(game::BuildBattleRequest(with(K::PvpFight), in)->pairs[0].second, "10001");
  // Nothing for no kind, or an arena index without an opponent.
  EXPECT_FALSE(game::BuildBattleRequest(with(0), in));
  EXPECT_FALSE(game::BuildBattleRequest(with(7), in));
  in.arenaUserId.reset();
  EXPECT_FALSE(game::BuildBattleRequest(with(K::ArenaPvpFight), in));
}

TEST_F(BattleServer, OpenersRequestsReachTheServerAsSent) {
  EnterAsNewRole();
  const std::string id = std::to_string(uid);
  struct Case {
    int kind;
    std::function<void(game::BattlePanel&)> set;
    std::string function;
    std::vector<std::pair<std::string, std::string>> pairs;
  } cases[] = {
      {K::OneFight, {}, "oneFight", {{"userID", id}, {"warID", "111"}}},
      {K::PvpFight, [](game::BattlePanel& b) { b.SetRank(game::Value("12")); }, "PVPfight", {{"userID", id}, {"rank", "12"}}},
      {K::TowerBossFight, [](game::BattlePanel& b) { b.SetCurSelFloor(1); }, "TowerBossFight", {{"userID", id}, {"floor", "1"}}},
      {K::TowerFiendFight, [](game::BattlePanel& b) { b.SetCurSelFloor(1), b.SetFiendLv(3); }, "TowerFiendFight",
       {{"userID", id}, {"floor", "1"}}},
      {K::TowerEventFight, [](game::BattlePanel& b) { b.SetEventID(5); }, "TowerEventFight", {{"userID", id}}},
      {K::ArenaPvpFight, [](game::BattlePanel& b) { b.SetArenaBattleIndex(3); }, "PVPwar", {{"userID", id}, {"BuserID", "20003"}}},
  };
  for (const auto& c : cases) {
    Fight(c.kind, c.set);
    auto reqs = d.Server().Requests();
    ASSERT_EQ(reqs.size(), 1u) << c.function;
    EXPECT_EQ(reqs[0].function, c.function);
    EXPECT_EQ(reqs[0].params, c.pairs) << c.function;
    Leave();
  }
  EXPECT_TRUE(d.Logged("NetStr-->>userID=" + id + "&BuserID=20003"));
  // The tower fights this player may not fight yet were refused and closed the battle.
  EXPECT_EQ(d.Top(), "MainPanel");
}

TEST_F(BattleServer, StageFightsGrantAlikeOnBothSidesAndAReEntryReproducesTheCopy) {
  // The server's idle accrual pays for the whole seconds since the first
  // entry, as the client's stopped idle clock does not: hold the server's
  // clock from before that entry, so that the re-entry below pays nothing on
  // a slow machine either.
  d.Server().WithState([](server::ServerState& s) {
    const int64_t now = s.NowMillis();
    s.SetClock([now] { return now; });
    return 0;
  });
  EnterAsNewRole();
  EXPECT_EQ(ClientCopy(), CopyOf(ServerState()));
  int won = 0;
  for (int n = 0; n < 14; ++n) {
    // The idle screen moves the idle point to the frontier before each boss fight.
    auto idle = d.Rt().Data().IdlePoint();
    (*idle)[game::CurIdlePonit::WarID] = game::Value(host::NumberText(d.Rt().Data().GetLastSection()));
    if (n % 5 == 4) (*idle)[game::CurIdlePonit::WarID] = game::Value("111");  // a stage already beaten
    Fight(K::OneFight);
    ASSERT_EQ(Battle().LastRoad(), game::FightRoad::Play) << n;
    EXPECT_EQ(d.Top(), "BattlePanel");
    EXPECT_EQ(d.Rt().Get<game::BattleCtrl>().FightsBuilt(), n + 1);
    won += Battle().BattleResult() == game::BATTLEWIN;
    EXPECT_EQ(ClientCopy(), CopyOf(ServerState())) << "after fight " << n;
    Leave();
  }
  EXPECT_GT(won, 5);
  // Progress moved into the second chapter, which opened the first chapter's normal track.
  EXPECT_GE(d.Rt().Data().Chapters()->size(), 2u);
  EXPECT_EQ((*d.Rt().Data().Chapters()->front())[game::ChapterEntry::NormalAndHard].text(), "121");

  const server::Json fresh = ReEnter();
  ASSERT_EQ(fresh["result"], "200");
  EXPECT_EQ(ClientCopy(), CopyOf(fresh));
}

TEST_F(BattleServer, LadderTowerAndArenaFightsMatchTheServerAndTheirSpecialCodes) {
  EnterAsNewRole();
  // Ladder: medals on both sides, the cooldown after a loss only.
  for (int n = 0; n < 4; ++n) {
    ClearLadderCooldown();
    // A won place is the player's own: each fight challenges the next place down.
    Fight(K::PvpFight, [n](game::BattlePanel& b) { b.SetRank(game::Value(std::to_string(3 + n))); });
    ASSERT_EQ(Battle().LastRoad(), game::FightRoad::Play);
    EXPECT_EQ(ClientCopy(), CopyOf(ServerState()));
    Leave();
  }
  EXPECT_GE(Field(UserGameData::PvpPoint), 4);

  // Tower: the server's climb record decides what may be fought.
  d.Server().WithState([&](server::ServerState& st) {
    SetClimb(st, 1, 1, 1, 1, 1);
    return 0;
  });
  tower.maxFloor = 1, tower.achieveFloor = 1;
  Fight(K::TowerBossFight, [](game::BattlePanel& b) { b.SetCurSelFloor(1); });
  EXPECT_EQ(Battle().LastRoad(), game::FightRoad::Play);
  EXPECT_EQ(ClientCopy(), CopyOf(ServerState()));
  Leave();
  Fight(K::TowerFiendFight, [](game::BattlePanel& b) { b.SetCurSelFloor(1), b.SetFiendLv(1); });
  EXPECT_EQ(Battle().LastRoad(), game::FightRoad::Play);
  EXPECT_EQ(ClientCopy(), CopyOf(ServerState()));
  Leave();
  Fight(K::TowerEventFight, [](game::BattlePanel& b) { b.SetEventID(1); });
  EXPECT_EQ(Battle().LastRoad(), game::FightRoad::Play);
  EXPECT_EQ(ClientCopy(), CopyOf(ServerState()));
  Leave();

  // Arena: the challenge is taken at sending; a beaten opponent answers 861,
  // which gives it back, marks the opponent and closes the battle without a tip.
  // The arena's rules hold: a period runs whose pool holds the opponent the client names.
  d.Server().WithState([&](server::ServerState& st) {
    if (server::Json* rec = st.Pvp().Find(uid, 1))
      (*rec)["arena"] = server::Json{{"start", st.NowMillis() / 1000 * 1000},
                                     {"pool", server::Json::array({server::Json{{"id", arena.users[0]}}})},
                                     {"fight", 12},
                                     {"beaten", server::Json::array()}};
    return 0;
  });
  bool beaten = false;
  for (int n = 0; n < 6 && !beaten; ++n) {
    calls.log.clear();
    Fight(K::ArenaPvpFight, [](game::BattlePanel& b) { b.SetArenaBattleIndex(1); });
    ASSERT_EQ(Battle().LastRoad(), game::FightRoad::Play);
    beaten = Battle().BattleResult() == game::BATTLEWIN;
    EXPECT_EQ(calls.log, (std::vector<std::string>{"Sub", std::string("SetWinState 1 ") + (beaten ? "1" : "0")}));
    Leave();
  }
  ASSERT_TRUE(beaten);
  calls.log.clear();
  Fight(K::ArenaPvpFight, [](game::BattlePanel& b) { b.SetArenaBattleIndex(1); });
  EXPECT_EQ(Battle().LastRoad(), game::FightRoad::Repeated);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"Sub", "SetWinState 1 1", "Add", "RefreshArenaPlayer",
                                                 "RefreshDekaronTimes", "RefreshWinTimes"}));
  EXPECT_EQ(d.Top(), "MainPanel");
  // No tip of the fight's own. The sandbox channel's login at start-up, which
  // this server (no channel verifier) refuses with 840, may still be showing
  // its tip when the machine is slow.
  EXPECT_TRUE(d.Tip().empty() || d.Tip() == "客户端数据校验错误") << d.Tip();
}

TEST_F(BattleServer, FailuresAndLostRepliesBringThePlayerBackWithNothingChanged) {
  EnterAsNewRole();
  const std::string before = ClientCopy();
  // A failure code: its tip, nothing applied, back on the opener.
  d.Server().QueueReply("oneFight", server::QueuedReply::Code("814"));
  Fight(K::OneFight);
  EXPECT_EQ(Battle().LastRoad(), game::FightRoad::Refused);
  EXPECT_EQ(d.Tip(), "金币不足");
  EXPECT_EQ(d.Top(), "MainPanel");
  // A reply that does not parse.
  d.Server().QueueReply("TowerBossFight", server::QueuedReply::BrokenJson());
  Fight(K::TowerBossFight, [](game::BattlePanel& b) { b.SetCurSelFloor(1); });
  EXPECT_EQ(Battle().LastRoad(), game::FightRoad::Malformed);
  EXPECT_EQ(d.Top(), "MainPanel");
  // A lost arena reply: the challenge taken at sending comes back.
  calls.log.clear();
  d.Server().QueueReply("PVPwar", server::QueuedReply::Dropped());
  Fight(K::ArenaPvpFight, [](game::BattlePanel& b) { b.SetArenaBattleIndex(2); });
  EXPECT_EQ(calls.log, (std::vector<std::string>{"Sub", "Add"}));
  EXPECT_EQ(d.Top(), "MainPanel");
  // An arena failure code: tip, list emptied and asked for again.
  calls.log.clear();
  d.Server().QueueReply("PVPwar", server::QueuedReply::Code("811"));
  Fight(K::ArenaPvpFight, [](game::BattlePanel& b) { b.SetArenaBattleIndex(2); });
  EXPECT_EQ(calls.log, (std::vector<std::string>{"Sub", "ResetInfo", "SendInPVPWar 1"}));
  EXPECT_EQ(d.Top(), "MainPanel");
  // An arena index with no opponent sends nothing and does not strand the player.
  Fight(K::ArenaPvpFight, [](game::BattlePanel& b) { b.SetArenaBattleIndex(9); });
  EXPECT_TRUE(d.Server().Requests().empty());
  EXPECT_EQ(d.Top(), "MainPanel");
  EXPECT_EQ(ClientCopy(), before);
  EXPECT_EQ(CopyOf(ServerState()), before);
}

TEST_F(BattleServer, TwoThousandSeededFightsGrantAlikeOnBothSides) {
  EnterAsNewRole();
  httplib::Client c("127.0.0.1", d.Server().Port());
  const httplib::Headers session{{"X-Session-Token", d.Rt().Data().GetValue(game::GameAttributeName::Session).text()}};
  auto post = [&](const std::string& fn, const std::string& body) {
    auto res = c.Post("/quarnel/" + fn, session, body, "application/x-www-form-urlencoded");
    return res ? res->body : std::string();
  };
  host::RandomSource pick(11);
  const std::string id = std::to_string(uid);
  int played = 0;
  for (int n = 0; n < 2000; ++n) {
    game::BattleSettings s;
    std::string fn, body = "userID=" + id;
    switch (n % 5) {
      case 0: {  // the stage boss at the frontier, now and then one already beaten
        auto idle = d.Rt().Data().IdlePoint();
        const int64_t frontier = d.Rt().Data().GetLastSection();
        const std::string war = pick.Int(0, 4) == 0 ? "111" : host::NumberText(frontier);
        (*idle)[game::CurIdlePonit::WarID] = game::Value(war);
        s.kind = K::OneFight;
        fn = "oneFight";
        body += "&warID=" + war;
        break;
      }
      case 1: {
        ClearLadderCooldown();
        s.kind = K::PvpFight;
        fn = "PVPfight";
        int64_t rank = pick.Int(1, 100);
        // One's own place is no opponent (801): the next one is challenged instead.
        const int64_t own = d.Server().WithState([&](server::ServerState& st) {
          const server::HubProgress* h = st.Hub().Find(uid);
          return h ? h->pvp : int64_t{-1};
        });
        if (rank == own) rank = rank == 1 ? 2 : rank - 1;
        body += "&rank=" + std::to_string(rank);
        break;
      }
      default: {  // the tower, with the climb record the same on both sides
        const int64_t floor = pick.Int(1, 26), maxFloor = floor + pick.Int(0, 2), event = pick.Int(101, 126);
        d.Server().WithState([&](server::ServerState& st) {
          SetClimb(st, maxFloor, floor, floor, 1, event);
          return 0;
        });
        tower.maxFloor = maxFloor, tower.achieveFloor = floor;
        s.floor = floor;
        s.fiendLv = floor;
        s.eventId = event;
        s.kind = n % 5 == 2 ? K::TowerBossFight : n % 5 == 3 ? K::TowerFiendFight : K::TowerEventFight;
        fn = n % 5 == 2 ? "TowerBossFight" : n % 5 == 3 ? "TowerFiendFight" : "TowerEventFight";
        if (s.kind != K::TowerEventFight) body += "&floor=" + std::to_string(floor);
        break;
      }
    }
    const std::string reply = post(fn, body);
    const auto out = d.Rt().Get<game::BattleResults>().Apply(s, reply, false);
    ASSERT_EQ(out.road, game::FightRoad::Play) << fn << " " << reply.substr(0, 80);
    ++played;
    ASSERT_EQ(ClientCopy(), CopyOf(ServerState())) << "fight " << n << " " << fn;
  }
  EXPECT_EQ(played, 2000);
}

TEST_F(BattleServer, TheBossTipsWindowOpensTheStageFight) {
  ASSERT_TRUE(d.RegisterAndEnterNewRole("fighter01", "secret99", "战斗魔王"));
  uid = d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64();
  // The first lessons lie over a new player's hub; then the idle clock stops.
  ASSERT_TRUE(d.PlayFirstLessonsToHub());
  d.Rt().Get<game::PublicCtrl>().Close();
  const int built = d.Rt().Get<game::BattleCtrl>().FightsBuilt();  // the lessons' boss fight
  d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::WndBattleTips); });
  d.Settle();
  ASSERT_TRUE(d.ClickIn("WndBattleTipsPanel", "Btn_Ture"));
  d.Settle();
  EXPECT_EQ(d.Top(), "BattlePanel");
  EXPECT_EQ(Battle().LastRoad(), game::FightRoad::Play);
  EXPECT_EQ(Battle().m_PreOpenPanel, "MainPanel");
  EXPECT_EQ(d.Rt().Get<game::BattleCtrl>().FightsBuilt(), built + 1);
  // The idle clock ran through the lessons: the copies agree but for its drift.
  EXPECT_EQ(driver::CheckReloadEquivalence(d), std::vector<std::string>{});
}

TEST_F(BattleServer, AReplyArrivingAfterItsScreenClosedGrantsButPlaysNothing) {
  EnterAsNewRole();
  d.Server().QueueReply("oneFight", server::QueuedReply::Slow(200));
  d.Host().Dispatch([&] {
    d.Rt().Get<game::CtrlManager>().Open(game::CtrlName::Battle);
    Battle().SetBattleState(K::OneFight);
  });
  d.Step(2);
  ASSERT_EQ(d.Top(), "BattlePanel");
  d.Host().Dispatch([&] { d.Rt().Get<game::SceneUIManager>().ExitPanel(); });
  d.Settle();
  EXPECT_EQ(d.Top(), "MainPanel");
  EXPECT_EQ(d.Rt().Get<game::BattleCtrl>().FightsBuilt(), 0);
  EXPECT_EQ(ClientCopy(), CopyOf(ServerState()));  // the server's grants reached the client all the same
}

}  // namespace
