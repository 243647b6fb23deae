#pragma once
// The rules of the idle adventure that read only records and table values:
// which stages of a chapter are cleared, which one is the frontier, the stage
// code of a chapter, difficulty and section, the boss countdown and the drop
// counter. The idle screen, its windows and the tests share them.
#include <cstdint>
#include <optional>
#include <string>

#include "Logic/PlayerRecords.h"

namespace game {

// "324" from chapter 3, difficulty 2, section 4; "1011" from 10, 1, 1.
std::string ComboLevelInfo(int64_t chapter, int64_t difficulty, int64_t section);

// The chapter entry of chapter c (entry c of the list); null when there is none.
const ChapterEntry* ChapterEntryOf(const ChapterList& chapters, int64_t c);

// Stage (c, d, s) fully beaten.
bool CurLevelIsOpen(const ChapterList& chapters, int64_t c, int64_t d, int64_t s);
// Difficulty d of chapter c fully beaten.
bool CurDiffIsOpen(const ChapterList& chapters, int64_t c, int64_t d);
// The frontier text of difficulty d: the last entry's Easy for d = 1, the
// effective chapter's NormalAndHard for d = 2 or 3; "" when missing.
std::string GetLastSectionDiff(const ChapterList& chapters, int64_t effectiveChapter, int64_t d);
// Stage (c, d, s) is the one to beat next in its track.
bool IsFrontier(const ChapterList& chapters, int64_t c, int64_t d, int64_t s);
// The chapter part of the frontier stage code (the last entry's Easy); 0 without entries.
int64_t FrontierChapter(const ChapterList& chapters);
// The chapter part of a saved MaxIdleSection; 0 when absent or blank.
int64_t SavedChapter(const std::optional<std::string>& saved);

// The drop counter of a stage.
struct DropCount {
  int64_t n = 0;           // drops piled up (not capped)
  double interval = 0;     // the interval in progress
  double into = 0;         // time into it
  std::string label;       // "n/L", capped at L
  std::string countdown;   // time to the next drop, "0:00:00" at the cap
};
// ftime, ItemFreq: the stage's columns; vip: a month card is held; isFirst:
// the idle point's IsFirst as a number; cap: GuaJiLimit.
DropCount CountDrops(double ftime, double itemFreq, bool vip, double rewardRun, double isFirst, int64_t cap);

// The text without any "[b]" and "[-]" (labels read back as numbers).
std::string StripBold(std::string_view text);

// Seconds shown for a duration, whole seconds (fractions from a month card's
// interval are cut).
std::string Duration(double seconds);

}  // namespace game
