#pragma once
// The rules the growth screens share: the costs a table row names, the
// experience of several levels at once, the quick level-up offer, and the
// check of a cost row against what the player holds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "host/native/JsonNode.h"

namespace host {
class Log;
}

namespace game {

class BoundReply;
class ExcelManager;
class GameDataManager;
class Runtime;

namespace Growth {

// The level cap within every class and the most levels the quick button offers.
inline constexpr int64_t kLevelCap = 30;
inline constexpr int64_t kMaxQuickLevels = 10;
// Break-up: five magic crystals a step.
inline constexpr int64_t kBreakUpNeedNum = 5;
// Wake-up: its costs in order and the strengthen level it needs.
inline constexpr int64_t kWakeUpNeedItem[5] = {200, 4014, 4015, 4016, 4017};
inline constexpr int64_t kWakeUpNeedNum[5] = {95000000, 6, 6, 6, 6};
inline constexpr int64_t kWakeUpLv = 20;

// A table cell's text; "" for a missing row or column.
std::string TextOf(std::optional<std::string_view> v);

// The owned monster of that UCID; null when the player has none.
MonsterPtr Owned(const GameDataManager& data, int64_t ucid);

// Writes a whole number into a field of the record.
void SetField(UserMonster& m, size_t field, int64_t value);

// Whether a reply still meets the copy its request was sent from: the
// monster's record is the very one the request named. After the player state
// was loaded again (a new entry) the loaded state already holds what the
// server did, so such a reply changes nothing (one log line).
bool SameCopy(const GameDataManager& data, host::Log& log, int64_t ucid, const MonsterPtr& sent,
              std::string_view function);
// The first steps of a growth reply: the expected message id, a JSON object,
// the monster's record still the one sent (SameCopy), then "200"; a refusal
// shows its tip while the sender is alive. The object only for a "200".
std::optional<host::JsonNode> AcceptedReply(Runtime& rt, const BoundReply& r, std::string_view messageId,
                                            int64_t ucid, const MonsterPtr& sent, std::string_view function);

// A cost row: item ids and their counts as the table writes them (";" lists,
// empty fields dropped). A count may be missing or not a number.
struct CostList {
  std::vector<std::string> ids;
  std::vector<std::string> counts;
};
CostList Costs(std::optional<std::string_view> ids, std::optional<std::string_view> counts);
// The strengthen row of a level, the leader's row, the class-up row of a class.
CostList StrongCosts(const ExcelManager& excel, int64_t level);
CostList LeaderCosts(const ExcelManager& excel, int64_t level);
CostList ClassUpCosts(const ExcelManager& excel, int64_t cls);
// The count of entry i as a number; nothing when it is missing or not a number.
std::optional<double> CountAt(const CostList& c, size_t i);
// The count paired with the first entry whose id is itemId; 0 when none.
double CostOf(const CostList& c, int64_t itemId);

// Experience from level to level + 1 within a class (0 at the cap or without a row).
double ExpCost(const ExcelManager& excel, int64_t cls, int64_t level);
// Experience of n levels from level on (level .. level + n - 1).
double ExpCostOf(const ExcelManager& excel, int64_t cls, int64_t level, int64_t n);

// What the quick button offers from level L with exp experience: N levels
// (0 to 10, never past the cap) for total experience.
struct QuickOffer {
  int64_t levels = 0;
  double total = 0;
};
QuickOffer MaxUp(const ExcelManager& excel, int64_t cls, int64_t level, double exp);

// A cost row checked against the player's items (GetGameItem for every id).
struct CostCheck {
  enum Kind { Ok, BadRow, Short } kind = Ok;
  std::string id;  // the item that is short (Short)
};
CostCheck CheckItems(const GameDataManager& data, const CostList& c);
// Takes every item of the row from the client's copy, each reported with the reason.
void SpendItems(GameDataManager& data, const CostList& c, std::string_view reason);

}  // namespace Growth
}  // namespace game
