/*
 * Lets the player turn one of three cards to see a reward that is already fixed in the panel; the
 * pick decides only which card shows it. OnCreate builds the cards face down with the confirm
 * button off. A click on a card back locks all backs and starts Reveal, which turns the chosen
 * card, then the others with decoys drawn locally from a table. Only when Reveal ends is the
 * confirm button enabled, and that button closes the window. Object names carry the state: the
 * card number for clicks, the item id for the press description.
 */
#include "Controller/WndWinningStreakCtrl.h"

#include <cmath>

#include "Common/StrDefin.h"
#include "Common/functions.h"
#include "Controller/ArenaPvpCtrl.h"
#include "Controller/WndGetRewardCtrl.h"
#include "Logic/ExcelManager.h"
#include "Logic/PlayerRecords.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/PvpWidgets.h"
#include "View/WndWinningStreakPanel.h"
#include "host/Host.h"
#include "host/NumberText.h"
#include "host/scene/PanelBehaviour.h"

namespace game {

namespace {
// Followed by the card number from 1 to 3, which OnClick reads back.
constexpr std::string_view kCardPrefix = "Sp_CardBg_";
constexpr std::string_view kIconPrefix = "Sp_ItemIconBg";
// The longer form, with an item id after it, is given to an icon by ShowFace. Its length separates
// face-up icons from face-down ones in OnPress.
constexpr std::string_view kIconNamePrefix = "Sp_ItemIconBg_";
constexpr int kCards = 3;
constexpr int64_t kSteps[] = {9, 4, 1};  // win counts the table has rows for, highest first

// Sets a grey level on whichever of sprite and label the object has, keeping its own alpha.
void Tint(host::SceneGraph& scene, host::ObjRef obj, double v) {
  if (auto* s = scene.Get<host::Sprite>(obj)) s->color = host::Color{v, v, v, s->color.a};
  if (auto* l = scene.Get<host::Label>(obj)) l->color = host::Color{v, v, v, l->color.a};
}
}  // namespace

WndWinningStreakCtrl::WndWinningStreakCtrl(Runtime& rt)
    : ScreenController(rt, "WndWinningStreak"), view_(rt.Get<WndWinningStreakPanel>()) {}

void WndWinningStreakCtrl::OnCreate(host::ObjRef obj) {
  rt_.Get<SceneUIManager>().AddWndPanel(obj);
  Keep(obj);
  auto& scene = HostRef().scene;
  host::ObjRef tpl;
  if (auto pb = host::PanelBehaviour::Of(scene, obj_)) tpl = pb->GetGameObject("Sp_CardBg");
  if (tpl.IsNull() || view_.Grid_WinningStreak.IsNull()) {
    HostRef().log.Error("data/panels/WndWinningStreak.json: no card template \"Sp_CardBg\" or no Grid_WinningStreak");
  } else {
    // Numbers start at 1, so card k sits at index k - 1 of Sp_CardUITab; Reveal depends on that
    // match.
    for (int k = 1; k <= kCards; ++k) {
      host::ObjRef card = scene.Clone(tpl, view_.Grid_WinningStreak);
      scene.SetName(card, std::string(kCardPrefix) + host::NumberText(k));
      ListenPress(scene.FindChild(card, "Sp_ItemIconBg"));
      ListenClick(scene.FindChild(card, "Sp_BackBg"));
      pvp::SetBold(scene, scene.FindChild(card, "Sp_NameBg/Lbl_Name"), "点击选择");
      view_.Sp_CardUITab.push_back(card);
    }
    scene.Reposition(view_.Grid_WinningStreak);
  }
  SetConfirm(false);
  ListenClick(view_.Btn_Ture);
}

// Dims the button and its children to half brightness when off. The tint is only the look;
// switching the collider is what stops or admits clicks.
void WndWinningStreakCtrl::SetConfirm(bool enabled) {
  auto& scene = HostRef().scene;
  const double v = enabled ? 1.0 : 0.5;
  Tint(scene, view_.Btn_Ture, v);
  for (host::ObjRef c : scene.Children(view_.Btn_Ture)) Tint(scene, c, v);
  if (auto* col = scene.Get<host::Collider>(view_.Btn_Ture)) col->enabled = enabled;
}

// Renames the icon so that OnPress can find the item id in it. The lookup uses the plain face-down
// name, so this is meant to run once for each card.
void WndWinningStreakCtrl::ShowFace(host::ObjRef card, const std::string& id, const std::string& count) {
  auto& scene = HostRef().scene;
  const auto& excel = rt_.Excel();
  host::ObjRef icon = scene.FindChild(card, "Sp_ItemIconBg");
  scene.SetName(icon, std::string(kIconNamePrefix) + id);
  pvp::SetSprite(scene, icon, WndGetRewardCtrl::QualitySprite(excel.GetExcel_GameProp(id, "ItemRank")));
  pvp::SetSprite(scene, scene.FindChild(icon, "Sp_Icon"), excel.GetExcel_GameProp(id, "ItemIcon").value_or(""));
  pvp::SetBold(scene, scene.FindChild(icon, "Lbl_Num"), count);
  pvp::SetBold(scene, scene.FindChild(card, "Sp_NameBg/Lbl_Name"), excel.GetExcel_GameProp(id, "ItemName").value_or(""));
}

// Reads the decoys for a win count. Without a row for that count, the highest listed step not
// above it is used: 6 wins take row 4. Below 1 win, the last step, 1, is kept. Ids and counts are
// paired up to the shorter list.
std::vector<WndWinningStreakCtrl::Entry> WndWinningStreakCtrl::DecoyPool(int64_t wins) const {
  const auto& excel = rt_.Excel();
  int64_t key = wins;
  if (!excel.GetExcel_Pvp_Libraryinfo(key, "Reward")) {
    key = kSteps[std::size(kSteps) - 1];
    for (int64_t step : kSteps)
      if (step <= wins) {
        key = step;
        break;
      }
    HostRef().log.Info("WndWinningStreak: no decoy row for " + host::NumberText(wins) + " wins; row " +
                       host::NumberText(key) + " stands in");
  }
  const auto ids = FormatTab(excel.GetExcel_Pvp_Libraryinfo(key, "Reward").value_or(""), ';');
  const auto nums = FormatTab(excel.GetExcel_Pvp_Libraryinfo(key, "RewardNum").value_or(""), ';');
  std::vector<Entry> pool;
  for (size_t i = 0; i < ids.size() && i < nums.size(); ++i) pool.emplace_back(ids[i], nums[i]);
  return pool;
}

// Draws without replacement, so no pool entry is used twice, and stops early if the pool runs out.
std::vector<WndWinningStreakCtrl::Entry> WndWinningStreakCtrl::DrawDecoys(std::vector<Entry> pool) const {
  std::vector<Entry> out;
  auto& random = rt_.Host().random;
  while (out.size() < kCards && !pool.empty()) {
    const int64_t n = static_cast<int64_t>(pool.size());
    // With 3 entries the range runs from 1 to 4 and floor gives 1, 2 or 3. The clamp covers a draw
    // that lands on the upper bound itself, which would otherwise index past the end.
    int64_t p = static_cast<int64_t>(std::floor(random.Real(1, static_cast<double>(n + 1))));
    p = std::clamp<int64_t>(p, 1, n);
    out.push_back(pool[static_cast<size_t>(p - 1)]);
    pool.erase(pool.begin() + (p - 1));
  }
  return out;
}

// Runs as a coroutine of about 1.7 seconds. Each 0.3 second wait matches the tween's duration, so
// a face is swapped while its card is squeezed to zero width and the change is not seen.
host::Routine WndWinningStreakCtrl::Reveal(int picked) {
  auto& scene = HostRef().scene;
  auto cardAt = [&](int k) { return view_.Sp_CardUITab[static_cast<size_t>(k - 1)]; };
  // Forward narrows the card to an edge, reverse opens it again. The tween is created on a card's
  // first turn and reused for the way back.
  auto turn = [&](host::ObjRef card, bool forward) {
    host::Tween* t = scene.GetTween(card, host::TweenKind::Scale);
    if (!t) {
      t = scene.AddTween(card, host::TweenKind::Scale);
      t->from = {1, 1, 1};
      t->to = {0, 1, 1};
      t->duration = 0.3;
    }
    forward ? scene.PlayForward(card, host::TweenKind::Scale) : scene.PlayReverse(card, host::TweenKind::Scale);
  };
  const std::string id = host::NumberText(view_.GetWinningStreakID());
  const std::string num = host::NumberText(view_.GetWinningStreakNum());

  host::ObjRef mine = cardAt(picked);
  host::ObjRef back = scene.FindChild(mine, "Sp_BackBg");
  pvp::SetSprite(scene, back, "PvpMain_Card_Light");
  co_await host::WaitSeconds{0.5};
  turn(mine, true);
  co_await host::WaitSeconds{0.3};
  ShowFace(mine, id, num);
  scene.SetActive(back, false);
  turn(mine, false);
  co_await host::WaitSeconds{0.3};

  for (int k = 1; k <= kCards; ++k)
    if (k != picked) turn(cardAt(k), true);
  co_await host::WaitSeconds{0.3};
  // Up to three decoys are drawn although only two cards need one, because each card uses the
  // entry at its own position. If card 2 was picked, cards 1 and 3 take entries 0 and 2.
  const auto decoys = DrawDecoys(DecoyPool(rt_.Get<ArenaPvpCtrl>().GetWinTimes()));
  for (int k = 1; k <= kCards; ++k) {
    if (k == picked) continue;
    host::ObjRef card = cardAt(k);
    // The backs of the cards not chosen stay active as a translucent black layer, unlike the
    // chosen card's back, which is hidden.
    if (auto* s = scene.Get<host::Sprite>(scene.FindChild(card, "Sp_BackBg"))) s->color = host::Color{0, 0, 0, 0.4};
    turn(card, false);
    // The decoy drawn at the card's own position; a short pool leaves the server's reward there.
    const size_t i = static_cast<size_t>(k - 1);
    if (i < decoys.size())
      ShowFace(card, decoys[i].first, decoys[i].second);
    else
      ShowFace(card, id, num);
  }
  co_await host::WaitSeconds{0.3};
  SetConfirm(true);
}

void WndWinningStreakCtrl::OnClick(host::ObjRef widget) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name == "Btn_Ture") {
    rt_.Get<SceneUIManager>().ExitWndPanel(obj_);
    return;
  }
  // Only card backs react, and only with the full set of cards, since Reveal indexes the table
  // without checks of its own.
  if (name != "Sp_BackBg" || view_.Sp_CardUITab.size() != kCards) return;
  const std::string card = scene.GetName(scene.Parent(widget)).value_or("");
  // "Sp_CardBg_2" leaves "2" after the prefix. The min keeps substr within the name if it is
  // shorter than the prefix.
  const int picked = static_cast<int>(Value(card.substr(std::min(card.size(), kCardPrefix.size()))).i64());
  if (picked < 1 || picked > kCards) return;
  // All backs are locked before the routine starts, so a second click cannot start another Reveal.
  for (host::ObjRef c : view_.Sp_CardUITab)
    if (auto* col = scene.Get<host::Collider>(scene.FindChild(c, "Sp_BackBg"))) col->enabled = false;
  pvp::SetBold(scene, view_.Lbl_Desc, StrDefin::STR_GETREWARD_GIFTBOX);
  host::RoutineOptions o;
  o.owner = this;
  o.name = "WndWinningStreakCtrl.Reveal";
  const host::ObjRef window = obj_;
  // Ties the routine to the window object, because Reveal touches the cards again after each wait.
  o.alive = [this, window] { return HostRef().scene.IsAlive(window); };
  HostRef().scheduler.StartRoutine(Reveal(picked), o);
}

// Holding a face-up icon shows its item description, and releasing it removes the description
// after a short delay. The reference is cleared at once, so a second release does nothing.
void WndWinningStreakCtrl::OnPress(host::ObjRef widget, bool pressed) {
  auto& scene = HostRef().scene;
  const std::string name = scene.GetName(widget).value_or("");
  if (name.compare(0, kIconPrefix.size(), kIconPrefix) != 0) return;
  if (pressed) {
    if (name.size() <= kIconNamePrefix.size()) return;  // face down: nothing to describe
    view_.ItemDescObj = rt_.Get<SceneUIManager>().ShowItemDescribe(widget, name.substr(kIconNamePrefix.size()));
  } else if (!view_.ItemDescObj.IsNull()) {
    scene.DestroyAfter(view_.ItemDescObj, 0.1);
    view_.ItemDescObj = {};
  }
}

}  // namespace game
