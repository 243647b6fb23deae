#pragma once
#include <array>

#include "Logic/HubProgress.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the daily sign-in window: the day's three reward slots, the sign-in
// button with its overlay and the close button. It asks for its own activity
// record when built; the controller draws the window once the answer is in.
class WndSignInPanel : public ScreenPanel {
 public:
  static constexpr std::string_view kBase = "Anchor_Center/Panel/Sp_Bg/";

  explicit WndSignInPanel(Runtime& rt);

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;

  void SendActivityInfo();
  void GetActivityInfoBack(const BoundReply& r);

  // The last sign-in time of this window's record; HaveSign is false until a
  // reply of this window has succeeded (the time is then unknown).
  const SignParts& Sign() const { return sign_; }
  bool HaveSign() const { return haveSign_; }

  std::array<host::ObjRef, 3> Sign_{};  // Sign_1 .. Sign_3
  host::ObjRef Btn_SignIn, Btn_Overlay, Close;
  host::ObjRef ItemDescObj;  // the tooltip of the pressed slot

 private:
  SignParts sign_;
  bool haveSign_ = false;
};

}  // namespace game
