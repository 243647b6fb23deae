/*
 * Tracks one channel payment at a time: its order id, whether a claim is still awaited, and which
 * order was handed to the logic as unfulfilled. The payment side sets, stores and claims the
 * order. Settling it then cancels the retry timer and removes the stored order, while a re-send
 * request starts the timer for one more claim. Calls into the logic go out by name through the
 * method registry.
 */
#include "host/native/ChannelCallback.h"

#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "host/MethodRegistry.h"
#include "host/NumberText.h"

namespace host {

ChannelCallback::ChannelCallback(Scheduler& scheduler, MethodRegistry& methods, Log& log, double refundRetrySeconds)
    : scheduler_(scheduler), methods_(methods), log_(log) {
  // The repeat count of 1 makes each Start lead to a single claim. The callback captures this,
  // which is why the destructor stops the timer.
  resend_ = scheduler_.CreateTimer(refundRetrySeconds, 1, [this] { ClaimNow(); }, this);
}

void ChannelCallback::ReLoginStart() {
  ++loginStarts_;
  islogin = false;
}

void ChannelCallback::SetOrderID(int64_t id) { orderId_ = id > 0 ? std::to_string(id) : "0"; }

// Keeps one canonical spelling per number: "  0042 " becomes "42", while "000" and blank text
// become "0". The length is not limited, since the id stays text.
void ChannelCallback::SetOrderID(std::string_view id) {
  size_t a = id.find_first_not_of(" \t");
  size_t b = id.find_last_not_of(" \t");
  std::string_view t = a == std::string_view::npos ? std::string_view() : id.substr(a, b - a + 1);
  if (t.empty()) {
    orderId_.assign(1, '0');
    return;
  }
  if (!IsAllDigits(t)) {
    log_.Warning("ChannelCallback: order id \"" + std::string(t.substr(0, 40)) + "\" is not a number; none kept");
    orderId_.assign(1, '0');
    return;
  }
  size_t nz = t.find_first_not_of('0');
  if (nz == std::string_view::npos)
    orderId_.assign(1, '0');
  else
    orderId_.assign(t.substr(nz));
}

int64_t ChannelCallback::GetOrderID() const { return ParseInt64(orderId_).value_or(0); }

void ChannelCallback::DelRefundWaiting() {
  refundWaiting_ = false;
  resend_.Stop();
  if (!storedOrder_.empty()) {
    std::string id = std::move(storedOrder_);
    // Emptied before the call, so that if the logic calls back into this method it finds nothing
    // left to remove.
    storedOrder_.clear();
    methods_.Call("BuyDiamondsCtrl.RemoveLocalOrder", HostArgs{HostValue(id)});
  }
}

void ChannelCallback::ReSendGetRefund() {
  refundWaiting_ = true;
  resend_.Start();
}

// Marks the payment as awaited without starting the timer; only ReSendGetRefund does that.
void ChannelCallback::BeginPayment(const std::string& orderId) {
  SetOrderID(orderId);
  refundWaiting_ = true;
}

void ChannelCallback::StoreUnfulfilled(const std::string& orderId) {
  storedOrder_ = orderId;
  methods_.Call("BuyDiamondsCtrl.AddLocalOrder", HostArgs{HostValue(orderId)});
}

void ChannelCallback::ClaimNow() { methods_.Call("BuyDiamondsCtrl.SendGetRefund"); }

std::string ChannelCallback::GetUserData(const std::vector<std::string>& texts) const {
  static const char* keys[] = {"diamond",    "roleId",     "reserved3",  "reserved4", "zoneName",   "roleLevel",
                               "zoneId",     "roleName",   "reserved9",  "reserved10", "reserved11", "roleExp",
                               "reserved13", "reserved14", "scene",      "roleCreateTime"};
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // Fifteen keys are written even for fewer texts; roleCreateTime appears only when a sixteenth
  // text is given.
  const size_t n = texts.size() > 15 ? 16 : 15;
  for (size_t i = 0; i < n; ++i) j[keys[i]] = i < texts.size() ? texts[i] : std::string();
  if (texts.size() > 16) log_.Warning("ChannelCallback.GetUserData: texts beyond the sixteenth ignored");
  // With the replace handler, invalid UTF-8 in a text becomes a replacement character; the default
  // handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace host
