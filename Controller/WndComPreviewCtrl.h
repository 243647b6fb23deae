#pragma once
#include <cstdint>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndComPreviewPanel;
class BoundReply;

// The fusion preview window. Confirm mode (over the fusion screen): the two
// monsters to be consumed, the cost and the result; its confirm sends
// "Merge" once (a press while it is on its way sends nothing) and the reply
// applies the fusion to the monsters and the cost it was sent for. Recipe
// mode (over the details card): a recipe's ingredients, which may be monster
// categories, and its cost; confirm only closes it.
class WndComPreviewCtrl : public ScreenController {
 public:
  static constexpr std::string_view kMergeId = "16";

  explicit WndComPreviewCtrl(Runtime& rt);
  ~WndComPreviewCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // False when nothing was sent (no recipe or UCID, or one already on its way).
  bool SendMerge();

 private:
  void ShowIngredient(host::ObjRef slot, int64_t id);
  void SendMergeOk(const BoundReply& r, int64_t mainUcid, int64_t viceUcid, double cost, host::ObjRef window);
  WndComPreviewPanel& view_;
};

}  // namespace game
