/*
 * Draws the PvP entry screen's countdown and routes its two buttons. Creating the panel reads the
 * stored arena time into the view once; from then on a one-second timer works out the remaining
 * seconds afresh from that text. No counter is kept between ticks, so a late tick does not make
 * the label drift.
 */
#include "Controller/PvpMainCtrl.h"

#include <cmath>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/PvpMainPanel.h"
#include "View/PvpWidgets.h"
#include "host/Host.h"

namespace game {

PvpMainCtrl::PvpMainCtrl(Runtime& rt) : ScreenController(rt, "PvpMain"), view_(rt.Get<PvpMainPanel>()) {}

void PvpMainCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  view_.ArenaPvpTime = rt_.Get<GameSaveManager>().ReadArenaPvpTime().value_or("");
  ListenClick(view_.Btn_RankingPvp);
  ListenClick(view_.Btn_ArenaPvp);
  Tick();
  // A timer left from an earlier creation of the panel is stopped before its handle is replaced.
  timer_.Stop();
  timer_ = HostRef().scheduler.CreateTimer(1.0, -1, [this] { Tick(); }, this);
  timer_.Start();
}

void PvpMainCtrl::Tick() {
  const auto elapsed = pvp::SecondsSince(rt_, view_.ArenaPvpTime);
  if (!elapsed) return;  // nothing stored: the label keeps its template text
  // Elapsed time is rounded down, so 10.7 s counts as 10, and an expired period stays at 0 instead
  // of going negative.
  const int64_t remaining = std::max<int64_t>(0, pvp::kArenaPeriod - static_cast<int64_t>(std::floor(*elapsed)));
  pvp::SetBold(HostRef().scene, view_.Lbl_Time, GetSecondToMinute(remaining));
}

void PvpMainCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_RankingPvp") {
    const Value level = rt_.Data().GetOpenLevelByType(OpenFuncType::RankingPvp);
    // A nonzero level means the ladder is still locked and names the level to show; 0 falls
    // through to opening it.
    if (level.num() != 0) {
      rt_.Get<SceneUIManager>().ShowMsgFormatInfo(MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN,
                                                  {GameDataManager::GetLevelStrInfo(level)});
      return;
    }
    rt_.Get<CtrlManager>().Open(CtrlName::RankingPvp);
    rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
  } else if (name == "Btn_ArenaPvp") {
    rt_.Get<CtrlManager>().Open(CtrlName::ArenaPvp);
    rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
  }
}

}  // namespace game
