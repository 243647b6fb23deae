/*
 * Plays the part of a channel SDK by recording each call and posting the results of logins and
 * payments to the scheduler. A payment fixes its outcome and amount when it is requested, then on
 * the posted step goes through the order report, the callback object and the claim, in that order.
 * A pending payment stops before the report and waits in pending_ until CompletePending finishes
 * it.
 */
#include "host/native/ChannelSdk.h"

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/loop/Scheduler.h"
#include "host/native/BuildConfig.h"
#include "host/native/ChannelCallback.h"

namespace host {

// The match is exact and case-sensitive, so "Pay" gives no value; the constructor turns no value
// into the Pay outcome.
std::optional<PayOutcome> PayOutcomeFromText(std::string_view t) {
  if (t == "pay") return PayOutcome::Pay;
  if (t == "fail") return PayOutcome::Fail;
  if (t == "pending") return PayOutcome::Pending;
  return std::nullopt;
}

ChannelSdk::ChannelSdk(Scheduler& scheduler, MethodRegistry& methods, ChannelCallback& callback,
                       const BuildConfig& config, Log& log)
    : scheduler_(scheduler),
      methods_(methods),
      callback_(callback),
      log_(log),
      partnerId_(config.partnerId),
      channelId_(config.channelId),
      sandboxUser_(config.sandboxUser),
      defaultOutcome_(PayOutcomeFromText(config.sandboxPayOutcome).value_or(PayOutcome::Pay)) {}

// Posted steps capture this and carry it as their owner, so they are dropped before the object
// goes away.
ChannelSdk::~ChannelSdk() { scheduler_.StopOwner(this); }

void ChannelSdk::login() {
  calls_.push_back({"login", {}});
  if (sandboxUser_.empty()) {
    // Nobody is signed in to the channel: its login never completes.
    log_.Info("ChannelSdk: no sandbox channel account, the channel login waits");
    return;
  }
  // Each login takes a new number and its step runs only if that number is still the latest. After
  // two quick logins the steps hold 1 and 2, and the first one returns early. The session counter
  // moves inside the step, so a replaced login uses up no session number.
  const uint64_t gen = ++loginGen_;
  scheduler_.Post(
      [this, gen] {
        if (gen != loginGen_) return;  // replaced by a later login
        std::string session = "sandbox-session-" + std::to_string(++sessions_);
        // Set before the call so that the logic already sees the channel as logged in while it
        // handles ALogin.
        callback_.islogin = true;
        log_.Info("ChannelSdk: sandbox login of " + sandboxUser_);
        methods_.Call("LoginCtrl.ALogin", HostArgs{HostValue(sandboxUser_), HostValue(session)});
      },
      this);
}

void ChannelSdk::pay(std::string_view orderKey, std::string_view url, std::string_view amount,
                     std::string_view productName, std::string_view ext) {
  calls_.push_back({"pay", {std::string(orderKey), std::string(url), std::string(amount), std::string(productName),
                            std::string(ext)}});
  // The one-time outcome and amount are used up at the request, not on the later step, so two
  // payments made in the same frame cannot share them. The recorded call above keeps the amount
  // originally asked for.
  PayOutcome outcome = nextOutcome_.value_or(defaultOutcome_);
  nextOutcome_.reset();
  // The arguments are views that may not outlive this call, so the step works on its own copies.
  Payment payment{std::string(orderKey), nextAmount_.value_or(std::string(amount)), std::string(ext)};
  nextAmount_.reset();
  scheduler_.Post(
      [this, outcome, payment] {
        switch (outcome) {
          case PayOutcome::Pay:
            // The report comes first, so the order server has heard of the payment by the time the
            // logic claims it.
            Report(payment);
            callback_.BeginPayment(payment.order);
            callback_.StoreUnfulfilled(payment.order);
            callback_.ClaimNow();
            break;
          case PayOutcome::Pending:
            callback_.BeginPayment(payment.order);
            callback_.StoreUnfulfilled(payment.order);
            // There is one slot: a later pending payment takes the place of an earlier one.
            pending_ = payment;
            break;
          case PayOutcome::Fail:
            log_.Info("ChannelSdk: sandbox payment failed");
            callback_.SetOrderID(int64_t{0});
            break;
        }
      },
      this);
}

void ChannelSdk::Report(const Payment& p) {
  if (!report_) {
    log_.Warning("ChannelSdk: no order server hears of sandbox payments; order " + p.order + " stays unpaid there");
    return;
  }
  report_(p.order, p.amount, p.ext);
}

void ChannelSdk::CompletePending() {
  if (!pending_) return;
  // Taken out of the slot before anything is called, so a repeated or nested call finds nothing
  // and the payment is reported once.
  Payment p = std::move(*pending_);
  pending_.reset();
  Report(p);
  // Another payment may have changed or cleared the current order in the meantime, so it is set
  // again before the claim.
  callback_.SetOrderID(p.order);
  callback_.ClaimNow();
}

void ChannelSdk::outInGame(std::string_view report) { calls_.push_back({"outInGame", {std::string(report)}}); }

void ChannelSdk::outQuit() {
  calls_.push_back({"outQuit", {}});
  quitReported_ = true;
}

}  // namespace host
