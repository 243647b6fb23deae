#pragma once
// What the battle calls back into the screens that open it (the idle screen,
// the tower, the ranking ladder and the arena). Those screens are built
// later and register themselves here; every call of a hook that is not
// registered does nothing (reads give their stated default).
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class Runtime;

class BattleIdleHooks {
 public:
  virtual ~BattleIdleHooks() = default;
  // Releases the idle screen's cached enemy model packs and its walking enemies.
  virtual void ClearMonsterBundleTab() {}
};

class BattleTowerHooks {
 public:
  virtual ~BattleTowerHooks() = default;
  // The tower record's highest floor ever reached and floor reached in this climb.
  virtual int64_t MaxFloor() const { return 0; }
  virtual int64_t AchieveFloor() const { return 0; }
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
