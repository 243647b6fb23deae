#pragma once
// A runtime with the registry filled, stand-in screens under the names the
// formation screen and the picker deal with, a local server that answers
// "Formation" with 200, and a player state with ten monsters.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controller/BattleSquadCtrl.h"
#include "Controller/SelMonsterCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/SceneUIManager.h"
#include "View/BattleSquadPanel.h"
#include "View/SelMonsterPanel.h"
#include "server/Vocabulary.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandIns.h"

namespace squad_test {

// An opener that takes the picked monster back.
class FakeClient : public game::MonsterPickerClient {
 public:
  void SelMonster(int64_t ucid) override { picked.push_back(ucid); }
  std::vector<int64_t> PickerExcluded() const override { return excluded; }
  std::vector<int64_t> picked;
  std::vector<int64_t> excluded;
};

// UCID;MonsterID;Level;Class;WakeUp;BreakUp;Strong;IsLeader;LeaderSkillID;Attack;Defend;Speed;Critcal
inline const std::vector<std::string> kRoles = {
    "1;12003;5;2;0;1;0;1;4905;0;0;0;0",   // the leader, relic 4905
    "2;10001;3;1;0;9;0;0;0;10;0;0;0",     // fully broken: attack 10 counts
    "3;10075;1;1;1;1;0;0;0;0;0;0;0",      // awake
    "4;10001;1;1;0;8;0;0;0;5;0;0;0",      // break-up 8: its attack does not count
    "5;10004;1;1;0;1;0;0;0;0;0;0;0",      // species limit 1, quality 6
    "6;10004;1;1;0;1;0;0;0;0;0;0;0",
    "7;10002;2;1;0;1;0;0;0;0;0;0;0",      // level 2
    "8;10002;1;1;0;1;0;0;0;0;0;0;0",      // untouched
    "9;10002;1;1;0;1;1;0;0;0;0;0;0",      // strengthened once
    "10;11002;1;1;0;1;0;0;0;0;0;0;0",     // a variant
};

struct StateSpec {
  std::string def = "s1", s1 = "1;2;3", s2 = "4", s3 = "";
  std::string frontier = "313";  // 10 open slots, the next at 5-2
  std::vector<std::string> roles = kRoles;
};

inline constexpr int64_t kUid = 10001;

class SquadTest : public ::testing::Test {
 protected:
  SquadTest() : d(driver::DriverOptions::WithServer()) {
    d.Rt().Get<game::GameNetManager>();
    Ctrls().Init();
    using game::SceneUIManager;
    Add("Monster", "MonsterPanel", SceneUIManager::kClear);
    Add("Compound", "CompoundPanel", SceneUIManager::kClear);
    Add("MonsterTransfer", "MonsterTransferPanel", SceneUIManager::kClear);
    Add("BlackShop", "BlackShopPanel", SceneUIManager::kClear);
    Add("ArenaPvp", "ArenaPvpPanel", SceneUIManager::kReplace);
    d.Server().ReplaceHandler("Formation", [](server::RequestContext& c) { return c.Result(server::kResultOk); });
    Load(StateSpec{});
  }

  void Add(const std::string& screen, const std::string& panel, int mode) { standIns_.Add(screen, panel, mode); }

  void Load(const StateSpec& s) {
    game::PlayerStateLoad load = driver::IdleAtStart();
    load.game = "魔王;1;5000;100;1000;30;10;0;1;0;0;50;20;0;100;60;0;3;7;,1";
    load.squadDefault = s.def;
    load.s1 = s.s1;
    load.s2 = s.s2;
    load.s3 = s.s3;
    load.role = s.roles;
    load.chapter = {{"1", s.frontier + ";0"}};
    d.Rt().Data().LoadPlayerState(load);
    d.Rt().Data().SetGameAttribute(game::GameAttributeName::UserID, game::Value(std::to_string(kUid)));
  }

  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { Ctrls().Open(screen); });
    d.Step(1);
  }
  // Opens the formation screen over the monster hub stand-in.
  void OpenFormation() {
    Open("Monster");
    Open("BattleSquad");
  }
  // Leaves the formation screen by a screen that clears the stack, and waits for the save.
  void LeaveFormation() {
    Open("Monster");
    d.Settle();
  }

  game::CtrlManager& Ctrls() { return d.Rt().Get<game::CtrlManager>(); }
  game::SceneUIManager& Ui() { return d.Rt().Get<game::SceneUIManager>(); }
  game::BattleSquadCtrl& Squad() { return d.Rt().Get<game::BattleSquadCtrl>(); }
  game::BattleSquadPanel& SquadView() { return d.Rt().Get<game::BattleSquadPanel>(); }
  game::SelMonsterCtrl& Picker() { return d.Rt().Get<game::SelMonsterCtrl>(); }
  game::SelMonsterPanel& PickerView() { return d.Rt().Get<game::SelMonsterPanel>(); }
  game::EmbattleInfo& Squads() { return *d.Rt().Data().Embattle(); }
  std::string Top() { return d.Top(); }
  static std::string Text(const game::ValueList& l) {
    std::string out;
    for (const auto& v : l) out += (out.empty() ? "" : ";") + v.text();
    return out;
  }

  // The "Formation" requests the server has seen.
  std::vector<server::RecordedRequest> Saves() {
    std::vector<server::RecordedRequest> out;
    for (auto& r : d.Server().Requests())
      if (r.function == "Formation") out.push_back(r);
    return out;
  }

  // Slot n of the grid on display, and its faces.
  host::ObjRef Slot(int n) {
    const auto& slots = SquadView().GetMonsterIconUITab();
    return n >= 1 && n <= static_cast<int>(slots.size()) ? slots[n - 1] : host::ObjRef{};
  }
  host::ObjRef Face(int n, const char* face) { return d.Host().scene.FindChild(Slot(n), face); }
  bool FaceActive(int n, const char* face) { return d.Host().scene.ActiveSelf(Face(n, face)).value_or(false); }
  int Selected() { return Squad().SlotIndex(SquadView().GetCurSelMonster()); }

  driver::Driver d;

 private:
  driver::StandIns standIns_{d.Rt()};
};

}  // namespace squad_test
