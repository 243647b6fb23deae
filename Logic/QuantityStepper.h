#pragma once
#include <cstdint>
#include <string_view>

namespace game {

// The count of an item dialog (batch purchase, batch use, medal shop): a tap
// on minus or plus moves it by one within the dialog's bounds; a held button
// repeats the step on every tick of the dialog's 0.1 s timer once it has been
// held for 0.5 s. The dialog owns the timer and calls Tick on each of its
// ticks; the held time is counted in ticks so that five of them are exactly
// the half second.
class QuantityStepper {
 public:
  static constexpr int kRepeatAfterTicks = 5;  // 0.5 s of 0.1 s ticks

  QuantityStepper(int64_t min, int64_t max, int64_t value) { SetBounds(min, max, value); }

  // New bounds (max below min is taken as min) and a value clamped into them.
  void SetBounds(int64_t min, int64_t max, int64_t value);
  int64_t Value() const { return value_; }
  int64_t Min() const { return min_; }
  int64_t Max() const { return max_; }
  // Sets the value when it lies within the bounds; false (and nothing changed) otherwise.
  bool Set(int64_t value);

  // A tap: one step of -1 or +1 when it stays within the bounds. True when the value changed.
  bool Step(int direction);
  // Pressing minus (-1) or plus (+1) starts the hold; releasing ends it and resets the held time.
  void Press(int direction);
  void Release();
  // One tick of the dialog's timer: counts the held time and, from the fifth
  // tick of a hold on, repeats the step within the bounds. True when the value changed.
  bool Tick();
  // The dialogs' minus and plus buttons ("Btn_Sub", "Btn_Add"): pressing one
  // starts its hold, releasing ends it. False for any other widget.
  bool PressButton(std::string_view widgetName, bool pressed);

  int Held() const { return pressed_; }
  double HeldSeconds() const { return heldTicks_ / 10.0; }

 private:
  int64_t min_ = 1, max_ = 1, value_ = 1;
  int pressed_ = 0;    // -1 minus held, 1 plus held, 0 none
  int heldTicks_ = 0;  // ticks of 0.1 s while held
};

}  // namespace game
