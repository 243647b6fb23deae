/*
 * Asks the server for the ranking once the window is awake, and keeps the answer for the
 * controller to draw. The reply is dropped if the window has gone or the call failed; otherwise
 * the list is stored and the controller's InitPanel runs.
 */
#include "View/WndWorldRankingPanel.h"

#include "Common/NetConst.h"
#include "Controller/WndWorldRankingCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "View/PvpWidgets.h"
#include "host/Host.h"

namespace game {

WndWorldRankingPanel::WndWorldRankingPanel(Runtime& rt) : ScreenPanel(rt, "WndWorldRanking") {}

void WndWorldRankingPanel::Awake(host::ObjRef obj) {
  ScreenPanel::Awake(obj);
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The callback captures this view, so the view object has to exist until the reply arrives, even
  // if its window has closed by then.
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_PVPRank, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { PVPRankBack(r); });
}

void WndWorldRankingPanel::InitPanel() {
  Btn_Close = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Close");
  Grid_Ranking = Widget("Anchor_Center/Panel/Sp_Bg/ScrollView_Ranking/Grid_Ranking");
}

void WndWorldRankingPanel::OnDestroy() { rt_.Get<WndWorldRankingCtrl>().Close(); }

void WndWorldRankingPanel::PVPRankBack(const BoundReply& r) {
  if (!r.ScreenAlive()) return;  // the list lives only while its window is open
  auto root = pvp::Succeeded(rt_, r, NetConst::PVP_RANK, "WndWorldRankingPanel.PVPRankBack", true);
  if (!root) return;
  // Stored before the controller runs, since InitPanel is given no list.
  competitorsTab = ReadCompetitors(rt_.Host().json, *root);
  rt_.Get<WndWorldRankingCtrl>().InitPanel();
}

}  // namespace game
