#pragma once
#include <cstdint>
#include <string>

#include "server/GameServer.h"

namespace server {

// The order server of real-money purchases, the month card's daily claim (the
// first-charge reward is claimed as an activity, server/ActivityHandlers.h):
//  GetOrder     chgConfID, partnerID, userID, channel, warID -> 200 with key
//               (the order id), amount (the price in yuan), url; 801 unknown
//               user, no section entered or no such pack
//  Refund       userID, orderID, partnerID, channel -> 200 and chgConfID once
//               the channel has reported the payment (the pack granted, the
//               order fulfilled and off the pending lists); 844 unknown order,
//               845 payment not reported yet, 846 already fulfilled, 847 an
//               order of another partner or channel, 848 the amount paid is
//               not the order's
//  GetMonthCard userID -> 200 and the day's reward; 801 no card held,
//               10027 already claimed today
// Orders live in the player's state of the section (created, paid,
// mismatched, fulfilled); paid ones wait in "orderID" / "chgConfID", which
// EnterSection hands out so that the client claims them.
void RegisterPurchaseHandlers(GameServer& server);

// The channel's report that an order was paid: its order key, the amount
// paid and the extra text the client handed to the channel ("s" section ","
// user id "," order key). A created order becomes paid (or mismatched when
// the amount differs); false when no such order of that user and section
// waits for payment. Only the client's sandbox channel calls it.
bool ReportPayment(GameServer& server, const std::string& orderKey, const std::string& amount,
                   const std::string& ext);

}  // namespace server
