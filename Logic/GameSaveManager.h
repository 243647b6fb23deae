#pragma once
// The client's own settings kept on the device between runs: the last
// account, the audio switches, each user's last section, and per user and
// section the PvP cooldowns, the arena state, the unfulfilled payments and
// the farthest idle stage. This module is the only writer of those keys.
// Values are texts in the host's local key-value storage; the account
// password lives only in the platform's credential store.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Logic/PlayerRecords.h"

namespace game {

class Runtime;

// The fixed words of the storage keys, by scope.
namespace SaveKeys {
// device
inline constexpr std::string_view UserInfo = "UserInfo";
// The name exactly as this build wrote it under "UserInfo": a "UserInfo"
// equal to it is a whole name, never the older "name;password" form.
inline constexpr std::string_view UserInfoName = "UserInfoName";
inline constexpr std::string_view Audio = "Audio";
// user: the user id followed directly by the word
inline constexpr std::string_view SelectSectionID = "SelectSectionID";
// user and section: GetOnlySign() followed by the word
inline constexpr std::string_view RankingPvpTime = "RankingPvpTime";
inline constexpr std::string_view ArenaPvpTime = "ArenaPvpTime";
inline constexpr std::string_view ArenaPvpOpponent = "ArenaPvpOpponent";
inline constexpr std::string_view ArenaPvpDekaronTimes = "ArenaPvpDekaronTimes";
inline constexpr std::string_view UntreatedOrderID = "UntreatedOrderID";
inline constexpr std::string_view MaxIdleSection = "MaxIdleSection";
}  // namespace SaveKeys

// The saved account of the login form.
struct SavedAccount {
  std::string name;
  std::optional<std::string> password;  // nothing when the credential store holds none
};

// One unfulfilled payment of "UntreatedOrderID".
struct LocalOrder {
  std::string orderId;
  std::string time;  // server date-time text when it was recorded
};

class GameSaveManager {
 public:
  explicit GameSaveManager(Runtime& rt);
  GameSaveManager(const GameSaveManager&) = delete;
  GameSaveManager& operator=(const GameSaveManager&) = delete;

  // Writes "GameSaveManager-->>Init" to the log and nothing else.
  void Init();

  // ---- device ----
  // The name under "UserInfo", the password in the credential store (replacing
  // any earlier entry). False when either could not be written.
  bool SaveUserInfo(std::string_view name, std::string_view password);
  // Nothing when no account was saved. A value this build wrote (it matches
  // "UserInfoName") is the whole name, ";" and all, whatever the credential
  // store holds. A value from older builds that still holds "name;password"
  // has its password moved into the credential store and is rewritten with
  // the name alone, once.
  std::optional<SavedAccount> ReadUserInfo();
  void SaveAudio(std::string_view text);
  std::optional<std::string> GetAudio();

  // ---- user ----
  void SaveSelectSectionID(const Value& sectionId);
  std::optional<std::string> ReadSelectSectionID();

  // ---- user and section (need a user id and a chosen section: without them
  // writers store nothing and readers give nothing, each with a log line) ----
  void SaveRankingPvpTime(std::string_view text) { SaveScoped(SaveKeys::RankingPvpTime, text); }
  std::optional<std::string> ReadRankingPvpTime() { return ReadScoped(SaveKeys::RankingPvpTime); }
  void SaveArenaPvpTime(std::string_view text) { SaveScoped(SaveKeys::ArenaPvpTime, text); }
  std::optional<std::string> ReadArenaPvpTime() { return ReadScoped(SaveKeys::ArenaPvpTime); }
  void SaveArenaPvpOpponent(std::string_view text) { SaveScoped(SaveKeys::ArenaPvpOpponent, text); }
  std::optional<std::string> ReadArenaPvpOpponent() { return ReadScoped(SaveKeys::ArenaPvpOpponent); }
  // The number in its decimal text.
  void SaveArenaPvpDekaronTimes(const Value& times);
  std::optional<std::string> ReadArenaPvpDekaronTimes() { return ReadScoped(SaveKeys::ArenaPvpDekaronTimes); }
  void SaveUntreatedOrderID(std::string_view text) { SaveScoped(SaveKeys::UntreatedOrderID, text); }
  std::optional<std::string> ReadUntreatedOrderID() { return ReadScoped(SaveKeys::UntreatedOrderID); }
  void SaveMaxIdleSection(const Value& warId);
  std::optional<std::string> ReadMaxIdleSection() { return ReadScoped(SaveKeys::MaxIdleSection); }

  // The user-and-section prefix: user id, "_", SectionID, "_" ("1001_3_");
  // "" when there is no user id or no chosen section.
  std::string GetOnlySign() const;
  // The prefix older builds used (user id and SectionID run together, then
  // "_"), which two user/section pairs can share; read only as a fallback.
  std::string LegacyOnlySign() const;

  // ---- unfulfilled payments ("UntreatedOrderID") ----
  // Appends ";" id "," server time unless an entry already has that id.
  void AddLocalOrder(std::string_view orderId);
  // Removes the first entry with that id; the rest is written back joined by
  // ";" with no leading ";".
  void RemoveLocalOrder(std::string_view orderId);
  // Entries of a stored text (empty fields dropped, so a leading ";" is nothing).
  static std::vector<LocalOrder> ParseLocalOrders(std::string_view text);
  // Order ids are decimal numbers of any length: equal when their digits
  // are, leading zeros aside; any other text must match exactly.
  static bool SameOrderId(std::string_view a, std::string_view b);

 private:
  std::string UserId() const;
  std::string SectionId() const;
  void SaveScoped(std::string_view word, std::string_view text);
  std::optional<std::string> ReadScoped(std::string_view word);

  Runtime& rt_;
};

}  // namespace game
