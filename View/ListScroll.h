#pragma once
#include "host/ObjRef.h"

namespace host {
class Host;
}

namespace game {

// Scrolls a list by dragging: while the pointer stays held after going down
// on the screen in front, the content follows its vertical moves, kept
// between its top position and the top plus the part of the list that does
// not fit the visible height.
class ListScroll {
 public:
  void Reset(host::ObjRef content, double top, double contentHeight, double visibleHeight);
  // Called every frame; `front`: the list's screen is the one the player is on.
  void Frame(host::Host& h, bool front);
  double Offset() const { return offset_; }

 private:
  host::ObjRef content_;
  double top_ = 0, maxOffset_ = 0, offset_ = 0, lastY_ = 0;
  bool dragging_ = false, wasHeld_ = false;
};

}  // namespace game
