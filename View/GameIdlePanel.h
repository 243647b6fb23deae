#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the idle adventure screen: the shared records it works on, the
// current and the shown stage, the request and boss flags, the boss bar's
// animation values and the widgets of the map, the boss countdown, the drop
// counter and the scenery holders. One instance; reset on every build.
class GameIdlePanel : public ScreenPanel {
 public:
  explicit GameIdlePanel(Runtime& rt);

  void InitInfo() override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  // 0 stands for the current chapter / difficulty.
  int64_t GetSelChapter() const { return selChapter_; }
  void SetSelChapter(int64_t n) { selChapter_ = n; }
  int64_t GetSelDiff() const { return selDiff_; }
  void SetSelDiff(int64_t n) { selDiff_ = n; }
  int64_t GetSelCurChapter() const { return selChapter_ != 0 ? selChapter_ : m_CurChapter; }
  int64_t GetSelCurDiff() const { return selDiff_ != 0 ? selDiff_ : m_CurDifficulty; }
  // The stage code of the current stage.
  std::string ComboLevelInfo() const;
  // Resets the highlight, redraws the icons and the difficulty label.
  void RefreshLevelInfo();

  std::shared_ptr<CurIdlePonit> m_CurIdlePonit;
  std::shared_ptr<ChapterList> m_ChapterInfo;
  std::shared_ptr<UserGameData> m_UserGameData;
  std::shared_ptr<MonsterMap> m_DicUserAllMonster;

  int64_t m_CurChapter = 1, m_CurDifficulty = 1, m_CurSection = 1;
  std::string m_PreIdlePonitID;
  // The last stage the server confirmed; a refused change goes back to it.
  std::string m_ConfirmedIdlePonitID;
  int TimeCount = 0;
  int ASecond = 0;
  bool IsSendChangeTime = false;
  bool IsGotoBattle = false;
  // A ChangeTimer request is on its way.
  bool ChangeInFlight = false;
  double SurplusBossRunTime = -1;
  double InitProBar = 1, CurProBar = 1, TargetProBar = 1;

  std::vector<host::ObjRef> IconChildObjTab;
  host::ObjRef SelIconChildObj, DiffInfoObj;

  // Widgets.
  host::ObjRef TexBg_02, TexBg_01_1, TexBg_01_2, Grid_IdleMonster, Grid_IdleMonster_Enermy, IdleBlade;
  host::ObjRef Sp_SecLevelBg, Sp_SectionBg, Btn_SelDiff, ProBar_Boss, Lbl_CurLevelId, Lbl_Time, Lbl_IdleExp,
      Lbl_IdleGold;
  host::ObjRef Btn_StartBattle, Btn_NextSection, Btn_SelLevel, Btn_Details, Btn_Package, Btn_Strengthen;
  host::ObjRef Sp_DropBg, Sp_DropSprite, Lbl_DropNum, Lbl_NextRefreshTime;
  // Templates.
  host::ObjRef IconChildTemplate, DiffInfoTemplate, SelectDiffTemplate, MonsterChildTemplate;

 private:
  int64_t selChapter_ = 0, selDiff_ = 0;
};

}  // namespace game
