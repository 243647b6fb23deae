/*
 * Builds the view of the guide overlay: the capture state is cleared, the widgets are found under
 * one common anchor, and destroying the panel closes GuideCtrl.
 */
#include "View/GuidePanel.h"

#include <string>

#include "Controller/GuideCtrl.h"
#include "Logic/Runtime.h"

namespace game {

GuidePanel::GuidePanel(Runtime& rt) : ScreenPanel(rt, "Guide") {}

void GuidePanel::Awake(host::ObjRef obj) { ScreenPanel::Awake(obj); }

void GuidePanel::InitInfo() {
  // These four describe one capture and are cleared together: depths kept from an earlier object
  // would not match the components under the next one.
  CurButtonObj = {};
  ParentControl = {};
  GuideShowObj = {};
  CurDepthTab.clear();
}

void GuidePanel::InitPanel() {
  const std::string a = kAnchor;
  Pnl_Control = Widget(a + "/Pnl_Control");
  Sp_BlackBg = Widget(a + "/Sp_BlackBg");
  Sp_GuidBox = Widget(a + "/Sp_GuidBox");
  Pnl_DialogBox = Widget(a + "/Pnl_DialogBox");
  Btn_NextGuide = Widget(a + "/Pnl_DialogBox/Btn_NextGuide");
  Go_DialogBox = Widget(a + "/Pnl_DialogBox/Go_DialogBox");
  Sp_DialogHead = Widget(a + "/Pnl_DialogBox/Go_DialogBox/Sp_DialogHead");
  Sp_DialogDesc = Widget(a + "/Pnl_DialogBox/Go_DialogBox/Sp_DialogBg/Sp_DialogDesc");
  Go_Head = Widget(a + "/Pnl_Head/Go_Head");
}

void GuidePanel::OnDestroy() { rt_.Get<GuideCtrl>().Close(); }

}  // namespace game
