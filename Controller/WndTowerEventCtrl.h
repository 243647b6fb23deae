#pragma once
#include <cstdint>
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;
class WndTowerEventPanel;

// The devil event window over the tower screen: a devil challenge (its
// monster and possible rewards, then the fight), a devil contract (its
// monster for soul stones, bought at once), or the prompt to put a newly
// found event in the place of the waiting one.
class WndTowerEventCtrl : public ScreenController {
 public:
  explicit WndTowerEventCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // Soul stones the contract for the monster costs: those of the first
  // floor that lists it, 0 when no floor does.
  int64_t GetExchangeSoul(int64_t monsterId) const;
  bool SendTowerEvent(int64_t eventId);
  bool SendTowerEventBuy(int64_t eventId);

 private:
  void ShowChallenge(int64_t eventId);
  void ShowContract(int64_t eventId);
  void OpenChallengeFight(int64_t eventId);
  void SendTowerEventOk(const BoundReply& r, int64_t eventId);
  void SendTowerEventBuyOk(const BoundReply& r, int64_t eventId, int64_t price);
  WndTowerEventPanel& view_;
};

}  // namespace game
