#pragma once
// A role of the prepared late-game player (every growth feature open) on the
// local server, whose stored state a test rewrites and then enters again, so
// the client's copy starts equal to the server's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/define.h"
#include "Controller/SelServerCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameManager.h"
#include "Logic/GameNetManager.h"
#include "server/GameServer.h"
#include "server/StateEdits.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandIns.h"

namespace growth_test {

using server::Json;

inline driver::DriverOptions Options() {
  auto o = driver::DriverOptions::WithServer();
  o.serverSetup = [](server::ServerOptions& so) {
    so.preparedPlayer = "late";
    so.seed = 3;
  };
  return o;
}

// UCID;MonsterID;Level;Class;WakeUp;BreakUp;Strong;IsLeader;LeaderSkillID;Attack;Defend;Speed;Critcal
// The leader (its species as the role was created) and four others.
struct Roster {
  std::string leader = "30;3;0;1;2;1;0;0;0;0;0";  // level 30 class 3, strengthened to 2, no relic
  std::vector<std::string> others = {
      "2;10004;3;2;0;1;0;0;0;0;0;0;0",    // level 3 of class 2
      "3;10009;30;1;0;1;0;0;0;0;0;0;0",   // top of class 1: class-up for gold only
      "4;10011;30;5;0;8;20;0;0;0;0;0;0",  // class 5, break-up 8, strengthened to 20
      "5;10005;10;2;0;1;15;0;0;0;0;0;0",  // strengthened to 15 (a 50% step)
  };
  std::string squad = "1;2;3;4;5";
  double gold = 100000000, diamond = 5000, exp = 1000000;
  Json stone = Json::parse(R"({"4001":100,"4002":100,"4003":100,"4004":100,"4005":100,"4006":100,"4007":100,
      "4008":100,"4009":100,"4010":100,"4011":100,"4012":100,"4013":100,
      "4014":6,"4015":6,"4016":6,"4017":6,"4018":20})");
  std::string relics = "4901;4902;4903";
  // Chapter progress: the late player's (stage 7-2, every growth feature open).
  Json chapter = Json::parse(R"({"1":"1;1","2":"1;1","3":"1;1","4":"1;1","5":"1;1","6":"1;1","7":"712;0"})");
  // The idle point on 7-1, whose yield the gold and experience figures allow for.
  Json timer = Json::parse(R"({"chapter":"7","timer":"711","t":"0","f":"1"})");
};

class GrowthTest : public ::testing::Test {
 public:
  GrowthTest() : d(Options()) {
    d.Host().Dispatch([&] { d.Rt().Get<game::GameManager>().OnInitOK(); });
    d.Settle();
    EXPECT_TRUE(d.RegisterAndEnterNewRole("grower01", "secret99", "成长魔王"));
  }

  int64_t Uid() { return d.Rt().Data().GetValue(game::GameAttributeName::UserID).i64(); }

  // Rewrites the stored role, then enters the section again.
  void Load(const Roster& r) {
    d.Server().WithState([&](server::ServerState& s) {
      Json& st = *s.CurrentState(Uid());
      auto leader = server::Split(st["role"][0].get<std::string>(), ';');
      Json roles = Json::array();
      roles.push_back("1;" + leader[1] + ";" + r.leader);
      for (const auto& o : r.others) roles.push_back(o);
      st["role"] = roles;
      st["sudoku"]["default"] = "s1";
      st["sudoku"]["s1"] = r.squad;
      st["sudoku"]["s2"] = "";
      st["sudoku"]["s3"] = "";
      server::SetGameValue(st, server::kGold, r.gold);
      server::SetGameValue(st, server::kDiamond, r.diamond);
      server::SetGameValue(st, server::kExperience, r.exp);
      st["stone"] = r.stone;
      st["skill"] = r.relics;
      st["chapter"] = r.chapter;
      st["timer"] = r.timer;
      return 0;
    });
    Enter();
  }

  void Enter() {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open("SelServer"); });
    d.Settle();
    d.Host().Dispatch([&] { d.Rt().Get<game::SelServerCtrl>().SendEnterSection(); });
    ASSERT_TRUE(d.Settle());
    ASSERT_TRUE(d.Reach("MainPanel"));
  }

  // Changes the server's copy only (the client does not know).
  void EditServer(const std::function<void(Json&)>& edit) {
    d.Server().WithState([&](server::ServerState& s) {
      edit(*s.CurrentState(Uid()));
      return 0;
    });
  }

  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { d.Rt().Get<game::CtrlManager>().Open(screen); });
    d.Settle();
  }

  // Taps a widget of the panel by name (hit-tested), then lets the replies in.
  bool Tap(std::string_view panel, std::string_view name, bool settle = true) {
    const bool ok = d.ClickIn(panel, name);
    if (settle) d.Settle();
    return ok;
  }

  std::string LabelIn(std::string_view panel, std::string_view path) {
    return d.Label(std::string(panel) + "/" + std::string(path));
  }

  const game::UserMonster& M(int64_t ucid) { return *d.Rt().Data().MonsterDic()->at(ucid); }
  int64_t Field(int64_t ucid, size_t f) { return M(ucid)[f].i64(); }
  double Player(size_t f) { return (*d.Rt().Data().UserData())[f].num(); }
  double Item(int64_t id) { return d.Rt().Data().GetGameItem(game::Value(id)); }
  size_t InFlight() { return d.Rt().Get<game::GameNetManager>().PendingBound(); }

  driver::Driver d;
};

}  // namespace growth_test
