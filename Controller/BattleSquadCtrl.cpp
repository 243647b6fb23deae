/*
 * Draws the active squad as a row of slot objects and turns clicks, presses and pointer movement
 * into edits of that squad. The squad list is the one source of truth: handlers change it through
 * GetCurEmbattle, then redraw from it with CreateMonsterChild, RefreshEmbattle or DrawSlot. Slot
 * numbers live in object names and are read back by SlotIndex, so renaming an object changes how
 * input is understood. view_ holds the shared state, namely the slots, the selected slot, the drag
 * icon, the swipe points and the mode. OnCreate must run first, since it stores the screen object,
 * loads the templates and starts the two clocks that drive swiping, dragging and the long press.
 */
#include "Controller/BattleSquadCtrl.h"

#include <cmath>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/BattleSquadPanel.h"
#include "View/MonsterGrid.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// The three faces are children of each slot, and DrawSlot leaves exactly one of them active.
// OnClick and OnPress compare widget names with the same constants, so they name both the child to
// look up and the input target.
constexpr std::string_view kFilled = "Sp_AlreadyEmbattle";
constexpr std::string_view kEmpty = "Sp_NoEmbattle";
constexpr std::string_view kClosed = "Sp_NoOpen";
// Parts of the filled face that ShowFaceImages switches together with the face's own sprite.
constexpr std::string_view kFaceImages[] = {"Sp_Icon", "Lbl_Level", "Sp_FlashGold", "Sp_JI"};
constexpr std::string_view kFormationId = "8";

host::Color Rgb(int r, int g, int b) { return host::Color{r / 255.0, g / 255.0, b / 255.0, 1}; }

}  // namespace

// The reply handler is also registered by name, so the host can deliver a reply as text. The
// lambda holds this, which is why the destructor has to unregister it.
BattleSquadCtrl::BattleSquadCtrl(Runtime& rt) : ScreenController(rt, "BattleSquad"), view_(rt.Get<BattleSquadPanel>()) {
  rt.Host().methods.Register("BattleSquadCtrl.SendFormationOk",
                             [this](const host::HostArgs& a) { SendFormationOk(host::ArgText(a, 0)); });
}

// Both clocks and the registered method call back into this object, so all three end here before
// the members go.
BattleSquadCtrl::~BattleSquadCtrl() {
  ticker_.Stop();
  timer_.Stop();
  rt_.Host().methods.Unregister("BattleSquadCtrl.SendFormationOk");
}

bool BattleSquadCtrl::Alive() const { return !obj_.IsNull() && HostRef().scene.IsAlive(obj_); }

// ---------------------------------------------------------------- squads

ValueList* BattleSquadCtrl::GetCurEmbattle() const {
  if (!view_.m_EmbattleTab) return nullptr;
  return view_.m_EmbattleTab->Squad(view_.m_EmbattleTab->Default.text());
}

// Whether a slot is open depends on the last section the player has reached, so the answer can
// change while the controller lives and is asked for anew at each drawing.
bool BattleSquadCtrl::IsOpenGrid(int slot) const { return Squads::IsOpenGrid(slot, rt_.Data().GetLastSection()); }

// The slot number plays no part: the text comes from the player's progress alone and is the same
// for any slot asked about.
std::string BattleSquadCtrl::GetOpenGridStr(int slot) const {
  (void)slot;
  return Squads::OpenGridStr(rt_.Data().GetLastSection());
}

// Changes only the active key, the dots and the red point. The grid still shows the old squad
// until CreateMonsterChild is called, as UpdateChangeEmbattle does right after.
void BattleSquadCtrl::PreEmbattle() {
  if (!view_.m_EmbattleTab) return;
  const std::string old = view_.m_EmbattleTab->Default.text();
  view_.m_EmbattleTab->Default = Value(Squads::PrevKey(old));
  SelPoint(old, view_.m_EmbattleTab->Default.text());
  RefreshRedPoint();
}

void BattleSquadCtrl::NextEmbattle() {
  if (!view_.m_EmbattleTab) return;
  const std::string old = view_.m_EmbattleTab->Default.text();
  view_.m_EmbattleTab->Default = Value(Squads::NextKey(old));
  SelPoint(old, view_.m_EmbattleTab->Default.text());
  RefreshRedPoint();
}

// Removes the selected monster from the squad. A squad keeps at least one monster, so a list of
// one or none only brings up the message.
void BattleSquadCtrl::DownEmbattle() {
  ValueList* squad = GetCurEmbattle();
  if (!squad || squad->size() <= 1) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::ONE_MONSTER_EMBATTLE);
    return;
  }
  // Without a selected slot (no open slot shows a monster) there is nothing
  // the player pointed at: nothing is removed.
  const int n = SlotIndex(view_.GetCurSelMonster());
  if (n < 1 || n > static_cast<int>(squad->size())) {
    HostRef().log.Info("BattleSquadCtrl.DownEmbattle: no slot selected; nothing removed");
    return;
  }
  // Slot numbers start at 1 and the list at 0. Later monsters move up one place: removing slot 2
  // of A, B, C, D leaves A, C, D, with C now in slot 2. RefreshEmbattle then redraws the slots and
  // moves the selection if it lies past the new end.
  squad->erase(squad->begin() + (n - 1));
  RefreshEmbattle();
}

// A squad missing from either side counts as not equal, so false can also mean that there was
// nothing to compare.
bool BattleSquadCtrl::CompareEmbattle(std::string_view key) const {
  if (!view_.m_EmbattleTab) return false;
  const ValueList* live = view_.m_EmbattleTab->Squad(key);
  const ValueList* old = view_.m_OldEmbattleTab.Squad(key);
  return live && old && Squads::CompareEmbattle(*live, *old);
}

std::string BattleSquadCtrl::GetEmbattleStr(std::string_view key) const {
  if (!view_.m_EmbattleTab) return "";
  const ValueList* s = view_.m_EmbattleTab->Squad(key);
  return s ? Squads::EmbattleStr(*s) : std::string();
}

// Returns false without a request when the player state is absent or no squad differs from the
// snapshot; otherwise it returns what Request answers.
bool BattleSquadCtrl::SendFormation() {
  if (!view_.m_EmbattleTab || !Squads::Changed(*view_.m_EmbattleTab, view_.m_OldEmbattleTab)) return false;
  // What this save says: its reply is about these squads, whatever is on
  // screen when it arrives.
  const EmbattleInfo sent = *view_.m_EmbattleTab;
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The texts are built once and captured by value, so the warning below names what was really
  // sent even if the squads have been edited since.
  const std::string def = sent.Default.text(), s1 = Squads::EmbattleStr(sent.s1), s2 = Squads::EmbattleStr(sent.s2),
                    s3 = Squads::EmbattleStr(sent.s3);
  return rt_.Get<GameNetManager>().Request(
      NetConst::Server_FunName_Formation, {{"userID", uid}, {"default", def}, {"s1", s1}, {"s2", s2}, {"s3", s3}},
      RequestOrigin{obj_, ""}, [this, def, s1, s2, s3](const BoundReply& r) {
        SendFormationOk(r.Text());
        // SendFormationOk has already told the player about a refusal. This check adds the refused
        // squads to the log, which the reply text alone would not show. A reply without a result
        // reads as "" and so counts as refused.
        if (r.Id() == kFormationId)
          if (auto root = r.Object(); root && rt_.Host().json.GetJsonRootString(*root, "result").value_or("") != "200")
            rt_.Host().log.Warning("BattleSquadCtrl: the server refused the squads default=" + def + " s1=" + s1 +
                                   " s2=" + s2 + " s3=" + s3 + "; they stay as edited here");
      });
}

// Takes the raw reply, both from the request above and from the method registered by name. Replies
// with another id or without a readable object are passed over, and an empty result shows no
// message.
void BattleSquadCtrl::SendFormationOk(std::string_view reply) {
  auto& h = HostRef();
  h.log.Info(std::string("BattleSquadCtrl.SendFormationOk: ") + std::string(reply));
  if (GetNetMsg(reply) != kFormationId) return;
  auto data = GetNetData(reply);
  auto root = data ? h.json.ToObject(*data) : std::nullopt;
  if (!root) return;
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  if (result == "200")
    RefreshRedPoint();
  else if (!result.empty())
    rt_.Get<SceneUIManager>().ShowMsgInfo(ExcelId(result));
}

// ---------------------------------------------------------------- screen

void BattleSquadCtrl::OnCreate(host::ObjRef obj) {
  auto& ui = rt_.Get<SceneUIManager>();
  auto& h = HostRef();
  // Kept as a name because OnClick compares it later to decide which screen the back button opens.
  view_.m_PreOpenPanel = h.scene.GetName(ui.GetPreOpenPanel()).value_or("");
  ui.AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  // Stopped before they are created again, so a repeated OnCreate does not leave an older clock
  // calling FrameUpdate or TimerUpdate beside the new one.
  ticker_.Stop();
  timer_.Stop();
  // Starts from the present pointer state. A finger still down from opening the screen would
  // otherwise look like a new press in the first FrameUpdate.
  wasHeld_ = h.screen.IsPointerHeld();
  ticker_ = h.scheduler.CreateTicker(1, [this] { FrameUpdate(); }, this);
  ticker_.Start();
  timer_ = h.scheduler.CreateTimer(0.1, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  // Templates come first, since InitPanel clones them to build the grid and the info pane.
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

// Fetches the templates that are cloned later. Without a PanelBehaviour on the screen object the
// template fields stay as they were, and CreateMonsterChild gives up when its clone comes back
// null.
void BattleSquadCtrl::InitAssetBundle() {
  auto& h = HostRef();
  if (!host::PanelBehaviour::Of(h.scene, obj_)) return;
  auto get = [this](const char* name) { return RowTemplate(name); };
  view_.T_MonsterIcon = get("Sp_MonsterIcon");
  view_.T_GridMonster = get("Grid_Monster");
  view_.T_RuleInfoBg = get("Sp_RuleInfoBg");
  view_.T_AttrRuleInfoBg = get("Sp_AttrRuleInfoBg");
  view_.paneTemplates.Sp_SkillIconBg = get("Sp_SkillIconBg");
  view_.paneTemplates.Sp_LeaderInfoBg = get("Sp_LeaderInfoBg");
  view_.paneTemplates.Pnl_ComboInfo = get("Pnl_ComboInfo");
  view_.paneTemplates.Sp_ComboChild = get("Sp_ComboChild");
}

void BattleSquadCtrl::InitPanel() {
  auto& pane = view_.Pane();
  // The pane reaches this controller only through these callbacks: it wires its own widgets by the
  // first two and asks for the selected monster by the third. Binding comes before the two Create
  // calls, which build from the bound templates.
  pane.Bind(view_.paneWidgets, view_.paneTemplates, [this](host::ObjRef w) { ListenClick(w); },
            [this](host::ObjRef w) { ListenPress(w); }, [this] { return GetSelMonsterUcid(); });
  pane.CreateLeaderInfo();
  pane.CreateSkillChild();
  ChangeEmbattleUIType(BattleSquadPanel::UI_SIMPLE);
  // With both ends at rest the new grid appears in place, without a slide.
  CreateMonsterChild(kRest, kRest);
  // There is no earlier dot to shrink, hence the empty old key.
  if (view_.m_EmbattleTab) SelPoint("", view_.m_EmbattleTab->Default.text());
}

// Wires only the fixed widgets. Slot faces are made later and get their listeners in
// CreateMonsterChild and DrawSlot.
void BattleSquadCtrl::InitEventListener() {
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_Embattle);
  ListenPress(view_.Sp_LookRule);
  ListenPress(view_.Sp_Attrbg);
}

// Clearing the press flag ends a long press in progress. Any changes to the squads are sent here,
// after the clocks have stopped.
void BattleSquadCtrl::Close() {
  ticker_.Stop();
  timer_.Stop();
  view_.m_IsPress = false;
  SendFormation();
}

host::ObjRef BattleSquadCtrl::Face(host::ObjRef slot, std::string_view name) const {
  return HostRef().scene.FindChild(slot, name);
}

// Looks at the object and then at its parent, so both a slot and one of its faces give the number:
// "Sp_MonsterIcon_7" and its child both give 7. The drag icon's prefix begins with the slot
// prefix, so it is ruled out explicitly and gives 0, as do numbers outside 1 to MAXEMBATTLENUM.
int BattleSquadCtrl::SlotIndex(host::ObjRef obj) const {
  auto& scene = HostRef().scene;
  for (int up = 0; up < 2 && scene.IsAlive(obj); ++up, obj = scene.Parent(obj)) {
    const std::string name = scene.GetName(obj).value_or("");
    if (name.starts_with(kSlotPrefix) && !name.starts_with(kMovePrefix)) {
      auto n = Value(std::string_view(name).substr(kSlotPrefix.size())).whole();
      return n && *n >= 1 && *n <= BattleSquadPanel::MAXEMBATTLENUM ? static_cast<int>(*n) : 0;
    }
  }
  return 0;
}

// Takes the 1-based slot number; anything outside the built slots gives a null reference, which
// callers test or pass on.
host::ObjRef BattleSquadCtrl::SlotAt(int n) const {
  const auto& slots = view_.slots_;
  return n >= 1 && n <= static_cast<int>(slots.size()) ? slots[n - 1] : host::ObjRef{};
}

// Switches the images by their enabled flag and leaves the objects active, so a face emptied
// during a drag is still there as an object. Each part is tried as a sprite and as a label because
// the list mixes both kinds.
void BattleSquadCtrl::ShowFaceImages(host::ObjRef face, bool on) {
  auto& scene = HostRef().scene;
  if (auto* s = scene.Get<host::Sprite>(face)) s->enabled = on;
  for (std::string_view n : kFaceImages) {
    host::ObjRef c = scene.FindChild(face, n);
    if (auto* s = scene.Get<host::Sprite>(c)) s->enabled = on;
    if (auto* l = scene.Get<host::Label>(c)) l->enabled = on;
  }
}

// Accepts a null monster: the id is then empty and the level text is a bare "LV".
void BattleSquadCtrl::DrawFilled(host::ObjRef face, const UserMonster* m) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  const std::string id = m ? (*m)[UserMonster::MonsterID].text() : std::string();
  // Only the upper end is limited, so a quality of 7 is drawn as Common_Quality_5.
  const int64_t q = std::min<int64_t>(Squads::CellI64(excel.GetExcel_role(id, "Quality")), 5);
  if (auto* s = scene.Get<host::Sprite>(face)) s->spriteName = "Common_Quality_" + std::to_string(q);
  if (auto* s = scene.Get<host::Sprite>(scene.FindChild(face, "Sp_Icon")))
    s->spriteName = Squads::CellText(excel.GetExcel_role(id, "MonsterIcon"));
  if (auto* l = scene.Get<host::Label>(scene.FindChild(face, "Lbl_Level")))
    l->text = Bold("LV" + (m ? (*m)[UserMonster::MonsterLevel].text() : std::string()));
  scene.SetActive(scene.FindChild(face, "Sp_FlashGold"), Squads::CellNum(excel.GetExcel_role(id, "MonsterFlash")) == 1);
  scene.SetActive(scene.FindChild(face, "Sp_JI"), Squads::CellText(excel.GetExcel_role(id, "Evolution")) == "1");
  // Turns the images back on after HideSelectMonster, which is how a redraw brings back a monster
  // hidden by a drag.
  ShowFaceImages(face, true);
}

// Sets the slot's faces by the rules: filled, empty or closed.
void BattleSquadCtrl::DrawSlot(host::ObjRef slot, int n, bool wire) {
  auto& scene = HostRef().scene;
  const ValueList* squad = GetCurEmbattle();
  host::ObjRef filled = Face(slot, kFilled), empty = Face(slot, kEmpty), closed = Face(slot, kClosed);
  const bool open = IsOpenGrid(n);
  // A slot is filled when it is open, lies within the list and holds a positive entry. With two
  // monsters, slot 3 fails the size test and is drawn empty if open, closed if not.
  const bool has = open && squad && n <= static_cast<int>(squad->size()) && (*squad)[n - 1].num() > 0;
  scene.SetActive(filled, has);
  scene.SetActive(empty, open && !has);
  scene.SetActive(closed, !open);
  if (has) {
    // The squad stores only ids, so the monster's data is looked up among those owned; DrawFilled
    // copes with none being found.
    const UserMonster* m = view_.m_DicUserAllMonster ? Squads::Owned(*view_.m_DicUserAllMonster, (*squad)[n - 1]) : nullptr;
    DrawFilled(filled, m);
    if (wire) ListenClick(filled);
  } else if (open) {
    if (wire) ListenClick(empty);
  } else {
    if (auto* l = scene.Get<host::Label>(scene.FindChild(closed, "Label")))
      l->text = Bold(FormatText("攻克\n\r第%s关", {GetOpenGridStr(n)}));
    if (wire) ListenClick(closed);
  }
}

// Builds a fresh grid for the active squad. The new grid enters from start, while the old one
// leaves towards end, so the active key must be switched before the call.
void BattleSquadCtrl::CreateMonsterChild(host::Vec3 start, host::Vec3 end) {
  auto& scene = HostRef().scene;
  host::ObjRef prev = view_.grid_;
  host::ObjRef grid = newobject(scene, view_.T_GridMonster, view_.ScrollView_Monster);
  // Leaves the old grid, its slots and the selection untouched when no new grid could be made.
  if (grid.IsNull()) return;
  scene.SetName(grid, "Grid_Monster");
  scene.SetLocalPosition(grid, kRest);
  view_.grid_ = grid;
  if (start != kRest) {
    if (host::Tween* t = scene.AddTween(grid, host::TweenKind::Position)) {
      t->from = start;
      t->to = kRest;
      t->duration = kSlideSeconds;
      // Puts the grid at the start of its slide at once, as it was set to the rest position a few
      // steps above.
      scene.SampleTween(grid, host::TweenKind::Position);
    }
  }
  if (scene.IsAlive(prev)) {
    // The old grid may still carry the slide that brought it in, if the player swipes again within
    // 0.3 seconds. That one is removed so it does not compete with the slide out.
    scene.RemoveTween(prev, host::TweenKind::Position);
    if (host::Tween* t = scene.AddTween(prev, host::TweenKind::Position)) {
      t->from = kRest;
      t->to = end;
      t->duration = kSlideSeconds;
    }
    // Its lifetime equals the length of the slide, so it goes when it has reached the end.
    scene.DestroyAfter(prev, kSlideSeconds);
  }
  // The old slots and the selection belong to the outgoing grid. Clearing them keeps Select from
  // shrinking a slot that is on its way out.
  view_.slots_.clear();
  view_.curSel_ = {};
  for (int n = 1; n <= BattleSquadPanel::MAXEMBATTLENUM; ++n) {
    host::ObjRef slot = newobject(scene, view_.T_MonsterIcon, grid);
    if (slot.IsNull()) break;
    scene.SetName(slot, std::string(kSlotPrefix) + std::to_string(n));
    // Presses are wired once for each slot here, whatever face it shows, because DrawSlot attaches
    // only clicks.
    ListenPress(Face(slot, kFilled));
    DrawSlot(slot, n, true);
    view_.slots_.push_back(slot);
    // Tested after the slot is drawn and stored, so the first closed slot is still shown as a hint
    // of what comes next. With slots 1 to 6 open, the grid holds seven slots and the seventh is
    // closed.
    if (!IsOpenGrid(n)) break;
  }
  // The layout runs once all slots exist; each was cloned without a position of its own.
  scene.Reposition(grid);
  // An empty or closed first slot leaves nothing selected.
  if (host::ObjRef first = SlotAt(1); !first.IsNull() && scene.ActiveSelf(Face(first, kFilled)).value_or(false))
    Select(first);
  ShowCurEmbattleAllAttr();
  RefreshTopBar();
}

// Moves the selection: the previous slot shrinks back, the info pane is filled for the new one,
// and the new one grows.
void BattleSquadCtrl::Select(host::ObjRef slot) {
  auto& scene = HostRef().scene;
  host::ObjRef prev = view_.curSel_;
  if (scene.IsAlive(prev)) scene.PlayReverse(prev, host::TweenKind::Scale);
  // Set before the UCID is read, because GetSelMonsterUcid works from this field.
  view_.curSel_ = slot;
  if (auto ucid = GetSelMonsterUcid()) {
    view_.Pane().ShowSelMonsterInfo(*ucid);
    view_.Pane().ShowSkillInfo(*ucid);
  }
  MonsterGrid::ScaleUp(scene, slot);
}

void BattleSquadCtrl::SelectMonster(host::ObjRef filledFace) {
  host::ObjRef slot = HostRef().scene.Parent(filledFace);
  if (SlotIndex(slot) == 0) return;
  Select(slot);
}

// Gives nothing when no slot is selected or the selected one lies past the end of the squad, so
// callers need not check the range themselves.
std::optional<int64_t> BattleSquadCtrl::GetSelMonsterUcid() const {
  const int n = SlotIndex(view_.curSel_);
  const ValueList* squad = GetCurEmbattle();
  if (n < 1 || !squad || n > static_cast<int>(squad->size())) return std::nullopt;
  return (*squad)[n - 1].whole();
}

// Shows a monster that has just been added. The argument is not used: the last entry of the squad
// is taken as the new one, so it must be appended before this call. No slot is created either; the
// existing empty one, number 3 for a squad of three, is redrawn as filled.
void BattleSquadCtrl::CreateOneMonsterChild(int64_t ucid) {
  (void)ucid;
  const ValueList* squad = GetCurEmbattle();
  if (!Alive() || !squad) return;
  const int n = static_cast<int>(squad->size());
  host::ObjRef slot = SlotAt(n);
  if (slot.IsNull()) return;
  DrawSlot(slot, n, true);
  Select(slot);
  ShowCurEmbattleAllAttr();
  RefreshTopBar();
  UpdateSwing();
}

// Redraws the existing slots from the squad without rebuilding the grid, so it suits changes of
// order or length within one squad.
void BattleSquadCtrl::RefreshEmbattle() {
  const ValueList* squad = GetCurEmbattle();
  for (size_t i = 0; i < view_.slots_.size(); ++i) DrawSlot(view_.slots_[i], static_cast<int>(i) + 1, true);
  const int len = squad ? static_cast<int>(squad->size()) : 0;
  const int sel = SlotIndex(view_.curSel_);
  // If slot 5 was selected and the squad shrank to four, the selection moves to slot 4. An empty
  // squad clears it instead. With nothing selected, sel is 0 and neither branch runs.
  if (sel > len && len >= 1) {
    Select(SlotAt(len));
  } else if (sel > len) {
    view_.curSel_ = {};
  }
  ShowCurEmbattleAllAttr();
  RefreshTopBar();
}

// The same two buttons serve both modes and swap sides and captions. OnClick reads the stored mode
// to tell what they mean, so the mode and the captions have to change together.
void BattleSquadCtrl::ChangeEmbattleUIType(int type) {
  auto& scene = HostRef().scene;
  view_.m_EmbattleUIType = type;
  const bool simple = type == BattleSquadPanel::UI_SIMPLE;
  scene.SetLocalPosition(view_.Btn_Embattle, {simple ? 244.0 : -244.0, -426, 0});
  if (auto* l = scene.Get<host::Label>(scene.FindChild(view_.Btn_Embattle, "Label")))
    l->text = Bold(simple ? "阵型排列" : "下阵");
  scene.SetLocalPosition(view_.Btn_Back, {simple ? -244.0 : 244.0, -426, 0});
  scene.SetActive(scene.FindChild(view_.Btn_Back, "Sprite"), simple);
  scene.SetActive(scene.FindChild(view_.Btn_Back, "Label"), !simple);
  scene.SetActive(view_.Sp_PreEmbattle, simple);
  scene.SetActive(view_.Sp_NextEmbattle, simple);
  scene.SetActive(view_.Grid_EmbattlePoint, simple);
  scene.SetActive(view_.Sp_LookRule, !simple);
  // Drops swipe points gathered before arranging began, so they cannot complete a swipe after the
  // return to simple mode.
  if (!simple) view_.OnDownPos.reset(), view_.OnUpPos.reset();
  UpdateSwing();
}

// Starts the swinging afresh for all slots. It is needed after a change of mode or of what the
// slots hold, since only filled slots swing, and only in the arranging mode.
void BattleSquadCtrl::UpdateSwing() {
  auto& scene = HostRef().scene;
  const ValueList* squad = GetCurEmbattle();
  for (size_t i = 0; i < view_.slots_.size(); ++i) {
    host::ObjRef slot = view_.slots_[i];
    // The tween is disabled before the angle is set to zero, so it does not go on turning a slot
    // that should stand still.
    if (host::Tween* t = scene.GetTween(slot, host::TweenKind::Rotation)) t->enabled = false;
    scene.SetLocalRotation(slot, {0, 0, 0});
    const bool filled = squad && i < squad->size() && (*squad)[i].num() != 0;
    if (view_.m_EmbattleUIType == BattleSquadPanel::UI_DETAILED && filled &&
        scene.GetTween(slot, host::TweenKind::Rotation)) {
      // Restarting from the beginning keeps the slots swinging in step, however long each one had
      // been running.
      scene.ResetToBeginning(slot, host::TweenKind::Rotation);
      scene.PlayForward(slot, host::TweenKind::Rotation);
    }
  }
  RefreshRedPoint();
}

// Adds up the whole squad and shows the totals. Missing player state is replaced by an empty squad
// and an empty monster map, so the labels are written even then.
void BattleSquadCtrl::ShowCurEmbattleAllAttr() {
  auto& scene = HostRef().scene;
  static const ValueList kNoSquad;
  static const MonsterMap kNoMonsters;
  const ValueList* squad = GetCurEmbattle();
  const Squads::Summary s = Squads::ComputeSummary(rt_.Excel(), squad ? *squad : kNoSquad,
                                                   view_.m_DicUserAllMonster ? *view_.m_DicUserAllMonster : kNoMonsters);
  auto label = [&](host::ObjRef w, double v) {
    if (auto* l = scene.Get<host::Label>(scene.FindChild(w, "Label"))) l->text = Bold(v);
  };
  label(view_.Sp_Attack, s.attack);
  label(view_.Sp_Defend, s.defend);
  label(view_.Sp_Speed, s.speed);
  label(view_.Sp_Critical, s.critical);
  const double cov = s.Coverage();
  // Coverage is a percentage, while the bar gets a fraction: 75 sets the bar to 0.75 and the label
  // to "75%".
  if (auto* bar = scene.Get<host::Slider>(view_.ProBar_SkillCoverage)) bar->value = cov / 100;
  if (auto* l = scene.Get<host::Label>(view_.Lbl_SkillCoverage)) l->text = Bold(host::NumberText(cov) + "%");
}

bool BattleSquadCtrl::GetIsHaveComboMonster(std::string_view skillId) const {
  return view_.Pane().GetIsHaveComboMonster(skillId);
}

// Called on the first press only; OnPress then shows and hides the same object while it is alive.
void BattleSquadCtrl::CreateRuleInfo() {
  auto& scene = HostRef().scene;
  view_.ruleInfo_ = newobject(scene, view_.T_RuleInfoBg, view_.ScrollView_Monster);
  scene.SetName(view_.ruleInfo_, "Sp_RuleInfoBg");
  scene.SetLocalPosition(view_.ruleInfo_, {0, -135, 0});
}

void BattleSquadCtrl::CreateAttrRuleInfo() {
  auto& scene = HostRef().scene;
  view_.attrRuleInfo_ = newobject(scene, view_.T_AttrRuleInfoBg, view_.ScrollView_Monster);
  scene.SetName(view_.attrRuleInfo_, "Sp_AttrRuleInfoBg");
  scene.SetLocalPosition(view_.attrRuleInfo_, {0, -135, 0});
}

// The old dot is reset before the new one is enlarged, so if both keys are equal the dot ends up
// highlighted.
void BattleSquadCtrl::SelPoint(std::string_view oldKey, std::string_view newKey) {
  auto& scene = HostRef().scene;
  auto dot = [&](std::string_view key) {
    // Drops the key's first character: "s2" leads to "Sp_EmbattlePoint_2".
    return scene.FindChild(view_.Grid_EmbattlePoint, "Sp_EmbattlePoint_" + std::string(key.size() > 1 ? key.substr(1) : ""));
  };
  if (!oldKey.empty())
    if (auto* s = scene.Get<host::Sprite>(dot(oldKey))) s->width = s->height = 8, s->color = Rgb(157, 101, 50);
  if (auto* s = scene.Get<host::Sprite>(dot(newKey))) s->width = s->height = 12, s->color = Rgb(196, 0, 70);
}

void BattleSquadCtrl::RefreshTopBar() { HostRef().methods.Call("PublicCtrl.RefreshInfo"); }
void BattleSquadCtrl::RefreshRedPoint() { HostRef().methods.Call("PublicCtrl.SetMonsterListPointOnPublic"); }

// ---------------------------------------------------------------- input

void BattleSquadCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& ctrls = rt_.Get<CtrlManager>();
  if (name == "Btn_Back") {
    // In arranging mode the back button only leaves that mode. In simple mode it returns to the
    // screen this one was opened from, if that is one of the two handled here.
    if (view_.m_EmbattleUIType == BattleSquadPanel::UI_DETAILED) {
      ChangeEmbattleUIType(BattleSquadPanel::UI_SIMPLE);
    } else if (view_.m_PreOpenPanel == SceneUIManager::MonsterPanel) {
      ctrls.Open(CtrlName::Monster);
    } else if (view_.m_PreOpenPanel == SceneUIManager::ArenaPvpPanel) {
      ctrls.Open(CtrlName::ArenaPvp);
    }
  } else if (name == "Btn_Embattle") {
    if (view_.m_EmbattleUIType == BattleSquadPanel::UI_SIMPLE) {
      ChangeEmbattleUIType(BattleSquadPanel::UI_DETAILED);
    } else {
      DownEmbattle();
      // The removal moves monsters between slots, so which slots swing has to be worked out again.
      UpdateSwing();
    }
  } else if (name == kFilled) {
    // In simple mode OnPress has usually selected the slot when the finger went down; the test
    // avoids running the selection twice.
    if (scene.Parent(widget) != view_.curSel_) SelectMonster(widget);
  } else if (name == kEmpty) {
    // The press that clicked the slot also left swipe points. They are cleared so that they do not
    // count as a swipe later.
    view_.OnDownPos.reset();
    view_.OnUpPos.reset();
    ctrls.Open(CtrlName::SelMonster);
  } else if (name.starts_with("Sp_SkillIconBg")) {
    if (!view_.curSel_.IsNull()) view_.Pane().ShowSkillDetilInfo(widget);
  }
}

// Handles both ends of a press. Hints stay up only while held, and a filled slot starts a drag in
// arranging mode or a long press in simple mode.
void BattleSquadCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Sp_LookRule") {
    if (view_.m_EmbattleUIType != BattleSquadPanel::UI_DETAILED) return;
    if (pressed && !scene.IsAlive(view_.ruleInfo_)) CreateRuleInfo();
    scene.SetActive(view_.ruleInfo_, pressed);
  } else if (name == "Sp_Attrbg") {
    if (pressed && !scene.IsAlive(view_.attrRuleInfo_)) CreateAttrRuleInfo();
    scene.SetActive(view_.attrRuleInfo_, pressed);
  } else if (name == "Sp_ShowComboTeam") {
    if (pressed)
      view_.Pane().CreateComboInfo();
    else
      view_.Pane().DestroyComboInfo();
  } else if (name == kFilled) {
    host::ObjRef slot = scene.Parent(widget);
    if (view_.m_EmbattleUIType == BattleSquadPanel::UI_DETAILED) {
      if (pressed)
        BeginDrag(slot);
      else
        EndDrag();
    } else if (pressed) {
      // The selection comes first because TimerUpdate opens the details of the selected monster,
      // not of the pressed widget.
      if (slot != view_.curSel_) SelectMonster(widget);
      view_.m_IsPress = true;
      view_.m_IsPressTime = 0;
    } else {
      view_.m_IsPress = false;
      view_.m_IsPressTime = 0;
    }
  }
}

// Runs on the short timer and opens the details once the press has lasted long enough. Without a
// selected monster nothing opens.
void BattleSquadCtrl::TimerUpdate() {
  if (!MonsterGrid::LongPressDue(view_.m_IsPress, view_.m_IsPressTime, BattleSquadPanel::MaxPressTime)) return;
  auto ucid = GetSelMonsterUcid();
  if (!ucid) return;
  auto& h = HostRef();
  rt_.Get<CtrlManager>().Open(CtrlName::MonsterDetails);
  h.methods.Call(std::string(kDetailsSetUcid), {host::HostValue(*ucid)});
}

std::optional<host::Vec3> BattleSquadCtrl::PointerWorld() const {
  auto& h = HostRef();
  return h.screen.ScreenToWorld(h.screen.PointerPosition());
}

// Finds press and release edges, records where they happened, and drives swiping and dragging.
void BattleSquadCtrl::FrameUpdate() {
  auto& h = HostRef();
  const bool held = h.screen.IsPointerHeld();
  // An edge is taken from the host's flag or from a change since the last frame, so either source
  // alone is enough.
  const bool down = h.screen.PointerDownThisFrame() || (held && !wasHeld_);
  const bool up = h.screen.PointerUpThisFrame() || (!held && wasHeld_);
  // Updated before the early return. Presses made while another screen is in front are thus
  // tracked and do not appear as new edges when this one is current again.
  wasHeld_ = held;
  if (!Alive() || rt_.Get<SceneUIManager>().GetCurOpenPanel() != obj_) return;
  // Both points are stored before the swipe is judged. If press and release fall in one frame the
  // points coincide, and the zero distance is no swipe.
  if (down) view_.OnDownPos = h.screen.PointerPosition();
  if (up) view_.OnUpPos = h.screen.PointerPosition();
  if (up) UpdateChangeEmbattle();
  MoveMonsterIcon();
}

// Judges a finished swipe by its horizontal distance and the height of its start; the height of
// its end does not matter. On a screen 1000 high, a swipe from (100, 300) to (160, 700) counts: 60
// exceeds 20, and 300 lies below 615.
void BattleSquadCtrl::UpdateChangeEmbattle() {
  if (view_.m_EmbattleUIType != BattleSquadPanel::UI_SIMPLE) return;
  const int64_t guide = rt_.Get<NoviceGuidance>().GetCurGuide();
  // Swiping is held back while the guide stands at either of these values.
  if (guide == 600 || guide == 800) return;
  if (!view_.OnDownPos || !view_.OnUpPos) return;
  const host::Vec3 a = *view_.OnDownPos, b = *view_.OnUpPos;
  if (std::abs(b.x - a.x) <= kSwipeMinDx) return;
  const double height = HostRef().screen.Height();
  if (a.y > 0 && a.y < kSwipeZone * height) {
    // Moving right brings the previous squad in from the left, and moving left does the reverse.
    // The key changes before the grid is built, because the grid draws the active squad.
    if (b.x > a.x) {
      PreEmbattle();
      CreateMonsterChild(kLeftOut, kRightOut);
    } else {
      NextEmbattle();
      CreateMonsterChild(kRightOut, kLeftOut);
    }
  }
  // One press gives at most one change of squad.
  view_.OnDownPos.reset();
}

// Makes the slot look empty while its monster is being dragged. The filled face stays active
// beneath the empty one, and the next DrawSlot undoes all of this.
void BattleSquadCtrl::HideSelectMonster(host::ObjRef slot) {
  auto& scene = HostRef().scene;
  host::ObjRef filled = Face(slot, kFilled);
  ShowFaceImages(filled, false);
  scene.SetActive(scene.FindChild(filled, "Sp_FlashGold"), false);
  scene.SetActive(scene.FindChild(filled, "Sp_JI"), false);
  scene.SetActive(Face(slot, kEmpty), true);
}

void BattleSquadCtrl::BeginDrag(host::ObjRef slot) {
  auto& scene = HostRef().scene;
  const int n = SlotIndex(slot);
  const ValueList* squad = GetCurEmbattle();
  if (n < 1 || !squad || n > static_cast<int>(squad->size())) return;
  // The dragged slot has to be the selected one, since MoveMonsterIcon takes the selection as the
  // place to move from.
  Select(slot);
  // Removes an icon left from a drag whose release never arrived.
  destroy(scene, view_.moveIcon_);
  host::ObjRef icon = newobject(scene, view_.T_MonsterIcon, view_.grid_);
  if (icon.IsNull()) return;
  // The name records the slot the monster now occupies. MoveMonsterIcon reads it back, and
  // SlotIndex ignores this prefix, so the icon is not mistaken for a slot.
  scene.SetName(icon, std::string(kMovePrefix) + std::to_string(n));
  scene.SetLocalScale(icon, {1.2, 1.2, 1.2});
  if (auto w = PointerWorld()) scene.SetWorldPosition(icon, *w);
  host::ObjRef face = Face(icon, kFilled);
  scene.SetActive(face, true);
  scene.SetActive(Face(icon, kEmpty), false);
  scene.SetActive(Face(icon, kClosed), false);
  DrawFilled(face, view_.m_DicUserAllMonster ? Squads::Owned(*view_.m_DicUserAllMonster, (*squad)[n - 1]) : nullptr);
  view_.moveIcon_ = icon;
  HideSelectMonster(slot);
}

// Keeps the icon under the pointer and reorders the squad while the drag goes on, not on release.
// Icon and slots share the grid as parent, so their local positions can be compared directly.
void BattleSquadCtrl::MoveMonsterIcon() {
  auto& scene = HostRef().scene;
  host::ObjRef icon = view_.moveIcon_;
  if (!scene.IsAlive(icon)) return;
  if (auto w = PointerWorld()) scene.SetWorldPosition(icon, *w);
  ValueList* squad = GetCurEmbattle();
  if (!squad) return;
  const auto at = scene.LocalPosition(icon);
  const std::string name = scene.GetName(icon).value_or("");
  const int from = static_cast<int>(Value(std::string_view(name).substr(kMovePrefix.size())).i64());
  if (!at) return;
  for (int n = 1; n <= static_cast<int>(view_.slots_.size()) && n <= static_cast<int>(squad->size()); ++n) {
    // The slot the monster already occupies is skipped; otherwise the icon would trigger a move
    // onto itself in each frame it stays near.
    if ((*squad)[n - 1].num() == 0 || n == from) continue;
    auto p = scene.LocalPosition(SlotAt(n));
    // The straight distance counts: offsets of 30 and 40 give 50, which is under 53 and takes the
    // slot.
    if (!p || std::hypot(p->x - at->x, p->y - at->y) >= kDropDistance) continue;
    const int sel = SlotIndex(view_.curSel_);
    // Both indexes drop by one for the 0-based list, so dragging from slot 2 to slot 5 calls Move
    // with 1 and 4.
    if (sel >= 1) Squads::Move(*squad, static_cast<size_t>(sel - 1), static_cast<size_t>(n - 1));
    RefreshEmbattle();
    // Has to follow the redraw, which shows all the images again. From here on the icon's name and
    // the selection both point to the new slot, so the next move starts there.
    HideSelectMonster(SlotAt(n));
    scene.SetName(icon, std::string(kMovePrefix) + std::to_string(n));
    Select(SlotAt(n));
    break;
  }
}

// The order is already in the squad, so letting go only removes the icon and redraws, which makes
// the hidden monster visible again. A release without a drag has no icon and does nothing.
void BattleSquadCtrl::EndDrag() {
  auto& scene = HostRef().scene;
  if (!scene.IsAlive(view_.moveIcon_)) return;
  destroy(scene, view_.moveIcon_);
  view_.moveIcon_ = {};
  RefreshEmbattle();
}

}  // namespace game
