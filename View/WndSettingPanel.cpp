/*
 * Builds the settings window and requests the activity record around that build. Each request
 * carries the window that sent it, and the reply handler passes that window to the controller for
 * drawing. WidgetOf lets widgets be found in a settings window other than the one in obj_.
 */
#include "View/WndSettingPanel.h"

#include "Common/NetConst.h"
#include "Common/NetText.h"
#include "Common/define.h"
#include "Controller/WndSettingCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

WndSettingPanel::WndSettingPanel(Runtime& rt) : ScreenPanel(rt, "WndSetting") {}

// This replaces the base class's Awake without calling it, so the steps the window needs are
// listed here in full.
void WndSettingPanel::Awake(host::ObjRef obj) {
  // obj_ must be set before the first request, which passes it on as the window the reply belongs
  // to.
  obj_ = obj;
  SendActivityInfo();
  InitData();
  InitPanel();
  SendActivityInfo();
}

void WndSettingPanel::InitData() { m_UserGameData = rt_.Data().UserData(); }

void WndSettingPanel::InitPanel() {
  const std::string base(kBase);
  auto at = [&](std::string_view rest) { return Widget(base + std::string(rest)); };
  Sp_HeadBg = at("Sp_HeadBg");
  Sp_Head = at("Sp_HeadBg/Sp_Head");
  Lbl_PlayerLv = at("Sp_HeadBg/Lbl_PlayerLv");
  Sp_NickNameBg = at("Sp_NickNameBg");
  Lbl_NickName = at("Sp_NickNameBg/Lbl_NickName");
  Sp_Vip = at("Sp_Vip");
  Sp_Level = at("Sp_Level");
  Lbl_Day = at("Sp_Level/day");
  Btn_Music = at("Btn_Music");
  Btn_Audio = at("Btn_Audio");
  Btn_Signout = at("Btn_Signout");
  Btn_back = at("Btn_back");
  Lbl_ServerTest = at("Lbl_ServerTest");
}

void WndSettingPanel::OnDestroy() { rt_.Get<WndSettingCtrl>().Close(); }

host::ObjRef WndSettingPanel::WidgetOf(host::ObjRef window, std::string_view rest) const {
  // The widget fields cover only obj_, so for another window the path is searched from that
  // window's own root.
  if (window == obj_) return Widget(std::string(kBase) + std::string(rest));
  return rt_.Host().scene.FindChild(window, std::string(kBase) + std::string(rest));
}

void WndSettingPanel::SendActivityInfo() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_GetActivityInfo, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { GetActivityInfoBack(r); });
}

void WndSettingPanel::GetActivityInfoBack(const BoundReply& r) {
  if (r.Id() == NetConst::GET_ACITVITY_INFO) {
    if (auto root = r.Object()) {
      // A missing "result" becomes an empty string, which differs from "200" and so takes the tip
      // branch too.
      const std::string result = rt_.Host().json.GetJsonRootString(*root, "result").value_or("");
      if (result != "200") rt_.Get<SceneUIManager>().ShowMsgInfo(result);
    } else {
      rt_.Host().log.Warning("WndSettingPanel.GetActivityInfoBack: reply is not a JSON object");
    }
  } else {
    rt_.Host().log.Warning("WndSettingPanel.GetActivityInfoBack: unexpected reply " + std::string(r.Id()));
  }
  // This runs after a failed or unexpected reply as well, so the window still gets its content;
  // only a closed window is skipped.
  if (r.ScreenAlive()) rt_.Get<WndSettingCtrl>().InitInfo(r.Screen());
}

}  // namespace game
