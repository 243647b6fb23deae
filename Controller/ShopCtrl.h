#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"

namespace game {

class ShopPanel;

// The diamond item shop: lists the items sold for diamonds in the order of
// the shop table's ids; a row's buy button opens the batch purchase for that
// item, which sends and applies the purchase itself. It sends nothing.
class ShopCtrl : public ScreenController {
 public:
  explicit ShopCtrl(Runtime& rt);
  ~ShopCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override;

  // The row object of the i-th offer (from 1), "item_<i>".
  static std::string RowName(size_t i);

 private:
  ShopPanel& view_;
};

}  // namespace game
