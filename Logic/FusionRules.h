#pragma once
// The rules fusion and firing share between the screens and the local
// server: the recipe search over the fusion table, the experience a consumed
// monster gives back, and what makes a monster untouched.
#include <cstdint>
#include <unordered_map>

namespace game {

class ExcelManager;
class GameDataManager;
class Value;
class Runtime;
struct UserMonster;

// Share of a consumed monster's cumulative experience that returns to the
// player's pool; never rounded.
inline constexpr double kRebateExp = 0.8;

// A recipe search's outcome: the shown result, its soul-stone cost and the
// recipe id; id -1 (with the main monster as the result and cost 0) when no
// recipe fits.
struct RecipeFound {
  int64_t preview = 0;
  double cost = 0;
  int64_t id = -1;
  bool Found() const { return id != -1; }
};

// The fusion table indexed once by (main ingredient, vice ingredient), each
// pair keeping its lowest recipe id, so a search is four look-ups instead of
// four scans of the table.
class FusionRecipes {
 public:
  explicit FusionRecipes(Runtime& rt);
  explicit FusionRecipes(const ExcelManager& excel);

  // Four passes, exact ids before categories: (a, b), (a, cb), (ca, b),
  // (ca, cb); the first pass that finds a recipe decides, and within a pass
  // the lowest id wins. The main monster is matched only against the main
  // ingredient, the vice only against the vice one.
  RecipeFound Search(int64_t a, int64_t b, int64_t ca, int64_t cb) const;
  // The same for two monster ids, their categories read from the role table.
  RecipeFound SearchMonsters(int64_t a, int64_t b) const;

 private:
  struct Entry {
    int64_t id, preview;
    double cost;
  };
  void Build() const;
  const ExcelManager* excel_;
  mutable bool built_ = false;
  mutable std::unordered_map<uint64_t, Entry> first_;
  mutable std::unordered_map<int64_t, int64_t> category_;
};

// ExpSum of the level-up table for the monster's class and level; 0 without a row.
double ExpSumOf(const ExcelManager& excel, const UserMonster& m);
// What consuming the monster gives back: kRebateExp x its ExpSum.
double RebateOf(const ExcelManager& excel, const UserMonster& m);
// A monster a fusion or firing consumed leaves the roster list, the map and
// every squad: no squad goes on naming a UCID the roster lacks.
void DelConsumedMonster(GameDataManager& data, int64_t ucid);
// Level 1, class 1, not awakened, break-up 1, strengthen 0 (compared as numbers).
bool IsPristine(const UserMonster& m);

}  // namespace game
