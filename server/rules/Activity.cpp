#include "server/rules/Activity.h"

#include <vector>

#include "Logic/ExcelManager.h"
#include "Logic/HubProgress.h"
#include "Logic/PlayerRecords.h"
#include "host/native/DateTime.h"
#include "server/StateEdits.h"
#include "server/rules/SectionDates.h"
#include "server/rules/Times.h"

namespace server {

namespace {

// Positions of the "act" counters (see ActivityCounters): login days of the
// period, phantoms of the period, monsters owned of quality 4, 5 and 6,
// diamond summons of the period, login days in all.
constexpr size_t kWeekLogins = 1, kWeekPhantoms = 2, kPurple = 3, kGoldQuality = 4, kFlashGold = 5, kWeekSummons = 6,
                 kAllLogins = 7, kCounters = 8;

std::string Str(std::optional<std::string_view> v) { return std::string(v.value_or("")); }
int64_t Whole(std::optional<std::string_view> v) { return IntegerIn(game::ReadNumber(v.value_or(""))); }

std::vector<int64_t> Counters(const HubProgress& hub) {
  std::vector<int64_t> c(kCounters, 0);
  auto parts = Split(hub.act, ';');
  for (size_t i = 0; i < kCounters && i < parts.size(); ++i) c[i] = IntegerIn(parts[i]);
  return c;
}
void SetCounters(HubProgress& hub, const std::vector<int64_t>& c) {
  std::vector<std::string> parts;
  for (int64_t v : c) parts.push_back(std::to_string(v));
  hub.act = Join(parts, ';');
}

void RollCharges(ServerState& s, HubProgress& hub) {
  const std::string today = CardDay(s.NowMillis());
  // Amounts kept before their day was (an empty day) stay today's.
  if (hub.chargeDay.empty()) hub.chargeDay = today;
  if (hub.chargeDay != today) {
    hub.chargeDay = today;
    hub.dayAmount = 0;
    hub.dayCharge.clear();
  }
  const std::string running = RunningCharge(s.Tables(), "2", s.NowMillis());
  if (hub.chargeActivity != running) {
    hub.chargeActivity = running;
    hub.otherAmount = 0;
    hub.otherCharge.clear();
  }
}

}  // namespace

// The cumulative charge activity running now (its row key), or "".
std::string RunningCharge(const game::ExcelManager& t, std::string_view typeId, int64_t millis) {
  const auto now = host::DateTimeValue::FromMillis(millis);
  for (const game::ExcelRow* conf : t.GetAllExcel_Act_Charge_conf())
    if (conf->Get("typeID").value_or("") == typeId && game::ChargeRunning(*conf, now)) return std::string(conf->Key());
  return {};
}

void RefreshActivity(ServerState& s, int64_t uid, HubProgress& hub) {
  const Account* who = s.FindAccount(uid);
  const Json* state = who ? s.Sections().Peek(uid, who->section) : nullptr;
  std::vector<int64_t> c = Counters(hub);
  // Logins: one a day; the period counters start over each seven days from
  // the section's opening (the weekly claims with them).
  const std::string today = CardDay(s.NowMillis());
  auto day = who ? SectionDay(s, who->section) : std::nullopt;
  const std::string period = day ? std::to_string(*day < 0 ? 0 : *day / 7) : std::string();
  if (hub.loginDay.empty()) {
    hub.loginPeriod = period;  // the starting counters count this first day
  } else {
    if (hub.loginPeriod != period) {
      c[kWeekLogins] = c[kWeekPhantoms] = c[kWeekSummons] = 0;
      hub.week.clear();
      hub.loginPeriod = period;
    }
    if (hub.loginDay != today) ++c[kWeekLogins], ++c[kAllLogins];
  }
  hub.loginDay = today;
  if (state && state->contains("role") && (*state)["role"].is_array() && s.TablesLoaded()) {
    c[kPurple] = c[kGoldQuality] = c[kFlashGold] = 0;
    for (const Json& m : (*state)["role"]) {
      auto f = Split(TextOf(m), ';');
      if (f.size() < 2) continue;
      const int64_t q = Whole(s.Tables().GetExcel_role(game::ExcelId(f[1]), "Quality"));
      if (q == 4) ++c[kPurple];
      if (q == 5) ++c[kGoldQuality];
      if (q == 6) ++c[kFlashGold];
    }
  }
  SetCounters(hub, c);
  if (s.TablesLoaded()) RollCharges(s, hub);
}

void NoteCharge(ServerState& s, HubProgress& hub, const std::string& pack) {
  if (!s.TablesLoaded()) return;
  RollCharges(s, hub);
  const auto price = IntegerIn(Str(s.Tables().GetExcel_Charge_conf(game::ExcelId(pack), "chargeNum")));
  hub.dayAmount += price;
  if (!hub.chargeActivity.empty()) hub.otherAmount += price;
}

}  // namespace server
