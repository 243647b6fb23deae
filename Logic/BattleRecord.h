#pragma once
// The fight as the server computed it, read from the reply that answers every
// battle kind: both sides' starting stats and line-ups, one record per action
// with the buffs shown at it, and the outcome. The playback only reads it.
// Also the position table that places a side's monsters on the four
// formation rows of the battle stage.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Logic/PlayerRecords.h"

namespace game {

namespace BattleSideKey {
inline constexpr std::array<std::string_view, 6> kFields = {"name", "maxhp", "speed", "defend", "critical", "ap"};
}  // namespace BattleSideKey

namespace BattleInfoKey {
inline constexpr std::array<std::string_view, 16> kFields = {
    "team",  "skillId", "damage",       "addHp",  "hp_attack", "hp_damage", "state",     "speed",
    "defend", "critical", "ap",         "generateBuff", "bspeed", "bdefend",  "bcritical", "bap",
};
}  // namespace BattleInfoKey

// A side's starting stats ("matrix" of "I" and "He").
struct BattleSideStats : FieldRecord<BattleSideKey::kFields> {
  enum : size_t { name, maxhp, speed, defend, critical, ap };
};

// One action: the acting side's turn. The plain stat fields describe the
// actor, the b-fields the other side; a stat of 0 means no change.
struct BattleInfo : FieldRecord<BattleInfoKey::kFields> {
  enum : size_t {
    team, skillId, damage, addHp, hp_attack, hp_damage, state, speed, defend, critical, ap, generateBuff, bspeed,
    bdefend, bcritical, bap,
  };
};

// Sides in every side-taking operation.
inline constexpr bool ALLY = true;
inline constexpr bool ENEMY = false;
// Outcomes of "resultCode".
inline constexpr int BATTLEWIN = 0;
inline constexpr int BATTLELOSE = 1;
// Hit states of an action.
inline constexpr int NORMAL_HIT = 0;
inline constexpr int CRITICAL_HIT = 1;
inline constexpr int DODGE = 2;
inline constexpr int SKILL_HIT = 3;
inline constexpr int POISON_DEATH = 4;
// Buff types ("bufftype" of the buff table).
inline constexpr int Buff_FY = 1;   // disarm
inline constexpr int Buff_CM = 2;   // silence
inline constexpr int Buff_ZD = 3;   // poison
inline constexpr int Buff_MZ = 4;   // focus
inline constexpr int Buff_HB = 5;   // snare
inline constexpr int Buff_GJL = 6;  // attack
inline constexpr int Buff_FYL = 7;  // defence
inline constexpr int Buff_SD = 8;   // speed
inline constexpr int Buff_BJ = 9;   // critical rate
inline constexpr int Buff_HX = 10;  // regeneration
inline constexpr int Buff_LX = 11;  // bleeding

// One shown buff: its id (a buff-table key) and its signed value, as texts.
struct BuffPair {
  std::string key;
  std::string value;
  bool operator==(const BuffPair&) const = default;
};
using BuffList = std::vector<BuffPair>;

// The parsed fight. Lists are 0-based here; entry i is action i + 1.
struct BattleFight {
  BattleSideStats AllyInitAttribute, EnemyInitAttribute;
  std::vector<std::string> allyRoles, enemyRoles;  // monster ids in slot order
  std::vector<BattleInfo> BattleTab;
  std::vector<BuffList> A_BuffTab, B_BuffTab;      // parallel to BattleTab
  int BattleResult = -1;

  const std::vector<std::string>& GetBattleTab(bool side) const { return side == ALLY ? allyRoles : enemyRoles; }
  // Keeps the line-ups, as a new opening of the battle view does.
  void ClearFightFields();
  void Clear();
};

// Splits a BattleSideStats text on ";" (empty fields dropped); fields beyond the text stay unset.
BattleSideStats GetInitAttribute(std::string_view text);
BattleInfo GetBattleInfoTab(std::string_view text);
// "team" compared as text: "0" is the player's side, anything else the opponent's.
inline bool IsAllyAction(const BattleInfo& a) {
  const std::string* t = a[BattleInfo::team].textPtr();
  return t && *t == "0";
}

// The four formation rows of slot numbers, the same for both sides.
const std::array<std::vector<int>, 4>& GetTeamTab();
// Where a line-up goes: per row, (slot, monster id) in the row's list order,
// only for the slots the line-up fills; ids beyond the twentieth have no slot.
using RowPlacement = std::array<std::vector<std::pair<int, std::string>>, 4>;
RowPlacement PlaceLineUp(const std::vector<std::string>& roles);

// Reads the fight of a reply whose "result" is "200" (the JSON text after the
// "|") into *out, which is cleared first. Text that does not parse, or a
// fight that cannot be played (a side or "fight" missing, a stats text
// without its six fields, an action without its sixteen, a buff map that is
// not a map of values, "resultCode" neither 0 nor 1), gives false and *error
// names the fault; *out is then left cleared. One reader per runtime keeps
// its parse buffers from one fight to the next.
class BattleReplyReader {
 public:
  BattleReplyReader();
  ~BattleReplyReader();
  BattleReplyReader(const BattleReplyReader&) = delete;
  BattleReplyReader& operator=(const BattleReplyReader&) = delete;

  bool Read(std::string_view json, BattleFight* out, std::string* error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace game
