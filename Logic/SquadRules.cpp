/*
 * Computes the squad rules from values the caller passes in: player records, squad lists and the
 * Excel tables. Squad entries are ids kept as values, and the species, combo and summary rules all
 * resolve them through Owned, so an entry the player does not own counts for nothing.
 * ComputeSummary gathers the members' skills, sorts them by kind and adds up their table rows.
 */
#include "Logic/SquadRules.h"

#include <algorithm>

#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "host/NumberText.h"

namespace game::Squads {

namespace {

// Maps a variant to its base id: 11005 becomes 10005, while 11000 itself stays unchanged.
int64_t FoldVariant(int64_t id) { return id > 11000 ? id - 1000 : id; }

// Drops the first character without checking it and reads the rest, so "s2" gives 2. A key that is
// too short, unreadable or outside 1 to 3 counts as 1.
int KeyNumber(std::string_view key) {
  if (key.size() < 2) return 1;
  const int n = host::IntegerOf<int>(ReadNumber(key.substr(1))).value_or(0);
  return n >= 1 && n <= 3 ? n : 1;
}

void AddSkill(const ExcelManager& excel, const std::string& id, Summary& s) {
  s.attack += CellNum(excel.GetExcel_skill(id, "addAT"));
  s.defend += CellNum(excel.GetExcel_skill(id, "addDEF"));
  s.speed += CellNum(excel.GetExcel_skill(id, "addSP"));
  s.critical += CellNum(excel.GetExcel_skill(id, "addCRI"));
  s.probability += CellNum(excel.GetExcel_skill(id, "probability"));
}

}  // namespace

int OpenSlotCount(int64_t frontier) { return FuncScript::OpenSquadSlots(frontier); }

bool IsOpenGrid(int slot, int64_t frontier) { return slot >= 1 && slot <= OpenSlotCount(frontier); }

std::string OpenGridStr(int64_t frontier) {
  auto row = FuncScript::NextArmyUnlock(frontier);
  if (!row) return "-";
  const std::string_view c = row->Chapter;
  if (c.size() < 2) return "-" + std::string(c);
  // Leaves out the second-to-last character: "1203" gives "12" and "3", so "12-3".
  return std::string(c.substr(0, c.size() - 2)) + "-" + std::string(c.substr(c.size() - 1));
}

std::string NextKey(std::string_view key) {
  // A bad key reads as 1, so it leads to "s2" here and to "s3" in PrevKey.
  const int n = KeyNumber(key) + 1;
  return "s" + std::to_string(n > 3 ? 1 : n);
}

std::string PrevKey(std::string_view key) {
  const int n = KeyNumber(key) - 1;
  return "s" + std::to_string(n < 1 ? 3 : n);
}

bool CompareEmbattle(const ValueList& live, const ValueList& snapshot) {
  if (live.size() != snapshot.size()) return true;
  for (size_t i = 0; i < live.size(); ++i)
    if (live[i].text() != snapshot[i].text()) return true;
  return false;
}

bool Changed(const EmbattleInfo& live, const EmbattleInfo& snapshot) {
  return live.Default.text() != snapshot.Default.text() || CompareEmbattle(live.s1, snapshot.s1) ||
         CompareEmbattle(live.s2, snapshot.s2) || CompareEmbattle(live.s3, snapshot.s3);
}

std::string EmbattleStr(const ValueList& squad) {
  std::string out;
  for (const Value& v : squad) {
    if (!out.empty()) out += ';';
    out += v.text();
  }
  return out;
}

ValueList ParseSquad(std::string_view text) {
  ValueList out;
  ForEachField(text, ';', [&](std::string_view f) { out.emplace_back(f); });
  return out;
}

bool Move(ValueList& squad, size_t from, size_t to) {
  if (from >= squad.size() || to >= squad.size() || from == to) return false;
  // Copied out before the erase destroys it. `to` is the final position, counted after the
  // removal: moving 0 to 2 in a;b;c;d gives b;c;a;d. The last index stays valid, since it then
  // equals the shortened size and inserts at the end.
  Value v = squad[from];
  squad.erase(squad.begin() + static_cast<std::ptrdiff_t>(from));
  squad.insert(squad.begin() + static_cast<std::ptrdiff_t>(to), std::move(v));
  return true;
}

const UserMonster* Owned(const MonsterMap& owned, const Value& entry) {
  // The exact whole-number reading is tried first, with the numeric reading as the fallback. A map
  // entry holding a null pointer is treated like a missing one.
  auto w = entry.whole();
  if (!w) w = host::IntegerOf<int64_t>(entry.num());
  if (!w) return nullptr;  // no id is that large
  auto it = owned.find(*w);
  return it == owned.end() || !it->second ? nullptr : it->second.get();
}

int CountSpecies(const ValueList& squad, const MonsterMap& owned, int64_t monsterId) {
  int n = 0;
  for (const Value& e : squad)
    if (const UserMonster* m = Owned(owned, e); m && (*m)[UserMonster::MonsterID].i64() == monsterId) ++n;
  return n;
}

bool UnderSpeciesLimit(const ExcelManager& excel, const ValueList& squad, const MonsterMap& owned, int64_t monsterId) {
  // With a limit of 2, one standing monster still lets another join (1 < 2), while two do not.
  const double limit = CellNum(excel.GetExcel_role(monsterId, "Limite"));
  return CountSpecies(squad, owned, monsterId) < limit;
}

bool ComboLaunched(const ExcelManager& excel, const ValueList& squad, const MonsterMap& owned, std::string_view skillId) {
  const std::string combo = CellText(excel.GetExcel_skill(std::string(Trim(skillId)), "combo"));
  // Starts true, so a combo cell that names no partner counts as launched.
  bool all = true;
  ForEachField(combo, ',', [&](std::string_view partner) {
    // The field walk cannot be stopped from here, so once a partner is missing the remaining ones
    // are skipped and the false result stands.
    if (!all) return;
    const std::string want = Trim(partner);
    bool present = false;
    for (const Value& e : squad) {
      const UserMonster* m = Owned(owned, e);
      // Only the squad side is folded: a member with id 11005 satisfies the partner "10005". The
      // comparison is on text, hence the trimmed partner.
      if (m && std::to_string(FoldVariant((*m)[UserMonster::MonsterID].i64())) == want) {
        present = true;
        break;
      }
    }
    all = present;
  });
  return all;
}

Summary ComputeSummary(const ExcelManager& excel, const ValueList& squad, const MonsterMap& owned) {
  Summary s;
  // Combos are kept apart because they are deduplicated and tested against the whole squad. The
  // other two lists keep duplicates, so two members with the same ordinary skill add its row
  // twice.
  std::vector<std::string> combos, ordinary, awaken;
  for (const Value& e : squad) {
    const UserMonster* m = Owned(owned, e);
    if (!m) continue;
    const std::string id = (*m)[UserMonster::MonsterID].text();
    std::vector<std::string> skills;
    for (const char* col : {"Skill1", "Skill2", "Skill3", "Skill4"}) skills.push_back(CellText(excel.GetExcel_role(id, col)));
    // The leader skill joins the role's four only for a monster flagged as leader with a positive
    // skill id.
    if ((*m)[UserMonster::IsLeader].num() == 1 && (*m)[UserMonster::LeaderSkillID].num() > 0)
      skills.push_back((*m)[UserMonster::LeaderSkillID].text());
    for (const std::string& raw : skills) {
      const std::string t = Trim(raw);
      const double n = ReadNumber(t);
      // An empty cell or "0" is an unused skill slot.
      if (t.empty() || n == 0) continue;
      const auto k = static_cast<int64_t>(n);
      // The first matching kind wins. An awaken skill on a monster with WakeUpLevel below 1 is
      // dropped, as is an id of no known kind.
      if (IsComboSkill(k))
        combos.push_back(t);
      else if (IsLeaderSkillId(k) || IsNormalSkill(k))
        ordinary.push_back(t);
      else if (IsAwakenSkill(k) && (*m)[UserMonster::WakeUpLevel].num() >= 1)
        awaken.push_back(t);
    }
    // Below Max_BreakUp a monster contributes through its skills alone.
    if ((*m)[UserMonster::BreakUp].num() == Max_BreakUp) {
      s.attack += (*m)[UserMonster::Attack].num();
      s.defend += (*m)[UserMonster::Defend].num();
      s.speed += (*m)[UserMonster::Speed].num();
      s.critical += (*m)[UserMonster::Critcal].num();
    }
  }
  // Two members listing the same combo put it in the list twice; this pass keeps the first, so its
  // row is added once.
  std::vector<std::string> distinct;
  for (const std::string& c : combos)
    if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  for (const std::string& c : distinct)
    if (ComboLaunched(excel, squad, owned, c)) AddSkill(excel, c, s);
  for (const std::string& c : ordinary) AddSkill(excel, c, s);
  for (const std::string& c : awaken) AddSkill(excel, c, s);
  return s;
}

}  // namespace game::Squads
