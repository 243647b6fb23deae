/*
 * Shows the ranking ladder and starts challenges from it. Creating the panel fetches the row
 * template and starts the one-second cooldown label; InitPanel later fills in the figures and
 * rebuilds the opponent rows from the view's list. A row's name carries its place in that list,
 * and a click on its battle button reads the name back to find the opponent. The label and the
 * challenge check share CountPvpTime, so they agree on when the cooldown ends.
 */
#include "Controller/RankingPvpCtrl.h"

#include <cmath>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/BattlePanel.h"
#include "View/PvpWidgets.h"
#include "View/RankingPvpPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// OnClick splits the row name at underscores and takes the second part as the number, so the
// prefix must keep its single underscore at the end.
constexpr std::string_view kRowPrefix = "RankingPvpChild_";
}

RankingPvpCtrl::RankingPvpCtrl(Runtime& rt) : ScreenController(rt, "RankingPvp"), view_(rt.Get<RankingPvpPanel>()) {}

void RankingPvpCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.RankingPvpChild = pb->GetGameObject("RankingPvpChild");
  if (view_.RankingPvpChild.IsNull())
    HostRef().log.Error("data/panels/RankingPvp.json: no row template \"RankingPvpChild\"");
  Tick();
  timer_.Stop();
  timer_ = HostRef().scheduler.CreateTimer(1.0, -1, [this] { Tick(); }, this);
  timer_.Start();
}

int64_t RankingPvpCtrl::CountPvpTime() const {
  const auto elapsed = pvp::SecondsSince(rt_, view_.GetPvpTime());
  // With no elapsed time to be had there is no cooldown, and a challenge is not held back by it.
  if (!elapsed) return 0;
  // With the 300 s period, 12.9 s elapsed counts as 12 and leaves 288; from 300 s on the result
  // stays 0.
  return std::max<int64_t>(0, RankingPvpPanel::CONSTTIMER - static_cast<int64_t>(std::floor(*elapsed)));
}

void RankingPvpCtrl::Tick() { pvp::SetBold(HostRef().scene, view_.Lbl_Timer, GetSecondToMinute(CountPvpTime())); }

void RankingPvpCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  // The flag limits the wiring of these four buttons to the first pass; later calls only redraw.
  // The battle buttons are wired below each time, because their rows are new.
  if (!view_.haveReply) {
    for (host::ObjRef b : {view_.Sp_TipsBg, view_.Btn_Rank, view_.Btn_ExChangeAward, view_.Btn_Back}) ListenClick(b);
    view_.haveReply = true;
  }
  pvp::SetBold(scene, view_.Lbl_Rank, view_.ITab.Rank);
  pvp::SetBold(scene, view_.Lbl_Award, pvp::BandAward(excel, view_.ITab.Rank));
  pvp::SetBold(scene, view_.Lbl_DekaronTimes, view_.ITab.PvpTimes);

  if (view_.RankingPvpChild.IsNull() || view_.Grid_RankingPvp.IsNull()) return;
  // The old rows go before new ones are cloned, so two rows with the same number never share the
  // grid.
  for (host::ObjRef old : scene.Children(view_.Grid_RankingPvp)) scene.DestroyImmediate(old);
  for (size_t i = 0; i < view_.competitorsTab.size(); ++i) {
    const Competitor& c = view_.competitorsTab[i];
    host::ObjRef row = scene.Clone(view_.RankingPvpChild, view_.Grid_RankingPvp);
    if (row.IsNull()) continue;
    scene.SetName(row, std::string(kRowPrefix) + host::NumberText(static_cast<int64_t>(i + 1)));
    pvp::ShowHead(excel, scene, scene.FindChild(row, "Sp_HeadBg"), scene.FindChild(row, "Sp_HeadBg/Sp_HeadIcon"),
                  scene.FindChild(row, "Sp_HeadBg/Sp_Star"), scene.FindChild(row, "Sp_HeadBg/Sp_JI"), c.HeadID);
    pvp::SetBold(scene, scene.FindChild(row, "Lbl_NickName"), c.NickName);
    pvp::SetBold(scene, scene.FindChild(row, "Lbl_Rank"), c.Rank);
    pvp::SetBold(scene, scene.FindChild(row, "Sp_Hp/Lbl_Hp"), c.Hp);
    ListenClick(scene.FindChild(row, "Btn_Battle"));
  }
  scene.Reposition(view_.Grid_RankingPvp);
}

void RankingPvpCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  auto& ui = rt_.Get<SceneUIManager>();
  if (name == "Btn_Battle") {
    rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
    // The cooldown is checked before the remaining challenges, so a player held back by both sees
    // the cooldown message.
    if (CountPvpTime() > 0) {
      ui.ShowMsgInfo(MsgCode::DEKARON_IN_CD);
      return;
    }
    if (Value(view_.ITab.PvpTimes).num() <= 0) {
      ui.ShowMsgInfo(MsgCode::PVP_TIME_NOT_ENOUGH);
      return;
    }
    // Each row's button has the same name, so the opponent is identified by the parent row.
    const std::string row = scene.GetName(scene.Parent(widget)).value_or("");
    const auto parts = FormatTab(row, '_');
    // "RankingPvpChild_3" yields 3, which reads element 2 of the list. A name without a second
    // part yields 0 and is rejected by the range check below.
    const int64_t pos = parts.size() > 1 ? Value(parts[1]).i64() : 0;
    if (pos < 1 || pos > static_cast<int64_t>(view_.competitorsTab.size())) return;
    // The rank is copied out before the battle screen opens, so what SetRank receives does not
    // depend on the list staying unchanged.
    const std::string rank = view_.competitorsTab[static_cast<size_t>(pos - 1)].Rank;
    ctrls.Open(CtrlName::Battle);
    auto& battle = rt_.Get<BattlePanel>();
    battle.SetBattleState(BattleStateType::PvpFight);
    battle.SetRank(Value(rank));
  } else if (name == "Sp_TipsBg") {
    ctrls.Open(CtrlName::WndRankingPvpRule);
  } else if (name == "Btn_Rank") {
    ctrls.Open(CtrlName::WndWorldRanking);
  } else if (name == "Btn_ExChangeAward") {
    ctrls.Open(CtrlName::WndExchangeAward);
  } else if (name == "Btn_Back") {
    ctrls.Open(CtrlName::PvpMain);
  }
}

}  // namespace game
