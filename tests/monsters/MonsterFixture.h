#pragma once
// A runtime with the registry filled and the monster screens real, stand-ins
// for the screens they open or return to that are not built here, and a
// player state whose roster the test chooses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Controller/MonsterDetailsCtrl.h"
#include "Controller/MonsterGalleryCtrl.h"
#include "Controller/MonsterListCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/SceneUIManager.h"
#include "View/MonsterDetailsPanel.h"
#include "View/MonsterGalleryPanel.h"
#include "View/MonsterListPanel.h"
#include "host/Host.h"
#include "host/scene/Gestures.h"
#include "tests/driver/Driver.h"
#include "tests/driver/StandIns.h"

namespace monster_test {

// UCID;MonsterID;Level;Class;WakeUp;BreakUp;Strong;IsLeader;LeaderSkillID;Attack;Defend;Speed;Critcal
inline const std::vector<std::string> kRoles = {
    "1;12003;5;2;0;1;0;1;4905;0;0;0;0",  // the leader, relic 4905
    "2;10001;3;1;0;1;0;0;0;0;0;0;0",     // quality 1, category 5
    "3;10075;1;1;1;1;0;0;0;0;0;0;0",     // quality 5, awake
    "4;10004;1;1;0;1;0;0;0;0;0;0;0",     // quality 6, category 3
    "5;10002;1;1;0;1;0;0;0;0;0;0;0",     // quality 3, category 3
    "6;11002;1;1;0;1;0;0;0;0;0;0;0",     // a variant, quality 4, category 3
};

// The parts of the player state that tests vary. s1 lists UCIDs, which should exist in roles,
// while gallery lists species ids; mixing the two would name other monsters or none.
struct StateSpec {
  std::string s1 = "1;2;3";
  std::string frontier = "313";
  std::vector<std::string> roles = kRoles;
  std::string gallery = "12003;10001;10075";
  std::string heroLimit = "60";
};

class MonsterTest : public ::testing::Test {
 protected:
  MonsterTest() {
    d.Rt().Get<game::GameNetManager>();
    Ctrls().Init();
    using game::SceneUIManager;
    Add("LeaderSkill", "LeaderSkillPanel", SceneUIManager::kReplace);
    Add("Summon", "SummonPanel", SceneUIManager::kClear);
    Add("Compound", "CompoundPanel", SceneUIManager::kClear);
    Add("GameIdle", "GameIdlePanel", SceneUIManager::kClear);
    Load(StateSpec{});
  }

  void Add(const std::string& screen, const std::string& panel, int mode) { standIns_.Add(screen, panel, mode); }

  void Load(const StateSpec& s) {
    game::PlayerStateLoad load = driver::IdleAtStart();
    // A positional record split by semicolons: heroLimit must keep its place, since a field added
    // or dropped before it would shift all that follow.
    load.game = "魔王;1;5000;100;1000;30;10;0;1;0;0;50;20;0;" + s.heroLimit + ";60;0;3;7;,1";
    load.squadDefault = "s1";
    load.s1 = s.s1;
    load.role = s.roles;
    load.chapter = {{"1", s.frontier + ";0"}};
    load.gallery = s.gallery;
    d.Rt().Data().LoadPlayerState(load);
  }

  // n ordinary monsters after the leader: UCIDs 2.., species cycling over a few.
  static std::vector<std::string> Roster(int n) {
    static const char* kSpecies[] = {"10001", "10002", "10075", "10004", "11002", "10082"};
    std::vector<std::string> roles = {kRoles[0]};
    // Returns n + 1 entries, the leader included. For i = 0 this gives UCID 2, species 10001,
    // level 1; for i = 6 it gives UCID 8, species 10001 again, level 7.
    for (int i = 0; i < n; ++i)
      roles.push_back(std::to_string(i + 2) + ";" + kSpecies[i % 6] + ";" + std::to_string(1 + i % 7) +
                      ";1;0;1;0;0;0;0;0;0;0");
    return roles;
  }

  void Open(std::string_view screen) {
    d.Host().Dispatch([&] { Ctrls().Open(screen); });
    d.Step(1);
  }
  host::Gestures Fingers() {
    // Holding a finger needs time to pass, which this callback supplies through the driver. It
    // captures the fixture, so the result must not outlive the test.
    return host::Gestures(d.Host(), [this](double s) { d.Advance(s); });
  }

  game::CtrlManager& Ctrls() { return d.Rt().Get<game::CtrlManager>(); }
  game::SceneUIManager& Ui() { return d.Rt().Get<game::SceneUIManager>(); }
  game::MonsterListCtrl& List() { return d.Rt().Get<game::MonsterListCtrl>(); }
  game::MonsterListPanel& ListView() { return d.Rt().Get<game::MonsterListPanel>(); }
  game::MonsterDetailsCtrl& Details() { return d.Rt().Get<game::MonsterDetailsCtrl>(); }
  game::MonsterDetailsPanel& DetailsView() { return d.Rt().Get<game::MonsterDetailsPanel>(); }
  game::MonsterGalleryCtrl& Gallery() { return d.Rt().Get<game::MonsterGalleryCtrl>(); }
  std::string Top() { return d.Top(); }
  std::vector<std::string> GalleryIds() {
    std::vector<std::string> out;
    // Keeps the stored order, so back() is the species added last.
    for (const auto& v : *d.Rt().Data().Gallery()) out.push_back(v.text());
    return out;
  }
  bool ActiveIn(std::string_view panel, std::string_view name) {
    return d.Host().scene.ActiveInHierarchy(d.FindIn(panel, name));
  }
  std::string LabelIn(std::string_view panel, std::string_view name) {
    auto* l = d.Host().scene.Get<host::Label>(d.FindIn(panel, name));
    // A missing label reads as an empty string, so a wrong name fails the comparison and does not
    // crash.
    return l ? host::PlainText(l->text) : std::string();
  }

  driver::Driver d;

 private:
  driver::StandIns standIns_{d.Rt()};
};

}  // namespace monster_test
