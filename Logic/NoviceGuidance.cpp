/*
 * Works out which lesson and step of the novice guide is current, whether its overlay may cover
 * the screen in front, and which lesson a request still has to report. InitGuide has to run first,
 * because it loads the step rows in which a lesson's first and last step are looked up. Screen
 * changes then enter through ChangeUI, pass the tests of ShowsOn and end in a request to
 * GuideCtrl. The lesson being played and the one being reported advance separately, so a failed
 * report can be taken back without moving the player.
 */
#include "Logic/NoviceGuidance.h"

#include <array>

#include "Common/define.h"
#include "Common/functions.h"
#include "host/NumberText.h"
#include "Controller/GuideCtrl.h"
#include "Logic/GameDataManager.h"
#include "Logic/Runtime.h"
#include "Logic/SceneUIManager.h"
#include "View/GuidePanel.h"
#include "host/Host.h"

namespace game {

namespace {
constexpr int64_t kNone = -1;
constexpr int64_t kTaskKind = 1;

constexpr std::array<std::string_view, 5> kNoGuideScreens = {"RegisterPanel", "LoginPanel", "SelServerPanel",
                                                             "NoticePanel", "BattlePanel"};
// Base screens over which no step shows, not even on their windows.
constexpr std::array<std::string_view, 3> kQuietBaseScreens = {"ActivePanel", "AchievementPanel", "TowerMainPanel"};
// Windows that keep every step away while they are open.
constexpr std::array<std::string_view, 2> kBlockingWindows = {"WndMonthCardPanel", "WndFirstChargePanel"};

// A table cell read as a whole number; nothing for a missing or non-numeric cell.
std::optional<int64_t> WholeCell(const ExcelRow* row, std::string_view column) {
  if (!row) return std::nullopt;
  auto v = row->Get(column);
  if (!v) return std::nullopt;
  return Value(*v).whole();
}
}  // namespace

NoviceGuidance::NoviceGuidance(Runtime& rt) : rt_(rt) {}

void NoviceGuidance::Init() { print(rt_.Host().log, "NoviceGuidance-->>Init"); }

// ---------------------------------------------------------------- tables

std::optional<std::string> NoviceGuidance::StepValue(int64_t step, std::string_view column) const {
  // A lesson without steps leaves curId_ at -1; it yields no column here, so ShowsOn refuses it.
  if (step < 0) return std::nullopt;
  if (auto v = rt_.Excel().GetExcel_Guide(step, column)) return std::string(*v);
  return std::nullopt;
}

std::optional<std::string> NoviceGuidance::GroupValue(int64_t group, std::string_view column) const {
  if (auto v = rt_.Excel().GetExcel_GuideSendNetMsg(group, column)) return std::string(*v);
  return std::nullopt;
}

NoviceGuidance::Range NoviceGuidance::StepsOf(int64_t group) const {
  Range r;
  for (const ExcelRow* row : steps_) {
    if (WholeCell(row, "Guide") != group) continue;
    auto id = WholeCell(row, "id");
    if (!id) continue;
    // Lowest and highest id are tracked separately, so the rows may come in any order: ids 12, 10,
    // 11 give first 10 and last 12.
    if (r.first == kNone || *id < r.first) r.first = *id;
    if (r.last == kNone || *id > r.last) r.last = *id;
  }
  return r;
}

int64_t NoviceGuidance::GetStartGuide() const { return StepsOf(exitGuide_ != 0 ? exitGuide_ : curGuide_).first; }
int64_t NoviceGuidance::GetEndGuide() const { return StepsOf(exitGuide_ != 0 ? exitGuide_ : curGuide_).last; }

// ---------------------------------------------------------------- resume

void NoviceGuidance::InitGuide() {
  // A new entry (perhaps of another account) starts clean: an exit guide or
  // an overlay left over from an earlier session must not carry over.
  novice_ = true;
  exitGuide_ = 0;
  if (rt_.Has<GuideCtrl>()) rt_.Get<GuideCtrl>().Reset();

  int64_t phase = 0;
  if (auto ud = rt_.Data().UserData()) phase = (*ud)[UserGameData::LearningPhase].i64();
  curGuide_ = phase == 0 ? 100 : phase;
  SyncGuidance();
  // Has to follow SyncGuidance, or the marker would start from a lesson the sync has already
  // skipped.
  sendGuide_ = curGuide_;
  // The rows must be in place before GetStartGuide, which would otherwise search an empty or
  // earlier list.
  steps_ = rt_.Excel().GetExcel_GuideList();
  curId_ = GetStartGuide();
  StartTask(curGuide_);
}

void NoviceGuidance::SyncGuidance() {
  int64_t frontier = rt_.Data().GetLastSection();
  std::optional<int64_t> skipTo;
  for (const ExcelRow* row : rt_.Excel().GetExcel_GuideSendNetMsgList()) {
    auto group = WholeCell(row, "Guide");
    if (!group || WholeCell(row, "ConditionType") != 1) continue;
    auto cond = row->Get("Condition");
    if (!cond) continue;
    // The test uses the unchanged curGuide_, so the last matching row in list order decides. The
    // comparison is strict: a lesson whose stage is the frontier itself is kept. With curGuide_
    // 300, a frontier of 20 and conditions 10 for row 300 and 15 for row 500, skipTo ends at 600,
    // which the lines below turn into 700.
    if (*group >= curGuide_ && Value(*cond).num() < static_cast<double>(frontier)) skipTo = *group + 100;
  }
  if (skipTo) curGuide_ = *skipTo;
  // These three lessons are never resumed half-way: the guide goes on after them.
  if (curGuide_ == 600) curGuide_ = 700;
  if (curGuide_ == 800) curGuide_ = 900;
  if (curGuide_ == 1200) curGuide_ = 1300;
}

// ---------------------------------------------------------------- showing

bool NoviceGuidance::IsNoResponseUI(std::string_view panelName) {
  for (auto n : kNoGuideScreens)
    if (n == panelName) return true;
  return false;
}

// Novice mode off passes at once, which lets an exit lesson show although ShowsOn asks about
// curGuide_ and not exitGuide_. Otherwise type "0" has no condition, type "1" needs the idle point
// to stand on the stage in Condition, and a missing row or other type refuses.
bool NoviceGuidance::ConditionManager(int64_t group) const {
  if (!novice_) return true;
  auto type = GroupValue(group, "ConditionType");
  if (!type) return false;
  if (*type == "0") return true;
  if (*type != "1") return false;
  auto cond = GroupValue(group, "Condition");
  auto idle = rt_.Data().IdlePoint();
  if (!cond || !idle) return false;
  const Value& war = (*idle)[CurIdlePonit::WarID];
  // An absent WarID would read as 0 and match a condition of 0, hence the test for presence first.
  return war.present() && war.NumEquals(Value(*cond));
}

std::string NoviceGuidance::CurrentBaseName() const {
  host::ObjRef base = rt_.Get<SceneUIManager>().GetPreOpenPanel();
  return rt_.Host().scene.GetName(base).value_or("");
}

bool NoviceGuidance::ShowsOn(std::string_view panelName) const {
  auto& scene = rt_.Host().scene;
  if (IsNoResponseUI(panelName) || !openGuide_) return false;
  if (!ConditionManager(curGuide_)) return false;
  auto use = StepValue(curId_, "UsePanel");
  if (!use || *use != panelName) return false;
  std::string base = CurrentBaseName();
  // Nothing shows over a fight or the entry screens, not even a step of a
  // window left open below them.
  if (base.empty() || IsNoResponseUI(base)) return false;
  for (auto n : kQuietBaseScreens)
    if (n == base) return false;
  for (auto w : kBlockingWindows)
    if (!scene.Find(w).IsNull()) return false;
  return true;
}

void NoviceGuidance::ChangeUI(std::string_view panelName) {
  if (IsNoResponseUI(panelName)) {
    // An overlay opened for the screen below (the idle screen's lesson that
    // came due as the boss tips closed) would cover the fight and lift
    // buttons of a hidden screen.
    if (rt_.Has<GuideCtrl>() && rt_.Get<GuideCtrl>().IsOpen()) {
      print(rt_.Host().log, "NoviceGuidance: step " + host::NumberText(curId_) + " waits: " + std::string(panelName) +
                                " is in front");
      rt_.Get<GuideCtrl>().DestroyOverlay();
    }
    return;
  }
  if (ShowsOn(panelName)) OpenOverlay(curId_);
}

bool NoviceGuidance::StepShowsNow() const {
  auto use = StepValue(curId_, "UsePanel");
  if (!use) return false;
  auto& ui = rt_.Get<SceneUIManager>();
  auto& scene = rt_.Host().scene;
  host::ObjRef cur = ui.GetCurOpenPanel();
  bool up = scene.GetName(cur).value_or("") == *use;
  for (host::ObjRef w : ui.WindowsOf(cur))
    if (scene.GetName(w).value_or("") == *use) up = true;
  return up && ShowsOn(*use);
}

bool NoviceGuidance::IsExitNextGuide() const {
  host::ObjRef cur = rt_.Get<SceneUIManager>().GetCurOpenPanel();
  return ShowsOn(rt_.Host().scene.GetName(cur).value_or(""));
}

void NoviceGuidance::OpenOverlay(int64_t step) { rt_.Get<GuideCtrl>().Request(step); }

void NoviceGuidance::ExitGuide(int64_t group) {
  std::string base = CurrentBaseName();
  if (IsNoResponseUI(base) || !openGuide_) return;
  // While novice mode stays off, the condition test passes and IsGuideRequest answers false, so no
  // marker goes out during the exit lesson.
  novice_ = false;
  exitGuide_ = group;
  curId_ = GetStartGuide();
  auto use = StepValue(curId_, "UsePanel");
  // On another screen nothing opens yet; the step stays current and ChangeUI can show it once its
  // panel comes up.
  if (use && !base.empty() && *use == base) OpenOverlay(curId_);
}

void NoviceGuidance::SetCurExitGuide(int64_t group) {
  exitGuide_ = group;
  // Passing 0 puts the step back to the start of curGuide_, even when that lesson had been partly
  // played.
  curId_ = GetStartGuide();
}

void NoviceGuidance::NextCurGuide() {
  // Kept because EndTask needs the old number after curGuide_ has moved, for example 300 while 400
  // begins. sendGuide_ is left alone here.
  int64_t done = curGuide_;
  curGuide_ += 100;
  curId_ = GetStartGuide();
  EndTask(done);
  StartTask(curGuide_);
}

// ---------------------------------------------------------------- progress marker

bool NoviceGuidance::IsGuideRequest(std::string_view function) const {
  if (!openGuide_ || !novice_) return false;
  auto msg = GroupValue(sendGuide_, "NetMsg");
  return msg && *msg == function;
}

std::string NoviceGuidance::GuideMarker(std::string_view function) const {
  if (!IsGuideRequest(function)) return "";
  // With sendGuide_ at 300 the text is "&guide=400".
  return "&guide=" + host::NumberText(sendGuide_ + 100);
}

void NoviceGuidance::SendGuideFailed(int64_t group) {
  // Only the latest advance is undone: for group 300, sendGuide_ at 400 goes back to 300, while
  // 500 means a later marker went out and stays.
  if (sendGuide_ != group + 100) return;
  sendGuide_ = group;
  print(rt_.Host().log, "NoviceGuidance: the progress of lesson " + host::NumberText(group) +
                            " did not reach the server; the next such request carries it again");
}

// ---------------------------------------------------------------- analytics

void NoviceGuidance::StartTask(int64_t group) {
  // After the last lesson there is no row and so no task to report.
  if (auto remark = GroupValue(group, "Remark")) rt_.Host().analytics.StartTask(*remark, kTaskKind);
}

void NoviceGuidance::EndTask(int64_t group) {
  if (auto remark = GroupValue(group, "Remark")) rt_.Host().analytics.EndTask(*remark);
}

}  // namespace game
