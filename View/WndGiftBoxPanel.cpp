/*
 * Requests the player's mail list when the gift box is built and stores the reply in tab_email
 * under consecutive numbers. SendGiftInfoBack ignores replies for another window, rebuilds the
 * list and then has WndGiftBoxCtrl draw it. Calling SendGiftInfo again replaces the whole list.
 */
#include "View/WndGiftBoxPanel.h"

#include "Common/NetConst.h"
#include "Common/define.h"
#include "Controller/WndGiftBoxCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

WndGiftBoxPanel::WndGiftBoxPanel(Runtime& rt) : ScreenPanel(rt, std::string(CtrlName::WndGiftBox)) {}

void WndGiftBoxPanel::Awake(host::ObjRef obj) {
  // The base runs first because the request is bound to obj_.
  ScreenPanel::Awake(obj);
  SendGiftInfo();
}

void WndGiftBoxPanel::InitInfo() {
  tab_email.clear();
  WndGiftBox_Item = {};
}

void WndGiftBoxPanel::InitPanel() {
  ScrollView = Widget("Anchor_Center/Panel/Sp_Bg/Scroll View");
  Grid = Widget("Anchor_Center/Panel/Sp_Bg/Scroll View/Grid");
  BtnBack = Widget("Anchor_Center/Panel/Sp_Bg/BtnBack");
}

void WndGiftBoxPanel::OnDestroy() { tab_email.clear(); }

void WndGiftBoxPanel::SendGiftInfo() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_Mail, {{"userID", uid}, {"mailID", "0"}, {"a", "1"}},
                                    {obj_, ""}, [this](const BoundReply& r) { SendGiftInfoBack(r); });
}

void WndGiftBoxPanel::SendGiftInfoBack(const BoundReply& r) {
  // A list for a gift box that has closed (or been opened anew) draws nothing.
  if (!r.ScreenAlive() || r.Screen() != obj_) return;
  tab_email.clear();
  if (r.Id() != NetConst::GET_GIFT) return;
  auto& h = rt_.Host();
  if (auto root = r.Object()) {
    const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      // Numbers only the mails: with members result, m1 and m2 in that order, m1 gets 0 and m2
      // gets 1. The counter does not advance on "result", so the numbers have no gap.
      int i = 0;
      const host::JsonMap members = h.json.GetJsonMap(*root);
      for (const auto& [key, value] : members.Entries())
        if (key != "result") tab_email[i++] = value;
    } else {
      rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
    }
  } else {
    h.log.Warning("WndGiftBoxPanel.SendGiftInfoBack: the reply is not a JSON object");
  }
  // Reached after a failed or unreadable reply too; the controller then works with an empty
  // tab_email.
  rt_.Get<WndGiftBoxCtrl>().InitPanel();
}

}  // namespace game
