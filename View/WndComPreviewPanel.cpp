/*
 * Prepares the fusion preview's data and widgets and tells its two modes apart by the name of the
 * panel that opened it, while the monster ids and the cost pass through untouched.
 */
#include "View/WndComPreviewPanel.h"

#include "Controller/WndComPreviewCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

WndComPreviewPanel::WndComPreviewPanel(Runtime& rt) : ScreenPanel(rt, "WndComPreview") {}

bool WndComPreviewPanel::ConfirmMode() const { return m_PreOpenPanel == SceneUIManager::CompoundPanel; }

// Clearing the name here means the opener has to set it after this step, or ConfirmMode cannot
// recognise the fusion screen.
void WndComPreviewPanel::InitInfo() { m_PreOpenPanel.clear(); }

void WndComPreviewPanel::InitData() {
  auto& data = rt_.Data();
  m_UserGameData = data.UserData();
  m_LstUserAllMonster = data.Monsters();
  m_DicUserAllMonster = data.MonsterDic();
}

void WndComPreviewPanel::InitPanel() {
  // A std::string copy is needed because + does not join a string_view and a literal.
  const std::string c(kCenter);
  Btn_Cancel = Widget(c + "Btn_Cancel");
  Btn_Ture = Widget(c + "Btn_Ture");
  Sp_MonsterIconBg = Widget(c + "Sp_MonsterIconBg");
  Lbl_MonsterName = Widget(c + "Lbl_MonsterName");
  Lbl_MonsterDes = Widget(c + "Lbl_MonsterDes");
  Sp_MainMonster = Widget(c + "Sp_MainMonster");
  Sp_ViceMonster = Widget(c + "Sp_ViceMonster");
  Sp_UseItem = Widget(c + "Sp_UseItem");
}

void WndComPreviewPanel::OnDestroy() { rt_.Get<WndComPreviewCtrl>().Close(); }

}  // namespace game
