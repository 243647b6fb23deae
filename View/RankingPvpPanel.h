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

// View of the ranking ladder: the opponents the server lists, the player's
// own figures and the cooldown after a lost challenge, which it keeps in
// local storage. It is the battle's ladder hook from its first building on, since the
// battle replaces this screen before it reports a loss.
class RankingPvpPanel : public ScreenPanel, public BattleRankingHooks {
 public:
  static constexpr int64_t CONSTTIMER = 300;

  explicit RankingPvpPanel(Runtime& rt);
  ~RankingPvpPanel() override;

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  // The battle's report of a lost ladder fight: now is the last loss.
  void SetPvpTime() override;
  const std::optional<std::string>& GetPvpTime() const { return lastLoss_; }

  std::vector<Competitor> competitorsTab;
  IStruct ITab;
  bool haveReply = false;  // the buttons work once InPVP1 has answered
  std::shared_ptr<UserGameData> m_UserGameData;
  host::ObjRef RankingPvpChild;  // row template
  host::ObjRef Grid_RankingPvp, Lbl_Rank, Lbl_Award, Lbl_DekaronTimes, Lbl_Timer, Sp_TipsBg, Btn_Rank,
      Btn_ExChangeAward, Btn_Back;

 private:
  void SendInPVP1();
  void InPVP1Back(const BoundReply& r);
  std::optional<std::string> lastLoss_;
};

}  // namespace game
