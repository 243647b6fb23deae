#include "server/PlayerStates.h"

#include <nlohmann/json.hpp>

namespace server {

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(HubProgress, sign, constant, week, day7, act, pvp, card, dayCharge,
                                                otherCharge, dayAmount, otherAmount, mails, p1, hp, reward, loginDay,
                                                loginPeriod, chargeDay, chargeActivity, giftCodes, signs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DigSlot, state, floor, hours, end)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TowerProgress, fiendLv, fiendNum, maxFloor, currentFloor, achieveFloor,
                                                progress, souls, collectSoul, collectStart, eventID, eventTimeStart,
                                                soulSpeeder, voucher, vit, vitMark, digs, offeredEvent)

bool KeptStore::Restore(const Database::DataRow& row, std::string* error) {
  if (!Take(row.uid, row.section, row.data, error)) return false;
  saved_[{row.uid, row.section}] = row.data;
  return true;
}

void KeptStore::CollectChanges(std::vector<Database::DataRow>* out) {
  for (const Key& k : touched_) {
    std::optional<std::string> text = TextOf(k.first, k.second);
    if (!text) continue;
    auto it = saved_.find(k);
    if (it != saved_.end() && it->second == *text) continue;
    out->push_back(Database::DataRow{kind_, k.first, k.second, std::move(*text)});
  }
  touched_.clear();
}

Json* SectionStates::Find(int64_t uid, int64_t section) {
  auto it = states_.find({uid, section});
  if (it == states_.end()) return nullptr;
  Touch(uid, section);
  return &it->second;
}

void SectionStates::Put(int64_t uid, int64_t section, Json state) {
  states_[{uid, section}] = std::move(state);
  Touch(uid, section);
}

std::vector<int64_t> SectionStates::Users(int64_t section) const {
  std::vector<int64_t> out;
  for (const auto& [key, state] : states_)
    if (key.second == section) out.push_back(key.first);
  return out;
}

std::optional<std::string> SectionStates::TextOf(int64_t uid, int64_t section) const {
  auto it = states_.find({uid, section});
  if (it == states_.end()) return std::nullopt;
  return it->second.dump();
}

bool SectionStates::Take(int64_t uid, int64_t section, const std::string& text, std::string* error) {
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) {
    if (error) *error = "the player state of user " + std::to_string(uid) + " in section " + std::to_string(section) +
                        " is not a JSON object";
    return false;
  }
  states_[{uid, section}] = std::move(j);
  return true;
}

std::optional<std::string> HubStates::TextOf(int64_t uid, int64_t) const {
  auto it = states_.find(uid);
  if (it == states_.end()) return std::nullopt;
  return nlohmann::json(it->second).dump();
}

bool HubStates::Take(int64_t uid, int64_t, const std::string& text, std::string* error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  try {
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    states_[uid] = j.get<HubProgress>();
  } catch (const std::exception& e) {
    if (error) *error = "the hub progress of user " + std::to_string(uid) + " is unusable: " + e.what();
    return false;
  }
  return true;
}

std::optional<std::string> TowerStates::TextOf(int64_t uid, int64_t section) const {
  auto it = states_.find({uid, section});
  if (it == states_.end()) return std::nullopt;
  return nlohmann::json(it->second).dump();
}

bool TowerStates::Take(int64_t uid, int64_t section, const std::string& text, std::string* error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  try {
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    TowerProgress p = j.get<TowerProgress>();
    if (p.souls.size() != 6) throw std::runtime_error("not six soul counters");
    states_[{uid, section}] = std::move(p);
  } catch (const std::exception& e) {
    if (error) *error = "the tower climb of user " + std::to_string(uid) + " in section " + std::to_string(section) +
                        " is unusable: " + e.what();
    return false;
  }
  return true;
}
}  // namespace server
