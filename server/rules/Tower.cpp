/*
 * Brings a tower climb up to a given time in seconds and writes it as the client's record text.
 * SettleTower fills in a climb not yet started, marked by a negative vit, then refills stamina and
 * ends an expired event. It has to run before a grant, or the first fill would overwrite what was
 * added.
 */
#include "server/rules/Tower.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Common/define.h"
#include "Logic/TowerRules.h"
#include "server/StateEdits.h"
#include "server/rules/PlayerRecord.h"

namespace server {

namespace {

void SettleStamina(TowerProgress& t, int64_t limit, int64_t now) {
  if (t.vit >= limit) {
    // While stamina is full the mark follows the clock, so time spent full earns no points later.
    t.vitMark = now;
    return;
  }
  const int64_t k = (now - t.vitMark) / game::ADDVITTIME;
  if (k <= 0) return;
  t.vit = std::min(limit, t.vit + k);
  // Only whole intervals are used up: after 2.5 intervals stamina gains 2 and the mark moves by 2,
  // leaving the half to count toward the next point.
  t.vitMark = t.vit >= limit ? now : t.vitMark + k * game::ADDVITTIME;
}

void SeedFromPrepared(TowerProgress& t, Json& state, int64_t now) {
  auto it = state.find("tower");
  if (it == state.end()) return;
  auto r = game::GetTowerInfo(TextOf(*it));
  auto f = [&](size_t i, int64_t fallback) { return (*r)[i].present() ? (*r)[i].i64() : fallback; };
  t.fiendLv = f(game::TowerInfo::fiendLv, 1);
  t.fiendNum = f(game::TowerInfo::fiendNum, 0);
  t.maxFloor = f(game::TowerInfo::maxFloor, 1);
  t.currentFloor = f(game::TowerInfo::currentFloor, 1);
  t.achieveFloor = f(game::TowerInfo::achieveFloor, 1);
  t.progress = f(game::TowerInfo::progress, 0);
  for (size_t i = 0; i < 6; ++i) t.souls[i] = f(game::TowerInfo::redSoul + i, 0);
  t.soulSpeeder = f(game::TowerInfo::soulSpeeder, 0);
  t.voucher = f(game::TowerInfo::ClimbTowerVoucher, 0);
  // A prepared devil event starts its time on the first visit.
  t.eventID = f(game::TowerInfo::eventID, 0);
  t.eventTimeStart = t.eventID > 0 ? now : 0;
  // The prepared text is read once and removed; from here on the climb lives in TowerProgress.
  state.erase(it);
}

}  // namespace

void SettleTower(TowerProgress& t, Json& state, int64_t now) {
  const int64_t limit = IntegerIn(GameValue(state, kVitLimit));
  if (t.vit < 0) {
    SeedFromPrepared(t, state, now);
    // A new climb starts with full stamina, set after seeding and taken from the player record's
    // limit.
    t.vit = limit;
    t.vitMark = now;
  }
  SettleStamina(t, limit, now);
  if (t.eventID > 0 && now - t.eventTimeStart >= game::EVENTENDTIME) t.eventID = t.eventTimeStart = 0;
}

std::string TowerRecordText(int64_t uid, const TowerProgress& t) {
  // The fields in the client's order, each a whole number, as the client's
  // record writer puts them.
  const int64_t v[] = {uid,         t.fiendLv,     t.fiendNum,     t.maxFloor,      t.currentFloor,
                       t.achieveFloor, t.progress, t.souls[0],     t.souls[1],      t.souls[2],
                       t.souls[3],  t.souls[4],    t.souls[5],     t.collectSoul,   t.collectStart,
                       t.eventID,   t.eventTimeStart, t.soulSpeeder, t.voucher};
  // This catches a change in the number of fields but not in their order.
  static_assert(std::size(v) == game::TowerInfo::kSize);
  std::string out;
  for (const int64_t x : v) out += (out.empty() ? "" : ";") + std::to_string(x);
  return out;
}

// A VitPoint grant may lift vit above the limit; SettleStamina leaves the surplus alone and
// refills only once vit is below the limit again.
bool GrantTowerItem(TowerProgress& t, int64_t id, int64_t num) {
  if (id == game::Item_SoulSpeeder) t.soulSpeeder += num;
  else if (id == game::Item_TowerVoucher) t.voucher += num;
  else if (id == game::Item_VitPoint) t.vit += num;
  else return false;
  return true;
}

}  // namespace server
