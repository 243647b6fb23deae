/*
 * Takes the login notices from the store and finds the scroll view, its table and the OK button;
 * closing goes through NoticeCtrl.
 */
#include "View/NoticePanel.h"

#include "Common/define.h"
#include "Controller/NoticeCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"

namespace game {

NoticePanel::NoticePanel(Runtime& rt) : ScreenPanel(rt, "Notice") {}

// The shared pointer keeps the list alive while this panel holds it.
void NoticePanel::InitData() { m_LstNotice = rt_.Data().GetShared<NoticeList>(GameAttributeName::LstNotice); }

void NoticePanel::InitPanel() {
  ScrollView_Notice = Widget("Anchor_Center/Panel/Sp_Bg/Sp_Shading/ScrollView_Notice");
  Table_Notice = Widget("Anchor_Center/Panel/Sp_Bg/Sp_Shading/ScrollView_Notice/Table_Notice");
  Btn_Ok = Widget("Anchor_Center/Panel/Sp_Bg/Btn_Ok");
}

void NoticePanel::OnDestroy() { rt_.Get<NoticeCtrl>().Close(); }

}  // namespace game
