#pragma once
// The rules of the three squads that hold whatever screen shows them: how
// many of the 20 places are open, switching the active squad, the change
// test against a snapshot, the text form sent to the server, reordering, the
// per-species limit, the combo test and the squad's bonus totals.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "host/NumberText.h"

namespace game {

class ExcelManager;

namespace Squads {

inline constexpr int kMaxEmbattleNum = 20;

// A table cell read as a number (0 when missing), as text ("" when missing).
inline double CellNum(const std::optional<std::string_view>& v) { return v ? ReadNumber(*v) : 0; }
inline int64_t CellI64(const std::optional<std::string_view>& v) {
  return host::IntegerOf<int64_t>(CellNum(v)).value_or(0);
}
inline std::string CellText(const std::optional<std::string_view>& v) { return v ? std::string(*v) : std::string(); }

// Open places at the frontier stage code: slot n (1..20) is open when n is
// not above it.
int OpenSlotCount(int64_t frontier);
bool IsOpenGrid(int slot, int64_t frontier);
// The stage that opens the next places, written chapter "-" stage ("312"
// gives "3-2"); "-" when all are open.
std::string OpenGridStr(int64_t frontier);

// The key after ("s3" -> "s1") or before ("s1" -> "s3") the given one.
std::string NextKey(std::string_view key);
std::string PrevKey(std::string_view key);

// Whether a squad differs from its snapshot: another length, or another
// text at some place (the same monsters in another order differ).
bool CompareEmbattle(const ValueList& live, const ValueList& snapshot);
// Whether anything is to be saved: the active key or any of the three squads.
bool Changed(const EmbattleInfo& live, const EmbattleInfo& snapshot);
// "105;98;77"; "" for an empty squad.
std::string EmbattleStr(const ValueList& squad);
// "a;b" split with empty parts dropped (the section entry's form).
ValueList ParseSquad(std::string_view text);

// Takes the entry at index `from` out and puts it at index `to` (0-based);
// indices outside the list change nothing.
bool Move(ValueList& squad, size_t from, size_t to);

// Entries of the squad whose monster has exactly that species id (variants
// count as their own species here).
int CountSpecies(const ValueList& squad, const MonsterMap& owned, int64_t monsterId);
// Whether one more monster of that species may join: fewer than the role's
// `Limite` already stand in the squad. A role without a limit admits none.
bool UnderSpeciesLimit(const ExcelManager& excel, const ValueList& squad, const MonsterMap& owned, int64_t monsterId);

// A squad entry's monster, or null when the entry names none the player owns.
const UserMonster* Owned(const MonsterMap& owned, const Value& entry);

// Whether a combo skill is launched in the squad: every partner the skill's
// `combo` column names stands in it (variants above 11000 counting as the id
// 1000 lower). "0" names nobody who can stand, so such a skill never launches.
bool ComboLaunched(const ExcelManager& excel, const ValueList& squad, const MonsterMap& owned, std::string_view skillId);

// The squad's bonus totals: the break-up bonuses of fully broken monsters and
// the stat additions of its skills (each launched combo skill once), and the
// skills' trigger chances summed into the coverage (at most 100).
struct Summary {
  double attack = 0, defend = 0, speed = 0, critical = 0;
  double probability = 0;  // the raw sum
  double Coverage() const { return probability > 100 ? 100 : probability; }
};
Summary ComputeSummary(const ExcelManager& excel, const ValueList& squad, const MonsterMap& owned);

}  // namespace Squads
}  // namespace game
