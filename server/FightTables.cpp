/*
 * Turns the text cells of the loaded Excel tables into the typed rows of one FightTables object,
 * and works out a monster's power from them. LoadFightTables runs ReadRows once per table, handing
 * it a function that converts a row through Cell, Num, Int, Split and Ids and stores it by id. The
 * result is shared as const, so readers look rows up without changing them. Loading is all or
 * nothing: a table that is not loaded ends it.
 */
#include "server/FightTables.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "Logic/ExcelManager.h"

namespace server {

namespace {

std::string Cell(const game::ExcelRow& row, const char* key) { return std::string(row.Get(key).value_or("")); }

// Empty cells, the word null, text that does not start with a number, and infinite or NaN values
// all give 0. A number followed by other text counts as that number.
double Num(const game::ExcelRow& row, const char* key) {
  const std::string t = Cell(row, key);
  if (t.empty() || t == "null" || t == "Null") return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return std::isfinite(v) ? v : 0;
}

// Goes through a double and rounds, so 2.5 becomes 3 and whole numbers stay exact up to 2 to the
// power of 53.
int64_t Int(const game::ExcelRow& row, const char* key) { return static_cast<int64_t>(std::llround(Num(row, key))); }

// Empty pieces are dropped, so "5;;6" gives two pieces and the index of a piece need not match its
// place in the cell.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, sep))
    if (!piece.empty()) out.push_back(piece);
  return out;
}

// Zero stands for no entry here and is left out, as are pieces that do not start with a number:
// "101;0;x;102" gives 101 and 102.
std::vector<int64_t> Ids(const std::string& text, char sep) {
  std::vector<int64_t> out;
  for (const auto& p : Split(text, sep)) {
    char* end = nullptr;
    const long long v = std::strtoll(p.c_str(), &end, 10);
    if (end != p.c_str() && v != 0) out.push_back(v);
  }
  return out;
}

bool ReadRows(const game::ExcelManager& excel, const char* table,
              const std::function<void(const game::ExcelRow&)>& fn, std::string* error) {
  const game::ExcelTable* t = excel.Table(table);
  if (!t) {
    if (error) *error = std::string("table ") + table + " is not loaded";
    return false;
  }
  for (const game::ExcelRow& row : t->Rows()) fn(row);
  return true;
}

EnemyRow Enemy(const game::ExcelRow& row) {
  EnemyRow e;
  e.name = Cell(row, "Name");
  e.hp = Num(row, "HP");
  e.atk = Num(row, "Atk");
  e.def = Num(row, "Def");
  e.crt = Num(row, "Crt");
  e.spd = Num(row, "Spd");
  e.lineUp = Ids(Cell(row, "Position"), ';');
  e.skills = Ids(Cell(row, "Skill"), ';');
  return e;
}

}  // namespace

// The pointer leads into the map, so it is valid only while these tables live.
const RoleRow* FightTables::Role(int64_t id) const {
  auto it = roles.find(id);
  return it == roles.end() ? nullptr : &it->second;
}

// Base plus growth for the levels above 1, times the strengthen bonus, times the break-up bonus,
// rounded down. With base 200, growth 10 and level 11 that is 300; bonuses of 25 and 50 percent
// make 562.5, so 562. An unknown monster has power 0.
int64_t FightTables::Power(int64_t monsterId, int64_t level, int64_t cls, int64_t strong, int64_t breakUp,
                           bool isLeader) const {
  const RoleRow* r = Role(monsterId);
  if (!r) return 0;
  // Classes outside 1 to 10 are pulled to the nearest end, which keeps the index within the ten
  // columns.
  const size_t c = static_cast<size_t>(std::clamp<int64_t>(cls, 1, 10) - 1);
  const auto& bonus = isLeader ? leaderImprove : improve;
  auto s = bonus.find(strong);
  auto h = breakHp.find(breakUp);
  // A strengthen or break-up level without a row gives no bonus.
  const double v = (r->base[c] + static_cast<double>(level - 1) * r->grow[c]) *
                   (1 + (s == bonus.end() ? 0 : s->second) / 100) * (1 + (h == breakHp.end() ? 0 : h->second) / 100);
  return static_cast<int64_t>(std::floor(v));
}

std::shared_ptr<const FightTables> LoadFightTables(const game::ExcelManager& excel, std::string* error) {
  auto t = std::make_shared<FightTables>();
  // Every later step starts with "ok &&", so reading stops at the first table that is not loaded
  // and the error text keeps its name.
  bool ok = ReadRows(
      excel, "Excel_role",
      [&](const game::ExcelRow& row) {
        RoleRow r;
        r.id = Int(row, "MonsterId");
        r.base[0] = Num(row, "HP");
        for (int c = 2; c <= 10; ++c) r.base[c - 1] = Num(row, ("Lvl" + std::to_string(c) + "Base").c_str());
        for (int c = 1; c <= 10; ++c) r.grow[c - 1] = Num(row, ("Lvl" + std::to_string(c) + "Grow").c_str());
        r.attack = Num(row, "Attack");
        r.defense = Num(row, "Defense");
        r.speed = Num(row, "Speed");
        r.critical = Num(row, "Critical");
        for (int k = 1; k <= 4; ++k) r.skills[k - 1] = Int(row, ("Skill" + std::to_string(k)).c_str());
        r.leader = Cell(row, "Leader") == "1";
        // Stored by id, so a later row with the same id replaces the earlier one.
        t->roles[r.id] = r;
      },
      error);
  ok = ok && ReadRows(
                 excel, "Excel_skill",
                 [&](const game::ExcelRow& row) {
                   SkillRow s;
                   s.id = Int(row, "skillid");
                   s.combo = Ids(Cell(row, "combo"), ',');
                   s.probability = Num(row, "probability");
                   s.addAp = Num(row, "addAp");
                   // A missing or zero percentage would wipe out the skill's damage; 100 leaves it
                   // equal to a normal hit.
                   if (s.addAp <= 0) s.addAp = 100;
                   s.addHpType = static_cast<int>(Int(row, "addHPtype"));
                   s.addHp = Num(row, "addHp");
                   s.buff = Int(row, "buff");
                   s.addAt = Num(row, "addAT");
                   s.addDef = Num(row, "addDEF");
                   s.addSp = Num(row, "addSP");
                   s.addCri = Num(row, "addCRI");
                   t->skills[s.id] = s;
                 },
                 error);
  ok = ok && ReadRows(
                 excel, "Excel_buff",
                 [&](const game::ExcelRow& row) {
                   BuffRow b;
                   b.id = Int(row, "buffid");
                   b.type = static_cast<int>(Int(row, "bufftype"));
                   b.parameter = Num(row, "buffparameter");
                   // At least one turn, as Expire counts down before it tests.
                   b.turns = std::max<int>(1, static_cast<int>(Int(row, "turns")));
                   t->buffs[b.id] = b;
                 },
                 error);
  ok = ok && ReadRows(
                 excel, "Excel_Embattle", [&](const game::ExcelRow& row) { t->stages[Int(row, "Chapter")] = Enemy(row); },
                 error);
  ok = ok && ReadRows(
                 excel, "Excel_battle",
                 [&](const game::ExcelRow& row) {
                   const int64_t code = Int(row, "ChapterName");
                   // The map sorts by code, so the order of the table is kept separately.
                   t->stageOrder.push_back(code);
                   t->stageRewards[code] = {Split(Cell(row, "Rewardtype"), ';'), Split(Cell(row, "RewardNum"), ';')};
                 },
                 error);
  ok = ok && ReadRows(
                 excel, "Excel_Tower_Battle",
                 [&](const game::ExcelRow& row) {
                   const int64_t id = Int(row, "ID");
                   t->tower[id] = Enemy(row);
                   t->towerRewards[id] = {Split(Cell(row, "Reward"), ';'), Split(Cell(row, "RewardNum"), ';')};
                 },
                 error);
  ok = ok && ReadRows(excel, "Excel_Tower_Climb", [&](const game::ExcelRow&) { ++t->floorCount; }, error);
  ok = ok && ReadRows(
                 excel, "Excel_improve", [&](const game::ExcelRow& row) { t->improve[Int(row, "level")] = Num(row, "improve"); },
                 error);
  ok = ok && ReadRows(
                 excel, "Excel_Major_Strong",
                 [&](const game::ExcelRow& row) { t->leaderImprove[Int(row, "Level")] = Num(row, "improve"); }, error);
  ok = ok && ReadRows(
                 excel, "Excel_Break", [&](const game::ExcelRow& row) { t->breakHp[Int(row, "BreakLvl")] = Num(row, "HpAd"); },
                 error);
  // A partly filled set is dropped here, so callers never see one.
  if (!ok) return nullptr;
  return t;
}

}  // namespace server
