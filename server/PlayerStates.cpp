/*
 * Turns the stored player data into JSON text and back, and finds which entries must be written at
 * a request's end. The stores mark entries as they hand them out; CollectChanges then drops the
 * unchanged ones, first by comparing with a kept copy where the store has one, then by comparing
 * texts. Rows read at the start come in through Restore, which relies on each store's Take to
 * check and hold them. After a write the caller reports each row with Saved or NotSaved, since the
 * list of marks is emptied here.
 */
#include "server/PlayerStates.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace server {

// The member names are the keys of the saved text. A key absent from an older text takes the value
// of a default-made struct, so adding a member keeps old rows readable, while renaming one drops
// its saved value.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(HubProgress, sign, constant, week, day7, act, pvp, card, dayCharge,
                                                otherCharge, dayAmount, otherAmount, mails, p1, hp, reward, loginDay,
                                                loginPeriod, chargeDay, chargeActivity, giftCodes, signs)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DigSlot, state, floor, hours, end)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TowerProgress, fiendLv, fiendNum, maxFloor, currentFloor, achieveFloor,
                                                progress, souls, collectSoul, collectStart, eventID, eventTimeStart,
                                                soulSpeeder, voucher, vit, vitMark, digs, offeredEvent)

namespace {

// Equal values that would be written out alike: the same types throughout
// (the library's own comparison finds 1 and 1.0 equal, whose texts differ)
// and numbers with the same bits.
bool SameJson(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      // Both objects are walked in step, which is sound because their sizes are equal; the same
      // keys in another order count as different.
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i.key() != j.key() || !SameJson(*i, *j)) return false;
      return true;
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!SameJson(a[i], b[i])) return false;
      return true;
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      // The bits are compared because 0.0 == -0.0 holds although the two are written differently.
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      return a == b;
  }
}

}  // namespace

// The text is recorded as saved only once Take has accepted it, so a refused row leaves no trace
// in saved_.
bool KeptStore::Restore(const Database::DataRow& row, std::string* error) {
  if (!Take(row.uid, row.section, row.data, error)) return false;
  saved_[{row.uid, row.section}] = row.data;
  KeepSaved(row.uid, row.section);
  return true;
}

void KeptStore::CollectChanges(std::vector<Database::DataRow>* out) {
  for (const Key& k : touched_) {
    // The comparison with the kept copy comes first because it can spare writing the entry out as
    // text.
    if (SameAsKept(k.first, k.second)) continue;
    std::optional<std::string> text = TextOf(k.first, k.second);
    if (!text) continue;
    auto it = saved_.find(k);
    if (it != saved_.end() && it->second == *text) continue;
    // saved_ is left alone here: it moves on only through Saved, so a row whose write failed still
    // differs from it when NotSaved marks it again.
    out->push_back(Database::DataRow{kind_, k.first, k.second, std::move(*text)});
  }
  touched_.clear();
}

// Marks the entry even if the caller only reads it, as the pointer allows changes. A noted text is
// dropped for the same reason: it could be out of date once the caller writes through the pointer.
Json* SectionStates::Find(int64_t uid, int64_t section) {
  auto it = states_.find({uid, section});
  if (it == states_.end()) return nullptr;
  Touch(uid, section);
  if (!noted_.empty()) noted_.erase({uid, section});
  return &it->second;
}

void SectionStates::Put(int64_t uid, int64_t section, Json state) {
  states_[{uid, section}] = std::move(state);
  Touch(uid, section);
  if (!noted_.empty()) noted_.erase({uid, section});
}

void SectionStates::NoteText(int64_t uid, int64_t section, std::string text) {
  // Noting does not mark the entry for saving; it must have been reached through Find or Put in
  // the same request for the text to be collected.
  if (Saving() && states_.count({uid, section})) noted_[{uid, section}] = std::move(text);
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
  if (auto n = noted_.find({uid, section}); n != noted_.end()) {
    // The noted text is moved out and forgotten, so it serves one call; the next one writes the
    // state out afresh. This is why noted_ is mutable.
    std::string text = std::move(n->second);
    noted_.erase(n);
    return text;
  }
  return it->second.dump();
}

bool SectionStates::SameAsKept(int64_t uid, int64_t section) const {
  // A noted text is compared with the saved one as text: cheaper than
  // walking the whole state.
  if (noted_.count({uid, section})) return false;
  auto it = states_.find({uid, section});
  auto kept = kept_.find({uid, section});
  return it != states_.end() && kept != kept_.end() && SameJson(it->second, kept->second);
}

void SectionStates::KeepSaved(int64_t uid, int64_t section) {
  auto it = states_.find({uid, section});
  // Copies the state as it stands now, so it must not change between CollectChanges and Saved, or
  // the copy would not match the text that was written.
  if (it != states_.end()) kept_[{uid, section}] = it->second;
}

bool SectionStates::Take(int64_t uid, int64_t section, const std::string& text, std::string* error) {
  // With exceptions turned off, a broken text gives a discarded value, which is not an object
  // either, so one test covers both cases.
  Json j = Json::parse(text, nullptr, false);
  if (!j.is_object()) {
    if (error) *error = "the player state of user " + std::to_string(uid) + " in section " + std::to_string(section) +
                        " is not a JSON object";
    return false;
  }
  states_[{uid, section}] = std::move(j);
  return true;
}

// Hub progress is kept per user, so the section is ignored; Of marks its entries under section 0.
std::optional<std::string> HubStates::TextOf(int64_t uid, int64_t) const {
  auto it = states_.find(uid);
  if (it == states_.end()) return std::nullopt;
  return nlohmann::json(it->second).dump();
}

bool HubStates::SameAsKept(int64_t uid, int64_t) const {
  auto it = states_.find(uid);
  auto kept = kept_.find(uid);
  return it != states_.end() && kept != kept_.end() && it->second == kept->second;
}

void HubStates::KeepSaved(int64_t uid, int64_t) {
  auto it = states_.find(uid);
  if (it != states_.end()) kept_[uid] = it->second;
}

bool HubStates::Take(int64_t uid, int64_t, const std::string& text, std::string* error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  try {
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    // A member of the wrong type makes the conversion throw before the entry is assigned, so a
    // refused text changes nothing in states_.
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
  // This store keeps no copies to compare with, so each climb that was marked is written out and
  // compared as text.
  return nlohmann::json(it->second).dump();
}

bool TowerStates::Take(int64_t uid, int64_t section, const std::string& text, std::string* error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  try {
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    TowerProgress p = j.get<TowerProgress>();
    // A text without the member passes, since the default has six zeros; a list of another length
    // is refused because positions in it stand for fixed souls.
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
