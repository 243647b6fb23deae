#pragma once
#include <memory>
#include <string>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the settings window: the leader's head, the nickname, the music
// and sound switches, sign-out, close and the test label. Every opening asks
// the server for the activity record twice and draws the content on each reply.
class WndSettingPanel : public ScreenPanel {
 public:
  static constexpr std::string_view kReplyCallback = "WndSettingPanel.GetActivityInfoBack";

  explicit WndSettingPanel(Runtime& rt);
  ~WndSettingPanel() override;

  // Keeps the object, sends the activity request, takes the player record,
  // finds the widgets and sends the request again.
  void Awake(host::ObjRef obj) override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SendActivityInfo();
  // A result other than "200" shows its tip; the content is drawn either way
  // (nothing once the window has closed).
  void GetActivityInfoBack(const std::string& reply);

  std::shared_ptr<UserGameData> m_UserGameData;
  host::ObjRef Sp_HeadBg, Sp_Head, Lbl_PlayerLv, Sp_NickNameBg, Lbl_NickName, Sp_Vip, Sp_Level, Lbl_Day, Btn_Music,
      Btn_Audio, Btn_Signout, Btn_back, Lbl_ServerTest;
};

}  // namespace game
