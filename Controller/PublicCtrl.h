#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class PublicPanel;
struct CurIdlePonit;

// How many seconds one tick of the idle clock counts.
//
// The count is the seconds since the previous tick minus one, at least 1
// (the first tick counts 1): a tick a second after the last counts 1, a tick
// 61 s after it 60 and the first tick after ten minutes of sleep 599. The gap
// is measured on the host's boot clock, which no one can set and which runs
// while the device sleeps, so a device clock set forwards or back changes
// nothing, and a tick that the frame loop fires a few milliseconds early or
// late still counts its second. Ticks that the frame loop fires together in
// one frame to catch up after a long frame are one tick: the first counts
// the gap, the rest nothing.
class IdleClock {
 public:
  // bootNanos: the host's boot clock. Returns the seconds to count, 0 for a
  // catch-up tick of the same instant, else 1 or more.
  int64_t Tick(int64_t bootNanos);
  // Forgets the previous tick: the next one counts as a first tick.
  void Reset() { prevBootNs_.reset(); }
  // The boot-clock instant (ns) of the previous tick, nothing before the first.
  std::optional<int64_t> PreviousTick() const { return prevBootNs_; }

 private:
  std::optional<int64_t> prevBootNs_;
};

// The shared top and bottom bar ("Public"): the player's figures, the
// location title, the six feature buttons with their locks, and the idle
// clock, a 1 s timer that moves experience, gold and the two idle counters
// for as long as the bar exists, shown or hidden.
//
// The controller lives for the whole run; the bar's panel comes and goes.
// The idle clock's previous tick survives a rebuilt bar, but a fresh load of
// the player state (a new section entry after sign-out or a session time-out)
// starts it over: the server's values already hold the time the player was away.
class PublicCtrl : public ScreenController {
 public:
  static constexpr std::string_view kMainCity = "FC_MainCity";
  static constexpr std::string_view kAdventure = "FC_Adventure";
  static constexpr std::string_view kTower = "FC_Tower";
  static constexpr std::string_view kPvp = "FC_PVP";
  static constexpr std::string_view kSummon = "FC_Summon";
  static constexpr std::string_view kMonster = "FC_Monster";
  // The reason written with the idle gains.
  static constexpr std::string_view kIdleReason = "挂机产出";

  explicit PublicCtrl(Runtime& rt);
  ~PublicCtrl() override;

  // Requests the bar's panel unless one is alive or already waiting to be built.
  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  // Stops the idle clock (the view's OnDestroy calls it).
  void Close() override;

  // One tick of the idle clock.
  void TimerUpdate();
  void UpdateExpAndGold(int64_t seconds);
  void UpdateIdleRunTime(int64_t seconds);
  void UpdateRewardRunTime(int64_t seconds);

  // Redraws; each does nothing while no bar exists.
  void RefreshPanel();
  void RefreshOpenFunc();
  void RefreshInfo();
  void SetMonsterListPointOnPublic();

  bool IsOpenFunc(std::string_view btnName) const;
  // The button's opening stage code as a number; 0 when no row names it.
  int64_t OpenFuncLevel(std::string_view btnName) const;
  void OpenPanel(host::ObjRef btn);
  void RefreshSelFunc(std::string_view btnName);
  void ShowSelFunc(bool on);
  void CreateBottomChild();

  bool BarAlive() const;
  const std::string& SelectedFunc() const { return selFunc_; }
  const IdleClock& Clock() const { return clock_; }
  const host::RepeatTimer& Timer() const { return timer_; }

 private:
  PublicPanel& view_;
  host::RepeatTimer timer_;
  std::string selFunc_{kMainCity};
  IdleClock clock_;
  // The idle point the previous tick worked on; another record means a fresh load.
  std::weak_ptr<CurIdlePonit> tickedIdle_;
  bool ticking_ = false;           // inside a tick's experience and gold update
  bool refreshAfterTick_ = false;  // a setter asked for a redraw during it
};

}  // namespace game
