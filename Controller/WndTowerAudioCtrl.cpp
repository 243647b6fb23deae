/*
 * Runs the window where tower slots are dug: it draws a row for each slot from the records the
 * panel holds, reads the chosen floor and hours back from the row's widgets, and sends the start,
 * collect and unlock requests. The record's s steers drawing and input alike: "0" is free, "1" is
 * digging or waiting to be collected, "-1" is locked, and other values are drawn inert. BuildRows
 * has to run before the timer does anything; each tick then measures the time left against the
 * server clock. Replies change the record first and redraw the row only if the window still lives.
 */
#include "Controller/WndTowerAudioCtrl.h"

#include <algorithm>
#include <cmath>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/TowerMainCtrl.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/TowerMainPanel.h"
#include "View/WndTowerAudioPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

constexpr int64_t kMaxHours = 8;
// Indexed by whole hours, so an index must be clamped to 0..kMaxHours first. The steps are uneven
// (48, then 42, then 40), which is why the width is looked up and not multiplied out: 3 hours
// gives 130.
constexpr double kBarWidth[kMaxHours + 1] = {0, 48, 90, 130, 172, 215, 257, 300, 340};
constexpr std::string_view kRed = "ff0000";
constexpr std::string_view kCountdown = "挂机倒计时: ";
constexpr std::string_view kDigReason = "解锁挂机消耗";
const host::Color kLit{1, 1, 1, 1};
const host::Color kDim{0.45, 0.45, 0.45, 1};

// Pads to two digits and expects no negative value: 7 gives "07", 12 stays "12".
std::string Two(int64_t v) { return (v < 10 ? "0" : "") + host::NumberText(v); }

// hh:mm:ss of a span (negative spans show as zero).
std::string TimeText(int64_t millis) {
  // 3,725,900 ms is cut to 3725 s and reads "01:02:05". Hours are not wrapped at 24, so a longer
  // span simply shows a larger hour count.
  const int64_t s = std::max<int64_t>(0, millis) / 1000;
  return Two(s / 3600) + ":" + Two(s / 60 % 60) + ":" + Two(s % 60);
}

// Parses a record's end time, written as fourteen digits from year down to second:
// "20300102030405" is 2030-01-02 03:04:05. Other text gives nullopt, which RemainingMillis turns
// into a finished dig.
std::optional<host::DateTimeValue> EndTime(const std::string& t) {
  // No dig running reads as a fixed time long past.
  if (t == "0") return host::DateTimeValue::FromParts(2016, 3, 10, 18, 0, 0);
  // The length test keeps each substr below in range, and the digit test means stoi never meets
  // text it would throw on.
  if (t.size() != 14 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  auto part = [&](size_t at, size_t len) { return std::stoi(t.substr(at, len)); };
  return host::DateTimeValue::FromParts(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2), part(12, 2));
}

}  // namespace

WndTowerAudioCtrl::WndTowerAudioCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndTowerAudio)), view_(rt.Get<WndTowerAudioPanel>()) {
  // The handler captures this, so the registration must not outlive the controller; the destructor
  // removes it under the same name.
  rt.Host().methods.Register(std::string(kExitMethod), [this](const host::HostArgs&) { ExitWndPanel(); });
}

WndTowerAudioCtrl::~WndTowerAudioCtrl() {
  // The timer's callback captures this as well, so it is stopped before the object goes away.
  timer_.Stop();
  rt_.Host().methods.Unregister(std::string(kExitMethod));
}

void WndTowerAudioCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  // Forgets the slider pressed in an earlier opening, so a stray change event cannot redraw that
  // slot.
  active_ = 0;
  // The previous timer is stopped before its handle is overwritten, so opening the window again
  // does not leave two of them ticking. Ticks that come before BuildRows are dropped by
  // TimerUpdate.
  timer_.Stop();
  timer_ = HostRef().scheduler.CreateTimer(1.0, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  InitEventListener();
}

void WndTowerAudioCtrl::InitEventListener() { ListenClick(view_.Btn_Back); }

void WndTowerAudioCtrl::Close() {
  timer_.Stop();
  active_ = 0;
  auto& scene = HostRef().scene;
  // A tooltip is normally removed by the release in OnPress. One still showing at this point is
  // destroyed here, after checking that the scene has not already done so.
  if (!tooltip_.IsNull() && scene.IsAlive(tooltip_)) scene.Destroy(tooltip_);
  tooltip_ = {};
}

void WndTowerAudioCtrl::ExitWndPanel() {
  // Besides the back button, this can be reached by its registered name at a time when no window
  // is open, hence the test for a live object.
  if (!obj_.IsNull() && HostRef().scene.IsAlive(obj_)) rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
}

// ---------------------------------------------------------------- rows

host::ObjRef WndTowerAudioCtrl::W(size_t n, std::string_view path) const {
  // Slots count from 1 while the row array counts from 0. A bad slot number or a row not yet built
  // gives a null reference, and callers test the component they fetch from it before using it.
  if (n < 1 || n > WndTowerAudioPanel::kSlots) return {};
  host::ObjRef row = view_.Row(n);
  return row.IsNull() ? row : HostRef().scene.FindChild(row, path);
}

size_t WndTowerAudioCtrl::SlotOf(host::ObjRef widget) const {
  auto& scene = HostRef().scene;
  // Climbs from the widget through its parents; the nearest name with the row prefix decides, so
  // anything inside "Floors_3" gives 3. A number out of range, or no such parent, gives 0, which
  // the input handlers treat as not belonging to a slot.
  for (host::ObjRef o = widget; !o.IsNull(); o = scene.Parent(o)) {
    const std::string name = scene.GetName(o).value_or("");
    if (name.starts_with(kRowPrefix)) {
      const double n = ReadNumber(name.substr(kRowPrefix.size()));
      return n >= 1 && n <= WndTowerAudioPanel::kSlots ? static_cast<size_t>(n) : 0;
    }
  }
  return 0;
}

void WndTowerAudioCtrl::BuildRows() {
  auto& h = HostRef();
  auto& scene = h.scene;
  // Without a panel behaviour the template found earlier is kept; the next test decides whether
  // there is one to clone.
  if (auto pb = host::PanelBehaviour::Of(scene, obj_)) view_.Item_Tower = pb->GetGameObject("Item_Tower");
  if (view_.Item_Tower.IsNull() || view_.Grid_AutoList.IsNull()) {
    h.log.Error("data/panels/WndTowerAudio.json: no slot template \"Item_Tower\" or grid \"Grid_AutoList\"");
    return;
  }
  for (size_t n = 1; n <= WndTowerAudioPanel::kSlots; ++n) {
    host::ObjRef& row = view_.rows_[n - 1];
    // Rows from an earlier build are destroyed first, so building again replaces them and does not
    // add five more to the grid.
    if (!row.IsNull() && scene.IsAlive(row)) scene.Destroy(row);
    row = scene.Clone(view_.Item_Tower, view_.Grid_AutoList);
    if (row.IsNull()) continue;
    scene.SetName(row, std::string(kRowPrefix) + host::NumberText(static_cast<int64_t>(n)));
    // The floor button gets the slot number in its name. The click listener below, Lock and
    // OnClick all look for the suffixed name, so this rename has to come before them.
    scene.SetName(scene.FindChild(row, "ClimT/SelectFloor"), "SelectFloor_" + host::NumberText(static_cast<int64_t>(n)));
    scene.SetActive(scene.FindChild(row, "ClimT/Panel_Down"), false);
    for (const char* w : {"Btn_TowerBackage", "Locked/Btn_UnLocked", "ProBar_Explore",
                          "ClimT/Panel_Down/Selet_Fr/FL_1", "ClimT/Panel_Down/Selet_Fr/FL_2",
                          "ClimT/Panel_Down/Selet_Fr/FL_3", "ClimT/Panel_Down/Selet_Fr/FL_4"})
      ListenClick(scene.FindChild(row, w));
    ListenClick(scene.FindChild(row, "ClimT/SelectFloor_" + host::NumberText(static_cast<int64_t>(n))));
    for (const char* w : {"ProBar_Explore", "ProBar_Explore/Thumb", "GItem_1", "GItem_2", "GItem_3"})
      ListenPress(scene.FindChild(row, w));
    // Moves made by SetSlider raise setting_ and are ignored here; otherwise drawing a row could
    // run the player's change handler for whichever slot is active.
    if (auto* s = scene.Get<host::Slider>(scene.FindChild(row, "ProBar_Explore")))
      s->onChange.push_back([this](double) {
        if (!setting_) OnValueChange();
      });
  }
  // From here on the timer and the reply handlers are allowed to touch the rows.
  view_.Drawn = true;
  for (size_t n = 1; n <= WndTowerAudioPanel::kSlots; ++n) DrawRow(n);
  scene.Reposition(view_.Grid_AutoList);
}

// Brings a whole row in line with its record. It can be called again after each change of state,
// since each branch sets the colliders, the overlay and its children anew.
void WndTowerAudioCtrl::DrawRow(size_t n) {
  const TowerDigSlot& slot = view_.Slot(n);
  auto& scene = HostRef().scene;
  if (slot.s == "0") {
    // A free slot starts from floor 1 and one hour, the smallest dig that can be sent.
    FreeLook(n, 1, 1);
  } else if (slot.s == "1") {
    const int64_t f = Value(slot.f).i64(), d = std::clamp<int64_t>(Value(slot.d).i64(), 0, kMaxHours);
    DrawFloorInfo(n, f);
    SetSlider(n, d);
    const int64_t left = RemainingMillis(n);
    if (left > 0) {
      // CostRedraw enables the button and hides the overlay, so the lock and the countdown overlay
      // must be set after it or they would be undone.
      CostRedraw(n, d, TimeText(left));
      Lock(n, true);
      SetCaption(n, kCollect);
      ShowOverlay(n, true, true, false);
      SetTimeTexts(n, left);
    } else {
      FinishedLook(n);
    }
  } else if (slot.s == "-1") {
    // Only the lowest locked slot offers the unlock button. With states "0", "-1", "-1", slot 2
    // shows it and slot 3 is covered without it, so slots are bought in order.
    bool first = true;
    for (size_t i = 1; i < n; ++i)
      if (view_.Slot(i).s == "-1") first = false;
    Lock(n, true);
    // The collider comes back on through CostRedraw once the slot is unlocked and drawn as free.
    if (auto* c = scene.Get<host::Collider>(W(n, "Btn_TowerBackage"))) c->enabled = false;
    ShowOverlay(n, true, false, first);
  } else {
    // An inert slot: drawn, nothing wired, never asked about.
    Lock(n, true);
    if (auto* c = scene.Get<host::Collider>(W(n, "Btn_TowerBackage"))) c->enabled = false;
    ShowOverlay(n, false, false, false);
  }
}

void WndTowerAudioCtrl::FreeLook(size_t n, int64_t floor, int64_t hours) {
  // Must come before CostRedraw, which finds the floor by reading the label this call writes; the
  // other way round, the costs would be those of the floor shown before.
  DrawFloorInfo(n, floor);
  SetSlider(n, hours);
  CostRedraw(n, hours);
  Lock(n, false);
  SetCaption(n, kStart);
  ShowOverlay(n, false, false, false);
}

// Shows a dig whose time is up but whose reward is not yet taken. The record stays "1", so the
// timer comes here on each tick; repeating it gives the same picture. The floor is not redrawn and
// stays as DrawRow left it.
void WndTowerAudioCtrl::FinishedLook(size_t n) {
  const int64_t d = std::clamp<int64_t>(Value(view_.Slot(n).d).i64(), 0, kMaxHours);
  SetSlider(n, d);
  CostRedraw(n, d, std::string("00:00:00"));
  Lock(n, true);
  SetCaption(n, kCollect);
  ShowOverlay(n, false, false, false);
}

// Fills in a floor's reward icons, its costs for one hour and its caption. The caption in
// SelectLabel is also where the choice is kept: ChosenFloor reads it back from there.
void WndTowerAudioCtrl::DrawFloorInfo(size_t n, int64_t floor) {
  auto& h = HostRef();
  auto& scene = h.scene;
  const TowerProduceRow* p = view_.Produce(floor);
  // An unknown floor leaves the row as it was, with the former caption and therefore the former
  // choice.
  if (!p) {
    h.log.Warning("WndTowerAudio: dig floor " + host::NumberText(floor) + " has no row in Excel_Tower_produce");
    return;
  }
  const ExcelManager& x = rt_.Excel();
  for (size_t i = 0; i < p->rewards.size(); ++i) {
    // The icon widgets count from 1, so reward 0 goes to GItem_1.
    host::ObjRef icon = W(n, "GItem_" + host::NumberText(static_cast<int64_t>(i + 1)));
    const ExcelId key(p->rewards[i]);
    if (auto* s = scene.Get<host::Sprite>(icon)) s->spriteName = WndGetRewardCtrl::QualitySprite(x.GetExcel_GameProp(key, "ItemRank"));
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(icon, "Sp_Icon")))
      s->spriteName = std::string(x.GetExcel_GameProp(key, "ItemIcon").value_or(""));
  }
  if (auto* l = scene.Get<host::Label>(W(n, "Label_XH/Label_ZH"))) l->text = Bold(p->speederCost);
  if (auto* l = scene.Get<host::Label>(W(n, "Label_XH/Label_TL"))) l->text = Bold(p->vitCost);
  // The caption is copied from the list entry, so that it matches that entry's text exactly when
  // ChosenFloor compares the two.
  auto* caption = scene.Get<host::Label>(W(n, "ClimT/Panel_Down/Selet_Fr/FL_" + host::NumberText(floor) + "/Label"));
  if (auto* l = scene.Get<host::Label>(W(n, "ClimT/SelectLabel")); l && caption) l->text = caption->text;
}

// Finds the floor whose list caption equals the one shown, so the four captions have to differ;
// the first match wins. No match gives 0, and callers then go by whether the table has a row for
// it.
int64_t WndTowerAudioCtrl::ChosenFloor(size_t n) const {
  auto& scene = HostRef().scene;
  const auto* shown = scene.Get<host::Label>(W(n, "ClimT/SelectLabel"));
  if (!shown) return 0;
  for (int64_t k = 1; k <= 4; ++k)
    if (const auto* l = scene.Get<host::Label>(W(n, "ClimT/Panel_Down/Selet_Fr/FL_" + host::NumberText(k) + "/Label")))
      if (l->text == shown->text) return k;
  return 0;
}

// Redraws what depends on the hours: lit hour marks, red bar, total costs, expected yield and time
// text. The floor is taken from the label, not from a parameter, so the label must be up to date
// before the call.
void WndTowerAudioCtrl::CostRedraw(size_t n, int64_t hours, const std::optional<std::string>& timeText) {
  auto& scene = HostRef().scene;
  const TowerProduceRow* p = view_.Produce(ChosenFloor(n));
  // Keeps the hours within kBarWidth before they are used as an index.
  hours = std::clamp<int64_t>(hours, 0, kMaxHours);
  for (int64_t k = 0; k <= kMaxHours; ++k)
    if (auto* l = scene.Get<host::Label>(W(n, "item_time/Label_" + host::NumberText(k)))) l->color = k <= hours ? kLit : kDim;
  if (auto* s = scene.Get<host::Sprite>(W(n, "ProBar_Explore/Red"))) s->width = kBarWidth[hours];
  const auto& tower = rt_.Get<TowerMainPanel>();
  if (p) {
    // Costs are per hour. At 5 stamina an hour, 3 hours cost 15: shown in red with 14 in hand, in
    // the normal colour with 15. SendStart refuses by the same comparison. Without a floor row
    // these texts stay as they are.
    const int64_t speeders = p->speederCost * hours, vit = p->vitCost * hours;
    if (auto* l = scene.Get<host::Label>(W(n, "Label_XH/Label_ZH")))
      l->text = Bold(speeders > tower.Field(TowerInfo::soulSpeeder) ? TextColor(speeders, kRed) : host::NumberText(speeders));
    if (auto* l = scene.Get<host::Label>(W(n, "Label_XH/Label_TL")))
      l->text = Bold(vit > tower.CurVit ? TextColor(vit, kRed) : host::NumberText(vit));
    if (auto* l = scene.Get<host::Label>(W(n, "Label_guaji/label_dec")))
      l->text = Bold("可获得魂晶 " + host::NumberText(p->totalMin * hours) + "-" + host::NumberText(p->totalMax * hours) + "个");
  }
  // This runs for each state that is redrawn here, so a caller that wants the row covered calls
  // ShowOverlay again afterwards.
  if (auto* c = scene.Get<host::Collider>(W(n, "Btn_TowerBackage"))) c->enabled = true;
  ShowOverlay(n, false, false, false);
  // Without a given text, the planned length is shown, such as "3:00:00".
  if (auto* l = scene.Get<host::Label>(W(n, "Label_guaji/guaji_timer")))
    l->text = Bold(timeText ? *timeText : host::NumberText(hours) + ":00:00");
}

void WndTowerAudioCtrl::SetSlider(size_t n, int64_t hours) {
  auto& scene = HostRef().scene;
  host::ObjRef bar = W(n, "ProBar_Explore");
  // Hours become a share of the bar: 2 of 8 is 0.25.
  const double v = static_cast<double>(std::clamp<int64_t>(hours, 0, kMaxHours)) / kMaxHours;
  // Mutes the change callback while the window moves the slider itself. OnValueChange also calls
  // SetSlider, so without the flag it could be entered again from its own correction.
  setting_ = true;
  if (auto* s = scene.Get<host::Slider>(bar)) s->Set(v);
  setting_ = false;
  const auto* sprite = scene.Get<host::Sprite>(bar);
  const double width = sprite ? sprite->width : kBarWidth[kMaxHours];
  host::ObjRef thumb = W(n, "ProBar_Explore/Thumb");
  // The thumb is placed from the bar's middle. With a width of 340 and a share of 0.25 it sits at
  // -170 + 85 = -85.
  if (auto at = scene.LocalPosition(thumb)) scene.SetLocalPosition(thumb, {-width / 2 + v * width, at->y, at->z});
}

int64_t WndTowerAudioCtrl::SliderHours(size_t n) const {
  const auto* s = HostRef().scene.Get<host::Slider>(W(n, "ProBar_Explore"));
  // Rounds to the nearest hour: 0.30 is 2.4 and reads 2, while 0.32 is 2.56 and reads 3. A missing
  // slider reads 0, for which SendStart sends nothing.
  return s ? std::clamp<int64_t>(std::llround(s->value * kMaxHours), 0, kMaxHours) : 0;
}

// Blocks or frees the choice of hours and floor only; the start and collect button has its own
// collider and is not touched here.
void WndTowerAudioCtrl::Lock(size_t n, bool locked) {
  auto& scene = HostRef().scene;
  for (const std::string& w : {std::string("ProBar_Explore"), std::string("ProBar_Explore/Thumb"),
                               "ClimT/SelectFloor_" + host::NumberText(static_cast<int64_t>(n))})
    if (auto* c = scene.Get<host::Collider>(W(n, w))) c->enabled = !locked;
  // An open floor list would still take clicks, so locking folds it up. Unlocking leaves it
  // folded.
  if (locked) scene.SetActive(W(n, "ClimT/Panel_Down"), false);
}

void WndTowerAudioCtrl::SetCaption(size_t n, std::string_view caption) {
  if (auto* l = HostRef().scene.Get<host::Label>(W(n, "Btn_TowerBackage/Label"))) l->text = Bold(caption);
}

// The unlock button and the countdown sit under Locked, so neither can be seen while shown is
// false, whatever the other two flags say.
void WndTowerAudioCtrl::ShowOverlay(size_t n, bool shown, bool countdown, bool unlock) {
  auto& scene = HostRef().scene;
  scene.SetActive(W(n, "Locked"), shown);
  scene.SetActive(W(n, "Locked/Btn_UnLocked"), unlock);
  scene.SetActive(W(n, "Locked/Label_DEC"), countdown);
  // The label has an enabled flag of its own besides its object's active state, and both must be
  // on for the countdown to show.
  if (auto* l = scene.Get<host::Label>(W(n, "Locked/Label_DEC"))) l->enabled = countdown;
}

void WndTowerAudioCtrl::SetTimeTexts(size_t n, int64_t millis) {
  auto& scene = HostRef().scene;
  const std::string t = TimeText(millis);
  if (auto* l = scene.Get<host::Label>(W(n, "Label_guaji/guaji_timer"))) l->text = Bold(t);
  if (auto* l = scene.Get<host::Label>(W(n, "Locked/Label_DEC"))) l->text = Bold(std::string(kCountdown) + t);
}

int64_t WndTowerAudioCtrl::RemainingMillis(size_t n) const {
  // An unreadable time counts as finished, so the slot can still be collected and does not stay
  // locked on a countdown that cannot be worked out.
  auto end = EndTime(view_.Slot(n).t);
  if (!end) {
    HostRef().log.Warning("WndTowerAudio: slot " + host::NumberText(static_cast<int64_t>(n)) + " has an unreadable end time \"" +
                          view_.Slot(n).t + "\"; taken as finished");
    return 0;
  }
  return end->Millis() - HostRef().game.GetServerTime().Millis();
}

void WndTowerAudioCtrl::TimerUpdate() {
  if (!view_.Drawn) return;
  for (size_t n = 1; n <= WndTowerAudioPanel::kSlots; ++n) {
    // Running out of time does not change the record; only a collect reply does. A finished slot
    // therefore keeps passing this test until then.
    if (view_.Slot(n).s != "1") continue;
    const int64_t left = RemainingMillis(n);
    if (left > 0)
      SetTimeTexts(n, left);
    else
      FinishedLook(n);
  }
}

// ---------------------------------------------------------------- input

void WndTowerAudioCtrl::OnValueChange() {
  // The slider's callback does not say which slot moved, so the slot comes from the last press or
  // click on a bar. A slot that is no longer free is left alone.
  const size_t n = active_;
  if (n == 0 || view_.Slot(n).s != "0") return;
  int64_t hours = SliderHours(n);
  // A dig lasts at least one hour, so a slider near its left end is pushed back to 1.
  if (hours <= 0) {
    hours = 1;
    SetSlider(n, 1);
  }
  CostRedraw(n, hours);
}

void WndTowerAudioCtrl::SliderFromPointer(size_t n) {
  auto& h = HostRef();
  host::ObjRef bar = W(n, "ProBar_Explore");
  auto world = h.screen.ScreenToWorld(h.screen.PointerPosition());
  auto at = h.scene.WorldPosition(bar);
  const auto* sprite = h.scene.Get<host::Sprite>(bar);
  // A missing position cannot be measured, and a width of zero would be divided by below.
  if (!world || !at || !sprite || sprite->width <= 0) return;
  // Measures the pointer from the bar's left edge. For a bar 340 wide centred at 0, x = -42.5
  // gives 127.5 / 340 = 0.375, which is 3 hours. Beyond either end the clamp holds it to 0 or 8.
  const double share = (world->x - (at->x - sprite->width / 2)) / sprite->width;
  const int64_t hours = std::clamp<int64_t>(std::llround(share * kMaxHours), 0, kMaxHours);
  SetSlider(n, hours);
}

void WndTowerAudioCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  const size_t n = SlotOf(widget);
  if (n == 0) return;
  if (name == "ProBar_Explore" || name == "Thumb") {
    // A digging or locked slot's slider does not move, whatever reaches it.
    if (view_.Slot(n).s != "0") return;
    if (pressed) {
      // The press picks the slot, and a release counts only for that same slot, so a release
      // reported by another row does not change its hours.
      active_ = n;
    } else if (active_ == n) {
      // Letting go where the finger is sets the hours.
      SliderFromPointer(n);
      // SetSlider moved the bar with the callback muted, so the redraw has to be asked for here.
      OnValueChange();
    }
  } else if (name.starts_with("GItem_")) {
    auto& ui = rt_.Get<SceneUIManager>();
    if (pressed) {
      const auto* icon = scene.Get<host::Sprite>(scene.FindChild(widget, "Sp_Icon"));
      const std::string sprite = icon ? icon->spriteName : std::string();
      // The item id is read from the icon's sprite name, after the first underscore: "Prop_205"
      // gives 205. A name without one shows no tooltip.
      const size_t cut = sprite.find('_');
      if (cut != std::string::npos) tooltip_ = ui.ShowItemDescribe(widget, ExcelId(sprite.substr(cut + 1)));
    } else if (!tooltip_.IsNull()) {
      scene.DestroyAfter(tooltip_, 0.1);
      // Forgotten at once, so Close does not destroy a tooltip that is already due to go.
      tooltip_ = {};
    }
  }
}

void WndTowerAudioCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  // The back button lies outside the rows, so it is handled before SlotOf, which would give 0 for
  // it.
  if (name == "Btn_Back") {
    ExitWndPanel();
    return;
  }
  const size_t n = SlotOf(widget);
  if (n == 0) return;
  if (name == "Btn_TowerBackage") {
    ButtonClick(n);
  } else if (name == "Btn_UnLocked") {
    // The click only opens the price panel; the request is left to the callback, and the state is
    // tested again when its reply arrives.
    if (view_.Slot(n).s != "-1") return;
    rt_.Get<SceneUIManager>().ShowExpendPanel(
        "栏位解锁", "使用以下钻石永久解锁一个挂机栏位，多个爬塔挂机栏位可以同时挂机。", "消耗", ExcelId(Item_Diamond),
        ExcelId(UnlockPrice(n)), [this, n](const host::HostValue&) { SendUnlock(n); });
  } else if (name.starts_with("SelectFloor_")) {
    host::ObjRef list = W(n, "ClimT/Panel_Down");
    scene.SetActive(list, !scene.ActiveSelf(list).value_or(false));
  } else if (name.size() == 4 && name.starts_with("FL_")) {
    // The length test guarantees a fourth character and a single digit: "FL_3" gives 3.
    const int64_t k = name[3] - '0';
    if (k < 1 || k > 4 || view_.Slot(n).s != "0") return;
    const auto* caption = scene.Get<host::Label>(scene.FindChild(widget, "Label"));
    if (auto* l = scene.Get<host::Label>(W(n, "ClimT/SelectLabel")); l && caption) l->text = caption->text;
    scene.SetActive(W(n, "ClimT/Panel_Down"), false);
    // DrawFloorInfo writes the costs of one hour into the same labels that CostRedraw then fills
    // with the totals, so the order matters.
    DrawFloorInfo(n, k);
    CostRedraw(n, SliderHours(n));
  } else if (name == "ProBar_Explore" && view_.Slot(n).s == "0") {
    active_ = n;
    OnValueChange();
  }
}

void WndTowerAudioCtrl::ButtonClick(size_t n) {
  const TowerDigSlot& slot = view_.Slot(n);
  if (slot.s == "0") {
    SendStart(n);
  } else if (slot.s == "1") {
    // The server time at the moment of the press decides, not the text on screen, which can lag by
    // up to a tick.
    if (RemainingMillis(n) > 0)
      rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::DIG_NOT_FINISHED);
    else
      SendCollect(n);
  }
}

// ---------------------------------------------------------------- requests

void WndTowerAudioCtrl::Send(size_t n, int act, int64_t floor, int64_t hours,
                             std::function<void(const BoundReply&)> apply) {
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // One request per slot at a time; the reply is applied to the slot named here.
  rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_TowerDig,
      {{"userID", uid},
       {"floor", host::NumberText(floor)},
       {"dur", host::NumberText(hours)},
       {"act", host::NumberText(static_cast<int64_t>(act))},
       {"mine", host::NumberText(static_cast<int64_t>(n))}},
      {obj_, ButtonGuard("WndTowerAudio.Slot" + host::NumberText(static_cast<int64_t>(n)), obj_)}, std::move(apply));
}

// Takes the floor and hours from the widgets and turns down what cannot be paid before sending
// anything. Having exactly the cost is enough. Neither the record nor the stock changes until the
// reply.
void WndTowerAudioCtrl::SendStart(size_t n) {
  const int64_t hours = SliderHours(n);
  if (hours <= 0) return;
  const int64_t k = ChosenFloor(n);
  const TowerProduceRow* p = view_.Produce(k);
  if (!p) {
    HostRef().log.Warning("WndTowerAudio: no dig floor is chosen on slot " + host::NumberText(static_cast<int64_t>(n)));
    return;
  }
  auto& ui = rt_.Get<SceneUIManager>();
  const auto& tower = rt_.Get<TowerMainPanel>();
  if (p->vitCost * hours > tower.CurVit) {
    ui.ShowMsgInfo(MsgCode::TOWER_VIT_NOT_ENOUGH);
    return;
  }
  if (p->speederCost * hours > tower.Field(TowerInfo::soulSpeeder)) {
    ui.ShowMsgInfo(MsgCode::SOULSPEEDER_NOT_ENOUGH);
    return;
  }
  Send(n, 1, k, hours, [this, n](const BoundReply& r) { SendNetstring3Ok(r, n); });
}

void WndTowerAudioCtrl::SendCollect(size_t n) {
  Send(n, 2, 0, 0, [this, n](const BoundReply& r) { SendNetstring2Ok(r, n); });
}

void WndTowerAudioCtrl::SendUnlock(size_t n) {
  Send(n, 3, 0, 0, [this, n](const BoundReply& r) { SendNetstring1Ok(r, n); });
}

std::optional<host::JsonNode> WndTowerAudioCtrl::SlotReply(const BoundReply& r, size_t n, std::string_view state,
                                                           std::string_view tag, std::string_view otherwise) {
  auto root = SucceededReply(rt_, r, NetConst::TOWER_DIG, tag);
  if (!root) return root;
  // A reply to a repeated request finds the slot already moved on.
  if (view_.Slot(n).s != state) {
    HostRef().log.Warning(std::string(tag) + ": slot " + host::NumberText(static_cast<int64_t>(n)) + " " +
                          std::string(otherwise));
    return std::nullopt;
  }
  return root;
}

void WndTowerAudioCtrl::SendNetstring3Ok(const BoundReply& r, size_t n) {
  auto root = SlotReply(r, n, "0", "WndTowerAudioCtrl.SendNetstring3Ok", "is not free; the start is not applied twice");
  if (!root) return;
  auto& h = HostRef();
  TowerDigSlot& slot = view_.Slot(n);
  auto mine = h.json.GetJsonRootData(*root, "mine");
  if (!mine || !mine->IsObject()) {
    h.log.Warning("WndTowerAudioCtrl.SendNetstring3Ok: no \"mine\" in the reply");
    return;
  }
  auto text = [&](const char* key) { return h.json.GetJsonRootString(*mine, key).value_or("0"); };
  // The order t, s, f, d must follow the record's fields. A field the reply lacks is read as "0".
  slot = TowerDigSlot{text("t"), text("s"), text("f"), text("d")};
  // The cost is worked out from the floor and hours the server confirmed, since the row's widgets
  // may show something else by now.
  const TowerProduceRow* p = view_.Produce(Value(slot.f).i64());
  const int64_t d = Value(slot.d).i64();
  const int64_t vit = p ? p->vitCost * d : 0, speeders = p ? p->speederCost * d : 0;
  auto& data = rt_.Data();
  // The record's stamina is its own value beside the tower's: the dig lowers
  // it by the same amount, down to 0, as the server does.
  const auto record = data.UserData();
  const int64_t held = record ? std::max<int64_t>(0, (*record)[UserGameData::Vit].i64()) : 0;
  // With a dig costing 30 and a record holding 20, the record drops by 20, while analytics and the
  // tower's own figure both work with the full 30.
  data.SetGameItem(Value(Item_VitPoint), Value(-std::min(vit, held)));
  data.SendAnalytics(Value(Item_VitPoint), Value(-vit), kDigReason);
  data.SendAnalytics(Value(Item_SoulSpeeder), Value(-speeders), kDigReason);
  auto& tower = rt_.Get<TowerMainPanel>();
  tower.SetField(TowerInfo::soulSpeeder, std::max<int64_t>(0, tower.Field(TowerInfo::soulSpeeder) - speeders));
  tower.CurVit = std::max<int64_t>(0, tower.CurVit - vit);
  auto& towerCtrl = rt_.Get<TowerMainCtrl>();
  towerCtrl.ShowBeastEater();
  towerCtrl.ShowVitInfo();
  // A window closed in the meantime loses nothing: the record is already right, and BuildRows
  // draws from it next time.
  if (view_.Drawn && r.ScreenAlive()) DrawRow(n);
}

void WndTowerAudioCtrl::SendNetstring2Ok(const BoundReply& r, size_t n) {
  auto root = SlotReply(r, n, "1", "WndTowerAudioCtrl.SendNetstring2Ok", "has no dig; nothing is collected twice");
  if (!root) return;
  auto& h = HostRef();
  TowerDigSlot& slot = view_.Slot(n);
  // Read before the record is cleared, because the row is redrawn with this floor.
  const int64_t f = Value(slot.f).i64();
  // Cleared before anything is granted, so handling the same reply again fails the "1" test in
  // SlotReply.
  slot = TowerDigSlot{"0", "0", "0", "0"};
  const auto ids = FormatTab(h.json.GetJsonRootString(*root, "id").value_or(""), ';');
  const auto nums = FormatTab(h.json.GetJsonRootString(*root, "num").value_or(""), ';');
  std::vector<RewardEntry> rewards;
  // Ids and amounts are paired by position, three at most. An amount that is missing counts as "0"
  // and is dropped: ids "11;12;13" with amounts "4;0" leave only 4 of item 11.
  for (size_t i = 0; i < 3 && i < ids.size(); ++i) {
    const std::string num = i < nums.size() ? nums[i] : "0";
    if (num != "0") rewards.emplace_back(ids[i], num);
  }
  if (view_.Drawn && r.ScreenAlive()) {
    // DrawRow is not used here, because its free look would go back to floor 1 and one hour; this
    // way the last floor and slider position stay ready for another dig.
    DrawFloorInfo(n, f);
    Lock(n, false);
    if (auto* c = h.scene.Get<host::Collider>(W(n, "Btn_TowerBackage"))) c->enabled = true;
    ShowOverlay(n, false, false, false);
    SetCaption(n, kStart);
  }
  // The rewards are captured by value, because the reward window may call this after the handler
  // has returned.
  auto grant = [this, rewards] {
    auto& data = rt_.Data();
    for (const RewardEntry& e : rewards) {
      data.SetGameItem(Value(e.id), Value(e.num));
      data.SendAnalytics(Value(e.id), Value(e.num), "爬塔挂机获得");
    }
  };
  if (r.ScreenCurrent())
    rt_.Get<SceneUIManager>().ShowGetReward(rewards, grant);
  else
    grant();  // no reward window to confirm: the crystals are the player's all the same
}

void WndTowerAudioCtrl::SendNetstring1Ok(const BoundReply& r, size_t n) {
  auto root = SlotReply(r, n, "-1", "WndTowerAudioCtrl.SendNetstring1Ok", "is not locked; the price is not taken twice");
  if (!root) return;
  TowerDigSlot& slot = view_.Slot(n);
  // Set free before the price is taken, so a repeated reply no longer finds "-1".
  slot = TowerDigSlot{"0", "0", "0", "0"};
  // The price depends on the slot number alone: slot 3 costs 100 << 2 = 400.
  const int64_t price = UnlockPrice(n);
  auto& data = rt_.Data();
  data.SetGameItem(Value(Item_Diamond), Value(-price));
  data.SendAnalytics(Value(Item_Diamond), Value(-price), kDigReason);
  if (!view_.Drawn || !r.ScreenAlive()) return;
  DrawRow(n);
  // The next locked slot has now become the first one, so it is redrawn to receive the unlock
  // button.
  if (n < WndTowerAudioPanel::kSlots && view_.Slot(n + 1).s == "-1") DrawRow(n + 1);
}

}  // namespace game
