/*
 * Asks the server for the ladder when the screen awakes, keeps the answer and records lost
 * challenges. Awake sends the request through SendInPVP1; InPVP1Back fills competitorsTab and
 * ITab, and only then calls the controller's InitPanel. The time of the last loss lives both in
 * lastLoss_ and in the saved data, so SetPvpTime writes the two together.
 */
#include "View/RankingPvpPanel.h"

#include "Common/NetConst.h"
#include "Controller/RankingPvpCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/Runtime.h"
#include "View/PvpWidgets.h"
#include "host/Host.h"

namespace game {

RankingPvpPanel::RankingPvpPanel(Runtime& rt) : ScreenPanel(rt, "RankingPvp") {
  rt.Get<BattleHooks>();  // built first, so it outlives this view
}

// The hooks were given this object's address, so it is withdrawn here; otherwise a later loss
// report would call a destroyed view.
RankingPvpPanel::~RankingPvpPanel() { rt_.Get<BattleHooks>().SetRanking(nullptr); }

void RankingPvpPanel::Awake(host::ObjRef obj) {
  // From its first building on the ladder takes the battle's loss reports for
  // the rest of the run: the battle replaces this screen before it reports.
  rt_.Get<BattleHooks>().SetRanking(this);
  ScreenPanel::Awake(obj);
  // The request reads obj_ and m_UserGameData, so it goes out after the base class has done its
  // part.
  SendInPVP1();
}

void RankingPvpPanel::InitInfo() {
  competitorsTab.clear();
  ITab = IStruct{};
  haveReply = false;
  RankingPvpChild = {};
}

void RankingPvpPanel::InitData() {
  // Read back from the save, so a cooldown carries on when the screen is opened again.
  lastLoss_ = rt_.Get<GameSaveManager>().ReadRankingPvpTime();
  m_UserGameData = rt_.Data().UserData();
}

void RankingPvpPanel::InitPanel() {
  const std::string c = "Anchor_Center/Panel/";
  Grid_RankingPvp = Widget(c + "ScrollView_RankingPvp/Grid_RankingPvp");
  Lbl_Rank = Widget(c + "Sp_MyInfo/Lbl_Rank");
  Lbl_Award = Widget(c + "Sp_MyInfo/Lbl_Award");
  Lbl_DekaronTimes = Widget(c + "Sp_MyInfo/Lbl_DekaronTimes");
  Lbl_Timer = Widget(c + "Sp_MyInfo/Lbl_Timer");
  Sp_TipsBg = Widget(c + "Sp_TipsBg");
  Btn_Rank = Widget("Anchor_Bottom/Panel/Btn_Rank");
  Btn_ExChangeAward = Widget("Anchor_Bottom/Panel/Btn_ExChangeAward");
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
}

void RankingPvpPanel::OnDestroy() { rt_.Get<RankingPvpCtrl>().Close(); }

void RankingPvpPanel::SetPvpTime() {
  lastLoss_ = rt_.Host().game.GetServerTime().Text();
  rt_.Get<GameSaveManager>().SaveRankingPvpTime(*lastLoss_);
}

void RankingPvpPanel::SendInPVP1() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // Without user data the request still goes out, with an empty name.
  const std::string nick = m_UserGameData ? (*m_UserGameData)[UserGameData::NickName].text() : "";
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_InPVP1, {{"userID", uid}, {"name", nick}}, {obj_, ""},
                                    [this](const BoundReply& r) { InPVP1Back(r); });
}

void RankingPvpPanel::InPVP1Back(const BoundReply& r) {
  // The ladder lives only as long as the opening that asked for it.
  if (!r.ScreenAlive()) return;
  auto root = pvp::Succeeded(rt_, r, NetConst::INPVP1, "RankingPvpPanel.InPVP1Back", true);
  // A refusal has shown its tip by now, and both tables stay as they were.
  if (!root) return;
  competitorsTab = ReadCompetitors(rt_.Host().json, *root);
  // A missing "I" is parsed as empty text, so the opponents already read are still shown to the
  // controller.
  ITab = IStruct::Parse(rt_.Host().json.GetJsonRootString(*root, "I").value_or(""));
  rt_.Get<RankingPvpCtrl>().InitPanel();
}

}  // namespace game
