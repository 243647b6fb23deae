/*
 * Shows the drops of an idle stage and gives them to the player. OnCreate builds a row of empty
 * cells first and only then sends the request, because ShowEntry fills the cells by index from
 * view_.IconObjTab. The reply grants the items and updates the idle point whether or not the
 * window is still there; only the drawing depends on it. A bought cap comes back through
 * BuyGuaJiLimitBack, which rewrites the second number of the label.
 */
#include "Controller/WndExploreResultCtrl.h"

#include "Common/NetConst.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/IdleRules.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/WndExploreResultPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kReason = "玩家挂机奖励";

// "n/L" with its markup gone: the two numbers.
std::pair<double, double> CountAndCap(const std::string& text) {
  // "30/100" gives {30, 100}. A missing half counts as 0, so "30" gives {30, 0}, which OnCreate
  // then takes as being at the cap.
  const auto parts = FormatTab(StripBold(text), '/');
  return {parts.size() > 0 ? ReadNumber(parts[0]) : 0, parts.size() > 1 ? ReadNumber(parts[1]) : 0};
}
// Takes off one closing separator, so "5;6;" becomes "5;6" and the split cannot end in an empty id
// that would be granted as an item.
std::string DropTrailing(std::string s) {
  if (!s.empty() && s.back() == ';') s.pop_back();
  return s;
}
}  // namespace

WndExploreResultCtrl::WndExploreResultCtrl(Runtime& rt)
    : ScreenController(rt, "WndExploreResult"), view_(rt.Get<WndExploreResultPanel>()) {}

void WndExploreResultCtrl::OnCreate(host::ObjRef obj) {
  auto& h = HostRef();
  auto& scene = h.scene;
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  if (auto pb = host::PanelBehaviour::Of(scene, obj_)) view_.DropItemTemplate = pb->GetGameObject("Sp_DropItem");
  const auto [count, cap] = CountAndCap(view_.GetExploreNum());
  view_.SetIsMax(count >= cap);
  if (!view_.DropItemTemplate.IsNull())
    for (int i = 1; i <= Max_IdleDropNum; ++i) {
      host::ObjRef cell = scene.Clone(view_.DropItemTemplate, view_.Grid_ExploreResult);
      scene.SetName(cell, "Sp_DropItem_" + host::NumberText(static_cast<int64_t>(i)));
      scene.SetActive(cell, true);
      // Only the inner icon is hidden. The cell itself stays visible as an empty frame until
      // ShowEntry turns its icon on.
      host::ObjRef icon = scene.FindChild(cell, "Sp_IconBg");
      scene.SetActive(icon, false);
      view_.IconObjTab.push_back(icon);
    }
  scene.Reposition(view_.Grid_ExploreResult);
  if (auto* l = scene.Get<host::Label>(view_.Lbl_ExploreNum)) l->text = view_.GetExploreNum();
  ListenClick(view_.Btn_Ok);
  ListenClick(view_.Btn_AddExploreNum);
  // With a count of 0 there is nothing to claim and no request goes out.
  if (count > 0) SendGetTimerResult(view_.GetWarID(), view_.GetIsMax());
}

// atCap is captured by value, so the reply is handled with the state at the time of asking, even
// if the player raises the cap before it arrives.
void WndExploreResultCtrl::SendGetTimerResult(const std::string& warId, bool atCap) {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_GetTimerResult, {{"userID", uid}, {"warID", warId}}, RequestOrigin{obj_, ""},
      [this, atCap](const BoundReply& r) {
        if (r.Id() != NetConst::GET_TIMER_RESULT) return;
        auto& h = rt_.Host();
        auto root = r.Object();
        const std::string result = h.json.GetJsonRootString(root, "result").value_or("");
        if (result != NetConst::SERVER_SUCC) {
          if (r.ScreenAlive()) rt_.Get<SceneUIManager>().ShowMsgInfo(result);
          return;
        }
        // Granted on arrival: the drops are the player's whether the window
        // is still open or not.
        const auto ids = FormatTab(DropTrailing(h.json.GetJsonRootString(root, "IDs").value_or("")), ';');
        const auto nums = FormatTab(DropTrailing(h.json.GetJsonRootString(root, "nums").value_or("")), ';');
        // obj_ may be a newer window by now. Its cells must not be filled with the drops of the
        // window that sent the request.
        const bool redraw = r.ScreenAlive() && r.Screen() == obj_;
        // Ids and counts are paired by position. "5;6;" with "3;" grants 3 of item 5 and 0 of item
        // 6.
        for (size_t i = 0; i < ids.size(); ++i) ShowEntry(i, ids[i], i < nums.size() ? nums[i] : "0", redraw);
        if (auto idle = rt_.Data().IdlePoint()) {
          CurIdlePonit& p = *idle;
          p[CurIdlePonit::IdleRun] = AsNumber(Value(h.json.GetJsonRootString(root, "run").value_or("0")));
          // A claim made at the cap restarts this counter at 0 whatever the reply says; otherwise
          // the reply's "runj" is taken over, or 0 without it.
          p[CurIdlePonit::RewardRun] =
              atCap ? Value(0) : AsNumber(Value(h.json.GetJsonRootString(root, "runj").value_or("0")));
          p[CurIdlePonit::IsFirst] = Value(1);
        }
      });
}

void WndExploreResultCtrl::ShowEntry(size_t i, const std::string& id, const std::string& count, bool redraw) {
  GameDataManager& data = rt_.Data();
  data.SetGameItem(Value(id), Value(count));
  data.SendAnalytics(Value(id), Value(count), kReason);
  // The grant above is already done, so drops beyond the last cell still reach the player and are
  // merely not drawn.
  if (!redraw || i >= view_.IconObjTab.size()) return;
  auto& scene = HostRef().scene;
  const ExcelManager& excel = rt_.Excel();
  host::ObjRef icon = view_.IconObjTab[i];
  scene.SetActive(icon, true);
  // IconObjTab holds the inner icon, while the quality frame is the sprite of the cell around it,
  // hence the parent.
  if (auto* s = scene.Get<host::Sprite>(scene.Parent(icon)))
    s->spriteName = WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(id, "ItemRank"));
  auto text = [](std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); };
  if (auto* s = scene.Get<host::Sprite>(scene.FindChild(icon, "Sp_ItemIcon")))
    s->spriteName = text(excel.GetExcel_GameProp(id, "ItemIcon"));
  if (auto* l = scene.Get<host::Label>(scene.FindChild(icon, "Sp_ItemNumBg/Lbl_ItemNum"))) l->text = Bold(count);
  if (auto* l = scene.Get<host::Label>(scene.FindChild(icon, "Lbl_ItemName")))
    l->text = Bold(text(excel.GetExcel_GameProp(id, "ItemName")));
}

void WndExploreResultCtrl::BuyGuaJiLimitBack() {
  // The purchase may finish after this window was closed, when its label no longer exists.
  if (obj_.IsNull() || !HostRef().scene.IsAlive(obj_)) return;
  auto* l = HostRef().scene.Get<host::Label>(view_.Lbl_ExploreNum);
  auto user = rt_.Data().UserData();
  if (!l || !user) return;
  // Everything before the slash is kept: "30/100" with a new limit of 150 becomes "30/150". A text
  // without a slash is kept whole, since substr then runs to the end.
  const std::string before = l->text.substr(0, l->text.find('/'));
  l->text = before + "/" + (*user)[UserGameData::GuaJiLimit].text();
}

void WndExploreResultCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Ok") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  } else if (name == "Btn_AddExploreNum") {
    rt_.Get<SceneUIManager>().ShowBuyItem(GUAJI_LIMIT_ID, [this](const ExcelId&, int64_t) { BuyGuaJiLimitBack(); });
  }
}

}  // namespace game
