/*
 * Makes the random choices for ladder and arena opponents and streak rewards, taking all
 * randomness from the source passed in.
 */
#include "server/rules/PvpDraws.h"

#include <algorithm>

#include "Logic/ExcelManager.h"
#include "server/StateEdits.h"
#include "server/rules/Draws.h"

namespace server {

int64_t StandInHead(host::RandomSource& random) { return PickFrom(kStandInHeads, random); }

std::vector<int64_t> DrawDistinct(std::vector<int64_t> list, size_t count, host::RandomSource& random) {
  std::vector<int64_t> out;
  while (out.size() < count && !list.empty()) {
    const size_t i = PickIndex(list.size(), random);
    out.push_back(list[i]);
    // Removing the drawn position prevents repeats, but a value listed twice can still come out
    // twice. Asking for 5 from a list of 3 returns 3.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return out;
}

std::optional<std::pair<std::string, std::string>> DrawStreakReward(const game::ExcelManager& tables, int64_t wins,
                                                                    host::RandomSource& random) {
  const auto ids = Split(std::string(tables.GetExcel_Pvp_Libraryinfo(wins, "Reward").value_or("")), ';');
  const auto nums = Split(std::string(tables.GetExcel_Pvp_Libraryinfo(wins, "RewardNum").value_or("")), ';');
  // Ids and counts pair by position, so with 4 ids and 3 counts only the first 3 can be drawn.
  const size_t n = std::min(ids.size(), nums.size());
  if (n == 0) return std::nullopt;
  const size_t pick = PickIndex(n, random);
  return std::make_pair(ids[pick], nums[pick]);
}

}  // namespace server
