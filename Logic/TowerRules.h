#pragma once
// The demon tower's record and the rules the tower screen and the local
// server share: the 19-field record, the card kinds, the stamina cost of an
// explore, and the one-second steps of the screen's three clocks (stamina,
// devil event, soul collection).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Common/define.h"
#include "Logic/FuncScript.h"
#include "Logic/PlayerRecords.h"

namespace game {

class ExcelManager;

// The tower record: "tower" of TowerIn, "climb" of TowerExplore.
struct TowerInfo : FieldRecord<TowerStruct::kFields> {
  enum : size_t {
    userID, fiendLv, fiendNum, maxFloor, currentFloor, achieveFloor, progress, redSoul, purpleSoul, greenSoul,
    yellowSoul, diamondSoul, titanSoul, collectSoul, collectStart, eventID, eventTimeStart, soulSpeeder,
    ClimbTowerVoucher,
  };
};

// Parses the record text: empty fields are dropped, fields stay text.
std::shared_ptr<TowerInfo> GetTowerInfo(std::string_view text);
// The record as the server sends it: every field present, "0" for an absent one.
std::string TowerInfoText(const TowerInfo& t);

// Card kinds of the tower screen (also the card positions, kinds 8 and 9 sharing position 8).
namespace TowerCard {
inline constexpr int FIENDEVENT = 1;
inline constexpr int REDSOULEVENT = 2;
inline constexpr int PURPLESOULEVNET = 3;
inline constexpr int GTEENSOULEVENT = 4;
inline constexpr int YELLOWSOULEVENT = 5;
inline constexpr int DIAMONDSOULEVENT = 6;
inline constexpr int TITANSOULEVENT = 7;
inline constexpr int DEVILDEKARONEVENT = 8;
inline constexpr int DEVILDEXCHANGEEVENT = 9;
}  // namespace TowerCard

inline constexpr int MaxEventNum = 8;
inline constexpr int64_t ADDVITTIME = 60;     // seconds per stamina point
inline constexpr int64_t EVENTENDTIME = 7200;  // seconds a devil event lasts

// The record field counting the deposits of soul kind 2 to 7; nothing for another kind.
std::optional<size_t> SoulField(int kind);
// The first tower event entry, in kind order, whose item is the id; null for none.
const FuncScript::TowerEventInfo* GetEventByItem(int64_t itemId);
// The card kind of a devil event id: 9 for a contract (above 10000), else 8.
int DevilKind(int64_t eventId);
// A devil challenge id (a row of the tower fight table).
inline bool IsDevilChallenge(int64_t eventId) { return eventId >= 1 && eventId <= 199; }
inline bool IsDevilContract(int64_t eventId) { return eventId > 10000; }
// Soul stones of a devil contract for the monster: the ExchangeSoul of the
// first floor, in Id order, whose ExchangeMonster is that one id; nothing
// when no floor lists it alone.
std::optional<int64_t> ContractPrice(const ExcelManager& tables, int64_t monsterId);
// Stamina an explore costs: one plus one per fiend phantom present, ten times that for a ten-explore.
inline int64_t ExploreCost(int64_t fiendNum, bool ten) { return (ten ? 10 : 1) * (fiendNum + 1); }
// Tower stones 4001 to 4005, the only finds a single explore adds to the items.
inline bool IsTowerStone(int64_t id) { return id >= 4001 && id <= 4005; }

// One tick of the stamina clock. Without a limit, or at or above it, nothing
// moves and no countdown is shown.
struct StaminaTick {
  int64_t curVit = 0;
  int64_t vitTime = 0;
  std::optional<int64_t> shown;  // seconds written to the countdown
  bool gained = false;
};
StaminaTick StepStamina(int64_t curVit, int64_t vitTime, std::optional<int64_t> limit);

// One tick of the devil event clock; runs only while an event is present.
struct EventTick {
  int64_t eventTime = 0;
  bool expired = false;          // the event has run out: eventID and the clock go to 0
  std::optional<int64_t> shown;  // seconds left written to the card
};
EventTick StepEvent(int64_t eventId, int64_t eventTime);

// One tick of the soul collection clock for a collection of the given
// minutes; the seconds left are never below 0 and the count has no ceiling.
struct SoulTick {
  int64_t soulTime = 0;
  std::optional<int64_t> shown;
};
SoulTick StepSoul(int64_t collectSoul, int64_t soulTime, std::optional<int64_t> collectionMinutes);

}  // namespace game
