/*
 * Connects the relics screen to its widgets by path and leaves the closing work to
 * LeaderSkillCtrl.
 */
#include "View/LeaderSkillPanel.h"

#include "Controller/LeaderSkillCtrl.h"
#include "Logic/Runtime.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
std::string At(std::string_view path) { return std::string(kCenter) + std::string(path); }
}  // namespace

LeaderSkillPanel::LeaderSkillPanel(Runtime& rt) : ScreenPanel(rt, "LeaderSkill") {}

// Drops object references left from an earlier build. The template Sp_LeaderSkillBg is emptied
// here too, and InitPanel does not look it up, so it stays null until something else sets it.
void LeaderSkillPanel::InitInfo() {
  m_PreOpenPanel.clear();
  m_LeaderSkillTab.clear();
  CurSelSkillObj = CurEquipmentSkillObj = Sp_LeaderSkillBg = {};
}

void LeaderSkillPanel::InitPanel() {
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
  Btn_SelSkill = Widget(At("Btn_SelSkill"));
  Sp_HuaBg = Widget(At("Sp_HuaBg"));
  Sp_SelSkillIcon = Widget(At("Sp_HuaBg/Sp_SelSkillIcon"));
  Grid_SelSkill = Widget(At("Grid_SelSkill"));
  Lbl_ItemName = Widget(At("Lbl_ItemName"));
  Lbl_Desc = Widget(At("Lbl_Desc"));
  Lbl_IsGet = Widget(At("Lbl_IsGet"));
  Lbl_SkillName = Widget(At("Lbl_SkillName"));
  Lbl_SkillDesc = Widget(At("Lbl_SkillDesc"));
}

void LeaderSkillPanel::OnDestroy() { rt_.Get<LeaderSkillCtrl>().Close(); }

}  // namespace game
