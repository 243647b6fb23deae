/*
 * Carries one fight from the opening of the battle screen to the return to its opener. OnCreate
 * notes the opener and places the background; once the fight's data is in, InitPanel loads it into
 * the playback and starts two routines, one for the banner and one for the models. The model
 * routine starts the playback when the last model stands, and a frame ticker drives the playback
 * and the background shake. A click on the result overlay leads to Exit, which updates the opener
 * according to the result. The model packs live in three shared maps that are filled before the
 * model routine starts and emptied at its end.
 */
#include "Controller/BattleCtrl.h"

#include <cmath>

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/LoadingCtrl.h"
#include "Controller/PublicCtrl.h"
#include "Logic/BattleHooks.h"
#include "Logic/ChannelManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/FightPlayback.h"
#include "View/BattleModels.h"
#include "View/BattlePanel.h"
#include "View/HitOutcome.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"
#include "host/NumberText.h"

namespace game {

namespace {

// A missing cell and a blank one both come out as empty text, so callers have one case to test.
std::string TextOf(std::optional<std::string_view> v) { return v ? Trim(*v) : std::string(); }
// The tables can also write "null" for no name.
bool Named(const std::string& s) { return !s.empty() && s != "null"; }

}  // namespace

// The outcome is built on *models_, so models_ has to stay declared before outcome_ in the class:
// members are initialised in declaration order.
BattleCtrl::BattleCtrl(Runtime& rt)
    : ScreenController(rt, "Battle"), view_(rt.Get<BattlePanel>()),
      models_(std::make_unique<BattleModels>(rt)),
      outcome_(std::make_unique<HitOutcome>(rt, view_, *models_)) {
  playback_ = std::make_unique<FightPlayback>(rt.Host().scheduler, Tables(), outcome_.get());
  playback_->SetRandom([&rt](double lo, double hi) { return rt.Host().random.Real(lo, hi); });
  outcome_->onShake = [this] { ShakeTexBg(); };
  outcome_->onOverlayClick = [this](host::ObjRef o) { OnClick(o); };
}

// The playback holds a plain pointer to outcome_, so it goes first. Stopping the owner then ends
// the ticker and the routines that still refer to this controller.
BattleCtrl::~BattleCtrl() {
  playback_.reset();
  rt_.Host().scheduler.StopOwner(this);
}

// The lookups capture the table manager's pointer by value and nothing of this function's locals,
// so they stay usable after it returns.
PlaybackTables BattleCtrl::Tables() const {
  PlaybackTables t;
  const ExcelManager* excel = &rt_.Excel();
  t.skill = [excel](int64_t id) -> std::optional<PlaybackSkill> {
    if (!excel->GetExcel_skill(id, "skillid")) return std::nullopt;
    PlaybackSkill s;
    auto name = excel->GetExcel_skill(id, "skillname");
    // Kept apart from the text, so that a skill without a name cell can be told from one whose
    // name is empty. Chaos is handled the same way.
    s.hasName = name.has_value();
    s.skillname = name ? std::string(*name) : std::string();
    s.BGColor = TextOf(excel->GetExcel_skill(id, "BGColor"));
    s.AtkEffect = TextOf(excel->GetExcel_skill(id, "AtkEffect"));
    s.DmgEffect = TextOf(excel->GetExcel_skill(id, "DmgEffect"));
    s.RcrEffect = TextOf(excel->GetExcel_skill(id, "RcrEffect"));
    auto chaos = excel->GetExcel_skill(id, "Chaos");
    s.hasChaos = chaos.has_value();
    s.Chaos = TextOf(chaos);
    return s;
  };
  t.buff = [excel](const std::string& key) -> std::optional<PlaybackBuff> {
    const std::string k = Trim(key);
    if (k.empty() || !excel->GetExcel_buff(k, "buffid")) return std::nullopt;
    PlaybackBuff b;
    b.bufftype = host::ToInt64(TextOf(excel->GetExcel_buff(k, "bufftype")));
    const std::string p = TextOf(excel->GetExcel_buff(k, "buffparameter"));
    // An empty or "null" parameter leaves the field at its default instead of being read as a
    // number.
    if (!p.empty() && p != "null") b.buffparameter = ReadNumber(p);
    b.BuffIcon = TextOf(excel->GetExcel_buff(k, "BuffIcon"));
    return b;
  };
  return t;
}

void BattleCtrl::Awake() {
  auto& h = rt_.Host();
  // obj_ covers a screen that is already built, the pending check one that is still on its way.
  if (h.scene.IsAlive(obj_) || h.panels.IsPending("Battle")) {
    // One fight at a time: a second battle screen would stack over the first,
    // whose result and back key would then answer nothing.
    h.log.Warning("BattleCtrl: a battle screen is up already; no second one opens");
    return;
  }
  ScreenController::Awake();
  ticker_.Stop();
  ticker_ = rt_.Host().scheduler.CreateTicker(1, [this] { FrameUpdate(); }, this);
  ticker_.Start();
}

void BattleCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  // Asked before AddPanel, while the opener is still the panel in front. Its name is stored
  // because Exit chooses the way back by it.
  host::ObjRef opener = ui.GetPreOpenPanel();
  view_.m_PreOpenPanel = opener.IsNull() ? std::string() : HostRef().scene.GetName(opener).value_or("");
  ui.AddPanel(obj, view_.m_PreOpenPanel == "RankingPvpPanel" ? SceneUIManager::kReplace : SceneUIManager::kPush);
  Keep(obj);
  LoadBattleBg();
  InitAssetBundle();
  const int kind = view_.GetBattleState();
  // The kinds are tested as a numeric range, so their order in BattleStateType matters. A kind
  // outside it keeps the screen open even though nothing was sent.
  if (!view_.Sent() && kind >= BattleStateType::OneFight && kind <= BattleStateType::ArenaPvpFight) {
    // A fight was asked for but could not be sent (no arena opponent at the
    // index, a request still in flight): no reply will come, so the opener
    // comes back at once.
    HostRef().log.Warning("BattleCtrl: the fight request was not sent; the battle screen closes");
    ui.ExitPanel();
  }
}

void BattleCtrl::InitAssetBundle() {
  // Without a panel behaviour the references become null, and CreateBreakBtn then makes no button.
  auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_);
  view_.Sp_JumpDodge = pb ? pb->GetGameObject("Sp_JumpDodge") : host::ObjRef{};
  view_.Btn_BreakBattle = pb ? pb->GetGameObject("Btn_BreakBattle") : host::ObjRef{};
  models_->Bind(view_.LeftQueue, view_.RightQueue, pb ? pb->GetGameObject("Queue") : host::ObjRef{});
}

void BattleCtrl::LoadBattleBg() {
  auto& h = HostRef();
  auto& scene = h.scene;
  // The pack goes at once; the background keeps its asset.
  auto place = [&](const std::string& name) -> host::ObjRef {
    auto pack = h.assets.LoadPack(name);
    if (!pack) return {};
    auto asset = h.assets.LoadAsset(*pack, name);
    host::ObjRef bg;
    if (asset && !asset->prefab.IsNull()) {
      bg = scene.Clone(asset->prefab, view_.Tex_bg);
      scene.SetName(bg, name);
      scene.SetActive(bg, true);
    } else {
      h.log.Error("找不到背景-->>" + name);
    }
    h.assets.Unload(*pack, false);
    return bg;
  };
  host::ObjRef bg;
  if (view_.GetBattleState() == BattleStateType::OneFight && view_.m_CurIdlePonit) {
    const Value chapter = (*view_.m_CurIdlePonit)[CurIdlePonit::Chapter];
    const std::string name = TextOf(rt_.Excel().GetExcel_Chapter(chapter.text(), "BattleBG"));
    if (Named(name)) bg = place(name);
  }
  // The default background serves every other kind of fight, and also a chapter that names none or
  // whose pack or asset fails to load.
  if (bg.IsNull()) bg = place("BTBG_06");
  if (!bg.IsNull()) {
    if (auto* layer = scene.Add<host::PanelLayer>(bg)) layer->depth = 0;
  }
  // The black cover goes only after the background has been placed, so the change behind it is not
  // seen.
  if (!view_.Sp_BlackBg.IsNull()) scene.Destroy(view_.Sp_BlackBg);
  view_.Sp_BlackBg = {};
}

void BattleCtrl::InitPanel(host::ObjRef screen) {
  (void)screen;
  ++built_;
  rt_.Get<LoadingCtrl>().DesLoading();
  const BattleFight& fight = view_.Fight();
  std::string nick;
  if (view_.UserGameData) nick = (*view_.UserGameData)[UserGameData::NickName].text();
  // The playback needs the fight before its attributes can be set up. The nickname stays empty
  // when no user data is present.
  playback_->Load(fight, nick);
  playback_->InitAttribute();
  host::RoutineOptions o;
  // With this owner, Close and the destructor can stop a routine that is still waiting.
  o.owner = this;
  o.name = "BattleCtrl.ShowFight";
  HostRef().scheduler.StartRoutine(ShowFight(), o);
  // Has to come before LoadMonster is started, since that routine reads the slot maps filled here.
  LoadMonsterBundle();
  LoadBattleEffectBundle();
  o.name = "BattleCtrl.LoadMonster";
  HostRef().scheduler.StartRoutine(LoadMonster(), o);
  CreateBreakBtn();
}

host::Routine BattleCtrl::ShowFight() {
  auto& scene = HostRef().scene;
  auto slide = [&](host::ObjRef w, host::Vec3 from, host::Vec3 to) {
    scene.SetActive(w, true);
    // Each widget slides twice, so the finished tween is removed before a new one is added.
    scene.RemoveTween(w, host::TweenKind::Position);
    if (auto* t = scene.AddTween(w, host::TweenKind::Position)) {
      t->from = from;
      t->to = to;
      t->duration = 0.2;
    }
  };
  slide(view_.Sp_Fight01, {-550, 3, 0}, {0, 3, 0});
  slide(view_.Sp_Fight02, {550, 40, 0}, {0, 40, 0});
  // The slide in takes 0.2 of this second, so the banner rests in the middle for about 0.8 seconds
  // before it leaves.
  co_await host::WaitSeconds{1};
  slide(view_.Sp_Fight01, {0, 3, 0}, {550, 3, 0});
  slide(view_.Sp_Fight02, {0, 40, 0}, {-550, 40, 0});
  co_await host::WaitSeconds{0.2};
  if (!view_.Pnl_StartGame.IsNull()) scene.Destroy(view_.Pnl_StartGame);
  view_.Pnl_StartGame = {};
}

void BattleCtrl::LoadMonsterBundle() {
  MonsterBundleTab.clear();
  LeftBundleTab.clear();
  RightBundleTab.clear();
  auto& h = HostRef();
  for (bool side : {ALLY, ENEMY}) {
    const auto& roles = view_.GetBattleTab(side);
    auto& tab = side == ALLY ? LeftBundleTab : RightBundleTab;
    for (size_t i = 0; i < roles.size() && i < static_cast<size_t>(Max_EmbattleNum); ++i) {
      const std::string id = Trim(roles[i]);
      // On the enemy side the id 10999 has a model of its own; on the player's side the same id
      // goes through the role table.
      std::string model = side == ENEMY && id == "10999" ? "SP_10999" : TextOf(rt_.Excel().GetExcel_role(id, "MonsterModel"));
      if (!Named(model)) continue;
      auto it = MonsterBundleTab.find(model);
      // Monsters sharing a model share one pack, on both sides. If a pack does not load, its slot
      // stays out of the map and LoadMonster passes over it.
      if (it == MonsterBundleTab.end()) {
        auto pack = h.assets.LoadPack(model);
        if (!pack) continue;
        it = MonsterBundleTab.emplace(model, *pack).first;
      }
      // Slots count from 1 while the list counts from 0: the role at index 2 goes to slot 3.
      tab[static_cast<int>(i) + 1] = it->second;
    }
  }
}

// Prepares the effects of every skill and buff found in the fight's data before the playback
// starts, so none has to be loaded in the middle of a round.
void BattleCtrl::LoadBattleEffectBundle() {
  const BattleFight& f = view_.Fight();
  auto& excel = rt_.Excel();
  models_->CreateBattleEffect("tx_001");
  for (const auto& a : f.BattleTab) {
    const std::string skill = a[BattleInfo::skillId].text();
    if (!excel.GetExcel_skill(skill, "skillid")) continue;
    for (const char* col : {"AtkEffect", "DmgEffect", "RcrEffect"})
      models_->CreateBattleEffect(TextOf(excel.GetExcel_skill(skill, col)));
  }
  for (const auto* lists : {&f.A_BuffTab, &f.B_BuffTab})
    for (const auto& list : *lists)
      for (const auto& e : list) {
        const std::string k = Trim(e.key);
        // Only keys that are whole numbers are looked up as buffs; other entries in these lists
        // are passed over.
        if (k.empty() || !Value(k).whole()) continue;
        const std::string type = TextOf(excel.GetExcel_buff(k, "bufftype"));
        const std::string param = TextOf(excel.GetExcel_buff(k, "buffparameter"));
        if (type.empty()) continue;
        if (auto fx = FuncScript::BuffEffectOf(host::ToInt64(type), ReadNumber(param)))
          models_->CreateBattleEffect(std::string(*fx));
      }
}

// Builds the models one after another, all of the player's side first, and waits across frames for
// each asset. The playback starts only at the very end, when both sides stand.
host::Routine BattleCtrl::LoadMonster() {
  auto& h = HostRef();
  for (bool side : {ALLY, ENEMY}) {
    const auto& roles = view_.GetBattleTab(side);
    const auto& tab = side == ALLY ? LeftBundleTab : RightBundleTab;
    int counter = 1;
    const auto& rows = GetTeamTab();
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t place = 0; place < rows[r].size(); ++place) {
        const int slot = rows[r][place];
        // Formation places whose slot lies beyond the team list stay empty.
        if (slot < 1 || static_cast<size_t>(slot) > roles.size()) continue;
        auto it = tab.find(slot);
        if (it == tab.end()) continue;
        const std::string id = Trim(roles[static_cast<size_t>(slot - 1)]);
        const bool flash = Value(TextOf(rt_.Excel().GetExcel_role(id, "MonsterFlash"))).NumEquals(Value(1));
        // The slot map holds only the pack, so the asset's name is found by searching the packs by
        // model name. This also gives the right name for the enemy model that is not in the role
        // table.
        std::string model;
        for (const auto& [name, pack] : MonsterBundleTab)
          if (pack == it->second) model = name;
        auto req = h.assets.LoadAssetAsync(it->second, model);
        while (!req->isDone()) co_await host::NextFrame{};
        // The counter moves on only when a model was really made, so the numbers on a side have no
        // gaps: with slots 1 and 3 filled and 2 empty, they are 1 and 2.
        if (req->asset() &&
            models_->CreateOneMonster(*req->asset(), side, static_cast<int>(r) + 1, static_cast<int>(place) + 1,
                                     counter, flash))
          ++counter;
      }
    }
  }
  // The packs are shared between slots and sides, so they can be released only after the last
  // model has been made.
  UnLoadMonsterBundle();
  models_->DelGrid();
  playback_->BattleStart();
}

void BattleCtrl::UnLoadMonsterBundle() {
  for (const auto& [name, pack] : MonsterBundleTab) HostRef().assets.Unload(pack, false);
  MonsterBundleTab.clear();
  LeftBundleTab.clear();
  RightBundleTab.clear();
}

void BattleCtrl::CreateBreakBtn() {
  auto& scene = HostRef().scene;
  if (view_.Btn_BreakBattle.IsNull() || view_.Anthor_Center.IsNull()) return;
  // A second build on the same screen replaces the button instead of adding another.
  if (scene.IsAlive(breakBtn_)) scene.Destroy(breakBtn_);
  breakBtn_ = scene.Clone(view_.Btn_BreakBattle, view_.Anthor_Center);
  // OnClick recognises the button by this exact name, so the clone must carry it.
  scene.SetName(breakBtn_, "Btn_BreakBattle");
  scene.SetActive(breakBtn_, true);
  scene.SetLocalPosition(breakBtn_, {214, -515, 0});
  ListenClick(breakBtn_);
}

void BattleCtrl::FrameUpdate() {
  UpdateShake();
  playback_->Frame();
}

// A new hit during a running shake neither restarts nor lengthens it, because the step count is
// left as it is.
void BattleCtrl::ShakeTexBg() { shakeOn_ = true; }

// Moves the background on every second frame: one frame uses up the wait, the next makes a step.
// Twelve steps therefore take 24 frames.
void BattleCtrl::UpdateShake() {
  if (!shakeOn_) return;
  auto& h = HostRef();
  if (shakeWait_ > 0) {
    --shakeWait_;
    return;
  }
  shakeWait_ = 1;
  auto pos = h.scene.LocalPosition(view_.Tex_bg).value_or(host::Vec3{});
  // The last offset is taken out before a new one goes in, so offsets do not add up. At x = 3 with
  // an old offset of 3 and a new one of -2, the result is -2, not 1.
  pos = {pos.x - shakeOffset_.x, pos.y - shakeOffset_.y, pos.z - shakeOffset_.z};
  const auto o = h.game.RandomSphere(10);
  shakeOffset_ = {o.x, o.y, o.z};
  h.scene.SetLocalPosition(view_.Tex_bg, {pos.x + o.x, pos.y + o.y, pos.z + o.z});
  // The last step puts the background back at the origin and restores the step count for the next
  // shake.
  if (--shakeSteps_ <= 0) {
    shakeOn_ = false;
    shakeSteps_ = kShakeSteps;
    shakeOffset_ = {};
    h.scene.SetLocalPosition(view_.Tex_bg, {0, 0, 0});
  }
}

void BattleCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  if (name == "Btn_BreakBattle") Skip();
  else if (name == "Pnl_BattleOver" && playback_->OverlayClickable()) Exit();
}

void BattleCtrl::Skip() {
  const bool vip = view_.UserGameData && (*view_.UserGameData)[UserGameData::IsVip].num() == 1;
  // Without the VIP flag a press in round 2 only shows the tip, while one in round 3 ends the
  // fight.
  if (vip || playback_->RoundNum() >= 3) {
    playback_->SkipToEnd();
  } else {
    rt_.Get<SceneUIManager>().ShowMsgInfo(kTipSkip);
  }
}

void BattleCtrl::Exit() {
  models_->UnLoadEffectBundle();
  rt_.Data().StopOtherAudio();
  auto& ui = rt_.Get<SceneUIManager>();
  auto& hooks = rt_.Get<BattleHooks>();
  // Opener, result and items are copied before ExitPanel, so the idle branch does not depend on
  // what closing the screen does to the panel.
  const std::string opener = view_.m_PreOpenPanel;
  const bool won = view_.BattleResult() == BATTLEWIN;
  const std::vector<RewardEntry> items = view_.ItemTab();
  if (opener == "GameIdlePanel") {
    ui.ExitPanel();
    auto& idle = hooks.Idle();
    idle.RefreshMonster();
    idle.RefreshIconChild();
    idle.ShowBtnState();
    idle.LoadMonsterList();
    const int64_t last = rt_.Data().GetLastSection();
    // The tens digit of the section number: 115 / 10 = 11, and 11 % 10 = 1.
    const int64_t difficulty = (last / 10) % 10;
    const std::string stage = GameDataManager::GetLevelStrInfo(Value(last));
    if (won) {
      if (!items.empty()) idle.ShowDropItem(items);
      const int64_t war = rt_.Data().IdlePoint() ? (*rt_.Data().IdlePoint())[CurIdlePonit::WarID].i64() : 0;
      for (const auto& e : FuncScript::GetArmyNumLimit()) {
        // Looks for the entry whose chapter equals the current one and stops at the first match.
        // Chapter 111 matches too, but announces nothing. Without an idle point the chapter counts
        // as 0.
        if (ReadNumber(e.Chapter) != static_cast<double>(war)) continue;
        if (e.Chapter != "111") {
          idle.ShowArmyNumLimitUp(e.NumLimit);
          rt_.Get<PublicCtrl>().SetMonsterListPointOnPublic();
        }
        break;
      }
      if (difficulty == 1) rt_.Get<ChannelManager>().StartSectionLevel(stage);
    } else {
      // A defeat at section 115 or earlier also leaves guide 10000.
      if (last <= 115) rt_.Get<NoviceGuidance>().ExitGuide(10000);
      if (difficulty == 1) rt_.Get<ChannelManager>().FailSectionLevel(stage, "战斗失败");
    }
  } else if (opener == "RankingPvpPanel") {
    // OnCreate put the battle in the ladder's place instead of on top of it, so the ladder has to
    // be opened anew.
    rt_.Get<CtrlManager>().Open(CtrlName::RankingPvp);
  } else if (opener == "TowerMainPanel") {
    // The tower's state is brought up to date first, so its screen comes back to the new values.
    TowerExit();
    ui.ExitPanel();
  } else if (opener == "ArenaPvpPanel") {
    ui.ExitPanel();
    auto& arena = hooks.Arena();
    arena.RefreshArenaPlayer();
    arena.RefreshDekaronTimes();
    arena.RefreshWinTimes();
    if (view_.WinningStreakID != 0) arena.ShowWinningStreak(view_.WinningStreakID, view_.WinningStreakNum);
  } else {
    // Not one of the four openers (a test or console opening): just go back.
    ui.ExitPanel();
  }
}

void BattleCtrl::TowerExit() {
  // A lost tower fight changes nothing: floor, phantom and event stay as they were.
  if (view_.BattleResult() != BATTLEWIN) return;
  auto& tower = rt_.Get<BattleHooks>().Tower();
  const std::vector<RewardEntry> items = view_.ItemTab();
  const int kind = view_.GetBattleState();
  const std::string serverTime = HostRef().game.GetServerTime().Text();
  const std::string power = std::to_string(rt_.Data().GetAllBattlePower());
  const std::string user = rt_.Data().GetValue("UserName").text();
  if (kind == BattleStateType::TowerBossFight) {
    const int64_t floors = static_cast<int64_t>(rt_.Excel().GetExcel_Tower_ClimbList().size());
    const int64_t oldMax = tower.MaxFloor(), oldAchieve = tower.AchieveFloor();
    // The top floor opens nothing; its highest floor moves past it once, so
    // that its reward is granted on the first win only.
    if (view_.GetCurSelFloor() >= floors) {
      tower.SetMaxFloor(MaxFloorAfterBossWin(oldMax, oldAchieve, floors));
      return;
    }
    tower.SetAchieveFloor(oldAchieve + 1);
    tower.SetProgress(0);
    // Only a floor never opened before raises the maximum and shows the reward. With 4 achieved
    // and a maximum of 4, both become 5; with a maximum of 7, the achieved floor becomes 5 and the
    // rest stays.
    if (oldMax < oldAchieve + 1) {
      tower.SetMaxFloor(oldMax + 1);
      if (!items.empty()) tower.ShowFloorDropItem(items);
      else tower.OpenNewFloor();
    }
  } else if (kind == BattleStateType::TowerFiendFight) {
    // Read before the level is raised, so the report names the level that was beaten.
    const int64_t lv = tower.FiendLv();
    rt_.Get<ChannelManager>().SetEventDic("击杀魔王幻影", {serverTime, std::to_string(lv), power, user}, 4);
    tower.SetFiendLv(lv + 1);
    tower.SetFiendNum(tower.FiendNum() - 1);
    tower.RefreshFiendEvent();
    if (!items.empty()) tower.ShowDropItem(items);
  } else if (kind == BattleStateType::TowerEventFight) {
    // The event is cleared before the refresh, which then draws the tower without it.
    tower.SetEventID(0);
    tower.SetEventTime(0);
    tower.RefreshDevilEvent();
    if (!items.empty()) tower.ShowDropItem(items);
    rt_.Get<ChannelManager>().SetEventDic("击杀恶魔挑战", {serverTime, std::to_string(tower.AchieveFloor()), power, user},
                                          5);
  }
}

// Returns the controller to its starting state for the next opening. The ticker stops first, so no
// further frame reaches the models being cleared, and stopping the owner ends a banner or model
// routine that is still waiting.
void BattleCtrl::Close() {
  HostRef().log.Info("BattleCtrl.Close-->>");
  ticker_.Stop();
  models_->Clear();
  playback_->Close();
  shakeOn_ = false;
  shakeSteps_ = kShakeSteps;
  shakeWait_ = 1;
  shakeOffset_ = {};
  breakBtn_ = {};
  rt_.Host().scheduler.StopOwner(this);
}

}  // namespace game
