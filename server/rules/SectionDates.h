#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/native/DateTime.h"
#include "server/ServerState.h"

namespace server {

// A section's opening date and the rules that count from it.

// The opening date text of a section, from the section list of the login reply.
std::optional<std::string> SectionDateOf(ServerState& s, int64_t section);

// Whether a transfer is free: now at most 7 days (fractions count) after the
// section's opening, or before it. Nothing when the opening date is unreadable.
std::optional<bool> TransferIsFree(const std::string& sectionDate, int64_t nowMillis);
// Days from the section's opening to now (the server's clock); nothing when
// the opening is unknown.
std::optional<int64_t> SectionDay(ServerState& s, int64_t section);
// The opening date of the section as the black market counts from it.
std::optional<host::DateTimeValue> OpenDateOf(ServerState& s, int64_t section);

}  // namespace server
