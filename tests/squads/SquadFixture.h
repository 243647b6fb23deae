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
#include "Logic/ScreenProtocol.h"
#include "View/BattleSquadPanel.h"
#include "View/SelMonsterPanel.h"
#include "server/Vocabulary.h"
#include "tests/driver/Driver.h"

namespace squad_test {

// A base screen built from the sample template and renamed to the panel name
// of the screen it stands in for.
class StandIn : public game::ScreenController {
 public:
  StandIn(game::Runtime& rt, std::string panelName, int mode)
      : ScreenController(rt, "Sample"), name_(std::move(panelName)), mode_(mode) {}
  void OnCreate(host::ObjRef obj) override {
    rt_.Host().scene.SetName(obj, name_);
    rt_.Get<game::SceneUIManager>().AddPanel(obj, mode_);
    Keep(obj);
  }

 private:
  std::string name_;
  int mode_;
};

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
    d.Server().RegisterHandler("Formation", [](const server::Request& r, server::ServerState& s) {
      return s.Result(r.function, server::kResultOk);
    });
    Load(StateSpec{});
  }

  void Add(const std::string& screen, const std::string& panel, int mode) {
    auto s = std::make_unique<StandIn>(d.Rt(), panel, mode);
    Ctrls().AddCtrl(screen, *s);
    standIns_[screen] = std::move(s);
  }

  void Load(const StateSpec& s) {
    game::PlayerStateLoad load;
    load.game = "魔王;1;5000;100;1000;30;10;0;1;0;0;50;20;0;100;60;0;3;7;,1";
    load.squadDefault = s.def;
    load.s1 = s.s1;
    load.s2 = s.s2;
    load.s3 = s.s3;
    load.role = s.roles;
    load.chapter = {{"1", s.frontier + ";0"}};
    load.idleChapter = "1";
    load.idleWarId = "111";
    load.idleTime = "0";
    load.idleFirst = "1";
    load.run = game::Value(0);
    load.runj = game::Value(0);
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
  std::string Top() {
    auto s = Ui().StackPanels();
    return s.empty() ? "" : d.Host().scene.GetName(s.back()).value_or("");
  }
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
  std::map<std::string, std::unique_ptr<StandIn>> standIns_;
};

}  // namespace squad_test
