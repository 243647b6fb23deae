#pragma once
// The month card: held from the day it is bought through its last day
// (server days, yyyymmdd of the server's clock), kept in the player's hub
// progress as "start,end,lastClaim". The player record's IsVip says whether
// a card is held; the perks (shorter idle intervals, more arena challenges
// after a paid refresh) read IsVip, so it must end with the card.
#include <cstdint>
#include <string>

#include "server/ReplyFiles.h"

namespace server {

class ServerState;

// The days a bought card lasts, the day of purchase included.
inline constexpr int kMonthCardDays = 30;

// Whether the card record is held on `today` (up to and including its end).
bool MonthCardHeld(const std::string& card, const std::string& today);
// Clears the record's IsVip when the user holds no card on the server's day
// (the next request that reads IsVip calls this first); true when it did.
bool SettleMonthCard(ServerState& s, int64_t uid, Json& state);

}  // namespace server
