#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/ServerState.h"

namespace server {

// The achievement counters ("p1" of the hub progress) and the counter lists they are kept in.

// A ";" list of whole numbers as `count` counters (missing or unreadable: 0), and back.
std::vector<int64_t> CounterList(const std::string& list, size_t count);
std::string CounterText(const std::vector<int64_t>& counters);

// Positions (from 1) of the counters in "p1" that the server keeps.
enum AchievementField : size_t { kTowerClimbs = 1, kLadderPlace = 4, kMonstersOwned = 8, kFusions = 13,
                                 kStrengthening = 15, kGalleryLit = 17, kAchievementFields = 17 };
// Brings the user's achievement counters ("p1" of the hub progress) up to
// what the player state of the current section shows, and returns them.
// Counters only rise: a monster fired or fused away leaves what it counted.
std::string AchievementCounters(ServerState& s, int64_t uid);

// Adds to one counter of the user's "p1" (a fusion, for one).
void CountAchievement(ServerState& s, int64_t uid, AchievementField field, int64_t delta);

}  // namespace server
