/*
 * Builds the monster hub's menu by cloning one button template per FuncScript entry, and opens a
 * screen by looking up the clicked button's name. The name given to a clone is thus the link
 * between the menu data and kOpens: a button whose name is not in that table opens nothing. The
 * template must be found before the buttons are made, and the red point can be set only once they
 * exist.
 */
#include "Controller/MonsterCtrl.h"

#include <string>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MonsterPanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// Menu button -> the screen it opens (the relics button is checked first).
struct Entry {
  std::string_view btn;
  std::string_view screen;
};
constexpr Entry kOpens[] = {
    {"Btn_BattleSquad", CtrlName::BattleSquad},     {"Btn_MonsterList", CtrlName::MonsterList},
    {"Btn_TransferPower", CtrlName::MonsterTransfer}, {"Btn_LeaderSkill", CtrlName::LeaderSkill},
    {"Btn_SoulSacrifice", CtrlName::MonsterFired},  {"Btn_MonsterGallery", CtrlName::MonsterGallery},
};

}  // namespace

MonsterCtrl::MonsterCtrl(Runtime& rt) : ScreenController(rt, "Monster"), view_(rt.Get<MonsterPanel>()) {}

void MonsterCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  // Reads obj_, so it comes after Keep, and it must precede InitPanel, which clones the template
  // found here.
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void MonsterCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) view_.Btn_MonsterFunc = pb->GetGameObject("Btn_MonsterFunc");
  if (view_.Btn_MonsterFunc.IsNull()) HostRef().log.Error("data/panels/Monster.json: no template \"Btn_MonsterFunc\"");
}

void MonsterCtrl::InitPanel() {
  CreateBottomChild();
  SetMonsterListPointOnMonster();
}

void MonsterCtrl::CreateBottomChild() {
  auto& scene = HostRef().scene;
  // Without the template or the grid the menu stays empty; InitAssetBundle has already logged a
  // missing template.
  if (view_.Btn_MonsterFunc.IsNull() || view_.Grid_MonsterFunc.IsNull()) return;
  for (const auto& f : FuncScript::GetMonsterFunc()) {
    host::ObjRef btn = scene.Clone(view_.Btn_MonsterFunc, view_.Grid_MonsterFunc);
    ListenClick(btn);
    // OnClick reads the name at click time, so naming the clone after ListenClick is early enough.
    scene.SetName(btn, std::string(f.btnName));
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(btn, "Sp_Icon"))) s->spriteName = std::string(f.icon);
    if (auto* l = scene.Get<host::Label>(scene.FindChild(btn, "Label"))) l->text = Bold(f.info);
  }
  scene.Reposition(view_.Grid_MonsterFunc);
}

void MonsterCtrl::SetMonsterListPointOnMonster() {
  auto& scene = HostRef().scene;
  // The path starts with a clone's name, so it resolves only after CreateBottomChild has run.
  scene.SetActive(scene.FindChild(view_.Grid_MonsterFunc, "Btn_BattleSquad/Point"), rt_.Data().SetMonsterListPoint());
}

void MonsterCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  for (const Entry& e : kOpens) {
    if (e.btn != name) continue;
    if (e.screen == CtrlName::LeaderSkill) {
      const Value level = rt_.Data().GetOpenLevelByType(OpenFuncType::LeaderSkill);
      // Leader skills are the one entry with a level check: a level other than 0 shows the tip.
      // The break leaves only the loop, so the click sound still plays.
      if (level.num() != 0) {
        rt_.Get<SceneUIManager>().ShowMsgFormatInfo(MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN,
                                                    {GameDataManager::GetLevelStrInfo(level)});
        break;
      }
    }
    ctrls.Open(e.screen);
    break;
  }
  rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
}

}  // namespace game
