#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndSettingPanel;

// The settings window: music and sound switches kept on the device, sign-out
// back to the login screen, and close. A window of the hub screen.
class WndSettingCtrl : public ScreenController {
 public:
  // Build markers that show the test label.
  static constexpr std::string_view kTestServerValue = "tesmovan736";
  static constexpr std::string_view kTestBuildMarker = "_[mib3ort]";
  static constexpr std::string_view kReleaseVersion = "2.1.0";

  explicit WndSettingCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // Draws the head, the nickname and the two switches from storage, in the
  // given window (the newest one without an argument); nothing once it is gone.
  void InitInfo();
  void InitInfo(host::ObjRef window);
  // The switch states, "true" or "false"; nothing before the first drawing.
  const std::optional<std::string>& Music() const { return music_; }
  const std::optional<std::string>& Sound() const { return audio_; }
  // The audio setting text: music, "_", sound.
  std::string AudioText() const;

 private:
  void ReadSwitches();
  void DrawSwitch(host::ObjRef btn, bool on);
  // Flips a switch and redraws the clicked one.
  void FlipSwitch(bool music, host::ObjRef btn);
  void SignOut();
  void SetTestLabel();

  WndSettingPanel& view_;
  std::optional<std::string> music_, audio_;
};

}  // namespace game
