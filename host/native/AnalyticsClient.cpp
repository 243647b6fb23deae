/*
 * Turns each analytics operation into a numbered event. The public methods only tag their
 * arguments, through T for text and N for numbers, and pass them to Record, which builds the JSON
 * line, writes it when a file is open and stores the event in memory. A failed write switches the
 * file off for the rest of the client's life, while recording in memory goes on.
 */
#include "host/native/AnalyticsClient.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "host/Log.h"
#include "host/NumberText.h"

namespace host {

namespace {
// Returns the text with its quotes and escapes. A newline inside it is escaped and no indentation
// is asked for, so an event stays on one line.
std::string Quote(const std::string& s) {
  // Invalid UTF-8 from a caller must not make the recorder throw.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

// An empty path means memory only, without a warning. The file is opened for appending, yet seq_
// starts again with each client, so numbers can repeat within one file.
AnalyticsClient::AnalyticsClient(Log& log, std::string logPath) : log_(log) {
  if (logPath.empty()) return;
  file_.open(logPath, std::ios::app | std::ios::binary);
  fileOk_ = file_.is_open();
  if (!fileOk_) log_.Warning("AnalyticsClient: cannot open " + logPath + "; events kept in memory only");
}

AnalyticsClient::Arg AnalyticsClient::N(double v) {
  // JSON has no NaN or infinity, so these are written as a bare null.
  if (!std::isfinite(v)) return {Arg::Kind::Raw, "null"};
  return {Arg::Kind::Number, NumberText(v)};
}

// Texts are quoted here, while Number and Raw arguments go in as they are and must already be
// valid JSON. SetTag with a and b as the first event gives
// {"seq":1,"op":"SetTag","args":["a","b"]}, while Event::args holds the plain a and b.
void AnalyticsClient::Record(const char* op, std::vector<Arg> args) {
  Event e;
  e.op = op;
  std::string line = "{\"seq\":" + std::to_string(++seq_) + ",\"op\":" + Quote(e.op) + ",\"args\":[";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line.push_back(',');
    const Arg& a = args[i];
    line += a.kind == Arg::Kind::Text ? Quote(a.text) : a.text;
    e.args.push_back(a.text);
  }
  line += "]}";
  e.line = line;
  if (fileOk_) {
    file_ << line << '\n';
    // Flushing after each line brings a write error to light at this event, before the stream is
    // tested.
    file_.flush();
    if (!file_) {
      log_.Warning("AnalyticsClient: writing the event log failed; events kept in memory only");
      // Keeps the warning to one, not one per later event.
      fileOk_ = false;
    }
  }
  events_.push_back(std::move(e));
}

void AnalyticsClient::SetinitWithAppIdAndChannelId(std::string_view appId, std::string_view channel) {
  Record("SetinitWithAppIdAndChannelId", {T(appId), T(channel)});
}
void AnalyticsClient::setVersion(std::string_view v) { Record("setVersion", {T(v)}); }
// The cast to double is exact for magnitudes up to 2^53.
void AnalyticsClient::SetReportMode(int64_t mode) { Record("SetReportMode", {N(static_cast<double>(mode))}); }
void AnalyticsClient::SetLogin(std::string_view account) { Record("SetLogin", {T(account)}); }
void AnalyticsClient::SetAccountInfo() { Record("SetAccountInfo", {}); }
void AnalyticsClient::SetGameSever(std::string_view sectionId) { Record("SetGameSever", {T(sectionId)}); }
void AnalyticsClient::SetLevel(double power) { Record("SetLevel", {N(power)}); }
void AnalyticsClient::GainCoin(std::string_view reason, std::string_view coin, double amount, double balance) {
  Record("GainCoin", {T(reason), T(coin), N(amount), N(balance)});
}
void AnalyticsClient::LostCoin(std::string_view reason, std::string_view coin, double amount, double balance) {
  Record("LostCoin", {T(reason), T(coin), N(amount), N(balance)});
}
// The balance comes first here but last in GainCoin and LostCoin. Arguments carry no names, so a
// reader of the log must go by position for each operation.
void AnalyticsClient::SetCoinNum(double balance, std::string_view coin) { Record("SetCoinNum", {N(balance), T(coin)}); }
void AnalyticsClient::GetProp(std::string_view item, std::string_view type, double amount, std::string_view reason) {
  Record("GetProp", {T(item), T(type), N(amount), T(reason)});
}
void AnalyticsClient::ConsumeProp(std::string_view item, std::string_view type, double amount,
                                  std::string_view reason) {
  Record("ConsumeProp", {T(item), T(type), N(amount), T(reason)});
}
// Count and price are recorded separately; no total is worked out.
void AnalyticsClient::BuyProp(std::string_view item, std::string_view type, double count, double price,
                              std::string_view coin, std::string_view reason) {
  Record("BuyProp", {T(item), T(type), N(count), N(price), T(coin), T(reason)});
}
void AnalyticsClient::StartTask(std::string_view task, int64_t kind) {
  Record("StartTask", {T(task), N(static_cast<double>(kind))});
}
void AnalyticsClient::EndTask(std::string_view task) { Record("EndTask", {T(task)}); }
void AnalyticsClient::StartSectionLevel(std::string_view stage) { Record("StartSectionLevel", {T(stage)}); }
void AnalyticsClient::EndSectionLevel(std::string_view stage) { Record("EndSectionLevel", {T(stage)}); }
void AnalyticsClient::FailSectionLevel(std::string_view stage, std::string_view reason) {
  Record("FailSectionLevel", {T(stage), T(reason)});
}
// Built by hand because a default nlohmann object sorts its keys and holds each only once. Pairs
// b=1, a=2 give {"b":"1","a":"2"}, and an empty dictionary gives {}. It is passed as Raw, since
// Record would otherwise quote the whole object as a text.
void AnalyticsClient::SetEventDic(std::string_view event, const AnalyticsDictionary& dict) {
  std::string obj = "{";
  for (size_t i = 0; i < dict.size(); ++i) {
    if (i) obj.push_back(',');
    obj += Quote(dict[i].first) + ":" + Quote(dict[i].second);
  }
  obj += "}";
  Record("SetEventDic", {T(event), Arg{Arg::Kind::Raw, obj}});
}
void AnalyticsClient::PaymentSuccess(std::string_view orderId, std::string_view chargeId, double amount,
                                     std::string_view currency, std::string_view partnerChannel) {
  Record("PaymentSuccess", {T(orderId), T(chargeId), N(amount), T(currency), T(partnerChannel)});
}
void AnalyticsClient::SetTag(std::string_view tag, std::string_view value) { Record("SetTag", {T(tag), T(value)}); }
void AnalyticsClient::RemoveTag(std::string_view tag, std::string_view value) {
  Record("RemoveTag", {T(tag), T(value)});
}

}  // namespace host
