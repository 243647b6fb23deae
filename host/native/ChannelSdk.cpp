#include "host/native/ChannelSdk.h"

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/loop/Scheduler.h"
#include "host/native/BuildConfig.h"
#include "host/native/ChannelCallback.h"

namespace host {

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

ChannelSdk::~ChannelSdk() { scheduler_.StopOwner(this); }

void ChannelSdk::login() {
  calls_.push_back({"login", {}});
  if (sandboxUser_.empty()) {
    // Nobody is signed in to the channel: its login never completes.
    log_.Info("ChannelSdk: no sandbox channel account, the channel login waits");
    return;
  }
  const uint64_t gen = ++loginGen_;
  scheduler_.Post(
      [this, gen] {
        if (gen != loginGen_) return;  // replaced by a later login
        std::string session = "sandbox-session-" + std::to_string(++sessions_);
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
  PayOutcome outcome = nextOutcome_.value_or(defaultOutcome_);
  nextOutcome_.reset();
  std::string order(orderKey);
  scheduler_.Post(
      [this, outcome, order] {
        switch (outcome) {
          case PayOutcome::Pay:
            callback_.BeginPayment(order);
            callback_.StoreUnfulfilled(order);
            callback_.ClaimNow();
            break;
          case PayOutcome::Pending:
            callback_.BeginPayment(order);
            callback_.StoreUnfulfilled(order);
            pendingOrder_ = order;
            break;
          case PayOutcome::Fail:
            log_.Info("ChannelSdk: sandbox payment failed");
            callback_.SetOrderID(int64_t{0});
            break;
        }
      },
      this);
}

void ChannelSdk::CompletePending() {
  if (pendingOrder_.empty()) return;
  callback_.SetOrderID(pendingOrder_);
  pendingOrder_.clear();
  callback_.ClaimNow();
}

void ChannelSdk::outInGame(std::string_view report) { calls_.push_back({"outInGame", {std::string(report)}}); }

void ChannelSdk::outQuit() {
  calls_.push_back({"outQuit", {}});
  quitReported_ = true;
}

}  // namespace host
