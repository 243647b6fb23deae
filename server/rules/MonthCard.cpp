/*
 * Ends a player's card perks by clearing IsVip once the card's last day has passed.
 */
#include "server/rules/MonthCard.h"

#include "server/ServerState.h"
#include "server/StateEdits.h"
#include "server/rules/Times.h"

namespace server {

bool MonthCardHeld(const std::string& card, const std::string& today) {
  auto parts = Split(card, ',');
  // Eight-digit yyyymmdd texts compare in date order, hence the length check; the end day itself
  // still counts.
  return parts.size() >= 2 && parts[1].size() == 8 && parts[1] >= today;
}

bool SettleMonthCard(ServerState& s, int64_t uid, Json& state) {
  if (GameValue(state, kIsVip) == 0) return false;
  const HubProgress* hub = s.Hub().Find(uid);
  // A user without hub progress counts as holding no card.
  if (hub && MonthCardHeld(hub->card, CardDay(s.NowMillis()))) return false;
  SetGameValue(state, kIsVip, 0);
  s.Log("month card of user " + std::to_string(uid) + " has ended; IsVip cleared");
  return true;
}

}  // namespace server
