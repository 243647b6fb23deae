#pragma once
// A runtime with the registry filled, stand-in base screens under the names
// the bar opens and shows itself on, and a loaded player state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controller/PublicCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/SceneUIManager.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandIns.h"

namespace bar_test {

inline constexpr const char* kTop = "PublicPanel/Anchor_Top/Panel/";
inline constexpr const char* kGrid = "PublicPanel/Anchor_Bottom/Panel/Sp_FuncBg/Grid_Func/";
inline constexpr int64_t kDeviceStart = 1'700'000'000'000;  // ms

struct StateSpec {
  std::string exp = "1000", gold = "500", diamond = "100", isVip = "0";
  std::string lastEasy = "115";  // the frontier
  std::string warId = "111";
};

class BarTest : public ::testing::Test {
 protected:
  explicit BarTest(driver::DriverOptions options = {}) : d(options) {
    d.Host().clock.SetDeviceMillis(kDeviceStart);
    d.Rt().Get<game::GameNetManager>();  // the request hooks
    Ctrls().Init();
    using game::SceneUIManager;
    Add("Main", "MainPanel", SceneUIManager::kClear);
    Add("GameIdle", "GameIdlePanel", SceneUIManager::kClear);
    Add("TowerMain", "TowerMainPanel", SceneUIManager::kClear);
    Add("Monster", "MonsterPanel", SceneUIManager::kClear);
    // Pushed screens keep the one below on the stack: SelLevel over GameIdle leaves both there,
    // while opening a kClear screen starts the stack anew.
    Add("SelLevel", "SelLevelPanel", SceneUIManager::kPush);
    Add("Battle", "BattlePanel", SceneUIManager::kPush);
    Load(StateSpec{});
  }

  void Add(const std::string& screen, const std::string& panel, int mode) { standIns_.Add(screen, panel, mode); }
  driver::RenamedStandIn& Screen(const std::string& screen) { return standIns_[screen]; }

  void Load(const StateSpec& s) {
    // The fields are read by position, so the order must hold: the defaults give gold 500, diamond
    // 100 and experience 1000 as fields three to five.
    game::PlayerStateLoad load = driver::IdleAtStart();
    // NickName ContinousLogin Gold Diamond Experience Vit SoulNum GetEggByGoldNum LearningPhase IsVip ...
    load.game = "魔王;1;" + s.gold + ";" + s.diamond + ";" + s.exp + ";30;10;0;1;" + s.isVip +
                ";0;50;20;0;100;60;0;3;7;,1";
    load.squadDefault = "s1";
    load.s1 = "1";
    load.role = {"1;10001;5;1;0;0;0;1;0;0;0;0;0"};
    load.chapter = {{"1", s.lastEasy + ";0"}};
    load.idleWarId = s.warId;
    d.Rt().Data().LoadPlayerState(load);
  }

  void Open(const std::string& screen) {
    d.Host().Dispatch([&] { Ctrls().Open(screen); });
  }
  game::CtrlManager& Ctrls() { return d.Rt().Get<game::CtrlManager>(); }
  game::SceneUIManager& Ui() { return d.Rt().Get<game::SceneUIManager>(); }
  game::PublicCtrl& Bar() { return d.Rt().Get<game::PublicCtrl>(); }
  host::ObjRef BarObj() { return Ui().GetPublicPanel(); }

  double Exp() { return (*d.Rt().Data().UserData())[game::UserGameData::Experience].num(); }
  double Gold() { return (*d.Rt().Data().UserData())[game::UserGameData::Gold].num(); }
  double IdleRun() { return (*d.Rt().Data().IdlePoint())[game::CurIdlePonit::IdleRun].num(); }
  double RewardRun() { return (*d.Rt().Data().IdlePoint())[game::CurIdlePonit::RewardRun].num(); }

  // Bar panels alive under the UI root.
  int BarCount() {
    auto& scene = d.Host().scene;
    int n = 0;
    // Counts by name among the root's children instead of finding one path, so a bar built twice
    // shows as 2.
    for (host::ObjRef c : scene.Children(scene.Find("UIRoot")))
      if (scene.GetName(c).value_or("") == "PublicPanel") ++n;
    return n;
  }
  // Moves both clocks by whole seconds, one frame per second (no catch-up bursts).
  void Seconds(int n) {
    // Three calls of Frame(1.0) count 3 idle seconds, but one Frame(3) fires its three ticks at
    // one instant and counts only 2.
    for (int i = 0; i < n; ++i) d.Host().Frame(1.0);
  }

  // Must stay declared before standIns_, which is initialised from d.Rt().
  driver::Driver d;

 private:
  driver::StandIns standIns_{d.Rt()};
};

}  // namespace bar_test
