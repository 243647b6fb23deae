#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Common/RewardEntry.h"
#include "Logic/BattleHooks.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Routine.h"
#include "host/loop/Scheduler.h"
#include "host/scene/SceneTypes.h"

namespace game {

class BoundReply;
class TowerMainPanel;

// The demon tower screen: the eight event cards, the floor and its
// progress, stamina with its regeneration, exploring once or ten times, the
// fiend, floor-boss and devil fights, the soul deposits with their timed
// collection, and the gain strip. The battle writes its results back
// through the tower hooks this screen registers while it exists.
class TowerMainCtrl : public ScreenController, public BattleTowerHooks {
 public:
  explicit TowerMainCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override;

  // Redraws, each of one part of the screen from the state.
  void ShowCurFloor();
  void ShowTowerProgress();
  void ShowVitInfo();
  void ShowBeastEater();
  void ShowClimbTowerVoucher();
  void RefreshEvent();
  void RefreshSoulEvent(int kind);

  // The 1 s timer's three steps and the per-frame ticker.
  void TimerUpdate();
  void FrameUpdate();
  void ShakeTexBg();

  // Card clicks by kind, exploring and the soul requests.
  void SendEvent(int kind);
  bool SendTowerExplore();
  bool SendTowerMine(int64_t soulId);
  bool SendTowerGetSoul(int type);
  void MsgFiendFightBack();
  // The reset after its confirmation: the climb starts again from floor 1.
  bool SendTowerReset();
  void BuySoulSpeederBack(int64_t itemId, int64_t amount);
  void BuyTowerVoucherBack(int64_t itemId, int64_t amount);
  // The gain strip for one item (a routine; blocks the screen for 1.2 s).
  void ShowGetItem(int64_t itemId, int64_t count);

  int64_t GetSoulNum(int kind) const;
  void SetSoulNum(int kind, int64_t delta);
  bool IsSoulTime(int kind) const;

  // The battle's hooks.
  int64_t MaxFloor() const override;
  int64_t AchieveFloor() const override;
  int64_t Progress() const override;
  int64_t FiendLv() const override;
  int64_t FiendNum() const override;
  int64_t EventID() const override;
  void SetMaxFloor(int64_t v) override;
  void SetAchieveFloor(int64_t v) override;
  void SetProgress(int64_t v) override;
  void SetFiendLv(int64_t v) override;
  void SetFiendNum(int64_t v) override;
  void SetEventID(int64_t v) override;
  void SetEventTime(int64_t v) override;
  void ShowFloorDropItem(const std::vector<RewardEntry>& items) override;
  void OpenNewFloor() override;
  void RefreshFiendEvent() override;
  void RefreshDevilEvent() override;
  void ShowDropItem(const std::vector<RewardEntry>& items) override;

  const host::RepeatTimer& Timer() const { return timer_; }

 private:
  struct StripRow {
    std::string icon, name, num;
    bool sized = false;  // the experience icon is drawn at 60 by 60
  };
  void BuildCards();
  host::ObjRef Card(int position) const;
  void BaseLook(host::ObjRef card, int kind, bool level, bool monster, bool item);
  void FaceUp(host::ObjRef card, bool up);
  void OpenBossFight();
  void OpenWindow(std::string_view screen);
  void SendTowerExploreOk(const BoundReply& r, bool ten, int64_t fiendsBefore);
  void SendTowerMineOk(const BoundReply& r, int64_t soulId);
  void SendTowerGetSoulOk(const BoundReply& r, int64_t soulId, int64_t speeders);
  void SendTowerResetOk(const BoundReply& r);
  void ResetClimb();
  void Analytics(std::string_view event, std::vector<std::string> values, int keySet);
  bool ReplyOk(const BoundReply& r, std::string_view id, std::string_view callback);
  void AddStripRow(const StripRow& row);
  host::Routine ShowGetItemRoutine(int64_t itemId, int64_t count);
  host::Routine ShowExploreInfo(int64_t event, int64_t firstId, int64_t firstNum, int64_t exp);
  host::Routine PlayStrip();
  host::Routine ShowVitWarning();
  void StartRoutine(host::Routine r, const char* name);

  TowerMainPanel& view_;
  host::RepeatTimer timer_;
  host::FrameTicker ticker_;
  bool shakeOn_ = false;
  int shakeSteps_ = 6;
  int shakeWait_ = 2;
  host::Vec3 shakeOffset_{};
  std::vector<host::ObjRef> stripRows_;
};

}  // namespace game
