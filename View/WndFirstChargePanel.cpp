/*
 * Builds the first-charge window and fetches its activity record from the server. Awake sends the
 * request once the base has run, and the reply passes several checks before it replaces record_
 * and WndFirstChargeCtrl is told. SendActivityInfo can be called again to refresh the record.
 */
#include "View/WndFirstChargePanel.h"

#include "Common/NetConst.h"
#include "Controller/WndFirstChargeCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

WndFirstChargePanel::WndFirstChargePanel(Runtime& rt) : ScreenPanel(rt, "WndFirstCharge") {}

void WndFirstChargePanel::Awake(host::ObjRef obj) {
  // The base goes first because the request is tied to obj_, which the reply is later compared
  // with.
  ScreenPanel::Awake(obj);
  SendActivityInfo();
}

void WndFirstChargePanel::InitPanel() {
  const std::string base = "Anchor_Center/Panel/Sp_Bg/";
  Grid_Cost = Widget(base + "Grid_Cost");
  Btn_ClassUp = Widget(base + "Btn_ClassUp");
  Btn_Label = Widget(base + "Btn_ClassUp/Label");
  Btn_Close = Widget(base + "Btn_Close");
}

void WndFirstChargePanel::OnDestroy() { rt_.Get<WndFirstChargeCtrl>().Close(); }

void WndFirstChargePanel::SendActivityInfo() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_GetActivityInfo, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { GetActivityInfoBack(r); });
}

void WndFirstChargePanel::GetActivityInfoBack(const BoundReply& r) {
  auto& h = rt_.Host();
  auto root = r.ObjectFor(NetConst::GET_ACITVITY_INFO, "WndFirstChargePanel.GetActivityInfoBack");
  if (!root) return;
  // The record belongs to the window that asked; a newer window has its own.
  if (!r.ScreenAlive() || r.Screen() != obj_) return;
  // A missing result becomes "", which differs from "200" and so takes the failure path, leaving
  // record_ as it was.
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result != "200") {
    rt_.Get<SceneUIManager>().ShowMsgInfo(result);
    return;
  }
  // Stored before the controller is called, so it finds the new record through Record().
  record_ = ActivityIn::Read(h.json, *root);
  rt_.Get<WndFirstChargeCtrl>().SetReceiveOk();
}

}  // namespace game
