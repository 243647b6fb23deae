/*
 * Draws the player's status strip and the row of function buttons, and pays out idle gains about
 * once a second. A timer started in OnCreate turns elapsed boot time into seconds through
 * IdleClock, adds experience and gold at the rates of the current stage and advances the idle
 * counters. Redraws can also be asked for through method names and a data callback, registered in
 * the constructor and withdrawn in the destructor. Button objects carry their function's name,
 * which ties clicks, unlock levels and the selected highlight together.
 */
#include "Controller/PublicCtrl.h"

#include <algorithm>
#include <cmath>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/PublicPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// rate x seconds, whole when the rate is.
Value Gain(double rate, int64_t seconds) {
  // Whole rates are multiplied as integers, so 3 for 5 seconds gives the integer 15, while 2.5 for
  // 3 seconds gives 7.5. The 9e15 limit stays below 2^53, about 9.007e15, and keeps the integer
  // product far from overflow; larger gains fall back to the double.
  const double g = rate * static_cast<double>(seconds);
  const auto whole = host::IntegerOf<int64_t>(rate);
  if (whole && rate == std::floor(rate) && std::fabs(g) < 9e15) return Value(*whole * seconds);
  return Value(g);
}

constexpr host::Color kOpenColor{1, 1, 1, 1};
constexpr host::Color kLockedColor{0.2, 0.2, 0.2, 1};

}  // namespace

// ---------------------------------------------------------------- idle clock

int64_t IdleClock::Tick(int64_t bootNanos) {
  // The first call has no earlier reading to measure from, so it counts one second.
  if (!prevBootNs_) {
    prevBootNs_ = bootNanos;
    return 1;
  }
  const int64_t passed = bootNanos - *prevBootNs_;
  if (passed == 0) return 0;  // fired again in the same frame
  prevBootNs_ = bootNanos;
  // Whole seconds, to the nearest: a tick a hair early or late counts the
  // second it is for. The boot clock never goes back; if a test feeds one
  // that does, the tick counts 1.
  const int64_t gap = passed > 0 ? (passed + 500'000'000) / 1'000'000'000 : 0;
  // A gap of 1 or 2 seconds counts 1, and a gap of 10 counts 9.
  return std::max<int64_t>(1, gap - 1);
}

// ---------------------------------------------------------------- screen

PublicCtrl::PublicCtrl(Runtime& rt) : ScreenController(rt, "Public"), view_(rt.Get<PublicPanel>()) {
  // These callbacks capture this. The destructor lists the same four names, so a name added here
  // must be added there too.
  auto& m = rt.Host().methods;
  m.Register("PublicCtrl.RefreshPanel", [this](const host::HostArgs&) { RefreshPanel(); });
  m.Register("PublicCtrl.RefreshOpenFunc", [this](const host::HostArgs&) { RefreshOpenFunc(); });
  m.Register("PublicCtrl.RefreshInfo", [this](const host::HostArgs&) { RefreshInfo(); });
  m.Register("PublicCtrl.SetMonsterListPointOnPublic", [this](const host::HostArgs&) { SetMonsterListPointOnPublic(); });
  rt.Data().SetTopBarRefresh([this] {
    // One tick sets experience and gold: draw the strip once, after both.
    if (ticking_)
      refreshAfterTick_ = true;
    else
      RefreshInfo();
  });
}

// The timer, the data callback and the registered methods each hold this, so they are withdrawn
// before the object goes.
PublicCtrl::~PublicCtrl() {
  timer_.Stop();
  rt_.Data().SetTopBarRefresh({});
  auto& m = rt_.Host().methods;
  for (const char* n : {"PublicCtrl.RefreshPanel", "PublicCtrl.RefreshOpenFunc", "PublicCtrl.RefreshInfo",
                        "PublicCtrl.SetMonsterListPointOnPublic"})
    m.Unregister(n);
}

// Guards the drawing methods, which can be called by name before the bar is built or after its
// object is gone.
bool PublicCtrl::BarAlive() const { return !obj_.IsNull() && rt_.Host().scene.IsAlive(obj_); }

void PublicCtrl::Awake() {
  auto& h = rt_.Host();
  // One bar and one idle clock: a second request while a bar lives or is
  // waiting to be built would start a second clock counting the same time.
  if (h.scene.IsAlive(rt_.Get<SceneUIManager>().GetPublicPanel()) || BarAlive() ||
      h.panels.IsPending(Screen())) {
    h.log.Warning("PublicCtrl.Awake: the bar exists already; no second one is built");
    return;
  }
  ScreenController::Awake();
}

// The panel is kept before InitPanel, whose drawing returns early without a live bar. An earlier
// timer is stopped before it is replaced, so that two do not count the same seconds.
void PublicCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().SetPublicPanel(obj);
  Keep(obj);
  timer_.Stop();
  timer_ = rt_.Host().scheduler.CreateTimer(1.0, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  InitPanel();
  InitEventListener();
}

// The buttons must exist before ShowSelFunc, RefreshOpenFunc and SetMonsterListPointOnPublic run,
// because these look them up in the grid or the view's list. selFunc_ is set first since
// ShowSelFunc highlights the button of that name.
void PublicCtrl::InitPanel() {
  selFunc_ = std::string(kMainCity);
  RefreshPanel();
  CreateBottomChild();
  ShowSelFunc(true);
  RefreshOpenFunc();
  SetMonsterListPointOnPublic();
  // Replays the first pending purchase order of the section, if any.
  rt_.Host().methods.Call("MainCtrl.ProcessingOrder");
}

void PublicCtrl::InitEventListener() {
  ListenClick(view_.Btn_ChangeName);
  ListenClick(view_.Btn_BuyDiamond);
}

void PublicCtrl::Close() { timer_.Stop(); }

void PublicCtrl::CreateBottomChild() {
  auto& scene = rt_.Host().scene;
  auto pb = host::PanelBehaviour::Of(scene, obj_);
  host::ObjRef tmpl = pb ? pb->GetGameObject("Sp_GameFunc") : host::ObjRef{};
  if (tmpl.IsNull()) {
    rt_.Host().log.Error("data/panels/Public.json: no template \"Sp_GameFunc\" in PublicPanel");
    return;
  }
  for (const FuncScript::FuncButton& b : FuncScript::GetPublicFuncInfo()) {
    host::ObjRef btn = scene.Clone(tmpl, view_.Grid_Func);
    if (btn.IsNull()) continue;
    ListenClick(btn);
    // The name is the button's key: OnClick, IsOpenFunc and ShowSelFunc match on it.
    scene.SetName(btn, std::string(b.btnName));
    scene.SetActive(scene.FindChild(btn, "Sp_SelFunc"), false);
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(btn, "Sp_Icon"))) s->spriteName = std::string(b.icon);
    if (auto* l = scene.Get<host::Label>(scene.FindChild(btn, "Lbl_FuncName"))) l->text = Bold(b.info);
    scene.SetActive(scene.FindChild(btn, "Sp_IsOpen"), false);
    view_.GameFuncObjTab.push_back(btn);
  }
  scene.Reposition(view_.Grid_Func);
}

// ---------------------------------------------------------------- idle clock tick

void PublicCtrl::TimerUpdate() {
  auto& h = rt_.Host();
  auto idle = rt_.Data().IdlePoint();
  // tickedIdle_ is a weak reference, so remembering the record does not keep it alive; once it
  // expires, lock gives null and a live record counts as new.
  if (idle != tickedIdle_.lock()) {
    // A new idle record is a fresh load of the player state.
    clock_.Reset();
    tickedIdle_ = idle;
  }
  const int64_t d = clock_.Tick(h.clock.BootNanos());
  if (d <= 0) return;
  ticking_ = true;
  refreshAfterTick_ = false;
  UpdateExpAndGold(d);
  ticking_ = false;
  if (refreshAfterTick_) RefreshInfo();
  // Both counters move by the same d as the gains, and they do so even when UpdateExpAndGold paid
  // nothing for lack of a player record or a readable WarID.
  UpdateIdleRunTime(d);
  UpdateRewardRunTime(d);
}

void PublicCtrl::UpdateExpAndGold(int64_t seconds) {
  GameDataManager& data = rt_.Data();
  auto idle = data.IdlePoint();
  auto user = data.UserData();
  if (!idle || !user) return;
  const Value& warId = (*idle)[CurIdlePonit::WarID];
  auto diff = GameDataManager::GetChapterNum(warId, 2);
  auto stage = GameDataManager::GetChapterNum(warId, 3);
  if (!diff || !stage) return;
  const Value& chapter = (*idle)[CurIdlePonit::Chapter];
  const auto whole = chapter.whole();
  // The table key is chapter, difficulty and stage joined without separators or padding: chapter 3
  // with parts 1 and 12 gives 3112.
  std::string code = whole ? host::NumberText(*whole) : host::NumberText(chapter.num());
  code += host::NumberText(*diff);
  code += host::NumberText(*stage);
  const ExcelManager& excel = rt_.Excel();
  // Experience and gold are looked up separately, so a missing rate skips just that gain.
  if (auto rate = excel.GetExcel_battle(code, "Exp")) {
    const Value gain = Gain(ReadNumber(*rate), seconds);
    data.SetExperience(AddNumbers((*user)[UserGameData::Experience], gain));
    data.SendAnalytics(Item_Experience, gain, kIdleReason);
  }
  if (auto rate = excel.GetExcel_battle(code, "Gold")) {
    const Value gain = Gain(ReadNumber(*rate), seconds);
    data.SetGold(AddNumbers((*user)[UserGameData::Gold], gain));
    data.SendAnalytics(Item_Gold, gain, kIdleReason);
  }
}

void PublicCtrl::UpdateIdleRunTime(int64_t seconds) {
  if (auto idle = rt_.Data().IdlePoint())
    (*idle)[CurIdlePonit::IdleRun] = AddNumbers((*idle)[CurIdlePonit::IdleRun], Value(seconds));
}

void PublicCtrl::UpdateRewardRunTime(int64_t seconds) {
  if (auto idle = rt_.Data().IdlePoint())
    (*idle)[CurIdlePonit::RewardRun] = AddNumbers((*idle)[CurIdlePonit::RewardRun], Value(seconds));
}

// ---------------------------------------------------------------- drawing

void PublicCtrl::RefreshPanel() {
  if (!BarAlive()) return;
  auto& scene = rt_.Host().scene;
  const std::string name = scene.GetName(rt_.Get<SceneUIManager>().GetCurOpenPanel()).value_or("");
  const auto& hidden = SceneUIManager::GetHideLocationTab();
  scene.SetActive(view_.Sp_CurLocationlBg, std::find(hidden.begin(), hidden.end(), name) == hidden.end());
  // A panel without a location name leaves the previous title in place.
  if (auto title = FuncScript::LocationNameOf(name))
    if (auto* l = scene.Get<host::Label>(view_.Lbl_CurLocation)) l->text = Bold(*title);
  RefreshInfo();
}

void PublicCtrl::RefreshInfo() {
  if (!BarAlive()) return;
  GameDataManager& data = rt_.Data();
  auto user = data.UserData();
  if (!user) return;
  auto& scene = rt_.Host().scene;
  const UserGameData& u = *user;

  // The head icon is that of the first monster in the squad. If the squad is empty, or the monster
  // or its icon cannot be found, the sprite keeps its last value.
  if (data.GetLeaderInfo()) {
    const ValueList* squad = data.GetCurEmbattle();
    if (squad && !squad->empty() && view_.m_DicUserAllMonster) {
      auto it = view_.m_DicUserAllMonster->find((*squad)[0].i64());
      if (it != view_.m_DicUserAllMonster->end() && it->second) {
        auto icon = rt_.Excel().GetExcel_role((*it->second)[UserMonster::MonsterID].text(), "MonsterIcon");
        if (icon)
          if (auto* s = scene.Get<host::Sprite>(view_.Sp_Head)) s->spriteName = std::string(*icon);
      }
    }
  }
  if (auto* s = scene.Get<host::Sprite>(view_.Sp_Vip))
    s->spriteName = u[UserGameData::IsVip].num() == 1 ? "Main_VIP" : "Main_VIP2";
  if (auto* l = scene.Get<host::Label>(view_.Lbl_NickName)) l->text = Bold(u[UserGameData::NickName].text());
  if (auto* l = scene.Get<host::Label>(view_.Lbl_BattlePower)) {
    // Drawing also stores the total power through SetFightLevel, so a redraw changes data as well;
    // without the label neither happens.
    const int64_t power = data.GetAllBattlePower();
    l->text = Bold(ToBigNum(power));
    data.SetFightLevel(power);
  }
  if (auto* l = scene.Get<host::Label>(view_.Lbl_MonsterExp))
    l->text = Bold(ToBigNum(u[UserGameData::Experience].text()));
  if (auto* l = scene.Get<host::Label>(view_.Lbl_Diamond)) l->text = Bold(u[UserGameData::Diamond].text());
  if (auto* l = scene.Get<host::Label>(view_.Lbl_Gold)) l->text = Bold(ToBigNum(u[UserGameData::Gold].text()));
}

// Finds the unlock level by trimmed button name, taking the first row that matches. No matching
// row, or a level that does not convert to an integer, gives 0, which IsOpenFunc treats as open
// once the last section is above 0.
int64_t PublicCtrl::OpenFuncLevel(std::string_view btnName) const {
  const std::string want = Trim(btnName);
  for (const auto& [key, row] : rt_.Excel().GetExcel_AllOpenFunc()) {
    auto name = row ? row->Get("ControlName") : std::nullopt;
    if (name && Trim(*name) == want) return host::IntegerOf<int64_t>(row->Number("OpenCondition")).value_or(0);
  }
  return 0;
}

// If the level is 12, a last section of 12 still leaves the button locked and 13 opens it.
bool PublicCtrl::IsOpenFunc(std::string_view btnName) const {
  // Strict: the button opens once the stage it names has been beaten and the
  // frontier has moved past it.
  return OpenFuncLevel(btnName) < rt_.Data().GetLastSection();
}

void PublicCtrl::RefreshOpenFunc() {
  if (!BarAlive()) return;
  auto& scene = rt_.Host().scene;
  for (host::ObjRef btn : view_.GameFuncObjTab) {
    if (!scene.IsAlive(btn)) continue;
    const bool open = IsOpenFunc(scene.GetName(btn).value_or(""));
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(btn, "Sp_Icon"))) s->color = open ? kOpenColor : kLockedColor;
    scene.SetActive(scene.FindChild(btn, "Lbl_FuncName"), open);
    // Sp_IsOpen is shown on locked buttons and hidden on open ones, the reverse of what its name
    // suggests.
    scene.SetActive(scene.FindChild(btn, "Sp_IsOpen"), !open);
  }
}

void PublicCtrl::SetMonsterListPointOnPublic() {
  if (!BarAlive()) return;
  auto& scene = rt_.Host().scene;
  // The path works because CreateBottomChild named each button after its function.
  host::ObjRef point = scene.FindChild(view_.Grid_Func, std::string(kMonster) + "/Point");
  scene.SetActive(point, rt_.Data().SetMonsterListPoint());
}

// ---------------------------------------------------------------- clicks

void PublicCtrl::OnClick(host::ObjRef widget) {
  auto& h = rt_.Host();
  const std::string name = h.scene.GetName(widget).value_or("");
  if (name == "Btn_ChangeName") {
    rt_.Get<SceneUIManager>().ShowMessageTips(StrDefin::STR_FUNCTION_NO_OPEN);
  } else if (name == "Btn_BuyDiamond") {
    rt_.Get<CtrlManager>().Open(CtrlName::BuyDiamonds);
  } else {
    for (const auto& b : FuncScript::GetPublicFuncInfo())
      if (b.btnName == name) return OpenPanel(widget);
  }
}

void PublicCtrl::OpenPanel(host::ObjRef btn) {
  auto& h = rt_.Host();
  auto& ui = rt_.Get<SceneUIManager>();
  auto& ctrls = rt_.Get<CtrlManager>();
  const std::string name = h.scene.GetName(btn).value_or("");
  // A locked button returns before anything opens or the highlight moves, and the message names
  // the stage it needs.
  if (!IsOpenFunc(name)) {
    ui.ShowMsgFormatInfo(StrDefin::MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN,
                         {GameDataManager::GetLevelStrInfo(Value(OpenFuncLevel(name)))});
    return;
  }
  if (name == kMainCity) {
    ctrls.Open(CtrlName::Main);
  } else if (name == kAdventure) {
    const std::string cur = h.scene.GetName(ui.GetCurOpenPanel()).value_or("");
    if (cur == SceneUIManager::StrengthenPanel || cur == SceneUIManager::SelLevelPanel) ui.ExitPanel();
    ctrls.Open(CtrlName::GameIdle);
  } else if (name == kTower) {
    if (!h.scene.Find(SceneUIManager::WndTowerAudioPanel).IsNull()) h.methods.Call("WndTowerAudioCtrl.ExitWndPanel");
    ctrls.Open(CtrlName::TowerMain);
  } else if (name == kPvp) {
    ctrls.Open(CtrlName::PvpMain);
  } else if (name == kSummon) {
    if (!h.scene.Find(SceneUIManager::WndCompoundRecipePanel).IsNull())
      h.methods.Call("WndCompoundRecipeCtrl.ExitWndPanel");
    ctrls.Open(CtrlName::Summon);
  } else if (name == kMonster) {
    ctrls.Open(CtrlName::Monster);
  }
  RefreshSelFunc(name);
  rt_.Get<AudioManager>().PlayAudio("ui_button", btn);
}

// The order matters: ShowSelFunc works on selFunc_, so the old button has to be switched off
// before the name changes.
void PublicCtrl::RefreshSelFunc(std::string_view btnName) {
  ShowSelFunc(false);
  selFunc_ = std::string(btnName);
  ShowSelFunc(true);
}

void PublicCtrl::ShowSelFunc(bool on) {
  if (!BarAlive()) return;
  auto& scene = rt_.Host().scene;
  host::ObjRef btn = scene.FindChild(view_.Grid_Func, selFunc_);
  if (btn.IsNull()) return;
  scene.SetActive(scene.FindChild(btn, "Sp_SelFunc"), on);
  host::ObjRef icon = scene.FindChild(btn, "Sp_Icon");
  if (on) {
    // An earlier scale tween is removed first, so the new one starts afresh and grows the icon
    // from 1 to 1.2. The other branch plays the scale tween backwards when the button loses its
    // selection.
    scene.RemoveTween(icon, host::TweenKind::Scale);
    if (host::Tween* t = scene.AddTween(icon, host::TweenKind::Scale)) {
      t->from = {1, 1, 1};
      t->to = {1.2, 1.2, 1.2};
      t->duration = 0.1;
    }
  } else {
    scene.PlayReverse(icon, host::TweenKind::Scale);
  }
}

}  // namespace game
