/*
 * Runs the arena screen from the state kept in its panel object. OnCreate binds the widgets and
 * starts a one-second Tick, which draws the time left in the period and asks for the next period
 * once this one has run out. InitPanel clones one row per competitor, and the redraw methods then
 * fill rows, challenge count and win progress from the same list. A challenge button carries its
 * opponent's position in its name, and OnClick reads it back to hand the fight to the battle
 * screen.
 */
#include "Controller/ArenaPvpCtrl.h"

#include <cmath>

#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/ArenaPvpPanel.h"
#include "View/BattlePanel.h"
#include "View/PvpWidgets.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kRowPrefix = "Sp_ArenaPlayerInfo_";
// Shorter than the naming prefix below by the underscore: OnClick tests with this one and cuts the
// position off with the longer one.
constexpr std::string_view kChallengePrefix = "Btn_Dekaron";
constexpr std::string_view kChallengeNamePrefix = "Btn_Dekaron_";
}  // namespace

ArenaPvpCtrl::ArenaPvpCtrl(Runtime& rt) : ScreenController(rt, "ArenaPvp"), view_(rt.Get<ArenaPvpPanel>()) {}

// While this is false, InitPanel and the redraw methods return before touching any widget, so they
// may be called when the screen is not up.
bool ArenaPvpCtrl::Built() const { return HostRef().scene.IsAlive(view_.Object()); }

void ArenaPvpCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kReplace);
  Keep(obj);
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_))
    view_.Sp_ArenaPlayerInfo = pb->GetGameObject("Sp_ArenaPlayerInfo");
  if (view_.Sp_ArenaPlayerInfo.IsNull())
    HostRef().log.Error("data/panels/ArenaPvp.json: no row template \"Sp_ArenaPlayerInfo\"");
  for (host::ObjRef b : {view_.Sp_Tips, view_.Btn_Back, view_.Btn_ExChangeAward, view_.Btn_RefreshOpponent})
    ListenClick(b);
  if (!view_.IsSend) InitPanel();  // the state came from storage; otherwise the reply builds it
  // Draws the countdown at once; the timer's first call comes only a second later.
  Tick();
  timer_.Stop();
  timer_ = HostRef().scheduler.CreateTimer(1.0, -1, [this] { Tick(); }, this);
  timer_.Start();
}

void ArenaPvpCtrl::Tick() {
  const auto elapsed = pvp::SecondsSince(rt_, view_.ArenaPvpTime);
  if (!elapsed) return;  // no period known: nothing to count
  // Whole seconds are taken off: with 10.7 seconds elapsed, 10 are subtracted.
  const int64_t remaining = ArenaPvpPanel::REFRESHTIMER - static_cast<int64_t>(std::floor(*elapsed));
  if (*elapsed > ArenaPvpPanel::REFRESHTIMER) {
    // The period is over: one request for the next, however many ticks pass before it answers.
    if (!view_.IsSend) {
      view_.ResetInfo();
      view_.SendInPVPWar(false);
    }
    return;
  }
  pvp::SetBold(HostRef().scene, view_.Lbl_Timer, GetSecondToMinute(std::max<int64_t>(0, remaining)));
}

// Can run again on a live screen: the old rows are destroyed first, so the grid never holds two
// sets.
void ArenaPvpCtrl::InitPanel() {
  if (!Built()) return;
  auto& scene = HostRef().scene;
  for (host::ObjRef old : view_.Sp_ArenaPlayerInfoUITab) scene.DestroyImmediate(old);
  view_.Sp_ArenaPlayerInfoUITab.clear();
  if (!view_.Sp_ArenaPlayerInfo.IsNull() && !view_.Grid_ArenaPvp.IsNull()) {
    for (size_t i = 0; i < view_.competitorsTab.size(); ++i) {
      const std::string pos = host::NumberText(static_cast<int64_t>(i + 1));
      host::ObjRef row = scene.Clone(view_.Sp_ArenaPlayerInfo, view_.Grid_ArenaPvp);
      if (row.IsNull()) continue;
      scene.SetName(row, std::string(kRowPrefix) + pos);
      host::ObjRef btn = scene.FindChild(row, "Btn_Dekaron");
      // Positions count from 1, so the second competitor's button becomes "Btn_Dekaron_2".
      // RefreshArenaPlayer finds the button by this name and OnClick takes the opponent from it.
      scene.SetName(btn, std::string(kChallengeNamePrefix) + pos);
      ListenClick(btn);
      view_.Sp_ArenaPlayerInfoUITab.push_back(row);
    }
    scene.Reposition(view_.Grid_ArenaPvp);
  }
  RefreshArenaPlayer();
  RefreshDekaronTimes();
  RefreshWinTimes();
}

void ArenaPvpCtrl::RefreshArenaPlayer() {
  if (!Built()) return;
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  // Rows and competitors are paired by index; the double bound keeps the loop inside both lists
  // when their lengths differ.
  for (size_t i = 0; i < view_.Sp_ArenaPlayerInfoUITab.size() && i < view_.competitorsTab.size(); ++i) {
    host::ObjRef row = view_.Sp_ArenaPlayerInfoUITab[i];
    const Competitor& c = view_.competitorsTab[i];
    pvp::ShowHead(excel, scene, scene.FindChild(row, "Sp_MonsterIcon"), scene.FindChild(row, "Sp_MonsterIcon/Sp_Icon"),
                  scene.FindChild(row, "Sp_MonsterIcon/Sp_Star"), scene.FindChild(row, "Sp_MonsterIcon/Sp_Ji"),
                  c.HeadID);
    pvp::SetBold(scene, scene.FindChild(row, "Lbl_PlayerName"), c.NickName);
    pvp::SetBold(scene, scene.FindChild(row, "Lbl_PlayerNum"), c.Hp);
    // A beaten opponent loses the button's sprite, collider, icon and text and gets the win mark
    // instead. With the collider off, the button takes no more presses.
    const bool open = c.IsWin != 1;
    host::ObjRef btn = scene.FindChild(row, std::string(kChallengeNamePrefix) + host::NumberText(static_cast<int64_t>(i + 1)));
    if (auto* s = scene.Get<host::Sprite>(btn)) s->enabled = open;
    if (auto* col = scene.Get<host::Collider>(btn)) col->enabled = open;
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(btn, "Sp_Icon"))) s->enabled = open;
    if (auto* l = scene.Get<host::Label>(scene.FindChild(btn, "Label"))) l->enabled = open;
    scene.SetActive(scene.FindChild(row, "Sp_Win"), !open);
  }
  // Back to the top of the list.
  scene.SetLocalPosition(view_.ScrollView_ArenaPvp, host::Vec3{0, 0, 0});
  // Scrolling moves the clip window along with the list, so both offsets are cleared together with
  // the position.
  if (auto* layer = scene.Get<host::PanelLayer>(view_.ScrollView_ArenaPvp)) {
    layer->clipOffsetX = 0;
    layer->clipOffsetY = 0;
  }
}

void ArenaPvpCtrl::RefreshDekaronTimes() {
  if (Built()) pvp::SetBold(HostRef().scene, view_.Lbl_Times, host::NumberText(view_.DekaronTimes));
}

int64_t ArenaPvpCtrl::GetWinTimes() const {
  int64_t n = 0;
  for (const Competitor& c : view_.competitorsTab) n += c.IsWin == 1 ? 1 : 0;
  return n;
}

void ArenaPvpCtrl::RefreshWinTimes() {
  if (!Built()) return;
  if (auto* s = HostRef().scene.Get<host::Slider>(view_.ScrollBar_WinProgress))
    s->Set(static_cast<double>(GetWinTimes()) / static_cast<double>(ArenaPvpPanel::MAXWINTIMES));
}

void ArenaPvpCtrl::OnClick(host::ObjRef widget) {
  const std::string name = HostRef().scene.GetName(widget).value_or("");
  auto& ui = rt_.Get<SceneUIManager>();
  auto& ctrls = rt_.Get<CtrlManager>();
  rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
  if (name == "Sp_Tips") {
    ui.ShowMessageBox(std::string(StrDefin::STR_WINNING_STREAK_RULE_TITLE), std::string(StrDefin::STR_WINNING_STREAK_RULE_DESC));
  } else if (name == "Btn_Back") {
    ctrls.Open(CtrlName::PvpMain);
  } else if (name == "Btn_ExChangeAward") {
    ctrls.Open(CtrlName::WndExchangeAward);
  } else if (name == "Btn_RefreshOpponent") {
    ui.ShowExpendPanel(std::string(StrDefin::STR_REFRESH_OPPONENT_TITLE), std::string(StrDefin::STR_REFRESH_OPPONENT_DESC),
                       std::string(StrDefin::STR_REFRESH_COST), ExcelId(Item_Diamond), ExcelId(ArenaPvpPanel::RefreshCost),
                       [this](const host::HostValue&) { view_.SendPVPref(); });
  } else if (name.compare(0, kChallengePrefix.size(), kChallengePrefix) == 0) {
    // "Btn_Dekaron_3" gives 3. The min keeps substr within range for the bare "Btn_Dekaron", which
    // is one character shorter than the prefix being cut.
    const int64_t pos = Value(name.substr(std::min(name.size(), kChallengeNamePrefix.size()))).i64();
    if (view_.DekaronTimes <= 0) {
      ui.ShowMsgInfo(MsgCode::PVP_TIME_NOT_ENOUGH);
      return;
    }
    ctrls.Open(CtrlName::Battle);
    auto& battle = rt_.Get<BattlePanel>();
    // BattleCtrl reads this kind to choose the background, and the index tells which opponent,
    // counted from 1, was challenged.
    battle.SetBattleState(BattleStateType::ArenaPvpFight);
    battle.SetArenaBattleIndex(pos);
  }
}

}  // namespace game
