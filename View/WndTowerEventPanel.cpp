/*
 * Registers the devil event window with the tower windows for the view's lifetime, which is how
 * the tower screen reaches the three setters. InitPanel looks up the widgets under one base path,
 * and OnDestroy clears the event before telling the controller to close.
 */
#include "View/WndTowerEventPanel.h"

#include "Controller/WndTowerEventCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kBase = "Anchor_Center/Panel/Sp_Bg/";
std::string At(std::string_view path) { return std::string(kBase) + std::string(path); }
}  // namespace

// The registry is built before the view (the constructor asks for it), so it outlives it.
WndTowerEventPanel::WndTowerEventPanel(Runtime& rt)
    : ScreenPanel(rt, "WndTowerEvent"), windows_(rt.Get<TowerWindows>()) {
  windows_.SetEventWindow(this);
}

WndTowerEventPanel::~WndTowerEventPanel() {
  // The entry is cleared just when it still names this view, so destroying an older view leaves a
  // newer registration in place.
  if (windows_.EventWindow() == this) windows_.SetEventWindow(nullptr);
}

void WndTowerEventPanel::InitInfo() { Sp_UseItem = {}; }

void WndTowerEventPanel::InitData() { m_UserGameData = rt_.Data().UserData(); }

void WndTowerEventPanel::InitPanel() {
  Lbl_Title = Widget(At("Lbl_Title"));
  Lbl_Des = Widget(At("Lbl_Des"));
  Sp_Monster = Widget(At("Sp_Monster"));
  Sp_MonsterIcon = Widget(At("Sp_Monster/Sp_MonsterIcon"));
  Sp_Star = Widget(At("Sp_Monster/Sp_Star"));
  Sp_MonsterName_Label = Widget(At("Sp_Monster/Sp_MonsterName/Label"));
  Grid_GetItem = Widget(At("Grid_GetItem"));
  Btn_Cancel = Widget(At("Btn_Cancel"));
  Btn_Ture = Widget(At("Btn_Ture"));
}

void WndTowerEventPanel::OnDestroy() {
  // The view object can outlast its window, so without this reset the next opening would start
  // from the last event.
  eventId_ = 0;
  eventType_ = 0;
  isChange_ = false;
  Sp_UseItem = {};
  rt_.Get<WndTowerEventCtrl>().Close();
}

}  // namespace game
