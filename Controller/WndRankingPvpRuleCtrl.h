#pragma once
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndRankingPvpRulePanel;

// The ladder's rules window: every rank band of the medal award, in band order.
class WndRankingPvpRuleCtrl : public ScreenController {
 public:
  explicit WndRankingPvpRuleCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // "第1名", "第5-10名", "第501-最后一名" for a band's start and end ranks.
  static std::string BandText(std::string_view start, std::string_view end);

 private:
  WndRankingPvpRulePanel& view_;
};

}  // namespace game
