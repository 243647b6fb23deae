/*
 * Converts the tower record to and from text, looks up soul, event and contract data, and advances
 * the tower clocks. The Step functions keep no state: the caller passes the current counters once
 * a second and must store the returned ones for the next tick.
 */
#include "Logic/TowerRules.h"

#include <algorithm>

#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "host/NumberText.h"

namespace game {

std::shared_ptr<TowerInfo> GetTowerInfo(std::string_view text) {
  auto t = std::make_shared<TowerInfo>();
  FillRecordFromText(*t, text);
  return t;
}

std::string TowerInfoText(const TowerInfo& t) {
  std::string out;
  for (size_t i = 0; i < TowerInfo::kSize; ++i) {
    if (i) out += ';';
    // Absent fields are written as "0" to hold their place; the parser drops empty fields, which
    // would shift all later ones.
    const std::string v = t[i].present() ? t[i].text() : std::string();
    out += v.empty() ? "0" : v;
  }
  return out;
}

std::optional<int64_t> ContractPrice(const ExcelManager& tables, int64_t monsterId) {
  for (const ExcelRow* row : tables.GetExcel_Tower_ClimbList()) {
    // The whole cell as one number: a cell listing several ids matches none of them.
    const auto listed = host::ParseInt64(Trim(row->Get("ExchangeMonster").value_or("")));
    // A matching floor with an unreadable price gives 0, so nullopt means that no floor matched.
    if (listed && *listed == monsterId) return host::IntegerOf<int64_t>(row->Number("ExchangeSoul")).value_or(0);
  }
  return std::nullopt;
}

std::optional<size_t> SoulField(int kind) {
  if (kind < TowerCard::REDSOULEVENT || kind > TowerCard::TITANSOULEVENT) return std::nullopt;
  // Relies on the soul fields following the order of the card kinds: kind 4 gives redSoul + 2,
  // which is greenSoul.
  return TowerInfo::redSoul + static_cast<size_t>(kind - TowerCard::REDSOULEVENT);
}

const FuncScript::TowerEventInfo* GetEventByItem(int64_t itemId) {
  for (const auto& e : FuncScript::GetTowerEventInfo())
    if (e.item == itemId) return &e;
  return nullptr;
}

int DevilKind(int64_t eventId) {
  return IsDevilContract(eventId) ? TowerCard::DEVILDEXCHANGEEVENT : TowerCard::DEVILDEKARONEVENT;
}

StaminaTick StepStamina(int64_t curVit, int64_t vitTime, std::optional<int64_t> limit) {
  StaminaTick t{curVit, vitTime, std::nullopt, false};
  if (!limit || curVit >= *limit) return t;
  // At vitTime 59 the countdown shows 1 and the clock moves to 60; the next tick shows 0, adds the
  // point and restarts at 1.
  const int64_t r = ADDVITTIME - vitTime;
  if (r > 0) {
    t.vitTime = vitTime + 1;
  } else {
    // The tick that gains counts as the first second toward the next point.
    t.vitTime = 1;
    t.curVit = curVit + 1;
    t.gained = true;
  }
  t.shown = std::max<int64_t>(r, 0);
  return t;
}

EventTick StepEvent(int64_t eventId, int64_t eventTime) {
  EventTick t{eventTime, false, std::nullopt};
  if (eventId <= 0) return t;
  // The value shown is the time left before this tick: at 7199 it is 1, and at 7200 the event
  // expires with nothing shown.
  const int64_t r = EVENTENDTIME - eventTime;
  if (r > 0) {
    t.eventTime = eventTime + 1;
    t.shown = r;
  } else {
    t.eventTime = 0;
    t.expired = true;
  }
  return t;
}

SoulTick StepSoul(int64_t collectSoul, int64_t soulTime, std::optional<int64_t> collectionMinutes) {
  SoulTick t{soulTime, std::nullopt};
  if (collectSoul == 0) return t;
  const auto* e = GetEventByItem(collectSoul);
  if (!e || e->showPos < TowerCard::REDSOULEVENT || e->showPos > TowerCard::TITANSOULEVENT) return t;
  // For 5 minutes at soulTime 290 this shows 10 and the count moves to 291. Without minutes the
  // count still advances.
  if (collectionMinutes) t.shown = std::max<int64_t>(*collectionMinutes * 60 - soulTime, 0);
  t.soulTime = soulTime + 1;
  return t;
}

}  // namespace game
