#pragma once
#include <cstdint>
#include <string>

#include "Logic/QuantityStepper.h"
#include "Logic/SceneUIManager.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class WndBatchBuyPanel;
class BoundReply;

// The batch purchase of one diamond-shop offer (the shop row whose item is
// the window's item): a count from 0 to what the diamonds pay for, sent as
// one BuyShop of the diamond shop; on success the items and the diamonds
// are applied here, the opener's callback is told the item and the number
// of purchases, and the window closes.
class WndBatchBuyCtrl : public ScreenController {
 public:
  static constexpr std::string_view kGuard = "WndBatchBuy.Btn_Ture";

  explicit WndBatchBuyCtrl(Runtime& rt);
  ~WndBatchBuyCtrl() override;

  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  // The offer the window sells; its fields are empty when the item has none.
  struct Offer {
    std::string id;        // shop row id, sent with the purchase
    int64_t costCoin = 0;  // currency of the price (300: diamonds)
    int64_t costNum = 0;   // price of one purchase
    int64_t itemNum = 0;   // items per purchase
  };
  static Offer OfferOf(const Runtime& rt, const std::string& itemId);

  int64_t BuyNum() const { return stepper_.Value(); }
  int64_t MaxBuyNum() const { return stepper_.Max(); }

 private:
  void ShowItemInfo();
  void CountMaxBuyNum();
  void ShowBuyNum();
  void ShowCostNum();
  void TimerUpdate();
  void SendBuyShop();
  void SendBuyShopOk(const BoundReply& r, const std::string& itemId, int64_t n, const Offer& offer,
                     const ItemWindowSetters::BackFunc& back);

  WndBatchBuyPanel& view_;
  QuantityStepper stepper_{0, 0, 1};
  Offer offer_;
  host::RepeatTimer timer_;
};

}  // namespace game
