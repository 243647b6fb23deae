#pragma once
// A runtime with the real tables, a loaded player, the battle hooks faked and
// the analytics recorded, for the battle's request, reply and result tests.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Logic/BattleHooks.h"
#include "Logic/BattleResults.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "tests/driver/Driver.h"
#include "tests/state/StateFixture.h"

namespace battle_test {

struct Calls {
  std::vector<std::string> log;
  void Add(std::string s) { log.push_back(std::move(s)); }
};

struct FakeArena : game::BattleArenaHooks {
  Calls* calls;
  std::vector<std::string> users = {"20001", "20002", "20003"};
  explicit FakeArena(Calls* c) : calls(c) {}
  std::optional<std::string> CompetitorUserId(int64_t index) const override {
    if (index < 1 || index > static_cast<int64_t>(users.size())) return std::nullopt;
    return users[static_cast<size_t>(index - 1)];
  }
  void SetWinState(int64_t index, int state) override {
    calls->Add("SetWinState " + std::to_string(index) + " " + std::to_string(state));
  }
  void SubArenaPvpDekaronTimes() override { calls->Add("Sub"); }
  void AddArenaPvpDekaronTimes() override { calls->Add("Add"); }
  void ResetInfo() override { calls->Add("ResetInfo"); }
  void SendInPVPWar(bool force) override { calls->Add(std::string("SendInPVPWar ") + (force ? "1" : "0")); }
  void RefreshArenaPlayer() override { calls->Add("RefreshArenaPlayer"); }
  void RefreshDekaronTimes() override { calls->Add("RefreshDekaronTimes"); }
  void RefreshWinTimes() override { calls->Add("RefreshWinTimes"); }
};

struct FakeTower : game::BattleTowerHooks {
  int64_t maxFloor = 1, achieveFloor = 1;
  int64_t MaxFloor() const override { return maxFloor; }
  int64_t AchieveFloor() const override { return achieveFloor; }
};

struct FakeRanking : game::BattleRankingHooks {
  Calls* calls;
  explicit FakeRanking(Calls* c) : calls(c) {}
  void SetPvpTime() override { calls->Add("SetPvpTime"); }
};

struct FakeIdle : game::BattleIdleHooks {
  Calls* calls;
  explicit FakeIdle(Calls* c) : calls(c) {}
  void ClearMonsterBundleTab() override { calls->Add("ClearMonsterBundleTab"); }
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The recorded stage fight as the wire carries it: "<id>|<json>".
inline std::string RecordedStageFight() {
  auto file = server::Json::parse(ReadFile(std::string(KO_DATA_ROOT) + "/data/replies/fights/StageFight.json"));
  return file["id"].get<std::string>() + "|" + file["reply"].dump();
}

// A reply of the given id with a one-action fight of the given outcome and
// extra members (already JSON text, e.g. "\"nw\":\"112\"").
inline std::string FightReply(std::string_view id, int resultCode, std::string_view extra = {}) {
  std::string body = std::string(id) +
                     "|{\"result\":\"200\",\"I\":{\"matrix\":\"me;100;10;10;5;50\",\"roles\":\"12001\"},"
                     "\"He\":{\"matrix\":\"foe;90;9;9;5;40\",\"roles\":\"10150;10071\"},"
                     "\"fight\":{\"resultCode\":\"" +
                     std::to_string(resultCode) +
                     "\",\"rounds\":[{\"data\":\"0;0;90;0;100;0;0;0;0;0;0;0;0;0;0;0\",\"abuf\":{},\"bbuf\":{}}]}";
  if (!extra.empty()) body += "," + std::string(extra);
  return body + "}";
}

// A driver on the local server whose one random source has a fixed seed, so
// that fights replay alike.
inline driver::DriverOptions SeededServer() {
  auto o = driver::DriverOptions::WithServer();
  o.serverSetup = [](server::ServerOptions& so) { so.seed = 20261226; };
  return o;
}

class BattleTest : public ::testing::Test {
 protected:
  explicit BattleTest(driver::DriverOptions o = {}) : arena(&calls), ranking(&calls), idle(&calls), d(std::move(o)) {
    auto& hooks = d.Rt().Get<game::BattleHooks>();
    hooks.SetArena(&arena);
    hooks.SetTower(&tower);
    hooks.SetRanking(&ranking);
    hooks.SetIdle(&idle);
    d.Rt().Data().SetAnalyticsSink(&analytics);
  }

  // A player at stage 111 with the leader alone in s1 (offline runtimes).
  void LoadPlayer(std::vector<std::pair<std::string, std::string>> chapters = {{"1", "111;0"}},
                  std::string warId = "111") {
    auto& data = d.Rt().Data();
    data.SetGameAttribute(game::GameAttributeName::UserID, game::Value("10001"));
    game::PlayerStateLoad load;
    load.game = "魔王小明;1;5000;100;0;60;0;0;0;0;0;10;5;0;50;100;0;0;7;0";
    load.squadDefault = "s1";
    load.s1 = "1";
    load.role = {"1;12001;1;1;0;1;0;1;0;0;0;0;0"};
    load.idleChapter = "1";
    load.idleWarId = std::move(warId);
    load.chapter = std::move(chapters);
    data.LoadPlayerState(load);
  }
  double Field(size_t f) { return (*d.Rt().Data().UserData())[f].num(); }
  std::string Chapters() {
    std::string out;
    for (const auto& e : *d.Rt().Data().Chapters())
      out += (out.empty() ? "" : " ") + (*e)[0].text() + ":" + (*e)[1].text() + "," + (*e)[2].text();
    return out;
  }
  game::FightOutcome Apply(int kind, const std::string& reply, game::BattleSettings s = {}) {
    s.kind = kind;
    return d.Rt().Get<game::BattleResults>().Apply(s, reply, false);
  }

  // The fakes outlive the runtime that holds pointers to them.
  Calls calls;
  FakeArena arena;
  FakeTower tower;
  FakeRanking ranking;
  FakeIdle idle;
  state_test::RecordingAnalytics analytics;
  driver::Driver d;
};

}  // namespace battle_test
