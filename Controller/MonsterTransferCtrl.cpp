/*
 * Moves the growth of one owned monster to another and draws the two slots that preview it. A
 * slot's button notes which slot is meant and opens the picker, whose choice comes back through
 * SelMonster and is drawn by ShowSlot and CreateAttrLine. Confirming the cost dialog leads to
 * SendTransferAt, and the local records change once the server's reply reports success. The slot
 * ids live in the view, with 0 for an empty slot, while the pair and cost of a sent request travel
 * in the reply's callback.
 */
#include "Controller/MonsterTransferCtrl.h"

#include <string>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/SelMonsterCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MonsterFace.h"
#include "View/MonsterTransferPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

constexpr const char* kTitle = "灵力转移";
constexpr const char* kDesc = "灵力转移可以将一只妖怪的经验、宝具等转移到另一只妖怪身上";
constexpr const char* kCostCaption = "转移花费";
constexpr const char* kOpeningPattern = "yyyy-MM-dd HH:mm:ss.f";
constexpr const char* kRed = "E83C1A";
constexpr const char* kGreen = "46BC21";
constexpr const char* kPlain = "231912";

// The growth a transfer moves, in the record's own fields.
constexpr size_t kGrowth[] = {UserMonster::MonsterLevel, UserMonster::MonsterClass, UserMonster::StrongLevel,
                              UserMonster::WakeUpLevel, UserMonster::BreakUp};
// What a fresh monster holds in those fields, in the same order.
const int kFresh[] = {1, 1, 0, 0, 1};

void Paint(host::SceneGraph& scene, host::ObjRef label, const char* hex) {
  if (auto* l = scene.Get<host::Label>(label))
    if (auto c = host::ParseHexColor(hex)) l->color = *c;
}

// Compares what the monster has now with what it will have: 40 against 1 gives kRed, 1 against 40
// gives kGreen, and equal values give kPlain.
const char* Against(double now, double after) { return after < now ? kRed : after > now ? kGreen : kPlain; }

}  // namespace

// Registers this controller as the picker's client for the transfer panel. The destructor must set
// that entry back to null, or the pointer would outlive the controller.
MonsterTransferCtrl::MonsterTransferCtrl(Runtime& rt)
    : ScreenController(rt, "MonsterTransfer"), view_(rt.Get<MonsterTransferPanel>()) {
  rt.Get<SelMonsterCtrl>().SetClient(SceneUIManager::MonsterTransferPanel, this);
}

MonsterTransferCtrl::~MonsterTransferCtrl() {
  rt_.Get<SelMonsterCtrl>().SetClient(SceneUIManager::MonsterTransferPanel, nullptr);
}

// Keep runs before the template lookup, which reads obj_. Without the template the error is logged
// and the screen still comes up, but CreateAttrLine builds no lines.
void MonsterTransferCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_);
  view_.Sp_AttrLine = pb ? pb->GetGameObject("Sp_AttrLine") : host::ObjRef{};
  if (view_.Sp_AttrLine.IsNull()) HostRef().log.Error("data/panels/MonsterTransfer.json: no template \"Sp_AttrLine\"");
  InitPanel();
  InitEventListener();
}

// Gives the opening date as text, the form IsFree and InitPanel pass on. No chosen section, or a
// date that does not fit kOpeningPattern, gives nullopt, which IsFree turns into a paid transfer.
std::optional<std::string> MonsterTransferCtrl::OpeningTime() const {
  auto section = rt_.Data().SelectServer();
  if (!section) return std::nullopt;
  auto opened = HostRef().game.StrTimeToDateTime((*section)[SectionInfo::SectionDate].text(), kOpeningPattern);
  if (!opened) return std::nullopt;
  return opened->Text();
}

bool MonsterTransferCtrl::IsFree() const {
  auto opened = OpeningTime();
  if (!opened) return false;
  auto& game = HostRef().game;
  // Server time minus opening time. Exactly kFreeDays still counts as free because the test is
  // inclusive, and a span that cannot be computed means the transfer costs.
  auto span = game.SubStrTime(game.GetServerTime().Text(), *opened);
  return span && span->TotalDays() <= MonsterTransferPanel::kFreeDays;
}

double MonsterTransferCtrl::CurrentCost() const { return IsFree() ? 0 : MonsterTransferPanel::TransferCost; }

void MonsterTransferCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  const bool free = IsFree();
  scene.SetActive(view_.Lbl_Timer, free);
  if (free)
    if (auto opened = OpeningTime())
      if (auto t = HostRef().game.StrTimeToDateTime(*opened))
        MonsterFace::SetText(scene, view_.Lbl_Timer,
                             Bold("结束时间:" + t->AddDays(MonsterTransferPanel::kFreeDays).Tostring("yyyy-MM-dd HH时mm分")));
  MonsterFace::SetText(scene, view_.Lbl_Num, Bold(host::NumberText(free ? 0.0 : MonsterTransferPanel::TransferCost)));
  ClearSelMonster(true);
  ClearSelMonster(false);
}

void MonsterTransferCtrl::InitEventListener() {
  for (host::ObjRef b : {view_.Btn_Back, view_.Btn_MainSelMonster, view_.Btn_ViceSelMonster, view_.Btn_MonsterTransfer})
    ListenClick(b);
}

// True means the target slot, false the source. The other slot is not redrawn here, so its
// comparison keeps the old values until ShowSlot runs for it.
void MonsterTransferCtrl::ClearSelMonster(bool target) {
  auto& scene = HostRef().scene;
  const host::ObjRef bg = target ? view_.Sp_MainPowerBg : view_.Sp_VicePowerBg;
  (target ? view_.SelMainUCID : view_.SelViceUCID) = 0;
  const MonsterFace::Slot s = MonsterFace::Of(scene, scene.FindChild(bg, "Sp_LeftBg/Sp_MonsterBg"));
  MonsterFace::SetSprite(scene, s.frame, "Common_Quality_1");
  for (host::ObjRef w : {s.icon, s.star, s.ji}) scene.SetActive(w, false);
  MonsterFace::SetText(scene, scene.FindChild(bg, "Lbl_MonsterName"), "");
  MonsterFace::SetText(scene, scene.FindChild(bg, "Lbl_Level"), "");
  const host::ObjRef grid = scene.FindChild(bg, "Grid_MonsterAttr");
  for (host::ObjRef line : scene.Children(grid)) scene.Destroy(line);
}

void MonsterTransferCtrl::SelMonster(int64_t ucid) {
  const bool target = view_.SelectMonsterTag;
  if (target) {
    view_.SelMainUCID = ucid;
    // One monster cannot fill both slots. If 7 is the source and is now picked as the target, the
    // source is emptied first, so the ShowSlot below already compares against a fresh monster.
    if (view_.SelViceUCID == ucid) ClearSelMonster(false);
  } else {
    view_.SelViceUCID = ucid;
    if (view_.SelMainUCID == ucid) ClearSelMonster(true);
  }
  ShowSlot(target);
  // The target's comparison follows a new source.
  if (!target && view_.SelMainUCID != 0) {
    view_.SelectMonsterTag = true;
    ShowSlot(true);
  }
}

void MonsterTransferCtrl::ShowSlot(bool target) {
  auto& scene = HostRef().scene;
  auto dic = rt_.Data().MonsterDic();
  const int64_t ucid = target ? view_.SelMainUCID : view_.SelViceUCID;
  auto it = dic ? dic->find(ucid) : MonsterMap::iterator{};
  if (!dic || it == dic->end() || !it->second) return;
  const UserMonster& m = *it->second;
  const host::ObjRef bg = target ? view_.Sp_MainPowerBg : view_.Sp_VicePowerBg;
  MonsterFace::Slot s = MonsterFace::Of(scene, scene.FindChild(bg, "Sp_LeftBg/Sp_MonsterBg"));
  s.name = scene.FindChild(bg, "Lbl_MonsterName");
  MonsterFace::Show(scene, rt_.Excel(), s, m[UserMonster::MonsterID].i64());
  // The source previews level 1, and so does the target while no source is found. With a level 40
  // source and a level 12 target the labels read 40>>1 and 12>>40.
  std::string after = "1";
  if (target && view_.SelViceUCID != 0)
    if (auto src = dic->find(view_.SelViceUCID); src != dic->end() && src->second)
      after = (*src->second)[UserMonster::MonsterLevel].text();
  MonsterFace::SetText(scene, scene.FindChild(bg, "Lbl_Level"), Bold(m[UserMonster::MonsterLevel].text() + ">>" + after));
  CreateAttrLine(target);
}

// Rebuilds the slot's comparison lines. The old ones are destroyed before the checks, so a slot
// whose monster is gone from the dictionary ends up with none rather than with stale values.
void MonsterTransferCtrl::CreateAttrLine(bool target) {
  auto& h = HostRef();
  auto& scene = h.scene;
  auto& data = rt_.Data();
  auto dic = data.MonsterDic();
  const host::ObjRef bg = target ? view_.Sp_MainPowerBg : view_.Sp_VicePowerBg;
  const host::ObjRef grid = scene.FindChild(bg, "Grid_MonsterAttr");
  for (host::ObjRef line : scene.Children(grid)) scene.Destroy(line);
  const int64_t ucid = target ? view_.SelMainUCID : view_.SelViceUCID;
  if (!dic || !dic->count(ucid) || !dic->at(ucid) || view_.Sp_AttrLine.IsNull()) return;
  const UserMonster& m = *dic->at(ucid);
  // What the slot's monster will be: the target takes the source's growth (a
  // fresh monster's while no source is chosen), the source starts over.
  UserMonster after = m;
  const UserMonster* source = nullptr;
  if (target && view_.SelViceUCID != 0 && dic->count(view_.SelViceUCID)) source = dic->at(view_.SelViceUCID).get();
  for (size_t k = 0; k < std::size(kGrowth); ++k)
    after[kGrowth[k]] = target && source ? (*source)[kGrowth[k]] : Value(kFresh[k]);
  UserMonster powerRecord = after;
  // The target's power preview is computed with its own present awakening, while the awakening
  // line further down shows the value taken from the source. That is why a second record is needed
  // beside after.
  if (target) powerRecord[UserMonster::WakeUpLevel] = m[UserMonster::WakeUpLevel];
  const double powerNow = static_cast<double>(data.GetBattlePower(ucid));
  const double powerAfter = static_cast<double>(data.GetAppointBattlePower(powerRecord));
  auto wake = [](const UserMonster& r) { return r[UserMonster::WakeUpLevel].num() == 1; };
  struct Line {
    const char* name;
    std::string now, then;
    double a, b;      // the compared values
    bool freshNow;    // the source slot: already at the fresh value
  };
  // The power line has to stay first, because the loop colours it by its position. The last field
  // is read for the source slot and says whether the value is already a fresh monster's.
  const Line lines[] = {
      {"灵力", host::NumberText(powerNow), host::NumberText(powerAfter), powerNow, powerAfter, false},
      {"强化", m[UserMonster::StrongLevel].text() + "/30", after[UserMonster::StrongLevel].text() + "/30",
       m[UserMonster::StrongLevel].num(), after[UserMonster::StrongLevel].num(), m[UserMonster::StrongLevel].num() == 0},
      {"品阶", m[UserMonster::MonsterClass].text() + "/10", after[UserMonster::MonsterClass].text() + "/10",
       m[UserMonster::MonsterClass].num(), after[UserMonster::MonsterClass].num(), m[UserMonster::MonsterClass].num() == 1},
      {"觉醒", wake(m) ? "已觉醒" : "未觉醒", wake(after) ? "已觉醒" : "未觉醒", wake(m) ? 1.0 : 0.0,
       wake(after) ? 1.0 : 0.0, !wake(m)},
      {"突破", m[UserMonster::BreakUp].text() + "/9", after[UserMonster::BreakUp].text() + "/9",
       m[UserMonster::BreakUp].num(), after[UserMonster::BreakUp].num(), m[UserMonster::BreakUp].num() == 1},
  };
  bool first = true;
  for (const Line& l : lines) {
    host::ObjRef line = scene.Clone(view_.Sp_AttrLine, grid);
    scene.SetName(line, l.name);
    MonsterFace::SetText(scene, scene.FindChild(line, "Lbl_AttrName"), Bold(l.name));
    MonsterFace::SetText(scene, scene.FindChild(line, "Lbl_CurAttr"), Bold(l.now));
    const host::ObjRef then = scene.FindChild(line, "Lbl_TargetAttr");
    MonsterFace::SetText(scene, then, Bold(l.then));
    // Target lines and the power line are coloured by comparing the two values. The source's other
    // lines are red unless already fresh: a class of 4 falls to 1 in red, a class of 1 stays
    // plain.
    Paint(scene, then, target || first ? Against(l.a, l.b) : (l.freshNow ? kPlain : kRed));
    first = false;
  }
  scene.Reposition(grid);
}

void MonsterTransferCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  auto& ctrls = rt_.Get<CtrlManager>();
  if (name == "Btn_Back") {
    ctrls.Open(CtrlName::Monster);
  } else if (name == "Btn_ViceSelMonster" || name == "Btn_MainSelMonster") {
    // Must be set before the picker opens, because SelMonster reads it to decide which slot
    // receives the choice.
    view_.SelectMonsterTag = name == "Btn_MainSelMonster";
    ctrls.Open(CtrlName::SelMonster);
  } else if (name == "Btn_MonsterTransfer") {
    if (view_.SelMainUCID == 0 || view_.SelViceUCID == 0) {
      ui.ShowMsgInfo(MsgCode::PLEASE_SELECT_MONSTER);
      return;
    }
    const double cost = CurrentCost();
    // A missing player record counts as 0 diamonds: a paid transfer is refused, but a free one
    // passes because 0 is not below 0.
    const double diamonds = view_.m_UserGameData ? (*view_.m_UserGameData)[UserGameData::Diamond].num() : 0;
    if (diamonds < cost) {
      ui.ShowMsgInfo(MsgCode::DIAMOND_NOT_ENOUGH);
      return;
    }
    // The cost is captured by value and stays as shown, while the pair is read from the slots on
    // confirmation.
    ui.ShowExpendPanel(kTitle, kDesc, kCostCaption, Item_Diamond, cost,
                       [this, cost](const host::HostValue&) { SendTransferAt(cost); });
  }
}

bool MonsterTransferCtrl::SendTransfer() { return SendTransferAt(CurrentCost()); }

// Returns false without sending when a slot is empty or the panel is gone. The ids are copied into
// the reply callback, so later picks cannot redirect a transfer under way. aID gives, bID
// receives.
bool MonsterTransferCtrl::SendTransferAt(double cost) {
  const int64_t source = view_.SelViceUCID, target = view_.SelMainUCID;
  if (source == 0 || target == 0 || !HostRef().scene.IsAlive(obj_)) return false;
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  return rt_.Get<GameNetManager>().Request(
      "Transfer", {{"userID", uid}, {"aID", std::to_string(source)}, {"bID", std::to_string(target)}},
      RequestOrigin{obj_, ButtonGuard("MonsterTransfer.Btn_MonsterTransfer", obj_)},
      [this, source, target, cost](const BoundReply& r) { SendTransferOk(r, source, target, cost); });
}

// Record changes come before the ScreenAlive test and screen changes after it, so a player who has
// left the screen still gets the accepted transfer into the local data.
void MonsterTransferCtrl::SendTransferOk(const BoundReply& r, int64_t source, int64_t target, double cost) {
  if (!SucceededReply(rt_, r, kTransferId, "MonsterTransferCtrl.SendTransferOk")) return;
  auto& ui = rt_.Get<SceneUIManager>();
  auto& data = rt_.Data();
  // The cost the dialog showed when the player confirmed, not the calendar's now.
  if (cost > 0)
    if (auto record = data.UserData()) {
      data.SetDiamond(Value(host::NumberText((*record)[UserGameData::Diamond].num() - cost)));
      data.SendAnalytics(Item_Diamond, Value(-cost), kTitle);
    }
  auto dic = data.MonsterDic();
  auto from = dic ? dic->find(source) : MonsterMap::iterator{};
  auto to = dic ? dic->find(target) : MonsterMap::iterator{};
  if (dic && from != dic->end() && to != dic->end() && from->second && to->second) {
    // Each source value is copied before it is reset, so the order of the two assignments matters.
    // The target's own growth is overwritten, not added to: level 12 receiving from level 40 ends
    // at 40, the source at 1.
    for (size_t k = 0; k < std::size(kGrowth); ++k) {
      (*to->second)[kGrowth[k]] = Value((*from->second)[kGrowth[k]].num());
      (*from->second)[kGrowth[k]] = Value(kFresh[k]);
    }
  }
  if (!r.ScreenAlive()) return;
  ClearSelMonster(true);
  ClearSelMonster(false);
  ui.ShowMsgInfo(MsgCode::TRANSFER_BATTLEPOWER_OK);
}

}  // namespace game
