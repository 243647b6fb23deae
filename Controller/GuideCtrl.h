#pragma once
// The controller of the guide overlay. The overlay is not on the screen
// stack: screen changes neither hide nor destroy it; it destroys its own
// panel at a group end. At most one overlay exists: a request while one is
// built or pending only moves it to the requested step.
//
// Object paths of a step (Button, ButtonAbsPath, GuideShow) starting with
// "UIRoot/" are absolute; any other path is looked up below the step's
// screen (UsePanel) and, failing that, as an absolute path when its first
// segment names a panel ("...Panel").
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Logic/ScreenProtocol.h"
#include "host/HostValue.h"
#include "host/loop/Routine.h"

namespace game {

class GuidePanel;
class NoviceGuidance;

class GuideCtrl : public ScreenController {
 public:
  explicit GuideCtrl(Runtime& rt);
  ~GuideCtrl() override;

  // ---- for the state machine ----
  // Opens the overlay at the step, or moves a live or pending one there.
  void Request(int64_t step);
  // Whether an overlay is built or waiting to be built.
  bool IsOpen() const;
  // Puts a lifted or captured object back, restores the raised depths and
  // destroys the overlay (its view's OnDestroy runs first).
  void DestroyOverlay();
  // A new entry: the overlay destroyed, no press or button waited for.
  void Reset();

  // ---- screen protocol ----
  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override { ShowGuideInfo(); }
  void InitEventListener() override;
  // "Btn_NextGuide": puts a lifted object back, then moves on.
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // The guide click of a captured button (its own click runs as well). The
  // lesson moves on once the requests the press started (those on their way
  // and those sent until the next frame) have all succeeded; when one fails,
  // the lesson goes back to the press so that the player can do it again.
  void OnButtonClick(host::ObjRef obj);
  // Whether the lesson waits for the requests of a press.
  bool WaitingForPress() const { return watch_.press >= 0; }
  // Whether the overlay stepped aside because the button of its step takes
  // no tap yet (a boss before its time); it comes back once it does.
  bool WaitingForButton() const { return waitingButton_; }
  // Steps 27-35 and 51-52: the idle screen's monster models drawn with queue 50.
  void SetSkeletalRole();

  // ---- the steps ----
  void ShowGuideInfo();
  void ShowDialogBox();
  // Whether the step's button is the idle screen's boss button on a stage
  // whose boss is beaten (the fight it leads to was won already).
  bool LeadsToABeatenBoss(host::ObjRef button) const;
  host::ObjRef FindButton();
  void ShowBoxBgAndEffect(host::ObjRef t0 = {});
  void OnNextGuideClick();

  // ---- group end ----
  // Sends "SetLP" when the current group's NetMsg is "SetLP".
  void SendSetLP();
  // The reply is not read.
  // Goes on with the new group's first step when it can show now, else closes.
  void ExitNextGuide();

 private:
  host::Routine ShowTween(uint64_t gen);
  host::Routine ShowGuideEffect(uint64_t gen, double delay);
  void StartStepRoutine(host::Routine r, const char* name, uint64_t gen);
  // The live overlay moved to the step (shown again when it is the same).
  void ShowStep(int64_t step);
  std::string Cell(std::string_view column) const;  // "null" when missing
  host::ObjRef UsePanelObj() const;
  host::ObjRef Resolve(std::string_view path) const;
  // A lifted or captured object back under its parent, in its old place
  // among its siblings (a grid's rows keep their order).
  void PutBack();
  void Lift(host::ObjRef obj);
  void RestoreDepths();    // the raised depths back; forgets the highlight target
  void HideHighlight();

  // The requests of a press: numbered from `from`, up to `to` once the
  // frame of the press is over.
  struct PressWatch {
    int64_t press = -1;
    uint64_t from = 0, to = std::numeric_limits<uint64_t>::max();
    uint64_t gen = 0;
    bool movedOn = false;  // the lesson has gone past the press already
  };
  void WatchPress(int64_t step);
  host::Routine AwaitPress(uint64_t gen);
  void OnRequestEnded(uint64_t id, bool ok);
  void MovePastPress();
  // Back to the first press of the run of presses the failed one belongs
  // to; shown at once when its screen is in front, else when it comes.
  void RewindPress();
  host::Routine AwaitButton(uint64_t gen);

  GuidePanel& view_;
  PressWatch watch_;
  uint64_t watchGen_ = 0;
  bool waitingButton_ = false;
  uint64_t buttonGen_ = 0;
  uint64_t stepGen_ = 0;   // bumps with every step shown; older routines drop
  std::vector<host::ObjRef> laterSiblings_;  // of the lifted object, to restore its place
  bool cancelBuild_ = false;  // an overlay closed before its pending build
};

}  // namespace game
