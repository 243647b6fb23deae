/*
 * Draws two ingredients, a cost and a resulting monster, and in confirm mode sends the fusion. The
 * view's ConfirmMode decides where InitPanel takes the ingredient ids from and what the confirm
 * button does. SendMerge copies the pair, the cost and the window out of the view, and SendMergeOk
 * works from those copies, since the view can change before the reply. The reply handler pays the
 * experience rebate, removes the pair, takes the soul stones and adds the new monster, in that
 * order, before it touches any screen.
 */
#include "Controller/WndComPreviewCtrl.h"

#include <algorithm>
#include <string>

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/CompoundCtrl.h"
#include "Controller/MonsterDetailsCtrl.h"
#include "Logic/FuncScript.h"
#include "Logic/FusionRules.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/CompoundPanel.h"
#include "View/MonsterFace.h"
#include "View/WndComPreviewPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"

namespace game {

namespace {
constexpr const char* kReason = "合成怪物";
}

WndComPreviewCtrl::WndComPreviewCtrl(Runtime& rt)
    : ScreenController(rt, "WndComPreview"), view_(rt.Get<WndComPreviewPanel>()) {
  rt.Get<MonsterDetailsCtrl>().SetRecipePreview(&view_);
}

// MonsterDetailsCtrl holds a plain pointer to this controller's view from the constructor on. It
// is cleared here so that the pointer is not used after this controller has gone.
WndComPreviewCtrl::~WndComPreviewCtrl() { rt_.Get<MonsterDetailsCtrl>().SetRecipePreview(nullptr); }

void WndComPreviewCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  // The manager is asked before AddWndPanel adds this window to it. If that panel has no name, an
  // empty string is stored.
  view_.m_PreOpenPanel = HostRef().scene.GetName(ui.GetPreOpenPanel()).value_or("");
  ui.AddWndPanel(obj);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

// The id alone decides what is drawn: 0 means no monster, 100 and above is looked up as a monster,
// and the rest is taken as a category. So 12 shows a category name, and 10012 a monster's face.
void WndComPreviewCtrl::ShowIngredient(host::ObjRef slot, int64_t id) {
  auto& scene = HostRef().scene;
  const MonsterFace::Slot s = MonsterFace::Of(scene, slot, "Sp_MonsterName/Label");
  // For id 0 only a log line is written; the slot keeps what the panel had in it.
  if (id == 0) {
    HostRef().log.Info("无法合成");
  } else if (id >= 100) {
    MonsterFace::Show(scene, rt_.Excel(), s, id);
  } else {
    // A category stands for no single monster, so it gets a fixed icon and its star and ji widgets
    // are hidden.
    MonsterFace::SetSprite(scene, s.icon, "MI_99999");
    scene.SetActive(s.star, false);
    scene.SetActive(s.ji, false);
    MonsterFace::SetText(scene, s.name, Bold(FuncScript::CategoryNameOf(id)));
  }
}

void WndComPreviewCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  const bool confirm = view_.ConfirmMode();
  if (!confirm) scene.SetActive(view_.Btn_Cancel, false);
  // In confirm mode the view holds UCIDs, which are turned into monster ids through the roster;
  // otherwise the id is passed straight through. A missing roster, entry or record gives 0, which
  // ShowIngredient treats as no monster.
  auto idOf = [&](int64_t ucid, int64_t param) -> int64_t {
    if (!confirm) return param;
    auto dic = rt_.Data().MonsterDic();
    // The default iterator only gives the expression a value when there is no roster. The next
    // line tests dic first, so it is never compared.
    auto it = dic ? dic->find(ucid) : MonsterMap::iterator{};
    return dic && it != dic->end() && it->second ? (*it->second)[UserMonster::MonsterID].i64() : 0;
  };
  ShowIngredient(view_.Sp_MainMonster, idOf(view_.GetSelMainUCID(), view_.GetMainMonsterID()));
  ShowIngredient(view_.Sp_ViceMonster, idOf(view_.GetSelViceUCID(), view_.GetViceMonsterID()));

  // The rank becomes part of a sprite name, so it is held within 1 to 5: a rank of 0 asks for
  // Common_Quality_1, and 7 for Common_Quality_5.
  const int64_t rank = std::clamp<int64_t>(Squads::CellI64(excel.GetExcel_GameProp(Item_SoulStone, "ItemRank")), 1, 5);
  MonsterFace::SetSprite(scene, view_.Sp_UseItem, "Common_Quality_" + std::to_string(rank));
  MonsterFace::SetSprite(scene, scene.FindChild(view_.Sp_UseItem, "Sp_ItemIcon"),
                         Squads::CellText(excel.GetExcel_GameProp(Item_SoulStone, "ItemIcon")));
  MonsterFace::SetText(scene, scene.FindChild(view_.Sp_UseItem, "Sp_ItemName/Label"),
                       Bold(Squads::CellText(excel.GetExcel_GameProp(Item_SoulStone, "ItemName"))));
  MonsterFace::SetText(scene, scene.FindChild(view_.Sp_UseItem, "Sp_NumBg/Label"),
                       Bold(host::NumberText(view_.GetCurEndLookCost())));

  const int64_t result = view_.GetCurEndLookMonsterID();
  // The result's name has its own label, so the slot's name widget is replaced before Show writes
  // to it.
  MonsterFace::Slot shown = MonsterFace::Of(scene, view_.Sp_MonsterIconBg);
  shown.name = view_.Lbl_MonsterName;
  MonsterFace::Show(scene, excel, shown, result);
  MonsterFace::SetText(scene, view_.Lbl_MonsterDes, Bold(Squads::CellText(excel.GetExcel_role(result, "Quotes"))));
}

void WndComPreviewCtrl::InitEventListener() {
  ListenClick(view_.Btn_Cancel);
  ListenClick(view_.Btn_Ture);
}

void WndComPreviewCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (name == "Btn_Cancel") {
    ui.ExitWndPanel(obj_);
  } else if (name == "Btn_Ture") {
    if (view_.ConfirmMode())
      SendMerge();
    else
      ui.ExitWndPanel(obj_);
  }
}

bool WndComPreviewCtrl::SendMerge() {
  auto& h = HostRef();
  const int64_t recipe = view_.GetSendID(), mainUcid = view_.GetSelMainUCID(), viceUcid = view_.GetSelViceUCID();
  // A recipe of -1 or a UCID of 0 means there is nothing complete to send, so the attempt ends
  // here without a request.
  if (recipe == -1 || mainUcid == 0 || viceUcid == 0) {
    h.log.Error("合成怪物出错!");
    return false;
  }
  const double cost = view_.GetCurEndLookCost();
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  const std::string id = std::to_string(recipe), a = std::to_string(mainUcid), b = std::to_string(viceUcid);
  h.log.Info("NetStr-->>userID=" + uid + "&ID=" + id + "&aucid=" + a + "&bucid=" + b);
  // Copied so that the reply closes the window this request came from, even if obj_ has changed by
  // then.
  const host::ObjRef window = obj_;
  return rt_.Get<GameNetManager>().Request(
      "Merge", {{"userID", uid}, {"ID", id}, {"aucid", a}, {"bucid", b}},
      RequestOrigin{window, ButtonGuard("WndComPreview.Btn_Ture", window)},
      [this, mainUcid, viceUcid, cost, window](const BoundReply& r) { SendMergeOk(r, mainUcid, viceUcid, cost, window); });
}

void WndComPreviewCtrl::SendMergeOk(const BoundReply& r, int64_t mainUcid, int64_t viceUcid, double cost,
                                    host::ObjRef window) {
  auto& h = HostRef();
  auto root = SucceededReply(rt_, r, kMergeId, "WndComPreviewCtrl.SendMergeOk");
  if (!root) return;
  auto& ui = rt_.Get<SceneUIManager>();
  // The pair this request named, whatever the slots hold now.
  auto& data = rt_.Data();
  const auto& excel = rt_.Excel();
  // The rebate has to be summed before DelConsumedMonster removes the pair, because it reads their
  // records. A monster no longer in the roster adds nothing. With sums of 300 and 500 the rebate
  // is 800 times RebateExp.
  double rebate = 0;
  if (auto dic = data.MonsterDic())
    for (int64_t u : {mainUcid, viceUcid})
      if (auto it = dic->find(u); it != dic->end() && it->second) rebate += ExpSumOf(excel, *it->second);
  rebate *= CompoundPanel::RebateExp;
  auto record = data.UserData();
  // The setter takes the new total, so the rebate is added to the present experience first.
  // Without a player record neither experience nor soul stones are set, but the monsters are still
  // exchanged.
  if (record) data.SetExperience(Value(host::NumberText((*record)[UserGameData::Experience].num() + rebate)));
  data.SendAnalytics(Item_Experience, Value(rebate), kReason);
  DelConsumedMonster(data, mainUcid);
  DelConsumedMonster(data, viceUcid);
  if (record) data.SetSoulNum(Value(host::NumberText((*record)[UserGameData::SoulNum].num() - cost)));
  data.SendAnalytics(Item_SoulStone, Value(-cost), kReason);
  // A reply without a ucid passes an empty text on. The result may be null, so it is tested before
  // the animation uses it.
  const std::string ucidText = h.json.GetJsonRootString(*root, "ucid").value_or("");
  MonsterPtr added = data.AddUserMonster(ucidText);
  auto& compound = rt_.Get<CompoundCtrl>();
  compound.MergeApplied();
  // Read before ExitWndPanel, because closing the window can change the answer.
  const bool current = r.ScreenCurrent();
  if (r.ScreenAlive()) ui.ExitWndPanel(window);
  // The fusion screen may have been closed while the request was under way. The animation needs
  // that screen alive, this window still current and a monster added; the soul count needs only
  // the screen.
  const bool compoundShown = h.scene.IsAlive(compound.Object());
  if (compoundShown && current && added)
    rt_.Get<CompoundPanel>().PlayCompoundAnimation((*added)[UserMonster::UCID].i64());
  if (compoundShown) compound.RefreshSoulNum();
}

}  // namespace game
