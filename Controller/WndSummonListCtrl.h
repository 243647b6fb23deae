#pragma once
#include <cstddef>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Routine.h"

namespace game {

class WndSummonListPanel;

// The new-monster reveal: the cards slide in together, then turn face up
// one after another; a species the gallery lacks opens its monster card and
// the reveal waits until that card is closed. Skip turns the rest at once
// (no animation, no monster card); once every card is up a tap on the window
// closes it.
class WndSummonListCtrl : public ScreenController {
 public:
  static constexpr double kSlideIn = 0.25;
  static constexpr double kSlideOffset = 600;
  static constexpr double kScaleUp = 0.2;
  static constexpr double kScaleDown = 0.2;
  static constexpr double kPause = 0.1;

  explicit WndSummonListCtrl(Runtime& rt);
  ~WndSummonListCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override;

  // Starts the turning of the next card.
  void NextOpenCard();
  // Every card is face up: a tap on the window closes it.
  bool Closable() const { return closable_; }

 private:
  host::Routine SlideIn();
  host::Routine OpenCard();
  bool Alive() const;
  WndSummonListPanel& view_;
  bool closable_ = false;
};

}  // namespace game
