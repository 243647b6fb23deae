#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class BoundReply;
class WndExchangeAwardPanel;

// The medal shop: offers bought with medals and soul stones or gold, a
// quantity dialog (tap or hold minus and plus, 1 to 999), the client's own
// funds test before the purchase, and the purchase applied with the offer and
// quantity that were sent.
class WndExchangeAwardCtrl : public ScreenController {
 public:
  explicit WndExchangeAwardCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  void ShowCounters();
  // The message code of the first currency short for n purchases of the
  // offer (824 medals, 821 soul stones, 814 gold), or 0.
  int ShortOf(const std::vector<std::string>& coins, const std::vector<std::string>& prices, int64_t n) const;

 private:
  void BuildRows();
  void OpenDialog(int64_t row);
  void CloseDialog();
  void ShowQuantity();
  void Confirm();
  void TimerUpdate();
  // What a purchase sent: the offer, its currencies and prices and the quantity.
  struct Sent {
    int64_t offer = 0, num = 0;
    std::vector<std::string> coins, prices;
    host::ObjRef dialog;
  };
  void BuyBack(const BoundReply& r, const Sent& sent);
  WndExchangeAwardPanel& view_;
  host::RepeatTimer timer_;
};

}  // namespace game
