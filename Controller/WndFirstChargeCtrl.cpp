/*
 * Shows the reward of the first recharge and claims it. InitPanel draws the icons from the
 * activity row and labels the button by the player's recharge total; SetReceiveOk replaces that
 * label once the view's activity record lists the reward as claimed. A click goes through the same
 * two tests in SendNetstr, so a request is sent only after a recharge and before a claim.
 * GetGiftBack then grants what the reply carries and asks for the activity information again.
 */
#include "Controller/WndFirstChargeCtrl.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Controller/ActiveCtrl.h"
#include "Common/functions.h"
#include "Logic/ChannelManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndFirstChargePanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// Rewards beyond this number are not drawn; what the claim grants comes from the reply and is not
// limited by it.
constexpr size_t kShown = 6;
constexpr int64_t kActivityTaskKind = 5;
// Shown in two cases: when a click finds the reward already claimed, and at the end of a
// successful claim.
constexpr int kClaimedCode = 836;
// Ids above this are monsters.
constexpr double kMonsterIdFloor = 10000;
// The one-time rewards already claimed are listed in "constant".
bool InConstant(const ActivityIn& record, const std::string& id) {
  // ActivityId gives "" when the table has no row, and that must not match an empty entry of the
  // list.
  if (id.empty()) return false;
  // Ids are compared as numbers, so the same id written in another way still matches.
  for (const std::string& s : FormatTab(record.constant, ';'))
    if (Value(s).NumEquals(Value(id))) return true;
  return false;
}

}  // namespace

WndFirstChargeCtrl::WndFirstChargeCtrl(Runtime& rt)
    : ScreenController(rt, "WndFirstCharge"), view_(rt.Get<WndFirstChargePanel>()) {}

void WndFirstChargeCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitPanel();
  InitEventListener();
}

void WndFirstChargeCtrl::InitEventListener() {
  ListenClick(view_.Btn_ClassUp);
  ListenClick(view_.Btn_Close);
}

void WndFirstChargeCtrl::InitPanel() {
  setInfo();
  SetBtnState();
}

std::string WndFirstChargeCtrl::ActivityId() const {
  // The first row of the type is the one that counts. setInfo reads the same row, which keeps the
  // claimed id and the displayed reward together.
  const ExcelRowList rows = rt_.Excel().GetExcel_ActivityByType(kFirstChargeType);
  return rows.empty() ? std::string() : std::string(rows.front()->Key());
}

void WndFirstChargeCtrl::setInfo() {
  auto& h = HostRef();
  auto& scene = h.scene;
  const ExcelRowList rows = rt_.Excel().GetExcel_ActivityByType(kFirstChargeType);
  auto pb = host::PanelBehaviour::Of(scene, obj_);
  host::ObjRef itemTmpl = pb ? pb->GetGameObject("Gift_Item") : host::ObjRef{};
  host::ObjRef roleTmpl = pb ? pb->GetGameObject("Gift_Role") : host::ObjRef{};
  if (rows.empty() || itemTmpl.IsNull() || roleTmpl.IsNull()) {
    h.log.Error("WndFirstChargeCtrl: no first-charge row or no icon templates; no reward shown");
    return;
  }
  const std::vector<std::string> ids = FormatTab(std::string(rows.front()->Get("Reward").value_or("")), ';');
  const std::vector<std::string> nums = FormatTab(std::string(rows.front()->Get("RewardNum").value_or("")), ';');
  auto& excel = rt_.Excel();
  // Turns a table value into a frame name and keeps it within 1 to 5: "0" gives Common_Quality_1,
  // "7" gives Common_Quality_5, and a missing value counts as 1.
  auto quality = [](const std::optional<std::string_view>& v) {
    return "Common_Quality_" + std::to_string(std::clamp<int64_t>(Value(v.value_or("1")).i64(), 1, 5));
  };
  for (size_t i = 0; i < ids.size() && i < kShown; ++i) {
    const std::string& id = ids[i];
    // The limit itself is still an item: 10000 uses the item template, 10001 the monster one. The
    // two templates have different children, so the branches below must follow the same test.
    const bool monster = Value(id).num() > kMonsterIdFloor;
    host::ObjRef icon = scene.Clone(monster ? roleTmpl : itemTmpl, view_.Grid_Cost);
    scene.SetName(icon, "Item_" + id);
    auto* own = scene.Get<host::Sprite>(icon);
    auto* sp = scene.Get<host::Sprite>(scene.FindChild(icon, "Sprite"));
    if (monster) {
      if (sp) sp->spriteName = std::string(excel.GetExcel_role(id, "MonsterIcon").value_or(""));
      // The flash and evolution marks need a table value of exactly "1"; a missing row leaves both
      // off.
      if (auto* f = scene.Get<host::Sprite>(scene.FindChild(icon, "SpriteFlash")))
        f->spriteName = excel.GetExcel_role(id, "MonsterFlash").value_or("") == "1" ? "Common_FlashStar" : "";
      scene.SetActive(scene.FindChild(icon, "JI"), excel.GetExcel_role(id, "Evolution").value_or("") == "1");
      if (own) own->spriteName = quality(excel.GetExcel_role(id, "Quality"));
    } else {
      if (sp) sp->spriteName = std::string(excel.GetExcel_GameProp(id, "ItemIcon").value_or(""));
      if (own) own->spriteName = quality(excel.GetExcel_GameProp(id, "ItemRank"));
      // Only items carry an amount. It is paired with the id by position, and an id without a
      // number shows 0.
      if (auto* l = scene.Get<host::Label>(scene.FindChild(icon, "Label")))
        l->text = Bold(ToBigNum(Value(i < nums.size() ? nums[i] : "0").num()));
    }
  }
  scene.Reposition(view_.Grid_Cost);
}

void WndFirstChargeCtrl::SetButtonLabel(std::string_view text) {
  if (auto* l = HostRef().scene.Get<host::Label>(view_.Btn_Label)) l->text = Bold(text);
}

void WndFirstChargeCtrl::SetBtnState() {
  auto ud = rt_.Data().UserData();
  // Without user data the total counts as 0, so the button invites the player to recharge.
  const double total = ud ? (*ud)[UserGameData::TotalRefund].num() : 0;
  SetButtonLabel(total <= 0 ? StrDefin::STR_RECHARGE_TO_GET_THE_REWARD : StrDefin::STR_RECEIVE);
}

// Leaves the label from SetBtnState alone while the reward is unclaimed. It must run after
// SetBtnState, which knows nothing of claims and would overwrite the result.
void WndFirstChargeCtrl::SetReceiveOk() {
  if (InConstant(view_.Record(), ActivityId())) SetButtonLabel(StrDefin::STR_RECEIVE_OK);
}

void WndFirstChargeCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Close")
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  else if (name == "Btn_ClassUp")
    SendNetstr();
}

void WndFirstChargeCtrl::SendNetstr() {
  auto ud = rt_.Data().UserData();
  // The same test as in SetBtnState, so the button does what its label says.
  if (!ud || (*ud)[UserGameData::TotalRefund].num() <= 0) {
    rt_.Get<CtrlManager>().Open(CtrlName::BuyDiamonds);
    return;
  }
  const std::string act = ActivityId();
  if (act.empty()) return;
  if (InConstant(view_.Record(), act)) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(kClaimedCode);
    return;
  }
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_GetActivityGift, {{"userID", uid}, {"actID", act}},
                                    {obj_, ButtonGuard("WndFirstCharge.Btn_ClassUp", obj_)},
                                    [this](const BoundReply& r) { GetGiftBack(r); });
}

void WndFirstChargeCtrl::GetGiftBack(const BoundReply& r) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, NetConst::GET_ACTIVITY_GIFT, "WndFirstChargeCtrl.GetGiftBack");
  // Without a root nothing is granted and no task is reported.
  if (!root) return;
  auto& ui = rt_.Get<SceneUIManager>();
  auto& channel = rt_.Get<ChannelManager>();
  // Start and end are reported as a pair with the same name, for each successful reply, even one
  // without "res".
  channel.StartTask(kTask, kActivityTaskKind);
  channel.EndTask(kTask);
  if (h.json.GetJsonRootData(*root, "res")) {
    auto added = GrantActivityReward(rt_, *root, kReason);
    // The list is moved into the reveal and must not be used after this.
    if (!added.empty()) ui.ShowMonsterReveal(std::move(added));
    // Nothing here marks the record as claimed; the view asks for it again, which is needed only
    // while the window exists.
    if (r.ScreenAlive()) view_.SendActivityInfo();
  }
  ui.ShowMsgInfo(kClaimedCode);
}

}  // namespace game
