/*
 * Runs the main hub's start-up requests as a chain: activity info, then mail, then achievements,
 * each sent from the reply handler of the one before. The replies are stored in state_, which
 * MainCtrl's badge and item updates follow. A bad reply skips only its own data and the chain goes
 * on; it stops only when the screen that asked is gone.
 */
#include "View/MainPanel.h"

#include "Common/NetConst.h"
#include "Common/NetText.h"
#include "Common/define.h"
#include "Controller/MainCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

// The registered callback holds this, so the destructor has to remove it before the panel goes
// away. Calling it by name starts the whole request chain again.
MainPanel::MainPanel(Runtime& rt) : ScreenPanel(rt, "Main") {
  rt.Host().methods.Register("MainPanel.SendActivityInfo", [this](const host::HostArgs&) { SendActivityInfo(); });
}

MainPanel::~MainPanel() { rt_.Host().methods.Unregister("MainPanel.SendActivityInfo"); }

// The base takes in the object first, because the requests are bound to obj_.
void MainPanel::Awake(host::ObjRef obj) {
  ScreenPanel::Awake(obj);
  SendActivityInfo();
}

void MainPanel::InitPanel() {
  // Every copy starts empty at each build, except the month-card dates and
  // the sign-in parts of the last successful reply.
  const std::string card = state_.activity.card;
  state_.activity = ActivityIn{};
  state_.activity.card = card;
  state_.achieve = AchieveIn{};
  state_.mails.clear();
  state_.haveActivity = false;
  state_.haveAchieve = false;

  const std::string base(kGridPath);
  Btn_Notice = Widget(base + "Btn_Notice");
  Btn_Active = Widget(base + "Btn_Active");
  Btn_SignIn = Widget(base + "Btn_SignIn");
  Btn_WndGiftBox = Widget(base + "Btn_WndGiftBox");
  Btn_Shop = Widget(base + "Btn_Shop");
  Btn_Setting = Widget(base + "Btn_Setting");
  Btn_Achievement = Widget(base + "Btn_Achievement");
  Btn_MonthCard = Widget(base + "Btn_MonthCard");
  Btn_BlackShop = Widget(base + "Btn_BlackShop");
  Btn_Charge = Widget(base + "Btn_Charge");
}

// all is matched to kButtons by position, so both must keep the same order and length. An unknown
// name gives a null reference.
host::ObjRef MainPanel::Button(std::string_view name) const {
  const host::ObjRef* all[] = {&Btn_Notice, &Btn_Active,      &Btn_SignIn,    &Btn_WndGiftBox, &Btn_Shop,
                               &Btn_Setting, &Btn_Achievement, &Btn_MonthCard, &Btn_BlackShop,  &Btn_Charge};
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i] == name) return *all[i];
  return {};
}

std::string MainPanel::Uid() const { return rt_.Data().GetValue(GameAttributeName::UserID).text(); }

// Checks the reply id before parsing. Either failure is logged and gives nothing, so callers skip
// the payload but still send the next request.
std::optional<host::JsonNode> MainPanel::ReplyRoot(const BoundReply& r, std::string_view id,
                                                   std::string_view callback) const {
  auto& h = rt_.Host();
  if (r.Id() != id) {
    h.log.Warning(std::string(callback) + ": unexpected reply id \"" + std::string(r.Id()) + "\"");
    return std::nullopt;
  }
  auto root = r.Object();
  if (!root) h.log.Warning(std::string(callback) + ": reply is not a JSON object");
  return root;
}

// Guards each reply handler before it touches state_ or sends more, so an old screen's late reply
// cannot feed a new one.
bool MainPanel::ForThisHub(const BoundReply& r, std::string_view callback) const {
  if (r.ScreenAlive()) return true;
  rt_.Host().log.Info(std::string(callback) + ": the hub that asked is gone; its chain ends");
  return false;
}

// A reply without a result member reaches this as an empty string and shows no message.
void MainPanel::ShowResult(const std::string& result) const {
  if (!result.empty()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
}

void MainPanel::SendActivityInfo() {
  const std::string uid = Uid();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_GetActivityInfo, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { GetActivityInfoBack(r); });
}

void MainPanel::GetActivityInfoBack(const BoundReply& r) {
  if (!ForThisHub(r, kActivityBack)) return;
  if (auto root = ReplyRoot(r, NetConst::GET_ACITVITY_INFO, kActivityBack)) {
    auto& json = rt_.Host().json;
    const std::string result = json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      // Only a 200 reply replaces the stored activity; another result leaves the earlier values.
      // haveSign goes up with haveActivity, but InitPanel lowers only the latter, so the sign-in
      // parts survive a rebuild.
      state_.activity = ActivityIn::Read(json, *root);
      state_.signParts = SignParts::Cut(state_.activity.sign);
      state_.haveSign = true;
      state_.haveActivity = true;
    } else {
      ShowResult(result);
    }
  }
  // Outside the success branch on purpose of the chain: mail is requested even when the activity
  // reply was refused or unreadable.
  SendGiftInfo();
}

void MainPanel::SendGiftInfo() {
  const std::string uid = Uid();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_Mail, {{"userID", uid}, {"mailID", "0"}, {"a", "1"}},
                                    {obj_, ""}, [this](const BoundReply& r) { SendGiftInfoBack(r); });
}

void MainPanel::SendGiftInfoBack(const BoundReply& r) {
  if (!ForThisHub(r, kGiftBack)) return;
  // Cleared before the reply is checked, so a failed request leaves an empty mail list, not the
  // previous one.
  state_.mails.clear();
  if (auto root = ReplyRoot(r, NetConst::GET_GIFT, kGiftBack)) {
    auto& json = rt_.Host().json;
    const std::string result = json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      const host::JsonMap members = json.GetJsonMap(*root);
      // Mails have no list of their own in the reply: each member other than result counts as one,
      // and its key is dropped.
      for (const auto& [key, value] : members.Entries())
        if (key != "result") state_.mails.push_back(value);
    } else {
      ShowResult(result);
    }
  }
  // The badges wait for this point because the activity and mail replies have both been handled by
  // now, successfully or not.
  auto& ctrl = rt_.Get<MainCtrl>();
  ctrl.SetSignInPoint();
  ctrl.SetGiftBoxPoint();
  ctrl.SetActivePoint();
  GetAchievementInfo();
}

void MainPanel::GetAchievementInfo() {
  const std::string uid = Uid();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_AchieveIn, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { GetAchievementInfoBack(r); });
}

void MainPanel::GetAchievementInfoBack(const BoundReply& r) {
  if (!ForThisHub(r, kAchieveBack)) return;
  if (auto root = ReplyRoot(r, NetConst::ACHIEVE_IN, kAchieveBack)) {
    auto& json = rt_.Host().json;
    const std::string result = json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      state_.achieve = AchieveIn::Read(json, *root);
      state_.haveAchieve = true;
    } else {
      ShowResult(result);
    }
  }
  // End of the chain. The items are set even without achievement data; haveAchieve tells whether
  // any arrived since the last build.
  rt_.Get<MainCtrl>().SetItems();
}

}  // namespace game
