#pragma once
#include <cstdint>
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndTowerExplorePanel;

// The tower's drop list. It sends no request: OK adds the tower stones of
// the list (the other ids are filed by the tower record or the opener),
// hands a newly met devil event to the devil event window when one was
// already waiting, redraws any open bag and closes.
class WndTowerExploreCtrl : public ScreenController {
 public:
  // More rows than this make the list scroll.
  static constexpr size_t kRowsWithoutScroll = 10;

  explicit WndTowerExploreCtrl(Runtime& rt);

  void Awake() override;
  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;

  // The devil event window's kind for an event id (8 challenge, 9 contract); 0 for an id in no known range.
  static int EventKind(int64_t eventId);

 private:
  host::ObjRef AddRow(const std::string& frame, const std::string& icon, bool monster, bool star,
                      const std::string& text);
  void CreateItemChild();
  void OkClick();

  WndTowerExplorePanel& view_;
};

}  // namespace game
