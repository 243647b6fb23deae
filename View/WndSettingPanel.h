#pragma once
#include <memory>
#include <string>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the settings window: the leader's head, the nickname, the music
// and sound switches, sign-out, close and the test label. Every opening asks
// the server for the activity record twice and draws the content on each reply.
class WndSettingPanel : public ScreenPanel {
 public:
  static constexpr std::string_view kBase = "Anchor_Center/Panel/Sp_ComPreviewBg/";

  explicit WndSettingPanel(Runtime& rt);

  // Keeps the object, sends the activity request, takes the player record,
  // finds the widgets and sends the request again.
  void Awake(host::ObjRef obj) override;
  void InitData() override;
  void InitPanel() override;
  void OnDestroy() override;

  // "ActivityIn" for this window; its reply draws this window, not the newest.
  void SendActivityInfo();
  // A result other than "200" shows its tip; the content of the window that
  // asked is drawn either way (nothing once that window has closed).
  void GetActivityInfoBack(const BoundReply& reply);
  // A widget of the given settings window by its path under kBase.
  host::ObjRef WidgetOf(host::ObjRef window, std::string_view rest) const;

  std::shared_ptr<UserGameData> m_UserGameData;
  host::ObjRef Sp_HeadBg, Sp_Head, Lbl_PlayerLv, Sp_NickNameBg, Lbl_NickName, Sp_Vip, Sp_Level, Lbl_Day, Btn_Music,
      Btn_Audio, Btn_Signout, Btn_back, Lbl_ServerTest;
};

}  // namespace game
