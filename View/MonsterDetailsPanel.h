#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the monster details card: the owned monster (UCID) or the species
// (monster id) to show, set by the opener right after opening and forgotten
// when the card goes; the opener's panel name; the open skill description and
// combo panel; the widgets.
class MonsterDetailsPanel : public ScreenPanel {
 public:
  // Host entry point for openers that reach the card by name.
  static constexpr std::string_view kSetUcidMethod = "MonsterDetailsPanel.SetCurMonsterUcid";

  explicit MonsterDetailsPanel(Runtime& rt);
  ~MonsterDetailsPanel() override;

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  // Values that are not whole numbers are ignored (nothing is set).
  void SetCurMonsterUcid(const Value& ucid);
  void SetCurMonsterID(const Value& monsterId);
  std::optional<int64_t> GetCurMonsterUcid() const { return ucid_; }
  std::optional<int64_t> GetCurMonsterID() const { return monsterId_; }

  std::string m_PreOpenPanel;
  host::ObjRef m_SkillDesBgUI, m_PnlComboInfoUI;
  std::shared_ptr<ValueList> GalleryTab;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  host::ObjRef Sp_EnemydetailsBg, Sp_Enemy, Lbl_MonsterName, Lbl_Ask, Lbl_Answer, Lbl_Des, Lbl_No, Lbl_Category,
      Lbl_Quality, Sp_IsNew, Sp_Evolution, Grid_Skill, Btn_Back, Btn_ShowFormula;

 private:
  std::optional<int64_t> ucid_, monsterId_;
};

}  // namespace game
