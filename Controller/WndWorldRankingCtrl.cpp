/*
 * Fills the ranking window from the competitor list its panel holds, one cloned template row per
 * entry in list order. InitPanel throws the old rows away and builds new ones, so it can run again
 * for a later reply. The close button takes the window off the SceneUIManager that OnCreate put it
 * on.
 */
#include "Controller/WndWorldRankingCtrl.h"

#include <algorithm>

#include "Common/functions.h"
#include "Logic/PlayerRecords.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/PvpWidgets.h"
#include "View/WndWorldRankingPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

WndWorldRankingCtrl::WndWorldRankingCtrl(Runtime& rt)
    : ScreenController(rt, "WndWorldRanking"), view_(rt.Get<WndWorldRankingPanel>()) {}

void WndWorldRankingCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  ListenClick(view_.Btn_Close);
}

void WndWorldRankingCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  host::ObjRef tpl;
  if (auto pb = host::PanelBehaviour::Of(scene, view_.Object())) tpl = pb->GetGameObject("WRankChild");
  if (tpl.IsNull() || view_.Grid_Ranking.IsNull()) {
    HostRef().log.Error("data/panels/WndWorldRanking.json: no row template \"WRankChild\" or no Grid_Ranking");
    return;
  }
  // Old rows go before the new ones are cloned, so a repeated call replaces the list instead of
  // appending to it.
  for (host::ObjRef old : scene.Children(view_.Grid_Ranking)) scene.DestroyImmediate(old);
  for (size_t i = 0; i < view_.competitorsTab.size(); ++i) {
    const Competitor& c = view_.competitorsTab[i];
    host::ObjRef row = scene.Clone(tpl, view_.Grid_Ranking);
    if (row.IsNull()) continue;
    // Row names count list positions from 1, whatever rank the entry holds.
    scene.SetName(row, "WRankChild_" + host::NumberText(static_cast<int64_t>(i + 1)));
    const int64_t rank = Value(c.Rank).i64();
    // Badges exist here for 1 to 3 only: rank 2 takes "Common_Ranking_2", rank 57 takes
    // "Common_Ranking_3", and a rank below 1 takes "Common_Ranking_1".
    pvp::SetSprite(scene, scene.FindChild(row, "Sp_RankNumBg"),
                   "Common_Ranking_" + host::NumberText(std::clamp<int64_t>(rank, 1, 3)));
    pvp::SetBold(scene, scene.FindChild(row, "Sp_RankNumBg/Lbl_RankNum"), c.Rank);
    pvp::SetBold(scene, scene.FindChild(row, "Sp_BarBg/Lbl_NickName"), c.NickName);
    pvp::ShowHead(excel, scene, scene.FindChild(row, "Sp_HeadBg"), scene.FindChild(row, "Sp_HeadBg/Sp_HeadIcon"),
                  scene.FindChild(row, "Sp_HeadBg/Sp_Star"), scene.FindChild(row, "Sp_HeadBg/Sp_JI"), c.HeadID);
    // Hp is shown as an integer, while rank and nickname are passed on as held.
    pvp::SetBold(scene, scene.FindChild(row, "Sp_Des/Lbl_Hp"), host::NumberText(Value(c.Hp).i64()));
    pvp::SetBold(scene, scene.FindChild(row, "Sp_Des/Sp_PvpPoint/Lbl_PvpPoint"), pvp::BandAward(excel, c.Rank));
  }
  scene.Reposition(view_.Grid_Ranking);
}

void WndWorldRankingCtrl::OnClick(host::ObjRef widget) {
  if (HostRef().scene.GetName(widget).value_or("") == "Btn_Close") rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

}  // namespace game
