#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/ReplyFiles.h"

namespace server {

// Player data of one kind that the server keeps in its database. Entries a
// request may have changed are noted as it runs (each store does so when it
// hands an entry out for change); at the request's end the server compares
// them with what was last saved and writes the changed ones. Without a
// database nothing is noted.
class KeptStore {
 public:
  explicit KeptStore(std::string kind) : kind_(std::move(kind)) {}
  virtual ~KeptStore() = default;
  const std::string& Kind() const { return kind_; }

  // Used by ServerState: from now on changes are noted.
  void StartSaving() { saving_ = true; }
  bool Saving() const { return saving_; }
  // Takes one saved entry; false and a reason when its text is unusable.
  bool Restore(const Database::DataRow& row, std::string* error);
  // The noted entries whose text differs from the saved one.
  void CollectChanges(std::vector<Database::DataRow>* out);
  // After the transaction: remember the rows as saved, or note them again.
  void Saved(const Database::DataRow& row) {
    saved_[{row.uid, row.section}] = row.data;
    KeepSaved(row.uid, row.section);
  }
  void NotSaved(const Database::DataRow& row) { Touch(row.uid, row.section); }

 protected:
  void Touch(int64_t uid, int64_t section) {
    if (saving_) touched_.insert({uid, section});
  }
  // The entry as text, or nothing when it does not exist.
  virtual std::optional<std::string> TextOf(int64_t uid, int64_t section) const = 0;
  virtual bool Take(int64_t uid, int64_t section, const std::string& text, std::string* error) = 0;
  // Most entries a request touches come out unchanged, and writing each out
  // to compare texts is most of a small request's time under the server's
  // lock. A store may keep a copy of every entry as last saved (KeepSaved,
  // called once its text is saved or restored) and tell an unchanged one by
  // comparing with it: true when the entry equals its copy exactly (the same
  // text would come out); false when it differs or there is no copy.
  virtual bool SameAsKept(int64_t, int64_t) const { return false; }
  virtual void KeepSaved(int64_t, int64_t) {}

 private:
  using Key = std::pair<int64_t, int64_t>;
  std::string kind_;
  bool saving_ = false;
  std::set<Key> touched_;
  std::map<Key, std::string> saved_;
};

// The player states of a section server: one per user and section, the
// EnterSection-shaped JSON. Used only under the server's lock (by handlers,
// or by tests through GameServer::WithState). A state reached through Find
// or Put during a request is saved at that request's end when it changed.
class SectionStates : public KeptStore {
 public:
  // kind: "section" for the player states; other stores of per-user-and-
  // section JSON (the PvP records) reuse the class under their own kind.
  explicit SectionStates(std::string kind = "section") : KeptStore(std::move(kind)) {}
  // The state of the user's role in that section; null when there is none.
  Json* Find(int64_t uid, int64_t section);
  // The same for reading only: not marked for saving.
  const Json* Peek(int64_t uid, int64_t section) const {
    auto it = states_.find({uid, section});
    return it == states_.end() ? nullptr : &it->second;
  }
  void Put(int64_t uid, int64_t section, Json state);
  // The state's text (its dump()) as a handler has just written it out for
  // its reply: the save at the request's end takes it instead of writing a
  // large state out again. Forgotten once the state is reached again (Find,
  // Put), so it is only for the last thing a request does with the state.
  void NoteText(int64_t uid, int64_t section, std::string text);
  bool Has(int64_t uid, int64_t section) const { return states_.count({uid, section}) != 0; }
  size_t Count() const { return states_.size(); }
  // The users holding an entry in that section, in ascending id.
  std::vector<int64_t> Users(int64_t section) const;

 protected:
  std::optional<std::string> TextOf(int64_t uid, int64_t section) const override;
  bool Take(int64_t uid, int64_t section, const std::string& text, std::string* error) override;
  bool SameAsKept(int64_t uid, int64_t section) const override;
  void KeepSaved(int64_t uid, int64_t section) override;

 private:
  std::map<std::pair<int64_t, int64_t>, Json> states_;
  std::map<std::pair<int64_t, int64_t>, Json> kept_;  // as last saved
  mutable std::map<std::pair<int64_t, int64_t>, std::string> noted_;
};

// What the server keeps of one player's activity, mail and achievement
// progress. Lists are ";"-separated ids; counters are whole numbers. A new
// member needs its line in the save list of PlayerStates.cpp too.
struct HubProgress {
  std::string sign = "20000101000000";  // last daily sign-in, yyyyMMddHHmmss (never: a date long past)
  std::string constant, week, day7;     // claimed activity rewards
  std::string act = "0;1;0;0;0;0;0;1";  // the eight activity counters
  int64_t pvp = -1;                     // ladder place; -1 none
  std::string card;                     // month card "start,end,lastClaim" (yyyymmdd); "" none
  std::string dayCharge, otherCharge;   // claimed charge rewards
  int64_t dayAmount = 0, otherAmount = 0;
  // Mails in order: key and MailEntry text ("id^title^-^rewardId^count").
  std::vector<std::pair<std::string, std::string>> mails = {{"1", "1^欢迎来到魔界^0^300^100"}};
  std::string p1 = "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";  // seventeen achievement counters
  std::string hp;
  std::string reward;  // claimed achievements
  // The days and periods the activity counters above belong to (they start
  // over when these move on): the last day a login was counted and the
  // seven-day period of the section it fell in, the day of dayAmount and
  // dayCharge, the cumulative charge activity (its table row) of otherAmount
  // and otherCharge; "" none yet.
  std::string loginDay, loginPeriod, chargeDay, chargeActivity;
  std::string giftCodes;  // gift codes this player has redeemed (";")
  std::string signs = "0;0;0";  // daily sign-ins by the slot they took (1, 2, 3)

  bool operator==(const HubProgress&) const = default;
};

// Progress per user (one per user, whatever the section), used only under the
// server's lock. Progress handed out by Of during a request is saved at that
// request's end when it changed.
class HubStates : public KeptStore {
 public:
  HubStates() : KeptStore("hub") {}
  // The user's progress, made with the starting values on first use.
  HubProgress& Of(int64_t uid) {
    Touch(uid, 0);
    return states_[uid];
  }
  const HubProgress* Find(int64_t uid) const {
    auto it = states_.find(uid);
    return it == states_.end() ? nullptr : &it->second;
  }

 protected:
  std::optional<std::string> TextOf(int64_t uid, int64_t section) const override;
  bool Take(int64_t uid, int64_t section, const std::string& text, std::string* error) override;
  bool SameAsKept(int64_t uid, int64_t section) const override;
  void KeepSaved(int64_t uid, int64_t section) override;

 private:
  std::map<int64_t, HubProgress> states_;
  std::map<int64_t, HubProgress> kept_;  // as last saved
};

// One auto-dig slot of a climb: state -1 locked, 0 free, 1 digging (done
// once `end` has passed); the dig floor 1..4 and the hours 1..8 while it digs.
struct DigSlot {
  int64_t state = -1;
  int64_t floor = 0, hours = 0;
  int64_t end = 0;  // whole seconds of the server's clock; 0 when no dig runs
};

// What the server keeps of one player's tower climb in one section (the
// fields of the tower record the client is sent, plus the stamina and the
// time marks its clocks count from). Times are whole seconds of the
// server's clock. A new member needs its line in the save list of
// PlayerStates.cpp too.
struct TowerProgress {
  int64_t fiendLv = 1, fiendNum = 0, maxFloor = 1, currentFloor = 1, achieveFloor = 1, progress = 0;
  // Deposits in record order: red 4008, purple 4009, green 4010, yellow 4011, diamond 4006, titan 4007.
  std::vector<int64_t> souls = std::vector<int64_t>(6, 0);
  int64_t collectSoul = 0, collectStart = 0;  // the soul being collected and when it began
  int64_t eventID = 0, eventTimeStart = 0;     // the devil event and when it appeared
  // A devil event found while another was held: offered in its place until
  // the player takes it (TowerEvent) or the next explore; 0 none.
  int64_t offeredEvent = 0;
  int64_t soulSpeeder = 0, voucher = 0;
  int64_t vit = -1;    // tower stamina; -1 until first seen (then the player's limit)
  int64_t vitMark = 0;  // when the count toward the next stamina point began
  std::vector<DigSlot> digs;  // the five auto-dig slots; empty until first asked for
};

// Tower climbs per user and section, used only under the server's lock. A
// climb handed out by Of during a request is saved at that request's end
// when it changed.
class TowerStates : public KeptStore {
 public:
  TowerStates() : KeptStore("tower") {}
  // The climb, made with the starting values on first use.
  TowerProgress& Of(int64_t uid, int64_t section) {
    Touch(uid, section);
    return states_[{uid, section}];
  }
  bool Has(int64_t uid, int64_t section) const { return states_.count({uid, section}) != 0; }

 protected:
  std::optional<std::string> TextOf(int64_t uid, int64_t section) const override;
  bool Take(int64_t uid, int64_t section, const std::string& text, std::string* error) override;

 private:
  std::map<std::pair<int64_t, int64_t>, TowerProgress> states_;
};

}  // namespace server
