#pragma once
// The novice guide's state machine. Lessons ("guide groups", 100 to 2000 in
// steps of 100) are read from Excel_Guide (steps) and Excel_GuideSendNetMsg
// (rules). The guide resumes at the player's LearningPhase corrected by stage
// progress, decides on every screen change whether the current step belongs
// on that screen and opens the "Guide" overlay for it, and tells the request
// glue which request carries the lesson's "&guide=" progress marker.
//
// An out-of-sequence group (the exit guide, 10000) can run instead of the
// current group; while it runs novice mode is off.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Logic/ExcelManager.h"

namespace game {

class Runtime;

// The named groups other screens compare with.
namespace GuideGroups {
inline constexpr int64_t StrengthenGuide_1 = 400;
inline constexpr int64_t StrengthenGuide_2 = 600;
inline constexpr int64_t StrengthenGuide_3 = 10000;
inline constexpr int64_t UsePropGuide_1 = 700;
inline constexpr int64_t FormationGuide_1 = 800;
inline constexpr int64_t UsePropGuide_2 = 900;
inline constexpr int64_t CloseDiamondSummon = 1200;
inline constexpr int64_t SetMajorSkill = 1300;
}  // namespace GuideGroups

class NoviceGuidance {
 public:
  explicit NoviceGuidance(Runtime& rt);
  NoviceGuidance(const NoviceGuidance&) = delete;
  NoviceGuidance& operator=(const NoviceGuidance&) = delete;

  // Start-up: one log line.
  void Init();
  // After every successful section entry: novice mode on, no exit group,
  // a live overlay of an earlier session closed, then the current group from
  // LearningPhase (0 -> 100) corrected by SyncGuidance; the send-guide group
  // and the current step follow; the lesson's analytics task starts.
  void InitGuide();
  // Moves the current group past every stage lesson whose stage lies behind
  // the frontier, then 600 -> 700, 800 -> 900, 1200 -> 1300.
  void SyncGuidance();

  // First / last step id of the exit group when one runs, else of the
  // current group; -1 when that group has no step.
  int64_t GetStartGuide() const;
  int64_t GetEndGuide() const;

  // Called by the screen stack with the panel object name after every
  // registration, window close and re-show: opens the overlay at the
  // current step when that step belongs to this panel. A no-guide screen
  // coming to the front sends an open overlay away; its step stays current
  // and shows again when its screen is back in front.
  void ChangeUI(std::string_view panelName);
  // The ChangeUI test for the current base screen.
  bool IsExitNextGuide() const;
  // Whether the group's condition holds (always while novice mode is off).
  bool ConditionManager(int64_t group) const;
  // "RegisterPanel", "LoginPanel", "SelServerPanel", "NoticePanel", "BattlePanel".
  static bool IsNoResponseUI(std::string_view panelName);
  // Starts an out-of-sequence group (the battle screen, after a lost boss fight).
  void ExitGuide(int64_t group);

  int64_t GetCurGuide() const { return curGuide_; }
  // The current group grows by 100; the current step becomes its first step;
  // the analytics task of the old group ends and the new one's starts.
  void NextCurGuide();
  int64_t GetCurID() const { return curId_; }
  void NextID() { ++curId_; }
  // Back to an earlier step of the running group, after its action failed.
  void RewindTo(int64_t step) { curId_ = step; }
  // Whether the current step belongs on the screen in front now: its screen
  // is the current base screen or one of its windows, and ChangeUI would
  // show it there.
  bool StepShowsNow() const;

  bool GetIsOpenGuide() const { return openGuide_; }
  bool GetIsNoviceGuidance() const { return novice_; }
  void SetIsNoviceGuidance(bool on) { novice_ = on; }

  // The group whose progress marker is still to be sent, and its advance
  // (by 100) once the marked request has gone out.
  int64_t GetSendGuide() const { return sendGuide_; }
  void NextSendGuide() { sendGuide_ += 100; }
  // A request that carried the marker of `group` failed: unless a later
  // marker has gone out since, the next such request carries it again.
  void SendGuideFailed(int64_t group);
  // Helpers for the request glue: whether this server function is the one
  // that carries the send-guide group's marker now (row present, guide on,
  // novice mode on, NetMsg equal), and the marker text ("&guide=" + group
  // + 100, or "").
  bool IsGuideRequest(std::string_view function) const;
  std::string GuideMarker(std::string_view function) const;

  int64_t GetCurExitGuide() const { return exitGuide_; }
  // Sets the exit group (0 none); the current step becomes that group's
  // first step, or the current group's first step for 0.
  void SetCurExitGuide(int64_t group);

  // A step's column ("UsePanel", "Button" ...), nothing when the row or cell is missing.
  std::optional<std::string> StepValue(int64_t step, std::string_view column) const;
  // A group's rule column ("NetMsg", "Remark" ...), nothing when missing.
  std::optional<std::string> GroupValue(int64_t group, std::string_view column) const;

 private:
  struct Range {
    int64_t first = -1, last = -1;
  };
  Range StepsOf(int64_t group) const;
  bool ShowsOn(std::string_view panelName) const;
  std::string CurrentBaseName() const;
  void OpenOverlay(int64_t step);
  void StartTask(int64_t group);
  void EndTask(int64_t group);

  Runtime& rt_;
  bool openGuide_ = true;
  bool novice_ = true;
  int64_t curGuide_ = 0;
  int64_t sendGuide_ = 0;
  int64_t curId_ = 0;
  int64_t exitGuide_ = 0;
  ExcelRowList steps_;  // Excel_Guide by numeric id, taken by InitGuide
};

}  // namespace game
