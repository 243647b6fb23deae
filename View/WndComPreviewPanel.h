#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Controller/MonsterDetailsCtrl.h"
#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the fusion preview: the parameters its openers set right after
// opening it (kept from one opening to the next), the opener's panel name
// that decides the mode, and the widgets. From the fusion screen it confirms
// a fusion; from the details card it only shows a recipe.
class WndComPreviewPanel : public ScreenPanel, public RecipePreviewSetters {
 public:
  explicit WndComPreviewPanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SetSelMainUCID(int64_t v) { selMain_ = v; }
  void SetSelViceUCID(int64_t v) { selVice_ = v; }
  void SetMainMonsterID(int64_t v) override { mainId_ = v; }
  void SetViceMonsterID(int64_t v) override { viceId_ = v; }
  void SetCurEndLookMonsterID(int64_t v) override { endLook_ = v; }
  void SetCurEndLookCost(double v) override { cost_ = v; }
  void SetSendID(int64_t v) { sendId_ = v; }
  int64_t GetSelMainUCID() const { return selMain_; }
  int64_t GetSelViceUCID() const { return selVice_; }
  int64_t GetMainMonsterID() const { return mainId_; }
  int64_t GetViceMonsterID() const { return viceId_; }
  int64_t GetCurEndLookMonsterID() const { return endLook_; }
  double GetCurEndLookCost() const { return cost_; }
  int64_t GetSendID() const { return sendId_; }
  bool ConfirmMode() const;

  std::string m_PreOpenPanel;
  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterList> m_LstUserAllMonster;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;
  host::ObjRef Btn_Cancel, Btn_Ture, Sp_MonsterIconBg, Lbl_MonsterName, Lbl_MonsterDes, Sp_MainMonster, Sp_ViceMonster,
      Sp_UseItem;

 private:
  int64_t selMain_ = 0, selVice_ = 0, mainId_ = 0, viceId_ = 0, endLook_ = 0, sendId_ = -1;
  double cost_ = 0;
};

}  // namespace game
