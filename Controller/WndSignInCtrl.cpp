/*
 * Shows the day's three sign-in rewards, works out which one is open, and turns a click into a
 * request and its reply into items. OnCreate empties the rewards and wires only the close button;
 * the rewards, their press tips and the sign-in button come with InitPanel. The kept rewards serve
 * the tips and the bag check, while the items added come from the reply. Slot numbers count from
 * 1, with 0 for no open slot, but gifts_ and the view's slot widgets are indexed from 0.
 */
#include "Controller/WndSignInCtrl.h"

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/HubProgress.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MainPanel.h"
#include "View/WndSignInPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {

constexpr std::string_view kReason = "签到奖励";
constexpr std::string_view kSigned = "签到成功";
constexpr std::string_view kDimmed = "Common_Btn_1";
constexpr std::string_view kSlotPrefix = "Sign_";
// Slot 1's icon is drawn smaller for the ids 3001 to 3005 (their art is larger).
constexpr double kSmallIcon = 60, kIcon = 74;

// Columns of the day's row, slot by slot.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kColumns = {
    {{"SignFR", "NumFR"}, {"SignSR", "NumSR"}, {"SignTR", "NumTR"}}};

}  // namespace

WndSignInCtrl::WndSignInCtrl(Runtime& rt) : ScreenController(rt, "WndSignIn"), view_(rt.Get<WndSignInPanel>()) {}

void WndSignInCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  // Rewards left from an earlier window must not be used in this one; OnPress shows no tip for an
  // entry with an empty id.
  gifts_ = {};
  InitEventListener();
}

void WndSignInCtrl::InitEventListener() { ListenClick(view_.Close); }

void WndSignInCtrl::InitPanel() {
  // This call clears the overlay sprite, so SetButtonState has to follow it, or a closed period
  // would not look dimmed.
  ShowDailyGifts();
  SetButtonState();
}

void WndSignInCtrl::ShowDailyGifts() {
  auto& excel = rt_.Excel();
  // The row follows the server's clock, not the device's. A missing column becomes empty text, so
  // the slot is still filled.
  const ExcelId day(HostRef().game.GetServerTime().Day());
  for (size_t k = 0; k < kColumns.size(); ++k) {
    const RewardEntry gift(excel.GetExcel_Sign(day, kColumns[k].first).value_or(""),
                           excel.GetExcel_Sign(day, kColumns[k].second).value_or(""));
    SetGifts(k, gift);
    ListenPress(view_.Sign_[k]);
  }
  auto& scene = HostRef().scene;
  if (auto* s = scene.Get<host::Sprite>(view_.Btn_Overlay)) s->spriteName.clear();
  ListenClick(view_.Btn_SignIn);
}

void WndSignInCtrl::SetGifts(size_t slot, const RewardEntry& gift) {
  // The slot counts from 0 here, unlike in GetSignIn.
  if (slot >= gifts_.size()) return;
  gifts_[slot] = gift;
  auto& scene = HostRef().scene;
  auto& excel = rt_.Excel();
  const host::ObjRef frame = view_.Sign_[slot];
  const host::ObjRef icon = scene.FindChild(frame, "Sp_MonsterIcon");
  const std::string iconName(excel.GetExcel_GameProp(ExcelId(gift.id), "ItemIcon").value_or(""));
  if (auto* s = scene.Get<host::Sprite>(icon)) {
    s->spriteName = iconName;
    if (slot == 0) {
      // The size depends on the number after the icon name's first underscore, not on the gift's
      // id: a name ending in "_3003" gives 60, "_3006" gives 74, and a name without an underscore
      // counts as 0 and gives 74.
      const auto cut = iconName.find('_');
      const double n = cut == std::string::npos ? 0 : host::ToNumber(std::string_view(iconName).substr(cut + 1));
      s->width = s->height = n > 3000 && n < 3006 ? kSmallIcon : kIcon;
    }
  }
  if (auto* l = scene.Get<host::Label>(scene.FindChild(icon, "Label"))) l->text = gift.num;
  if (auto* s = scene.Get<host::Sprite>(frame))
    s->spriteName = WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(ExcelId(gift.id), "ItemRank"));
}

std::optional<int> WndSignInCtrl::OpenSlot() const {
  if (!view_.HaveSign()) return std::nullopt;
  return SignSlot(view_.Sign(), HostRef().game.GetServerTime());
}

void WndSignInCtrl::SetButtonState() {
  // An unknown slot is dimmed like a closed one. This is only a look: the button still takes
  // clicks, and OnClick decides what they do.
  const auto slot = OpenSlot();
  if (auto* s = HostRef().scene.Get<host::Sprite>(view_.Btn_Overlay))
    s->spriteName = slot && *slot > 0 ? std::string() : std::string(kDimmed);
}

void WndSignInCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Close") {
    Exit();
  } else if (name == "Btn_SignIn") {
    // Worked out again at the click, because the window may have stayed open past the end of a
    // period since it was drawn.
    const auto slot = OpenSlot();
    if (!slot) {
      // Which periods are open cannot be told without the last sign-in time:
      // ask for it again rather than guess.
      HostRef().log.Info("WndSignInCtrl: the last sign-in time is unknown; asking for it again");
      view_.SendActivityInfo();
    } else if (*slot == 0) {
      rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::SIGN_FAIL_1);
      Exit();
    } else {
      GetSignIn(*slot);
    }
  }
}

void WndSignInCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (pressed) {
    if (name.rfind(kSlotPrefix, 0) != 0) return;
    // "Sign_2" gives 2 and so the entry at index 1; a number that cannot be used becomes 0, which
    // the next check turns away.
    const size_t k = host::IntegerOf<size_t>(host::ToNumber(std::string_view(name).substr(kSlotPrefix.size()))).value_or(0);
    if (k < 1 || k > gifts_.size() || gifts_[k - 1].id.empty()) return;
    view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, ExcelId(gifts_[k - 1].id));
  } else if (!view_.ItemDescObj.IsNull()) {
    // The tip goes shortly after the release, but its handle is cleared at once, so a second
    // release does not touch it again.
    scene.DestroyAfter(view_.ItemDescObj, 0.1);
    view_.ItemDescObj = {};
  }
}

bool WndSignInCtrl::GetSignIn(int slot) {
  if (slot < 1 || slot > static_cast<int>(gifts_.size())) return false;
  const RewardEntry& gift = gifts_[static_cast<size_t>(slot - 1)];
  auto& data = rt_.Data();
  // A count that cannot be read is checked as 0.
  if (!data.IdleBagFits(Value(gift.id), host::ParseInt64(gift.num).value_or(0))) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::BACK_PACK_FULL);
    return false;
  }
  const std::string uid = data.GetValue(GameAttributeName::UserID).text();
  // Only the user id is sent; the slot matters just for the bag check above. The callback holds
  // this, so the controller must outlive the request.
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_SignIn, {{"userID", uid}},
                                           {obj_, ButtonGuard("WndSignIn.Btn_SignIn", obj_)},
                                           [this](const BoundReply& r) { GetSignInBack(r); });
}

void WndSignInCtrl::GetSignInBack(const BoundReply& r) {
  auto& h = HostRef();
  // A successful reply is applied even if the window has gone; only the tip and the dimmed button
  // need a live screen.
  if (auto root = SucceededReply(rt_, r, NetConst::SIGN_IN, "WndSignInCtrl.GetSignInBack")) {
    // The server names the reward it granted; that, not the slot shown, is what the copy takes.
    auto res = h.json.GetJsonRootData(*root, "res");
    const auto id = host::ParseInt64(h.json.GetJsonRootString(res, "ID").value_or(""));
    const auto num = host::ParseInt64(h.json.GetJsonRootString(res, "num").value_or(""));
    if (id && num) {
      auto& data = rt_.Data();
      data.SetGameItem(Value(*id), Value(*num));
      data.SendAnalytics(Value(*id), Value(*num), kReason);
    } else {
      warn(h.log, "WndSignInCtrl.GetSignInBack: reward \"res\" unreadable; nothing granted");
    }
    // The activity record is asked for even when the reward was unreadable, because the sign-in
    // itself has succeeded.
    rt_.Get<MainPanel>().SendActivityInfo();
    if (r.ScreenAlive()) {
      rt_.Get<SceneUIManager>().ShowMessageTips(kSigned);
      if (auto* s = h.scene.Get<host::Sprite>(view_.Btn_Overlay)) s->spriteName = kDimmed;
    }
  }
  // Runs after an unsuccessful reply too. The comparison with obj_ keeps a late reply to an
  // earlier window from closing a newer one.
  if (r.ScreenAlive() && r.Screen() == obj_) Exit();
}

void WndSignInCtrl::Exit() {
  if (!obj_.IsNull() && HostRef().scene.IsAlive(obj_)) rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

}  // namespace game
