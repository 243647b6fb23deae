#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class Log;

// An analytics dictionary: texts paired with key names, in order.
using AnalyticsDictionary = std::vector<std::pair<std::string, std::string>>;

// The analytics client as a recorder. Every operation becomes one event:
// kept in memory for tests and, when a path is given, appended to that file
// as one JSON line {"seq":n,"op":"GainCoin","args":[...]}, where text
// arguments are JSON strings, numeric ones JSON numbers (shortest decimal
// text) and a dictionary a JSON object in its order. A file that cannot be
// opened gives one log line; the events are still kept in memory.
class AnalyticsClient {
 public:
  struct Event {
    std::string op;
    std::vector<std::string> args;  // as texts; a dictionary as its JSON object
    std::string line;               // the JSON line written
  };

  explicit AnalyticsClient(Log& log, std::string logPath = {});

  void SetinitWithAppIdAndChannelId(std::string_view appId, std::string_view channel);
  void setVersion(std::string_view version);
  void SetReportMode(int64_t mode);
  void SetLogin(std::string_view account);
  void SetAccountInfo();
  void SetGameSever(std::string_view sectionId);
  void SetLevel(double power);
  void GainCoin(std::string_view reason, std::string_view coin, double amount, double balance);
  void LostCoin(std::string_view reason, std::string_view coin, double amount, double balance);
  void SetCoinNum(double balance, std::string_view coin);
  void GetProp(std::string_view item, std::string_view itemType, double amount, std::string_view reason);
  void ConsumeProp(std::string_view item, std::string_view itemType, double amount, std::string_view reason);
  void BuyProp(std::string_view item, std::string_view itemType, double count, double price, std::string_view coin,
               std::string_view reason);
  void StartTask(std::string_view task, int64_t kind);
  void EndTask(std::string_view task);
  void StartSectionLevel(std::string_view stage);
  void EndSectionLevel(std::string_view stage);
  void FailSectionLevel(std::string_view stage, std::string_view reason);
  void SetEventDic(std::string_view event, const AnalyticsDictionary& dictionary);
  void PaymentSuccess(std::string_view orderId, std::string_view chargeId, double amount, std::string_view currency,
                      std::string_view partnerChannel);
  void SetTag(std::string_view tag, std::string_view value);
  void RemoveTag(std::string_view tag, std::string_view value);

  const std::vector<Event>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }

 private:
  struct Arg {
    enum class Kind { Text, Number, Raw } kind;
    std::string text;
  };
  static Arg T(std::string_view s) { return {Arg::Kind::Text, std::string(s)}; }
  static Arg N(double v);
  void Record(const char* op, std::vector<Arg> args);

  Log& log_;
  std::ofstream file_;
  bool fileOk_ = false;
  uint64_t seq_ = 0;
  std::vector<Event> events_;
};

}  // namespace host
