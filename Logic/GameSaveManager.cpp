#include "Logic/GameSaveManager.h"

#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {


std::string_view StripZeros(std::string_view s) {
  size_t i = 0;
  while (i + 1 < s.size() && s[i] == '0') ++i;
  return s.substr(i);
}

}  // namespace

GameSaveManager::GameSaveManager(Runtime& rt) : rt_(rt) {}

void GameSaveManager::Init() { log(rt_.Host().log, "GameSaveManager-->>Init"); }

// ---- device ----

bool GameSaveManager::SaveUserInfo(std::string_view name, std::string_view password) {
  auto& h = rt_.Host();
  bool ok = h.game.SetSaveString(SaveKeys::UserInfo, name);
  ok = h.game.SetSaveString(SaveKeys::UserInfoName, name) && ok;
  if (!h.credentials) {
    error(h.log, "GameSaveManager: no credential store, the saved password is not kept");
    return false;
  }
  if (!h.credentials->SetSavedPassword(name, password)) {
    error(h.log, "GameSaveManager: the credential store refused the saved password");
    ok = false;
  }
  return ok;
}

std::optional<SavedAccount> GameSaveManager::ReadUserInfo() {
  auto& h = rt_.Host();
  std::optional<std::string> stored = h.game.GetSaveString(SaveKeys::UserInfo);
  if (!stored || Trim(*stored).empty()) return std::nullopt;
  const std::string& text = *stored;
  auto* creds = h.credentials.get();

  // Written by this build: without a keyring the credential store is empty
  // at every start, so only the marker tells such a name from the old form.
  if (h.game.GetSaveString(SaveKeys::UserInfoName) == text)
    return SavedAccount{text, creds ? creds->GetSavedPassword(text) : std::nullopt};
  // Once the form of the value is settled, it is marked so it is never split again.
  auto settled = [&](const std::string& name) { h.game.SetSaveString(SaveKeys::UserInfoName, name); };

  // A name saved by this build: the credential store knows it as a whole,
  // even when the name itself holds a ";".
  if (creds) {
    if (auto pw = creds->GetSavedPassword(text)) {
      settled(text);
      return SavedAccount{text, std::move(pw)};
    }
  }

  std::vector<std::string> fields = FormatTab(text, ';');
  if (fields.empty()) return std::nullopt;
  const std::string& name = fields[0];
  if (creds) {
    if (auto pw = creds->GetSavedPassword(name)) {
      // A leftover second field next to a password already stored: the store wins.
      if (fields.size() > 1) h.game.SetSaveString(SaveKeys::UserInfo, name);
      settled(name);
      return SavedAccount{name, std::move(pw)};
    }
  }
  if (fields.size() < 2) {
    if (name == text) settled(name);
    return SavedAccount{name, std::nullopt};
  }

  // "name;password" from older builds. Only when the credential store holds
  // nothing at all is the second field a password: otherwise the store was
  // written by this build and the ";" belongs to the name.
  if (!creds || creds->HasEntry()) return SavedAccount{text, std::nullopt};
  const std::string& password = fields[1];
  if (!creds->SetSavedPassword(name, password)) {
    // Keep the old value so the password is not lost; try again next time.
    error(h.log, "GameSaveManager: could not move the saved password into the credential store");
    return SavedAccount{name, password};
  }
  h.game.SetSaveString(SaveKeys::UserInfo, name);
  settled(name);
  log(h.log, "GameSaveManager: moved the saved password into the credential store");
  return SavedAccount{name, password};
}

void GameSaveManager::SaveAudio(std::string_view text) { rt_.Host().game.SetSaveString(SaveKeys::Audio, text); }

std::optional<std::string> GameSaveManager::GetAudio() { return rt_.Host().game.GetSaveString(SaveKeys::Audio); }

// ---- user ----

std::string GameSaveManager::UserId() const {
  Value v = rt_.Data().GetValue(GameAttributeName::UserID);
  return v.present() ? Trim(v.text()) : std::string();
}

std::string GameSaveManager::SectionId() const {
  auto sec = rt_.Data().SelectServer();
  if (!sec) return {};
  const Value& v = (*sec)[SectionInfo::SectionID];
  return v.present() ? Trim(v.text()) : std::string();
}

void GameSaveManager::SaveSelectSectionID(const Value& sectionId) {
  std::string uid = UserId();
  if (uid.empty()) {
    warn(rt_.Host().log, "GameSaveManager: no user id, SelectSectionID not saved");
    return;
  }
  rt_.Host().game.SetSaveString(uid + std::string(SaveKeys::SelectSectionID), sectionId.text());
}

std::optional<std::string> GameSaveManager::ReadSelectSectionID() {
  std::string uid = UserId();
  if (uid.empty()) return std::nullopt;
  return rt_.Host().game.GetSaveString(uid + std::string(SaveKeys::SelectSectionID));
}

// ---- user and section ----

std::string GameSaveManager::GetOnlySign() const {
  std::string uid = UserId(), sec = SectionId();
  if (uid.empty() || sec.empty()) return {};
  return uid + "_" + sec + "_";
}

std::string GameSaveManager::LegacyOnlySign() const {
  std::string uid = UserId(), sec = SectionId();
  if (uid.empty() || sec.empty()) return {};
  return uid + sec + "_";
}

void GameSaveManager::SaveScoped(std::string_view word, std::string_view text) {
  std::string prefix = GetOnlySign();
  if (prefix.empty()) {
    warn(rt_.Host().log, "GameSaveManager: no user or section chosen, " + std::string(word) + " not saved");
    return;
  }
  rt_.Host().game.SetSaveString(prefix + std::string(word), text);
}

std::optional<std::string> GameSaveManager::ReadScoped(std::string_view word) {
  auto& h = rt_.Host();
  std::string prefix = GetOnlySign();
  if (prefix.empty()) {
    warn(h.log, "GameSaveManager: no user or section chosen, " + std::string(word) + " not read");
    return std::nullopt;
  }
  const std::string key = prefix + std::string(word);
  if (auto v = h.game.GetSaveString(key)) return v;
  // Values written by older builds under the run-together prefix: copied to
  // the new key on first read (the old key stays, as nothing is deleted).
  const std::string legacy = LegacyOnlySign() + std::string(word);
  auto old = h.game.GetSaveString(legacy);
  if (old) {
    h.game.SetSaveString(key, *old);
    log(h.log, "GameSaveManager: moved " + legacy + " to " + key);
  }
  return old;
}

void GameSaveManager::SaveArenaPvpDekaronTimes(const Value& times) {
  SaveScoped(SaveKeys::ArenaPvpDekaronTimes, times.text());
}

void GameSaveManager::SaveMaxIdleSection(const Value& warId) { SaveScoped(SaveKeys::MaxIdleSection, warId.text()); }

// ---- unfulfilled payments ----

bool GameSaveManager::SameOrderId(std::string_view a, std::string_view b) {
  if (host::IsAllDigits(a) && host::IsAllDigits(b)) return StripZeros(a) == StripZeros(b);
  return a == b;
}

std::vector<LocalOrder> GameSaveManager::ParseLocalOrders(std::string_view text) {
  std::vector<LocalOrder> out;
  ForEachField(text, ';', [&](std::string_view entry) {
    std::vector<std::string_view> parts = FormatTabView(entry, ',');
    if (parts.empty()) return;
    out.push_back({std::string(parts[0]), parts.size() > 1 ? std::string(parts[1]) : std::string()});
  });
  return out;
}

void GameSaveManager::AddLocalOrder(std::string_view orderId) {
  std::string id = Trim(orderId);
  if (id.empty()) {
    warn(rt_.Host().log, "GameSaveManager: AddLocalOrder without an order id");
    return;
  }
  std::string text = ReadUntreatedOrderID().value_or("");
  for (const LocalOrder& o : ParseLocalOrders(text))
    if (SameOrderId(o.orderId, id)) {
      SaveUntreatedOrderID(text);
      return;
    }
  text += ";" + id + "," + rt_.Host().game.GetServerTime().Text();
  SaveUntreatedOrderID(text);
}

void GameSaveManager::RemoveLocalOrder(std::string_view orderId) {
  std::string id = Trim(orderId);
  std::string text = ReadUntreatedOrderID().value_or("");
  std::string out;
  bool removed = false;
  ForEachField(text, ';', [&](std::string_view entry) {
    std::vector<std::string_view> parts = FormatTabView(entry, ',');
    if (parts.empty()) return;
    if (!removed && SameOrderId(parts[0], id)) {
      removed = true;
      return;
    }
    if (!out.empty()) out += ';';
    out += entry;
  });
  SaveUntreatedOrderID(out);
}

}  // namespace game
