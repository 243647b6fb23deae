/*
 * Holds the choices and widgets of the fusion screen and leaves the work to CompoundCtrl. A build
 * resets the choices, takes the player's shared records and looks the widgets up. Starting the
 * animation, clearing the fusion and closing are passed straight to the controller.
 */
#include "View/CompoundPanel.h"

#include "Controller/CompoundCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

CompoundPanel::CompoundPanel(Runtime& rt) : ScreenPanel(rt, "Compound") {}

void CompoundPanel::InitInfo() {
  SelectMonsterTag = true;
  SelMainUCID = SelViceUCID = 0;
  CurEndLookMonsterID = 0;
  CurEndLookCost = 0;
  SendID = -1;
  m_CompoundAnimationObj = {};
}

void CompoundPanel::InitData() {
  auto& data = rt_.Data();
  // Shared ownership keeps these records alive for as long as the panel holds them.
  m_UserGameData = data.UserData();
  m_LisUserAllMonster = data.Monsters();
  m_DicUserAllMonster = data.MonsterDic();
}

void CompoundPanel::InitPanel() {
  // A std::string is needed here, since a string_view cannot be joined to a literal with +.
  const std::string c(kCenter);
  Sp_CompoundBg = Widget(c + "Sp_CompoundBg");
  Btn_Back = Widget(c + "Btn_Back");
  Btn_AddMainMonster = Widget(c + "Btn_AddMainMonster");
  Btn_AddViceMonster = Widget(c + "Btn_AddViceMonster");
  Btn_EndLook = Widget(c + "Btn_EndLook");
  Btn_Compount = Widget(c + "Btn_Compount");
  Btn_Recipe = Widget(c + "Btn_Recipe");
  Lbl_CostSoul = Widget(c + "Lbl_CostSoul");
  Lbl_GetExp = Widget(c + "Lbl_GetExp");
  Label_SNUM = Widget(c + "Label_SNUM");
}

void CompoundPanel::PlayCompoundAnimation(int64_t ucid) { rt_.Get<CompoundCtrl>().StartCompoundAnimation(ucid); }

void CompoundPanel::ClearCompound() { rt_.Get<CompoundCtrl>().ClearCompound(); }

void CompoundPanel::OnDestroy() { rt_.Get<CompoundCtrl>().Close(); }

}  // namespace game
