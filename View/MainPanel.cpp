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

MainPanel::MainPanel(Runtime& rt) : ScreenPanel(rt, "Main") {
  auto& m = rt.Host().methods;
  m.Register(std::string(kActivityBack), [this](const host::HostArgs& a) { GetActivityInfoBack(host::ArgText(a, 0)); });
  m.Register(std::string(kGiftBack), [this](const host::HostArgs& a) { SendGiftInfoBack(host::ArgText(a, 0)); });
  m.Register(std::string(kAchieveBack), [this](const host::HostArgs& a) { GetAchievementInfoBack(host::ArgText(a, 0)); });
  m.Register("MainPanel.SendActivityInfo", [this](const host::HostArgs&) { SendActivityInfo(); });
}

MainPanel::~MainPanel() {
  auto& m = rt_.Host().methods;
  for (std::string_view n : {kActivityBack, kGiftBack, kAchieveBack, std::string_view("MainPanel.SendActivityInfo")})
    m.Unregister(std::string(n));
}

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

host::ObjRef MainPanel::Button(std::string_view name) const {
  const host::ObjRef* all[] = {&Btn_Notice, &Btn_Active,      &Btn_SignIn,    &Btn_WndGiftBox, &Btn_Shop,
                               &Btn_Setting, &Btn_Achievement, &Btn_MonthCard, &Btn_BlackShop,  &Btn_Charge};
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (kButtons[i] == name) return *all[i];
  return {};
}

std::string MainPanel::Uid() const { return rt_.Data().GetValue(GameAttributeName::UserID).text(); }

std::optional<host::JsonNode> MainPanel::ReplyRoot(std::string_view reply, std::string_view id,
                                                   std::string_view callback) const {
  auto& h = rt_.Host();
  if (GetNetMsg(reply) != id) {
    h.log.Warning(std::string(callback) + ": unexpected reply id \"" + std::string(GetNetMsg(reply)) + "\"");
    return std::nullopt;
  }
  auto data = GetNetData(reply);
  auto root = data ? h.json.ToObject(*data) : std::nullopt;
  if (!root) h.log.Warning(std::string(callback) + ": reply is not a JSON object");
  return root;
}

void MainPanel::ShowResult(const std::string& result) const {
  if (!result.empty()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
}

void MainPanel::SendActivityInfo() {
  const std::string uid = Uid();
  rt_.Get<GameNetManager>().Send(NetConst::Server_FunName_GetActivityInfo, {{"userID", uid}}, kActivityBack);
}

void MainPanel::GetActivityInfoBack(std::string_view reply) {
  if (auto root = ReplyRoot(reply, NetConst::GET_ACITVITY_INFO, kActivityBack)) {
    auto& json = rt_.Host().json;
    const std::string result = json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      state_.activity = ActivityIn::Read(json, *root);
      state_.signParts = SignParts::Cut(state_.activity.sign);
      state_.haveSign = true;
      state_.haveActivity = true;
    } else {
      ShowResult(result);
    }
  }
  SendGiftInfo();
}

void MainPanel::SendGiftInfo() {
  const std::string uid = Uid();
  rt_.Get<GameNetManager>().Send(NetConst::Server_FunName_Mail, {{"userID", uid}, {"mailID", "0"}, {"a", "1"}},
                                 kGiftBack);
}

void MainPanel::SendGiftInfoBack(std::string_view reply) {
  state_.mails.clear();
  if (auto root = ReplyRoot(reply, NetConst::GET_GIFT, kGiftBack)) {
    auto& json = rt_.Host().json;
    const std::string result = json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      const host::JsonMap members = json.GetJsonMap(*root);
      for (const auto& [key, value] : members.Entries())
        if (key != "result") state_.mails.push_back(value);
    } else {
      ShowResult(result);
    }
  }
  auto& ctrl = rt_.Get<MainCtrl>();
  ctrl.SetSignInPoint();
  ctrl.SetGiftBoxPoint();
  ctrl.SetActivePoint();
  GetAchievementInfo();
}

void MainPanel::GetAchievementInfo() {
  const std::string uid = Uid();
  rt_.Get<GameNetManager>().Send(NetConst::Server_FunName_AchieveIn, {{"userID", uid}}, kAchieveBack);
}

void MainPanel::GetAchievementInfoBack(std::string_view reply) {
  if (auto root = ReplyRoot(reply, NetConst::ACHIEVE_IN, kAchieveBack)) {
    auto& json = rt_.Host().json;
    const std::string result = json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200")
      state_.achieve = AchieveIn::Read(json, *root);
    else
      ShowResult(result);
  }
  rt_.Get<MainCtrl>().SetItems();
}

}  // namespace game
