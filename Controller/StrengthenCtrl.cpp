/*
 * Shows one row for each monster of the current squad and lets the player level it up, raise its
 * class, break it up or strengthen it. Rows are tied to the squad by position, counted from 1:
 * object names carry it, three parallel tables in the view are indexed by it, and UcidAt turns it
 * into a monster id. CurSelState decides what the row button draws and does. Only levelling is
 * sent from here; its reply changes the player's data first, then redraws the rows and may offer a
 * short-lived button for several levels at once.
 */
#include "Controller/StrengthenCtrl.h"

#include <string>

#include "Common/NetConst.h"
#include "Common/StrDefin.h"
#include "Common/define.h"
#include "Common/functions.h"
#include "Logic/AudioManager.h"
#include "Logic/CtrlManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/GameNetManager.h"
#include "Logic/GrowthRules.h"
#include "Logic/NoviceGuidance.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GrowthDraw.h"
#include "View/StrengthenPanel.h"
#include "View/WndBreakUpPanel.h"
#include "View/WndClassUpPanel.h"
#include "View/WndLeaderStrengthenPanel.h"
#include "View/WndStrengthenPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kRowPrefix = "Sp_MonsterStreChild_";
constexpr std::string_view kUpPrefix = "Btn_Up_";
constexpr std::string_view kBreak = "Btn_Break";
constexpr std::string_view kUpMax = "Btn_UpMax";
// Seconds the quick button lives. It equals the delay of 1 plus the fade of 1 set in ShowMaxBtn,
// so the object goes just as it has become invisible.
constexpr double kQuickLife = 2.0;

using Growth::TextOf;

// The record with other level, class or strengthen values, for a power preview.
UserMonster With(const UserMonster& m, int64_t level, int64_t cls) {
  UserMonster c = m;
  c[UserMonster::MonsterLevel] = Value(level);
  c[UserMonster::MonsterClass] = Value(cls);
  return c;
}
}  // namespace

StrengthenCtrl::StrengthenCtrl(Runtime& rt) : ScreenController(rt, "Strengthen"), view_(rt.Get<StrengthenPanel>()) {}

bool StrengthenCtrl::Alive() const { return !obj_.IsNull() && rt_.Host().scene.IsAlive(obj_); }

void StrengthenCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddPanel(obj, SceneUIManager::kPush);
  Keep(obj);
  // Only a missing row template is logged. Without Btn_BreakUp the rows have no break button, and
  // without Btn_UpMax the quick offer is not shown.
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) {
    view_.Sp_MonsterStreChild = pb->GetGameObject("Sp_MonsterStreChild");
    view_.Btn_UpMax = pb->GetGameObject("Btn_UpMax");
    view_.Btn_BreakUp = pb->GetGameObject("Btn_BreakUp");
  }
  if (view_.Sp_MonsterStreChild.IsNull())
    HostRef().log.Error("data/panels/Strengthen.json: no row template \"Sp_MonsterStreChild\" in StrengthenPanel");
  CreateMonsterStreChild();
  ListenClick(view_.Btn_Back);
  ListenClick(view_.Tab_LevelUp);
  ListenClick(view_.Tab_Strengthen);
}

void StrengthenCtrl::CreateMonsterStreChild() {
  auto& scene = HostRef().scene;
  const ValueList* squad = rt_.Data().GetCurEmbattle();
  // With no squad, template or live grid the tables stay unfilled, and the refresh has no rows to
  // draw.
  if (!squad || view_.Sp_MonsterStreChild.IsNull() || !scene.IsAlive(view_.Grid_Strengthen)) return;
  for (size_t i = 1; i <= squad->size(); ++i) {
    host::ObjRef row = scene.Clone(view_.Sp_MonsterStreChild, view_.Grid_Strengthen);
    scene.SetName(row, std::string(kRowPrefix) + host::NumberText(static_cast<int64_t>(i)));
    host::ObjRef btn = scene.FindChild(row, "Btn_Up");
    scene.SetName(btn, std::string(kUpPrefix) + host::NumberText(static_cast<int64_t>(i)));
    ListenClick(btn);
    host::ObjRef brk = view_.Btn_BreakUp.IsNull() ? host::ObjRef{} : scene.Clone(view_.Btn_BreakUp, row);
    if (!brk.IsNull()) {
      // The break buttons share one name, so a click cannot tell its row by name; PositionOf
      // climbs to the parent row instead.
      scene.SetName(brk, std::string(kBreak));
      ListenClick(brk);
      // Hidden until DrawRow finds the class high enough.
      scene.SetActive(brk, false);
    }
    view_.m_MonsterStreChildTab.push_back(row);
    view_.m_MonsterBtnTab.push_back(btn);
    // A null button is pushed as well, so that the three tables keep the same length and one index
    // serves them all.
    view_.m_BreakUpObjTab.push_back(brk);
  }
  scene.Reposition(view_.Grid_Strengthen);
  // Drawing has to wait until the tables are filled, because the refresh loops over them.
  RefreshMonsterStreChild(StrengthenPanel::STATE_LEVELUP);
}

MonsterPtr StrengthenCtrl::Monster(int64_t ucid) const { return Growth::Owned(rt_.Data(), ucid); }

int64_t StrengthenCtrl::UcidAt(size_t position) const {
  // The squad is read anew on each call, so the result follows the current line-up. Position 0 or
  // one past the end gives 0, which callers treat as no monster.
  const ValueList* squad = rt_.Data().GetCurEmbattle();
  if (!squad || position < 1 || position > squad->size()) return 0;
  return (*squad)[position - 1].i64();
}

size_t StrengthenCtrl::PositionOf(host::ObjRef widget) const {
  auto& scene = HostRef().scene;
  // Climbs from the clicked widget until a row name is met. For Btn_Break in the third row the
  // first name does not match, and the parent "Sp_MonsterStreChild_3" gives 3. No row, or a suffix
  // that is not a number, gives 0.
  for (host::ObjRef o = widget; !o.IsNull(); o = scene.Parent(o)) {
    const std::string name = scene.GetName(o).value_or("");
    if (name.starts_with(kRowPrefix)) return host::IntegerOf<size_t>(ReadNumber(name.substr(kRowPrefix.size()))).value_or(0);
  }
  return 0;
}

void StrengthenCtrl::RefreshMonsterStreChild(int state) {
  // The row handles in the view belong to the panel, so nothing is drawn once it is gone.
  if (!Alive()) return;
  for (size_t i = 1; i <= view_.m_MonsterStreChildTab.size(); ++i) DrawRow(i, state);
}

// The position must lie within the row tables; they are indexed without a check of their own. A
// squad slot that is empty or whose monster is not owned leaves the row as it is.
void StrengthenCtrl::DrawRow(size_t position, int state) {
  auto& rt = rt_;
  auto& scene = HostRef().scene;
  const auto& excel = rt.Excel();
  auto& data = rt.Data();
  const int64_t ucid = UcidAt(position);
  if (ucid == 0) return;
  MonsterPtr m = Monster(ucid);
  if (!m) {
    HostRef().log.Warning("StrengthenCtrl: squad monster " + host::NumberText(ucid) + " is not owned; its row stays as it was");
    return;
  }
  host::ObjRef row = view_.m_MonsterStreChildTab[position - 1];
  host::ObjRef btn = view_.m_MonsterBtnTab[position - 1];
  host::ObjRef brk = view_.m_BreakUpObjTab[position - 1];
  const Value& id = (*m)[UserMonster::MonsterID];
  const int64_t level = (*m)[UserMonster::MonsterLevel].i64();
  const int64_t cls = (*m)[UserMonster::MonsterClass].i64();
  const int64_t power = data.GetBattlePower(ucid);

  GrowthDraw::DrawFace(rt, {scene.FindChild(row, "Sp_MonsterIconBg"), scene.FindChild(row, "Sp_MonsterIconBg/Sp_Icon"),
                            scene.FindChild(row, "Sp_MonsterIconBg/Sp_Flash"),
                            scene.FindChild(row, "Sp_MonsterIconBg/Sp_Evolution")},
                       id);
  GrowthDraw::SetLabel(scene, scene.FindChild(row, "Lbl_Name"), TextOf(excel.GetExcel_role(ExcelId(id.text()), "MonsterName")));
  GrowthDraw::SetLabel(scene, scene.FindChild(row, "Lbl_Lv"), "Lv " + host::NumberText(level));
  GrowthDraw::SetLabel(scene, scene.FindChild(row, "Lbl_BattlePower"), host::NumberText(power));
  GrowthDraw::DrawStars(scene, scene.FindChild(row, "Grid_Star"), cls);

  host::ObjRef caption = scene.FindChild(btn, "Lbl_Name");
  host::ObjRef gain = scene.FindChild(btn, "Lbl_AddBattlePower");
  host::ObjRef cost = scene.FindChild(btn, "Lbl_Cost");
  // Hidden first in either state, so switching to the strengthen tab takes the button away; only
  // the level-up branch shows it again.
  scene.SetActive(brk, false);
  if (state == StrengthenPanel::STATE_LEVELUP) {
    // A cost of 0 is read as no further level within this class. The next test then separates a
    // fully grown monster from one that is due for a class-up.
    const double exp = Growth::ExpCost(excel, cls, level);
    if (exp != 0) {
      GrowthDraw::SetSprite(scene, btn, "Common_Btn_6");
      GrowthDraw::SetLabel(scene, caption, StrDefin::STR_LEVELUP);
      // The gain is the power of the preview minus the present power: 1260 at the next level
      // against 1200 now shows 60.
      GrowthDraw::SetLabel(scene, gain, host::NumberText(data.GetAppointBattlePower(With(*m, level + 1, cls)) - power));
      GrowthDraw::SetLabel(scene, cost, "Exp-" + ToBigNum(exp));
    } else if (cls >= Max_ClassLevel && level >= Growth::kLevelCap) {
      GrowthDraw::SetSprite(scene, btn, "Common_Btn_5");
      GrowthDraw::SetLabel(scene, caption, StrDefin::STR_LEVELUP);
      GrowthDraw::SetLabel(scene, gain, "Max");
      GrowthDraw::SetLabel(scene, cost, "0");
    } else {
      GrowthDraw::SetSprite(scene, btn, "Common_Btn_10");
      GrowthDraw::SetLabel(scene, caption, StrDefin::STR_CLASSUP);
      // The preview is level 1 of the next class, so a class 2 monster at level 30 is compared
      // with class 3 at level 1.
      GrowthDraw::SetLabel(scene, gain, host::NumberText(data.GetAppointBattlePower(With(*m, 1, cls + 1)) - power));
      const Growth::CostList costs = Growth::ClassUpCosts(excel, cls);
      std::string crystals = "0";
      // Takes the count of the first cost whose id is above 1000. With ids 12 and 1005 and counts
      // 3 and 40 the label shows 40. No such id, or a counts list that is too short, leaves "0".
      for (size_t i = 0; i < costs.ids.size(); ++i)
        if (ReadNumber(costs.ids[i]) > 1000) {
          crystals = i < costs.counts.size() ? costs.counts[i] : "0";
          break;
        }
      GrowthDraw::SetLabel(scene, cost, TextOf(excel.GetExcel_GameProp(ExcelId(Item_MagicCrystal), "ItemName")) + crystals);
    }
    if (cls >= BreakUp_Need_ClassLevel && !brk.IsNull()) {
      scene.SetActive(brk, true);
      const int64_t b = (*m)[UserMonster::BreakUp].i64();
      GrowthDraw::SetLabel(scene, scene.FindChild(brk, "Lbl_Name"),
                           b >= Max_BreakUp ? StrDefin::STR_BREAKUP_OVER : StrDefin::STR_BREAKUP);
      // The special bonus is asked for only at the full break level. Below it, or when no bonus is
      // found, the health percentage from the break table is shown.
      auto bonus = b >= Max_BreakUp ? data.GetMaxBreakUpInfo(ucid) : std::nullopt;
      if (bonus) {
        GrowthDraw::SetSprite(scene, scene.FindChild(brk, "Sp_Attr"), bonus->icon);
        GrowthDraw::SetLabel(scene, scene.FindChild(brk, "Lbl_Value"), "+" + bonus->value.text());
      } else {
        GrowthDraw::SetSprite(scene, scene.FindChild(brk, "Sp_Attr"), "Common_HP_2");
        // Level 0 is raised to 1 for the look-up, so a monster not yet broken up shows the same
        // percentage as one at level 1.
        GrowthDraw::SetLabel(scene, scene.FindChild(brk, "Lbl_Value"),
                             "+" + TextOf(excel.GetExcel_Break(ExcelId(std::max<int64_t>(b, 1)), "HpAd")) + "%");
      }
    }
  } else {
    GrowthDraw::SetSprite(scene, btn, "Common_Btn_6");
    GrowthDraw::SetLabel(scene, caption, StrDefin::STR_STREBGTHEN);
    const int64_t s = (*m)[UserMonster::StrongLevel].i64();
    const bool leader = (*m)[UserMonster::IsLeader].i64() == 1;
    const ExcelId k(s);
    // Leaders and other monsters have separate strengthen tables, and the label below uses the
    // matching level limit.
    const std::string improve = TextOf(leader ? excel.GetExcel_Major_Strong(k, "improve") : excel.GetExcel_improve(k, "improve"));
    GrowthDraw::SetLabel(scene, gain, "+" + improve + "%");
    GrowthDraw::SetLabel(scene, cost,
                         host::NumberText(s) + "/" + host::NumberText(leader ? Max_LeaderStrongLevel : Max_StrongLevel));
  }
}

void StrengthenCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  auto& ui = rt_.Get<SceneUIManager>();
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Back") {
    ui.ExitPanel();
  } else if (name == "Tab_LevelUp") {
    rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
    view_.CurSelState = StrengthenPanel::STATE_LEVELUP;
    RefreshMonsterStreChild(view_.CurSelState);
  } else if (name == "Tab_Strengthen") {
    rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
    // The quick button belongs to levelling, so it is removed before the rows turn to
    // strengthening.
    DestroyMaxBtn();
    view_.CurSelState = StrengthenPanel::STATE_STREBGTHEN;
    RefreshMonsterStreChild(view_.CurSelState);
  } else if (name.starts_with(kUpPrefix)) {
    rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
    // "Btn_Up_2" gives position 2. A suffix that is not a number gives 0, which UcidAt turns into
    // no monster.
    const size_t pos = host::IntegerOf<size_t>(ReadNumber(name.substr(kUpPrefix.size()))).value_or(0);
    const int64_t ucid = UcidAt(pos);
    if (ucid == 0) return;
    // The row is remembered because SendCharLevelUp passes it to the reply handler, which hangs
    // the quick button on it.
    view_.CurSelChildObj = pos >= 1 && pos <= view_.m_MonsterStreChildTab.size() ? view_.m_MonsterStreChildTab[pos - 1]
                                                                                : host::ObjRef{};
    view_.CurSelUcid = ucid;
    RowAction(ucid);
  } else if (name == kBreak) {
    const int64_t ucid = UcidAt(PositionOf(widget));
    MonsterPtr m = ucid ? Monster(ucid) : nullptr;
    // At the full break level the button only displays the bonus, so the click is ignored.
    if (!m || (*m)[UserMonster::BreakUp].i64() >= Max_BreakUp) return;
    rt_.Get<CtrlManager>().Open(CtrlName::WndBreakUp);
    rt_.Get<WndBreakUpPanel>().SetCurUcid(Value(ucid));
  } else if (name == kUpMax) {
    rt_.Get<AudioManager>().PlayAudio("ui_button", widget);
    const int64_t ucid = UcidAt(PositionOf(widget));
    if (ucid == 0) return;
    view_.CurSelUcid = ucid;
    // The amount was fixed when the quick button was made. DestroyMaxBtn sets it to 0, and
    // SendCharLevelUp refuses anything below 1.
    SendCharLevelUp(ucid, view_.CurMaxUpLevels);
  }
}

void StrengthenCtrl::RowAction(int64_t ucid) {
  MonsterPtr m = Monster(ucid);
  if (!m) return;
  auto& ui = rt_.Get<SceneUIManager>();
  auto& data = rt_.Data();
  auto& ctrls = rt_.Get<CtrlManager>();
  const int64_t level = (*m)[UserMonster::MonsterLevel].i64();
  const int64_t cls = (*m)[UserMonster::MonsterClass].i64();
  // Returns true after telling the player at which level the feature opens; an open level of 0
  // means it is already available.
  auto locked = [&](int feature) {
    const Value open = data.GetOpenLevelByType(feature);
    if (open.num() == 0) return false;
    ui.ShowMsgFormatInfo(MsgCode::STR_CURFUNCTION_IS_LEVEL_OPEN, {GameDataManager::GetLevelStrInfo(open)});
    return true;
  };
  if (view_.CurSelState == StrengthenPanel::STATE_LEVELUP) {
    // These cases test the same class, level and cost values as DrawRow, so a change to one must
    // be carried over to the other. Plain levelling has no feature lock; class-up and
    // strengthening do.
    if (cls >= Max_ClassLevel && level >= Growth::kLevelCap) {
      ui.ShowMsgInfo(MsgCode::IS_MAX_CLASS_AND_LEVEL);
    } else if (Growth::ExpCost(rt_.Excel(), cls, level) != 0) {
      SendCharLevelUp(ucid, 1);
    } else if (!locked(OpenFuncType::ClassUp)) {
      ctrls.Open(CtrlName::WndClassUp);
      rt_.Get<WndClassUpPanel>().SetCurUcid(Value(ucid));
    }
    return;
  }
  if (locked(OpenFuncType::Strengthen)) return;
  if ((*m)[UserMonster::IsLeader].i64() == 1) {
    ctrls.Open(CtrlName::WndLeaderStrengthen);
    rt_.Get<WndLeaderStrengthenPanel>().SetCurUcid(Value(ucid));
  } else {
    ctrls.Open(CtrlName::WndStrengthen);
    rt_.Get<WndStrengthenPanel>().SetCurUcid(Value(ucid));
  }
}

bool StrengthenCtrl::SendCharLevelUp(int64_t ucid, int64_t levels) {
  MonsterPtr m = Monster(ucid);
  if (!m || levels < 1) return false;
  auto& net = rt_.Get<GameNetManager>();
  const std::string guard = ButtonGuard(kLevelUpButton, obj_);
  // Tested before the cost check, so a click during a running request is dropped without a message
  // about missing experience.
  if (net.InFlight(guard)) return false;
  if (!CheckCharLevelUp(ucid, levels)) return false;
  view_.m_LevelUpTimes = levels;
  // The reply belongs to this monster, these levels and this row, whatever
  // is selected when it arrives.
  const host::ObjRef row = view_.CurSelChildObj;
  // The record held at sending is kept so that SameCopy can compare it with the data when the
  // reply comes; the reply is applied only if that test passes.
  const MonsterPtr sent = Monster(ucid);
  const std::string uid = rt_.Data().GetValue(GameAttributeName::UserID).text();
  return net.Request(NetConst::Server_FunName_CharLevelUp,
                     {{"userID", uid}, {"ucid", host::NumberText(ucid)}, {"level", host::NumberText(levels)}},
                     {obj_, guard, [this, screen = obj_] {
                        if (rt_.Host().scene.IsAlive(screen)) view_.m_LevelUpTimes = 0;
                      }},
                     [this, ucid, levels, row, sent](const BoundReply& r) {
                       if (Growth::SameCopy(rt_.Data(), rt_.Host().log, ucid, sent, "CharLevelUp"))
                         SendCharLevelUpOk(r, ucid, levels, row);
                     });
}

bool StrengthenCtrl::CheckCharLevelUp(int64_t ucid, int64_t levels) {
  MonsterPtr m = Monster(ucid);
  if (!m) return false;
  const double cost = Growth::ExpCostOf(rt_.Excel(), (*m)[UserMonster::MonsterClass].i64(),
                                        (*m)[UserMonster::MonsterLevel].i64(), levels);
  auto player = rt_.Data().UserData();
  // Having exactly the cost is enough: 500 needed with 500 owned passes. A missing player record
  // is treated as too little experience.
  if (!player || cost > (*player)[UserGameData::Experience].num()) {
    rt_.Get<SceneUIManager>().ShowMsgInfo(MsgCode::EXP_NOT_ENOUGH);
    return false;
  }
  return true;
}

// Data is updated whether or not the panel still exists; drawing, messages and the view's fields
// are touched only while it is alive.
void StrengthenCtrl::SendCharLevelUpOk(const BoundReply& r, int64_t ucid, int64_t levels, host::ObjRef row) {
  auto& h = rt_.Host();
  if (r.Id() != NetConst::CHAR_LEVEL_UP) return;
  auto root = r.Object();
  if (!root) return;
  auto& data = rt_.Data();
  auto& ui = rt_.Get<SceneUIManager>();
  const bool alive = r.ScreenAlive();
  const std::string result = h.json.GetJsonRootString(*root, "result").value_or("");
  MonsterPtr m = Monster(ucid);
  if (result == NetConst::SERVER_SUCC) {
    if (alive) view_.m_LevelUpTimes = 0;
    if (!m) {
      h.log.Warning("StrengthenCtrl: levelled monster " + host::NumberText(ucid) + " is no longer owned");
      return;
    }
    const int64_t level = (*m)[UserMonster::MonsterLevel].i64();
    // The cost must be worked out from the old level, before the record is raised below.
    const double spent = Growth::ExpCostOf(rt_.Excel(), (*m)[UserMonster::MonsterClass].i64(), level, levels);
    auto player = data.UserData();
    const double before = player ? (*player)[UserGameData::Experience].num() : 0;
    const auto exp = h.json.GetJsonRootString(*root, "exp");
    // The server's remaining experience takes precedence. Without it the table cost is subtracted:
    // 1000 before and 300 spent leaves 700.
    if (exp && !Trim(*exp).empty()) {
      data.SetExperience(Value(ReadNumber(*exp)));
    } else {
      h.log.Warning("StrengthenCtrl: the level-up reply has no \"exp\"; the cost is taken from the table");
      data.SetExperience(Value(before - spent));
    }
    // Reported as a negative change, taken from the cost table even when the server supplied the
    // new total.
    data.SendAnalytics(Value(Item_Experience), Value(-spent), "升级消耗");
    (*m)[UserMonster::MonsterLevel] = Value(std::min<int64_t>(level + levels, Growth::kLevelCap));
    if (alive) {
      RefreshMonsterStreChild(view_.CurSelState);
      // The old quick button goes in any case. ShowMaxBtn would replace it too, but it is skipped
      // during the strengthen guides and on the other tab.
      DestroyMaxBtn();
      auto& guide = rt_.Get<NoviceGuidance>();
      const int64_t g = guide.GetCurGuide();
      const bool guided = g == GuideGroups::StrengthenGuide_1 || g == GuideGroups::StrengthenGuide_2 ||
                          guide.GetCurExitGuide() == GuideGroups::StrengthenGuide_3;
      if (!guided && view_.CurSelState == StrengthenPanel::STATE_LEVELUP) ShowMaxBtn(ucid, row);
    }
    // Levelling the leader is also reported as a RoleUp event, even if the panel has been closed
    // meanwhile.
    if (MonsterPtr leader = data.GetLeaderInfo(); leader && (*leader)[UserMonster::UCID].i64() == ucid)
      data.outInGame(ASceneValueType::RoleUp);
    return;
  }
  // The server says the monster is already at its top level, so the local copy is set to the cap
  // and no experience is taken.
  if (result == "813") {
    if (m) (*m)[UserMonster::MonsterLevel] = Value(Growth::kLevelCap);
    if (alive) {
      view_.m_LevelUpTimes = 0;
      RefreshMonsterStreChild(view_.CurSelState);
      ui.ShowMsgInfo(MsgCode::MAXIMUM_LEVEL_REACH);
    }
    return;
  }
  // For other codes the selection is dropped and the code itself serves as the message id; the
  // monster and the experience stay unchanged.
  if (alive) {
    view_.m_LevelUpTimes = 0;
    view_.CurSelUcid = 0;
    ui.ShowMsgInfo(ExcelId(result));
  }
}

void StrengthenCtrl::DestroyMaxBtn() {
  auto& scene = HostRef().scene;
  // The button may already have been removed by its own timer, hence the test. The handle and the
  // level count are cleared either way.
  if (scene.IsAlive(view_.CurMaxUpBtnObj)) scene.Destroy(view_.CurMaxUpBtnObj);
  view_.CurMaxUpBtnObj = {};
  view_.CurMaxUpLevels = 0;
}

void StrengthenCtrl::ShowMaxBtn(int64_t ucid, host::ObjRef row) {
  auto& scene = HostRef().scene;
  MonsterPtr m = Monster(ucid);
  auto player = rt_.Data().UserData();
  if (!m || !player) return;
  const int64_t level = (*m)[UserMonster::MonsterLevel].i64();
  const int64_t cls = (*m)[UserMonster::MonsterClass].i64();
  const Growth::QuickOffer offer = Growth::MaxUp(rt_.Excel(), cls, level, (*player)[UserGameData::Experience].num());
  // An offer of one level would only repeat the row's normal button, so at least two are needed.
  if (offer.levels <= 1 || !scene.IsAlive(row) || view_.Btn_UpMax.IsNull()) {
    DestroyMaxBtn();
    return;
  }
  DestroyMaxBtn();
  host::ObjRef btn = scene.Clone(view_.Btn_UpMax, row);
  if (btn.IsNull()) return;
  scene.SetName(btn, std::string(kUpMax));
  ListenClick(btn);
  view_.CurMaxUpBtnObj = btn;
  // Stored for the click handler, and set after DestroyMaxBtn, which would otherwise reset it to
  // 0.
  view_.CurMaxUpLevels = offer.levels;
  auto& data = rt_.Data();
  GrowthDraw::SetLabel(scene, scene.FindChild(btn, "Lbl_Num"), "+" + host::NumberText(offer.levels));
  GrowthDraw::SetLabel(scene, scene.FindChild(btn, "Lbl_Cost"), "Exp-" + ToBigNum(offer.total));
  GrowthDraw::SetLabel(scene, scene.FindChild(btn, "Lbl_AddBattlePower"),
                       host::NumberText(data.GetAppointBattlePower(With(*m, level + offer.levels, cls)) -
                                        data.GetBattlePower(ucid)));
  // An alpha tween already on the clone is removed so that the new one alone drives the fade:
  // fully visible for the first second, then down to 0 by the end of the second.
  scene.RemoveTween(btn, host::TweenKind::Alpha);
  if (host::Tween* t = scene.AddTween(btn, host::TweenKind::Alpha)) {
    t->fromAlpha = 1;
    t->toAlpha = 0;
    t->delay = 1;
    t->duration = 1;
  }
  scene.DestroyAfter(btn, kQuickLife);
}

}  // namespace game
