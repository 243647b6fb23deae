#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/HubProgress.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// The hub's copies of the progress records, refreshed by the request chain.
// A hub build empties them all except the month-card dates and the parts of
// the last sign-in time, which keep the last successful reply's values.
struct MainActivityState {
  ActivityIn activity;  // "ActivityIn" members (result unused)
  AchieveIn achieve;    // "AchieveIn" members
  SignParts signParts;  // parts of activity.sign of the last successful reply
  bool haveSign = false;            // a successful ActivityIn has arrived
  bool haveActivity = false;        // this build's ActivityIn succeeded
  bool haveAchieve = false;         // this build's AchieveIn succeeded
  std::vector<std::string> mails;   // MailEntry texts of the last Mail reply
};

// View of the main hub: the ten function buttons and the progress chain
// "ActivityIn" -> "Mail" (list) -> "AchieveIn", each request sent from the
// previous reply, whose replies feed the red points.
class MainPanel : public ScreenPanel {
 public:
  // The reply handlers' names in log lines.
  static constexpr std::string_view kActivityBack = "MainPanel.GetActivityInfoBack";
  static constexpr std::string_view kGiftBack = "MainPanel.SendGiftInfoBack";
  static constexpr std::string_view kAchieveBack = "MainPanel.GetAchievementInfoBack";
  static constexpr std::string_view kGridPath = "Anchor_Center/Panel/Grid_MainFunction/";
  static constexpr std::array<std::string_view, 10> kButtons = {
      "Btn_Notice",      "Btn_Active",    "Btn_SignIn",   "Btn_WndGiftBox", "Btn_Shop",
      "Btn_Setting",     "Btn_Achievement", "Btn_MonthCard", "Btn_BlackShop", "Btn_Charge"};

  explicit MainPanel(Runtime& rt);
  ~MainPanel() override;

  // Keeps the object, InitPanel, then starts the chain.
  void Awake(host::ObjRef obj) override;
  // Resets the copies and looks the ten buttons up.
  void InitPanel() override;
  void OnDestroy() override {}

  // The chain; SendActivityInfo is also how a claim elsewhere refreshes it
  // (by name, "MainPanel.SendActivityInfo"). Each request belongs to the hub
  // panel that sent it: its copies are that build's, so a reply that comes
  // after that hub is gone writes nothing and ends the chain.
  void SendActivityInfo();
  void GetActivityInfoBack(const BoundReply& r);
  void SendGiftInfo();
  void SendGiftInfoBack(const BoundReply& r);
  void GetAchievementInfo();
  void GetAchievementInfoBack(const BoundReply& r);

  // The month-card dates of the last successful activity reply.
  const std::string& card() const { return state_.activity.card; }
  const MainActivityState& State() const { return state_; }
  // The button of that name (null before the first build).
  host::ObjRef Button(std::string_view name) const;

  host::ObjRef Btn_Notice, Btn_Active, Btn_SignIn, Btn_WndGiftBox, Btn_Shop, Btn_Setting, Btn_Achievement,
      Btn_MonthCard, Btn_BlackShop, Btn_Charge;

 private:
  // The reply's root object when its message id is the expected one and its
  // JSON parses; otherwise nothing (a warning names the callback).
  std::optional<host::JsonNode> ReplyRoot(const BoundReply& r, std::string_view id, std::string_view callback) const;
  // Whether the reply's hub still stands (one log line when it does not).
  bool ForThisHub(const BoundReply& r, std::string_view callback) const;
  void ShowResult(const std::string& result) const;
  std::string Uid() const;

  MainActivityState state_;
};

}  // namespace game
