#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "server/ServerState.h"

namespace game {
class ExcelManager;
}

namespace server {

// The activity counters ("act" of the hub progress) and the charge amounts
// the charge activities count, on the server's clock.

// Brings the counters "ActivityIn" answers up to date for the user's role in
// the section he entered last: a new login day, the owned monsters by
// quality, a new day or a new charge activity starting the charge amounts
// and their claimed lists over.
void RefreshActivity(ServerState& s, int64_t uid, HubProgress& hub);

// A fulfilled purchase of that pack: its price counts toward today's charge
// and toward the cumulative charge activity running now.
void NoteCharge(ServerState& s, HubProgress& hub, const std::string& pack);

// The charge activity of that type running now (its row key), or "".
std::string RunningCharge(const game::ExcelManager& t, std::string_view typeId, int64_t millis);

}  // namespace server
