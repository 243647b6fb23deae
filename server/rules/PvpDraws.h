#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/loop/RandomSource.h"

namespace game {
class ExcelManager;
}

namespace server {

// The draws of the ladder and the arena, each entry of its list as likely.

// Heads of the generated opponents: monsters of the first chapters.
inline constexpr int64_t kStandInHeads[] = {10001, 10002, 10003, 10004, 10005, 10006,
                                            10007, 10008, 10009, 10010, 10011, 10012};
int64_t StandInHead(host::RandomSource& random);

// Up to `count` distinct entries of the list, in the order drawn.
std::vector<int64_t> DrawDistinct(std::vector<int64_t> list, size_t count, host::RandomSource& random);

// The winning-streak reward for that many wins: one entry of its pool
// (Excel_Pvp_Libraryinfo "Reward" and "RewardNum"), as (item id, count);
// nothing when the table has no pool for it.
std::optional<std::pair<std::string, std::string>> DrawStreakReward(const game::ExcelManager& tables, int64_t wins,
                                                                    host::RandomSource& random);

}  // namespace server
