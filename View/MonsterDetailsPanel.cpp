/*
 * Keeps which monster the details card shows, as a UCID or a species id, and finds the card's
 * widgets under one anchor path. An opener sets an id directly or through the host method that
 * lives as long as the panel. InitInfo leaves both ids alone, while OnDestroy forgets them and
 * closes the controller.
 */
#include "View/MonsterDetailsPanel.h"

#include "Controller/MonsterDetailsCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr std::string_view kCenter = "Anchor_Center/Panel/";
}

MonsterDetailsPanel::MonsterDetailsPanel(Runtime& rt) : ScreenPanel(rt, "MonsterDetails") {
  rt.Host().methods.Register(std::string(kSetUcidMethod), [this](const host::HostArgs& a) {
    // A zero argument leaves the current UCID as it was.
    if (const int64_t v = host::ArgInt(a, 0, rt_.Host().log); v != 0) SetCurMonsterUcid(Value(std::to_string(v)));
  });
}

// The registered lambda captures this, so it must not outlive the panel.
MonsterDetailsPanel::~MonsterDetailsPanel() { rt_.Host().methods.Unregister(std::string(kSetUcidMethod)); }

// The result is assigned even when it is empty, so a value that is not whole also drops the UCID
// set before.
void MonsterDetailsPanel::SetCurMonsterUcid(const Value& ucid) { ucid_ = ucid.whole(); }
void MonsterDetailsPanel::SetCurMonsterID(const Value& monsterId) { monsterId_ = monsterId.whole(); }

void MonsterDetailsPanel::InitInfo() {
  m_PreOpenPanel.clear();
  m_SkillDesBgUI = m_PnlComboInfoUI = {};
}

void MonsterDetailsPanel::InitData() {
  GalleryTab = rt_.Data().Gallery();
  m_DicUserAllMonster = rt_.Data().MonsterDic();
}

void MonsterDetailsPanel::InitPanel() {
  const std::string c(kCenter);
  Sp_EnemydetailsBg = Widget(c + "Sp_EnemydetailsBg");
  const std::string b = c + "Sp_EnemydetailsBg/";
  Sp_Enemy = Widget(b + "Sp_Enemy");
  Lbl_MonsterName = Widget(b + "Lbl_MonsterName");
  Lbl_Ask = Widget(b + "Lbl_Ask");
  Lbl_Answer = Widget(b + "Lbl_Answer");
  Lbl_Des = Widget(b + "Lbl_Des");
  Lbl_No = Widget(b + "Lbl_No");
  Lbl_Category = Widget(b + "Lbl_Category");
  Lbl_Quality = Widget(b + "Lbl_Quality");
  Sp_IsNew = Widget(b + "Sp_IsNew");
  Sp_Evolution = Widget(b + "Sp_Evolution");
  Grid_Skill = Widget(b + "Grid_Skill");
  Btn_Back = Widget(c + "Btn_Back");
  Btn_ShowFormula = Widget(c + "Btn_ShowFormula");
}

void MonsterDetailsPanel::OnDestroy() {
  // Forgotten before Close, so the getters already report no monster while the controller closes.
  ucid_.reset();
  monsterId_.reset();
  rt_.Get<MonsterDetailsCtrl>().Close();
}

}  // namespace game
