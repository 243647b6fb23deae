#include "View/WndSettingPanel.h"

#include "Common/NetConst.h"
#include "Common/NetText.h"
#include "Common/define.h"
#include "Controller/WndSettingCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

WndSettingPanel::WndSettingPanel(Runtime& rt) : ScreenPanel(rt, "WndSetting") {
  rt.Host().methods.Register(std::string(kReplyCallback),
                             [this](const host::HostArgs& a) { GetActivityInfoBack(host::ArgText(a, 0)); });
}

WndSettingPanel::~WndSettingPanel() { rt_.Host().methods.Unregister(std::string(kReplyCallback)); }

void WndSettingPanel::Awake(host::ObjRef obj) {
  obj_ = obj;
  SendActivityInfo();
  InitData();
  InitPanel();
  SendActivityInfo();
}

void WndSettingPanel::InitData() { m_UserGameData = rt_.Data().UserData(); }

void WndSettingPanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_ComPreviewBg/";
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

void WndSettingPanel::SendActivityInfo() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Host().net.Send(std::string(NetConst::Server_FunName_GetActivityInfo), BuildQuery({{"userID", uid}}),
                      std::string(kReplyCallback));
}

void WndSettingPanel::GetActivityInfoBack(const std::string& reply) {
  if (GetNetMsg(reply) == NetConst::GET_ACITVITY_INFO) {
    auto data = GetNetData(reply);
    auto& json = rt_.Host().json;
    if (auto root = data ? json.ToObject(*data) : std::nullopt) {
      const std::string result = json.GetJsonRootString(*root, "result").value_or("");
      if (result != "200") rt_.Get<SceneUIManager>().ShowMsgInfo(result);
    } else {
      rt_.Host().log.Warning("WndSettingPanel.GetActivityInfoBack: reply is not a JSON object");
    }
  } else {
    rt_.Host().log.Warning("WndSettingPanel.GetActivityInfoBack: unexpected reply " +
                           std::string(GetNetMsg(reply)));
  }
  if (obj_.IsNull() || !rt_.Host().scene.IsAlive(obj_)) return;
  rt_.Get<WndSettingCtrl>().InitInfo();
}

}  // namespace game
