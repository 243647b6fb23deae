#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/BlackMarket.h"
#include "Logic/ScreenProtocol.h"
#include "View/SelMonsterPanel.h"
#include "host/loop/Scheduler.h"
#include "host/native/DateTime.h"

namespace game {

class BlackShopPanel;
class BoundReply;

// The black market: lists the offers of the sections on sale (the game
// world's first seven days, the week sets the server announces, the day of
// the month) with a countdown per section and the offers already exchanged
// below them; exchanges an offer, its monster costs chosen in the picker.
//
// One exchange is in flight at a time: its reply is applied to the row,
// the chosen monsters and the costs of the press that sent it, and a row
// sold by an exchange takes no second one.
class BlackShopCtrl : public ScreenController, public MonsterPickerClient {
 public:
  static constexpr std::string_view kExchangeGuard = "BlackShop.Btn_Change";
  static constexpr std::string_view kNoMonsterChosen = "没有选择妖怪,请选择对应的妖怪！";
  static constexpr std::string_view kAnalyticsReason = "黑市兑换";
  // Heights of the hand-stacked list.
  static constexpr double kHeaderHeight = 60;
  static constexpr double kRowHeight = 250;
  // What of the list shows above the bottom bar.

  explicit BlackShopCtrl(Runtime& rt);
  ~BlackShopCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  // The market's first request, sent by the view when it is built.
  void SendExchgIn(host::ObjRef screen);
  // Builds the list from the last reply (headers, rows, sold section).
  void InitPanel() override;
  // Redraws the countdowns of the headers on screen.
  void TimerUpdate();

  // The picker's side: the chosen monster for the slot of Select_gm.
  void SelMonster(int64_t ucid) override;
  std::vector<int64_t> PickerExcluded() const override;

  // What the player holds of a cost id (resources of the player record, else items).
  double Holding(int64_t id) const;

 private:
  void GetShopOK(const BoundReply& r);
  void ExchangePressed(host::ObjRef button);
  struct Pending;
  void ExchangeBack(const BoundReply& r, const Pending& p);
  bool BuildRow(const Market::Entry& e, int64_t n, double y);
  void Icon(host::ObjRef slot, const std::string& id, const std::string& count, bool cost);
  void SetSelectMark(int64_t row, size_t slot, bool shown);

  BlackShopPanel& view_;
  host::RepeatTimer timer_;
  std::optional<host::DateTimeValue> openDate_;
};

}  // namespace game
