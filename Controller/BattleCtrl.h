#pragma once
#include <map>
#include <memory>
#include <string>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"
#include "host/scene/AssetLoader.h"

namespace game {

class BattlePanel;
class BattleModels;
class FightPlayback;
class HitOutcome;
struct PlaybackTables;

// The battle screen's controller. It registers the screen over its opener
// (replacing the ranking ladder, pushed over every other opener), shows the
// chapter's background, and once the fight is read and applied builds it on
// screen: the opening banner, the model and effect packs, the models in
// their slots, then the playback. A frame ticker drives the background shake
// and the playback's gate. The skip button and the result overlay lead back
// to the opener with the opener's own refreshes.
class BattleCtrl : public ScreenController {
 public:
  static constexpr int kTipSkip = 10022;  // "非月卡用户2回合后才能跳过战斗"
  static constexpr int kShakeSteps = 12;

  explicit BattleCtrl(Runtime& rt);
  ~BattleCtrl() override;

  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  // Called when the fight of this screen's request has been read and applied.
  void InitPanel(host::ObjRef screen);
  using ScreenController::InitPanel;
  void OnClick(host::ObjRef widget) override;
  void Close() override;
  // Every frame while the screen lives: the shake, then the playback's gate.
  void FrameUpdate();
  void ShakeTexBg();

  // How many fights were handed over for building.
  int FightsBuilt() const { return built_; }
  FightPlayback& Playback() { return *playback_; }
  const BattleModels& Models() const { return *models_; }
  HitOutcome& Outcome() { return *outcome_; }
  bool ShakeOn() const { return shakeOn_; }
  bool TickerRunning() const { return ticker_.IsRunning(); }
  host::ObjRef BreakButton() const { return breakBtn_; }

 private:
  void LoadBattleBg();
  host::Routine ShowFight();
  void LoadMonsterBundle();
  void LoadBattleEffectBundle();
  host::Routine LoadMonster();
  void UnLoadMonsterBundle();
  void CreateBreakBtn();
  void UpdateShake();
  void Skip();
  void Exit();
  void TowerExit();
  PlaybackTables Tables() const;

  BattlePanel& view_;
  std::unique_ptr<BattleModels> models_;
  std::unique_ptr<HitOutcome> outcome_;
  std::unique_ptr<FightPlayback> playback_;
  host::FrameTicker ticker_;
  int built_ = 0;

  // Model packs: by model name (loaded once), then by slot of each side.
  std::map<std::string, host::PackRef> MonsterBundleTab;
  std::map<int, host::PackRef> LeftBundleTab, RightBundleTab;
  host::ObjRef breakBtn_;

  bool shakeOn_ = false;
  int shakeSteps_ = kShakeSteps;
  int shakeWait_ = 1;
  host::Vec3 shakeOffset_{};
};

}  // namespace game
