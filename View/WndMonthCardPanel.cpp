/*
 * Looks up the month card window's widgets by path and stores their handles; it draws nothing
 * itself.
 */
#include "View/WndMonthCardPanel.h"

#include <string>

#include "Logic/Runtime.h"

namespace game {

WndMonthCardPanel::WndMonthCardPanel(Runtime& rt) : ScreenPanel(rt, "WndMonthCard", false) {}

void WndMonthCardPanel::InitPanel() {
  const std::string base(kBase);
  // kBase ends in a slash, so "get_sp/Grid_get" becomes
  // "Anchor_Center/Panel/Sp_ComPreviewBg/get_sp/Grid_get".
  auto at = [&](std::string_view rest) { return Widget(base + std::string(rest)); };
  // The background is the node kBase points into, so its path is written out without the trailing
  // slash.
  Sp_ComPreviewBg = Widget("Anchor_Center/Panel/Sp_ComPreviewBg");
  Close = at("Close");
  MonthCardInfo = at("MonthCardInfo");
  MonthCard_Name = at("MonthCardInfo/MonthCard_Name");
  Sp_MonsterIcon = at("MonthCardInfo/Sp_MonsterIcon");
  Cost_Label = at("MonthCardInfo/Cost_Label");
  Cost_Label_Not = at("MonthCardInfo/Cost_Label_Not");
  Btn_MonthCard = at("Btn_MonthCard");
  Btn_Label = at("Btn_MonthCard/Label");
  get_sp = at("get_sp");
  Grid_get = at("get_sp/Grid_get");
  guanhuan_sp = at("guanhuan_sp");
  Grid_guanhuan = at("guanhuan_sp/Grid_guanhuan");
}

}  // namespace game
