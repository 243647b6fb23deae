/*
 * Lists the mails of view_.tab_email and claims a mail's reward when its button is clicked.
 * OnCreate only prepares the window; InitPanel draws the rows and needs the table to be filled by
 * then. The mail's key in that table links the steps: it is part of the names of the row and its
 * button, OnClick reads it from the button, and the reply handler finds the row to remove by it.
 * SendGiftGetInfo checks the mail and the player's space before sending, and the reward is granted
 * only on a successful reply.
 */
#include "Controller/WndGiftBoxCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/SummonCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MainPanel.h"
#include "View/WndGiftBoxPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// InitPanel names the rows with this prefix and SendGiftGetInfoBack looks them up by it, so both
// must build the same name.
constexpr std::string_view kRowPrefix = "gm_";
constexpr int64_t kMonsterIds = 10000;
}  // namespace

// Splits a mail text at '^' and takes fields 0, 1, 3 and 4; field 2 is not used. "17^Gift^x^205^3"
// gives mail 17 with the title "Gift", reward 205 and count 3. Too few fields, or a reward or
// count that is not a whole number, gives nothing.
std::optional<MailEntry> MailEntry::Read(std::string_view text) {
  const auto f = FormatTab(text, '^');
  if (f.size() < 5) return std::nullopt;
  const auto reward = Value(f[3]).whole();
  const auto count = Value(f[4]).whole();
  // A count of 0 is accepted, a reward id of 0 is not. Neither number may exceed kMaxCount.
  if (!reward || !count || *reward <= 0 || *reward > GameDataManager::kMaxCount || *count < 0 ||
      *count > GameDataManager::kMaxCount)
    return std::nullopt;
  return MailEntry{f[0], f[1], *reward, *count};
}

WndGiftBoxCtrl::WndGiftBoxCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndGiftBox)), view_(rt.Get<WndGiftBoxPanel>()) {}

void WndGiftBoxCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitEventListener();
}

void WndGiftBoxCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_))
    view_.WndGiftBox_Item = pb->GetGameObject("WndGiftBox_Item");
  if (view_.WndGiftBox_Item.IsNull())
    HostRef().log.Error("data/panels/WndGiftBox.json: no row template \"WndGiftBox_Item\"");
}

void WndGiftBoxCtrl::InitEventListener() { ListenClick(view_.BtnBack); }

// Runs after rows were added or removed: the grid closes its gaps and the scroll view returns to
// its start.
void WndGiftBoxCtrl::ResetScroll() {
  auto& scene = HostRef().scene;
  scene.Reposition(view_.Grid);
  scene.SetLocalPosition(view_.ScrollView, {0, 0, 0});
}

// Drawing is more lenient than claiming. A mail with missing fields still gets a row with empty
// texts, while MailEntry::Read refuses it when its button is clicked.
void WndGiftBoxCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  const ExcelManager& x = rt_.Excel();
  for (const auto& [i, text] : view_.tab_email) {
    const auto f = FormatTab(text, '^');
    host::ObjRef row = scene.Clone(view_.WndGiftBox_Item, view_.Grid);
    if (row.IsNull()) continue;
    scene.SetName(row, std::string(kRowPrefix) + host::NumberText(static_cast<int64_t>(i)));
    if (auto* l = scene.Get<host::Label>(scene.FindChild(row, "ItemName"))) l->text = Bold(f.size() > 1 ? f[1] : "");
    const std::string rewardId = f.size() > 3 ? f[3] : "";
    const std::string count = f.size() > 4 ? f[4] : "";
    int64_t quality = 1;
    auto* send = scene.Get<host::Label>(scene.FindChild(row, "SendName"));
    if (ReadNumber(rewardId) < kMonsterIds) {
      const ExcelId key(rewardId);
      scene.SetActive(scene.FindChild(row, "Sprite_Back/Sprite"), true);
      if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(row, "Sprite_Back/Sprite")))
        sp->spriteName = std::string(x.GetExcel_GameProp(key, "ItemIcon").value_or(""));
      if (send) send->text = Bold(std::string(x.GetExcel_GameProp(key, "ItemName").value_or("")) + "*" + count);
      quality = host::ToInt64(x.GetExcel_GameProp(key, "ItemRank").value_or(""));
    } else {
      const ExcelId key(rewardId);
      // The row has separate sprites for items and monsters. The item sprite is switched off here
      // so that the two do not overlap.
      scene.SetActive(scene.FindChild(row, "Sprite_Back/Sprite"), false);
      scene.SetActive(scene.FindChild(row, "Sprite_Back/Sprite_role"), true);
      if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(row, "Sprite_Back/Sprite_role")))
        sp->spriteName = std::string(x.GetExcel_role(key, "MonsterIcon").value_or(""));
      if (send) send->text = Bold(x.GetExcel_role(key, "MonsterName").value_or(""));
      scene.SetActive(scene.FindChild(row, "Sprite_Back/Shan"),
                      x.GetExcel_role(key, "MonsterFlash").value_or("") == "1");
      quality = host::ToInt64(x.GetExcel_role(key, "Quality").value_or(""));
    }
    // The quality becomes part of a sprite name, so it is kept within 1 to 5: 0 gives
    // Common_Quality_1 and 8 gives Common_Quality_5.
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(row, "Sprite_Back")))
      sp->spriteName = "Common_Quality_" + host::NumberText(std::clamp<int64_t>(quality, 1, 5));
    host::ObjRef btn = scene.FindChild(row, "Btn");
    ListenClick(btn);
    // OnClick goes by the widget's name, so each button needs the key of its mail in it. After
    // this the button can no longer be found under the name "Btn".
    scene.SetName(btn, "Btn_" + host::NumberText(static_cast<int64_t>(i)));
  }
  ResetScroll();
}

void WndGiftBoxCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "BtnBack") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
    return;
  }
  const auto f = FormatTab(name, '_');
  // "Btn_12" splits into "Btn" and "12" and claims mail 12. A name of any other shape is ignored.
  if (f.size() == 2 && f[0] == "Btn") {
    rt_.Data().PlayAudio("ui_button", widget);
    if (auto n = Value(f[1]).whole()) SendGiftGetInfo(static_cast<int>(*n));
  }
}

bool WndGiftBoxCtrl::SendGiftGetInfo(int n) {
  // The key comes from a widget name, so the table is asked whether it still holds such a mail.
  auto it = view_.tab_email.find(n);
  if (it == view_.tab_email.end()) return false;
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  const auto mail = MailEntry::Read(it->second);
  if (!mail) {
    HostRef().log.Warning("WndGiftBox: mail \"" + it->second + "\" is malformed; it cannot be claimed");
    return false;
  }
  const auto user = data.UserData();
  if (!user) return false;
  const double used = static_cast<double>(data.GetIdlePackage().size());
  const double room = (*user)[UserGameData::BackPackLimit].num();
  // Only items of group "1" use up backpack room, one place for each piece.
  const bool idle =
      mail->reward < kMonsterIds && rt_.Excel().GetExcel_GameProp(ExcelId(mail->reward), "Group").value_or("") == "1";
  const double need = idle ? static_cast<double>(mail->count) : 0;
  if (mail->reward > kMonsterIds) {
    const auto monsters = data.Monsters();
    // The list is full once it reaches the limit: with 100 monsters and a limit of 100 the claim
    // is refused. A missing list counts as empty.
    if ((monsters ? static_cast<double>(monsters->size()) : 0) >= (*user)[UserGameData::HeroLimit].num()) {
      ui.ShowMsgInfo(StrDefin::MsgCode::HERO_LIMIT_REACHED);
      return false;
    }
  }
  // With 48 places used, a limit of 50 and 3 pieces to come, 50 is less than 51 and the claim is
  // refused. For other rewards need is 0, so they fail only when the backpack is already over its
  // limit.
  if (room < used + need) {
    ui.ShowMsgInfo(StrDefin::MsgCode::BACK_PACK_FULL);
    return false;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // The reply is about this mail, whatever other claim goes out before it arrives.
  const MailEntry sent = *mail;
  // The key and the mail are captured by value, because the locals are gone by the time the reply
  // arrives. The result tells the caller whether Request accepted the call.
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_Mail,
                                           {{"userID", uid}, {"mailID", sent.id}, {"a", "3"}},
                                           {obj_, ButtonGuard("Btn_" + std::to_string(n), obj_)},
                                           [this, n, sent](const BoundReply& r) { SendGiftGetInfoBack(r, n, sent); });
}

void WndGiftBoxCtrl::SendGiftGetInfoBack(const BoundReply& r, int n, const MailEntry& mail) {
  auto& h = HostRef();
  if (r.Id() != NetConst::GET_GIFT) return;
  auto root = r.Object();
  if (!root || h.json.GetJsonRootString(*root, "result").value_or("") != "200") return;
  auto& data = rt_.Data();
  std::vector<std::shared_ptr<UserMonster>> monsters;
  // An item is booked from the copy made at sending and not from view_.tab_email, which may hold
  // other mails by now.
  if (mail.reward > kMonsterIds)
    monsters = AddReplyMonsters(rt_, *root);  // the server hands the new monster's record back
  else
    data.SetGameItem(Value(mail.reward), Value(mail.count));
  data.SendAnalytics(Value(mail.reward), Value(mail.count), "礼物箱领取");
  // The grant above does not depend on the window; only the row does. The row is looked up under
  // the screen that sent the claim and not under obj_, so a newer window keeps its own rows.
  if (r.ScreenAlive()) {
    h.scene.Destroy(h.scene.FindChild(r.Screen(), "Anchor_Center/Panel/Sp_Bg/Scroll View/Grid/" +
                                                      std::string(kRowPrefix) +
                                                      host::NumberText(static_cast<int64_t>(n))));
    ResetScroll();
  }
  // The main panel is asked to refresh its activity information only when it is present in the
  // scene.
  if (!h.scene.Find(SceneUIManager::MainPanel).IsNull()) rt_.Get<MainPanel>().SendActivityInfo();
  // Needs the claiming screen to be the current one; otherwise the monsters are still granted but
  // not presented. The list is moved away, so this has to be its last use.
  if (!monsters.empty() && r.ScreenCurrent()) rt_.Get<SceneUIManager>().ShowMonsterReveal(std::move(monsters));
}

}  // namespace game
