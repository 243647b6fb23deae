#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Common/RewardEntry.h"
#include "Logic/HubProgress.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"
#include "host/native/JsonNode.h"

namespace game {

class ActivePanel;
class BoundReply;
struct UserMonster;

// The rewards of an activity claim's reply: the items of "res" go into the
// player's copy (each reported with the reason), the monsters of "role" into
// the roster, once however many monster ids "res" lists. Returns the monsters
// added, for the reveal.
std::vector<std::shared_ptr<UserMonster>> GrantActivityReward(Runtime& rt, const host::JsonNode& root,
                                                               std::string_view reason);

// What the activity rules need besides the record, as of now: the hub's red
// point and the screen's tabs read the same.
ActivityContext ActivityContextNow(Runtime& rt);

// The activities screen: a tab per running charge activity and per activity
// (the seven-day ones during the section's first week) besides the gift-code
// tab; each tab lists its tiers with the player's progress, claimable,
// claimed or in progress, and carries a red point while one is claimable.
class ActiveCtrl : public ScreenController {
 public:
  static constexpr std::string_view kTabPrefix = "activity_";
  static constexpr std::string_view kRowPrefix = "activities_";
  static constexpr std::string_view kGiftTab = "activity_0_0";
  static constexpr std::string_view kPlaceholder = "请输入CDKey";

  explicit ActiveCtrl(Runtime& rt);
  ~ActiveCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  // First build, once the first record reply is in: tabs, the gift-code view, red points.
  void InitPanel() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  void SetActivePoint();
  // A tier of the activity type, or of the charge activity of the typeID, is claimable.
  bool SetActive(std::string_view activityType) const;
  bool SetActive_chars(std::string_view typeId) const;

  // The period of an activity of that period kind, as the date label shows it.
  std::string setTimestr(std::string_view type) const;
  // "5月13日" from "20160513"; "" when unreadable.
  static std::string GetDataStr(std::string_view yyyymmdd);

  // The gift-code reward list of the last successful redemption (outlives the screen).
  const std::vector<RewardEntry>& GiftCodeRewards() const { return cdkeyRewards_; }

 private:
  // A claim as it was sent: its reply works on these, whatever was pressed since.
  struct Claim {
    bool charge = false;
    std::string tab;    // the tab it was sent from
    std::string tier;   // the tier's ID
    size_t position = 0;  // its place in the tab's list, from 1
  };

  ActivityContext Context() const;
  void createActivities();
  void createItems();
  void createItems_char();
  void setCDkey();
  void Delete();
  void SetRedPoint(host::ObjRef tab, bool on);
  void SetLabel(host::ObjRef w, const std::string& text);
  void SetTexts(const std::string& title, const std::string& desc, const std::string& date);
  // One tier row; the counter is nothing while unknown.
  void AddRow(const ExcelRow& tier, size_t k, const std::string& caption, std::optional<int64_t> p, bool claimed,
              bool neverClaim, std::string_view buttonPrefix, const std::string& progress);
  void AddIcons(host::ObjRef prize, const std::string& reward, const std::string& counts);
  void FinishList();
  bool FreeIdleSlotsBelow(int64_t slots) const;
  void PressTier(host::ObjRef widget, bool charge, size_t k);
  void GetGiftBack(const BoundReply& r, const Claim& c);
  void Redeem(host::ObjRef widget);
  void GetCDKeyProps(const BoundReply& r);
  void RewardBack(const std::vector<RewardEntry>& list);

  ActivePanel& view_;
  std::vector<RewardEntry> cdkeyRewards_;
};

}  // namespace game
