/*
 * Requests the activity record on waking and passes the outcome to the controller. Unlike data
 * kept across openings, the record here is cleared on each Awake, and replies for another panel
 * object are dropped. The first accepted reply sets up the controller's panel, and later ones
 * refresh its active point.
 */
#include "View/ActivePanel.h"

#include "Common/NetConst.h"
#include "Controller/ActiveCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

ActivePanel::ActivePanel(Runtime& rt) : ScreenPanel(rt, "Active") {}

void ActivePanel::Awake(host::ObjRef obj) {
  // Must precede the request: it sets obj_, which the reply is matched against, and resets the
  // record and canSet through InitInfo.
  ScreenPanel::Awake(obj);
  SendActivityInfo();
}

void ActivePanel::InitInfo() {
  record_ = ActivityIn{};
  haveRecord_ = false;
  activityNumber = "0";
  chargeTab = false;
  canSet = true;
  ItemDescObj = {};
}

void ActivePanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/";
  ActiveName = Widget(base + "ActiveName");
  ActiveDec = Widget(base + "ActiveDec");
  Date = Widget(base + "Date");
  Grid_ExChange_Item = Widget(base + "ScrollView/Grid_ExChange_Item");
  ActiveTypeBar_Grid = Widget(base + "ActiveTypeBar_Grid");
}

void ActivePanel::OnDestroy() { rt_.Get<ActiveCtrl>().Close(); }

void ActivePanel::SendActivityInfo() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_GetActivityInfo, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { GetActivityInfoBack(r); });
}

void ActivePanel::GetActivityInfoBack(const BoundReply& r) {
  // The record and the tabs belong to the screen that asked.
  if (!r.ScreenAlive() || r.Screen() != obj_) return;
  // A reply with another id is ignored completely, so it does not use up canSet.
  if (r.Id() != NetConst::GET_ACITVITY_INFO) return;
  auto& h = rt_.Host();
  if (auto root = r.Object()) {
    // A missing result reads as an empty string and is handled as a failure, which leaves the
    // record untouched.
    const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      record_ = ActivityIn::Read(h.json, *root);
      haveRecord_ = true;
    } else {
      rt_.Get<SceneUIManager>().ShowMsgInfo(result);
    }
  } else {
    h.log.Warning("ActivePanel.GetActivityInfoBack: the reply is not JSON; the record stays as it was");
  }
  auto& ctrl = rt_.Get<ActiveCtrl>();
  // Failed and unreadable replies reach this point too, so the first one still triggers InitPanel;
  // haveRecord_ tells whether data arrived. The next Awake sets canSet again.
  if (canSet) {
    canSet = false;
    ctrl.InitPanel();
  } else {
    ctrl.SetActivePoint();
  }
}

}  // namespace game
