/*
 * Runs the idle screen, where the player picks a stage to farm, watches the boss countdown and
 * collects drops. Two positions live in the view: the stage being farmed (m_CurChapter,
 * m_CurDifficulty, m_CurSection) and the chapter and difficulty merely being browsed
 * (GetSelCurChapter, GetSelCurDiff). Choosing a stage changes the farmed position and the client's
 * idle point at once, and a timer running ten times a second tells the server shortly after. The
 * answer confirms the stage or puts the last confirmed one back. One change request is on its way
 * at a time, and a choice left by a closing screen waits in the controller until it can go.
 */
#include "Controller/GameIdleCtrl.h"

#include <algorithm>
#include <utility>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/WndSettingCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GameSaveManager.h"
#include "Logic/IdleRules.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GameIdlePanel.h"
#include "View/SelLevelPanel.h"
#include "View/WndBestDropPanel.h"
#include "View/WndBreakChapterPanel.h"
#include "View/WndExploreResultPanel.h"
#include "View/IdleScenery.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// The cloned icons and difficulty buttons carry their number in the widget name, and OnClick reads
// it back from there. The creating code and the click handler must therefore share these prefixes.
constexpr std::string_view kIconPrefix = "GameIdle_IconChild_";
constexpr std::string_view kDiffPrefix = "Btn_SelectDiff_";
constexpr std::string_view kBossWaiting = "GameIdle_StartBattle4";
constexpr std::string_view kBossReady = "GameIdle_StartBattle2";
constexpr std::string_view kInfinite = "∞";

// Reads the number after a prefix: "Btn_SelectDiff_2" with the prefix "Btn_SelectDiff_" gives 2. A
// name that is only the prefix, or starts differently, gives nothing.
std::optional<int64_t> SuffixNumber(const std::string& name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return host::ParseInt64(std::string_view(name).substr(prefix.size()));
}

const host::Color kGreen{0xAF / 255.0, 0xE3 / 255.0, 0x2A / 255.0, 1};
const host::Color kWhite{1, 1, 1, 1};

}  // namespace

GameIdleCtrl::GameIdleCtrl(Runtime& rt)
    : ScreenController(rt, "GameIdle"), view_(rt.Get<GameIdlePanel>()),
      scenery_(std::make_unique<IdleScenery>(rt, view_)) {}

// The ticker and the timer were created with this controller as their owner and their callbacks
// use it, so they must end with it.
GameIdleCtrl::~GameIdleCtrl() { rt_.Host().scheduler.StopOwner(this); }

// True only while no other panel is the current one. The scenery uses this to know whether the
// player can see it.
bool GameIdleCtrl::IdleInFront() const {
  return !obj_.IsNull() && rt_.Get<SceneUIManager>().GetCurOpenPanel() == obj_;
}

void GameIdleCtrl::SetLabel(host::ObjRef w, const std::string& text) {
  if (auto* l = HostRef().scene.Get<host::Label>(w)) l->text = text;
}

// Reads a column of the stage being farmed, not of the one being browsed. A missing cell gives an
// empty text, so callers need no check of their own.
std::string GameIdleCtrl::StageColumn(std::string_view column) const {
  auto v = rt_.Excel().GetExcel_battle(view_.ComboLevelInfo(), column);
  return v ? Trim(*v) : std::string();
}

// ---------------------------------------------------------------- building

void GameIdleCtrl::OnCreate(host::ObjRef obj) {
  // The steps depend on each other. The templates are fetched before icons are cloned from them,
  // and the icons exist before RefreshIconChild lays them out. ShowBtnState switches the boss
  // button off and RefreshBossBarInfo then switches it on again if the boss is due, so these two
  // keep their order.
  auto& h = HostRef();
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  rt_.Get<BattleHooks>().SetIdle(this);
  rt_.Get<MonsterDetailsCtrl>().SetIdleModels(this);
  // The screen can be created again without a Close in between, so the earlier ticker and timer
  // are stopped before they are replaced; otherwise the counts would rise twice as fast.
  ticker_.Stop();
  ticker_ = h.scheduler.CreateTicker(1, [this] { MoveScene(); }, this);
  ticker_.Start();
  timer_.Stop();
  timer_ = h.scheduler.CreateTimer(0.1, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_)) {
    view_.MonsterChildTemplate = pb->GetGameObject("MonsterChild");
    view_.IconChildTemplate = pb->GetGameObject("GameIdle_IconChild");
    view_.DiffInfoTemplate = pb->GetGameObject("DiffInfo");
    view_.SelectDiffTemplate = pb->GetGameObject("Btn_SelectDiff");
  }
  if (view_.MonsterChildTemplate.IsNull() || view_.IconChildTemplate.IsNull())
    h.log.Error("data/panels/GameIdle.json: no template \"MonsterChild\" or \"GameIdle_IconChild\"");
  scenery_->Reset();
  SetIdleBg();
  CreateIconChild();
  RefreshIconChild();
  scenery_->CreateMonster();
  ShowBtnState();
  RefreshSelDiff();
  RefreshProduce();
  RefreshBossBarInfo();
  RefreshDropInfo();
  LoadMonsterList();
  for (host::ObjRef w : {view_.Btn_Package, view_.Btn_Strengthen, view_.Btn_SelLevel, view_.Btn_StartBattle,
                         view_.Btn_NextSection, view_.Btn_Details, view_.Btn_SelDiff, view_.Sp_DropBg})
    ListenClick(w);
}

void GameIdleCtrl::Close() {
  // A stage chosen just before the screen goes is already in the client's
  // idle point, and no tick will send it now: it goes at once, or right
  // after the answer to the change still on its way. Not on a session the
  // server has ended (the way back to the login form). (The choice is the
  // controller's own: a screen opened anew over this one has already read
  // the view.)
  const std::string chosen = std::exchange(unsent_, {});
  if (!obj_.IsNull() && !chosen.empty() && !rt_.Get<GameNetManager>().SessionOver()) {
    if (changeOnItsWay_)
      leftChoice_ = chosen;
    else
      SendChange(chosen, unsentConfirmed_, {});
  }
  // The timers stop before the scenery they drive is closed.
  timer_.Stop();
  ticker_.Stop();
  scenery_->Close();
  auto& hooks = rt_.Get<BattleHooks>();
  // The hook is given up only if it still points here, so that another holder's registration is
  // not wiped.
  if (&hooks.Idle() == static_cast<BattleIdleHooks*>(this)) hooks.SetIdle(nullptr);
  rt_.Get<MonsterDetailsCtrl>().SetIdleModels(nullptr);
  // Cleared last: a null obj_ is how the refresh and tick methods know that there is no screen to
  // work on.
  obj_ = {};
}

// Makes one icon for each possible section, once per screen. Index k in the table is section k +
// 1, a rule that RefreshIconChild and SelectStage rely on.
void GameIdleCtrl::CreateIconChild() {
  auto& scene = HostRef().scene;
  view_.IconChildObjTab.clear();
  if (view_.IconChildTemplate.IsNull()) return;
  for (int i = 1; i <= Max_SectionNum; ++i) {
    host::ObjRef icon = scene.Clone(view_.IconChildTemplate, view_.Sp_SecLevelBg);
    scene.SetName(icon, std::string(kIconPrefix) + host::NumberText(static_cast<int64_t>(i)));
    ListenClick(icon);
    view_.IconChildObjTab.push_back(icon);
  }
}

// Lays out the icons for the browsed chapter and difficulty. The chapter's line type decides how
// many positions there are; icons beyond that number stay hidden. A missing or unreadable line
// type counts as 0.
void GameIdleCtrl::RefreshIconChild() {
  if (obj_.IsNull() || !view_.m_ChapterInfo) return;
  auto& scene = HostRef().scene;
  const ExcelManager& excel = rt_.Excel();
  const int64_t c = view_.GetSelCurChapter();
  const int64_t d = view_.GetSelCurDiff();
  for (host::ObjRef icon : view_.IconChildObjTab) scene.SetActive(icon, false);
  auto lineType = excel.GetExcel_Chapter(c, "IdleLineType");
  const auto positions = FuncScript::GetIdleLineType(lineType ? host::ParseInt64(Trim(*lineType)).value_or(0) : 0);
  auto bg = excel.GetExcel_Chapter(c, "BtnBg");
  const std::string btnBg = bg ? Trim(*bg) : std::string();
  for (size_t k = 0; k < positions.size() && k < view_.IconChildObjTab.size(); ++k) {
    const int64_t i = static_cast<int64_t>(k) + 1;
    host::ObjRef icon = view_.IconChildObjTab[k];
    scene.SetActive(icon, true);
    scene.SetLocalPosition(icon, host::Vec3{positions[k].x, positions[k].y, positions[k].z});
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(icon, "Sp_IsOpen")))
      s->spriteName = CurLevelIsOpen(*view_.m_ChapterInfo, c, d, i) ? "Common_Star_2" : "Common_Star_0";
    SetLabel(scene.FindChild(icon, "Sp_LevelInfoBg/Lbl_Level"), Bold(host::NumberText(c) + "-" + host::NumberText(i)));
    host::ObjRef over1 = scene.FindChild(icon, "Sp_NoSelect_1");
    host::ObjRef over2 = scene.FindChild(icon, "Sp_NoSelect_2");
    if (auto* s = scene.Get<host::Sprite>(icon)) s->spriteName = btnBg;
    if (auto* s = scene.Get<host::Sprite>(over1)) s->spriteName = btnBg;
    // All three parts must match the farmed stage. While section 5 of chapter 3 is farmed and
    // chapter 4 is browsed, icon 5 is not highlighted.
    const bool current = i == view_.m_CurSection && d == view_.m_CurDifficulty && c == view_.m_CurChapter;
    if (current) {
      SelIconChild(icon);
    } else {
      scene.SetActive(over1, true);
      scene.SetActive(over2, true);
    }
  }
}

// Highlights one icon and lets the previous one shrink back. The previous icon may belong to a
// screen that is gone, hence the liveness test, and tapping the same icon again must not play its
// own tween backwards.
void GameIdleCtrl::SelIconChild(host::ObjRef icon) {
  auto& scene = HostRef().scene;
  host::ObjRef prev = view_.SelIconChildObj;
  if (!prev.IsNull() && prev != icon && scene.IsAlive(prev)) {
    scene.PlayReverse(prev, host::TweenKind::Scale);
    scene.SetActive(scene.FindChild(prev, "Sp_NoSelect_1"), true);
    scene.SetActive(scene.FindChild(prev, "Sp_NoSelect_2"), true);
  }
  scene.SetActive(scene.FindChild(icon, "Sp_NoSelect_1"), false);
  scene.SetActive(scene.FindChild(icon, "Sp_NoSelect_2"), false);
  view_.SelIconChildObj = icon;
  // An existing scale tween is reused with its values written afresh, then rewound, so the growth
  // starts from normal size each time.
  host::Tween* t = scene.GetTween(icon, host::TweenKind::Scale);
  if (!t) t = scene.AddTween(icon, host::TweenKind::Scale);
  if (t) {
    t->from = {1, 1, 1};
    t->to = {1.2, 1.2, 1};
    t->duration = 0.1;
    scene.ResetToBeginning(icon, host::TweenKind::Scale);
    scene.PlayForward(icon, host::TweenKind::Scale);
  }
}

// Takes the highlight off at once, without the shrinking that SelIconChild plays. The tween is
// disabled before the scale is set, because a running one would write its own scale over it.
void GameIdleCtrl::ReSelIcon() {
  auto& scene = HostRef().scene;
  host::ObjRef icon = view_.SelIconChildObj;
  if (icon.IsNull() || !scene.IsAlive(icon)) return;
  if (host::Tween* t = scene.GetTween(icon, host::TweenKind::Scale)) t->enabled = false;
  scene.SetLocalScale(icon, host::Vec3{1, 1, 1});
  scene.SetActive(scene.FindChild(icon, "Sp_NoSelect_1"), true);
  scene.SetActive(scene.FindChild(icon, "Sp_NoSelect_2"), true);
}

// The old highlight has to go first: RefreshIconChild may highlight the same icon again, and
// ReSelIcon run after it would undo that.
void GameIdleCtrl::RefreshLevelInfo() {
  ReSelIcon();
  RefreshIconChild();
  RefreshSelDiff();
}

// The boss and next buttons exclude each other: a cleared stage offers the next section, an
// uncleared one shows the boss button. The boss button's collider is off in both cases, since only
// BossCountdown knows whether the boss is due.
void GameIdleCtrl::ShowBtnState() {
  if (obj_.IsNull() || !view_.m_ChapterInfo) return;
  auto& scene = HostRef().scene;
  const bool cleared =
      CurLevelIsOpen(*view_.m_ChapterInfo, view_.m_CurChapter, view_.m_CurDifficulty, view_.m_CurSection);
  if (auto* c = scene.Get<host::Collider>(view_.Btn_StartBattle)) c->enabled = false;
  scene.SetActive(scene.FindChild(view_.Btn_StartBattle, "Background"), !cleared);
  scene.SetActive(scene.FindChild(view_.Btn_StartBattle, "Sp_SelectBg"), !cleared);
  if (auto* c = scene.Get<host::Collider>(view_.Btn_NextSection)) c->enabled = cleared;
  scene.SetActive(scene.FindChild(view_.Btn_NextSection, "Background"), cleared);
}

void GameIdleCtrl::RefreshSelDiff() {
  SetLabel(HostRef().scene.FindChild(view_.Btn_SelDiff, "Label"),
           Bold(StrDefin::TabText(StrDefin::STR_DIFF_TAB, view_.GetSelCurDiff())));
}

void GameIdleCtrl::RefreshProduce() {
  SetLabel(view_.Lbl_IdleExp, Bold(StageColumn("Exp") + "/s"));
  SetLabel(view_.Lbl_IdleGold, Bold(StageColumn("Gold") + "/s"));
}

// ---------------------------------------------------------------- boss countdown and drops

void GameIdleCtrl::SetBossButton(bool ready) {
  // While waiting, the background turns; once ready, the tween stops and the rotation is set to
  // zero, or the picture would stay at whatever angle it had reached.
  auto& scene = HostRef().scene;
  if (auto* c = scene.Get<host::Collider>(view_.Btn_StartBattle)) c->enabled = ready;
  host::ObjRef bg = scene.FindChild(view_.Btn_StartBattle, "Background");
  if (auto* s = scene.Get<host::Sprite>(bg)) s->spriteName = std::string(ready ? kBossReady : kBossWaiting);
  if (host::Tween* t = scene.GetTween(bg, host::TweenKind::Rotation)) t->enabled = !ready;
  if (ready) scene.SetLocalRotation(bg, host::Vec3{0, 0, 0});
  scene.SetActive(scene.FindChild(view_.Btn_StartBattle, "Sp_SelectBg"), !ready);
}

// Shows one of three states: a cleared stage has a full bar and no time limit, an overdue boss has
// a full bar and an enabled button, and otherwise the remaining time is shown. With animate the
// bar glides to its new value, without it the bar jumps there.
void GameIdleCtrl::BossCountdown(bool animate) {
  if (obj_.IsNull() || !view_.m_ChapterInfo || !view_.m_CurIdlePonit) return;
  auto& h = HostRef();
  auto full = [&] {
    // With all three values equal, the step that TimerUpdate adds is zero and the bar stays full.
    view_.InitProBar = view_.CurProBar = view_.TargetProBar = 1;
    if (auto* s = h.scene.Get<host::Slider>(view_.ProBar_Boss)) s->value = 1;
    SetLabel(view_.Lbl_Time, Bold(kInfinite));
  };
  if (CurLevelIsOpen(*view_.m_ChapterInfo, view_.m_CurChapter, view_.m_CurDifficulty, view_.m_CurSection)) {
    full();
    return;
  }
  double boss = ReadNumber(StageColumn("Bosstime"));
  // On a marked test build that is not the release version, the boss takes 3 seconds whatever the
  // table says.
  if (h.app.Version() != WndSettingCtrl::kReleaseVersion && h.config.testMarker == WndSettingCtrl::kTestBuildMarker)
    boss = 3;
  const double run = (*view_.m_CurIdlePonit)[CurIdlePonit::IdleRun].num();
  // With a boss time of 60 and a run of 45, 15 seconds are left and the bar stands at 0.75. A run
  // of exactly 60 leaves 0, which still counts as waiting; the boss is ready only once the run has
  // passed the limit.
  view_.SurplusBossRunTime = boss - run;
  if (view_.SurplusBossRunTime < 0) {
    SetBossButton(true);
    full();
    return;
  }
  SetBossButton(false);
  SetLabel(view_.Lbl_Time, Bold(Duration(view_.SurplusBossRunTime)));
  // A boss time of zero would divide by zero, so the bar counts as full.
  const double frac = boss > 0 ? run / boss : 1;
  if (auto* s = h.scene.Get<host::Slider>(view_.ProBar_Boss)) s->value = frac;
  if (animate) {
    // The glide starts from the previous target, and TimerUpdate covers the distance in tenths:
    // from 0.70 to 0.75 it adds 0.005 per tick, which fills the second until the next refresh.
    view_.InitProBar = view_.CurProBar = view_.TargetProBar;
    view_.TargetProBar = frac;
  } else {
    view_.InitProBar = view_.CurProBar = view_.TargetProBar = frac;
  }
}

// Used when the stage itself may have changed, so the bar jumps; gliding over from another stage's
// progress would mean nothing.
void GameIdleCtrl::RefreshBossBarInfo() {
  BossCountdown(false);
  SetLabel(view_.Lbl_CurLevelId,
           Bold(host::NumberText(view_.m_CurChapter) + "-" + host::NumberText(view_.m_CurSection)));
}

void GameIdleCtrl::RefreshBossTime() { BossCountdown(true); }

void GameIdleCtrl::RefreshDropInfo() {
  if (obj_.IsNull() || !view_.m_CurIdlePonit || !view_.m_UserGameData) return;
  auto& scene = HostRef().scene;
  const UserGameData& user = *view_.m_UserGameData;
  const CurIdlePonit& idle = *view_.m_CurIdlePonit;
  const DropCount c =
      CountDrops(ReadNumber(StageColumn("ftime")), ReadNumber(StageColumn("ItemFreq")),
                 user[UserGameData::IsVip].num() == 1, idle[CurIdlePonit::RewardRun].num(),
                 idle[CurIdlePonit::IsFirst].num(), user[UserGameData::GuaJiLimit].i64());
  // This label is more than display: ClaimDrops reads the number of drops back from its text, so
  // the part before the slash must stay a number.
  SetLabel(view_.Lbl_DropNum, Bold(c.label));
  SetLabel(view_.Lbl_NextRefreshTime, Bold(c.countdown));
  if (auto* s = scene.Get<host::Sprite>(view_.Sp_DropSprite)) {
    s->width = c.n > 0 ? 56 : 43;
    s->height = c.n > 0 ? 52 : 40;
  }
  if (auto* l = scene.Get<host::Label>(view_.Lbl_DropNum)) l->color = c.n > 0 ? kGreen : kWhite;
}

// ---------------------------------------------------------------- the tick

void GameIdleCtrl::TimerUpdate() {
  // Runs every tenth of a second, so a TimeCount of 5 is half a second and an ASecond of 10 is one
  // second. Choosing a stage sets TimeCount back to 0, so someone tapping quickly through several
  // stages sends only the one they stop at.
  if (obj_.IsNull()) return;
  ++view_.TimeCount;
  ++view_.ASecond;
  if (view_.TimeCount >= 5) {
    SendChangeTimer();
    view_.TimeCount = 0;
  }
  // While a stage change is unsettled the run time still belongs to the old stage, so the refresh
  // is held back. ASecond keeps counting meanwhile, and the refresh comes as soon as the flag
  // falls.
  if (view_.ASecond >= 10 && !view_.IsSendChangeTime) {
    RefreshBossTime();
    RefreshDropInfo();
    view_.ASecond = 0;
  }
  view_.CurProBar += (view_.TargetProBar - view_.InitProBar) / 10;
  if (auto* s = HostRef().scene.Get<host::Slider>(view_.ProBar_Boss)) s->value = view_.CurProBar;
  if (IdleInFront()) scenery_->RandomMonsterAppear(view_.m_CurChapter);
}

void GameIdleCtrl::MoveScene() {
  if (!obj_.IsNull()) scenery_->MoveScene(IdleInFront());
}

// ---------------------------------------------------------------- ChangeTimer

void GameIdleCtrl::SendChangeTimer() {
  // Compares the farmed stage with the last one sent and sends a change only if they differ. It is
  // called by the timer and by the boss button, so a click just after a choice sends that choice
  // without waiting for the tick.
  if (!view_.m_CurIdlePonit) return;
  const std::string war = view_.ComboLevelInfo();
  if (war != view_.m_PreIdlePonitID) {
    // A newer choice waits for the answer to the change on its way; a later
    // tick sends it.
    if (changeOnItsWay_) return;
    CurIdlePonit& idle = *view_.m_CurIdlePonit;
    idle[CurIdlePonit::Chapter] = Value(host::NumberText(view_.m_CurChapter));
    idle[CurIdlePonit::WarID] = Value(war);
    view_.m_PreIdlePonitID = war;
    view_.ChangeInFlight = true;
    // The choice is now on its way, so Close must not send it a second time.
    unsent_.clear();
    // A refusal goes back to the stage the server knew when this was sent.
    SendChange(war, view_.m_ConfirmedIdlePonitID, obj_);
    return;
  }
  // Nothing new to tell. The boss tips wait for the answer of a change still
  // on its way, so that they never show a stage the server has not confirmed.
  if (view_.ChangeInFlight) return;
  // Reached only when the stage is settled. If the boss button had to send a change first, the
  // flag stays set and OnChangeTimerReply opens the tips instead.
  if (view_.IsGotoBattle) {
    view_.IsGotoBattle = false;
    OpenBattleTips();
  }
  // Also ends the hold when the player chose another stage and came back before the tick: there is
  // nothing to send, so no answer would ever clear the flag.
  view_.IsSendChangeTime = false;
}

// Both stage ids are captured by value, because the view may hold a newer choice, or belong to a
// newer screen, by the time the answer or the drop arrives. A choice sent for a closed screen
// passes a null screen.
void GameIdleCtrl::SendChange(const std::string& war, const std::string& confirmed, host::ObjRef screen) {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  RequestOrigin origin{screen, ""};
  origin.dropped = [this, screen, war, confirmed] { OnChangeTimerDropped(screen, war, confirmed); };
  // Set before the request is made, so that a callback clearing it always comes after.
  changeOnItsWay_ = true;
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_ChangeTimer, {{"userID", uid}, {"timerID", war}}, std::move(origin),
      [this, war, confirmed](const BoundReply& r) { OnChangeTimerReply(r, war, confirmed); });
}

// The request ended without a usable answer. A choice left by a closed screen goes first;
// otherwise a screen that is still open tries the same stage again, and one that is gone puts the
// idle point back.
void GameIdleCtrl::OnChangeTimerDropped(host::ObjRef screen, const std::string& sent, const std::string& confirmed) {
  changeOnItsWay_ = false;
  if (SendLeftChoice(confirmed)) return;
  if (screen.IsNull() || obj_ != screen) {
    // Nothing will send it again: the client shows what the server farms.
    BackToConfirmed(sent, confirmed);
    return;
  }
  view_.ChangeInFlight = false;
  if (view_.m_PreIdlePonitID == sent) {
    view_.m_PreIdlePonitID.clear();  // sent again at the next check
    Chosen();
  }
}

// Keeps the choice and the last confirmed stage outside the view, so that Close can still send
// them after the view has been read anew.
void GameIdleCtrl::Chosen() {
  unsent_ = view_.ComboLevelInfo();
  unsentConfirmed_ = view_.m_ConfirmedIdlePonitID;
}

// Sends the choice a closed screen left, if there is one, and says whether it did. A choice equal
// to the stage already farmed is discarded without a request, and the caller then carries on with
// its own handling. The choice is taken out before sending, so it goes once.
bool GameIdleCtrl::SendLeftChoice(const std::string& farmed) {
  if (leftChoice_.empty()) return false;
  const std::string war = std::exchange(leftChoice_, {});
  if (war == farmed) return false;
  SendChange(war, farmed, {});
  return true;
}

// Puts the idle point back only while it still holds the stage that was sent; if it names another
// stage, or no confirmed stage is known, nothing changes.
void GameIdleCtrl::BackToConfirmed(const std::string& sent, const std::string& confirmed) {
  auto idle = rt_.Data().IdlePoint();
  if (idle && (*idle)[CurIdlePonit::WarID].text() == sent && !confirmed.empty()) {
    (*idle)[CurIdlePonit::WarID] = Value(confirmed);
    (*idle)[CurIdlePonit::Chapter] =
        Value(host::NumberText(GameDataManager::GetChapterNum(Value(confirmed), 1).value_or(1)));
  }
}

void GameIdleCtrl::OpenBattleTips() { rt_.Get<CtrlManager>().Open(CtrlName::WndBattleTips); }

// Handles the answer in two layers: the idle point is the client's data and is updated even if the
// screen has gone, while the view and its widgets are touched only when the answer belongs to the
// screen now open.
void GameIdleCtrl::OnChangeTimerReply(const BoundReply& r, const std::string& sent, const std::string& confirmed) {
  changeOnItsWay_ = false;
  if (r.Id() != NetConst::CHANGE_TIMER) {
    SendLeftChoice(confirmed);
    return;
  }
  auto& h = HostRef();
  auto root = r.Object();
  const std::string result = h.json.GetJsonRootString(root, "result").value_or("");
  const auto timer = h.json.GetJsonRootData(root, "timer");
  // A choice a closed screen left follows at once; its own answer writes the idle point.
  if (SendLeftChoice(result == NetConst::SERVER_SUCC ? h.json.GetJsonRootString(timer, "timer").value_or(sent)
                                                     : confirmed))
    return;
  auto idle = rt_.Data().IdlePoint();
  const bool mine = r.ScreenAlive() && r.Screen() == obj_;
  if (mine) {
    view_.ChangeInFlight = false;
    view_.IsSendChangeTime = false;
  }
  if (result == NetConst::SERVER_SUCC) {
    if (idle) {
      CurIdlePonit& p = *idle;
      p[CurIdlePonit::Chapter] = Value(h.json.GetJsonRootString(timer, "chapter").value_or(""));
      p[CurIdlePonit::WarID] = Value(h.json.GetJsonRootString(timer, "timer").value_or(""));
      p[CurIdlePonit::CurTime] = Value(h.json.GetJsonRootString(timer, "t").value_or(""));
      p[CurIdlePonit::IsFirst] = Value(h.json.GetJsonRootString(timer, "f").value_or(""));
      // Stored as numbers, because the countdown and the drop count calculate with them; a missing
      // value counts as 0.
      p[CurIdlePonit::IdleRun] = AsNumber(Value(h.json.GetJsonRootString(root, "run").value_or("0")));
      p[CurIdlePonit::RewardRun] = AsNumber(Value(h.json.GetJsonRootString(root, "runj").value_or("0")));
    }
    if (!mine) return;
    view_.m_ConfirmedIdlePonitID = h.json.GetJsonRootString(timer, "timer").value_or(sent);
    if (view_.IsGotoBattle) {
      // The boss button was waiting for this answer. The tips open only if the screen is still the
      // current one, so they do not appear over something the player has opened since.
      ClearMonsterBundleTab();
      view_.IsGotoBattle = false;
      if (r.ScreenCurrent()) OpenBattleTips();
    } else {
      RefreshBossBarInfo();
      RefreshDropInfo();
    }
    SetIdleBg();
    LoadMonsterList();
    return;
  }
  rt_.Get<SceneUIManager>().ShowMsgInfo(result);
  // Refused: the idle point goes back to the stage the server still farms, so
  // the idle clock pays what the server pays. A newer choice made since stays.
  BackToConfirmed(sent, confirmed);
  if (!mine) return;
  view_.IsGotoBattle = false;
  if (view_.m_PreIdlePonitID != sent || confirmed.empty()) return;
  // The last sent id and the farmed position go back together. If only one of them did, the next
  // check would see a difference and send the stage again.
  view_.m_PreIdlePonitID = confirmed;
  view_.m_CurChapter = GameDataManager::GetChapterNum(Value(confirmed), 1).value_or(1);
  // The stage id splits into chapter, difficulty and section, as parts 1, 2 and 3. An unreadable
  // part falls back to 1.
  view_.m_CurDifficulty = GameDataManager::GetChapterNum(Value(confirmed), 2).value_or(1);
  view_.m_CurSection = GameDataManager::GetChapterNum(Value(confirmed), 3).value_or(1);
  ReSelIcon();
  RefreshIconChild();
  ShowBtnState();
  RefreshProduce();
  RefreshBossBarInfo();
  RefreshDropInfo();
}

// ---------------------------------------------------------------- stages

void GameIdleCtrl::SelectStage(int64_t n) {
  // Sections count from 1 and the table from 0, so section n is entry n - 1. Numbers outside the
  // table are ignored.
  if (n < 1 || static_cast<size_t>(n) > view_.IconChildObjTab.size() || !view_.m_ChapterInfo) return;
  host::ObjRef icon = view_.IconChildObjTab[static_cast<size_t>(n - 1)];
  rt_.Data().PlayAudio("ui_button", icon);
  const int64_t selD = view_.GetSelDiff(), selC = view_.GetSelChapter();
  // Tapping the highlighted icon again does nothing, unless another chapter or difficulty is being
  // browsed. With difficulty 1 farmed and 2 browsed, the same icon stands for a different stage
  // and the tap counts. A browsed value of 0 means that none was chosen.
  const bool acts = icon != view_.SelIconChildObj || (selD != 0 && selD != view_.m_CurDifficulty) ||
                    (selC != 0 && selC != view_.m_CurChapter);
  if (!acts) return;
  const int64_t c = view_.GetSelCurChapter(), d = view_.GetSelCurDiff();
  // Stages already open and the frontier stage may be farmed; the others get the message and
  // change nothing.
  if (!CurLevelIsOpen(*view_.m_ChapterInfo, c, d, n) && !IsFrontier(*view_.m_ChapterInfo, c, d, n)) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::WAR_NOT_OPEN);
    return;
  }
  // Restarts the half second before sending, and the flag holds back the countdown refresh and the
  // claiming of drops until the change is settled.
  view_.TimeCount = 0;
  view_.IsSendChangeTime = true;
  SelIconChild(icon);
  view_.m_CurChapter = c;
  view_.m_CurDifficulty = d;
  view_.m_CurSection = n;
  if (view_.m_CurIdlePonit) {
    (*view_.m_CurIdlePonit)[CurIdlePonit::Chapter] = Value(host::NumberText(c));
    (*view_.m_CurIdlePonit)[CurIdlePonit::WarID] = Value(view_.ComboLevelInfo());
  }
  Chosen();
  ShowBtnState();
  RefreshProduce();
  // ShowBtnState leaves the sprite name alone, so a ready picture from the previous stage would
  // otherwise remain.
  if (auto* s = HostRef().scene.Get<host::Sprite>(HostRef().scene.FindChild(view_.Btn_StartBattle, "Background")))
    s->spriteName = std::string(kBossWaiting);
}

// Stepping from the last section of the chapter before the frontier opens the chapter window when
// the saved progress has not reached the frontier yet. With a frontier of 4 and a saved chapter of
// 3, the window is told 4 and the stage does not move here; with 4 saved, the step is made
// directly.
void GameIdleCtrl::IsGotoNextChapter() {
  if (!view_.m_ChapterInfo) return;
  const int64_t f = FrontierChapter(*view_.m_ChapterInfo);
  if (view_.m_CurChapter == f - 1 && view_.m_CurSection == Max_SectionNum) {
    const int64_t saved = SavedChapter(rt_.Get<GameSaveManager>().ReadMaxIdleSection());
    if (f > saved) {
      rt_.Get<CtrlManager>().Open(CtrlName::WndBreakChapter);
      rt_.Get<WndBreakChapterPanel>().SetNextChapter(f);
      return;
    }
  }
  view_.TimeCount = 0;
  BtnNextSectionClick();
}

// After the last section comes section 1 of the next chapter at difficulty 1, whatever the
// difficulty was; before that only the section rises.
void GameIdleCtrl::BtnNextSectionClick() {
  int64_t c = view_.m_CurChapter, d = view_.m_CurDifficulty, s = view_.m_CurSection;
  if (s == Max_SectionNum) {
    ++c;
    d = 1;
    s = 1;
  } else {
    ++s;
  }
  MoveToStage(c, d, s);
}

void GameIdleCtrl::MoveToStage(int64_t c, int64_t d, int64_t s) {
  // The next stage must exist in the player's progress (the last stage of
  // the last opened chapter, or of a difficulty beyond it, has none).
  if (!view_.m_ChapterInfo || !ChapterEntryOf(*view_.m_ChapterInfo, c) ||
      (!CurLevelIsOpen(*view_.m_ChapterInfo, c, d, s) && !IsFrontier(*view_.m_ChapterInfo, c, d, s))) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(StrDefin::MsgCode::WAR_NOT_OPEN);
    return;
  }
  // The farmed and the browsed position move together here, unlike in SelectStage, so the icons
  // and the difficulty label follow to the new stage.
  view_.m_CurChapter = c;
  view_.m_CurDifficulty = d;
  view_.m_CurSection = s;
  view_.SetSelChapter(c);
  view_.IsSendChangeTime = true;
  view_.SetSelDiff(d);
  const std::string war = view_.ComboLevelInfo();
  if (view_.m_CurIdlePonit) {
    (*view_.m_CurIdlePonit)[CurIdlePonit::Chapter] = Value(host::NumberText(c));
    (*view_.m_CurIdlePonit)[CurIdlePonit::WarID] = Value(war);
  }
  Chosen();
  RefreshSelDiff();
  ShowBtnState();
  RefreshIconChild();
  RefreshProduce();
  auto& save = rt_.Get<GameSaveManager>();
  const auto stored = save.ReadMaxIdleSection();
  const std::string t = stored ? Trim(*stored) : std::string();
  // The saved stage only ever rises. The ids are compared as numbers, since as text "10" would
  // sort before "9"; an empty store takes the first stage reached.
  if (t.empty() || ReadNumber(war) > ReadNumber(t)) save.SaveMaxIdleSection(Value(war));
  if (auto* sp = HostRef().scene.Get<host::Sprite>(HostRef().scene.FindChild(view_.Btn_StartBattle, "Background")))
    sp->spriteName = std::string(kBossWaiting);
}

void GameIdleCtrl::EnterChapter(int64_t k) {
  view_.TimeCount = 0;
  // Stage 1 of difficulty 1 of chapter k, with every effect of the step.
  MoveToStage(k, 1, 1);
}

// ---------------------------------------------------------------- difficulty chooser

void GameIdleCtrl::OpenDiffChooser() {
  auto& scene = HostRef().scene;
  if (view_.DiffInfoTemplate.IsNull() || view_.SelectDiffTemplate.IsNull() || !view_.m_ChapterInfo) return;
  // A second tap on the button replaces the open chooser instead of stacking another on it.
  scene.Destroy(view_.DiffInfoObj);
  view_.DiffInfoObj = scene.Clone(view_.DiffInfoTemplate, view_.Sp_SectionBg);
  scene.SetName(view_.DiffInfoObj, "DiffInfo");
  scene.SetActive(view_.DiffInfoObj, true);
  ListenClick(scene.FindChild(view_.DiffInfoObj, "Sp_DiffInfoBg"));
  host::ObjRef grid = scene.FindChild(view_.DiffInfoObj, "Grid_DiffInfo");
  const int64_t c = view_.GetSelCurChapter();
  auto num = rt_.Excel().GetExcel_Chapter(c, "DiffNum");
  // The chapter's number of difficulties is kept between 1 and Max_DiffNum; a missing or
  // unreadable cell counts as 1, so there is at least one button.
  const int64_t diffs = std::clamp<int64_t>(num ? host::ParseInt64(Trim(*num)).value_or(1) : 1, 1, Max_DiffNum);
  for (int64_t i = 1; i <= diffs; ++i) {
    host::ObjRef b = scene.Clone(view_.SelectDiffTemplate, grid);
    scene.SetName(b, std::string(kDiffPrefix) + host::NumberText(i));
    scene.SetActive(b, true);
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(b, "Sp_Star")))
      s->spriteName = CurDiffIsOpen(*view_.m_ChapterInfo, c, i) ? "Common_Star_2" : "Common_Star_0";
    SetLabel(scene.FindChild(b, "Lbl_Diff"), Bold(StrDefin::TabText(StrDefin::STR_DIFF_TAB, i)));
    ListenClick(b);
  }
  scene.Reposition(grid);
}

// Changes only what is browsed. The farmed difficulty stays as it is until the player taps a stage
// icon, which SelectStage then reads together with this value.
void GameIdleCtrl::SelectDiff(int64_t d) {
  auto& scene = HostRef().scene;
  SetLabel(scene.FindChild(view_.Btn_SelDiff, "Label"), Bold(StrDefin::TabText(StrDefin::STR_DIFF_TAB, d)));
  view_.SetSelDiff(d);
  ReSelIcon();
  RefreshIconChild();
  scene.Destroy(view_.DiffInfoObj);
  view_.DiffInfoObj = {};
}

// ---------------------------------------------------------------- claim

void GameIdleCtrl::ClaimDrops() {
  // Opens the result window for the waiting drops after three checks: the function is unlocked, no
  // stage change is unsettled, and the backpack has room. Nothing is claimed in this method
  // itself.
  auto& ui = rt_.Get<SceneUIManager>();
  GameDataManager& data = rt_.Data();
  const Value level = data.GetOpenLevelByType(OpenFuncType::GetIdleReward);
  // A level other than 0 is the one the player still has to reach, and it is put into the message.
  if (level.num() != 0) {
    ui.ShowMsgFormatInfo(StrDefin::MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN, {GameDataManager::GetLevelStrInfo(level)});
    return;
  }
  data.PlayAudio("ui_button", view_.Sp_DropBg);
  if (view_.IsSendChangeTime || !view_.m_UserGameData) return;
  const auto* label = HostRef().scene.Get<host::Label>(view_.Lbl_DropNum);
  const std::string raw = label ? label->text : std::string();
  // The count is what the player sees: a label of "12/50" without its bold marks gives 12. With 88
  // items held and a limit of 100 the claim goes on, since exactly full is allowed; with 89 it
  // stops.
  const auto parts = FormatTab(StripBold(raw), '/');
  const double n = parts.empty() ? 0 : ReadNumber(parts[0]);
  const double units = static_cast<double>(data.GetIdlePackage().size());
  if (units + n > (*view_.m_UserGameData)[UserGameData::BackPackLimit].num()) {
    ui.ShowMsgInfo(StrDefin::MsgCode::BACK_PACK_FULL);
    return;
  }
  rt_.Get<CtrlManager>().Open(CtrlName::WndExploreResult);
  auto& window = rt_.Get<WndExploreResultPanel>();
  window.SetWarID(view_.ComboLevelInfo());
  window.SetExploreNum(raw);
}

void GameIdleCtrl::SetIdleBg() {
  // The background follows the chapter of the idle point, while LoadMonsterList follows the
  // browsed chapter.
  if (view_.m_CurIdlePonit) scenery_->SetIdleBg((*view_.m_CurIdlePonit)[CurIdlePonit::Chapter].i64());
}

void GameIdleCtrl::RefreshMonster() {
  if (!obj_.IsNull()) scenery_->RefreshMonster();
}
void GameIdleCtrl::LoadMonsterList() {
  if (!obj_.IsNull()) scenery_->LoadMonsterList(view_.GetSelCurChapter());
}
void GameIdleCtrl::ClearMonsterBundleTab() { scenery_->ClearMonsterBundleTab(); }

void GameIdleCtrl::ShowDropItem(const std::vector<RewardEntry>& items) { rt_.Get<SceneUIManager>().ShowGetReward(items); }

void GameIdleCtrl::ShowArmyNumLimitUp(int limit) {
  rt_.Get<SceneUIManager>().ShowMessageBox("额外收获",
                                           FormatText("可上阵伙伴数量提升至[ff0000]%s[-]", {host::NumberText(limit)}));
}

// ---------------------------------------------------------------- clicks

void GameIdleCtrl::OnClick(host::ObjRef widget) {
  // Widgets are told apart by name. The fixed names are tried first, then the two numbered
  // families, whose number is passed on to the handler.
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  if (name == "Btn_Package") {
    ctrls.Open(CtrlName::WndPackage);
  } else if (name == "Btn_Strengthen") {
    ctrls.Open(CtrlName::Strengthen);
  } else if (name == "Btn_SelLevel") {
    ctrls.Open(CtrlName::SelLevel);
    rt_.Get<SelLevelPanel>().SetCurSelChapter(view_.m_CurChapter);
  } else if (name == "Btn_StartBattle") {
    // Set before the call, because SendChangeTimer opens the tips within that same call when there
    // is no change to send.
    view_.IsGotoBattle = true;
    SendChangeTimer();
  } else if (name == "Btn_NextSection") {
    IsGotoNextChapter();
  } else if (name == "Btn_Details") {
    ctrls.Open(CtrlName::WndBestDrop);
    auto& best = rt_.Get<WndBestDropPanel>();
    best.SetCurChapter(view_.GetSelCurChapter());
    best.SetCurDiff(view_.GetSelCurDiff());
  } else if (name == "Btn_SelDiff") {
    OpenDiffChooser();
  } else if (name == "Sp_DropBg") {
    ClaimDrops();
  } else if (name == "Sp_DiffInfoBg") {
    scene.Destroy(view_.DiffInfoObj);
    view_.DiffInfoObj = {};
  } else if (auto d = SuffixNumber(name, kDiffPrefix)) {
    SelectDiff(*d);
  } else if (auto n = SuffixNumber(name, kIconPrefix)) {
    SelectStage(*n);
  }
}

}  // namespace game
