/*
 * Runs the tower climbing screen: it draws the floor, the stamina and a row of event cards, counts
 * their clocks, and turns clicks into explore, reset, soul and battle actions. The state lives in
 * the view (the TowerInfo record, the current stamina, the selected floor and the clocks), and the
 * drawing methods read it from there, so a change takes effect by writing the field first and
 * redrawing after. Requests capture the values they were sent with; their replies pass through
 * ReplyOk before they touch that state. OnCreate must find the card template before InitPanel
 * clones it, and Close stops the timers and routines and withdraws the battle hooks. The battle
 * side reads and writes the same record through the small accessors at the end.
 */
#include "Controller/TowerMainCtrl.h"

#include <algorithm>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/ChannelManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/TowerRules.h"
#include "Logic/TowerWindows.h"
#include "View/BattlePanel.h"
#include "View/SelFloorPanel.h"
#include "View/TowerMainPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// The number after this prefix is what OnClick parses and hands to SendEvent as the event kind, so
// the card names are part of the click handling and not just labels.
constexpr std::string_view kCardPrefix = "Sp_CardEvent_";
constexpr std::string_view kQuality = "Common_Quality_";
constexpr std::string_view kFullVitColour = "ADE045";
constexpr std::string_view kFiendCostColour = "ff7e00";
// Distance in local y between the strip's resting place at 0 and its hidden places: PlayStrip
// comes in from -687 and leaves towards +687.
constexpr double kStripY = 687;

std::string TextOf(std::optional<std::string_view> v) { return v ? std::string(*v) : std::string(); }
// An absent table cell reads as 0, so callers that divide by the result or compare with it have to
// allow for 0.
int64_t NumOf(std::optional<std::string_view> v) { return v ? host::ToInt64(*v) : 0; }

// Qualities outside 1 to 5 are pulled to the nearest end: 0, which is also what a missing table
// cell may give, uses frame 1, and 7 uses frame 5.
std::string QualityFrame(int64_t q) { return std::string(kQuality) + host::NumberText(std::clamp<int64_t>(q, 1, 5)); }

}  // namespace

TowerMainCtrl::TowerMainCtrl(Runtime& rt) : ScreenController(rt, "TowerMain"), view_(rt.Get<TowerMainPanel>()) {}

void TowerMainCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kClear);
  Keep(obj);
  auto& sched = HostRef().scheduler;
  // The old timer and ticker are stopped before they are replaced. Otherwise a second OnCreate
  // without a Close between would leave two sets running, and the stamina and event clocks would
  // advance twice per tick.
  timer_.Stop();
  timer_ = sched.CreateTimer(1.0, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  ticker_.Stop();
  ticker_ = sched.CreateTicker(1, [this] { FrameUpdate(); }, this);
  ticker_.Start();
  // From here on the battle code reaches this screen's climb through the hooks; Close takes the
  // registration back.
  rt_.Get<BattleHooks>().SetTower(this);
  InitAssetBundle();
  InitEventListener();
}

void TowerMainCtrl::InitAssetBundle() {
  auto& h = HostRef();
  // Takes the two hidden templates from the panel. A missing one is only logged here; BuildCards
  // and AddStripRow then return early, so the screen works without cards or without gain rows.
  if (auto pb = host::PanelBehaviour::Of(h.scene, obj_)) {
    view_.Sp_CardEvent = pb->GetGameObject("Sp_CardEvent");
    view_.Sp_ExploreInfoBg = pb->GetGameObject("Sp_ExploreInfoBg");
  }
  if (view_.Sp_CardEvent.IsNull()) h.log.Error("data/panels/TowerMain.json: no card template \"Sp_CardEvent\"");
  if (view_.Sp_ExploreInfoBg.IsNull())
    h.log.Error("data/panels/TowerMain.json: no gain row template \"Sp_ExploreInfoBg\"");
}

void TowerMainCtrl::InitEventListener() {
  for (host::ObjRef w : {view_.Sp_CurTowerFloorBg, view_.Btn_BuyBeastEater, view_.Btn_BuyVit, view_.Btn_Explore,
                         view_.Btn_Reset, view_.Btn_TowerBackage, view_.Toggle_IsTen, view_.Btn_Auto,
                         view_.Btn_BuyClimbTowerVoucher})
    ListenClick(w);
}

void TowerMainCtrl::Close() {
  // Stops the routines that StartRoutine registered under this owner, so that a warning or gain
  // strip does not go on writing to widgets of a closed screen.
  HostRef().scheduler.StopOwner(this);
  timer_.Stop();
  ticker_.Stop();
  // The shake goes back to its starting values, because a leftover offset would be subtracted from
  // the stamina widget's position on the next screen.
  shakeOn_ = false;
  shakeSteps_ = 6;
  shakeOffset_ = {};
  stripRows_.clear();
  auto& hooks = rt_.Get<BattleHooks>();
  // The hooks are cleared only while they still point here; if another tower controller has
  // registered since, its registration stays.
  if (&hooks.Tower() == this) hooks.SetTower(nullptr);
}

// ---------------------------------------------------------------- drawing

void TowerMainCtrl::InitPanel() {
  // The cards have to exist before RefreshEvent, as the refresh methods look them up through Card
  // and return quietly when there is none.
  BuildCards();
  ShowCurFloor();
  ShowBeastEater();
  ShowClimbTowerVoucher();
  ShowVitInfo();
  ShowTowerProgress();
  RefreshEvent();
}

void TowerMainCtrl::BuildCards() {
  auto& scene = HostRef().scene;
  if (view_.Sp_CardEvent.IsNull() || view_.Grid_EventList.IsNull()) return;
  // Positions run from 1 to MaxEventNum, and index i of the table holds position i. A card left
  // from an earlier call is destroyed first, so calling this again replaces the cards instead of
  // adding a second row.
  for (int i = 1; i <= MaxEventNum; ++i) {
    if (!view_.SpCardEventObjTab[i].IsNull()) scene.Destroy(view_.SpCardEventObjTab[i]);
    host::ObjRef card = scene.Clone(view_.Sp_CardEvent, view_.Grid_EventList);
    scene.SetName(card, std::string(kCardPrefix) + host::NumberText(i));
    view_.SpCardEventObjTab[i] = card;
    ListenClick(card);
    // A new card takes no clicks until FaceUp turns it over; before that it has no event behind
    // it.
    if (auto* c = scene.Get<host::Collider>(card)) c->enabled = false;
  }
  scene.Reposition(view_.Grid_EventList);
}

host::ObjRef TowerMainCtrl::Card(int position) const {
  // Gives a null reference for a position out of range and for a card whose object has been
  // destroyed, so callers need just one IsNull test before they draw.
  if (position < 1 || position > MaxEventNum) return {};
  host::ObjRef c = view_.SpCardEventObjTab[position];
  return HostRef().scene.IsAlive(c) ? c : host::ObjRef{};
}

void TowerMainCtrl::BaseLook(host::ObjRef card, int kind, bool level, bool monster, bool item) {
  auto& scene = HostRef().scene;
  // Puts a card into a known starting look, with the time and the star hidden. The refresh methods
  // call it first and then switch on what their event needs; called afterwards it would wipe the
  // icon frame and the time they had set. A kind without an entry gets quality frame 1.
  const auto* entry = FuncScript::TowerEventInfoOf(kind);
  if (auto* s = scene.Get<host::Sprite>(scene.FindChild(card, "Sp_EventIconBg")))
    s->spriteName = std::string(kQuality) + host::NumberText(entry ? entry->quality : 1);
  host::ObjRef timeBg = scene.FindChild(card, "Sp_EventTimeBg");
  scene.SetActive(timeBg, false);
  if (auto* l = scene.Get<host::Label>(scene.FindChild(timeBg, "Lbl_Time"))) l->text = Bold("0:00");
  scene.SetActive(scene.FindChild(card, "Sp_EventIconBg/Sp_Star"), false);
  scene.SetActive(scene.FindChild(card, "Sp_EventIconBg/Sp_LevelBg"), level);
  scene.SetActive(scene.FindChild(card, "Sp_EventIconBg/Sp_LevelBg/Lbl_Level"), level);
  scene.SetActive(scene.FindChild(card, "Sp_EventIconBg/Sp_MonsterIcon"), monster);
  scene.SetActive(scene.FindChild(card, "Sp_EventIconBg/Sp_ItemIcon"), item);
}

void TowerMainCtrl::FaceUp(host::ObjRef card, bool up) {
  auto& scene = HostRef().scene;
  // Turning a card up hides its back and makes it clickable but leaves the texts to the caller.
  // Turning it down also clears the name and count, so an old event does not show up again later.
  scene.SetActive(scene.FindChild(card, "Sp_CardBack"), !up);
  if (auto* c = scene.Get<host::Collider>(card)) c->enabled = up;
  if (up) return;
  if (auto* l = scene.Get<host::Label>(scene.FindChild(card, "Lbl_EventName"))) l->text = Bold("");
  if (auto* l = scene.Get<host::Label>(scene.FindChild(card, "Lbl_NumText/Lbl_Num"))) l->text = Bold("0");
}

namespace {
void SetText(host::SceneGraph& scene, host::ObjRef w, const std::string& text) {
  if (auto* l = scene.Get<host::Label>(w)) l->text = text;
}
void SetSprite(host::SceneGraph& scene, host::ObjRef w, const std::string& name) {
  if (auto* s = scene.Get<host::Sprite>(w)) s->spriteName = name;
}
}  // namespace

void TowerMainCtrl::ShowCurFloor() {
  SetText(HostRef().scene, view_.Lbl_CurTowerFloor, Bold(host::NumberText(view_.CurSelFloor) + "F"));
}

void TowerMainCtrl::ShowTowerProgress() {
  auto& h = HostRef();
  const int64_t a = view_.Field(TowerInfo::achieveFloor);
  // The ceiling is that of the selected floor, while the progress field belongs to the highest
  // floor achieved. The two are therefore compared only when both floors are the same.
  const int64_t n = NumOf(rt_.Excel().GetExcel_Tower_Climb(view_.CurSelFloor, "Ceiling"));
  int64_t p = 0;
  auto button = [&](std::string_view sprite, std::string_view text) {
    SetSprite(h.scene, view_.Btn_Explore, std::string(sprite));
    SetSprite(h.scene, view_.Btn_Explore_Background, std::string(sprite));
    SetText(h.scene, view_.Btn_Explore_Label, Bold(text));
  };
  if (view_.CurSelFloor == a) {
    p = view_.Field(TowerInfo::progress);
    // The button offers the floor challenge once the progress has reached the ceiling: with a
    // ceiling of 10, a progress of 9 still shows exploring and 10 shows the challenge. OnClick
    // makes the same comparison, so the two must change together or the button will do something
    // other than it says.
    if (n <= p) button("Common_Btn_9", "楼层挑战");
    else button("Common_Btn_2", "探索");
  } else if (view_.CurSelFloor < a) {
    // A floor below the achieved one counts as finished: the bar is full, its label says so
    // instead of giving numbers, and the button still allows exploring.
    p = n;
    button("Common_Btn_2", "探索");
  } else {
    h.log.Error("不可能探索还未到达的层数");
  }
  // Progress past the ceiling is cut to it, so 12 of 10 shows as 10/10. The slider gets a
  // fraction, such as 3 of 12 giving 0.25, and a ceiling of 0 gives an empty bar instead of a
  // division by zero.
  if (p > n) p = n;
  if (auto* s = h.scene.Get<host::Slider>(view_.ProBar_Explore)) s->Set(n > 0 ? static_cast<double>(p) / n : 0);
  SetText(h.scene, view_.ProBar_Label,
          Bold(view_.CurSelFloor < a ? std::string("本层探索完成（点击楼层按钮切换）")
                                     : host::NumberText(p) + "/" + host::NumberText(n)));
}

void TowerMainCtrl::ShowVitInfo() {
  // At or above the limit the whole text is coloured; below it just the "/limit" part is. So 120
  // of 100 is coloured throughout, while 30 of 100 keeps the 30 plain. Without user data the limit
  // is 0.
  const int64_t limit = view_.m_UserGameData ? (*view_.m_UserGameData)[UserGameData::VitLimit].i64() : 0;
  const std::string cur = host::NumberText(view_.CurVit);
  const std::string rest = "/" + host::NumberText(limit);
  SetText(HostRef().scene, view_.Lbl_VitNum,
          Bold(limit <= view_.CurVit ? TextColor(cur + rest, kFullVitColour) : cur + TextColor(rest, kFullVitColour)));
}

void TowerMainCtrl::ShowBeastEater() {
  SetText(HostRef().scene, view_.Lbl_BeastEaterNum, Bold(host::NumberText(view_.Field(TowerInfo::soulSpeeder))));
}

void TowerMainCtrl::ShowClimbTowerVoucher() {
  SetText(HostRef().scene, view_.Lbl_ClimbTowerVoucherNum,
          Bold(host::NumberText(view_.Field(TowerInfo::ClimbTowerVoucher))));
}

void TowerMainCtrl::RefreshEvent() {
  RefreshFiendEvent();
  // The soul kinds are consecutive numbers, so the loop covers them by range; a kind placed
  // between these two constants is drawn here as well.
  for (int k = TowerCard::REDSOULEVENT; k <= TowerCard::TITANSOULEVENT; ++k) RefreshSoulEvent(k);
  RefreshDevilEvent();
}

void TowerMainCtrl::RefreshFiendEvent() {
  auto& scene = HostRef().scene;
  host::ObjRef card = Card(TowerCard::FIENDEVENT);
  if (card.IsNull()) return;
  const auto* entry = FuncScript::TowerEventInfoOf(TowerCard::FIENDEVENT);
  BaseLook(card, TowerCard::FIENDEVENT, true, true, false);
  SetSprite(scene, scene.FindChild(card, "Sp_EventIconBg"), QualityFrame(entry->quality));
  SetSprite(scene, scene.FindChild(card, "Sp_EventIconBg/Sp_MonsterIcon"), std::string(entry->icon));
  // The fiend count decides the card's side: 0 turns it face down and hides the stamina rule,
  // another count fills in the texts and turns it up.
  const int64_t n = view_.Field(TowerInfo::fiendNum);
  const int64_t v = view_.Field(TowerInfo::fiendLv);
  host::ObjRef level = scene.FindChild(card, "Sp_EventIconBg/Sp_LevelBg/Lbl_Level");
  if (n != 0) {
    SetText(scene, scene.FindChild(card, "Lbl_EventName"), Bold(entry->eventName));
    SetText(scene, level, Bold("LV" + host::NumberText(v)));
    SetText(scene, scene.FindChild(card, "Lbl_NumText/Lbl_Num"), Bold(host::NumberText(n)));
    host::ObjRef timeBg = scene.FindChild(card, "Sp_EventTimeBg");
    scene.SetActive(timeBg, true);
    // The fiend has no clock, so its time label shows the extra stamina instead: with 3 fiends
    // waiting it reads +3. TimerUpdate leaves this label alone.
    SetText(scene, scene.FindChild(timeBg, "Lbl_Time"),
            Bold(TextColor("消耗体力+" + host::NumberText(n), kFiendCostColour)));
    scene.SetActive(view_.Lbl_VitRule, true);
    FaceUp(card, true);
  } else {
    SetText(scene, level, Bold(""));
    scene.SetActive(view_.Lbl_VitRule, false);
    FaceUp(card, false);
  }
}

void TowerMainCtrl::RefreshDevilEvent() {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  // The report goes out before the card is looked up, so it is sent on each refresh, even when
  // there is no card to draw.
  Analytics("刷新恶魔挑战",
            {HostRef().game.GetServerTime().Text(), host::NumberText(view_.Field(TowerInfo::achieveFloor)),
             host::NumberText(rt_.Data().GetAllBattlePower()), rt_.Data().GetValue(GameAttributeName::UserName).text()},
            2);
  // The devil event sits on the last card whichever of its two kinds is running, so it is found by
  // position and not by kind.
  host::ObjRef card = Card(MaxEventNum);
  if (card.IsNull()) return;
  const int64_t e = view_.Field(TowerInfo::eventID);
  int kind = TowerCard::DEVILDEKARONEVENT, tag = 0;
  std::string monster;
  // A challenge names a battle row, and the first monster of its ';'-separated line-up gives the
  // portrait: "12;15;9" shows monster 12. For a contract the event ID is itself the monster's ID.
  if (IsDevilChallenge(e)) {
    tag = TowerCard::DEVILDEKARONEVENT;
    const auto lineUp = FormatTab(TextOf(excel.GetExcel_Tower_Battle(e, "Position")), ';');
    if (!lineUp.empty()) monster = lineUp.front();
  } else if (IsDevilContract(e)) {
    kind = tag = TowerCard::DEVILDEXCHANGEEVENT;
    monster = host::NumberText(e);
  }
  // The card is renamed after the running kind, since its position says nothing about it; OnClick
  // reads the kind back from this name. With neither kind running the number is 0.
  scene.SetName(card, std::string(kCardPrefix) + host::NumberText(tag));
  BaseLook(card, kind, false, true, false);
  if (e > 0) {
    const auto* entry = FuncScript::TowerEventInfoOf(kind);
    SetSprite(scene, scene.FindChild(card, "Sp_EventIconBg"),
              QualityFrame(Value(TextOf(excel.GetExcel_role(monster, "Quality"))).i64()));
    SetSprite(scene, scene.FindChild(card, "Sp_EventIconBg/Sp_MonsterIcon"),
              TextOf(excel.GetExcel_role(monster, "MonsterIcon")));
    scene.SetActive(scene.FindChild(card, "Sp_EventIconBg/Sp_Star"),
                    Value(TextOf(excel.GetExcel_role(monster, "MonsterFlash"))).NumEquals(Value(1)));
    SetText(scene, scene.FindChild(card, "Lbl_EventName"), Bold(entry->eventName));
    SetText(scene, scene.FindChild(card, "Lbl_NumText/Lbl_Num"), Bold("1"));
    host::ObjRef timeBg = scene.FindChild(card, "Sp_EventTimeBg");
    scene.SetActive(timeBg, true);
    // Writes the time left at once, so the card does not show the 0:00 from BaseLook until the
    // next tick. TimerUpdate keeps the label current after that.
    SetText(scene, scene.FindChild(timeBg, "Lbl_Time"), Bold(GetSecondToMinute(EVENTENDTIME - view_.EventTime)));
    FaceUp(card, true);
  } else {
    FaceUp(card, false);
  }
}

void TowerMainCtrl::RefreshSoulEvent(int kind) {
  auto& scene = HostRef().scene;
  host::ObjRef card = Card(kind);
  const auto* entry = FuncScript::TowerEventInfoOf(kind);
  // For soul cards the kind is also the card's position. Kinds that have no soul field or no table
  // entry are left untouched.
  if (card.IsNull() || !SoulField(kind) || !entry) return;
  BaseLook(card, kind, false, false, true);
  SetSprite(scene, scene.FindChild(card, "Sp_EventIconBg/Sp_ItemIcon"),
            TextOf(rt_.Excel().GetExcel_GameProp(entry->item, "ItemIcon")));
  SetText(scene, scene.FindChild(card, "Sp_EventIconBg/Sp_LevelBg/Lbl_Level"), Bold(""));
  // The number of souls left to collect decides the side: a card at 0 is turned down and loses its
  // click.
  const int64_t n = GetSoulNum(kind);
  if (n != 0) {
    SetText(scene, scene.FindChild(card, "Lbl_EventName"), Bold(entry->eventName));
    SetText(scene, scene.FindChild(card, "Lbl_NumText/Lbl_Num"), Bold(host::NumberText(n)));
    FaceUp(card, true);
    // The next tick writes the time left.
    if (IsSoulTime(kind)) scene.SetActive(scene.FindChild(card, "Sp_EventTimeBg"), true);
  } else {
    FaceUp(card, false);
  }
}

int64_t TowerMainCtrl::GetSoulNum(int kind) const {
  // A kind without a soul field counts as 0 souls.
  auto f = SoulField(kind);
  return f ? view_.Field(*f) : 0;
}

void TowerMainCtrl::SetSoulNum(int kind, int64_t delta) {
  // Adds to the stored count and does not replace it: SendTowerGetSoulOk passes -1, so 3 becomes
  // 2. The card is not redrawn here.
  if (auto f = SoulField(kind)) view_.SetField(*f, view_.Field(*f) + delta);
}

bool TowerMainCtrl::IsSoulTime(int kind) const {
  // True for the one soul that is being collected now, found by comparing the kind's item with the
  // collectSoul field.
  const auto* entry = FuncScript::TowerEventInfoOf(kind);
  return entry && SoulField(kind) && view_.Field(TowerInfo::collectSoul) == entry->item;
}

// ---------------------------------------------------------------- clocks

void TowerMainCtrl::TimerUpdate() {
  // One tick moves three independent clocks: stamina, devil event and soul collection. The soul
  // part returns early when it has nothing to do, so work added below it would be skipped on such
  // ticks.
  auto& scene = HostRef().scene;
  // Stamina.
  std::optional<int64_t> limit;
  // A missing limit is passed on as no value and not as 0, so StepStamina can tell an unknown
  // limit from a real one.
  if (view_.m_UserGameData && (*view_.m_UserGameData)[UserGameData::VitLimit].present())
    limit = (*view_.m_UserGameData)[UserGameData::VitLimit].i64();
  const StaminaTick vit = StepStamina(view_.CurVit, view_.VitTime, limit);
  view_.CurVit = vit.curVit;
  view_.VitTime = vit.vitTime;
  // The stamina figures are redrawn just on the ticks that gained some; the countdown label has
  // its own condition.
  if (vit.gained) ShowVitInfo();
  if (vit.shown) SetText(scene, view_.Lbl_Time, Bold(GetSecondToMinute(*vit.shown)));

  // Devil event.
  const int64_t e = view_.Field(TowerInfo::eventID);
  const EventTick ev = StepEvent(e, view_.EventTime);
  // The step's result is taken over only while an event runs; without one the stored event time
  // stays as it is.
  if (e > 0) {
    view_.EventTime = ev.eventTime;
    if (ev.expired) {
      // The event ID is cleared before the refresh because RefreshDevilEvent reads it: with 0
      // there it turns the card face down, with the old ID it would draw the expired event again.
      view_.SetField(TowerInfo::eventID, 0);
      RefreshDevilEvent();
    } else if (host::ObjRef card = Card(MaxEventNum); !card.IsNull()) {
      SetText(scene, scene.FindChild(card, "Sp_EventTimeBg/Lbl_Time"), Bold(GetSecondToMinute(*ev.shown)));
    }
  }

  // Soul collection.
  const int64_t s = view_.Field(TowerInfo::collectSoul);
  if (s == 0) return;
  // Stays empty when the table has no collection time for this soul, which StepSoul can tell apart
  // from a time of 0 minutes.
  std::optional<int64_t> minutes;
  if (auto m = rt_.Excel().GetExcel_Tower_Soul(s, "Collection")) minutes = NumOf(m);
  const SoulTick soul = StepSoul(s, view_.SoulTime, minutes);
  if (soul.soulTime == view_.SoulTime) return;  // not a soul of the cards
  if (const auto* entry = GetEventByItem(s); entry && soul.shown)
    if (host::ObjRef card = Card(entry->showPos); !card.IsNull())
      SetText(scene, scene.FindChild(card, "Sp_EventTimeBg/Lbl_Time"), Bold(GetSecondToMinute(*soul.shown)));
  view_.SoulTime = soul.soulTime;
}

// Just raises the flag; FrameUpdate does the moving. A call during a running shake does not
// restart its step count.
void TowerMainCtrl::ShakeTexBg() { shakeOn_ = true; }

void TowerMainCtrl::FrameUpdate() {
  if (!shakeOn_) return;
  auto& h = HostRef();
  // After a step two frames are skipped, so the widget moves on every third frame. The six steps
  // of a shake are then spread over 16 frames, counted from the first step to the last.
  if (shakeWait_ > 0) {
    --shakeWait_;
    return;
  }
  shakeWait_ = 2;
  auto pos = h.scene.LocalPosition(view_.Sp_Vit).value_or(host::Vec3{});
  // The offset of the step before is taken off first, so the random offsets do not add up. At x =
  // 13 with a last offset of 3 the base is 10, and the new offset is added to that.
  pos = {pos.x - shakeOffset_.x, pos.y - shakeOffset_.y, pos.z - shakeOffset_.z};
  const auto o = h.game.RandomSphere(6);
  shakeOffset_ = {o.x, o.y, o.z};
  h.scene.SetLocalPosition(view_.Sp_Vit, {pos.x + o.x, pos.y + o.y, pos.z + o.z});
  // The last step ends the shake, restores the counters for the next one and puts the widget at
  // the local origin, which is taken as its resting place.
  if (--shakeSteps_ <= 0) {
    shakeOn_ = false;
    shakeSteps_ = 6;
    shakeOffset_ = {};
    h.scene.SetLocalPosition(view_.Sp_Vit, {0, 0, 0});
  }
}

void TowerMainCtrl::StartRoutine(host::Routine r, const char* name) {
  // The routine belongs to this controller, so Close can stop it by owner. It also watches the
  // screen object of the moment it was started: the reference is copied because obj_ may later
  // point to a new screen, and the old routine must not live on because of that one.
  host::RoutineOptions o;
  o.owner = this;
  o.name = name;
  const host::ObjRef screen = obj_;
  o.alive = [this, screen] { return HostRef().scene.IsAlive(screen); };
  HostRef().scheduler.StartRoutine(std::move(r), o);
}

host::Routine TowerMainCtrl::ShowVitWarning() {
  auto& scene = HostRef().scene;
  scene.SetActive(view_.Sp_Warning, true);
  // An earlier warning may still have its tween on the widget; removing it first keeps two fades
  // from running together.
  scene.RemoveTween(view_.Sp_Warning, host::TweenKind::Alpha);
  if (auto* t = scene.AddTween(view_.Sp_Warning, host::TweenKind::Alpha)) {
    t->fromAlpha = 0;
    t->toAlpha = 1;
    t->duration = 0.4;
    t->style = host::TweenStyle::Loop;
  }
  // The tween loops, so it would blink on by itself. Waiting exactly its duration of 0.4 s lets
  // one fade through, after which the tween is removed and the warning hidden.
  co_await host::WaitSeconds{0.4};
  scene.RemoveTween(view_.Sp_Warning, host::TweenKind::Alpha);
  scene.SetActive(view_.Sp_Warning, false);
}

// ---------------------------------------------------------------- gain strip

void TowerMainCtrl::AddStripRow(const StripRow& row) {
  auto& scene = HostRef().scene;
  // Without the row template or the grid no row is made, and the strip plays empty.
  if (view_.Sp_ExploreInfoBg.IsNull() || view_.Grid_Explore.IsNull()) return;
  host::ObjRef r = scene.Clone(view_.Sp_ExploreInfoBg, view_.Grid_Explore);
  if (auto* s = scene.Get<host::Sprite>(scene.FindChild(r, "Sp_ItemIcon"))) {
    s->spriteName = row.icon;
    // Only rows that ask for it get the fixed 60 by 60 icon; ShowExploreInfo does so for the
    // experience row.
    if (row.sized) s->width = s->height = 60;
  }
  SetText(scene, scene.FindChild(r, "Lbl_ItemName"), Bold(row.name));
  SetText(scene, scene.FindChild(r, "Lbl_ItemNum"), Bold(row.num));
  // Remembered here so that PlayStrip can destroy the clones when the strip has left. The list is
  // shared by the item and the explore strips.
  stripRows_.push_back(r);
}

host::Routine TowerMainCtrl::PlayStrip() {
  auto& scene = HostRef().scene;
  // Plays the rows gathered so far, so AddStripRow has to come first. The strip slides in for 0.2
  // s, stays for 0.8 s and slides out for 0.2 s, 1.2 s in total; then the rows are destroyed and
  // the black box is hidden. A caller that awaits it continues after that.
  scene.SetActive(view_.Sp_BlackBox, true);
  scene.Reposition(view_.Grid_Explore);
  auto slide = [&](double fromY, double toY) {
    // Removes the slide before, so the grid follows one position tween at a time.
    scene.RemoveTween(view_.Grid_Explore, host::TweenKind::Position);
    if (auto* t = scene.AddTween(view_.Grid_Explore, host::TweenKind::Position)) {
      t->from = {0, fromY, 0};
      t->to = {0, toY, 0};
      t->duration = 0.2;
    }
  };
  slide(-kStripY, 0);
  co_await host::WaitSeconds{0.2};
  co_await host::WaitSeconds{0.8};
  slide(0, kStripY);
  co_await host::WaitSeconds{0.2};
  for (host::ObjRef r : stripRows_) scene.Destroy(r);
  stripRows_.clear();
  scene.SetActive(view_.Sp_BlackBox, false);
}

void TowerMainCtrl::ShowGetItem(int64_t itemId, int64_t count) {
  // Shows a gain and grants nothing: the caller has to add the item to the player's data itself,
  // as SendTowerGetSoulOk does.
  StartRoutine(ShowGetItemRoutine(itemId, count), "TowerMainCtrl.ShowGetItem");
}

host::Routine TowerMainCtrl::ShowGetItemRoutine(int64_t itemId, int64_t count) {
  const auto& excel = rt_.Excel();
  AddStripRow({TextOf(excel.GetExcel_GameProp(itemId, "ItemIcon")), TextOf(excel.GetExcel_GameProp(itemId, "ItemName")),
               "+" + host::NumberText(count)});
  co_await PlayStrip();
}

host::Routine TowerMainCtrl::ShowExploreInfo(int64_t event, int64_t firstId, int64_t firstNum, int64_t exp) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  int kind = 0;
  // The item found decides the kind when it belongs to a card; otherwise the event ID is tested
  // for the two devil kinds. If nothing matches, the kind stays 0.
  if (const auto* e = firstId ? GetEventByItem(firstId) : nullptr) kind = e->showPos;
  else if (IsDevilChallenge(event)) kind = TowerCard::DEVILDEKARONEVENT;
  else if (IsDevilContract(event)) kind = TowerCard::DEVILDEXCHANGEEVENT;
  scene.SetActive(view_.Sp_BlackBox, true);
  // This is where a single explore's stone is granted while the screen lives. SendTowerExploreOk
  // grants it only when the screen is gone and then returns before starting this routine, so the
  // stone is not given twice. The experience was already added there and is just shown here.
  if (IsTowerStone(firstId) && firstNum > 0) {
    // The stone is granted as counted in the reply (one row, its count).
    rt_.Data().SetGameItem(Value(firstId), Value(firstNum));
    rt_.Data().SendAnalytics(Value(firstId), Value(firstNum), "爬塔收益");
    AddStripRow({TextOf(excel.GetExcel_GameProp(firstId, "ItemIcon")),
                 TextOf(excel.GetExcel_GameProp(firstId, "ItemName")), "+" + host::NumberText(firstNum)});
  }
  if (exp > 0)
    AddStripRow({TextOf(excel.GetExcel_GameProp(Item_Experience, "ItemIcon")),
                 TextOf(excel.GetExcel_GameProp(Item_Experience, "ItemName")), "+" + host::NumberText(exp), true});
  co_await PlayStrip();
  // The window opens only when a devil event was already running before the reply and the reply
  // brings another one. That needs the record from before the explore, which SendTowerExploreOk
  // saves in PreTowerInfoTab. IsChange is set to tell this opening from one by a card click.
  if (view_.PreTowerInfoTab && (*view_.PreTowerInfoTab)[TowerInfo::eventID].i64() > 0 && event > 0) {
    OpenWindow(CtrlName::WndTowerEvent);
    if (auto* w = rt_.Get<TowerWindows>().EventWindow()) {
      w->SetEventID(event);
      w->SetEventType(kind);
      w->SetIsChange(true);
    }
  }
  scene.SetActive(view_.Sp_BlackBox, false);
}

// ---------------------------------------------------------------- controls

void TowerMainCtrl::OpenWindow(std::string_view screen) {
  auto& ctrls = rt_.Get<CtrlManager>();
  // A screen without a controller is logged and skipped. Callers that go on to fill the window
  // therefore test its pointer first.
  if (!ctrls.GetCtrl(screen)) {
    HostRef().log.Info("TowerMainCtrl: " + std::string(screen) + " is not registered; nothing opens");
    return;
  }
  ctrls.Open(screen);
}

void TowerMainCtrl::OnClick(host::ObjRef widget) {
  auto& h = HostRef();
  // Clicks are told apart by widget name, so renaming a widget in the panel cuts it off from its
  // action here.
  const std::string name = h.scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  auto sound = [&] { rt_.Get<AudioManager>().PlayAudio("ui_button", widget); };
  if (name == "Sp_CurTowerFloorBg") {
    OpenWindow(CtrlName::SelFloor);
    auto& picker = rt_.Get<SelFloorPanel>();
    picker.SetAchieveFloor(view_.Field(TowerInfo::achieveFloor));
    picker.SetCurSelFloor(view_.CurSelFloor);
  } else if (name == "Btn_BuyBeastEater") {
    sound();
    ui.ShowBuyItem(Item_SoulSpeeder, [this](const ExcelId& id, int64_t n) {
      BuySoulSpeederBack(host::ToInt64(id.Text()), n);
    });
  } else if (name == "Btn_BuyVit") {
    sound();
    // With at least one rice roll in stock the use window opens, otherwise the buy window.
    if (view_.m_UserGameData && (*view_.m_UserGameData)[UserGameData::RiceRoll].num() > 0)
      ui.ShowUseItem(RICEROLL_ID);
    else
      ui.ShowBuyItem(RICEROLL_ID);
  } else if (name == "Btn_Explore") {
    // A soul collection blocks exploring until the soul has been fetched, even when its time is
    // already up.
    if (view_.Field(TowerInfo::collectSoul) != 0) {
      ui.ShowMsgInfo(MsgCode::TOWER_STONE_INPROGRESS);
      return;
    }
    const int64_t a = view_.Field(TowerInfo::achieveFloor);
    const int64_t n = NumOf(rt_.Excel().GetExcel_Tower_Climb(a, "Ceiling"));
    // The challenge opens on the highest floor once its ceiling is met; that floor before the
    // ceiling, and the floors below it, send an explore. With achieved floor 5, ceiling 10 and
    // progress 10, selecting floor 5 starts the fight and floor 4 explores.
    if (view_.CurSelFloor == a && n <= view_.Field(TowerInfo::progress)) OpenBossFight();
    else if (view_.CurSelFloor <= a) SendTowerExplore();
    else h.log.Error("不可能探索还未到达的层数");
  } else if (name.rfind(kCardPrefix, 0) == 0) {
    // Reads the kind from the card's name: "Sp_CardEvent_3" gives 3.
    SendEvent(static_cast<int>(Value(name.substr(kCardPrefix.size())).i64()));
  } else if (name == "Btn_Reset") {
    // The reset is sent from the confirmation, because it wipes the climb and cannot be taken back
    // on this screen.
    ui.ShowMessageBox("重置魔塔", "点击确认进行重置魔塔，重置后魔王幻影及所有魂晶都将清零，并且楼层将会重置至1层。",
                      [this](const host::HostValue&) { SendTowerReset(); });
  } else if (name == "Btn_TowerBackage") {
    OpenWindow(CtrlName::WndPackage);
  } else if (name == "Toggle_IsTen") {
    // The flag is read by SendTowerExplore when the request is made, so switching it while an
    // explore is under way does not change that one.
    view_.IsTenClimbTower = !view_.IsTenClimbTower;
  } else if (name == "Btn_Auto") {
    OpenWindow(CtrlName::WndTowerAudio);
  } else if (name == "Btn_BuyClimbTowerVoucher") {
    sound();
    ui.ShowBuyItem(Item_TowerVoucher, [this](const ExcelId& id, int64_t n) {
      BuyTowerVoucherBack(host::ToInt64(id.Text()), n);
    });
  }
}

void TowerMainCtrl::BuySoulSpeederBack(int64_t itemId, int64_t amount) {
  // Follows a purchase: other items are ignored, and the bought amount is added to the local
  // record so the label is right without reloading the climb.
  if (itemId != Item_SoulSpeeder) return;
  view_.SetField(TowerInfo::soulSpeeder, view_.Field(TowerInfo::soulSpeeder) + amount);
  ShowBeastEater();
}

void TowerMainCtrl::BuyTowerVoucherBack(int64_t itemId, int64_t amount) {
  // Works as BuySoulSpeederBack does, on the voucher count that a ten-fold explore checks.
  if (itemId != Item_TowerVoucher) return;
  view_.SetField(TowerInfo::ClimbTowerVoucher, view_.Field(TowerInfo::ClimbTowerVoucher) + amount);
  ShowClimbTowerVoucher();
}

void TowerMainCtrl::SendEvent(int kind) {
  auto& ui = rt_.Get<SceneUIManager>();
  // A running collection locks the fiend and devil cards; the soul cards need a finer choice,
  // since the card being collected must still react.
  const bool collecting = view_.Field(TowerInfo::collectSoul) != 0;
  if (kind == TowerCard::FIENDEVENT) {
    if (collecting) {
      ui.ShowMsgInfo(MsgCode::TOWER_STONE_INPROGRESS);
      return;
    }
    ui.ShowMessageBox(FormatText("魔王幻影Lv%s", {host::NumberText(view_.Field(TowerInfo::fiendLv))}),
                      "点击确认开始挑战当前等级魔王幻影。", [this](const host::HostValue&) { MsgFiendFightBack(); });
  } else if (SoulField(kind)) {
    const auto* entry = FuncScript::TowerEventInfoOf(kind);
    const int64_t s = view_.Field(TowerInfo::collectSoul);
    const int64_t m = NumOf(rt_.Excel().GetExcel_Tower_Soul(entry->item, "Collection"));
    const int64_t c = NumOf(rt_.Excel().GetExcel_Tower_Soul(entry->item, "Cost"));
    // A click on the soul being collected either fetches it or offers to speed it up; the other
    // soul cards just report that a collection is running.
    if (s > 0 && s == entry->item) {
      // The table gives minutes and SoulTime counts seconds: for 30 minutes the soul is ready from
      // 1800 on, while at 1799 one second is left and the speed-up is offered. Type 2 fetches a
      // finished soul, type 1 pays speeders for one that is not.
      if (m * 60 - view_.SoulTime <= 0) {
        SendTowerGetSoul(2);
        return;
      }
      ui.ShowMessageBox("加速采集",
                        FormatText("点击确定使用[ff5500]%s[-]个招魂幡进行加速采集,加速后可以立即获取该灵魂。",
                                   {host::NumberText(c)}),
                        [this](const host::HostValue&) { SendTowerGetSoul(1); });
    } else if (s > 0) {
      ui.ShowMsgInfo(MsgCode::TOWER_STONE_INPROGRESS);
    } else {
      // The item is copied for the callback, which runs later, when the player confirms.
      const int64_t item = entry->item;
      ui.ShowMessageBox(
          "魂魄采集",
          FormatText("点击确定进行[ff5500]%s[-]采集,预计耗时[ff5500]%s[-]分钟。采集途中将无法进此界面其他任何操作。",
                     {std::string(entry->eventName), host::NumberText(m)}),
          [this, item](const host::HostValue&) { SendTowerMine(item); });
    }
  } else if (kind == TowerCard::DEVILDEKARONEVENT || kind == TowerCard::DEVILDEXCHANGEEVENT) {
    if (collecting) {
      ui.ShowMsgInfo(MsgCode::TOWER_STONE_INPROGRESS);
      return;
    }
    OpenWindow(CtrlName::WndTowerEvent);
    if (auto* w = rt_.Get<TowerWindows>().EventWindow()) {
      // The window gets the stored event and the kind from the card's name, with IsChange off, as
      // here the player opened it for the event already running.
      w->SetEventID(view_.Field(TowerInfo::eventID));
      w->SetEventType(kind);
      w->SetIsChange(false);
    }
  }
}

void TowerMainCtrl::MsgFiendFightBack() {
  // The battle screen is opened first and told afterwards which fight it is. It gets the fiend's
  // level besides the floor, which the boss fight does not need.
  rt_.Get<CtrlManager>().Open(CtrlName::Battle);
  auto& battle = rt_.Get<BattlePanel>();
  battle.SetBattleState(BattleStateType::TowerFiendFight);
  battle.SetCurSelFloor(view_.CurSelFloor);
  battle.SetFiendLv(view_.Field(TowerInfo::fiendLv));
}

void TowerMainCtrl::OpenBossFight() {
  rt_.Get<CtrlManager>().Open(CtrlName::Battle);
  auto& battle = rt_.Get<BattlePanel>();
  battle.SetBattleState(BattleStateType::TowerBossFight);
  battle.SetCurSelFloor(view_.CurSelFloor);
}

void TowerMainCtrl::Analytics(std::string_view event, std::vector<std::string> values, int keySet) {
  rt_.Get<ChannelManager>().SetEventDic(event, values, keySet);
}

bool TowerMainCtrl::ReplyOk(const BoundReply& r, std::string_view id, std::string_view callback) {
  auto& h = HostRef();
  // The common gate for replies: the ID must match, the body must be a JSON object and the result
  // must be the success code. Callers rely on this when they use r.Object() without testing it
  // again.
  if (r.Id() != id) {
    h.log.Warning(std::string(callback) + ": unexpected reply id \"" + std::string(r.Id()) + "\"");
    return false;
  }
  auto root = r.Object();
  if (!root) {
    h.log.Warning(std::string(callback) + ": reply is not a JSON object");
    return false;
  }
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result == NetConst::SERVER_SUCC) return true;
  // A refusal carries its message ID as the result, which is shown only while the screen is alive.
  // A missing result is refused without a message.
  if (!result.empty() && r.ScreenAlive()) rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(std::string_view(result)));
  return false;
}

// ---------------------------------------------------------------- exploring

bool TowerMainCtrl::SendTowerExplore() {
  auto& ui = rt_.Get<SceneUIManager>();
  const bool ten = view_.IsTenClimbTower;
  const int64_t f = view_.Field(TowerInfo::fiendNum);
  // The cost depends on the number of fiends waiting and on the ten-fold switch. Stamina equal to
  // the cost is enough; only a higher cost stops the request.
  if (ExploreCost(f, ten) > view_.CurVit) {
    ui.ShowMsgInfo(MsgCode::TOWER_VIT_NOT_ENOUGH);
    return false;
  }
  if (ten && view_.Field(TowerInfo::ClimbTowerVoucher) < 1) {
    ui.ShowMsgInfo(MsgCode::CLIMB_SPEEDER_NOT_ENOUGH);
    return false;
  }
  QueryBuilder q;
  q.Add("userID", rt_.Data().GetValue(GameAttributeName::UserID).text());
  // The selected floor is sent, which may be lower than the highest one achieved.
  q.Add("floor", host::NumberText(view_.CurSelFloor));
  if (ten) q.Add("num", "10");
  // The switch and the fiend count go along with the request, as both can change before the reply
  // arrives and the cost has to be charged as it was checked.
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_TowerExplore, q,
                                           {obj_, ButtonGuard("TowerMain.Btn_Explore", obj_)},
                                           [this, ten, f](const BoundReply& r) { SendTowerExploreOk(r, ten, f); });
}

void TowerMainCtrl::SendTowerExploreOk(const BoundReply& r, bool ten, int64_t fiendsBefore) {
  if (!ReplyOk(r, NetConst::TOWEREXPORE, "TowerMainCtrl.SendTowerExploreOk")) return;
  auto& h = HostRef();
  auto root = r.Object();
  auto text = [&](std::string_view key) { return h.json.GetJsonRootString(*root, key).value_or(""); };
  const int64_t event = Value(text("event")).i64();
  const std::string ids = text("id"), nums = text("num");
  const int64_t exp = Value(text("exp")).i64();
  // Experience is the player's, whatever became of the screen.
  auto& data = rt_.Data();
  // Added from the reply before the test for a living screen, so closing the screen early does not
  // lose the experience.
  if (auto g = data.UserData()) data.SetExperience(AddNumbers((*g)[UserGameData::Experience], Value(exp)));
  data.SendAnalytics(Value(Item_Experience), Value(exp), "探索获得");
  // IDs and counts are parallel ';' lists: "101;102" with "2;1" means two of 101 and one of 102.
  // Only the first pair is used here, and an empty list gives 0 for both.
  const auto idList = FormatTab(ids, ';');
  const auto numList = FormatTab(nums, ';');
  const int64_t firstId = idList.empty() ? 0 : Value(idList.front()).i64();
  const int64_t firstNum = numList.empty() ? 0 : Value(numList.front()).i64();
  if (!r.ScreenAlive()) {
    // The stone a single explore finds is the player's too.
    if (!ten && IsTowerStone(firstId) && firstNum > 0) {
      data.SetGameItem(Value(firstId), Value(firstNum));
      data.SendAnalytics(Value(firstId), Value(firstNum), "爬塔收益");
    }
    return;
  }
  // A real copy of the record is kept before the reply's climb takes its place; ShowExploreInfo
  // compares the two to see whether a devil event was replaced.
  view_.PreTowerInfoTab = view_.TowerInfoTab ? std::make_shared<TowerInfo>(*view_.TowerInfoTab) : nullptr;
  view_.TowerInfoTab = GetTowerInfo(text("climb"));
  const int64_t fiendsAfter = view_.Field(TowerInfo::fiendNum);
  RefreshEvent();
  // Charged with the fiend count from the time of sending. The record already holds the new count,
  // which would give another price than the one that was checked.
  view_.CurVit -= ExploreCost(fiendsBefore, ten);
  ShowVitInfo();
  // The warning plays when fiends were already raising the cost, or when exactly one is waiting
  // after the explore.
  if (fiendsBefore > 0 || fiendsAfter == 1) {
    ShakeTexBg();
    StartRoutine(ShowVitWarning(), "TowerMainCtrl.ShowVitWarning");
  }
  ShowTowerProgress();
  ShowClimbTowerVoucher();
  // A single explore shows its gain in the strip on this screen. A ten-fold one hands the full
  // lists to a result window, which opens only if this screen is still the current one.
  if (!ten) {
    StartRoutine(ShowExploreInfo(event, firstId, firstNum, exp), "TowerMainCtrl.ShowExploreInfo");
  } else if (r.ScreenCurrent()) {
    OpenWindow(CtrlName::WndTowerExplore);
    if (auto* w = rt_.Get<TowerWindows>().ExploreWindow()) {
      w->SetExp(exp);
      w->SetItemIDTab(ids);
      w->SetItemNumTab(nums);
      // The window gets the fiends added by this explore and not the total: 2 before and 5 after
      // gives 3.
      w->SetFiend(fiendsAfter - fiendsBefore);
      w->SetEvent(event);
    }
  }
  Analytics("爬塔探索",
            {host::NumberText(view_.Field(TowerInfo::fiendLv)), host::NumberText(event),
             host::NumberText(fiendsBefore + 1), data.GetValue(GameAttributeName::UserName).text()},
            1);
}

// ---------------------------------------------------------------- reset

bool TowerMainCtrl::SendTowerReset() {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // Nothing is reset yet: the local climb changes when the server's acceptance arrives.
  return rt_.Get<GameNetManager>().Request(NetConst::Server_FunName_TowerReset, {{"userID", uid}},
                                           {obj_, ButtonGuard("TowerMain.Btn_Reset", obj_)},
                                           [this](const BoundReply& r) { SendTowerResetOk(r); });
}

void TowerMainCtrl::SendTowerResetOk(const BoundReply& r) {
  // The climb the server reset is reloaded by a screen built anew.
  if (!ReplyOk(r, NetConst::TOWER_RESET, "TowerMainCtrl.SendTowerResetOk") || !r.ScreenAlive()) return;
  // Reported before ResetClimb, because the values sent are those the reset is about to overwrite.
  Analytics("重置楼层",
            {HostRef().game.GetServerTime().Text(), host::NumberText(view_.Field(TowerInfo::fiendLv)),
             host::NumberText(view_.Field(TowerInfo::fiendNum)), host::NumberText(rt_.Data().GetAllBattlePower()),
             host::NumberText(view_.Field(TowerInfo::achieveFloor)),
             rt_.Data().GetValue(GameAttributeName::UserName).text()},
            3);
  ResetClimb();
  RefreshEvent();
  ShowCurFloor();
  ShowTowerProgress();
}

void TowerMainCtrl::ResetClimb() {
  // The highest floor ever reached, the speeders, the vouchers and the
  // stamina stay; the climb itself starts over.
  for (size_t f : {TowerInfo::fiendLv, TowerInfo::currentFloor, TowerInfo::achieveFloor}) view_.SetField(f, 1);
  // The soul counts, the running collection and the devil event go to 0, so the RefreshEvent that
  // follows turns the cards face down.
  for (size_t f : {TowerInfo::fiendNum, TowerInfo::progress, TowerInfo::redSoul, TowerInfo::purpleSoul,
                   TowerInfo::greenSoul, TowerInfo::yellowSoul, TowerInfo::diamondSoul, TowerInfo::titanSoul,
                   TowerInfo::collectSoul, TowerInfo::collectStart, TowerInfo::eventID, TowerInfo::eventTimeStart})
    view_.SetField(f, 0);
  // The selection has to go back together with the achieved floor. If it stayed at 7 with the
  // achieved floor at 1, ShowTowerProgress would treat it as a floor not yet reached.
  view_.CurSelFloor = 1;
  view_.EventTime = 0;
}

// ---------------------------------------------------------------- souls

bool TowerMainCtrl::SendTowerMine(int64_t soulId) {
  // Marks which soul is waiting for an answer. SendTowerMineOk accepts a reply only while this
  // still matches the soul it was sent for.
  view_.CurSelSoulID = soulId;
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_TowerMine, {{"userID", uid}, {"soulID", host::NumberText(soulId)}},
      {obj_, ButtonGuard("TowerMain.Soul", obj_)}, [this, soulId](const BoundReply& r) { SendTowerMineOk(r, soulId); });
}

void TowerMainCtrl::SendTowerMineOk(const BoundReply& r, int64_t soulId) {
  if (!ReplyOk(r, NetConst::TOWER_MINE, "TowerMainCtrl.SendTowerMineOk") || !r.ScreenAlive()) return;
  // A repeated acceptance finds the collection already started: nothing to apply.
  if (view_.CurSelSoulID != soulId || view_.Field(TowerInfo::collectSoul) != 0) {
    HostRef().log.Warning("TowerMainCtrl.SendTowerMineOk: no mining of " + host::NumberText(soulId) +
                          " is pending; the reply is ignored");
    return;
  }
  const auto* entry = GetEventByItem(soulId);
  // The field is set before the redraw, because IsSoulTime reads it to decide whether the card
  // shows its clock. Clearing the pending ID makes a second reply fail the test above, and
  // SoulTime starts from 0 for the new collection.
  view_.SetField(TowerInfo::collectSoul, soulId);
  view_.CurSelSoulID = 0;
  view_.SoulTime = 0;
  if (entry) RefreshSoulEvent(entry->showPos);
}

bool TowerMainCtrl::SendTowerGetSoul(int type) {
  const int64_t s = view_.Field(TowerInfo::collectSoul);
  // Starts at 0, so that fetching a finished soul (type 2) costs no speeders when the reply is
  // applied.
  view_.UseSoulSpeederNum = 0;
  if (type == 1) {
    view_.UseSoulSpeederNum = NumOf(rt_.Excel().GetExcel_Tower_Soul(s, "Cost"));
    // Holding exactly the cost is enough: with a cost of 5, five speeders pass and four bring the
    // message.
    if (view_.Field(TowerInfo::soulSpeeder) < view_.UseSoulSpeederNum) {
      rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::SOULSPEEDER_NOT_ENOUGH);
      return false;
    }
  }
  // The soul and the price are fixed at sending time and travel with the callback, so the reply
  // does not depend on what the view holds by then.
  const int64_t speeders = view_.UseSoulSpeederNum;
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_TowerGetSoul, {{"userID", uid}, {"type", host::NumberText(type)}},
      {obj_, ButtonGuard("TowerMain.Soul", obj_)},
      [this, s, speeders](const BoundReply& r) { SendTowerGetSoulOk(r, s, speeders); });
}

void TowerMainCtrl::SendTowerGetSoulOk(const BoundReply& r, int64_t soulId, int64_t speeders) {
  if (!ReplyOk(r, NetConst::TOWER_GET_SOUL, "TowerMainCtrl.SendTowerGetSoulOk")) return;
  auto& data = rt_.Data();
  if (!r.ScreenAlive()) {
    // The soul is the player's even when the screen has gone.
    if (soulId != 0) {
      data.SetGameItem(Value(soulId), Value(1));
      data.SendAnalytics(Value(soulId), Value(1), "爬塔收益");
    }
    return;
  }
  // A repeated acceptance finds the soul already collected: nothing to grant twice.
  if (soulId == 0 || view_.Field(TowerInfo::collectSoul) != soulId) {
    HostRef().log.Warning("TowerMainCtrl.SendTowerGetSoulOk: no collection of " + host::NumberText(soulId) +
                          " is running; the reply is ignored");
    return;
  }
  // The speeders are taken off once the server has accepted; a refused request leaves the count as
  // it was.
  view_.SetField(TowerInfo::soulSpeeder, view_.Field(TowerInfo::soulSpeeder) - speeders);
  view_.UseSoulSpeederNum = 0;
  const auto* entry = GetEventByItem(soulId);
  data.SetGameItem(Value(soulId), Value(1));
  data.SendAnalytics(Value(soulId), Value(1), "爬塔收益");
  ShowGetItem(soulId, 1);
  // One soul fewer remains on its card: from 3 to 2 it stays face up, from 1 to 0 the redraw below
  // turns it down.
  if (entry) SetSoulNum(entry->showPos, -1);
  // The collection must be ended before RefreshSoulEvent, or the card would still show a running
  // clock. The zero also makes a repeated reply fail the test above, and it unlocks exploring and
  // the other cards.
  view_.SetField(TowerInfo::collectSoul, 0);
  view_.SetField(TowerInfo::collectStart, 0);
  view_.SoulTime = 0;
  if (entry) RefreshSoulEvent(entry->showPos);
  ShowBeastEater();
}

// ---------------------------------------------------------------- battle hooks

int64_t TowerMainCtrl::MaxFloor() const { return view_.Field(TowerInfo::maxFloor); }
// These accessors let the battle code work on the same record that the screen draws. The setters
// change the field and redraw nothing, so what is on screen stays old until a drawing method runs.
int64_t TowerMainCtrl::AchieveFloor() const { return view_.Field(TowerInfo::achieveFloor); }
int64_t TowerMainCtrl::Progress() const { return view_.Field(TowerInfo::progress); }
int64_t TowerMainCtrl::FiendLv() const { return view_.Field(TowerInfo::fiendLv); }
int64_t TowerMainCtrl::FiendNum() const { return view_.Field(TowerInfo::fiendNum); }
int64_t TowerMainCtrl::EventID() const { return view_.Field(TowerInfo::eventID); }
void TowerMainCtrl::SetMaxFloor(int64_t v) { view_.SetField(TowerInfo::maxFloor, v); }
void TowerMainCtrl::SetAchieveFloor(int64_t v) { view_.SetField(TowerInfo::achieveFloor, v); }
void TowerMainCtrl::SetProgress(int64_t v) { view_.SetField(TowerInfo::progress, v); }
void TowerMainCtrl::SetFiendLv(int64_t v) { view_.SetField(TowerInfo::fiendLv, v); }
void TowerMainCtrl::SetFiendNum(int64_t v) { view_.SetField(TowerInfo::fiendNum, v); }
void TowerMainCtrl::SetEventID(int64_t v) { view_.SetField(TowerInfo::eventID, v); }
// Unlike its neighbours this one writes the view's clock and not the record. It holds the time
// already passed, which RefreshDevilEvent subtracts from EVENTENDTIME.
void TowerMainCtrl::SetEventTime(int64_t v) { view_.EventTime = v; }

void TowerMainCtrl::ShowDropItem(const std::vector<RewardEntry>& items) { rt_.Get<SceneUIManager>().ShowGetReward(items); }

void TowerMainCtrl::ShowFloorDropItem(const std::vector<RewardEntry>& items) {
  // Offers the next floor from the reward window's callback, so the question does not come up on
  // top of the rewards.
  rt_.Get<SceneUIManager>().ShowGetReward(items, [this] { OpenNewFloor(); });
}

void TowerMainCtrl::OpenNewFloor() {
  // Shows the finished floor first. The selection moves up only when the player confirms;
  // otherwise the old floor stays selected.
  ShowTowerProgress();
  rt_.Get<SceneUIManager>().ShowMessageBox("楼层通关", "当前楼层通关成功！请选择是否进入下一层。",
                                           [this](const host::HostValue&) {
                                             // Expects the battle to have raised the achieved
                                             // floor through SetAchieveFloor before this. From
                                             // floor 4 the selection goes to 5, and
                                             // ShowTowerProgress can draw that only if 5 counts as
                                             // reached.
                                             ++view_.CurSelFloor;
                                             ShowCurFloor();
                                             ShowTowerProgress();
                                           });
}

}  // namespace game
