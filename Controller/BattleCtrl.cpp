#include "Controller/BattleCtrl.h"

#include "Common/define.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/BattlePanel.h"
#include "host/Host.h"

namespace game {

BattleCtrl::BattleCtrl(Runtime& rt) : ScreenController(rt, "Battle"), view_(rt.Get<BattlePanel>()) {}

void BattleCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  host::ObjRef opener = ui.GetPreOpenPanel();
  view_.m_PreOpenPanel = opener.IsNull() ? std::string() : HostRef().scene.GetName(opener).value_or("");
  ui.AddPanel(obj, view_.m_PreOpenPanel == "RankingPvpPanel" ? SceneUIManager::kReplace : SceneUIManager::kPush);
  Keep(obj);
  const int kind = view_.GetBattleState();
  if (!view_.Sent() && kind >= BattleStateType::OneFight && kind <= BattleStateType::ArenaPvpFight) {
    // A fight was asked for but could not be sent (no arena opponent at the
    // index, a request still in flight): no reply will come, so the opener
    // comes back at once.
    HostRef().log.Warning("BattleCtrl: the fight request was not sent; the battle screen closes");
    ui.ExitPanel();
  }
}

void BattleCtrl::InitPanel(host::ObjRef screen) {
  (void)screen;
  ++built_;
}

}  // namespace game
