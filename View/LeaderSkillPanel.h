#pragma once
#include <string>
#include <vector>

#include "Logic/ScreenProtocol.h"

namespace game {

// View of the relics screen: every relic of the game in a grid, owned or
// not, the selected relic's details, the leader's equipped mark.
class LeaderSkillPanel : public ScreenPanel {
 public:
  explicit LeaderSkillPanel(Runtime& rt);

  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  std::string m_PreOpenPanel;
  std::vector<host::ObjRef> m_LeaderSkillTab;
  host::ObjRef CurSelSkillObj, CurEquipmentSkillObj;
  host::ObjRef Sp_LeaderSkillBg;  // the row template
  host::ObjRef Btn_Back, Btn_SelSkill, Sp_HuaBg, Sp_SelSkillIcon, Grid_SelSkill, Lbl_ItemName, Lbl_Desc, Lbl_IsGet,
      Lbl_SkillName, Lbl_SkillDesc;
};

}  // namespace game
