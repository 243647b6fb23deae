#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndExploreResultPanel;
class BoundReply;

// The claim window over the idle screen: asks the server for the drops piled
// up on the stage (GetTimerResult), grants and shows them and resets the idle
// point's counters; its plus button sells the item that raises the cap.
class WndExploreResultCtrl : public ScreenController {
 public:
  explicit WndExploreResultCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // The batch purchase's back function: the label takes the new cap.
  void BuyGuaJiLimitBack();

 private:
  void SendGetTimerResult(const std::string& warId, bool atCap);
  void ShowEntry(size_t i, const std::string& id, const std::string& count, bool redraw);
  WndExploreResultPanel& view_;
};

}  // namespace game
