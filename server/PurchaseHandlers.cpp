/*
 * Sells charge packs through orders kept inside the player state, and pays out the month card's
 * daily reward. GetOrder opens an order at the table's price, ReportPayment marks it paid or
 * mismatched when the payment report arrives, and Refund grants the pack of a paid order and
 * closes it. The order's status is what links these steps and keeps a pack from being granted
 * twice. Paid orders waiting for their grant are also listed in the state's "orderID" and
 * "chgConfID". Card dates live in the user's hub progress, while the card flag and hero limit live
 * in the player state.
 */
#include "server/PurchaseHandlers.h"

#include <algorithm>

#include "Common/define.h"
#include "Logic/ExcelManager.h"
#include "host/native/DateTime.h"
#include "server/StateEdits.h"
#include "server/Vocabulary.h"
#include "server/rules/Times.h"
#include "server/rules/Activity.h"
#include "server/rules/Grants.h"
#include "server/rules/MonthCard.h"

namespace server {

namespace {

// Player record fields this file writes besides the resources of StateEdits.h.
// The monster-limit raise of the month card, once per card held.
constexpr double kMonthCardHeroLimit = 50;
// Compared by its number in GrantPack, to tell the card from the packs that give diamonds alone.
constexpr const char* kMonthCardPack = "1";

// The server's own bookkeeping inside a player state: EnterSection leaves
// keys beginning with "_" out of its reply.
constexpr const char* kOrders = "_orders";
constexpr const char* kOrderSeq = "_orderSeq";
// Order ids: the user id times this plus a count per state.
constexpr int64_t kOrdersPerUser = 1'000'000;

// An order starts as created and becomes paid or mismatch by the payment report; only a paid one
// goes on to fulfilled. These texts are saved with the state, so changing one would strand the
// orders already stored.
constexpr const char* kCreated = "created";
constexpr const char* kPaid = "paid";
constexpr const char* kMismatch = "mismatch";
constexpr const char* kFulfilled = "fulfilled";

// Result codes of the order server.
constexpr const char* kNoSuchOrder = "844";
// Answered while no payment report has arrived, so the same order can be asked for again later.
constexpr const char* kOrderProcessing = "845";
constexpr const char* kOrderDone = "846";
constexpr const char* kOrderInvalid = "847";
constexpr const char* kAmountMismatch = "848";
constexpr const char* kMonthCardClaimed = "10027";

Reply Ok(ServerState& s, const std::string& function, Json body) {
  Json out = Json::object();
  out["result"] = kResultOk;
  // The body is copied after the result code, so a "result" key in it would replace the 200.
  for (auto it = body.begin(); it != body.end(); ++it) out[it.key()] = it.value();
  return Reply{s.IdFor(function), out.dump()};
}

bool InList(const std::string& list, char sep, const std::string& id) {
  const double n = Number(id);
  // Ids are compared as numbers, not as text.
  for (const auto& p : Split(list, sep))
    if (Number(p) == n) return true;
  return false;
}

std::optional<host::DateTimeValue> DayOf(const std::string& yyyymmdd) {
  // The length and digits are checked first because substr and the conversions below would throw
  // on a short or non-numeric text.
  if (yyyymmdd.size() != 8 || !WholeNumber(yyyymmdd)) return std::nullopt;
  return host::DateTimeValue::FromParts(std::stoll(yyyymmdd.substr(0, 4)), std::stoi(yyyymmdd.substr(4, 2)),
                                        std::stoi(yyyymmdd.substr(6, 2)));
}

bool CardHeld(const std::string& card, const std::string& today) { return MonthCardHeld(card, today); }

// A bought card starts today, or extends one still held by its length.
std::string ExtendCard(const std::string& card, const std::string& today) {
  // The card text is "start,end,lastClaim". Extending keeps the last claim, so buying again on a
  // day already claimed does not open a second claim that day.
  auto parts = Split(card, ',');
  if (CardHeld(card, today)) {
    auto end = DayOf(parts[1]);
    const std::string last = parts.size() >= 3 ? parts[2] : "0";
    if (end) return parts[0] + "," + CardDay(end->AddDays(kMonthCardDays).Millis()) + "," + last;
  }
  // A new card counts its first day, hence the length minus one: a card of N days starting on day
  // D ends on D + N - 1. The "0" means not claimed yet, so today's reward is open. The date passed
  // in must be a valid yyyymmdd day, because the result is used without a test.
  auto start = DayOf(today);
  return today + "," + CardDay(start->AddDays(kMonthCardDays - 1).Millis()) + ",0";
}

// The two lists run in parallel, an order and its pack at the same position. Removing order 8 from
// "7;8;9" with packs "1;3;2" leaves "7;9" and "1;2". An id that is not listed removes nothing.
void RemovePending(Json& state, const std::string& orderId) {
  auto ids = Split(state.contains("orderID") ? TextOf(state["orderID"]) : std::string(), ';');
  auto packs = Split(state.contains("chgConfID") ? TextOf(state["chgConfID"]) : std::string(), ';');
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != orderId) continue;
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < packs.size()) packs.erase(packs.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  state["orderID"] = Join(ids, ';');
  state["chgConfID"] = Join(packs, ';');
}

void AddPending(Json& state, const std::string& orderId, const std::string& pack) {
  auto ids = Split(state.contains("orderID") ? TextOf(state["orderID"]) : std::string(), ';');
  auto packs = Split(state.contains("chgConfID") ? TextOf(state["chgConfID"]) : std::string(), ';');
  // Both lists grow together at the end, so that RemovePending finds the pack at its order's
  // position.
  ids.push_back(orderId);
  packs.push_back(pack);
  state["orderID"] = Join(ids, ';');
  state["chgConfID"] = Join(packs, ';');
}

Reply GetOrder(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  Json* state = who ? ctx.Player() : nullptr;
  if (!state) return s.Result(r.function, kResultInvalidInput);
  const std::string& pack = r.Param("chgConfID");
  // The price comes from the charge table, not from the request; a pack without one cannot be
  // ordered.
  auto price = WholeNumber(pack) ? s.Tables().GetExcel_Charge_conf(pack, "chargeNum") : std::nullopt;
  if (!price) return s.Result(r.function, kResultInvalidInput);
  // The count starts at 1 and is stored in the state, so ids go on rising after a restart when the
  // state is saved.
  const int64_t seq = (state->contains(kOrderSeq) ? IntegerIn(TextOf((*state)[kOrderSeq])) : 0) + 1;
  // Keeping the count below kOrdersPerUser stops one user's ids from running into the next user's:
  // user 12 with count 3 gets 12000003, and the last count allowed is 999999.
  if (seq >= kOrdersPerUser) return s.Result(r.function, kResultFailure);
  (*state)[kOrderSeq] = seq;
  const std::string id = std::to_string(who->uid * kOrdersPerUser + seq);
  // Partner and channel are stored for Refund to compare, and the amount for ReportPayment, so a
  // later table change does not alter what an open order asks.
  if (!state->contains(kOrders) || !(*state)[kOrders].is_object()) (*state)[kOrders] = Json::object();
  (*state)[kOrders][id] = Json{{"pack", std::to_string(*WholeNumber(pack))},
                               {"amount", std::string(*price)},
                               {"partner", r.Param("partnerID")},
                               {"channel", r.Param("channel")},
                               {"status", kCreated}};
  return Ok(s, r.function, Json{{"key", id}, {"amount", std::string(*price)}, {"url", "sandbox://pay?order=" + id}});
}

// The pack's grant on the player state, as the client applies it to its copy.
void GrantPack(const GrantTarget& to, HubProgress& hub, const game::ExcelManager& tables, const std::string& pack,
               const std::string& today) {
  Json& state = to.state;
  // A card that ended is not held: a new one raises the limit again.
  SettleMonthCard(to.s, to.uid, state);
  // A value missing from the table counts as 0.
  const double diamond = Number(std::string(tables.GetExcel_Charge_conf(pack, "diamond").value_or("0")));
  const double bonus = Number(std::string(tables.GetExcel_Charge_conf(pack, "rewardNum").value_or("0")));
  const double price = Number(std::string(tables.GetExcel_Charge_conf(pack, "chargeNum").value_or("0")));
  const std::string discount = GameText(state, kDiscountInfo);
  // The bonus is given on the first purchase of each pack. With 60 diamonds and a bonus of 30, the
  // first purchase grants 90 and later ones 60. The list must be read before the pack is added to
  // it below, or the first purchase would lose its bonus.
  const double grant = diamond + (InList(discount, ',', pack) ? 0 : bonus);
  GrantItem(to, game::Item_Diamond, IntegerIn(grant));
  SetGameText(state, kDiscountInfo, discount.empty() ? pack : discount + "," + pack);
  SetGameValue(state, kTotalRefund, GameValue(state, kTotalRefund) + price);
  if (Number(pack) == Number(kMonthCardPack)) {
    // A card bought while one is held extends it; the limit rises once per card.
    if (GameValue(state, kIsVip) != 1) SetGameValue(state, kHeroLimit, GameValue(state, kHeroLimit) + kMonthCardHeroLimit);
    // Set after the test above, which needs the old flag to tell a new card from an extension.
    SetGameValue(state, kIsVip, 1);
    hub.card = ExtendCard(hub.card, today);
  }
}

// Hands out what a paid order bought. Each check answers before anything is changed, and a code
// other than 200 leaves the order as it was.
Reply Refund(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  Json* state = who ? ctx.Player() : nullptr;
  if (!state) return s.Result(r.function, kResultInvalidInput);
  const std::string& id = r.Param("orderID");
  auto orders = state->find(kOrders);
  if (!WholeNumber(id) || orders == state->end() || !orders->contains(id)) return s.Result(r.function, kNoSuchOrder);
  Json& order = (*orders)[id];
  // The request must name the same partner and channel that GetOrder stored.
  if (TextOf(order["partner"]) != r.Param("partnerID") || TextOf(order["channel"]) != r.Param("channel"))
    return s.Result(r.function, kOrderInvalid);
  const std::string status = TextOf(order["status"]);
  // The other statuses are answered here, which leaves the paid orders to go on to the grant.
  if (status == kCreated) return s.Result(r.function, kOrderProcessing);
  if (status == kMismatch) return s.Result(r.function, kAmountMismatch);
  if (status == kFulfilled) return s.Result(r.function, kOrderDone);
  // Tested before the grant, so the order stays paid and can be asked for again once the tables
  // are loaded.
  if (!s.TablesLoaded()) return s.Result(r.function, kResultSystemError);
  const std::string pack = TextOf(order["pack"]);
  GrantPack({s, who->uid, who->section, *state}, s.Hub().Of(who->uid), s.Tables(), pack, CardDay(ctx.nowMillis));
  NoteCharge(s, s.Hub().Of(who->uid), pack);
  // Marked in the same call as the grant, so a repeated request gets kOrderDone instead of a
  // second pack.
  order["status"] = kFulfilled;
  RemovePending(*state, id);
  return Ok(s, r.function, Json{{"chgConfID", pack}});
}

Reply GetMonthCard(RequestContext& ctx) {
  const Request& r = ctx.request;
  ServerState& s = ctx.state;
  const Account* who = ctx.Who();
  Json* state = who ? ctx.Player() : nullptr;
  if (!state || !s.TablesLoaded()) return s.Result(r.function, kResultInvalidInput);
  HubProgress& hub = s.Hub().Of(who->uid);
  const std::string today = CardDay(ctx.nowMillis);
  // Settled before the card is looked at, as GrantPack does too.
  SettleMonthCard(s, who->uid, *state);
  if (!CardHeld(hub.card, today)) return s.Result(r.function, kResultInvalidInput);
  auto parts = Split(hub.card, ',');
  // The third field is the day of the last claim; equal to today, it means the reward was already
  // taken. This limits the card to one claim a day.
  if (parts.size() >= 3 && parts[2] == today) return s.Result(r.function, kMonthCardClaimed);
  GrantList({s, who->uid, who->section, *state},
            std::string(s.Tables().GetExcel_Vip_Daily_Reward("1", "Reward").value_or("")),
            std::string(s.Tables().GetExcel_Vip_Daily_Reward("1", "RewardNum").value_or("")));
  // Only the claim day changes; start and end are carried over. Without this write the reward
  // could be claimed again today.
  hub.card = parts[0] + "," + parts[1] + "," + today;
  return s.Result(r.function, kResultOk);
}

}  // namespace

void RegisterPurchaseHandlers(GameServer& server) {
  server.RegisterHandler("GetOrder", GetOrder);
  server.RegisterHandler("Refund", Refund);
  server.RegisterHandler("GetMonthCard", GetMonthCard);
}

// Records a payment for an open order. True means the report was taken, even when the amount was
// wrong; false means it fits no open order and no status was changed. The pack itself is granted
// later, by Refund.
bool ReportPayment(GameServer& server, const std::string& orderKey, const std::string& amount,
                   const std::string& ext) {
  // ext: "s" section "," user id "," order key
  if (ext.size() < 2 || ext[0] != 's') return false;
  // For example "s3,12,12000003" names section 3, user 12 and order 12000003; the last field must
  // repeat the order key given.
  auto parts = Split(ext.substr(1), ',');
  if (parts.size() != 3 || parts[2] != orderKey) return false;
  auto section = WholeNumber(parts[0]);
  auto uid = WholeNumber(parts[1]);
  if (!section || !uid || !WholeNumber(orderKey)) return false;
  return server.WithState([&](ServerState& s) {
    Json* state = s.Sections().Find(*uid, *section);
    if (!state || !state->contains(kOrders) || !(*state)[kOrders].contains(orderKey)) return false;
    Json& order = (*state)[kOrders][orderKey];
    // A report is taken once: a second one for the same order finds another status and is turned
    // down, so the order is not listed as pending twice.
    if (TextOf(order["status"]) != kCreated) return false;
    if (Number(amount) != Number(TextOf(order["amount"]))) {
      // A wrong amount closes the order: it is not listed as pending, Refund answers
      // kAmountMismatch, and the sum paid is kept beside the one asked.
      order["status"] = kMismatch;
      order["paid"] = amount;
      s.Log("order " + orderKey + ": paid " + amount + ", the order asks " + TextOf(order["amount"]));
      return true;
    }
    order["status"] = kPaid;
    AddPending(*state, orderKey, TextOf(order["pack"]));
    return true;
  });
}

}  // namespace server
