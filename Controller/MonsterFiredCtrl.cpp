/*
 * Lists the monsters the player may give up, lets them be marked singly or by quality, and trades
 * the marked ones for soul stones and experience. BuildList feeds SetUserAllMonsterTab, whose rows
 * CreateWrapContent lays out and OnUpdateItem fills, so the list has to be rebuilt before the
 * rows. The marks live in the panel's SelUcidTab as UCIDs: SelMonster changes them and
 * ShowSelMonster repaints the signs from them. SendFire takes a snapshot of the marks with their
 * totals, and SendFireOk applies that snapshot to the player data before it redraws the screen.
 */
#include "Controller/MonsterFiredCtrl.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/CtrlManager.h"
#include "Logic/FuncScript.h"
#include "Logic/FusionRules.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "Logic/SquadRules.h"
#include "View/CompoundPanel.h"
#include "View/MonsterDetailsPanel.h"
#include "View/MonsterFace.h"
#include "View/MonsterFiredPanel.h"
#include "View/MonsterGrid.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/KoUIWrapContent.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

constexpr const char* kReason = "解雇获得";

bool Contains(const std::vector<int64_t>& v, int64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

MonsterFiredCtrl::MonsterFiredCtrl(Runtime& rt) : ScreenController(rt, "MonsterFired"), view_(rt.Get<MonsterFiredPanel>()) {
  // The row callback is found by name and receives the row object, the wrap index and the real
  // index, in that order. It captures this, so the destructor has to unregister it.
  rt.Host().methods.Register(std::string(kRowCallback), [this](const host::HostArgs& a) {
    OnUpdateItem(host::ArgObj(a, 0), host::ArgInt(a, 1, HostRef().log), host::ArgInt(a, 2, HostRef().log));
  });
}

MonsterFiredCtrl::~MonsterFiredCtrl() {
  timer_.Stop();
  rt_.Host().methods.Unregister(std::string(kRowCallback));
}

void MonsterFiredCtrl::OnCreate(host::ObjRef obj) {
  auto& h = HostRef();
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  // OnCreate can run again on the same controller, so a timer left from an earlier opening is
  // stopped before it is replaced; otherwise two could add to the same held time.
  timer_.Stop();
  // The 0.1 interval has to match the step TimerUpdate adds to the held time.
  timer_ = h.scheduler.CreateTimer(0.1, -1, [this] { TimerUpdate(); }, this);
  timer_.Start();
  // The order matters: InitPanel clones the templates fetched here, and InitEventListener looks
  // for buttons inside those clones.
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

// Clearing the press state along with the timer keeps a hold that was under way from counting
// towards the next opening.
void MonsterFiredCtrl::Close() {
  timer_.Stop();
  view_.m_IsPress = false;
  view_.m_IsPressTime = 0;
}

void MonsterFiredCtrl::InitAssetBundle() {
  auto& h = HostRef();
  // Without a panel behaviour on the screen object no template is fetched, and the view keeps the
  // references it had.
  if (!host::PanelBehaviour::Of(h.scene, obj_)) return;
  auto get = [this](const char* name) { return RowTemplate(name); };
  view_.Sp_MonsterIcon = get("Sp_MonsterIcon");
  view_.Grid_MonsterIconList = get("Grid_MonsterIconList");
  view_.Pnl_BatchCheck = get("Pnl_BatchCheck");
  view_.Pnl_FireCount = get("Pnl_FireCount");
  view_.paneTemplates.Pnl_ComboInfo = get("Pnl_ComboInfo");
  view_.paneTemplates.Sp_ComboChild = get("Sp_ComboChild");
  view_.paneTemplates.Sp_LeaderInfoBg = get("Sp_LeaderInfoBg");
  view_.paneTemplates.Sp_SkillIconBg = get("Sp_SkillIconBg");
}

void MonsterFiredCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  // The two panels live hidden under the screen until their buttons show them.
  const host::ObjRef parent = scene.Parent(view_.Btn_FiredCount);
  auto build = [&](host::ObjRef tmpl, const char* name) {
    // A missing template gives a null reference instead of a clone, and the panel field then holds
    // null.
    if (tmpl.IsNull()) return host::ObjRef{};
    host::ObjRef o = scene.Clone(tmpl, parent);
    scene.SetName(o, name);
    scene.SetActive(o, false);
    return o;
  };
  view_.m_PnlBatchCheckObj = build(view_.Pnl_BatchCheck, "Pnl_BatchCheck");
  view_.m_PnlFireCount = build(view_.Pnl_FireCount, "Pnl_FireCount");
  SetUserAllMonsterTab();
  CreateWrapContent();
  auto& pane = view_.Pane();
  pane.Bind(view_.paneWidgets, view_.paneTemplates, [this](host::ObjRef w) { ListenClick(w); },
            [this](host::ObjRef w) { ListenPress(w); },
            [this]() -> std::optional<int64_t> {
              // A UCID of 0 stands for no monster pressed yet, so the pane is told there is none
              // instead of being asked to look up 0.
              if (view_.m_SelMonsterUcid == 0) return std::nullopt;
              return view_.m_SelMonsterUcid;
            });
  pane.CreateSkillChild();
}

void MonsterFiredCtrl::InitEventListener() {
  auto& scene = HostRef().scene;
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Btn_FiredCount);
  ListenClick(view_.Btn_BatchCheck);
  ListenPress(view_.paneWidgets.Sp_ShowComboTeam);
  for (const char* b : {"Btn_Quality_1", "Btn_Quality_2", "Btn_Quality_3", "Btn_Quality_4", "Btn_Quality_5",
                        "Btn_NoSelectAll", "Btn_Close"})
    ListenClick(scene.FindChild(view_.m_PnlBatchCheckObj, b));
  for (const char* b : {"Btn_Ok", "Btn_Cancel", "Btn_Close"}) ListenClick(scene.FindChild(view_.m_PnlFireCount, b));
}

// A quality without an entry in the quality table gives 0 soul stones, so such a monster adds
// nothing to the totals.
double MonsterFiredCtrl::SoulOf(const ExcelManager& excel, const UserMonster& m) {
  const FuncScript::QualityInfo* q = FuncScript::QualityInfoOf(Squads::CellI64(excel.GetExcel_role(m[UserMonster::MonsterID].i64(), "Quality")));
  return q ? q->soul : 0;
}

MonsterList MonsterFiredCtrl::BuildList(const GameDataManager& data, const ExcelManager& excel) {
  struct Keyed {
    MonsterPtr m;
    double quality = 0;
    int64_t power = 0;
    std::string id;
  };
  MonsterList kept;
  const ValueList squads = data.GetAllEmbattle();
  if (auto roster = data.Monsters())
    for (const MonsterPtr& m : *roster) {
      if (!m) continue;
      const int64_t ucid = (*m)[UserMonster::UCID].i64();
      // Squad members are compared as numbers with the UCID, and a monster found in a squad is
      // left out, so it cannot be marked from this list.
      if (std::any_of(squads.begin(), squads.end(), [&](const Value& u) { return u.NumEquals(Value(ucid)); })) continue;
      if ((*m)[UserMonster::IsLeader].num() != 0) continue;
      // The list holds copies, so later changes to the roster's records do not show here until the
      // list is rebuilt. Code that needs current values looks the UCID up in MonsterDic instead.
      kept.push_back(std::make_shared<UserMonster>(*m));
    }
  // The powers are matched to kept by index further down, so kept must not be reordered or
  // filtered between here and the loop.
  const std::vector<int64_t> powers = data.GetBattlePowers(kept);
  std::vector<Keyed> keyed;
  keyed.reserve(kept.size());
  // Caches the quality per species, so ten monsters of one species cost a single table lookup.
  std::unordered_map<int64_t, double> quality;
  for (size_t i = 0; i < kept.size(); ++i) {
    const int64_t id = (*kept[i])[UserMonster::MonsterID].i64();
    auto it = quality.find(id);
    if (it == quality.end()) it = quality.emplace(id, Squads::CellNum(excel.GetExcel_role(id, "Quality"))).first;
    keyed.push_back(Keyed{kept[i], it->second, powers[i], (*kept[i])[UserMonster::MonsterID].text()});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.quality != b.quality) return a.quality > b.quality;
    if (a.power != b.power) return a.power > b.power;
    // The ids are compared as text, so with equal quality and power \"9\" comes before \"10\",
    // because '9' is greater than '1'.
    return a.id > b.id;
  });
  MonsterList out;
  out.reserve(keyed.size());
  for (Keyed& k : keyed) out.push_back(std::move(k.m));
  return out;
}

void MonsterFiredCtrl::SetUserAllMonsterTab() {
  view_.m_CurShowMonster = BuildList(rt_.Data(), rt_.Excel());
  MonsterGrid::SetScrollable(HostRef().scene, view_.ScrollView_Monster, view_.m_CurShowMonster.size(),
                             MonsterFiredPanel::kNoScrollMax);
  view_.m_UserAllMonsterTab = MonsterGrid::CutRows(view_.m_CurShowMonster, MonsterFiredPanel::kPerRow);
}

// Lays out row objects for the rows now in m_UserAllMonsterTab, so SetUserAllMonsterTab has to run
// first. The scroll goes back to its start before the rows are built.
void MonsterFiredCtrl::CreateWrapContent() {
  auto& h = HostRef();
  MonsterGrid::ResetScroll(h.scene, view_.ScrollView_Monster);
  const MonsterGrid::RowSpec spec{view_.Grid_MonsterIconList, view_.Sp_MonsterIcon, view_.Grid_Monster,
                                  MonsterFiredPanel::kRowObjects, MonsterFiredPanel::kPerRow,
                                  MonsterFiredPanel::kItemHeight, MonsterGrid::kIconUnfilled, true, "MonsterFiredCtrl"};
  MonsterGrid::BuildRows(h, spec, view_.Grid_MonsterIconListObjTab, static_cast<int>(view_.m_UserAllMonsterTab.size()),
                         [this](host::ObjRef icon, int, int) {
                           ListenClick(icon);
                           ListenPress(icon);
                         });
}

void MonsterFiredCtrl::OnUpdateItem(host::ObjRef row, int64_t wrapIndex, int64_t realIndex) {
  (void)wrapIndex;
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  auto& gd = rt_.Data();
  const std::vector<MonsterPtr>* data = MonsterGrid::RowAt(view_.m_UserAllMonsterTab, realIndex);
  MonsterGrid::FillRow(scene, row, data, [&](host::ObjRef icon, const UserMonster& m) {
    MonsterGrid::FillMonsterCell(scene, excel, gd, icon, m, MonsterGrid::kIconNamePrefix);
    // The cell may still carry the sign of the monster it showed before. It is hidden here, and
    // both branches below end in ShowSelMonster, which turns it on again for marked monsters.
    scene.SetActive(scene.FindChild(icon, "Sp_Sign"), false);
  });
  // Filling a row applies the last batch choice to it again.
  if (data) ClickQualityCheck(view_.m_SelectQuality, *data);
  else ShowSelMonster();
}

// Toggles one UCID: an unmarked one goes to the end and a marked one is removed. A UCID is
// therefore held at most once, and SendFire names them in the order they were marked.
void MonsterFiredCtrl::SelMonster(int64_t ucid) {
  auto& sel = view_.SelUcidTab;
  auto it = std::find(sel.begin(), sel.end(), ucid);
  if (it == sel.end())
    sel.push_back(ucid);
  else
    sel.erase(it);
}

void MonsterFiredCtrl::ShowSelMonster() {
  auto& scene = HostRef().scene;
  for (host::ObjRef row : view_.Grid_MonsterIconListObjTab)
    for (host::ObjRef icon : scene.Children(row)) {
      // The UCID is read back from the cell's name. A cell whose name yields none, such as an
      // unfilled one, has its sign switched off.
      auto ucid = MonsterGrid::CellUcid(scene.GetName(icon).value_or(""));
      scene.SetActive(scene.FindChild(icon, "Sp_Sign"), ucid && Contains(view_.SelUcidTab, *ucid));
    }
}

void MonsterFiredCtrl::ClickQualityCheck(int q, const MonsterList& monsters) {
  auto dic = rt_.Data().MonsterDic();
  const auto& excel = rt_.Excel();
  std::vector<int64_t> toggled;
  for (const MonsterPtr& copy : monsters) {
    if (!copy) continue;
    const int64_t ucid = (*copy)[UserMonster::UCID].i64();
    // With no map the iterator is only a placeholder; the next line tests dic first, so it is
    // neither compared nor dereferenced.
    auto it = dic ? dic->find(ucid) : MonsterMap::iterator{};
    if (!dic || it == dic->end() || !it->second) continue;
    const UserMonster& m = *it->second;
    const double quality = Squads::CellNum(excel.GetExcel_role(m[UserMonster::MonsterID].i64(), "Quality"));
    const bool selected = Contains(view_.SelUcidTab, ucid);
    // With q = 3, an unmarked quality 2 monster that passes IsPristine becomes marked, a marked
    // quality 4 one loses its mark, and a marked quality 2 one stays as it is. An unmarked monster
    // that fails IsPristine is left alone.
    if (quality <= q ? (IsPristine(m) && !selected) : selected) toggled.push_back(ucid);
  }
  // The toggles are applied after the loop, so each decision above is made against the marks as
  // they stood at the start.
  for (int64_t u : toggled) SelMonster(u);
  ShowSelMonster();
}

// Sums over the live roster; a marked UCID that is no longer in it adds nothing.
double MonsterFiredCtrl::CountGetSoulNum() const {
  double sum = 0;
  auto dic = rt_.Data().MonsterDic();
  for (int64_t u : view_.SelUcidTab)
    if (auto it = dic ? dic->find(u) : MonsterMap::iterator{}; dic && it != dic->end() && it->second)
      sum += SoulOf(rt_.Excel(), *it->second);
  return sum;
}

// Counts like CountGetSoulNum, but takes each monster's summed experience multiplied by the rebate
// factor.
double MonsterFiredCtrl::CountGetExpNum() const {
  double sum = 0;
  auto dic = rt_.Data().MonsterDic();
  for (int64_t u : view_.SelUcidTab)
    if (auto it = dic ? dic->find(u) : MonsterMap::iterator{}; dic && it != dic->end() && it->second)
      sum += ExpSumOf(rt_.Excel(), *it->second) * CompoundPanel::RebateExp;
  return sum;
}

void MonsterFiredCtrl::ShowFireCount(bool show) {
  auto& scene = HostRef().scene;
  scene.SetActive(view_.m_PnlFireCount, show);
  // The totals are worked out when the panel is shown, so they reflect the marks at that moment.
  // Hiding it skips the sums.
  if (!show) return;
  MonsterFace::SetText(scene, scene.FindChild(view_.m_PnlFireCount, "Lbl_SoulNum"), Bold(host::NumberText(CountGetSoulNum())));
  MonsterFace::SetText(scene, scene.FindChild(view_.m_PnlFireCount, "Lbl_ExpNum"), Bold(host::NumberText(CountGetExpNum())));
}

double MonsterFiredCtrl::ScrollPos() const {
  return MonsterGrid::ScrollPos(HostRef().scene, view_.ScrollView_Monster);
}

void MonsterFiredCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  if (name == "Btn_Back") {
    rt_.Get<CtrlManager>().Open(CtrlName::Monster);
  } else if (name == "Btn_BatchCheck") {
    scene.SetActive(view_.m_PnlBatchCheckObj, true);
  } else if (name.starts_with("Btn_Quality_")) {
    // \"Btn_Quality_\" is 12 characters long, so \"Btn_Quality_3\" leaves \"3\" and gives 3. A
    // rest that is not an integer falls back to 0.
    view_.m_SelectQuality = host::IntegerOf<int>(ReadNumber(name.substr(12))).value_or(0);
    // The rule runs over the whole list, so monsters in rows scrolled out of view are marked as
    // well.
    ClickQualityCheck(view_.m_SelectQuality, view_.m_CurShowMonster);
    scene.SetActive(view_.m_PnlBatchCheckObj, false);
  } else if (name == "Btn_NoSelectAll") {
    view_.SelUcidTab.clear();
    // OnUpdateItem applies this choice again to the rows it fills. At -1 it lies below every
    // quality of 0 or more, so filling such a row marks nothing.
    view_.m_SelectQuality = -1;
    ShowSelMonster();
    scene.SetActive(view_.m_PnlBatchCheckObj, false);
  } else if (name == "Btn_Close") {
    // Both panels have a button of this name, so the handler cannot tell which one was pressed and
    // hides both.
    scene.SetActive(view_.m_PnlBatchCheckObj, false);
    ShowFireCount(false);
  } else if (name == "Btn_Cancel") {
    ShowFireCount(false);
  } else if (name == "Btn_FiredCount") {
    if (view_.SelUcidTab.empty()) {
      ui.ShowMsgInfo(MsgCode::SELECT_NEED_FIRED_MONSTER);
      return;
    }
    ShowFireCount(true);
  } else if (name == "Btn_Ok") {
    SendFire();
  } else if (name.starts_with(MonsterInfoPane::kSlotPrefix)) {
    view_.Pane().ShowSkillDetilInfo(widget);
  } else if (auto ucid = MonsterGrid::CellUcid(name)) {
    Tapped(*ucid);  // a tap: what a short press ends in
  }
}

void MonsterFiredCtrl::Tapped(int64_t ucid) {
  SelMonster(ucid);
  ShowSelMonster();
  view_.Pane().ShowSelMonsterInfo(ucid);
  view_.Pane().ShowSkillInfo(ucid);
  // The label shows what the tapped monster alone is worth, not the total of the marks. It keeps
  // its text when the UCID is not in the roster.
  if (auto dic = rt_.Data().MonsterDic(); dic && dic->count(ucid) && dic->at(ucid))
    MonsterFace::SetText(HostRef().scene, view_.Lbl_RecoveryNum, Bold(host::NumberText(SoulOf(rt_.Excel(), *dic->at(ucid)))));
}

void MonsterFiredCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Sp_ShowComboTeam") {
    if (pressed)
      view_.Pane().CreateComboInfo();
    else
      view_.Pane().DestroyComboInfo();
    return;
  }
  auto ucid = MonsterGrid::CellUcid(name);
  if (!ucid) return;
  if (pressed) {
    // This position is the reference for both the release and TimerUpdate: if the list has moved
    // since, neither the tap nor the hold counts.
    view_.m_ScrollViewPosY = ScrollPos();
    view_.m_SelMonsterUcid = *ucid;
    view_.m_IsPress = true;
    view_.m_IsPressTime = 0;
    return;
  }
  if (ScrollPos() == view_.m_ScrollViewPosY) Tapped(*ucid);
  view_.m_IsPress = false;
  view_.m_IsPressTime = 0;
}

void MonsterFiredCtrl::TimerUpdate() {
  // The held time summed as it goes: eight steps of 0.1 stay just below 0.8,
  // so the card opens on the ninth tick.
  if (!view_.m_IsPress) return;
  view_.m_IsPressTime += 0.1;
  if (view_.m_IsPressTime < MonsterFiredPanel::MaxPressTime) return;
  // Cleared before the checks below, so one hold opens the card at most once, and a hold that
  // ended in a scroll is not tried again on the next tick.
  view_.m_IsPress = false;
  if (ScrollPos() != view_.m_ScrollViewPosY || view_.m_SelMonsterUcid == 0) return;
  rt_.Get<CtrlManager>().Open(CtrlName::MonsterDetails);
  rt_.Get<MonsterDetailsPanel>().SetCurMonsterUcid(Value(view_.m_SelMonsterUcid));
}

bool MonsterFiredCtrl::SendFire() {
  if (view_.SelUcidTab.empty()) return false;
  // What this request fires and what it pays: its reply applies exactly these.
  const std::vector<int64_t> sent = view_.SelUcidTab;
  const double soul = CountGetSoulNum(), exp = CountGetExpNum();
  std::string list;
  // Joins the UCIDs with semicolons and no trailing one: 12 and 34 become \"12;34\".
  for (int64_t u : sent) list += (list.empty() ? "" : ";") + std::to_string(u);
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  // The reply handler keeps its own copies of the list and the totals, so marks changed while the
  // request is under way do not alter what is granted.
  return rt_.Get<GameNetManager>().Request(
      "Fire", {{"userID", uid}, {"ucid", list}}, RequestOrigin{obj_, ButtonGuard("MonsterFired.Btn_Ok", obj_)},
      [this, sent, soul, exp](const BoundReply& r) { SendFireOk(r, sent, soul, exp); });
}

void MonsterFiredCtrl::SendFireOk(const BoundReply& r, const std::vector<int64_t>& sent, double soul, double exp) {
  // On a failed reply nothing is granted or removed, and the marks stay for another try.
  if (!SucceededReply(rt_, r, kFireId, "MonsterFiredCtrl.SendFireOk")) return;
  auto& data = rt_.Data();
  if (auto record = data.UserData()) {
    data.SetExperience(Value(host::NumberText((*record)[UserGameData::Experience].num() + exp)));
    data.SendAnalytics(Item_Experience, Value(exp), kReason);
    data.SetSoulNum(Value(host::NumberText((*record)[UserGameData::SoulNum].num() + soul)));
    data.SendAnalytics(Item_SoulStone, Value(soul), kReason);
  }
  for (int64_t u : sent) DelConsumedMonster(data, u);
  // The grant and the removal come before this check, so a reply that arrives after the screen is
  // gone still updates the player data; only the redraw is skipped.
  if (!r.ScreenAlive()) return;
  // Drops the fired UCIDs and any others no longer in the roster. Marks made on other monsters
  // while the request was under way survive.
  std::erase_if(view_.SelUcidTab, [&](int64_t u) {
    auto dic = data.MonsterDic();
    return Contains(sent, u) || !dic || !dic->count(u);
  });
  SetUserAllMonsterTab();
  CreateWrapContent();
  ShowFireCount(false);
}

}  // namespace game
