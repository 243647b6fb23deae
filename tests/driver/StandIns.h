#pragma once
// Pieces the screen fixtures share: base screens that stand in, under another
// panel name, for screens a test does not build, and the idle clock of a
// player state loaded at its start.
#include <map>
#include <memory>
#include <string>

#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"

namespace driver {

// A base screen built from the sample template and renamed to the panel name
// of the screen it stands in for; counts how often it was built.
class RenamedStandIn : public game::ScreenController {
 public:
  RenamedStandIn(game::Runtime& rt, std::string panelName, int mode)
      : ScreenController(rt, "Sample"), name_(std::move(panelName)), mode_(mode) {}
  void OnCreate(host::ObjRef obj) override {
    rt_.Host().scene.SetName(obj, name_);
    rt_.Get<game::SceneUIManager>().AddPanel(obj, mode_);
    Keep(obj);
    ++built;
  }
  int built = 0;

 private:
  std::string name_;
  int mode_;
};

// Stand-ins registered under screen names, alive as long as the set.
class StandIns {
 public:
  explicit StandIns(game::Runtime& rt) : rt_(rt) {}
  RenamedStandIn& Add(const std::string& screen, const std::string& panel, int mode) {
    auto s = std::make_unique<RenamedStandIn>(rt_, panel, mode);
    rt_.Get<game::CtrlManager>().AddCtrl(screen, *s);
    return *(map_[screen] = std::move(s));
  }
  RenamedStandIn& operator[](const std::string& screen) { return *map_.at(screen); }

 private:
  game::Runtime& rt_;
  std::map<std::string, std::unique_ptr<RenamedStandIn>> map_;
};

// A player state whose idle clock starts now, on war 111, with nothing run yet.
inline game::PlayerStateLoad IdleAtStart() {
  game::PlayerStateLoad load;
  load.idleChapter = "1";
  load.idleWarId = "111";
  load.idleTime = "0";
  load.idleFirst = "1";
  load.run = game::Value(0);
  load.runj = game::Value(0);
  return load;
}

}  // namespace driver
