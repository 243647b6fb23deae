#pragma once
// The black market's rules apart from its widgets: which sections are on
// sale on a given day of the game world, which offers of each are still
// open and which are sold, and the countdown texts of the section headers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/native/DateTime.h"

namespace game {

class ExcelManager;

namespace Market {

// A week set the server announces ("exA" / "exB"); only Id and End are read.
struct WeekRecord {
  std::string Id, Type, Lib, Start, End;
};

// What the market's first reply says: the offers already exchanged per
// section (";" lists) and the week sets in force.
struct Exchanged {
  std::string dayly, actA, actB, day7;
  std::optional<WeekRecord> shopA, shopB;
};

enum class Section { SevenDay, WeekA, WeekB, Daily, Sold };

// One element of the list, top to bottom: a header or an offer row.
struct Entry {
  bool header = false;
  Section section = Section::Daily;  // a header's section (Sold: "已完成兑换:")
  std::string offerId;               // rows
  std::string confId;                // rows: -1 seven-day, the week's Id, 0 daily
  bool sold = false;                 // rows
};

// Header object names.
inline constexpr std::string_view kHeader7Day = "Item_showtime_7Day";
inline constexpr std::string_view kHeaderA = "Item_showtime_Ashop";
inline constexpr std::string_view kHeaderB = "Item_showtime_Bshop";
inline constexpr std::string_view kHeaderDay = "Item_showtime_Dayshop";
inline constexpr std::string_view kHeaderSold = "Item_showtime_Got";
inline constexpr std::string_view kSoldCaption = "已完成兑换:";
std::string_view HeaderName(Section s);

// Midnight of a game world's opening date ("2016-03-01 00:00:00.0": the
// year, month and day at fixed places); nothing when unreadable.
std::optional<host::DateTimeValue> OpenDate(std::string_view sectionDate);
// Midnight of a week set's end ("20160523"); nothing when unreadable.
std::optional<host::DateTimeValue> WeekEnd(std::string_view yyyymmdd);
// The game world's day: whole days since the opening midnight, plus 1.
int64_t SectionDay(const host::DateTimeValue& now, const host::DateTimeValue& openMidnight);

// The whole list for day `day` of the world and the server date's day of the
// month, in the order it is stacked. Offer ids are taken as the tables list
// them (a missing offer row is the builder's business).
std::vector<Entry> Plan(const ExcelManager& excel, int64_t day, int dayOfMonth, const Exchanged& got);

// The countdown of a header at `now`. Seven-day: to the end of day 7 (below
// zero past it); week: to the set's end; daily: to midnight.
std::string Countdown7Day(const host::DateTimeValue& now, const host::DateTimeValue& openMidnight);
std::string CountdownWeek(const host::DateTimeValue& now, const host::DateTimeValue& endMidnight);
std::string CountdownDaily(const host::DateTimeValue& now);

}  // namespace Market
}  // namespace game
