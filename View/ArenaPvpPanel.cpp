/*
 * Keeps the arena's opponents, remaining challenges and period start in step between memory, local
 * storage and the server. Building the screen registers it as the battle's hook and runs
 * SendInPVPWar, which either reloads the stored period or sends a request. The paid refresh goes
 * through SendPVPref, and both replies end in FillFromReply, which replaces the list, stores it
 * and calls the controller. The battle's callbacks mark wins and adjust the count through the same
 * saving methods. listVersion_ ties a challenge to the list it was sent from, so code that
 * replaces competitorsTab must bump it.
 */
#include "View/ArenaPvpPanel.h"

#include "Common/NetConst.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/ArenaPvpCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/Runtime.h"
#include "View/PvpWidgets.h"
#include "View/WndWinningStreakPanel.h"
#include "host/Host.h"

namespace game {

ArenaPvpPanel::ArenaPvpPanel(Runtime& rt) : ScreenPanel(rt, "ArenaPvp") {
  rt.Get<BattleHooks>();  // built first, so it outlives this view
}

// BattleHooks holds a plain pointer to this view, so it is cleared here; a later battle call would
// otherwise reach a destroyed object.
ArenaPvpPanel::~ArenaPvpPanel() { rt_.Get<BattleHooks>().SetArena(nullptr); }

void ArenaPvpPanel::Awake(host::ObjRef obj) {
  // From its first building on, the arena answers the battle for the rest of the run.
  rt_.Get<BattleHooks>().SetArena(this);
  ScreenPanel::Awake(obj);
  // Needs obj_ and m_UserGameData, so it follows the base Awake. It also refills the list and the
  // count that InitInfo empties.
  SendInPVPWar(false);
}

void ArenaPvpPanel::InitInfo() {
  competitorsTab.clear();
  ++listVersion_;
  Sp_ArenaPlayerInfo = {};
  DekaronTimes = 0;
  ArenaPvpTime.clear();
  IsSend = false;
  Sp_ArenaPlayerInfoUITab.clear();
}

void ArenaPvpPanel::InitData() { m_UserGameData = rt_.Data().UserData(); }

void ArenaPvpPanel::InitPanel() {
  const std::string c = "Anchor_Center/Panel/";
  ScrollView_ArenaPvp = Widget(c + "Go_List/ScrollView_ArenaPvp");
  Grid_ArenaPvp = Widget(c + "Go_List/ScrollView_ArenaPvp/Grid_ArenaPvp");
  Lbl_Timer = Widget(c + "Sp_Info/Lbl_Timer");
  Lbl_Times = Widget(c + "Sp_Info/Lbl_Times");
  ScrollBar_WinProgress = Widget(c + "Sp_Info/ScrollBar_WinProgress");
  Sp_Tips = Widget(c + "Sp_Info/Sp_Tips");
  Btn_RefreshOpponent = Widget(c + "Btn_RefreshOpponent");
  Btn_ExChangeAward = Widget("Anchor_Bottom/Panel/Btn_ExChangeAward");
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
}

// Closes the controller only. The list, the count and the battle hook stay, so callbacks can still
// use them.
void ArenaPvpPanel::OnDestroy() { rt_.Get<ArenaPvpCtrl>().Close(); }

// ---- storage ----

void ArenaPvpPanel::SaveArenaPvpTime(const std::string& start) {
  // An unreadable start is stored as "", so the next SendInPVPWar finds no usable period and asks
  // the server again.
  const auto when = rt_.Host().game.StrTimeToDateTime(start);
  if (!when) rt_.Host().log.Warning("ArenaPvpPanel: unreadable period start \"" + start + "\"");
  ArenaPvpTime = when ? when->Text() : "";
  rt_.Get<GameSaveManager>().SaveArenaPvpTime(ArenaPvpTime);
}

void ArenaPvpPanel::SaveArenaPvpOpponent() {
  rt_.Get<GameSaveManager>().SaveArenaPvpOpponent(JoinArenaOpponents(competitorsTab));
}

void ArenaPvpPanel::ReadArenaPvpOpponent() {
  competitorsTab = ParseArenaOpponents(rt_.Get<GameSaveManager>().ReadArenaPvpOpponent().value_or(""));
  // Even rereading the same opponents counts as a new list, so a pending challenge is then matched
  // by UserID and not by position.
  ++listVersion_;
}

void ArenaPvpPanel::SaveArenaPvpDekaronTimes(int64_t count) {
  if (count == -1) {
    // With no user record held, the player gets the ordinary count of 10.
    const bool vip = m_UserGameData && !(*m_UserGameData)[UserGameData::IsVip].NumEquals(Value(0));
    count = vip ? VIPDEKARONTIMES : DEKARONTIMES;
  }
  DekaronTimes = count;
  rt_.Get<GameSaveManager>().SaveArenaPvpDekaronTimes(Value(count));
}

void ArenaPvpPanel::ReadArenaPvpDekaronTimes() {
  DekaronTimes = Value(rt_.Get<GameSaveManager>().ReadArenaPvpDekaronTimes().value_or("0")).i64();
}

// ---- the period ----

void ArenaPvpPanel::SendInPVPWar(bool force) {
  // A start exactly 7200 s ago is still current and is served from storage; at 7201 s the server
  // is asked. With force the request goes out even though IsSend stays false.
  const auto stored = rt_.Get<GameSaveManager>().ReadArenaPvpTime();
  ArenaPvpTime = stored.value_or("");
  IsSend = false;
  const auto elapsed = pvp::SecondsSince(rt_, stored);
  // Nothing stored, or a period past its 7200 s (an unreadable start counts as none).
  if (!elapsed || *elapsed > REFRESHTIMER) IsSend = true;
  if (IsSend || force) {
    const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
    const std::string nick = m_UserGameData ? (*m_UserGameData)[UserGameData::NickName].text() : "";
    rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_InPVPWar, {{"userID", uid}, {"name", nick}},
                                      {obj_, ""}, [this](const BoundReply& r) {
                                        FillFromReply(r, NetConst::IN_PVP_WAR, false);
                                      });
    return;
  }
  ReadArenaPvpOpponent();
  ReadArenaPvpDekaronTimes();
}

void ArenaPvpPanel::SendPVPref() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_PVPref, {{"userID", uid}, {"ref", "1"}},
                                    {obj_, ButtonGuard("Btn_RefreshOpponent", obj_)},
                                    [this](const BoundReply& r) { FillFromReply(r, NetConst::PVP_REF, true); });
}

void ArenaPvpPanel::FillFromReply(const BoundReply& r, std::string_view id, bool refresh) {
  auto root = pvp::Succeeded(rt_, r, id, refresh ? "ArenaPvpPanel.PVPrefBack" : "ArenaPvpPanel.InPVPWarBack",
                             r.ScreenAlive());
  // Without a root nothing below runs, so a failed reply leaves the list, the count and the stored
  // period as they were.
  if (!root) return;
  auto& json = rt_.Host().json;
  if (refresh) {
    // The server took the refresh's diamonds; the client's copy follows.
    const Value diamonds = m_UserGameData ? (*m_UserGameData)[UserGameData::Diamond] : Value(0);
    // 100 diamonds become 40, for example. The balance comes from the client's own record, not
    // from the reply.
    rt_.Data().SetDiamond(Value(diamonds.num() - RefreshCost));
  } else {
    IsSend = false;
  }
  // The period's list is the reply's, whatever was held before.
  competitorsTab = ReadCompetitors(json, *root);
  ++listVersion_;
  SaveArenaPvpTime(json.GetJsonRootString(*root, "start").value_or(""));
  SaveArenaPvpOpponent();
  // A refresh passes -1 to get the full count back, while the period request takes the count from
  // "fight", or 0 when that field is missing.
  SaveArenaPvpDekaronTimes(refresh ? -1 : Value(json.GetJsonRootString(*root, "fight").value_or("0")).i64());
  // Storage is already written here, so a reply that arrives after the screen closed still serves
  // the next opening; only the controller needs a live screen.
  if (r.ScreenAlive()) rt_.Get<ArenaPvpCtrl>().InitPanel();
}

// Empties memory only. The stored period stays, and SendInPVPWar(false) can load it again while it
// is current.
void ArenaPvpPanel::ResetInfo() {
  competitorsTab.clear();
  ++listVersion_;
  DekaronTimes = 0;
  ArenaPvpTime.clear();
}

// ---- the battle's calls ----

std::optional<std::string> ArenaPvpPanel::CompetitorUserId(int64_t index) const {
  // Positions are 1-based, so 3 reads competitorsTab[2]. A position outside the list returns
  // nothing and leaves an earlier remembered challenge untouched.
  if (index < 1 || index > static_cast<int64_t>(competitorsTab.size())) return std::nullopt;
  challengeVersion_ = listVersion_;
  challengeUserId_ = competitorsTab[static_cast<size_t>(index - 1)].UserID;
  return challengeUserId_;
}

void ArenaPvpPanel::SetWinState(int64_t index, int state) {
  Competitor* target = nullptr;
  // If a challenge was sent at version 4 and the list is at 5 when the result arrives, the
  // remembered UserID decides and index is ignored. With an unchanged version, or no remembered
  // challenge, index decides.
  if (challengeVersion_ && *challengeVersion_ != listVersion_) {
    // The list was replaced while the challenge was on its way (the period lapsed).
    for (Competitor& c : competitorsTab)
      if (c.UserID == challengeUserId_) target = &c;
    rt_.Host().log.Info("ArenaPvpPanel: the list changed during a challenge; its mark goes by the opponent's id");
  } else if (index >= 1 && index <= static_cast<int64_t>(competitorsTab.size())) {
    target = &competitorsTab[static_cast<size_t>(index - 1)];
  }
  // One result uses up the remembered challenge; another call without a new CompetitorUserId goes
  // by position.
  challengeVersion_.reset();
  if (!target) return;
  target->IsWin = state;
  SaveArenaPvpOpponent();
}

void ArenaPvpPanel::SubArenaPvpDekaronTimes() { SaveArenaPvpDekaronTimes(DekaronTimes - 1); }
void ArenaPvpPanel::AddArenaPvpDekaronTimes() { SaveArenaPvpDekaronTimes(DekaronTimes + 1); }
void ArenaPvpPanel::RefreshArenaPlayer() { rt_.Get<ArenaPvpCtrl>().RefreshArenaPlayer(); }
void ArenaPvpPanel::RefreshDekaronTimes() { rt_.Get<ArenaPvpCtrl>().RefreshDekaronTimes(); }
void ArenaPvpPanel::RefreshWinTimes() { rt_.Get<ArenaPvpCtrl>().RefreshWinTimes(); }

void ArenaPvpPanel::ShowWinningStreak(int64_t id, int64_t num) {
  rt_.Get<CtrlManager>().Open(CtrlName::WndWinningStreak);
  auto& w = rt_.Get<WndWinningStreakPanel>();
  w.SetWinningStreakID(id);
  w.SetWinningStreakNum(num);
}

}  // namespace game
