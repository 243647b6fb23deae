/*
 * Prepares the transfer screen: InitInfo empties both picks, InitData takes the player's records
 * and monster map from the store, and InitPanel finds the two power frames with their pick
 * buttons. OnDestroy leaves closing to the controller.
 */
#include "View/MonsterTransferPanel.h"

#include "Controller/MonsterTransferCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

MonsterTransferPanel::MonsterTransferPanel(Runtime& rt) : ScreenPanel(rt, "MonsterTransfer") {}

void MonsterTransferPanel::InitInfo() {
  // Same value as the member's initialiser, so a reopened screen starts like a new one.
  SelectMonsterTag = true;
  // 0 means no monster picked.
  SelMainUCID = SelViceUCID = 0;
  Sp_AttrLine = {};
}

void MonsterTransferPanel::InitData() {
  m_UserGameData = rt_.Data().UserData();
  m_DicUserAllMonster = rt_.Data().MonsterDic();
}

void MonsterTransferPanel::InitPanel() {
  const std::string c(kCenter);
  Sp_MainPowerBg = Widget(c + "Sp_MainPowerBg");
  Sp_VicePowerBg = Widget(c + "Sp_VicePowerBg");
  Btn_MainSelMonster = Widget(c + "Sp_MainPowerBg/Btn_MainSelMonster");
  Btn_ViceSelMonster = Widget(c + "Sp_VicePowerBg/Btn_ViceSelMonster");
  Lbl_Timer = Widget(c + "Lbl_Timer");
  Lbl_Num = Widget(c + "Lbl_Num");
  Btn_Back = Widget(c + "Btn_Back");
  Btn_MonsterTransfer = Widget(c + "Btn_MonsterTransfer");
}

void MonsterTransferPanel::OnDestroy() { rt_.Get<MonsterTransferCtrl>().Close(); }

}  // namespace game
