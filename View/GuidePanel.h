#pragma once
// The view of the guide overlay ("Guide", object "GuidePanel"): the widgets
// of the overlay and the step it shows. The step id lives for the whole run
// (1 at start) and keeps its last value between overlays; the capture state
// is reset each time an overlay panel is built.
#include <cstdint>
#include <vector>

#include "Logic/ScreenProtocol.h"
#include "host/ObjRef.h"

namespace game {

class GuidePanel : public ScreenPanel {
 public:
  static constexpr const char* kAnchor = "Anchor_Center/Panel";

  explicit GuidePanel(Runtime& rt);

  // Resets the capture state, then looks the widgets up.
  void Awake(host::ObjRef obj) override;
  void InitInfo() override;
  void InitPanel() override;
  // Calls Close of the controller.
  void OnDestroy() override;

  int64_t GetCurID() const { return curId_; }
  void SetCurID(int64_t id) { curId_ = id; }

  // Widgets (null until built, dead after the overlay is destroyed).
  host::ObjRef Pnl_Control, Sp_BlackBg, Sp_GuidBox, Pnl_DialogBox, Btn_NextGuide, Go_DialogBox, Sp_DialogHead,
      Sp_DialogDesc, Go_Head;

  // The object lifted (dialog step) or captured (button step), its parent
  // before the move, the object the highlight frames, and the draw depths
  // of the PanelLayer components under it before they were raised.
  host::ObjRef CurButtonObj;
  host::ObjRef ParentControl;
  host::ObjRef GuideShowObj;
  std::vector<int> CurDepthTab;

 private:
  int64_t curId_ = 1;
};

}  // namespace game
