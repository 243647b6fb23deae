#pragma once
#include <optional>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndPackageExpandPanel;
class BoundReply;

// The bag expansion: five more idle-bag slots for the diamonds the current
// size's price row asks. A size with no price row (past the last row) has
// nothing to sell: the price shows as "-" and OK sends nothing.
class WndPackageExpandCtrl : public ScreenController {
 public:
  explicit WndPackageExpandCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  // The price of expanding from the current size; nothing without a row.
  std::optional<double> GetCost() const;
  bool SendUpBackPack();

 private:
  void SendUpBackPackOk(const BoundReply& r);
  WndPackageExpandPanel& view_;
};

}  // namespace game
