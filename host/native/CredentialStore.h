#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Log;

// Keeps the one saved account's password out of every file the client
// writes. Setting replaces any earlier entry (of any account); reading asks
// for a named account and gives nothing when the entry belongs to another
// one or none was saved. Implementations never log a password.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual bool SetSavedPassword(std::string_view account, std::string_view password) = 0;
  virtual std::optional<std::string> GetSavedPassword(std::string_view account) = 0;
  // Whether any entry is held (whatever its account).
  virtual bool HasEntry() = 0;
  virtual void Clear() = 0;
  // "memory" or "secret-service".
  virtual const char* Kind() const = 0;
};

// Holds the entry for this run only.
class MemoryCredentialStore final : public CredentialStore {
 public:
  bool SetSavedPassword(std::string_view account, std::string_view password) override;
  std::optional<std::string> GetSavedPassword(std::string_view account) override;
  bool HasEntry() override { return has_; }
  void Clear() override;
  const char* Kind() const override { return "memory"; }

 private:
  bool has_ = false;
  std::string account_;
  std::string password_;
};

// The platform's Secret Service when the build has it and a session bus
// answers (preferSystem true), else the in-memory store. One log line says
// which store is in use; getenv is injectable for tests.
std::unique_ptr<CredentialStore> CreateCredentialStore(
    Log& log, const std::string& appName, bool preferSystem,
    const std::function<const char*(const char*)>& getenv = nullptr);

}  // namespace host
