/*
 * Shows one tower event and carries out the player's answer to it. The panel supplies the event
 * id, its type and whether it would replace a current event; InitPanel chooses the texts from
 * these and shows either a challenge's rewards or a contract's monster. OnClick goes by the same
 * flag and the same tests, and so requests the change, opens the battle or buys the contract. The
 * event and price are captured when a request is sent, so its reply is applied to them even if the
 * window has moved on.
 */
#include "Controller/WndTowerEventCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/BattleHooks.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/TowerRules.h"
#include "View/BattlePanel.h"
#include "View/MonsterDetailsPanel.h"
#include "View/WndTowerEventPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kNoSuchEvent = "不会走这边";
constexpr std::string_view kChangeTitle = "事件更换";
// The placeholders are filled in order: the price first, then the monster's name.
constexpr std::string_view kContractDes =
    "是否花费[FF5500]%s[-]灵魂石与[FF5500]%s[-]签订恶魔契约,签订契约后将直接获取该恶魔。";
constexpr std::string_view kChangeDes =
    "发现[ff5500]%s[-],完成后有几率得到以下奖励。是否将原有事件更换为新事件内容([ff5500]原有事件将消失[-])";

std::string TextOf(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }
// A missing table cell reads as 0 here and as empty text in TextOf, so gaps in the tables show as
// blanks and do not stop the window.
int64_t NumOf(std::optional<std::string_view> v) { return v ? host::ToInt64(*v) : 0; }
// Only frames 1 to 5 are asked for: a missing quality, read as 0, gets frame 1, and 7 gets frame
// 5.
std::string QualityFrame(int64_t q) { return "Common_Quality_" + host::NumberText(std::clamp<int64_t>(q, 1, 5)); }
}  // namespace

WndTowerEventCtrl::WndTowerEventCtrl(Runtime& rt)
    : ScreenController(rt, "WndTowerEvent"), view_(rt.Get<WndTowerEventPanel>()) {}

void WndTowerEventCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  // The order counts: InitAssetBundle searches the object kept here, and InitPanel may clone the
  // template which that search finds.
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndTowerEventCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Sp_UseItem = pb->GetGameObject("Sp_UseItem");
  // Only the challenge half needs the template; ShowChallenge stops without it, and a contract can
  // still be shown.
  if (view_.Sp_UseItem.IsNull())
    HostRef().log.Error("data/panels/WndTowerEvent.json: no reward row template \"Sp_UseItem\"");
}

void WndTowerEventCtrl::InitEventListener() {
  ListenClick(view_.Btn_Cancel);
  ListenClick(view_.Btn_Ture);
}

void WndTowerEventCtrl::InitPanel() {
  auto& h = HostRef();
  auto& scene = h.scene;
  const int64_t e = view_.GetEventID();
  // May be null for an unknown type; the name and the description then fall back to empty text.
  const auto* entry = FuncScript::TowerEventInfoOf(view_.GetEventType());
  const std::string name = entry ? std::string(entry->eventName) : std::string();
  auto set = [&](host::ObjRef w, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(w)) l->text = Bold(text);
  };
  // Nothing is shown until the mode says which half.
  scene.SetActive(view_.Sp_Monster, false);
  scene.SetActive(view_.Grid_GetItem, false);
  // An offered replacement uses one wording for both kinds of event; the kind decides only which
  // half appears below.
  if (view_.GetIsChange()) {
    set(view_.Lbl_Title, std::string(kChangeTitle));
    set(view_.Lbl_Des, FormatText(kChangeDes, {name}));
  } else {
    set(view_.Lbl_Title, name);
    if (IsDevilChallenge(e)) {
      const auto lineUp = FormatTab(TextOf(rt_.Excel().GetExcel_Tower_Battle(e, "Position")), ';');
      // The challenge is named after the first monster in its line-up; an empty line-up gives an
      // empty name.
      const std::string m = lineUp.empty() ? std::string() : lineUp.front();
      set(view_.Lbl_Des, FormatText(entry ? entry->eventDec : std::string_view(),
                                    {TextOf(rt_.Excel().GetExcel_role(m, "MonsterName"))}));
    } else if (IsDevilContract(e)) {
      set(view_.Lbl_Des, FormatText(kContractDes, {host::NumberText(GetExchangeSoul(e)),
                                                   TextOf(rt_.Excel().GetExcel_role(e, "MonsterName"))}));
    }
  }
  // Tests in the same order as OnClick, so what is shown is also what the button does. An id of
  // neither kind leaves both halves hidden.
  if (IsDevilChallenge(e)) ShowChallenge(e);
  else if (IsDevilContract(e)) ShowContract(e);
  else h.log.Info(std::string(kNoSuchEvent));
}

void WndTowerEventCtrl::ShowChallenge(int64_t e) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  scene.SetActive(view_.Sp_Monster, false);
  scene.SetActive(view_.Grid_GetItem, true);
  // Checked after the halves are switched, so without a template or grid the challenge shows an
  // empty list and not the contract's monster.
  if (view_.Sp_UseItem.IsNull() || view_.Grid_GetItem.IsNull()) return;
  const auto ids = FormatTab(TextOf(excel.GetExcel_Tower_Battle(e, "Reward")), ';');
  const auto nums = FormatTab(TextOf(excel.GetExcel_Tower_Battle(e, "RewardNum")), ';');
  // Makes a row for each reward id and pairs it with its amount by position. With ids "5;6" and
  // amounts "2", the second row still appears, with a blank amount. Rows are only added, so the
  // grid is expected to start empty.
  for (size_t i = 0; i < ids.size(); ++i) {
    host::ObjRef row = scene.Clone(view_.Sp_UseItem, view_.Grid_GetItem);
    if (row.IsNull()) continue;
    scene.SetName(row, "Sp_UseItem_" + ids[i]);
    if (auto* s = scene.Get<host::Sprite>(row)) s->spriteName = QualityFrame(NumOf(excel.GetExcel_GameProp(ids[i], "ItemRank")));
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(row, "Sp_ItemIcon")))
      s->spriteName = TextOf(excel.GetExcel_GameProp(ids[i], "ItemIcon"));
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Sp_ItemName/Label")))
      l->text = Bold(TextOf(excel.GetExcel_GameProp(ids[i], "ItemName")));
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "Sp_NumBg/Label")))
      l->text = Bold(i < nums.size() ? nums[i] : std::string());
  }
  // Lays the rows out once they all exist.
  scene.Reposition(view_.Grid_GetItem);
}

// For a contract the event id is itself the monster's id in the role table, so it is used directly
// for each lookup.
void WndTowerEventCtrl::ShowContract(int64_t e) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  scene.SetActive(view_.Sp_Monster, true);
  scene.SetActive(view_.Grid_GetItem, false);
  if (auto* s = scene.Get<host::Sprite>(view_.Sp_Monster)) s->spriteName = QualityFrame(NumOf(excel.GetExcel_role(e, "Quality")));
  if (auto* s = scene.Get<host::Sprite>(view_.Sp_MonsterIcon)) s->spriteName = TextOf(excel.GetExcel_role(e, "MonsterIcon"));
  scene.SetActive(view_.Sp_Star, NumOf(excel.GetExcel_role(e, "MonsterFlash")) == 1);
  if (auto* l = scene.Get<host::Label>(view_.Sp_MonsterName_Label))
    l->text = Bold(TextOf(excel.GetExcel_role(e, "MonsterName")));
}

// For display only: a missing price reads 0 here. SendTowerEventBuy asks ContractPrice itself,
// because it must tell no price from a price.
int64_t WndTowerEventCtrl::GetExchangeSoul(int64_t monsterId) const {
  return ContractPrice(rt_.Excel(), monsterId).value_or(0);
}

void WndTowerEventCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  const int64_t e = view_.GetEventID();
  if (name == "Btn_Cancel") {
    ui.ExitWndPanel(obj_);
  } else if (name == "Btn_Ture") {
    // A change and a purchase leave the window open until their reply closes it; a challenge needs
    // no request and closes it at once.
    if (view_.GetIsChange()) {
      if (IsDevilChallenge(e) || IsDevilContract(e)) SendTowerEvent(e);
    } else if (IsDevilChallenge(e)) {
      ui.ExitWndPanel(obj_);
      OpenChallengeFight(e);
    } else if (IsDevilContract(e)) {
      SendTowerEventBuy(e);
    }
  }
}

void WndTowerEventCtrl::OpenChallengeFight(int64_t e) {
  rt_.Get<CtrlManager>().Open(CtrlName::Battle);
  auto& battle = rt_.Get<BattlePanel>();
  // The battle learns from these two values that it is an event fight, and which event it is for.
  battle.SetBattleState(BattleStateType::TowerEventFight);
  battle.SetEventID(e);
}

bool WndTowerEventCtrl::SendTowerEvent(int64_t e) {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // Uses the same guard name as the contract purchase, since both are sent from the one button.
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_TowerEvent, {{"userID", uid}, {"event", host::NumberText(e)}},
      {obj_, ButtonGuard("WndTowerEvent.Btn_Ture", obj_)}, [this, e](const BoundReply& r) { SendTowerEventOk(r, e); });
}

void WndTowerEventCtrl::SendTowerEventOk(const BoundReply& r, int64_t e) {
  if (!SucceededReply(rt_, r, NetConst::TOWER_EVENT, "WndTowerEventCtrl.SendTowerEventOk")) return;
  // The event the request named, with its full time, whatever the window shows now.
  auto& tower = rt_.Get<BattleHooks>().Tower();
  tower.SetEventID(e);
  tower.SetEventTime(0);
  // Called once both the id and the time are set, so the refresh works from the new pair.
  tower.RefreshDevilEvent();
  // The tower has its new event either way; only closing the window depends on it still being the
  // current one.
  if (r.ScreenCurrent()) rt_.Get<SceneUIManager>().ExitWndPanel(r.Screen());
}

bool WndTowerEventCtrl::SendTowerEventBuy(int64_t e) {
  auto& h = HostRef();
  const auto price = ContractPrice(rt_.Excel(), e);
  if (!price) {
    // Without a price the server has nothing to charge: asking would spend
    // whatever it decides, so the contract is not offered for sale.
    h.log.Warning("WndTowerEventCtrl.SendTowerEventBuy: no floor lists monster " + host::NumberText(e) +
                  " for a contract; nothing is sent");
    return false;
  }
  // Without user data the player counts as having no souls, so a price above 0 is refused. A stock
  // equal to the price is enough: 300 souls buy a contract at 300.
  const int64_t souls = view_.m_UserGameData ? (*view_.m_UserGameData)[UserGameData::SoulNum].i64() : 0;
  if (*price > souls) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::SOUL_NOT_ENOUGH);
    return false;
  }
  // A copy for the callback, so the amount deducted is the one compared with the stock here.
  const int64_t p = *price;
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The request names only the player. The event id stays on this side and is handed to the reply
  // handler.
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_TowerEventBuy, {{"userID", uid}},
                                           {obj_, ButtonGuard("WndTowerEvent.Btn_Ture", obj_)},
                                           [this, e, p](const BoundReply& r) { SendTowerEventBuyOk(r, e, p); });
}

// Does the bookkeeping first and the windows last, so the souls, the monster and the event are
// settled even if the player has moved on.
void WndTowerEventCtrl::SendTowerEventBuyOk(const BoundReply& r, int64_t e, int64_t p) {
  auto root = SucceededReply(rt_, r, NetConst::TOWER_EVENT_BUY, "WndTowerEventCtrl.SendTowerEventBuyOk");
  if (!root) return;
  auto& h = HostRef();
  auto& data = rt_.Data();
  // The price and event are those of the request, not of what is shown now.
  if (auto g = data.UserData()) data.SetSoulNum(AddNumbers((*g)[UserGameData::SoulNum], Value(-p)));
  data.SendAnalytics(Value(Item_SoulStone), Value(-p), "恶魔契约消耗");
  MonsterPtr monster = data.AddUserMonster(h.json.GetJsonRootString(*root, "role").value_or(""));
  // A reply without a monster is logged but does not stop the rest: the price has been deducted
  // and the event is still cleared.
  if (!monster) h.log.Warning("WndTowerEventCtrl.SendTowerEventBuyOk: the reply carries no monster for " +
                              host::NumberText(e));
  auto& tower = rt_.Get<BattleHooks>().Tower();
  // Clears the event only if the tower still holds the one that was bought; one that has taken its
  // place since is kept.
  if (tower.EventID() == e) {
    tower.SetEventID(0);
    tower.SetEventTime(0);
    tower.RefreshDevilEvent();
  }
  if (!r.ScreenCurrent()) return;
  rt_.Get<SceneUIManager>().ExitWndPanel(r.Screen());
  // The details window needs a monster to show, so without one the event window just closes.
  if (!monster) return;
  rt_.Get<CtrlManager>().Open(CtrlName::MonsterDetails);
  rt_.Get<MonsterDetailsPanel>().SetCurMonsterUcid((*monster)[UserMonster::UCID]);
}

}  // namespace game
