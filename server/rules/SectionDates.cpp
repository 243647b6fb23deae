/*
 * Looks up a section's opening date in the login reply's section list and derives the transfer
 * rule and day counts from it. Each lookup gets the reply anew, and a missing reply, section or
 * readable date ends as nothing, not as a default date.
 */
#include "server/rules/SectionDates.h"

#include "Logic/BlackMarket.h"
#include "Logic/HubProgress.h"
#include "server/rules/Sections.h"
#include "server/StateEdits.h"

namespace server {

namespace {

constexpr double kFreeDays = 7;  // a transfer is free this long after the opening

}  // namespace

// The opening date of the section the user entered last, from the section list.
std::optional<std::string> SectionDateOf(ServerState& s, int64_t section) {
  ReplyTemplate t;
  std::string error;
  if (s.Files().Get("Login", &t, &error) != ReplyFiles::Status::Found || !t.reply.contains("section") ||
      !t.reply["section"].is_array())
    return std::nullopt;
  for (const Json& sec : t.reply["section"]) {
    auto parts = Split(TextOf(sec), ';');
    // An entry carries its id in the first field and the opening date in the sixth; shorter
    // entries are passed over.
    if (parts.size() >= 6 && ParseSectionId(parts[0]) == section) return parts[5];
  }
  return std::nullopt;
}

std::optional<bool> TransferIsFree(const std::string& sectionDate, int64_t nowMillis) {
  auto opened = host::ParseDateTime(sectionDate, "yyyy-MM-dd HH:mm:ss.f");
  // The exact format is tried first, and the general parser takes texts written otherwise.
  if (!opened) opened = host::ParseDateTimeText(sectionDate);
  if (!opened) return std::nullopt;
  const double days = static_cast<double>(nowMillis - opened->Millis()) / 86400000.0;
  // Exactly 7.0 days is still free, one minute more is not.
  return days <= kFreeDays;
}

std::optional<host::DateTimeValue> OpenDateOf(ServerState& s, int64_t section) {
  auto date = SectionDateOf(s, section);
  if (!date) return std::nullopt;
  return game::Market::OpenDate(*date);
}

std::optional<int64_t> SectionDay(ServerState& s, int64_t section) {
  auto date = SectionDateOf(s, section);
  auto opened = date ? game::SectionOpeningDay(*date) : std::nullopt;
  if (!opened) return std::nullopt;
  return (host::DateTimeValue::FromMillis(s.NowMillis()) - *opened).Days();
}

}  // namespace server
