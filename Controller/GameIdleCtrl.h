#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Controller/MonsterDetailsCtrl.h"
#include "Logic/BattleHooks.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class GameIdlePanel;
class IdleScenery;
class BoundReply;

// The idle adventure screen: the five stages of a chapter and difficulty,
// choosing the stage to farm and telling the server (ChangeTimer, sent 0.5 s
// after the last choice), the next-section step with the chapter limit, the
// boss countdown and the drop counter on a 0.1 s tick, the claim and the boss
// fight, and the moving scenery. The battle and the monster card call back
// into it through the hooks it registers while it exists.
class GameIdleCtrl : public ScreenController, public BattleIdleHooks, public IdleModelsHook {
 public:
  explicit GameIdleCtrl(Runtime& rt);
  ~GameIdleCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void Close() override;

  // ---- what other screens call ----
  void RefreshIconChild() override;
  void ShowBtnState() override;
  void ShowDropItem(const std::vector<RewardEntry>& items) override;
  void ShowArmyNumLimitUp(int limit) override;
  void RefreshMonster() override;
  void LoadMonsterList() override;
  void ClearMonsterBundleTab() override;
  // The next-section step (also the chapter-limit window's, after CheckHP).
  void BtnNextSectionClick();
  // Moves the idle point to stage 1 of difficulty 1 of chapter k (the limit window).
  void EnterChapter(int64_t k);
  void RefreshLevelInfo();

  // ---- the tick and its refreshes ----
  void TimerUpdate();
  void SendChangeTimer();
  void RefreshBossBarInfo();
  void RefreshBossTime();
  void RefreshDropInfo();
  void SetIdleBg();
  void MoveScene();

  // ---- controls ----
  void SelectStage(int64_t section);
  void IsGotoNextChapter();
  void ClaimDrops();
  void OpenDiffChooser();
  void SelectDiff(int64_t d);

  IdleScenery& Scenery() { return *scenery_; }
  // Whether the idle screen is the base screen in front.
  bool IdleInFront() const;

 private:
  // The current stage becomes (c, d, s) with the next-section step's effects;
  // a stage outside the player's progress is refused with 818.
  void MoveToStage(int64_t c, int64_t d, int64_t s);
  void CreateIconChild();
  void SelIconChild(host::ObjRef icon);
  void ReSelIcon();
  void RefreshSelDiff();
  void RefreshProduce();
  void BossCountdown(bool animate);
  // Sends `war` as the farmed stage (`confirmed`: the stage the server
  // farmed before, to go back to on a refusal), from `screen` (null once gone).
  void SendChange(const std::string& war, const std::string& confirmed, host::ObjRef screen);
  // Remembers the stage just chosen as not sent yet.
  void Chosen();
  // A change's end without a reply.
  void OnChangeTimerDropped(host::ObjRef screen, const std::string& sent, const std::string& confirmed);
  void OnChangeTimerReply(const BoundReply& r, const std::string& sent, const std::string& confirmed);
  // The idle point goes back to the stage the server still farms, unless a
  // newer choice is in it by now.
  void BackToConfirmed(const std::string& sent, const std::string& confirmed);
  // The choice left by a closed screen goes now (farmed: the server's stage
  // as the last answer left it); false when there is none to send.
  bool SendLeftChoice(const std::string& farmed);
  void OpenBattleTips();
  void SetBossButton(bool ready);
  void SetLabel(host::ObjRef w, const std::string& text);
  std::string StageColumn(std::string_view column) const;

  GameIdlePanel& view_;
  std::unique_ptr<IdleScenery> scenery_;
  host::RepeatTimer timer_;
  host::FrameTicker ticker_;
  // One change at a time goes to the server, whichever screen instance sent
  // it: two on their way may be carried out in one order and answered in
  // the other, leaving the client on a stage the server does not farm.
  bool changeOnItsWay_ = false;
  // The stage the player chose and the tick has not sent yet, and the stage
  // the server farmed then ("" for none).
  std::string unsent_, unsentConfirmed_;
  // A stage chosen on a screen that closed while a change was on its way:
  // it follows as soon as that change has its answer.
  std::string leftChoice_;
};

}  // namespace game
