#include "View/BattlePanel.h"

#include "Controller/BattleCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr const char* kSetBattleState = "BattlePanel.SetBattleState";
}  // namespace

BattlePanel::BattlePanel(Runtime& rt) : ScreenPanel(rt, "Battle") {
  // The loading screen reaches the kind setter by name.
  rt_.Host().methods.Register(kSetBattleState,
                              [this](const host::HostArgs& a) { SetBattleState(static_cast<int>(host::ArgInt(a, 0))); });
}

BattlePanel::~BattlePanel() { rt_.Host().methods.Unregister(kSetBattleState); }

void BattlePanel::Awake(host::ObjRef obj) {
  obj_ = obj;
  InitInfo();
  InitData();
  sent_ = SendBattle();
  InitPanel();
}

void BattlePanel::InitInfo() {
  fight_.ClearFightFields();
  m_ItemTab.clear();
  WinningStreakID = 0;
  WinningStreakNum = 0;
  lastRoad_ = FightRoad::Ignored;
}

void BattlePanel::InitData() {
  UserGameData = rt_.Data().UserData();
  m_CurIdlePonit = rt_.Data().IdlePoint();
}

bool BattlePanel::SendBattle() {
  const host::ObjRef screen = obj_;
  return rt_.Get<BattleResults>().SendBattle(
      settings_, screen, [this, screen](FightOutcome&& out, const BoundReply& r) {
        // Grants are made whatever became of the screen; only the instance
        // that sent the request takes the fight for its playback.
        lastRoad_ = out.road;
        if (r.ScreenAlive() && obj_ == screen) OnFight(std::move(out), screen);
      },
      [this, screen] {
        // No reply will come: nothing to play, so back to the opener.
        auto& ui = rt_.Get<SceneUIManager>();
        if (obj_ == screen && ui.GetCurOpenPanel() == screen) ui.ExitPanel();
      });
}

void BattlePanel::OnFight(FightOutcome&& out, host::ObjRef screen) {
  if (out.road != FightRoad::Play) return;
  fight_ = std::move(out.fight);
  m_ItemTab = std::move(out.m_ItemTab);
  WinningStreakID = out.WinningStreakID;
  WinningStreakNum = out.WinningStreakNum;
  rt_.Get<BattleCtrl>().InitPanel(screen);
}

void BattlePanel::OnDestroy() {
  fight_.Clear();
  rt_.Get<BattleCtrl>().Close();
}

}  // namespace game
