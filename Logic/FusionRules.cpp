/*
 * Finds the recipe two monsters fuse by and settles what happens when a monster is consumed. The
 * first search indexes the fusion table into a hash map, and later searches reuse that map along
 * with a second cache of monster categories. Both caches fill behind const methods and are not
 * refreshed afterwards, so table rows that change later go unseen. The free functions keep no
 * state: they work on the records and the manager passed in.
 */
#include "Logic/FusionRules.h"

#include <cmath>
#include <string>

#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/PlayerRecords.h"
#include "Logic/Runtime.h"
#include "host/NumberText.h"

namespace game {

namespace {

// Ingredient codes are whole numbers; anything else never matches.
bool WholeCode(double v, int64_t* out) {
  const auto whole = host::IntegerOf<int64_t>(v);
  // The cap keeps codes inside the 32 bits PairKey leaves for each: 4e9 lies below 4294967296, so
  // two different non-negative codes never share a key.
  if (!whole || v != std::floor(v) || std::fabs(v) > 4e9) return false;
  *out = *whole;
  return true;
}

uint64_t PairKey(int64_t major, int64_t minor) {
  // Major 2 and minor 3 give 0x200000003. The inner 32-bit casts stop a negative minor from
  // spreading its sign bits over the major half.
  return (static_cast<uint64_t>(static_cast<uint32_t>(major)) << 32) | static_cast<uint32_t>(minor);
}

}  // namespace

FusionRecipes::FusionRecipes(Runtime& rt) : excel_(&rt.Excel()) {}
FusionRecipes::FusionRecipes(const ExcelManager& excel) : excel_(&excel) {}

void FusionRecipes::Build() const {
  built_ = true;
  first_.clear();
  category_.clear();
  // Ascending ids: the first row of a pair is its lowest id.
  for (const ExcelRow* r : excel_->GetExcel_SacrificeList()) {
    if (!r) continue;
    int64_t major = 0, minor = 0, id = 0, preview = 0;
    if (!WholeCode(r->Number("MajorMonster"), &major) || !WholeCode(r->Number("MinorMonster"), &minor) ||
        !WholeCode(r->Number("Id"), &id) || !r->Get("MajorMonster") || !r->Get("MinorMonster"))
      continue;
    // A Preview that is not a whole number leaves 0, and the recipe still counts as found.
    WholeCode(r->Number("Preview"), &preview);
    first_.try_emplace(PairKey(major, minor), Entry{id, preview, r->Number("Cost")});
  }
}

RecipeFound FusionRecipes::Search(int64_t a, int64_t b, int64_t ca, int64_t cb) const {
  if (!built_) Build();
  const uint64_t passes[4] = {PairKey(a, b), PairKey(a, cb), PairKey(ca, b), PairKey(ca, cb)};
  for (uint64_t key : passes) {
    auto it = first_.find(key);
    if (it != first_.end()) return RecipeFound{it->second.preview, it->second.cost, it->second.id};
  }
  return RecipeFound{a, 0, -1};
}

RecipeFound FusionRecipes::SearchMonsters(int64_t a, int64_t b) const {
  auto categoryOf = [&](int64_t id) {
    auto it = category_.find(id);
    if (it != category_.end()) return it->second;
    int64_t c = 0;
    const auto v = excel_->GetExcel_role(id, "Category");
    if (!v || !WholeCode(ReadNumber(*v), &c)) c = 0;
    // A missing or unreadable category is cached as 0 too, so the role table is asked once per
    // monster id.
    category_.emplace(id, c);
    return c;
  };
  return Search(a, b, categoryOf(a), categoryOf(b));
}

double ExpSumOf(const ExcelManager& excel, const UserMonster& m) {
  const auto v = excel.GetExcel_LevelUp(m[UserMonster::MonsterClass].num(), m[UserMonster::MonsterLevel].num(), "ExpSum");
  return v ? ReadNumber(*v) : 0;
}

double RebateOf(const ExcelManager& excel, const UserMonster& m) { return ExpSumOf(excel, m) * kRebateExp; }

void DelConsumedMonster(GameDataManager& data, int64_t ucid) {
  data.DelMonsterByUcid(Value(ucid));
  // Entries are erased rather than set to "0", so the monsters behind the consumed one move up a
  // place.
  if (auto e = data.Embattle())
    for (ValueList* squad : {&e->s1, &e->s2, &e->s3})
      std::erase_if(*squad, [&](const Value& u) { return u.NumEquals(Value(ucid)); });
}

bool IsPristine(const UserMonster& m) {
  return m[UserMonster::MonsterLevel].num() == 1 && m[UserMonster::MonsterClass].num() == 1 &&
         m[UserMonster::WakeUpLevel].num() == 0 && m[UserMonster::BreakUp].num() == 1 &&
         m[UserMonster::StrongLevel].num() == 0;
}

}  // namespace game
