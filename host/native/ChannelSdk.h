#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Log;
class MethodRegistry;
class Scheduler;
class ChannelCallback;
struct BuildConfig;

enum class PayOutcome { Pay, Fail, Pending };
std::optional<PayOutcome> PayOutcomeFromText(std::string_view text);

// The distribution channel's SDK as a local sandbox. Nothing leaves the
// machine; every call is recorded for tests.
//
// login(): on the next frame, "LoginCtrl.ALogin" is called with the sandbox
//   user name and a fresh session text ("sandbox-session-<n>"), and islogin
//   of the callback object becomes true. A second login before that frame
//   replaces the first (one ALogin).
// pay(...): on the next frame the payment ends as the next outcome set by a
//   test (SetNextPayOutcome, used once) or else the configured one:
//   Pay     - the order is stored as unfulfilled ("BuyDiamondsCtrl.AddLocalOrder")
//             and claimed ("BuyDiamondsCtrl.SendGetRefund"); the stored entry
//             is removed when the logic settles it (DelRefundWaiting);
//   Pending - stored as unfulfilled only; CompletePending claims it later;
//   Fail    - nothing is called and the callback object's order is cleared.
// A payment that goes through (Pay, or Pending once completed) is first
// reported to the order server the sandbox is paired with (SetPaymentReport),
// as a channel's own server does, with the amount paid and the extra text.
class ChannelSdk {
 public:
  struct Call {
    std::string op;
    std::vector<std::string> args;
  };

  ChannelSdk(Scheduler& scheduler, MethodRegistry& methods, ChannelCallback& callback, const BuildConfig& config,
             Log& log);
  ~ChannelSdk();
  ChannelSdk(const ChannelSdk&) = delete;
  ChannelSdk& operator=(const ChannelSdk&) = delete;

  void login();
  void pay(std::string_view orderKey, std::string_view url, std::string_view amount, std::string_view productName,
           std::string_view ext);
  void outInGame(std::string_view report);
  void outQuit();
  const std::string& partnerID() const { return partnerId_; }
  const std::string& channelID() const { return channelId_; }

  // The order server's side of a payment: order key, amount paid, extra text.
  using PaymentReport =
      std::function<void(const std::string& orderKey, const std::string& amount, const std::string& ext)>;
  // Without one, payments reach no order server (one log line each).
  void SetPaymentReport(PaymentReport report) { report_ = std::move(report); }

  // Test controls.
  // The next payment reports this amount instead of the order's (used once).
  void SetNextPaidAmount(std::string amount) { nextAmount_ = std::move(amount); }
  void SetNextPayOutcome(PayOutcome outcome) { nextOutcome_ = outcome; }
  void SetDefaultPayOutcome(PayOutcome outcome) { defaultOutcome_ = outcome; }
  // Claims a payment that ended Pending.
  void CompletePending();
  const std::vector<Call>& Calls() const { return calls_; }
  bool QuitReported() const { return quitReported_; }

 private:
  Scheduler& scheduler_;
  MethodRegistry& methods_;
  ChannelCallback& callback_;
  Log& log_;
  std::string partnerId_, channelId_, sandboxUser_;
  PayOutcome defaultOutcome_ = PayOutcome::Pay;
  std::optional<PayOutcome> nextOutcome_;
  std::vector<Call> calls_;
  int sessions_ = 0;
  uint64_t loginGen_ = 0;
  struct Payment {
    std::string order, amount, ext;
  };
  void Report(const Payment& p);
  PaymentReport report_;
  std::optional<std::string> nextAmount_;
  std::optional<Payment> pending_;
  bool quitReported_ = false;
};

}  // namespace host
