#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/NumberText.h"

namespace game {

// One entry of a reward shown to the player: an item id (a row of the item
// table) and an amount. Both are kept as the texts the reply or the table gave;
// readers convert.
struct RewardEntry {
  std::string id;
  std::string num;

  RewardEntry() = default;
  RewardEntry(std::string_view itemId, std::string_view amount) : id(itemId), num(amount) {}
  RewardEntry(int64_t itemId, int64_t amount) : id(host::NumberText(itemId)), num(host::NumberText(amount)) {}
};

}  // namespace game
