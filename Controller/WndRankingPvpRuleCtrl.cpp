/*
 * Builds a window listing the rewards for each ranking band: OnCreate clones one row per reward
 * table entry into the grid, and BandText words the row's range of ranks. The rows are made once
 * at creation, and the one click handled closes the window.
 */
#include "Controller/WndRankingPvpRuleCtrl.h"

#include "Common/StrDefin.h"
#include "Common/functions.h"
#include "Logic/ExcelManager.h"
#include "Logic/PlayerRecords.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/PvpWidgets.h"
#include "View/WndRankingPvpRulePanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

WndRankingPvpRuleCtrl::WndRankingPvpRuleCtrl(Runtime& rt)
    : ScreenController(rt, "WndRankingPvpRule"), view_(rt.Get<WndRankingPvpRulePanel>()) {}

// Start and end are compared as numbers. An end of -1 marks an open band, so 101 and -1 give
// "101-" plus STR_RANKING_LAST; 1 and 1 give "1"; 4 and 10 give "4-10". The range is then set into
// STR_RANKING_NAME.
std::string WndRankingPvpRuleCtrl::BandText(std::string_view start, std::string_view end) {
  std::string range;
  if (Value(std::string(end)).NumEquals(Value(-1)))
    range = std::string(start) + "-" + std::string(StrDefin::STR_RANKING_LAST);
  else if (Value(std::string(start)).NumEquals(Value(std::string(end))))
    range = std::string(start);
  else
    range = std::string(start) + "-" + std::string(end);
  return FormatText(StrDefin::STR_RANKING_NAME, std::vector<std::string>{range});
}

void WndRankingPvpRuleCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  host::ObjRef tpl;
  if (auto pb = host::PanelBehaviour::Of(scene, obj_)) tpl = pb->GetGameObject("RewardChild");
  if (tpl.IsNull()) HostRef().log.Error("data/panels/WndRankingPvpRule.json: no row template \"RewardChild\"");
  // Without the template or the grid no rows are built, but the close button below is still
  // registered.
  if (!tpl.IsNull() && !view_.Grid_Reward.IsNull()) {
    for (const ExcelRow* band : excel.GetExcel_PvP_RewardList()) {
      auto col = [&](std::string_view c) { return band->Get(c).value_or(""); };
      host::ObjRef row = scene.Clone(tpl, view_.Grid_Reward);
      pvp::SetBold(scene, scene.FindChild(row, "Lbl_Ranking"), BandText(col("StartRank"), col("EndRank")));
      // An item without an icon entry leaves the row with the sprite its clone came with.
      if (auto icon = excel.GetExcel_GameProp(std::string(col("RewardItem")), "ItemIcon"))
        pvp::SetSprite(scene, scene.FindChild(row, "Sp_RewardIcon"), *icon);
      pvp::SetBold(scene, scene.FindChild(row, "Label_Num"), "X" + std::string(col("RewardNum")));
    }
    scene.Reposition(view_.Grid_Reward);
  }
  ListenClick(view_.Btn_Close);
}

void WndRankingPvpRuleCtrl::OnClick(host::ObjRef widget) {
  if (HostRef().scene.GetName(widget).value_or("") == "Btn_Close") rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

}  // namespace game
