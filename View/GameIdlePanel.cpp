/*
 * Prepares the idle adventure screen. A build resets the counters and flags, takes the shared
 * records, works out the current chapter, difficulty and section from the saved idle point, and
 * looks the widgets up. The chosen chapter and difficulty are cleared on destruction and not on a
 * build, so a choice made before the panel is built survives the reset. Refreshing and closing go
 * to GameIdleCtrl.
 */
#include "View/GameIdlePanel.h"

#include "Controller/GameIdleCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/IdleRules.h"
#include "Logic/Runtime.h"
#include "host/Host.h"

namespace game {

GameIdlePanel::GameIdlePanel(Runtime& rt) : ScreenPanel(rt, "GameIdle") {}

void GameIdlePanel::InitInfo() {
  TimeCount = 0;
  ASecond = 0;
  IsSendChangeTime = false;
  IsGotoBattle = false;
  ChangeInFlight = false;
  SurplusBossRunTime = -1;
  // Start, current and target are equal, so the boss bar has no distance to cover until one of
  // them is set.
  InitProBar = CurProBar = TargetProBar = 1;
  IconChildObjTab.clear();
  SelIconChildObj = DiffInfoObj = {};
  IconChildTemplate = DiffInfoTemplate = SelectDiffTemplate = MonsterChildTemplate = {};
}

void GameIdlePanel::InitData() {
  GameDataManager& data = rt_.Data();
  m_CurIdlePonit = data.IdlePoint();
  m_ChapterInfo = data.Chapters();
  m_UserGameData = data.UserData();
  m_DicUserAllMonster = data.MonsterDic();
  // Without a saved idle point the stage stays at chapter 1, difficulty 1, section 1.
  m_CurChapter = m_CurDifficulty = m_CurSection = 1;
  m_PreIdlePonitID.clear();
  if (m_CurIdlePonit) {
    const CurIdlePonit& p = *m_CurIdlePonit;
    m_CurChapter = p[CurIdlePonit::Chapter].i64();
    // The chapter has its own field, while difficulty and section are parts 2 and 3 of the WarID;
    // a part that cannot be read counts as 1.
    m_CurDifficulty = GameDataManager::GetChapterNum(p[CurIdlePonit::WarID], 2).value_or(1);
    m_CurSection = GameDataManager::GetChapterNum(p[CurIdlePonit::WarID], 3).value_or(1);
    m_PreIdlePonitID = p[CurIdlePonit::WarID].text();
  }
  // Starting both ids equal lets a change refused before the first confirmation fall back to the
  // stage the record held.
  m_ConfirmedIdlePonitID = m_PreIdlePonitID;
}

void GameIdlePanel::InitPanel() {
  TexBg_02 = Widget("Anchor_Center/Panel/Sp_SceneBg/TexBg_02");
  TexBg_01_1 = Widget("Anchor_Center/Panel/Sp_SceneBg/TexBg_01_1");
  TexBg_01_2 = Widget("Anchor_Center/Panel/Sp_SceneBg/TexBg_01_2");
  Grid_IdleMonster = Widget("Anchor_Center/Panel/Sp_SceneBg/Grid_IdleMonster");
  Grid_IdleMonster_Enermy = Widget("Anchor_Center/Panel/Sp_SceneBg/Grid_IdleMonster_Enermy");
  IdleBlade = Widget("Anchor_Center/Panel/Sp_SceneBg/IdleBlade");
  Sp_SecLevelBg = Widget("Anchor_Center/Panel/Sp_SecLevelBg");
  Sp_SectionBg = Widget("Anchor_Center/Panel/Sp_SectionBg");
  Btn_SelDiff = Widget("Anchor_Center/Panel/Sp_SectionBg/Btn_SelDiff");
  ProBar_Boss = Widget("Anchor_Center/Panel/Sp_SectionBg/ProBar_Boss");
  Lbl_CurLevelId = Widget("Anchor_Center/Panel/Sp_SectionBg/ProBar_Boss/Sp_InfoBg/Lbl_CurLevelId");
  Lbl_Time = Widget("Anchor_Center/Panel/Sp_SectionBg/ProBar_Boss/Sp_InfoBg/Lbl_Time");
  Lbl_IdleExp = Widget("Anchor_Center/Panel/Lbl_IdleExp");
  Lbl_IdleGold = Widget("Anchor_Center/Panel/Lbl_IdleGold");
  Btn_StartBattle = Widget("Anchor_Right/Panel/Btn_StartBattle");
  Btn_NextSection = Widget("Anchor_Right/Panel/Btn_NextSection");
  Btn_SelLevel = Widget("Anchor_Right/Panel/Btn_SelLevel");
  Btn_Details = Widget("Anchor_Right/Panel/Btn_Details");
  Btn_Package = Widget("Anchor_Left/Panel/Btn_Package");
  Btn_Strengthen = Widget("Anchor_Left/Panel/Btn_Strengthen");
  Sp_DropBg = Widget("Anchor_Left/Panel/Sp_DropBg");
  Sp_DropSprite = Widget("Anchor_Left/Panel/Sp_DropBg/Sprite");
  Lbl_DropNum = Widget("Anchor_Left/Panel/Sp_DropBg/Lbl_DropNum");
  Lbl_NextRefreshTime = Widget("Anchor_Left/Panel/Sp_DropBg/Lbl_NextRefreshTime");
}

void GameIdlePanel::OnDestroy() {
  // At 0 the GetSelCur getters return the current stage again, so the next opening does not
  // inherit this choice.
  selChapter_ = 0;
  selDiff_ = 0;
  rt_.Get<GameIdleCtrl>().Close();
}

std::string GameIdlePanel::ComboLevelInfo() const {
  // The qualifier selects the free function; unqualified, the name would find this member, which
  // takes no arguments.
  return game::ComboLevelInfo(m_CurChapter, m_CurDifficulty, m_CurSection);
}

void GameIdlePanel::RefreshLevelInfo() { rt_.Get<GameIdleCtrl>().RefreshLevelInfo(); }

}  // namespace game
