/*
 * Keeps the loading panel and, after a short delay, opens the battle screen and sets its kind
 * through a method called by name. The panel stays up until DesLoading is called, directly or by
 * its registered name.
 */
#include "Controller/LoadingCtrl.h"

#include "Common/define.h"
#include "Logic/CtrlManager.h"
#include "Logic/Runtime.h"
#include "View/LoadingPanel.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr const char* kDesLoading = "LoadingCtrl.DesLoading";
// The battle screen's kind setter, reached by name so this screen does not
// depend on the battle module being built in.
constexpr const char* kSetBattleState = "BattlePanel.SetBattleState";
}  // namespace

LoadingCtrl::LoadingCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::Loading)), view_(rt.Get<LoadingPanel>()) {
  rt_.Host().methods.Register(kDesLoading, [this](const host::HostArgs&) { DesLoading(); });
}

// Both the registered method and the waiting routine hold this object, so both are released here;
// StopOwner finds the routine by the owner set in OnCreate.
LoadingCtrl::~LoadingCtrl() {
  rt_.Host().methods.Unregister(kDesLoading);
  rt_.Host().scheduler.StopOwner(this);
}

void LoadingCtrl::OnCreate(host::ObjRef obj) {
  Keep(obj);
  panel_ = obj;
  host::RoutineOptions opts;
  opts.owner = this;
  opts.name = "LoadingCtrl.GoToBattle";
  rt_.Host().scheduler.StartRoutine(GoToBattle(), std::move(opts));
}

host::Routine LoadingCtrl::GoToBattle() {
  co_await host::WaitSeconds{kBattleDelay};
  rt_.Get<CtrlManager>().Open(CtrlName::Battle);
  rt_.Host().methods.Call(kSetBattleState, {host::HostValue(kOneFight)});
}

// Can be called repeatedly: the handles are cleared, so a second call destroys nothing.
void LoadingCtrl::DesLoading() {
  auto& scene = rt_.Host().scene;
  if (!panel_.IsNull() && scene.IsAlive(panel_)) scene.Destroy(panel_);
  panel_ = {};
  obj_ = {};
}

}  // namespace game
