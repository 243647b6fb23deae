#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndGetRewardPanel;

// The reward window: one row per reward (quality frame, icon, amount), a
// tooltip while a row is held, and OK, which runs the back callback and
// closes the window.
class WndGetRewardCtrl : public ScreenController {
 public:
  explicit WndGetRewardCtrl(Runtime& rt);

  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;

  // One row per entry under the grid, named "Sp_ItemBg_" + the item id.
  void CreateItemChild();

  // The quality frame for an "ItemRank" text: "Common_Quality_" + the rank
  // raised to 1 and lowered to 5 (nothing or a non-number counts as 0).
  static std::string QualitySprite(std::optional<std::string_view> rank);

 private:
  WndGetRewardPanel& view_;
};

}  // namespace game
