/*
 * Runs one opening of the battle screen from the request to the start of the playback. Awake
 * clears the previous fight, takes the player's records and sends the request built from
 * settings_, which is not reset here. The reply comes back through a callback that hands the
 * outcome to OnFight, and OnFight fills the fight, reward and streak fields before it starts the
 * controller. Since the same view object serves later openings, callbacks compare obj_ with the
 * screen they were sent for.
 */
#include "View/BattlePanel.h"

#include "Controller/BattleCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr const char* kSetBattleState = "BattlePanel.SetBattleState";
}  // namespace

BattlePanel::BattlePanel(Runtime& rt) : ScreenPanel(rt, "Battle") {
  // The loading screen reaches the kind setter by name.
  rt_.Host().methods.Register(kSetBattleState, [this](const host::HostArgs& a) {
    SetBattleState(static_cast<int>(host::ArgInt(a, 0, rt_.Host().log)));
  });
}

BattlePanel::~BattlePanel() { rt_.Host().methods.Unregister(kSetBattleState); }

void BattlePanel::Awake(host::ObjRef obj) {
  // Set first because SendBattle copies obj_ to recognise its own screen later. The base Awake is
  // not called, so each step it would take has to be listed here.
  obj_ = obj;
  FindWidgets();
  InitInfo();
  InitData();
  // InitInfo must already have run: cleared any later, it could wipe what the reply delivers.
  sent_ = SendBattle();
  InitPanel();
}

void BattlePanel::FindWidgets() {
  const std::string c = "Anchor_Center/Panel/";
  Anthor_Center = Widget("Anchor_Center/Panel");
  Pnl_StartGame = Widget(c + "Pnl_StartGame");
  Sp_Fight01 = Widget(c + "Pnl_StartGame/Sp_Fight01");
  Sp_Fight02 = Widget(c + "Pnl_StartGame/Sp_Fight02");
  Sp_BlackBg = Widget(c + "Sp_BlackBg");
  Tex_bg = Widget(c + "Tex_bg");
  sp_SkillColorBg = Widget(c + "Tex_bg/sp_SkillColorBg");
  BattleStage = Widget(c + "BattleStage");
  LeftQueue = Widget(c + "BattleStage/LeftQueue");
  RightQueue = Widget(c + "BattleStage/RightQueue");
  LeftJump = Widget(c + "BattleStage/LeftJump");
  RightJump = Widget(c + "BattleStage/RightJump");
  LeftSkill = Widget(c + "BattleStage/LeftSkill");
  RightSkill = Widget(c + "BattleStage/RightSkill");
  LeftSkillEffect = Widget(c + "BattleStage/LeftSkillEffect");
  RightSkillEffect = Widget(c + "BattleStage/RightSkillEffect");
  for (const char* q : {"LeftQueue", "RightQueue"})
    for (int row = 1; row <= 4; ++row) Widget(c + "BattleStage/" + q + "/GridTeam_" + std::to_string(row));
  // One pass per side, with the conditional choosing the member to assign: the ally's widgets lie
  // under Go_Left, the enemy's under Go_Right. Both subtrees need the same child names.
  for (bool ally : {true, false}) {
    const std::string s = c + (ally ? "Go_Left/Panel/" : "Go_Right/Panel/");
    (ally ? lblAllyName : lblEnemyName) = Widget(s + "Sp_NameBg/Label");
    (ally ? Sp_Ally_Hp : Sp_Enemy_Hp) = Widget(s + "RoleAttribute/Sp_Hp");
    (ally ? lbl_Ally_Hp : lbl_Enemy_Hp) = Widget(s + "RoleAttribute/Sp_Hp/Label");
    (ally ? lbl_Ally_Attack : lbl_Enemy_Attack) = Widget(s + "RoleAttribute/Sp_Attack/Label");
    (ally ? lbl_Ally_Defense : lbl_Enemy_Defense) = Widget(s + "RoleAttribute/Sp_Defense/Label");
    (ally ? lbl_Ally_Speed : lbl_Enemy_Speed) = Widget(s + "RoleAttribute/Sp_Speed/Label");
    (ally ? lbl_Ally_Crit : lbl_Enemy_Crit) = Widget(s + "RoleAttribute/Sp_Crit/Label");
    (ally ? Ally_Grid_Buff : Enemy_Grid_Buff) = Widget(s + "Grid_Buff");
    (ally ? Ally_AttackIcon : Enemy_AttackIcon) = Widget(s + "Sp_AttackIcon");
  }
  lbl_Round = Widget("Anchor_Top/Panel/Sp_Round/Label");
}

void BattlePanel::InitInfo() {
  fight_.ClearFightFields();
  m_ItemTab.clear();
  WinningStreakID = 0;
  WinningStreakNum = 0;
  lastRoad_ = FightRoad::Ignored;
}

void BattlePanel::InitData() {
  UserGameData = rt_.Data().UserData();
  m_CurIdlePonit = rt_.Data().IdlePoint();
}

bool BattlePanel::SendBattle() {
  // Copied by value, because obj_ may already name a newer opening when the callback runs.
  const host::ObjRef screen = obj_;
  return rt_.Get<BattleResults>().SendBattle(
      settings_, screen, [this, screen](FightOutcome&& out, const BoundReply& r) {
        // Grants are made whatever became of the screen; only the instance
        // that sent the request takes the fight for its playback.
        lastRoad_ = out.road;
        if (r.ScreenAlive() && obj_ == screen) OnFight(std::move(out), screen);
      },
      [this, screen] {
        // No reply will come: nothing to play, so back to the opener.
        auto& ui = rt_.Get<SceneUIManager>();
        // Both checks matter: if the player has moved on, or another panel lies on top, ExitPanel
        // would close the wrong screen.
        if (obj_ == screen && ui.GetCurOpenPanel() == screen) ui.ExitPanel();
      });
}

void BattlePanel::OnFight(FightOutcome&& out, host::ObjRef screen) {
  // On any other road the fight fields stay as InitInfo left them and the controller is not
  // started.
  if (out.road != FightRoad::Play) return;
  fight_ = std::move(out.fight);
  m_ItemTab = std::move(out.m_ItemTab);
  WinningStreakID = out.WinningStreakID;
  WinningStreakNum = out.WinningStreakNum;
  // Comes last, because the playback reads the fields filled above.
  rt_.Get<BattleCtrl>().InitPanel(screen);
}

void BattlePanel::OnDestroy() {
  // Drops the fight's data only; the rewards and streak values remain until the next InitInfo.
  fight_.Clear();
  rt_.Get<BattleCtrl>().Close();
}

}  // namespace game
