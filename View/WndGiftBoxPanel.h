#pragma once
#include <map>
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;

// View of the gift box: the mails the server keeps for the player (number
// from 0 -> MailEntry text), the row template, the grid and the back
// button. Asks for the mail list as soon as it is built.
class WndGiftBoxPanel : public ScreenPanel {
 public:
  explicit WndGiftBoxPanel(Runtime& rt);

  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;
  void OnDestroy() override;

  void SendGiftInfo();

  std::map<int, std::string> tab_email;
  host::ObjRef Grid, ScrollView, BtnBack, WndGiftBox_Item;

 private:
  void SendGiftInfoBack(const BoundReply& r);
};

}  // namespace game
