#pragma once
// The player's progress records that the hub, the event screens and the
// settings window read from the server: the activity record ("ActivityIn",
// with its counters and month-card dates) and the achievement record
// ("AchieveIn"), their readers, and the rules that turn them into the hub's
// red points. Everything here is pure: the rules take the records, the
// tables and the server time, so any screen can reuse them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/native/DateTime.h"
#include "host/native/JsonNode.h"

namespace host {
class KoJsonManager;
class Log;
}  // namespace host

namespace game {

class ExcelManager;
class ExcelRow;

// "act": eight whole numbers separated by ";" (empty fields dropped). A
// position the text does not reach, or that is not a whole number, is
// unknown: an unknown counter reaches no threshold.
struct ActivityCounters {
  static constexpr size_t kCount = 8;
  // Activity type of each position, in order.
  static constexpr std::array<int, kCount> kTypes = {1, 4, 5, 12, 13, 14, 2, 16};

  std::array<std::optional<int64_t>, kCount> values{};

  static ActivityCounters Parse(std::string_view text);
  // The counter of an activity type that has a position; nothing for the
  // others (their counters come from elsewhere: see ActivityCounter below).
  std::optional<int64_t> OfType(int activityType) const;
};

// "card": start, end and last claim, each yyyymmdd, separated by ",". The
// last claim is "0" when the card's diamonds were never claimed.
struct MonthCardDates {
  std::optional<host::DateTimeValue> start, end;
  // Nothing when the field is absent or unreadable; 1 January 1900 for "0".
  std::optional<host::DateTimeValue> lastClaim;
  bool valid = false;  // start and end both readable

  static MonthCardDates Parse(std::string_view text);
};

// "sign" cut into its parts by character position (1-4, 5-6, 7-8, 9-10,
// 11-12, 13-14). A short text gives empty trailing parts.
struct SignParts {
  std::string year, month, day, hour, minute, second;

  static SignParts Cut(std::string_view sign);
  // The date and hour as numbers; nothing unless year, month, day and hour are
  // all plain digits and form a real date and hour.
  struct Stamp {
    int64_t year;
    int month, day, hour;
  };
  std::optional<Stamp> Read() const;
};

// The activity record, every member as the text the reply holds ("" when absent).
struct ActivityIn {
  std::string result, sign, constant, week, day7, act, pvp, card, dayCharge, otherCharge, dayAmount, otherAmount;

  // Reads the members of a reply's root object.
  static ActivityIn Read(const host::KoJsonManager& json, const host::JsonNode& root);
  ActivityCounters Counters() const { return ActivityCounters::Parse(act); }
  MonthCardDates Card() const { return MonthCardDates::Parse(card); }
  // The ladder place as a counter: -1 or less (no place) counts as 0;
  // unreadable text is unknown.
  std::optional<int64_t> PvpPlace() const;
  // Claimed when the id stands in "constant", "week" or "day7" (texts compared).
  bool ActivityClaimed(std::string_view id) const;
  // Claimed when the id stands in "dayCharge" or "otherCharge".
  bool ChargeClaimed(std::string_view id) const;
};

// The achievement record.
struct AchieveIn {
  std::string result, p1, hp, reward;

  static AchieveIn Read(const host::KoJsonManager& json, const host::JsonNode& root);
  // The counter of a task type kept in "p1" (types 1, 4, 9, 14, 11, 12 at
  // positions 1, 4, 8, 13, 15, 17); nothing for a type without a position or a
  // position "p1" does not reach (or that is not a whole number).
  std::optional<int64_t> CounterOf(int taskType) const;
  static std::optional<size_t> PositionOf(int taskType);
  bool Claimed(std::string_view achievementId) const;
};

// True when the text, split on ";" with empty fields dropped, holds the item.
bool ListHas(std::string_view list, std::string_view item);

// ---- the red-point rules ----

// Sign-in: lit when now's date is later than the sign-in date, or the same
// date with now's hour in a later slot (0-11, 12-17, 18-23). A sign-in time
// that cannot be read counts as no sign-in on record: the point is lit.
bool SignInDue(const SignParts& sign, const host::DateTimeValue& now);
int HourSlot(int hour);
// The reward slot a sign-in now earns: 1 for the first sign of a later date
// (whatever the hour), 2 or 3 for the afternoon or evening period of the same
// date when the last sign came before it, 0 when none is open (the same
// period, a same-day morning, or a date before the last sign). Nothing when
// the sign-in time cannot be read.
std::optional<int> SignSlot(const SignParts& sign, const host::DateTimeValue& now);

// What the activity rules need besides the record.
struct ActivityContext {
  host::DateTimeValue now;
  // Midnight of the section's opening day; nothing when it cannot be read
  // (seven-day activities are then passed over).
  std::optional<host::DateTimeValue> sectionOpened;
  int64_t battlePower = 0;  // activity type 10
  int64_t frontier = 0;     // activity type 11
};

// The counter of any activity type: the record's positions, "pvp" for 9, the
// squad's battle power for 10, the frontier for 11, 0 for the rest.
std::optional<int64_t> ActivityCounter(const ActivityIn& rec, const ActivityContext& ctx, int activityType);

// A charge activity row runs from 00:00 of its StartDate to 00:00 of its
// EndDate, the same period the activities screen shows it for (the red point
// must not go out on the last day while the tab still offers its rewards); a
// row whose dates cannot be read does not run.
bool ChargeRunning(const ExcelRow& conf, const host::DateTimeValue& now);
// The charge rule of a type text ("1" daily amount, "2" cumulative, "9" never).
bool ChargeRuleHolds(const ExcelManager& excel, const ActivityIn& rec, std::string_view typeId);
// The activity rule of an activity type text ("9" never holds).
bool ActivityRuleHolds(const ExcelManager& excel, const ActivityIn& rec, const ActivityContext& ctx,
                       std::string_view activityType);
// The whole activity point: a running charge activity or an activity type
// (seven-day types only up to day 7 after the opening day) with a reached,
// unclaimed reward row.
bool ActivityPointLit(const ExcelManager& excel, const ActivityIn& rec, const ActivityContext& ctx);

// The achievement point: some task type's first unclaimed row is reached
// (type 4, a ladder place: a place other than 0 at or better than the row's
// GetNum). leaderStrong is the leader monster's StrongLevel (task type 18).
bool AchievementPointLit(const ExcelManager& excel, const AchieveIn& rec, std::optional<int64_t> leaderStrong);
// A task type's progress: its "p1" counter, the leader's StrongLevel for 18,
// 0 for a type without a counter; nothing when the counter is unknown.
std::optional<int64_t> AchievementProgress(const AchieveIn& rec, int taskType, std::optional<int64_t> leaderStrong);
// Whether progress reaches a tier's GetNum: a ladder place (type 4) when it is
// a place (not 0) at or better than the threshold, any other type when it is at
// or above it. Unknown progress or an unreadable threshold reaches nothing.
bool AchievementReached(int taskType, std::optional<int64_t> progress, std::string_view getNum);
// The first tier of a task type not in the claimed list, or null when every
// tier is claimed (the tiers in ascending Id).
const ExcelRow* AchievementCurrentTier(const ExcelManager& excel, const AchieveIn& rec, std::string_view taskType);

// Midnight of the section's opening day from its SectionDate text (year,
// month and day at characters 1-4, 6-7 and 9-10).
std::optional<host::DateTimeValue> SectionOpeningDay(std::string_view sectionDate);

}  // namespace game
