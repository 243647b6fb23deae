/*
 * Shows one monster, either an owned one picked by its ucid or a species picked by its id, with
 * model, skills and texts read from the role and skill tables. GetMonsterID settles which of the
 * two applies, and the Show methods start from it or from OwnedMonster. Holding a skill button
 * opens a popup, with a partner list below it for combo skills, and releasing it removes both. On
 * the way out, Back tells the screen underneath to go on with what it was doing, so the opener's
 * name is recorded when the screen is created.
 */
#include "Controller/MonsterDetailsCtrl.h"

#include <cmath>
#include <string>
#include <vector>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/BattleSquadPanel.h"
#include "View/MonsterDetailsPanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"
#include "host/NumberText.h"

namespace game {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

// A skill or model column that names something: not empty, "null" or 0.
bool IsSet(const std::optional<std::string_view>& v) {
  if (!v) return false;
  const std::string t = Trim(*v);
  return !t.empty() && t != "null" && ReadNumber(t) != 0;
}

// Removes one trailing "(Clone)", so the object carries its asset's plain name, which the
// animation errors in ShowModel also print. Other names stay unchanged.
void StripClone(host::SceneGraph& scene, host::ObjRef obj) {
  std::string n = scene.GetName(obj).value_or("");
  if (n.ends_with(kCloneSuffix)) n.erase(n.size() - kCloneSuffix.size());
  scene.SetName(obj, n);
}

}  // namespace

MonsterDetailsCtrl::MonsterDetailsCtrl(Runtime& rt)
    : ScreenController(rt, "MonsterDetails"), view_(rt.Get<MonsterDetailsPanel>()) {}

void MonsterDetailsCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  // Read before AddPanel puts this screen on the stack. InitPanel and Back both compare this name,
  // so it must be set before InitPanel runs.
  view_.m_PreOpenPanel = HostRef().scene.GetName(ui.GetPreOpenPanel()).value_or("");
  ui.AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void MonsterDetailsCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  // Counterpart of the LoadMonsterList call in Back: the idle screen's monster bundles are cleared
  // while details are shown over it, and its list is loaded again on return.
  if (view_.m_PreOpenPanel == SceneUIManager::GameIdlePanel && idle_) idle_->ClearMonsterBundleTab();
  const auto id = GetMonsterID();
  // Only a warning: the Show methods return early or hide their mark without an id, so the screen
  // still opens and can be closed.
  if (!id) HostRef().log.Warning("MonsterDetailsCtrl: opened with no monster to show");
  if (auto name = id ? rt_.Excel().GetExcel_role(*id, "MonsterName") : std::nullopt)
    if (auto* l = scene.Get<host::Label>(view_.Lbl_MonsterName)) l->text = Bold(*name);
  ShowModel();
  ShowSkill();
  ShowTexts();
  ShowIsNew();
  const bool evolution = id && Squads::CellNum(rt_.Excel().GetExcel_role(*id, "Evolution")) == 1;
  scene.SetActive(view_.Sp_Evolution, evolution);
}

// Covers only the fixed buttons. Skill buttons are made in ShowSkill and register there for press
// events instead of clicks.
void MonsterDetailsCtrl::InitEventListener() {
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_ShowFormula);
}

// Null when no ucid is set, when the player's monster map is missing, or when the ucid has no
// entry in it. The map owns the object, so use the pointer at once and do not keep it across
// changes to the map.
const UserMonster* MonsterDetailsCtrl::OwnedMonster() const {
  const auto ucid = view_.GetCurMonsterUcid();
  auto dic = rt_.Data().MonsterDic();
  if (!ucid || !dic) return nullptr;
  auto it = dic->find(*ucid);
  return it == dic->end() || !it->second ? nullptr : it->second.get();
}

std::optional<std::string> MonsterDetailsCtrl::GetMonsterID() const {
  // A set ucid decides alone: if that monster is no longer in the map the result is empty, and the
  // species id is not used as a substitute.
  if (view_.GetCurMonsterUcid()) {
    if (const UserMonster* m = OwnedMonster()) return (*m)[UserMonster::MonsterID].text();
    return std::nullopt;
  }
  if (auto id = view_.GetCurMonsterID()) return std::to_string(*id);
  return std::nullopt;
}

host::ObjRef MonsterDetailsCtrl::Template(const char* name) const { return RowTemplate(name); }

// Loads the pack named in the MonsterModel column, clones the model under Sp_Enemy and, for
// species with MonsterFlash 1, adds a shine overlay on top. Each failed load ends the method at
// that point, so the screen can appear without a model, or with a model and no overlay.
void MonsterDetailsCtrl::ShowModel() {
  auto& h = HostRef();
  auto& scene = h.scene;
  const auto id = GetMonsterID();
  if (!id) return;
  const auto column = rt_.Excel().GetExcel_role(*id, "MonsterModel");
  if (!column || Trim(*column).empty() || *column == "null") return;
  const std::string name(*column);
  auto pack = h.assets.LoadPack(name);
  if (!pack) return;
  auto asset = h.assets.LoadAsset(*pack, name);
  h.assets.Unload(*pack, false);  // the model stays, the pack's handle goes
  if (!asset || asset->kind != host::Asset::Kind::Model) return;
  host::ObjRef model = scene.Clone(asset->prefab, view_.Sp_Enemy);
  if (model.IsNull()) return;
  scene.SetLocalScale(model, host::Vec3{200, 200, 1});
  scene.SetLocalPosition(model, host::Vec3{0, 0, 0});
  StripClone(scene, model);
  const std::string shown = scene.GetName(model).value_or("");
  // A missing animation is only logged; the model stays on screen without one. The overlay below
  // is handled the same way.
  if (h.assets.IsHaveAnimation(model, "idle")) {
    if (auto* anim = scene.Get<host::SkeletalAnimation>(model)) anim->PlayAnimation("idle", true);
  } else {
    error(h.log, shown + "-->>没有idle动作，请美术修改!");
  }
  if (auto* order = scene.Add<host::RenderOrder>(model)) order->queue = 1;
  if (Squads::CellNum(rt_.Excel().GetExcel_role(*id, "MonsterFlash")) != 1) return;
  auto shine = rt_.Get<SceneUIManager>().GetJinShanBundle();
  auto overlay = shine ? h.assets.LoadAsset(*shine, "jinshan") : std::nullopt;
  if (!overlay) return;
  // The overlay is a child of the model, so it follows the model's position and scale and needs
  // only a zero offset. Its queue of 2 against the model's 1 keeps the two in a fixed order.
  host::ObjRef fx = scene.Clone(overlay->prefab, model);
  if (fx.IsNull()) return;
  scene.SetLocalPosition(fx, host::Vec3{0, 0, 0});
  StripClone(scene, fx);
  if (h.assets.IsHaveAnimation(fx, "animation")) {
    if (auto* anim = scene.Get<host::SkeletalAnimation>(fx)) anim->PlayAnimation("animation", true);
  } else {
    error(h.log, scene.GetName(fx).value_or("") + "-->>没有animation动作，请美术修改!");
  }
  if (auto* order = scene.Add<host::RenderOrder>(fx)) order->queue = 2;
}

void MonsterDetailsCtrl::ShowSkill() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  host::ObjRef tmpl = Template("Btn_skill");
  const auto id = GetMonsterID();
  if (tmpl.IsNull() || view_.Grid_Skill.IsNull() || !id) return;
  auto add = [&](std::string_view skill, bool comboTag) {
    host::ObjRef btn = scene.Clone(tmpl, view_.Grid_Skill);
    // The button's name carries the skill id: skill 501 is named kSkillPrefix followed by "501",
    // and CreateSkillDes cuts the prefix off again to get "501". Changing one side means changing
    // the other.
    scene.SetName(btn, std::string(kSkillPrefix) + Trim(skill));
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(btn, "Sp_Icon")))
      s->spriteName = Squads::CellText(excel.GetExcel_skill(Trim(skill), "SkillIcon"));
    scene.SetActive(scene.FindChild(btn, "Lbl_Combo"), comboTag);
    ListenPress(btn);
  };
  const UserMonster* m = OwnedMonster();
  // An owned leader shows only its relic skill, or an empty grid when none is set. Other monsters,
  // and species shown without an owned copy, get up to four skills from the role table.
  if (m && (*m)[UserMonster::IsLeader].num() == 1) {
    const std::string relic = (*m)[UserMonster::LeaderSkillID].text();
    if (IsSet(std::string_view(relic))) add(relic, false);
  } else {
    for (const char* col : {"Skill1", "Skill2", "Skill3", "Skill4"}) {
      const auto skill = excel.GetExcel_role(*id, col);
      if (!IsSet(skill)) continue;
      add(*skill, IsComboSkill(host::ToInt64(*skill)));
    }
  }
  scene.Reposition(view_.Grid_Skill);
}

// Each label is written only when its column exists, so a missing cell leaves the label with the
// text it had.
void MonsterDetailsCtrl::ShowTexts() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  const auto id = GetMonsterID();
  if (!id) return;
  auto set = [&](host::ObjRef obj, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(obj)) l->text = Bold(text);
  };
  if (auto v = excel.GetExcel_role(*id, "Quotes")) set(view_.Lbl_Ask, std::string(*v));
  if (auto v = excel.GetExcel_role(*id, "MonsterName")) set(view_.Lbl_Answer, "---" + std::string(*v));
  if (auto v = excel.GetExcel_role(*id, "Recorded")) set(view_.Lbl_Des, std::string(*v));
  if (auto v = excel.GetExcel_role(*id, "Number"))
    set(view_.Lbl_No, "No." + (ReadNumber(*v) > 1000 ? std::string("???") : std::string(*v)));
  if (auto v = excel.GetExcel_role(*id, "Category"))
    set(view_.Lbl_Category, std::string(FuncScript::CategoryNameOf(host::ToInt64(*v))));
  if (auto v = excel.GetExcel_role(*id, "Quality")) {
    // A quality without an entry in FuncScript leaves the label untouched.
    if (const auto* q = FuncScript::QualityInfoOf(host::ToInt64(*v)))
      set(view_.Lbl_Quality, TextColor(std::string(q->name) + std::string(StrDefin::STR_QUALITY), q->color));
  }
}

void MonsterDetailsCtrl::ShowIsNew() {
  auto& scene = HostRef().scene;
  // A species opened by id alone has no owned copy and so does not get the new mark.
  const UserMonster* m = view_.GetCurMonsterUcid() ? OwnedMonster() : nullptr;
  if (!m) {
    scene.SetActive(view_.Sp_IsNew, false);
    return;
  }
  const Value id = (*m)[UserMonster::MonsterID];
  if (rt_.Data().IsHaveGallery(id)) {
    scene.SetActive(view_.Sp_IsNew, false);
    return;
  }
  scene.SetActive(view_.Sp_IsNew, true);
  // The mark is lit first, then the species id is added to the gallery list. Without a list the
  // mark still shows, but the id is not kept.
  if (view_.GalleryTab)
    view_.GalleryTab->push_back(Value(id.text()));
  else
    HostRef().log.Warning("MonsterDetailsCtrl: no gallery in the player state; species " + id.text() + " not kept");
}

bool MonsterDetailsCtrl::GetIsHaveComboMonster(std::string_view skillId) const {
  auto& data = rt_.Data();
  const ValueList* squad = data.GetCurEmbattle();
  auto dic = data.MonsterDic();
  static const ValueList kEmpty;
  static const MonsterMap kNone;
  return Squads::ComboLaunched(rt_.Excel(), squad ? *squad : kEmpty, dic ? *dic : kNone, skillId);
}

// Runs on release, before a new popup and in Back, so it must cope with nothing being open.
// Clearing the handles keeps later calls from destroying the same objects again.
void MonsterDetailsCtrl::CloseSkillDes() {
  auto& scene = HostRef().scene;
  destroy(scene, view_.m_SkillDesBgUI);
  destroy(scene, view_.m_PnlComboInfoUI);
  view_.m_SkillDesBgUI = view_.m_PnlComboInfoUI = {};
}

void MonsterDetailsCtrl::CreateSkillDes(host::ObjRef button) {
  auto& scene = HostRef().scene;
  // Closing first keeps at most one popup open, even if a second button is pressed before the
  // first is released.
  CloseSkillDes();
  host::ObjRef tmpl = Template("Sp_SkillDesBg");
  if (tmpl.IsNull()) return;
  const std::string name = scene.GetName(button).value_or("");
  // Relies on the name starting with kSkillPrefix; substr would throw on a shorter name. OnPress
  // checks this before calling.
  const std::string skill = name.substr(kSkillPrefix.size());
  const int64_t k = host::ToInt64(skill);
  host::ObjRef des = scene.Clone(tmpl, view_.Sp_EnemydetailsBg);
  if (des.IsNull()) return;
  scene.SetName(des, "Sp_SkillDesBg");
  // Stored right after creation, so CloseSkillDes can find the popup whatever happens further on.
  view_.m_SkillDesBgUI = des;
  // Level with the pressed button, in the popup parent's frame.
  host::Vec3 at{0, 0, 0};
  const auto btn = scene.WorldPosition(button), parent = scene.WorldPosition(view_.Sp_EnemydetailsBg);
  // A button at world height 120 under a parent at 50 puts the popup at 70. If either position is
  // unknown, the popup stays at 0.
  if (btn && parent) at.y = btn->y - parent->y;
  scene.SetLocalPosition(des, at);
  const auto& excel = rt_.Excel();
  auto label = [&](const char* child) { return scene.Get<host::Label>(scene.FindChild(des, child)); };
  if (auto* l = label("Lbl_Name"))
    l->text = Bold(std::string(FuncScript::GetSkillTypeName(k)) + ":" + Squads::CellText(excel.GetExcel_skill(skill, "skillname")));
  host::ObjRef status = scene.FindChild(des, "Lbl_Status");
  // The status line depends on the kind of skill: combo skills say whether the current squad
  // launches them, leader and normal skills hide it, and awaken skills say whether this monster is
  // awakened. Another kind keeps the line as the template has it.
  if (IsComboSkill(k)) {
    scene.SetActive(status, true);
    if (auto* l = label("Lbl_Status")) l->text = Bold(GetIsHaveComboMonster(skill) ? StrDefin::YES_LAUNCH : StrDefin::NO_LAUNCH);
  } else if (IsLeaderSkill(k) || IsNormalSkill(k)) {
    scene.SetActive(status, false);
  } else if (IsAwakenSkill(k)) {
    const UserMonster* m = OwnedMonster();
    // Without an owned copy there is no wake level to read, so the skill counts as not awakened.
    const bool woke = m && (*m)[UserMonster::WakeUpLevel].num() == 1;
    scene.SetActive(status, true);
    if (auto* l = label("Lbl_Status")) l->text = Bold(woke ? StrDefin::YES_WAKEUP : StrDefin::NO_WAKEUP);
  }
  if (auto* l = label("Lbl_Des")) l->text = Bold(Squads::CellText(excel.GetExcel_skill(skill, "Skilldetel")));
  if (IsComboSkill(k)) {
    const auto* s = scene.Get<host::Sprite>(des);
    // The partner panel is placed one popup height lower: a popup at 70 with height 100 gives -30.
    // Without a sprite the height counts as 0 and both share one position.
    const double below = s ? s->height : 0;
    CreateComboInfo(skill, host::Vec3{at.x, at.y - below, 0});
  }
}

void MonsterDetailsCtrl::CreateComboInfo(std::string_view skillId, host::Vec3 position) {
  auto& scene = HostRef().scene;
  destroy(scene, view_.m_PnlComboInfoUI);
  view_.m_PnlComboInfoUI = {};
  host::ObjRef tmpl = Template("Pnl_ComboInfo"), child = Template("Sp_ComboChild");
  if (tmpl.IsNull()) return;
  host::ObjRef panel = scene.Clone(tmpl, view_.Sp_EnemydetailsBg);
  if (panel.IsNull()) return;
  scene.SetName(panel, "Pnl_ComboInfo");
  scene.SetLocalPosition(panel, position);
  // Kept before the returns below, so CloseSkillDes also removes a panel that stayed empty because
  // the skill has no partners.
  view_.m_PnlComboInfoUI = panel;
  const auto& excel = rt_.Excel();
  const auto combo = excel.GetExcel_skill(skillId, "combo");
  if (ReadNumber(skillId) <= 0 || !IsSet(combo)) return;
  std::vector<std::string> partners;
  for (const std::string& p : FormatTab(*combo, ','))
    if (!Trim(p).empty()) partners.push_back(Trim(p));
  host::ObjRef bg = scene.FindChild(panel, "Sp_ComboInfoBg");
  if (auto* s = scene.Get<host::Sprite>(bg)) {
    s->width = 395;
    // Two partners share a row of 80, plus 12 in total for the frame: 3 partners need 2 rows, so 2
    // * 80 + 12 = 172.
    s->height = std::ceil(static_cast<double>(partners.size()) / 2) * 80 + 12;
  }
  host::ObjRef grid = scene.FindChild(bg, "Grid_Combo");
  if (child.IsNull() || grid.IsNull()) return;
  auto& data = rt_.Data();
  auto label = [&](host::ObjRef obj, const std::string& text) {
    if (auto* l = scene.Get<host::Label>(obj)) l->text = text;
  };
  auto sprite = [&](host::ObjRef obj, const std::string& name) {
    if (auto* s = scene.Get<host::Sprite>(obj)) s->spriteName = name;
  };
  for (const std::string& pid : partners) {
    host::ObjRef c = scene.Clone(child, grid);
    scene.SetName(c, "Sp_ComboChild");
    // Qualities above 5 share the frame of 5: quality 7 gives "Common_Quality_5". There is no
    // lower limit.
    const int64_t q = std::min<int64_t>(Squads::CellI64(excel.GetExcel_role(pid, "Quality")), 5);
    sprite(c, "Common_Quality_" + std::to_string(q));
    sprite(scene.FindChild(c, "Sp_Icon"), Squads::CellText(excel.GetExcel_role(pid, "MonsterIcon")));
    label(scene.FindChild(c, "Lbl_MonsterName"), Bold(Squads::CellText(excel.GetExcel_role(pid, "MonsterName")) + "x1"));
    scene.SetActive(scene.FindChild(c, "Sp_FlashGold"), Squads::CellNum(excel.GetExcel_role(pid, "MonsterFlash")) == 1);
    const int64_t species = host::ToInt64(pid);
    host::ObjRef state = scene.FindChild(c, "Sp_State");
    // Three states: 1 for owned and in the squad, 2 for owned but not in it, 3 for not owned. The
    // squad is asked only about owned species.
    const bool owned = data.IsHaveMonster(species), standing = owned && data.IsEmbattleMonster(species);
    sprite(state, standing ? "Common_State_1" : owned ? "Common_State_2" : "Common_State_3");
    label(scene.FindChild(state, "Lbl_State"),
          Bold(standing ? StrDefin::YES_EMBATTLE : owned ? StrDefin::NO_EMBATTLE : StrDefin::NO_SUMMON));
    // The count appears only for a partner in the squad; otherwise the text is emptied, so the
    // template's own text does not show.
    label(scene.FindChild(state, "Lbl_Num"), standing ? Bold(data.CountEmbattleMonster(species)) : "");
  }
  scene.Reposition(grid);
}

// Finds the first sacrifice recipe whose Preview is the shown monster and passes its ingredients
// to the preview screen. With no monster, no recipe, or a recipe whose Show is 4, the player gets
// a tip and no screen opens.
void MonsterDetailsCtrl::ShowFormula() {
  const auto id = GetMonsterID();
  const double shown = id ? ReadNumber(*id) : 0;
  const ExcelRow* recipe = nullptr;
  for (const ExcelRow* r : rt_.Excel().GetExcel_SacrificeList()) {
    // The Get test rejects rows without a Preview cell, whatever Number gives for them; shown is 0
    // when there is no monster, so a bare number match is not enough.
    if (r && r->Number("Preview") == shown && r->Get("Preview")) {
      recipe = r;
      break;
    }
  }
  if (!id || !recipe || recipe->Number("Show") == 4) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::NO_FIXED_RECIPE);
    return;
  }
  // The screen is opened first and filled afterwards through preview_. Without that link it opens
  // but receives no values.
  rt_.Get<CtrlManager>().Open(CtrlName::WndComPreview);
  if (!preview_) return;
  // A recipe number that cannot be turned into an integer is passed on as 0.
  preview_->SetMainMonsterID(host::IntegerOf<int64_t>(recipe->Number("MajorMonster")).value_or(0));
  preview_->SetViceMonsterID(host::IntegerOf<int64_t>(recipe->Number("MinorMonster")).value_or(0));
  preview_->SetCurEndLookMonsterID(static_cast<int64_t>(shown));
  preview_->SetCurEndLookCost(recipe->Number("Cost"));
}

void MonsterDetailsCtrl::Back() {
  auto& h = HostRef();
  auto& ui = rt_.Get<SceneUIManager>();
  // Copied before the panel closes, so the check at the end does not depend on what closing does
  // to the view.
  const std::string opener = view_.m_PreOpenPanel;
  CloseSkillDes();
  ui.ExitPanel();
  auto& squad = rt_.Get<BattleSquadPanel>();
  // Drops the two positions held by the squad screen, so it does not carry on with values from
  // before this screen was opened.
  squad.OnDownPos.reset();
  squad.OnUpPos.reset();
  // Read after ExitPanel, so it names the screen that is now on top, which need not be the opener.
  const std::string now = h.scene.GetName(ui.GetCurOpenPanel()).value_or("");
  // These screens, or a summon list window found anywhere in the scene, may be partway through
  // revealing cards; closing the details asks for the next one.
  if (now == SceneUIManager::SummonPanel || now == SceneUIManager::GameIdlePanel || now == SceneUIManager::ActivePanel ||
      now == SceneUIManager::BlackShopPanel || !h.scene.Find(SceneUIManager::WndSummonListPanel).IsNull()) {
    if (reveal_) reveal_->NextOpenCard();
  } else if (now == SceneUIManager::CompoundPanel) {
    if (compound_) compound_->ClearCompound();
  }
  // Tests the opener and not the screen now on top, and stands outside the chain above, so
  // returning to the idle screen can trigger both the next card and the reload.
  if (opener == SceneUIManager::GameIdlePanel && idle_) idle_->LoadMonsterList();
}

void MonsterDetailsCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_Back")
    Back();
  else if (name == "Btn_ShowFormula")
    ShowFormula();
}

void MonsterDetailsCtrl::OnPress(host::ObjRef widget, bool pressed) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  // Lets only skill buttons through, which CreateSkillDes needs in order to cut the id out of the
  // name.
  if (!name.starts_with(kSkillPrefix)) return;
  if (pressed)
    CreateSkillDes(widget);
  else
    CloseSkillDes();
}

}  // namespace game
