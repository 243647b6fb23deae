#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the month card window (no OnDestroy of its own).
class WndMonthCardPanel : public ScreenPanel {
 public:
  static constexpr std::string_view kBase = "Anchor_Center/Panel/Sp_ComPreviewBg/";

  explicit WndMonthCardPanel(Runtime& rt);
  void InitPanel() override;

  host::ObjRef Close, MonthCardInfo, MonthCard_Name, Sp_MonsterIcon, Cost_Label, Cost_Label_Not, Btn_MonthCard,
      Btn_Label, Sp_ComPreviewBg, Grid_get, Grid_guanhuan, get_sp, guanhuan_sp;
};

}  // namespace game
