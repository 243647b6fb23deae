/*
 * Keeps a count within bounds and repeats its step while a button is held. Step goes through Set,
 * which refuses values out of bounds; Tick calls Step once the hold has lasted long enough, in the
 * direction Press stored.
 */
#include "Logic/QuantityStepper.h"

#include <algorithm>

namespace game {

void QuantityStepper::SetBounds(int64_t min, int64_t max, int64_t value) {
  min_ = min;
  max_ = std::max(min, max);
  value_ = std::clamp(value, min_, max_);
}

bool QuantityStepper::Set(int64_t value) {
  if (value < min_ || value > max_) return false;
  value_ = value;
  return true;
}

bool QuantityStepper::Step(int direction) {
  if (direction == 0) return false;
  const int64_t next = value_ + (direction < 0 ? -1 : 1);
  return next != value_ && Set(next);
}

void QuantityStepper::Press(int direction) {
  pressed_ = direction < 0 ? -1 : direction > 0 ? 1 : 0;
  heldTicks_ = 0;
}

void QuantityStepper::Release() {
  pressed_ = 0;
  heldTicks_ = 0;
}

bool QuantityStepper::PressButton(std::string_view widgetName, bool pressed) {
  const int dir = widgetName == "Btn_Sub" ? -1 : widgetName == "Btn_Add" ? 1 : 0;
  if (dir == 0) return false;
  if (pressed)
    Press(dir);
  else
    Release();
  return true;
}

bool QuantityStepper::Tick() {
  if (pressed_ == 0) return false;
  // Stops at the threshold, so a long hold cannot overflow: ticks 1 to 4 return false, the fifth
  // steps.
  if (heldTicks_ < kRepeatAfterTicks) ++heldTicks_;
  return heldTicks_ >= kRepeatAfterTicks && Step(pressed_);
}

}  // namespace game
