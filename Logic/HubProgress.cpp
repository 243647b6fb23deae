/*
 * Turns the text members of the server's activity and achievement records into typed values and
 * judges from them which red points are lit. The Read functions copy members as raw text; parsing
 * waits until a rule asks, so an unreadable member affects just the rules that use it. An unknown
 * value travels as an empty optional, which the threshold tests treat as not reached.
 * ActivityPointLit and AchievementPointLit sit on top: they walk table rows, fetch the matching
 * counter and look for a reached reward that is not yet claimed. Nothing is kept between calls.
 */
#include "Logic/HubProgress.h"

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "host/NumberText.h"
#include "host/native/KoJsonManager.h"

namespace game {

namespace {

std::optional<int64_t> Digits(std::string_view s) { return host::IsAllDigits(s) ? host::ParseInt64(s) : std::nullopt; }

std::string Member(const host::KoJsonManager& json, const host::JsonNode& root, std::string_view key) {
  return json.GetJsonRootString(root, key).value_or("");
}

// yyyymmdd at 00:00; nothing unless eight digits forming a real date.
std::optional<host::DateTimeValue> Date8(std::string_view text) {
  // The length test comes first because substr throws when its start lies beyond the end.
  // "20240315" is split into 2024, 3 and 15.
  if (text.size() != 8 || !host::IsAllDigits(text)) return std::nullopt;
  return host::DateTimeValue::FromParts(host::ToInt64(text.substr(0, 4)), static_cast<int>(host::ToInt64(text.substr(4, 2))),
                                        static_cast<int>(host::ToInt64(text.substr(6, 2))));
}

std::string_view Cut(std::string_view s, size_t from, size_t len) {
  // string_view::substr throws for a start beyond the end, so that case becomes an empty view; a
  // length running past the end is clipped. On "202403", Cut(4, 2) gives "03" and Cut(6, 2) gives
  // an empty view.
  return from >= s.size() ? std::string_view() : s.substr(from, len);
}

// A reward row is reached when the counter is known and at or above the row's
// condition; a row whose condition is not a number is never reached.
bool Reached(std::optional<int64_t> counter, const ExcelRow& row) {
  if (!counter) return false;
  auto cond = host::ParseDouble(row.Get("CompltCondition").value_or(""));
  return cond && static_cast<double>(*counter) >= *cond;
}

}  // namespace

// ---- records ----

ActivityCounters ActivityCounters::Parse(std::string_view text) {
  ActivityCounters c;
  size_t i = 0;
  ForEachField(text, ';', [&](std::string_view f) {
    // The index keeps counting past kCount so that surplus fields are ignored rather than written
    // outside the array. Positions the text does not reach keep their empty optional.
    if (i < kCount) c.values[i] = host::ParseInt64(f);
    ++i;
  });
  return c;
}

std::optional<int64_t> ActivityCounters::OfType(int activityType) const {
  for (size_t i = 0; i < kCount; ++i)
    if (kTypes[i] == activityType) return values[i];
  return std::nullopt;
}

MonthCardDates MonthCardDates::Parse(std::string_view text) {
  MonthCardDates d;
  auto parts = FormatTabView(text, ',');
  std::string a = parts.size() > 0 ? Trim(parts[0]) : "", b = parts.size() > 1 ? Trim(parts[1]) : "",
              c = parts.size() > 2 ? Trim(parts[2]) : "";
  d.start = Date8(a);
  d.end = Date8(b);
  // "0" is too short for Date8 and would come out as unreadable. The 1900 date keeps "never
  // claimed" apart from that and sorts before any current day.
  d.lastClaim = c == "0" ? host::DateTimeValue::FromParts(1900, 1, 1) : Date8(c);
  // lastClaim has no part in validity: a card with two good dates stays valid when its claim field
  // is unreadable.
  d.valid = d.start && d.end;
  return d;
}

SignParts SignParts::Cut(std::string_view sign) {
  SignParts p;
  // The game:: prefix is needed because the member function Cut hides the free function of the
  // same name here.
  p.year = std::string(game::Cut(sign, 0, 4));
  p.month = std::string(game::Cut(sign, 4, 2));
  p.day = std::string(game::Cut(sign, 6, 2));
  p.hour = std::string(game::Cut(sign, 8, 2));
  p.minute = std::string(game::Cut(sign, 10, 2));
  p.second = std::string(game::Cut(sign, 12, 2));
  return p;
}

std::optional<SignParts::Stamp> SignParts::Read() const {
  auto y = Digits(year), mo = Digits(month), d = Digits(day), h = Digits(hour);
  // The lengths are tested besides the digits because a cut-off sign can leave a shorter part that
  // still parses: "2024031" gives day "1". Minute and second are not looked at, so a sign that
  // ends after the hour is still readable.
  if (!y || !mo || !d || !h || year.size() != 4 || month.size() != 2 || day.size() != 2 || hour.size() != 2)
    return std::nullopt;
  // The built date is thrown away; the call just tests that the parts form a real date and hour.
  if (!host::DateTimeValue::FromParts(*y, static_cast<int>(*mo), static_cast<int>(*d), static_cast<int>(*h)))
    return std::nullopt;
  return Stamp{*y, static_cast<int>(*mo), static_cast<int>(*d), static_cast<int>(*h)};
}

ActivityIn ActivityIn::Read(const host::KoJsonManager& json, const host::JsonNode& root) {
  ActivityIn r;
  r.result = Member(json, root, "result");
  r.sign = Member(json, root, "sign");
  r.constant = Member(json, root, "constant");
  r.week = Member(json, root, "week");
  r.day7 = Member(json, root, "day7");
  r.act = Member(json, root, "act");
  r.pvp = Member(json, root, "pvp");
  r.card = Member(json, root, "card");
  r.dayCharge = Member(json, root, "dayCharge");
  r.otherCharge = Member(json, root, "otherCharge");
  r.dayAmount = Member(json, root, "dayAmount");
  r.otherAmount = Member(json, root, "otherAmount");
  return r;
}

std::optional<int64_t> ActivityIn::PvpPlace() const {
  auto v = host::ParseInt64(pvp);
  if (!v) return std::nullopt;
  return *v <= -1 ? 0 : *v;
}

bool ListHas(std::string_view list, std::string_view item) {
  bool found = false;
  // Whole fields are compared, so "1" is not found in "10;11". The walk goes on after a match,
  // hence found is carried along with "or".
  ForEachField(list, ';', [&](std::string_view f) { found = found || f == item; });
  return found;
}

bool ActivityIn::ActivityClaimed(std::string_view id) const {
  return ListHas(constant, id) || ListHas(week, id) || ListHas(day7, id);
}

bool ActivityIn::ChargeClaimed(std::string_view id) const { return ListHas(dayCharge, id) || ListHas(otherCharge, id); }

AchieveIn AchieveIn::Read(const host::KoJsonManager& json, const host::JsonNode& root) {
  AchieveIn r;
  r.result = Member(json, root, "result");
  r.p1 = Member(json, root, "p1");
  r.hp = Member(json, root, "hp");
  r.reward = Member(json, root, "reward");
  return r;
}

// Positions count from 1, so CounterOf subtracts 1 for the index. Type 9 has position 8: "p1"
// needs at least eight fields and the counter is fields[7].
std::optional<size_t> AchieveIn::PositionOf(int taskType) {
  switch (taskType) {
    case 1: return 1;
    case 4: return 4;
    case 9: return 8;
    case 14: return 13;
    case 11: return 15;
    case 12: return 17;
    default: return std::nullopt;
  }
}

std::optional<int64_t> AchieveIn::CounterOf(int taskType) const {
  auto pos = PositionOf(taskType);
  if (!pos) return std::nullopt;
  auto fields = FormatTabView(p1, ';');
  if (fields.size() < *pos) return std::nullopt;
  return host::ParseInt64(fields[*pos - 1]);
}

bool AchieveIn::Claimed(std::string_view id) const { return ListHas(reward, id); }

// ---- rules ----

int HourSlot(int hour) { return hour < 12 ? 0 : hour < 18 ? 1 : 2; }

bool SignInDue(const SignParts& sign, const host::DateTimeValue& now) {
  auto slot = SignSlot(sign, now);
  // An unreadable sign-in has no slot and counts as due, so the optional is tested before it is
  // dereferenced.
  return !slot || *slot > 0;
}

std::optional<int> SignSlot(const SignParts& sign, const host::DateTimeValue& now) {
  auto s = sign.Read();
  if (!s) return std::nullopt;
  // The largest unit that differs decides: a later year, month or day earns slot 1 at whatever
  // hour, and an earlier one earns 0. Hours matter just when the whole date is equal.
  if (now.Year() != s->year) return now.Year() > s->year ? 1 : 0;
  if (now.Month() != s->month) return now.Month() > s->month ? 1 : 0;
  if (now.Day() != s->day) return now.Day() > s->day ? 1 : 0;
  const int period = HourSlot(now.Hour());
  // After a sign at 09:00, 13:00 the same day is period 1 against 0 and earns slot 2, and 19:00
  // earns slot 3. After a sign at 14:00, 17:00 is still period 1 and earns 0.
  return period > HourSlot(s->hour) ? period + 1 : 0;
}

std::optional<int64_t> ActivityCounter(const ActivityIn& rec, const ActivityContext& ctx, int activityType) {
  switch (activityType) {
    case 9: return rec.PvpPlace();
    case 10: return ctx.battlePower;
    case 11: return ctx.frontier;
    default: break;
  }
  // Keeps "unknown" apart from "no counter". A type with a position passes on an empty optional
  // when its field is missing or unreadable, and so reaches no row; a type without one gets a
  // known 0, which still reaches a condition of 0 or less.
  for (int t : ActivityCounters::kTypes)
    if (t == activityType) return rec.Counters().OfType(activityType);
  return 0;
}

bool ChargeRunning(const ExcelRow& conf, const host::DateTimeValue& now) {
  auto start = Date8(conf.Get("StartDate").value_or(""));
  auto end = Date8(conf.Get("EndDate").value_or(""));
  // The end is exclusive: with dates 20240301 and 20240308 the activity runs through all of 7
  // March and is over at midnight.
  return start && end && *start <= now && now < *end;
}

bool ChargeRuleHolds(const ExcelManager& excel, const ActivityIn& rec, std::string_view typeId) {
  if (typeId == "9") return false;
  // Starts as a known 0, so a type other than "1" and "2" can reach just conditions of 0 or less.
  // An unreadable amount replaces it with nothing, and then no row is reached.
  std::optional<int64_t> amount = 0;
  if (typeId == "1") amount = host::ParseInt64(rec.dayAmount);
  else if (typeId == "2") amount = host::ParseInt64(rec.otherAmount);
  auto libs = excel.GetExcel_Act_Charge_conf(typeId, "libID");
  for (const ExcelRow* row : excel.GetExcel_Act_charge_libByType(libs.value_or("")))
    if (Reached(amount, *row) && !rec.ChargeClaimed(row->Get("ID").value_or(row->Key()))) return true;
  return false;
}

bool ActivityRuleHolds(const ExcelManager& excel, const ActivityIn& rec, const ActivityContext& ctx,
                       std::string_view activityType) {
  if (activityType == "9") return false;
  auto type = host::ParseInt64(activityType);
  if (!type) return false;
  const auto counter = ActivityCounter(rec, ctx, static_cast<int>(*type));
  for (const ExcelRow* row : excel.GetExcel_ActivityByType(activityType))
    if (Reached(counter, *row) && !rec.ActivityClaimed(row->Get("ID").value_or(row->Key()))) return true;
  return false;
}

bool ActivityPointLit(const ExcelManager& excel, const ActivityIn& rec, const ActivityContext& ctx) {
  for (const ExcelRow* conf : excel.GetAllExcel_Act_Charge_conf()) {
    if (!ChargeRunning(*conf, ctx.now)) continue;
    if (ChargeRuleHolds(excel, rec, conf->Get("typeID").value_or(""))) return true;
  }
  std::optional<int64_t> day;
  // Days are counted from 1: with an opening at midnight on 1 March, 10:00 on 3 March is two whole
  // days later, so day 3. 7 March is day 7, and from 8 March type "3" rows are passed over.
  if (ctx.sectionOpened) day = (ctx.now - *ctx.sectionOpened).Days() + 1;
  for (const ExcelRow* info : excel.GetAllExcel_ActivityInfo()) {
    if (info->Get("Type").value_or("") == "3" && (!day || *day > 7)) continue;
    if (ActivityRuleHolds(excel, rec, ctx, info->Get("ActivityType").value_or(""))) return true;
  }
  return false;
}

std::optional<int64_t> AchievementProgress(const AchieveIn& rec, int taskType, std::optional<int64_t> leaderStrong) {
  if (taskType == 18) return leaderStrong;
  // The position is asked for separately so that a counter that exists but cannot be read stays
  // unknown instead of turning into the 0 of types without one.
  if (AchieveIn::PositionOf(taskType)) return rec.CounterOf(taskType);
  return 0;
}

bool AchievementReached(int taskType, std::optional<int64_t> progress, std::string_view getNum) {
  auto need = host::ParseDouble(getNum);
  if (!progress || !need) return false;
  const double v = static_cast<double>(*progress);
  // For type 4 a smaller number is better. With GetNum 100, place 57 reaches the tier and 101 does
  // not; 0 would pass the comparison, so it is ruled out first.
  return taskType == 4 ? (*progress != 0 && v <= *need) : v >= *need;
}

const ExcelRow* AchievementCurrentTier(const ExcelManager& excel, const AchieveIn& rec, std::string_view taskType) {
  // Relies on the table giving the tiers in ascending order, since the first unclaimed row wins.
  for (const ExcelRow* row : excel.GetExcel_AchievementByType(taskType))
    if (!rec.Claimed(row->Get("Id").value_or(row->Key()))) return row;
  return nullptr;
}

bool AchievementPointLit(const ExcelManager& excel, const AchieveIn& rec, std::optional<int64_t> leaderStrong) {
  for (const ExcelRow* info : excel.GetExcel_AchievementALL()) {
    const std::string_view typeText = info->Get("TaskType").value_or("");
    auto type = host::ParseInt64(typeText);
    if (!type) continue;
    // Only this one tier is judged for the type; null means every tier is claimed, and the type
    // cannot light the point.
    const ExcelRow* next = AchievementCurrentTier(excel, rec, typeText);
    if (next && AchievementReached(static_cast<int>(*type), AchievementProgress(rec, static_cast<int>(*type), leaderStrong),
                                   next->Get("GetNum").value_or("")))
      return true;
  }
  return false;
}

std::optional<host::DateTimeValue> SectionOpeningDay(std::string_view sectionDate) {
  // The separators at the fifth and eighth characters are not checked, and text after the tenth is
  // ignored. "2024-03-05" and "2024/03/05" read alike, while "2024-3-5" fails because its month
  // part is "3-".
  auto y = Digits(Cut(sectionDate, 0, 4)), m = Digits(Cut(sectionDate, 5, 2)), d = Digits(Cut(sectionDate, 8, 2));
  if (!y || !m || !d || Cut(sectionDate, 0, 4).size() != 4 || Cut(sectionDate, 5, 2).size() != 2 ||
      Cut(sectionDate, 8, 2).size() != 2)
    return std::nullopt;
  return host::DateTimeValue::FromParts(*y, static_cast<int>(*m), static_cast<int>(*d));
}

}  // namespace game
