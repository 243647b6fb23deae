#pragma once
// The fight playback sequencer: it plays the server's actions one after
// another (buff phase, gate, skill release, attack with its outcome), keeps
// the round label and ends in the result overlay. It computes no fight value:
// everything it shows comes from the reply. It draws nothing itself: every
// display goes through a PlaybackView, and every step is written to a
// timestamped event log that tests and the console client read.
//
// Routines run on the host scheduler (owner: this object); the gate is run by
// the owner's frame tick through Frame().
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Logic/BattleRecord.h"
#include "host/loop/Scheduler.h"

namespace game {

// The table columns the playback reads.
struct PlaybackSkill {
  std::string skillname;  // "" keeps the banner's own text
  std::string BGColor, AtkEffect, DmgEffect, RcrEffect, Chaos;
  bool hasName = false, hasChaos = false;
};
struct PlaybackBuff {
  int64_t bufftype = 0;
  std::optional<double> buffparameter;
  std::string BuffIcon;
};
struct PlaybackTables {
  std::function<std::optional<PlaybackSkill>(int64_t)> skill;
  std::function<std::optional<PlaybackBuff>(const std::string&)> buff;
};

// Hit reactions of the target's formation.
enum class Reaction { Push, Dodge, Scatter, Pull };

// What the playback shows. Every call defaults to nothing, so a headless
// run needs no view at all.
class PlaybackView {
 public:
  virtual ~PlaybackView() = default;
  // stat: 0 attack, 1 defence, 2 speed, 3 crit.
  virtual void SetStat(bool side, int stat, const std::string& text) { (void)side, (void)stat, (void)text; }
  virtual void SideName(bool side, const std::string& text) { (void)side, (void)text; }
  virtual void HpLabel(bool side, const std::string& text) { (void)side, (void)text; }
  virtual void HideAttackIcons() {}
  virtual void ShowBuffIcons(bool side, const std::vector<std::string>& icons) { (void)side, (void)icons; }
  // Plays the named effect at the side's effect anchor; false when it has no asset.
  virtual bool PlayEffect(const std::string& name, bool side) { (void)name, (void)side; return true; }
  virtual void JumpWord(bool side, const std::string& text) { (void)side, (void)text; }
  virtual void DodgeWord(bool side) { (void)side; }
  virtual void ShowHp(bool side, double value, double fill) { (void)side, (void)value, (void)fill; }
  // skillName empty: the normal attack's text.
  virtual void SkillBanner(bool side, const std::string& text) { (void)side, (void)text; }
  virtual void Tint(int bgColor) { (void)bgColor; }
  virtual bool TintFade() { return false; }  // true when a tint was on and now fades
  virtual void ShowShadows(bool on) { (void)on; }
  virtual void LungeModels(bool side, bool forward) { (void)side, (void)forward; }
  virtual void LungeQueue(bool side, bool forward) { (void)side, (void)forward; }
  virtual void React(Reaction r, bool target, double d, bool back) { (void)r, (void)target, (void)d, (void)back; }
  virtual void AttackIcon(bool side, const std::string& icon) { (void)side, (void)icon; }
  virtual void SetRound(int round) { (void)round; }
  virtual void Shake() {}
  virtual void BuildOverlay(int result) { (void)result; }
  virtual void OverlayClickable() {}
  virtual void Error(const std::string& text) { (void)text; }
  virtual void Info(const std::string& text) { (void)text; }
};

struct PlaybackEvent {
  double t = 0;  // scheduler time
  std::string kind;
  std::string text;
  bool operator==(const PlaybackEvent&) const = default;
};

class FightPlayback {
 public:
  FightPlayback(host::Scheduler& scheduler, PlaybackTables tables, PlaybackView* view = nullptr);
  ~FightPlayback();
  FightPlayback(const FightPlayback&) = delete;
  FightPlayback& operator=(const FightPlayback&) = delete;

  // A new fight: counters back to the start, the log emptied, nothing running.
  void Load(const BattleFight& fight, std::string allyName);
  // Writes the names and starting stats.
  void InitAttribute();
  void BattleStart();
  // The gate, once per frame after the shake.
  void Frame();
  // The skip control's effect: the last action's data from here on.
  void SkipToEnd();
  // Stops every routine (the screen closes) and resets the counters.
  void Close();

  int BattleIndex() const { return index_; }
  int RoundNum() const { return round_; }
  int BuffDoneCount() const { return buffDone_; }
  bool IsBattleOver() const { return over_; }
  bool OverlayClickable() const { return clickable_; }
  bool Started() const { return started_; }
  int ActionCount() const { return static_cast<int>(fight_.BattleTab.size()); }
  // Both sides' HP as last shown (the starting max until a display writes it).
  double ShownHp(bool side) const { return side == ALLY ? hpAlly_ : hpEnemy_; }
  const std::vector<PlaybackEvent>& Events() const { return log_; }
  // Seeded draws for the lunge distance (60 to 100).
  void SetRandom(std::function<double(double, double)> real) { real_ = std::move(real); }
  // Keeps the log off (the benchmark and long fights that read nothing).
  void SetLogging(bool on) { logging_ = on; }

 private:
  const BattleInfo* Cur() const;
  double Num(size_t field) const;
  // The current action's skill id (0 when none or out of range).
  int64_t SkillOf() const;
  // Why an action cannot be played (a skill or state no integer in range), or nothing.
  static std::optional<std::string> Unplayable(const BattleInfo& a);
  bool SideOf(const BattleInfo& a) const { return IsAllyAction(a); }
  void Log(std::string kind, std::string text);
  void ExecBattle();
  void AccountBuff(bool side);
  void ShowAllBuff(bool side);
  void NextBattleIndex();
  void SetRound();
  void ShowHpDisplay(bool side, double value);
  // Outcome steps; each reads the action at the index when it runs.
  bool TeamOk();
  void FuncSkillId();
  void FuncDamage();
  void FuncHp_Damage();
  void ShowAttackBuff();
  void FuncAddHp();
  void FuncHp_Attack();
  bool PlayNamedEffect(const std::string& name, bool side);

  host::Routine ShowBuffEffect(bool side, BuffList list, double hpAttack, double addHp, uint64_t action);
  host::Routine ReleaseSkill(bool side);
  host::Routine PlayAttack(bool side);
  host::Routine ShowShadow();
  host::Routine CreateBattleOverUI();
  void Start(host::Routine r, const char* name);

  host::Scheduler& sched_;
  PlaybackTables tables_;
  PlaybackView noView_;
  PlaybackView* view_;
  BattleFight fight_;
  std::string allyName_;
  std::function<double(double, double)> real_;
  std::vector<PlaybackEvent> log_;
  bool logging_ = true;

  int index_ = 1, round_ = 1, buffDone_ = 0;
  // Each action gets its own number: a buff routine of an action that has
  // already ended (by the other routine's tick death) counts for nothing.
  uint64_t action_ = 0;
  bool over_ = false, clickable_ = false, started_ = false, tinted_ = false;
  double hpAlly_ = 0, hpEnemy_ = 0;
};

}  // namespace game
