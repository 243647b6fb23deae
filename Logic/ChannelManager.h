#pragma once
// The logic's side of the channel SDK and of the analytics client: the
// channel login, the payment call with its extra text, the role report, the
// quit notice, the analytics start after a login and the game server after a
// section entry, and the analytics events every screen reports. It is also
// the analytics sink and role reporter of the player-state store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/GameDataManager.h"
#include "host/native/AnalyticsClient.h"

namespace game {

class Runtime;

class ChannelManager final : public AnalyticsSink, public RoleReporter {
 public:
  // The analytics channel text passed with the application id.
  static constexpr std::string_view kAnalyticsChannel = "CHANNEL_1";
  // The payment's extra text must stay below this many bytes.
  static constexpr size_t kMaxPayExtBytes = 250;

  // Becomes the store's analytics sink and role reporter; the destructor unsets both.
  explicit ChannelManager(Runtime& rt);
  ~ChannelManager() override;
  ChannelManager(const ChannelManager&) = delete;
  ChannelManager& operator=(const ChannelManager&) = delete;

  // ---- channel SDK ----
  // Starts the channel's own login; its answer arrives as "LoginCtrl.ALogin".
  void Login();
  const std::string& PartnerID() const;
  std::string ChannelId() const override;

  enum class PayResult {
    Paid,        // the order is held by the callback object and pay was called
    NoCallback,  // no channel callback object: nothing happened
    TipShown,    // no user id or an extra text of 250 bytes or more: shown as a tip
    BadOrder,    // the order key is not a decimal number: logged, nothing paid
  };
  // The payment after a successful order: product "冒险月卡" for charge id 1,
  // else "钻石"; the extra text "s" SectionID "," user id "," order key.
  PayResult Pay(std::string_view orderKey, std::string_view url, std::string_view amount, const Value& chargeId);
  // The extra text of a payment for the current user and section.
  std::string PayExt(std::string_view orderKey) const;
  // The player confirmed the quit box.
  void OutQuit();

  // RoleReporter: the callback object's report builder and the SDK call.
  std::optional<std::string> GetUserData(const std::vector<std::string>& texts) override;
  void OutInGame(const std::string& report) override;

  // ---- analytics ----
  // After every successful login, in order: the application id from the
  // settings with "CHANNEL_1", the client version, report mode 2, the
  // account name (attribute "UserName"), the account info. Without an
  // application id nothing is reported (one log line).
  void StartAnalytics();
  // After every successful section entry: the chosen section's SectionID.
  void SetGameSever();

  // AnalyticsSink
  void GainCoin(std::string_view reason, std::string_view coin, double amount, double balance) override;
  void LostCoin(std::string_view reason, std::string_view coin, double amount, double balance) override;
  void SetCoinNum(double balance, std::string_view coin) override;
  void GetProp(std::string_view name, std::string_view type, double amount, std::string_view reason) override;
  void ConsumeProp(std::string_view name, std::string_view type, double amount, std::string_view reason) override;
  void SetLevel(int64_t power) override;

  void BuyProp(std::string_view item, std::string_view itemType, double count, double price, std::string_view coin,
               std::string_view reason);
  // Guide groups (kind 1), achievements (3), activities (5).
  void StartTask(std::string_view task, int64_t kind);
  void EndTask(std::string_view task);
  void StartSectionLevel(std::string_view stage);
  void EndSectionLevel(std::string_view stage);
  void FailSectionLevel(std::string_view stage, std::string_view reason);
  // The dictionary is built from the texts with key set 1..5.
  void SetEventDic(std::string_view event, const std::vector<std::string>& texts, int keySet);
  // The payment event: currency "CNY", payment type partner id "_" channel id.
  void PaymentSuccess(std::string_view orderId, std::string_view chargeId, double amount);
  // A fulfilled recharge, in order: the payment event, the diamond gain with
  // the reason "充值:" and the charge id, the diamond balance, and the tag
  // "付费玩家" removed and set again.
  void ReportRecharge(std::string_view orderId, std::string_view chargeId, double amount, double granted,
                      double diamondsNow);
  // Tags carry the value "是".
  void SetTag(std::string_view tag);
  void RemoveTag(std::string_view tag);

  host::AnalyticsClient& Analytics();

 private:
  Runtime& rt_;
};

}  // namespace game
