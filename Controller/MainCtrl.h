#pragma once
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class MainPanel;

// The main hub: ten function buttons (three behind feature locks), four red
// points fed by the view's progress chain, and the replay of purchases whose
// confirmation the server still owes, one order per call.
class MainCtrl : public ScreenController {
 public:
  // Entry points of the store side that the replay calls by name: the buy
  // type (the order's recharge pack id, one text argument), then the
  // confirmation request. The replay only runs while the store has them.
  static constexpr std::string_view kSetBuyType = "BuyDiamondsCtrl.SetBuyType";
  static constexpr std::string_view kSendGetRefund = "BuyDiamondsCtrl.SendGetRefund";

  explicit MainCtrl(Runtime& rt);
  ~MainCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  // Sets the sprite of the button's "RedPoint" child: "Common_Point_3" lit, "" cleared.
  void SetRedPoint(host::ObjRef button, bool on);
  // The four rules, drawn on the hub's buttons (nothing when the hub is not built).
  void SetSignInPoint();
  void SetGiftBoxPoint();
  void SetActivePoint();
  void SetItems();

  // Replays at most one pending order ("orderID" / "chgConfID").
  void ProcessingOrder();

 private:
  // Opens the screen when the feature is open, else shows tip 10021 with the
  // opening stage written as chapter-stage.
  void OpenLocked(int openFuncType, std::string_view screen);
  bool HubAlive() const;

  MainPanel& view_;
};

}  // namespace game
