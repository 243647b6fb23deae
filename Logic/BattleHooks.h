#pragma once
// What the battle calls back into the screens that open it (the idle screen,
// the tower, the ranking ladder and the arena). Those screens are built
// later and register themselves here; every call of a hook that is not
// registered does nothing (reads give their stated default).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Common/RewardEntry.h"

namespace game {


class Runtime;

class BattleIdleHooks {
 public:
  virtual ~BattleIdleHooks() = default;
  // Releases the idle screen's cached enemy model packs and its walking enemies.
  virtual void ClearMonsterBundleTab() {}
  // The battle's exit back to the idle screen.
  virtual void RefreshMonster() {}
  virtual void RefreshIconChild() {}
  virtual void ShowBtnState() {}
  virtual void LoadMonsterList() {}
  virtual void ShowDropItem(const std::vector<RewardEntry>& items) { (void)items; }
  virtual void ShowArmyNumLimitUp(int limit) { (void)limit; }
};

class BattleTowerHooks {
 public:
  virtual ~BattleTowerHooks() = default;
  // The tower record's highest floor ever reached and floor reached in this climb.
  virtual int64_t MaxFloor() const { return 0; }
  virtual int64_t AchieveFloor() const { return 0; }
  // The rest of the tower record the battle's exit changes.
  virtual int64_t Progress() const { return 0; }
  virtual int64_t FiendLv() const { return 0; }
  virtual int64_t FiendNum() const { return 0; }
  virtual int64_t EventID() const { return 0; }
  virtual void SetMaxFloor(int64_t v) { (void)v; }
  virtual void SetAchieveFloor(int64_t v) { (void)v; }
  virtual void SetProgress(int64_t v) { (void)v; }
  virtual void SetFiendLv(int64_t v) { (void)v; }
  virtual void SetFiendNum(int64_t v) { (void)v; }
  virtual void SetEventID(int64_t v) { (void)v; }
  virtual void SetEventTime(int64_t v) { (void)v; }
  // The tower screen's follow-ups (reward windows, next-floor question, event redraws).
  virtual void ShowFloorDropItem(const std::vector<RewardEntry>& items) { (void)items; }
  virtual void OpenNewFloor() {}
  virtual void RefreshFiendEvent() {}
  virtual void RefreshDevilEvent() {}
  virtual void ShowDropItem(const std::vector<RewardEntry>& items) { (void)items; }
};

class BattleRankingHooks {
 public:
  virtual ~BattleRankingHooks() = default;
  // Records now as the last ladder loss (starts the challenge cooldown) and saves it.
  virtual void SetPvpTime() {}
};

class BattleArenaHooks {
 public:
  virtual ~BattleArenaHooks() = default;
  // "UserID" of the opponent at the 1-based index of the opponent list; nothing when there is none.
  virtual std::optional<std::string> CompetitorUserId(int64_t index) const {
    (void)index;
    return std::nullopt;
  }
  virtual void SetWinState(int64_t index, int state) { (void)index, (void)state; }
  virtual void SubArenaPvpDekaronTimes() {}
  virtual void AddArenaPvpDekaronTimes() {}
  virtual void ResetInfo() {}
  virtual void SendInPVPWar(bool force) { (void)force; }
  virtual void RefreshArenaPlayer() {}
  virtual void RefreshDekaronTimes() {}
  virtual void RefreshWinTimes() {}
  // Opens the winning-streak window with the streak reward's id and count.
  virtual void ShowWinningStreak(int64_t id, int64_t num) { (void)id, (void)num; }
};

// The registry, one per runtime. A screen registers itself when it is built
// and clears its entry when it goes (Set...(nullptr)).
class BattleHooks {
 public:
  explicit BattleHooks(Runtime&) {}

  void SetIdle(BattleIdleHooks* h) { idle_ = h; }
  void SetTower(BattleTowerHooks* h) { tower_ = h; }
  void SetRanking(BattleRankingHooks* h) { ranking_ = h; }
  void SetArena(BattleArenaHooks* h) { arena_ = h; }

  // Never null: a missing hook is a do-nothing stand-in.
  BattleIdleHooks& Idle() { return idle_ ? *idle_ : noIdle_; }
  BattleTowerHooks& Tower() { return tower_ ? *tower_ : noTower_; }
  BattleRankingHooks& Ranking() { return ranking_ ? *ranking_ : noRanking_; }
  BattleArenaHooks& Arena() { return arena_ ? *arena_ : noArena_; }

 private:
  BattleIdleHooks* idle_ = nullptr;
  BattleTowerHooks* tower_ = nullptr;
  BattleRankingHooks* ranking_ = nullptr;
  BattleArenaHooks* arena_ = nullptr;
  BattleIdleHooks noIdle_;
  BattleTowerHooks noTower_;
  BattleRankingHooks noRanking_;
  BattleArenaHooks noArena_;
};

}  // namespace game
