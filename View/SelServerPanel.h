#pragma once
#include "Logic/ScreenProtocol.h"

namespace game {

// View of the section screen: the chosen section's button with its status
// mark, the title label, back and enter; the section-list popup and its row
// are templates of the panel.
class SelServerPanel : public ScreenPanel {
 public:
  static constexpr std::string_view kAnchor = "Anchor_Bottom/Panel";

  explicit SelServerPanel(Runtime& rt);

  void InitPanel() override;
  // Forgets the popup and the chosen section (the controller's Close).
  void OnDestroy() override;

  host::ObjRef Anchor, Lbl_Title, Btn_SelServer, Sp_State, Lbl_SelSvrInfo, Btn_Back, Btn_ServerLogin;
  // Templates, fetched by the controller.
  host::ObjRef Sp_ServerListBg, Sp_ChildServer;
};

}  // namespace game
