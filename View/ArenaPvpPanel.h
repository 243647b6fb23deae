#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Logic/BattleHooks.h"
#include "Logic/Competitor.h"
#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the arena: the opponents of the current two-hour period with their
// win marks, the challenges left and the period start, all kept in local
// storage so that opening the screen again within the period asks nothing.
// It is the battle's arena hook from its first building on (the battle is pushed over
// the arena and calls back while it plays).
class ArenaPvpPanel : public ScreenPanel, public BattleArenaHooks {
 public:
  static constexpr int64_t REFRESHTIMER = 7200;
  static constexpr int64_t RefreshCost = 60;
  static constexpr int64_t DEKARONTIMES = 10;
  static constexpr int64_t VIPDEKARONTIMES = 12;
  static constexpr int64_t MAXWINTIMES = 9;

  explicit ArenaPvpPanel(Runtime& rt);
  ~ArenaPvpPanel() override;

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  // ---- what the battle calls ----
  // The opponent's UserID at the position; the battle asks for it when it
  // sends the challenge, so the position's opponent is remembered then.
  std::optional<std::string> CompetitorUserId(int64_t index) const override;
  // Marks the opponent of the challenge: the one at the position when the
  // list is still the one the challenge was sent from, else the same UserID
  // in the new list (or nobody, when the new period does not hold him).
  void SetWinState(int64_t index, int state) override;
  void SubArenaPvpDekaronTimes() override;
  void AddArenaPvpDekaronTimes() override;
  void ResetInfo() override;
  void SendInPVPWar(bool force) override;
  void RefreshArenaPlayer() override;
  void RefreshDekaronTimes() override;
  void RefreshWinTimes() override;
  void ShowWinningStreak(int64_t id, int64_t num) override;

  void SaveArenaPvpTime(const std::string& start);
  void SaveArenaPvpOpponent();
  void ReadArenaPvpOpponent();
  // count -1: the full count of a paid refresh (10, or 12 with a month card).
  void SaveArenaPvpDekaronTimes(int64_t count);
  void ReadArenaPvpDekaronTimes();
  void SendPVPref();

  std::vector<Competitor> competitorsTab;
  int64_t DekaronTimes = 0;
  std::string ArenaPvpTime;
  bool IsSend = false;
  std::shared_ptr<UserGameData> m_UserGameData;
  host::ObjRef Sp_ArenaPlayerInfo;  // row template
  std::vector<host::ObjRef> Sp_ArenaPlayerInfoUITab;
  host::ObjRef Grid_ArenaPvp, ScrollView_ArenaPvp, Lbl_Timer, Lbl_Times, ScrollBar_WinProgress, Sp_Tips, Btn_Back,
      Btn_ExChangeAward, Btn_RefreshOpponent;

 private:
  void FillFromReply(const BoundReply& r, std::string_view id, bool refresh);
  // Bumped whenever the list is replaced, so a challenge knows its list.
  uint64_t listVersion_ = 0;
  mutable std::optional<uint64_t> challengeVersion_;  // the list a challenge in flight was sent from
  mutable std::string challengeUserId_;
};

}  // namespace game
