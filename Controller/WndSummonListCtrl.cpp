/*
 * Plays the reveal of newly summoned monsters: a card for each record slides in, then the cards
 * turn over one at a time. InitPanel builds the cards and starts SlideIn, which leads to
 * NextOpenCard; each OpenCard run turns one card and normally starts the next. The view holds the
 * progress: the cards, the index of the next one counted from 1, and the skip flag, none of which
 * is reset here. The chain stops at a new species until NextOpenCard is called again, and at its
 * end the window can be closed.
 */
#include "Controller/WndSummonListCtrl.h"

#include <algorithm>

#include "Common/define.h"
#include "Common/functions.h"
#include "Controller/MonsterDetailsCtrl.h"
#include "Controller/PublicCtrl.h"
#include "Logic/CtrlManager.h"
#include "Logic/ExcelManager.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/MonsterDetailsPanel.h"
#include "View/WndSummonListPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
constexpr std::string_view kCardPrefix = "Sp_Reel_";

// A monster's quality held within 1 to 5 (6, the top quality, shares the 5 frame).
int64_t QualityOf(const ExcelManager& x, const Value& monsterId) {
  const auto q = x.GetExcel_role(ExcelId(monsterId.text()), "Quality");
  // A monster without a quality in the table gets frame 1.
  const int64_t n = q ? host::ToInt64(*q) : 1;
  return std::clamp<int64_t>(n, 1, 5);
}
}  // namespace

WndSummonListCtrl::WndSummonListCtrl(Runtime& rt)
    : ScreenController(rt, std::string(CtrlName::WndSummonList)), view_(rt.Get<WndSummonListPanel>()) {}

// The routines use this object, so they must be stopped before it goes.
WndSummonListCtrl::~WndSummonListCtrl() { rt_.Host().scheduler.StopOwner(this); }

bool WndSummonListCtrl::Alive() const { return !obj_.IsNull() && HostRef().scene.IsAlive(obj_); }

void WndSummonListCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  closable_ = false;
  // A reveal still running from an earlier window would move the same index, so it is stopped
  // before new cards are made.
  HostRef().scheduler.StopOwner(this);
  InitAssetBundle();
  InitPanel();
  InitEventListener();
}

void WndSummonListCtrl::InitAssetBundle() {
  if (auto pb = host::PanelBehaviour::Of(HostRef().scene, obj_)) {
    view_.Sp_Reel = pb->GetGameObject("Sp_Reel");
    view_.Sp_SumMonsterIcon = pb->GetGameObject("Sp_SumMonsterIcon");
  }
  if (view_.Sp_Reel.IsNull() || view_.Sp_SumMonsterIcon.IsNull())
    HostRef().log.Error("data/panels/WndSummonList.json: no card template \"Sp_Reel\" or \"Sp_SumMonsterIcon\"");
}

void WndSummonListCtrl::InitPanel() {
  auto& scene = HostRef().scene;
  // The roster has grown: the bar's monster button may light up.
  rt_.Get<PublicCtrl>().SetMonsterListPointOnPublic();
  rt_.Data().PlayAudioSource("Reel", false);
  const MonsterList& list = view_.GetListMonsterTab();
  for (size_t i = 0; i < list.size(); ++i) {
    host::ObjRef card = scene.Clone(view_.Sp_Reel, view_.Grid_SummonList);
    if (card.IsNull()) continue;
    // Names count from 1, so list[0] becomes "Sp_Reel_1". A failed clone is skipped and shifts the
    // later cards in the table: without the second, the card at table index 1 is "Sp_Reel_3", and
    // its name still leads to the right record.
    scene.SetName(card, std::string(kCardPrefix) + host::NumberText(static_cast<int64_t>(i + 1)));
    const Value id = list[i] ? (*list[i])[UserMonster::MonsterID] : Value();
    if (auto* sp = scene.Get<host::Sprite>(card))
      sp->spriteName = "Common_Reel_" + host::NumberText(QualityOf(rt_.Excel(), id));
    view_.Sp_ReelObjTab.push_back(card);
  }
  // Must come before SlideIn, which takes each card's place in the grid as the end of its slide.
  scene.Reposition(view_.Grid_SummonList);
  host::RoutineOptions o;
  o.owner = this;
  o.alive = [this] { return Alive(); };
  o.name = "WndSummonListCtrl.SlideIn";
  HostRef().scheduler.StartRoutine(SlideIn(), std::move(o));
}

void WndSummonListCtrl::InitEventListener() { ListenClick(view_.Btn_Skip); }

host::Routine WndSummonListCtrl::SlideIn() {
  auto& scene = HostRef().scene;
  for (host::ObjRef card : view_.Sp_ReelObjTab) {
    const host::Vec3 at = scene.LocalPosition(card).value_or(host::Vec3{});
    scene.RemoveTween(card, host::TweenKind::Position);
    if (auto* t = scene.AddTween(card, host::TweenKind::Position)) {
      t->from = {at.x + kSlideOffset, at.y, at.z};
      t->to = at;
      t->duration = kSlideIn;
      // Puts the card at its starting offset at once, so that it does not show in its final place
      // first.
      scene.SampleTween(card, host::TweenKind::Position);
    }
  }
  // One wait is enough for the whole row, since all cards slide together.
  co_await host::WaitSeconds{kSlideIn};
  NextOpenCard();
}

// Each card gets a routine of its own instead of a turn in a loop, so the reveal can be resumed
// from outside the chain.
void WndSummonListCtrl::NextOpenCard() {
  if (!Alive()) return;
  host::RoutineOptions o;
  o.owner = this;
  o.alive = [this] { return Alive(); };
  o.name = "WndSummonListCtrl.OpenCard";
  HostRef().scheduler.StartRoutine(OpenCard(), std::move(o));
}

host::Routine WndSummonListCtrl::OpenCard() {
  auto& scene = HostRef().scene;
  const MonsterList& list = view_.GetListMonsterTab();
  // With an index that counts from 1, only a value above the size means that every card is done.
  if (view_.m_CurShowIndex > view_.Sp_ReelObjTab.size()) {
    scene.SetActive(view_.Btn_Skip, false);
    // Reaching the end a second time must not add the click again.
    if (!closable_) ListenClick(view_.Go_Summon);
    closable_ = true;
    co_return;
  }
  host::ObjRef card = view_.Sp_ReelObjTab[view_.m_CurShowIndex - 1];
  // Moved on before the first wait, so a reveal resumed after the details screen starts with the
  // next card.
  ++view_.m_CurShowIndex;
  if (!view_.m_IsSkip) {
    scene.RemoveTween(card, host::TweenKind::Scale);
    if (auto* t = scene.AddTween(card, host::TweenKind::Scale)) {
      t->from = {1, 1, 1};
      t->to = {1.2, 1.2, 1};
      t->duration = kScaleUp;
    }
    co_await host::WaitSeconds{kScaleUp};
  }
  // The record is the one the card's name numbers.
  const std::string name = scene.GetName(card).value_or("");
  // "Sp_Reel_3" gives 3 and so list[2]; an index outside the list gives no record, and the card
  // opens without one.
  const size_t index = host::IntegerOf<size_t>(ReadNumber(std::string_view(name).substr(kCardPrefix.size()))).value_or(0);
  const MonsterPtr m = index >= 1 && index <= list.size() ? list[index - 1] : nullptr;
  // Only the sprite is switched off, not the card object, because the face is added as its child
  // and would be hidden with it.
  if (auto* sp = scene.Get<host::Sprite>(card)) sp->enabled = false;
  const Value monsterId = m ? (*m)[UserMonster::MonsterID] : Value();
  const ExcelManager& x = rt_.Excel();
  host::ObjRef face = scene.Clone(view_.Sp_SumMonsterIcon, card);
  if (!face.IsNull()) {
    scene.SetName(face, "Sp_SumMonsterIcon");
    const ExcelId key(monsterId.text());
    if (auto* sp = scene.Get<host::Sprite>(face))
      sp->spriteName = "Common_Quality_" + host::NumberText(QualityOf(x, monsterId));
    if (auto* sp = scene.Get<host::Sprite>(scene.FindChild(face, "Sp_Icon")))
      sp->spriteName = std::string(x.GetExcel_role(key, "MonsterIcon").value_or(""));
    scene.SetActive(scene.FindChild(face, "Sp_FlashGold"), x.GetExcel_role(key, "MonsterFlash").value_or("") == "1");
    scene.SetActive(scene.FindChild(face, "Sp_JI"), x.GetExcel_role(key, "Evolution").value_or("") == "1");
  }
  // The flag is read again after the wait, so a skip clicked during the scaling already cuts this
  // card short.
  if (!view_.m_IsSkip) {
    if (scene.GetTween(card, host::TweenKind::Scale)) scene.PlayReverse(card, host::TweenKind::Scale);
    co_await host::WaitSeconds{kScaleDown};
    co_await host::WaitSeconds{kPause};
  }
  // While skipping, new species do not open their details, and the chain runs on to the last card.
  if (m && !rt_.Data().IsHaveGallery(monsterId) && !view_.m_IsSkip) {
    // A species new to the player: its card first; its Back resumes the reveal.
    rt_.Get<CtrlManager>().Open(CtrlName::MonsterDetails);
    rt_.Get<MonsterDetailsPanel>().SetCurMonsterUcid((*m)[UserMonster::UCID]);
    co_return;
  }
  NextOpenCard();
}

void WndSummonListCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Skip") {
    // Only sets the flag; the running routine finishes its current wait and reads it at its next
    // check.
    view_.m_IsSkip = true;
    scene.SetActive(view_.Btn_Skip, false);
  } else if (name == "Go_Summon" && closable_) {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
  }
}

void WndSummonListCtrl::Close() {
  // Ends the reveal with the window, so no later card is opened.
  HostRef().scheduler.StopOwner(this);
  closable_ = false;
}

}  // namespace game
