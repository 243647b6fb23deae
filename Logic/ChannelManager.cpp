/*
 * Connects the game logic to the channel SDK and the analytics client, both reached through the
 * runtime's host object. Construction enters the object in the player-state store as sink and
 * reporter, so the store can raise coin, prop, level and role reports through those two
 * interfaces, and they are passed straight on from here. A payment takes the longer path: user id
 * and section form the extra text, the order id goes into the callback object, and the SDK call
 * comes last. StartAnalytics reads the user name and SetGameSever the chosen section at the moment
 * of the call, so that state has to be stored first.
 */
#include "Logic/ChannelManager.h"

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

namespace {

// Shared by SetTag and RemoveTag, so a removal names the same tag and value pair that was set.
constexpr std::string_view kTagValue = "是";
constexpr std::string_view kPayingTag = "付费玩家";

// Takes ASCII digits alone: "120" passes, while "-1", "1.5" and "12a" do not. Length is not
// limited because the text is never converted to an integer.
bool IsDecimal(std::string_view s) {
  // Without this test an empty key would skip the loop and count as a number.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// The store receives plain pointers to this object, and the destructor goes through the store
// again, so the runtime and its store must outlive this object.
ChannelManager::ChannelManager(Runtime& rt) : rt_(rt) {
  rt_.Data().SetAnalyticsSink(this);
  rt_.Data().SetRoleReporter(this);
}

// Both pointers are cleared here, otherwise the store could still call into the destroyed object.
ChannelManager::~ChannelManager() {
  rt_.Data().SetAnalyticsSink(nullptr);
  rt_.Data().SetRoleReporter(nullptr);
}

host::AnalyticsClient& ChannelManager::Analytics() { return rt_.Host().analytics; }

// ---- channel SDK ----

void ChannelManager::Login() { rt_.Host().channel.login(); }

const std::string& ChannelManager::PartnerID() const { return rt_.Host().channel.partnerID(); }

std::string ChannelManager::ChannelId() const { return rt_.Host().channel.channelID(); }

// With section 12, user 345 and key 678 the result is "s12,345,678". A missing section or user id
// leaves its field empty but keeps the comma, so the positions of the fields do not shift.
std::string ChannelManager::PayExt(std::string_view orderKey) const {
  std::string section;
  if (auto sec = rt_.Data().SelectServer()) section = (*sec)[SectionInfo::SectionID].text();
  Value uid = rt_.Data().GetValue(GameAttributeName::UserID);
  return "s" + section + "," + (uid.present() ? uid.text() : std::string()) + "," + std::string(orderKey);
}

// The checks run from the extra text to the callback object to the order key, and the first one
// that fails decides the result. The SDK is reached once all three have passed.
ChannelManager::PayResult ChannelManager::Pay(std::string_view orderKey, std::string_view url,
                                              std::string_view amount, const Value& chargeId) {
  auto& h = rt_.Host();
  const std::string ext = PayExt(orderKey);
  Value uid = rt_.Data().GetValue(GameAttributeName::UserID);
  // The limit counts bytes, not characters: 249 bytes pass and 250 are refused. The user id is
  // tested for presence before its text is read.
  if (ext.size() >= kMaxPayExtBytes || !uid.present() || uid.text().empty()) {
    rt_.Get<SceneUIManager>().ShowMessageTips(ext);
    return PayResult::TipShown;
  }
  host::ChannelCallback* cb = h.game.GetACallbackMessage();
  if (!cb) return PayResult::NoCallback;
  // The order id is kept as its digits, so that ids of any length stay
  // exact; a key that is no number would leave the payment with no order to
  // fulfil, so nothing is paid.
  std::string key = Trim(orderKey);
  if (!IsDecimal(key)) {
    error(h.log, "ChannelManager: order key \"" + key + "\" is not a number, payment not started");
    return PayResult::BadOrder;
  }
  // Stored before pay is called, so that an answer arriving during the call already finds its
  // order id.
  cb->SetOrderID(std::string_view(key));
  const bool monthCard = chargeId.NumEquals(Value(int64_t{1}));
  const std::string_view product = monthCard ? StrDefin::STR_ADVENTURE_MONTHCARD_INFO : StrDefin::STR_DIAMONDS_INFO;
  h.channel.pay(key, url, amount, product, ext);
  return PayResult::Paid;
}

void ChannelManager::OutQuit() { rt_.Host().channel.outQuit(); }

// An empty optional tells the caller that there was no callback object to build the report, which
// differs from a report that was built.
std::optional<std::string> ChannelManager::GetUserData(const std::vector<std::string>& texts) {
  host::ChannelCallback* cb = rt_.Host().game.GetACallbackMessage();
  if (!cb) return std::nullopt;
  return cb->GetUserData(texts);
}

void ChannelManager::OutInGame(const std::string& report) { rt_.Host().channel.outInGame(report); }

// ---- analytics ----

void ChannelManager::StartAnalytics() {
  auto& h = rt_.Host();
  const std::string& appId = h.config.analyticsAppId;
  // Tested ahead of the first client call, so a missing id leaves the client wholly untouched.
  if (appId.empty()) {
    warn(h.log, "ChannelManager: no analytics application id in the settings, analytics not started");
    return;
  }
  Value name = rt_.Data().GetValue(GameAttributeName::UserName);
  h.analytics.SetinitWithAppIdAndChannelId(appId, kAnalyticsChannel);
  h.analytics.setVersion(GameNetManager::GetVersion());
  h.analytics.SetReportMode(2);
  // A user name that is absent is sent as empty text; the login call itself is not skipped.
  h.analytics.SetLogin(name.present() ? name.text() : std::string());
  h.analytics.SetAccountInfo();
}

void ChannelManager::SetGameSever() {
  auto sec = rt_.Data().SelectServer();
  if (!sec) {
    warn(rt_.Host().log, "ChannelManager: no section chosen, game server not reported");
    return;
  }
  Analytics().SetGameSever((*sec)[SectionInfo::SectionID].text());
}

void ChannelManager::GainCoin(std::string_view reason, std::string_view coin, double amount, double balance) {
  Analytics().GainCoin(reason, coin, amount, balance);
}
void ChannelManager::LostCoin(std::string_view reason, std::string_view coin, double amount, double balance) {
  Analytics().LostCoin(reason, coin, amount, balance);
}
void ChannelManager::SetCoinNum(double balance, std::string_view coin) { Analytics().SetCoinNum(balance, coin); }
void ChannelManager::GetProp(std::string_view name, std::string_view type, double amount, std::string_view reason) {
  Analytics().GetProp(name, type, amount, reason);
}
void ChannelManager::ConsumeProp(std::string_view name, std::string_view type, double amount,
                                 std::string_view reason) {
  Analytics().ConsumeProp(name, type, amount, reason);
}
// A double holds whole numbers exactly up to 2^53; a power above that is rounded by the cast.
void ChannelManager::SetLevel(int64_t power) { Analytics().SetLevel(static_cast<double>(power)); }

void ChannelManager::BuyProp(std::string_view item, std::string_view itemType, double count, double price,
                             std::string_view coin, std::string_view reason) {
  Analytics().BuyProp(item, itemType, count, price, coin, reason);
}
void ChannelManager::StartTask(std::string_view task, int64_t kind) { Analytics().StartTask(task, kind); }
void ChannelManager::EndTask(std::string_view task) { Analytics().EndTask(task); }
void ChannelManager::StartSectionLevel(std::string_view stage) { Analytics().StartSectionLevel(stage); }
void ChannelManager::EndSectionLevel(std::string_view stage) { Analytics().EndSectionLevel(stage); }
void ChannelManager::FailSectionLevel(std::string_view stage, std::string_view reason) {
  Analytics().FailSectionLevel(stage, reason);
}

void ChannelManager::SetEventDic(std::string_view event, const std::vector<std::string>& texts, int keySet) {
  Analytics().SetEventDic(event, rt_.Host().game.SetDictionary(texts, keySet));
}

void ChannelManager::PaymentSuccess(std::string_view orderId, std::string_view chargeId, double amount) {
  // Partner id "7" and channel id "3" give the payment type "7_3".
  Analytics().PaymentSuccess(orderId, chargeId, amount, "CNY", PartnerID() + "_" + ChannelId());
}

// The value of diamondsNow is sent both with the gain and as the balance itself, so it has to
// include the granted diamonds already.
void ChannelManager::ReportRecharge(std::string_view orderId, std::string_view chargeId, double amount,
                                    double granted, double diamondsNow) {
  PaymentSuccess(orderId, chargeId, amount);
  const std::string coin(StrDefin::STR_DIAMONDS_INFO);
  Analytics().GainCoin("充值:" + std::string(chargeId), coin, granted, diamondsNow);
  Analytics().SetCoinNum(diamondsNow, coin);
  // The removal must stay first; in the reverse order the player would end up without the tag.
  RemoveTag(kPayingTag);
  SetTag(kPayingTag);
}

void ChannelManager::SetTag(std::string_view tag) { Analytics().SetTag(tag, kTagValue); }
void ChannelManager::RemoveTag(std::string_view tag) { Analytics().RemoveTag(tag, kTagValue); }

}  // namespace game
