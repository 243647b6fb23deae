#pragma once
#include <array>
#include <optional>

#include "Common/RewardEntry.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;
class WndSignInPanel;

// The daily sign-in window: the day's three rewards, one for each period of
// the server's day ([0, 12), [12, 18), [18, 24) hours; the first sign of a day
// takes slot 1 whatever the hour). A sign-in ("Sign1") is sent only when a
// period is open and the slot's reward fits the idle bag; the server picks
// and grants the reward, and the window applies what its reply names.
class WndSignInCtrl : public ScreenController {
 public:
  explicit WndSignInCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  // Called by the view once its activity record has been answered.
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;

  void ShowDailyGifts();
  void SetGifts(size_t slot, const RewardEntry& gift);
  // The slot the current server time opens: 0 none; nothing while the last
  // sign-in time is unknown (no successful record yet).
  std::optional<int> OpenSlot() const;
  // The bag check, then the request; false when nothing was sent.
  bool GetSignIn(int slot);

  // The three rewards of the day (empty entries before the window is drawn).
  const std::array<RewardEntry, 3>& Gifts() const { return gifts_; }

 private:
  void GetSignInBack(const BoundReply& r);
  void SetButtonState();
  void Exit();

  WndSignInPanel& view_;
  std::array<RewardEntry, 3> gifts_{};
};

}  // namespace game
