/*
 * Requests the achievement record each time the panel wakes and keeps the latest successful one.
 * The reply handler stores the record first and then has the controller set its items, but only if
 * the reply belongs to the panel now open.
 */
#include "View/AchievementPanel.h"

#include "Common/NetConst.h"
#include "Controller/AchievementCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

AchievementPanel::AchievementPanel(Runtime& rt) : ScreenPanel(rt, "Achievement", false) {}

void AchievementPanel::Awake(host::ObjRef obj) {
  // The base call comes first because it sets obj_, which the request names as its owner.
  ScreenPanel::Awake(obj);
  GetAchievementInfo();
}

void AchievementPanel::InitInfo() {
  Achievement_Item = {};
  Star = {};
  ItemDescObj = {};
}

void AchievementPanel::InitPanel() {
  Btn_Back = Widget("Anchor_TopLeft/Panel/Btn_Back");
  Grid_Achievement = Widget("Anchor_Center/Panel/ScrollView_Achievement/Grid_Achievement");
}

void AchievementPanel::GetAchievementInfo() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_AchieveIn, {{"userID", uid}}, {obj_, ""},
                                    [this](const BoundReply& r) { GetAchievementInfoBack(r); });
}

void AchievementPanel::GetAchievementInfoBack(const BoundReply& r) {
  auto& h = rt_.Host();
  // A reply can arrive after its panel has closed or been replaced; such a reply may update the
  // record but must not touch the interface.
  const bool mine = r.ScreenAlive() && r.Screen() == obj_;
  if (auto root = r.ObjectFor(NetConst::ACHIEVE_IN, "AchievementPanel.GetAchievementInfoBack")) {
    const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
    if (result == "200") {
      // The newest record is kept whichever screen asked for it.
      record_ = AchieveIn::Read(h.json, *root);
      haveRecord_ = true;
    } else if (mine) {
      rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
    }
  }
  // Also runs after a failed reply, with the record left as it was.
  if (mine) rt_.Get<AchievementCtrl>().SetItems();
}

void AchievementPanel::NoteClaimed(std::string_view id) {
  // Keeps the claimed list free of duplicates; adding "3" to "1;2" gives "1;2;3".
  if (ListHas(record_.reward, id)) return;
  if (!record_.reward.empty()) record_.reward += ';';
  record_.reward += id;
}

}  // namespace game
