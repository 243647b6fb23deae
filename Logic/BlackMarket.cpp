/*
 * Works out the black market's list and its countdown texts from the values passed in, keeping no
 * state and never reading the clock itself. Date texts become midnights, SectionDay turns the
 * opening midnight into a day number, and Plan uses that number to choose the sections. Plan
 * gathers each section's offers and exchanged ids once, then walks them twice: first for the open
 * offers, then for the sold ones.
 */
#include "Logic/BlackMarket.h"

#include <tuple>

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "host/NumberText.h"

namespace game::Market {

namespace {

// Gives nothing unless all the places exist and hold digits, so a cut-off date is never read as a
// smaller number.
std::optional<int64_t> Digits(std::string_view text, size_t from, size_t count) {
  if (text.size() < from + count) return std::nullopt;
  int64_t v = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

std::optional<host::DateTimeValue> Midnight(std::optional<int64_t> y, std::optional<int64_t> m, std::optional<int64_t> d) {
  if (!y || !m || !d) return std::nullopt;
  return host::DateTimeValue::FromParts(*y, static_cast<int>(*m), static_cast<int>(*d));
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  for (const std::string& s : list)
    if (s == id) return true;
  return false;
}

std::vector<std::string> Offers(std::optional<std::string_view> list) { return FormatTab(list.value_or(""), ';'); }

std::string N(int64_t v) { return host::NumberText(v); }

std::string Text(int64_t d, int64_t h, int64_t m, int64_t s) {
  return "剩余时间 " + N(d) + "天" + " " + N(h) + ":" + N(m) + ":" + N(s);
}

host::TimeSpanValue Span(const host::DateTimeValue& a, const host::DateTimeValue& b) {
  return host::TimeSpanValue(a.Millis() - b.Millis());
}

}  // namespace

std::string_view HeaderName(Section s) {
  switch (s) {
    case Section::SevenDay: return kHeader7Day;
    case Section::WeekA: return kHeaderA;
    case Section::WeekB: return kHeaderB;
    case Section::Daily: return kHeaderDay;
    case Section::Sold: return kHeaderSold;
  }
  return kHeaderDay;
}

// In "2016-03-01" the fields start at places 0, 5 and 8; the separators between them are not
// checked.
std::optional<host::DateTimeValue> OpenDate(std::string_view t) { return Midnight(Digits(t, 0, 4), Digits(t, 5, 2), Digits(t, 8, 2)); }

std::optional<host::DateTimeValue> WeekEnd(std::string_view t) {
  return Midnight(Digits(t, 0, 4), Digits(t, 4, 2), Digits(t, 6, 2));
}

// The opening day is day 1. Opened on March 1, the world is at day 7 until the end of March 7 and
// at day 8 from midnight on.
int64_t SectionDay(const host::DateTimeValue& now, const host::DateTimeValue& openMidnight) {
  return Span(now, openMidnight).Days() + 1;
}

std::vector<Entry> Plan(const ExcelManager& excel, int64_t day, int dayOfMonth, const Exchanged& got) {
  struct Part {
    Section section;
    std::vector<std::string> offers;
    std::vector<std::string> exchanged;
    std::string confId;
    bool listed;  // its header and open offers are shown
    bool sold;    // its exchanged offers go to the sold section
  };
  // Through day 7 the seven-day section replaces the week sets; from day 8 it is gone, sold offers
  // included. Week offers already exchanged appear as sold even in the first week.
  const bool firstWeek = day <= 7;
  std::vector<Part> parts;
  parts.push_back({Section::SevenDay, Offers(excel.GetExcel_Market_7Days_Config(1, "MarketId")),
                   FormatTab(got.day7, ';'), "-1", firstWeek, firstWeek});
  for (auto [sec, rec, list] : {std::tuple{Section::WeekA, &got.shopA, &got.actA},
                                std::tuple{Section::WeekB, &got.shopB, &got.actB}}) {
    if (!*rec) continue;
    parts.push_back({sec, Offers(excel.GetExcel_Market_Week_Config((*rec)->Id, "MarketId")), FormatTab(*list, ';'),
                     (*rec)->Id, !firstWeek, true});
  }
  parts.push_back({Section::Daily, Offers(excel.GetExcel_Market_Day_Config(dayOfMonth, "MarketId")),
                   FormatTab(got.dayly, ';'), "0", true, true});

  std::vector<Entry> out;
  for (const Part& p : parts) {
    if (!p.listed) continue;
    // Added before the offers are looked at, so a section whose offers are all exchanged keeps its
    // header.
    out.push_back({true, p.section, "", "", false});
    for (const std::string& id : p.offers)
      if (!Contains(p.exchanged, id)) out.push_back({false, p.section, id, p.confId, false});
  }
  bool soldHeader = false;
  for (const Part& p : parts) {
    if (!p.sold) continue;
    // Walks the table's offers, not the exchanged ids, so an exchanged id the table no longer
    // lists is not shown.
    for (const std::string& id : p.offers) {
      if (!Contains(p.exchanged, id)) continue;
      if (!soldHeader) out.push_back({true, Section::Sold, "", "", false});
      soldHeader = true;
      out.push_back({false, p.section, id, p.confId, true});
    }
  }
  return out;
}

// Each field is subtracted from its own maximum, so nothing has to be borrowed: 2 days 3:04:05
// after opening gives 4 days 20:55:54.
std::string Countdown7Day(const host::DateTimeValue& now, const host::DateTimeValue& openMidnight) {
  const host::TimeSpanValue s = Span(now, openMidnight);
  return Text(6 - s.Days(), 23 - s.Hours(), 59 - s.Minutes(), 59 - s.Seconds());
}

std::string CountdownWeek(const host::DateTimeValue& now, const host::DateTimeValue& endMidnight) {
  const host::TimeSpanValue s = Span(endMidnight, now);
  return Text(s.Days(), s.Hours(), s.Minutes(), s.Seconds());
}

// The span is less than a day, so the day field is 0; at 18:30:15 the rest reads 5:29:44.
std::string CountdownDaily(const host::DateTimeValue& now) {
  const host::TimeSpanValue s = Span(now, now.Date());
  return Text(0 - s.Days(), 23 - s.Hours(), 59 - s.Minutes(), 59 - s.Seconds());
}

}  // namespace game::Market
