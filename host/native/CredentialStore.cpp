/*
 * Holds one saved account password, either in memory for the run or in the desktop's Secret
 * Service through libsecret. The factory at the end picks the store: it looks for a session bus,
 * then makes a trial lookup, and falls back to memory if either fails. Secret Service entries are
 * found by app name and a fixed slot, and the account is added to the search only when a password
 * is actually read. Failures there end in a false or empty result instead of an exception.
 */
#include "host/native/CredentialStore.h"

#include <cstdlib>
#include <filesystem>

#include "host/Log.h"

#ifdef KO_HAVE_LIBSECRET
#include <libsecret/secret.h>
#endif

namespace host {

bool MemoryCredentialStore::SetSavedPassword(std::string_view account, std::string_view password) {
  // A flag marks the entry, not the text, so an empty account name or password still counts as
  // saved.
  has_ = true;
  account_.assign(account);
  password_.assign(password);
  return true;
}

std::optional<std::string> MemoryCredentialStore::GetSavedPassword(std::string_view account) {
  // A caller cannot tell "nothing saved" from "saved for another account"; HasEntry answers the
  // first question.
  if (!has_ || account_ != account) return std::nullopt;
  return password_;
}

void MemoryCredentialStore::Clear() {
  has_ = false;
  account_.clear();
  // Overwrite before letting go of the text.
  for (char& c : password_) c = '\0';
  password_.clear();
}

#ifdef KO_HAVE_LIBSECRET
namespace {

// Attributes: the app name and a fixed slot; the account is kept as an
// attribute so that an entry of another account is not handed out.
const SecretSchema* Schema() {
  // Static because libsecret is given a pointer to it on each call. The schema name takes part in
  // matching, so changing it, or the attribute names, would make entries saved earlier impossible
  // to find.
  static const SecretSchema schema = {
      "host.client.SavedAccount",
      SECRET_SCHEMA_NONE,
      {{"app", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"slot", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

class SecretServiceStore final : public CredentialStore {
 public:
  SecretServiceStore(Log& log, std::string app) : log_(log), app_(std::move(app)) {}

  // Tests the service with a real lookup. Finding no password is still a success, because
  // libsecret reports that as a null result without an error; only an error rules the store out.
  // The lookup may reach the service synchronously, so it can block.
  bool Probe() {
    GError* err = nullptr;
    gchar* pw = secret_password_lookup_sync(Schema(), nullptr, &err, "app", app_.c_str(), "slot", "saved", nullptr);
    if (pw) secret_password_free(pw);
    if (err) {
      log_.Warning(std::string("CredentialStore: Secret Service unavailable: ") + err->message);
      g_error_free(err);
      return false;
    }
    return true;
  }

  bool SetSavedPassword(std::string_view account, std::string_view password) override {
    // Storing replaces only an item whose attributes all match, and the account is one of them.
    // Without this step, saving for a second account would leave the first account's entry beside
    // the new one. A save that then fails does not bring the earlier entry back.
    Clear();
    // libsecret takes null-terminated strings, which a string_view does not promise, hence the
    // copies.
    std::string acc(account), pw(password);
    GError* err = nullptr;
    gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Saved game account", pw.c_str(),
                                             nullptr, &err, "app", app_.c_str(), "slot", "saved", "account",
                                             acc.c_str(), nullptr);
    for (char& c : pw) c = '\0';
    if (!ok || err) {
      log_.Error(std::string("CredentialStore: saving the password failed: ") + (err ? err->message : "unknown"));
      if (err) g_error_free(err);
      return false;
    }
    return true;
  }

  std::optional<std::string> GetSavedPassword(std::string_view account) override {
    std::string acc(account);
    GError* err = nullptr;
    gchar* pw = secret_password_lookup_sync(Schema(), nullptr, &err, "app", app_.c_str(), "slot", "saved",
                                            "account", acc.c_str(), nullptr);
    // A read error is logged and then ends like a missing entry, because the lookup returns null
    // in both cases.
    if (err) {
      log_.Warning(std::string("CredentialStore: reading the password failed: ") + err->message);
      g_error_free(err);
    }
    if (!pw) return std::nullopt;
    std::string out(pw);
    secret_password_free(pw);
    return out;
  }

  // Searches without the account, so an entry of any account counts. An error is dropped silently
  // and reads as "no entry".
  bool HasEntry() override {
    GError* err = nullptr;
    gchar* pw = secret_password_lookup_sync(Schema(), nullptr, &err, "app", app_.c_str(), "slot", "saved", nullptr);
    if (err) g_error_free(err);
    bool has = pw != nullptr;
    if (pw) secret_password_free(pw);
    return has;
  }

  void Clear() override {
    GError* err = nullptr;
    // Leaves the account out of the search so that the entry goes whichever account it belongs to.
    secret_password_clear_sync(Schema(), nullptr, &err, "app", app_.c_str(), "slot", "saved", nullptr);
    if (err) g_error_free(err);
  }

  const char* Kind() const override { return "secret-service"; }

 private:
  Log& log_;
  std::string app_;
};

// A session bus is there when its address is set or the usual socket exists;
// without one libsecret would try to start a bus, which a headless run lacks.
bool SessionBusPresent(const std::function<const char*(const char*)>& getenv) {
  const char* addr = getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as unset, here and for the runtime folder below.
  if (addr && addr[0]) return true;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (!runtime || !runtime[0]) return false;
  std::error_code ec;
  // The overload with an error code returns false when the path cannot be checked, where the other
  // one would throw.
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace
#endif

std::unique_ptr<CredentialStore> CreateCredentialStore(Log& log, const std::string& appName, bool preferSystem,
                                                       const std::function<const char*(const char*)>& getenv) {
  // Without an injected function the lookup reads the process environment.
  auto env = getenv ? getenv : [](const char* n) -> const char* { return std::getenv(n); };
#ifdef KO_HAVE_LIBSECRET
  if (preferSystem) {
    if (SessionBusPresent(env)) {
      auto store = std::make_unique<SecretServiceStore>(log, appName);
      // When the probe fails, the store is destroyed here and control runs on to the in-memory
      // store below.
      if (store->Probe()) {
        log.Info("CredentialStore: using the Secret Service");
        return store;
      }
    } else {
      log.Info("CredentialStore: no session bus");
    }
  }
#else
  (void)appName;
  (void)env;
#endif
  // Reached with preferSystem true when the build lacks libsecret, no bus was found or the probe
  // failed; the message tells that apart from memory having been asked for.
  log.Info(preferSystem ? "CredentialStore: no system store; the saved password lasts for this run only"
                        : "CredentialStore: in-memory store");
  return std::make_unique<MemoryCredentialStore>();
}

}  // namespace host
