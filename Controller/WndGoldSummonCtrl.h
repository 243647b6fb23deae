#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

class WndGoldSummonPanel;
class BoundReply;

// The gold summon: one monster at 3000 gold doubled per gold summon made,
// checked against the gold and the roster's room; on success the price is
// taken, the count of gold summons grows, both price labels show the next
// price, the monster joins the roster and the reveal, and the window closes.
class WndGoldSummonCtrl : public ScreenController {
 public:
  explicit WndGoldSummonCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  void ShowGoldSummon();
  bool SendGetToyEgg();

 private:
  void SendGetToyEggOk(const BoundReply& r, double price);
  WndGoldSummonPanel& view_;
};

}  // namespace game
