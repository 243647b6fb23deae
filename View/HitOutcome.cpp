/*
 * Draws the effects of a hit on the battle screen: texts, HP, icons, pop-up words, skill banners,
 * tint, the movement of models and queues, and the closing overlay. It works on the widgets of
 * view_ and the objects of models_, and clones most new objects from the panel's templates.
 * Movements that return are played forward first and then reversed on the same tween, so the
 * backward call depends on the forward one. BuildOverlay comes before OverlayClickable, which
 * works on the object kept in overlay_.
 */
#include "View/HitOutcome.h"

#include <cmath>

#include "Logic/FuncScript.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "View/BattleModels.h"
#include "View/BattlePanel.h"
#include "host/Host.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {

// Words and banners keep this z at both ends of their moves, so their depth does not change on the
// way.
constexpr double kZ = -0.01;

std::string Bold(const std::string& t) { return "[b]" + t + "[-]"; }

void SetText(host::Host& h, host::ObjRef w, const std::string& text) {
  if (auto* l = h.scene.Get<host::Label>(w)) l->text = text;
}

// Scale steps of a pop-up word, each re-aimed when the one before ends; the
// rise replaces the slide when the last one ends.
void ScaleStep(host::SceneGraph& scene, host::ObjRef o, size_t i) {
  struct Step {
    double x, y, seconds;
  };
  // Target width, height and seconds. Word starts at 2.2 by 0.1; the steps make it taller, squeeze
  // it to 0.33 wide, overshoot to 1.4 and settle at 1 by 1, 0.165 s in all after a 0.05 s delay.
  static constexpr Step kSteps[] = {{2.2, 0.5, 0.075}, {0.33, 1, 0.04}, {1.4, 1, 0.03}, {1, 1, 0.02}};
  host::Tween* t = scene.GetTween(o, host::TweenKind::Scale);
  if (!t) return;
  // The same tween serves every step, so the previous step's callback has to go or it would run
  // again when this step ends.
  t->onFinished.clear();
  if (i >= std::size(kSteps)) {
    // The slide of 0.1 s is over by now, so its position tween is reused for the rise; factor 0
    // rewinds it to the start.
    if (host::Tween* p = scene.GetTween(o, host::TweenKind::Position)) {
      p->from = {0, 0, kZ};
      p->to = {0, 150, kZ};
      p->duration = 0.82;
      p->factor = 0;
      p->delay = 0;
      scene.PlayForward(o, host::TweenKind::Position);
    }
    return;
  }
  // Starting from the scale the object has now avoids a jump between steps.
  t->from = scene.LocalScale(o).value_or(host::Vec3{1, 1, 1});
  t->to = {kSteps[i].x, kSteps[i].y, 1};
  t->duration = kSteps[i].seconds;
  t->delay = i == 0 ? 0.05 : 0;
  t->factor = 0;
  // The callback holds the scene by reference and the step index by value, so the scene has to
  // outlive the tween.
  t->onFinished.push_back([&scene, i](host::ObjRef obj) { ScaleStep(scene, obj, i + 1); });
  scene.PlayForward(o, host::TweenKind::Scale);
}

}  // namespace

host::ObjRef HitOutcome::Template(const char* name) const {
  auto pb = host::PanelBehaviour::Of(rt_.Host().scene, view_.Object());
  // Null when the panel has no behaviour, so callers test the result before cloning.
  return pb ? pb->GetGameObject(name) : host::ObjRef{};
}

void HitOutcome::Move(host::ObjRef obj, host::Vec3 from, host::Vec3 to, double seconds) {
  auto& scene = rt_.Host().scene;
  if (!scene.IsAlive(obj)) return;
  // An earlier position tween is removed first so that the new one starts afresh. It stays on the
  // object afterwards, which is what PlayReverse needs for the way back.
  scene.RemoveTween(obj, host::TweenKind::Position);
  if (auto* t = scene.AddTween(obj, host::TweenKind::Position)) {
    t->from = from;
    t->to = to;
    t->duration = seconds;
  }
}

void HitOutcome::SetStat(bool side, int stat, const std::string& text) {
  // Both tables share one order, which the stat index follows: 0 attack, 1 defence, 2 speed, 3
  // critical.
  static constexpr host::ObjRef BattlePanel::*kAlly[4] = {&BattlePanel::lbl_Ally_Attack, &BattlePanel::lbl_Ally_Defense,
                                                           &BattlePanel::lbl_Ally_Speed, &BattlePanel::lbl_Ally_Crit};
  static constexpr host::ObjRef BattlePanel::*kEnemy[4] = {
      &BattlePanel::lbl_Enemy_Attack, &BattlePanel::lbl_Enemy_Defense, &BattlePanel::lbl_Enemy_Speed,
      &BattlePanel::lbl_Enemy_Crit};
  if (stat < 0 || stat > 3) return;
  // The index binds tighter than .*, so the table entry is picked first and then applied to the
  // view.
  SetText(rt_.Host(), view_.*(side ? kAlly : kEnemy)[stat], text);
}

void HitOutcome::SideName(bool side, const std::string& text) {
  SetText(rt_.Host(), side ? view_.lblAllyName : view_.lblEnemyName, text);
}

void HitOutcome::HpLabel(bool side, const std::string& text) {
  SetText(rt_.Host(), side ? view_.lbl_Ally_Hp : view_.lbl_Enemy_Hp, text);
}

void HitOutcome::HideAttackIcons() {
  for (host::ObjRef w : {view_.Ally_AttackIcon, view_.Enemy_AttackIcon})
    if (auto* sp = rt_.Host().scene.Get<host::Sprite>(w)) {
      sp->enabled = false;
      // The name is emptied too, so no old icon is left behind; AttackIcon sets a name and enables
      // the sprite again.
      sp->spriteName.clear();
    }
}

void HitOutcome::ShowBuffIcons(bool side, const std::vector<std::string>& icons) {
  auto& scene = rt_.Host().scene;
  const host::ObjRef grid = side ? view_.Ally_Grid_Buff : view_.Enemy_Grid_Buff;
  if (!scene.IsAlive(grid)) return;
  // The old icons are removed even when the new list is empty or the template is missing.
  for (host::ObjRef c : scene.Children(grid)) scene.Destroy(c);
  const host::ObjRef tpl = Template("Sp_BuffIcon");
  if (!tpl.IsNull())
    for (const auto& icon : icons) {
      host::ObjRef o = scene.Clone(tpl, grid);
      scene.SetName(o, "Sp_BuffIcon");
      scene.SetActive(o, true);
      if (auto* sp = scene.Get<host::Sprite>(o)) sp->spriteName = icon;
    }
  scene.Reposition(grid);
}

bool HitOutcome::PlayEffect(const std::string& name, bool side) {
  auto asset = models_.CreateBattleEffect(name);
  // False tells the caller that no effect was created and nothing plays.
  if (!asset) return false;
  models_.PlayBattleEffect(*asset, side ? view_.LeftSkillEffect : view_.RightSkillEffect, name);
  return true;
}

// A pop-up word: slides in, squashes and stretches, rises and fades; gone after 1 s.
void HitOutcome::Word(host::ObjRef anchor, host::ObjRef tpl, const std::string& text) {
  auto& h = rt_.Host();
  auto& scene = h.scene;
  if (tpl.IsNull() || !scene.IsAlive(anchor)) return;
  const host::ObjRef w = scene.Clone(tpl, anchor);
  // Empty text marks the dodge word, which keeps whatever its template shows; other words get
  // their text below.
  scene.SetName(w, text.empty() ? "Sp_JumpDodge" : "BattleJumpWord");
  scene.SetActive(w, true);
  scene.SetLocalPosition(w, {0, 0, kZ});
  scene.SetLocalScale(w, {2.2, 0.1, 1});
  if (auto* l = scene.Get<host::Label>(w); l && !text.empty()) l->text = Bold(text);
  const bool right = anchor == view_.RightJump;
  if (auto* t = scene.AddTween(w, host::TweenKind::Position)) {
    // The word on the right comes in from the left and the one on the left from the right.
    t->from = {right ? -150.0 : 150.0, 0, kZ};
    t->to = {0, 0, kZ};
    t->duration = 0.1;
  }
  if (scene.AddTween(w, host::TweenKind::Scale)) ScaleStep(scene, w, 0);
  if (auto* a = scene.AddTween(w, host::TweenKind::Alpha)) {
    a->fromAlpha = 1;
    a->toAlpha = 0;
    a->duration = 0.3;
    // The fade runs from 0.41 s to 0.71 s, during the rise that starts at about 0.215 s, so the
    // word is invisible before it is destroyed at 1 s.
    a->delay = 0.41;
  }
  scene.DestroyAfter(w, 1);
}

void HitOutcome::JumpWord(bool side, const std::string& text) {
  // The sign of the text picks the template: "-120" uses BattleJumpWord_2, "120" uses
  // BattleJumpWord_1.
  const bool minus = !text.empty() && text[0] == '-';
  Word(side ? view_.LeftJump : view_.RightJump, Template(minus ? "BattleJumpWord_2" : "BattleJumpWord_1"), text);
}

void HitOutcome::DodgeWord(bool side) { Word(side ? view_.LeftJump : view_.RightJump, view_.Sp_JumpDodge, ""); }

void HitOutcome::ShowHp(bool side, double value, double fill) {
  auto& h = rt_.Host();
  SetText(h, side ? view_.lbl_Ally_Hp : view_.lbl_Enemy_Hp, host::NumberText(value));
  // The fill is taken as passed in and is not worked out from the value.
  if (auto* sp = h.scene.Get<host::Sprite>(side ? view_.Sp_Ally_Hp : view_.Sp_Enemy_Hp)) sp->fillAmount = fill;
}

void HitOutcome::SkillBanner(bool side, const std::string& text) {
  auto& scene = rt_.Host().scene;
  const host::ObjRef tpl = Template("SpSkillBg");
  const host::ObjRef anchor = side ? view_.LeftSkill : view_.RightSkill;
  if (tpl.IsNull() || !scene.IsAlive(anchor)) return;
  const host::ObjRef b = scene.Clone(tpl, anchor);
  scene.SetName(b, "SpSkillBg");
  scene.SetActive(b, true);
  scene.SetLocalPosition(b, {0, 0, kZ});
  scene.SetLocalScale(b, {1, 1, 1});
  if (!text.empty()) SetText(rt_.Host(), scene.FindChild(b, "lblSkillName"), Bold(text));
  // The banner moves from its anchor towards the other side, x 240 for the ally and -240 for the
  // enemy, and 120 up.
  Move(b, {0, 0, kZ}, {side ? 240.0 : -240.0, 120, kZ}, 0.15);
  scene.DestroyAfter(b, 1);
}

void HitOutcome::Tint(int bgColor) {
  auto& scene = rt_.Host().scene;
  host::Color c{0, 0, 0, 0};
  double peak = 0.6;
  switch (bgColor) {
    case 1: break;
    case 2: c = {1, 0, 0, 0}; break;
    case 3: c = {0.53725, 0.909803, 0.17647, 0}; break;
    case 4: c = {0.972549, 0.760784, 0.031372, 0}; break;
    // Any other number gives black at a weaker peak of 0.4, against 0.6 for case 1.
    default: peak = 0.4; break;
  }
  const host::ObjRef bg = view_.sp_SkillColorBg;
  if (!scene.IsAlive(bg)) return;
  scene.RemoveTween(bg, host::TweenKind::Color);
  if (auto* t = scene.AddTween(bg, host::TweenKind::Color)) {
    // Both ends have the same colour and only alpha rises from 0 to the peak, so the tint fades in
    // without changing hue. TintFade plays this tween backwards.
    t->fromColor = c;
    t->toColor = c;
    t->toColor.a = peak;
    t->duration = 0.8;
  }
}

bool HitOutcome::TintFade() {
  return rt_.Host().scene.PlayReverse(view_.sp_SkillColorBg, host::TweenKind::Color);
}

void HitOutcome::ShowShadows(bool on) { models_.HideOrShowShadow(on); }

void HitOutcome::LungeModels(bool side, bool forward) {
  auto& h = rt_.Host();
  for (host::ObjRef m : models_.Models(side)) {
    if (!h.scene.IsAlive(m)) continue;
    // Each model draws its own distance between 60 and 100; the way back needs no number because
    // it reverses the same tween.
    if (forward) Move(m, {0, 0, 0}, {h.random.Real(60, 100), 0, 0}, 0.2);
    else h.scene.PlayReverse(m, host::TweenKind::Position);
  }
}

void HitOutcome::LungeQueue(bool side, bool forward) {
  const host::ObjRef q = side ? view_.LeftQueue : view_.RightQueue;
  if (forward) Move(q, {0, 0, 0}, {side ? 50.0 : -50.0, 0, 0}, 0.1);
  else rt_.Host().scene.PlayReverse(q, host::TweenKind::Position);
}

// Tells whether queue n, counted from 1, is in the first half of its row, given that queues are
// numbered row by row. With 3 queues in lower rows and 5 in this one, n = 6 gives 3 <= 3 and is
// true, n = 7 gives 4 and is false. The middle of an odd row belongs to the first half.
bool HitOutcome::GetUpOrDown(bool side, int row, int n) const {
  int before = 0, m = 0;
  const int count = static_cast<int>(models_.Queues(side).size());
  for (int k = 1; k <= count; ++k) {
    const int r = models_.RowOf(side, k);
    if (r < row) ++before;
    if (r == row) ++m;
  }
  return n - before <= (m + 1) / 2;
}

void HitOutcome::React(Reaction r, bool target, double d, bool back) {
  auto& scene = rt_.Host().scene;
  const host::ObjRef container = target ? view_.LeftQueue : view_.RightQueue;
  const auto& queues = models_.Queues(target);
  const auto& holders = models_.Models(target);
  // The way back reverses just what the forward reaction moved: the container for Push and Dodge,
  // holders and queues for Scatter, queues alone for Pull.
  if (back) {
    if (r == Reaction::Push || r == Reaction::Dodge) scene.PlayReverse(container, host::TweenKind::Position);
    if (r == Reaction::Scatter)
      for (host::ObjRef h : holders) scene.PlayReverse(h, host::TweenKind::Position);
    if (r == Reaction::Scatter || r == Reaction::Pull)
      for (host::ObjRef q : queues) scene.PlayReverse(q, host::TweenKind::Position);
    return;
  }
  switch (r) {
    // The sign of d sets the direction and its size scales the distance: d = -1 pushes to x -10,
    // while a dodge goes to -100.
    case Reaction::Push: Move(container, {0, 0, 0}, {10 * d, 0, 0}, 0.3); break;
    case Reaction::Dodge: Move(container, {0, 0, 0}, {100 * d, 0, 0}, 0.3); break;
    case Reaction::Scatter:
      for (size_t i = 0; i < queues.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const int row = models_.RowOf(target, n);
        // There may be fewer holders than queues, hence the bounds check. Rows 1 and 2 shift
        // towards negative x, later rows towards positive x.
        if (i < holders.size()) Move(holders[i], {0, 0, 0}, {row <= 2 ? -15.0 : 15.0, 0, 0}, 0.3);
        // The first row keeps its height, so its queues get no move of their own.
        if (row <= 1 || !scene.IsAlive(queues[i])) continue;
        const auto pos = scene.LocalPosition(queues[i]).value_or(host::Vec3{});
        // The first half of a row moves up and the rest down, by less in each further row: 16 for
        // row 2, 14 for row 3, 12 for row 4.
        const double dy = (GetUpOrDown(target, row, n) ? 1 : -1) * (20 - 2 * row);
        Move(queues[i], pos, {pos.x, pos.y + dy, pos.z}, 0.3);
      }
      break;
    case Reaction::Pull:
      for (host::ObjRef q : queues)
        if (scene.IsAlive(q)) Move(q, scene.LocalPosition(q).value_or(host::Vec3{}), {-170, -160, 0}, 0.45);
      break;
  }
}

void HitOutcome::AttackIcon(bool side, const std::string& icon) {
  if (auto* sp = rt_.Host().scene.Get<host::Sprite>(side ? view_.Ally_AttackIcon : view_.Enemy_AttackIcon)) {
    sp->enabled = true;
    sp->spriteName = icon;
  }
}

void HitOutcome::SetRound(int round) { SetText(rt_.Host(), view_.lbl_Round, std::to_string(round)); }

void HitOutcome::Shake() {
  // Calling an empty std::function would throw, so the shake is skipped when no handler is set.
  if (onShake) onShake();
}

void HitOutcome::BuildOverlay(int result) {
  auto& scene = rt_.Host().scene;
  const host::ObjRef tpl = Template("Pnl_BattleOver");
  if (tpl.IsNull()) return;
  overlay_ = scene.Clone(tpl, view_.Anthor_Center);
  scene.SetName(overlay_, "Pnl_BattleOver");
  scene.SetActive(overlay_, true);
  scene.SetLocalPosition(overlay_, {0, 0, 0});
  scene.SetLocalScale(overlay_, {1, 1, 1});
  const host::ObjRef win = scene.FindChild(overlay_, "BattleVictory");
  const host::ObjRef fail = scene.FindChild(overlay_, "BattleFailure");
  // A result that is neither a win nor a loss plays no sound and leaves both children as cloned.
  if (result == BATTLEWIN) {
    rt_.Data().PlayAudioSource("Win", true);
    scene.SetActive(fail, false);
  } else if (result == BATTLELOSE) {
    rt_.Data().PlayAudioSource("Fail", true);
    scene.SetActive(win, false);
    const host::ObjRef grid = scene.FindChild(fail, "Grid_Failure");
    const host::ObjRef hint = Template("Sp_ChildFailure");
    // Without a grid component the step is 0 and all hints stay at the top.
    const double cell = scene.Get<host::Grid>(grid) ? scene.Get<host::Grid>(grid)->cellHeight : 0;
    int i = 1;
    for (const auto& info : FuncScript::GetBattleFailureInfo()) {
      if (hint.IsNull() || grid.IsNull()) break;
      const host::ObjRef c = scene.Clone(hint, grid);
      scene.SetName(c, "Sp_ChildFailure_" + std::to_string(i));
      scene.SetActive(c, true);
      const host::ObjRef icon = scene.FindChild(c, "Sp_Icon");
      if (auto* sp = scene.Get<host::Sprite>(icon)) {
        sp->spriteName = std::string(info.icon);
        // The size is adjusted after the name is set, so that it fits the new sprite.
        sp->MakePixelPerfect();
      }
      SetText(rt_.Host(), scene.FindChild(c, "Lbl_Info"), Bold(std::string(info.info)));
      // Hints start together at the top and slide down to their rows: with a cell height of 80 the
      // first stays at 0, the second goes to -80 and the third to -160.
      Move(c, {0, 0, 0}, {0, -(i - 1) * cell, 0}, 0.2);
      ++i;
    }
  }
}

void HitOutcome::OverlayClickable() {
  auto& scene = rt_.Host().scene;
  if (!scene.IsAlive(overlay_)) return;
  // The overlay gets its collider and click handler here and not in BuildOverlay, so it can be
  // shown first and left by a click later.
  if (auto* c = scene.Add<host::Collider>(overlay_)) {
    c->sizeX = 670;
    c->sizeY = 1166;
  }
  if (auto pb = host::PanelBehaviour::Of(scene, view_.Object()))
    pb->AddClick(overlay_, [this](host::ObjRef o) {
      if (onOverlayClick) onOverlayClick(o);
    });
  const host::ObjRef lbl = scene.FindChild(overlay_, "lbl_ClickExit");
  SetText(rt_.Host(), lbl, Bold("点击屏幕退出"));
  if (auto* t = scene.AddTween(lbl, host::TweenKind::Alpha)) {
    t->fromAlpha = 1;
    t->toAlpha = 0;
    t->duration = 1;
    t->style = host::TweenStyle::Loop;
  }
}

void HitOutcome::Error(const std::string& text) { rt_.Host().log.Error(text); }
void HitOutcome::Info(const std::string& text) { rt_.Host().log.Info(text); }

}  // namespace game
