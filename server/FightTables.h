#pragma once
// The configuration tables the fight simulator and its grants read, taken
// from the client's own table reader into plain rows the simulator indexes.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {
class ExcelManager;
}

namespace server {

struct RoleRow {
  int64_t id = 0;
  std::array<double, 10> base{};  // power base of classes 1-10 (class 1: "HP")
  std::array<double, 10> grow{};  // growth per level of classes 1-10
  double attack = 0, defense = 0, speed = 0, critical = 0;
  std::array<int64_t, 4> skills{};  // Skill1-Skill4 (Skill4 the awakening skill)
  bool leader = false;
};

struct SkillRow {
  int64_t id = 0;
  std::vector<int64_t> combo;  // partner monster ids of a combo skill
  double probability = 0;      // percent
  double addAp = 100;          // damage in percent of the attack
  int addHpType = 0;           // 0 none, otherwise the skill heals its user
  double addHp = 0;            // percent of the user's maximum HP
  int64_t buff = 0;            // buff id applied, 0 none
  double addAt = 0, addDef = 0, addSp = 0, addCri = 0;  // squad bonuses while the skill counts
};

struct BuffRow {
  int64_t id = 0;
  int type = 0;
  double parameter = 0;
  int turns = 1;
};

// An opponent line-up with its stats (a stage in Excel_Embattle, a tower row).
struct EnemyRow {
  std::string name;
  double hp = 0, atk = 0, def = 0, crt = 0, spd = 0;
  std::vector<int64_t> lineUp;
  std::vector<int64_t> skills;
};

// Parallel id and count texts of a reward row.
struct RewardRow {
  std::vector<std::string> ids, counts;
};

struct FightTables {
  std::map<int64_t, RoleRow> roles;
  std::map<int64_t, SkillRow> skills;
  std::map<int64_t, BuffRow> buffs;
  std::map<int64_t, EnemyRow> stages;        // by stage code
  std::map<int64_t, RewardRow> stageRewards; // by stage code
  std::vector<int64_t> stageOrder;           // stage codes in table order
  std::map<int64_t, EnemyRow> tower;         // floor, devil event id, 1000 + fiend level
  std::map<int64_t, RewardRow> towerRewards;
  int64_t floorCount = 0;                    // rows of Excel_Tower_Climb
  std::map<int64_t, double> improve;         // strengthen level -> power bonus percent
  std::map<int64_t, double> leaderImprove;   // leader strengthen level -> power bonus percent
  std::map<int64_t, double> breakHp;         // break-up level -> HP bonus percent

  const RoleRow* Role(int64_t id) const;
  // Power of an owned monster, by the client's formula.
  int64_t Power(int64_t monsterId, int64_t level, int64_t cls, int64_t strong, int64_t breakUp, bool isLeader) const;
};

// Takes the rows from the loaded tables; null and *error set when one of
// them is not loaded.
std::shared_ptr<const FightTables> LoadFightTables(const game::ExcelManager& excel, std::string* error);

}  // namespace server
