#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Common/RewardEntry.h"
#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"
#include "host/native/JsonNode.h"

namespace game {

class BoundReply;
class WndTowerAudioPanel;
struct TowerProduceRow;

// The tower's auto-dig window: five slots, each unlocked once for diamonds,
// then dug on one of four dig floors for 1 to 8 hours (paid in tower stamina
// and soul speeders), counted down by server time and collected by hand.
// Every TowerDig request carries its slot, and its reply is applied to that
// slot alone; a slot's button acts by the slot's record (start while free,
// the wait tip while digging, collect once finished), so a repeated press or
// reply can neither start a slot twice nor take its price twice.
class WndTowerAudioCtrl : public ScreenController {
 public:
  static constexpr std::string_view kExitMethod = "WndTowerAudioCtrl.ExitWndPanel";
  static constexpr std::string_view kRowPrefix = "Floors_";
  static constexpr std::string_view kStart = "开  始";
  static constexpr std::string_view kCollect = "领  取";

  explicit WndTowerAudioCtrl(Runtime& rt);
  ~WndTowerAudioCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  // Closes this window (the bottom bar's tower button calls it by name).
  void ExitWndPanel();
  // The slider change handler: redraws the active slot's costs for its hours.
  void OnValueChange();
  // Clones and draws the five rows from the records (the query's reply).
  void BuildRows();
  void TimerUpdate();

  // The unlock price of slot n: 100 x 2^(n-1) diamonds.
  static int64_t UnlockPrice(size_t n) { return int64_t{100} << (n - 1); }
  // Milliseconds of a slot's dig still to run by the server time (<= 0: finished).
  int64_t RemainingMillis(size_t n) const;
  // The slot's hours as its slider reads them (0..8).
  int64_t SliderHours(size_t n) const;
  size_t ActiveSlot() const { return active_; }

 private:
  host::ObjRef W(size_t n, std::string_view path) const;
  size_t SlotOf(host::ObjRef widget) const;
  int64_t ChosenFloor(size_t n) const;
  void DrawRow(size_t n);
  void DrawFloorInfo(size_t n, int64_t floor);
  void CostRedraw(size_t n, int64_t hours, const std::optional<std::string>& timeText = std::nullopt);
  void SetSlider(size_t n, int64_t hours);
  void Lock(size_t n, bool locked);
  void SetCaption(size_t n, std::string_view caption);
  void ShowOverlay(size_t n, bool shown, bool countdown, bool unlock);
  void FinishedLook(size_t n);
  void FreeLook(size_t n, int64_t floor, int64_t hours);
  void SetTimeTexts(size_t n, int64_t millis);
  void ButtonClick(size_t n);
  void SliderFromPointer(size_t n);

  void SendStart(size_t n);
  void SendCollect(size_t n);
  void SendUnlock(size_t n);
  void Send(size_t n, int act, int64_t floor, int64_t hours, std::function<void(const BoundReply&)> apply);
  // The reply's object when it succeeded and slot n is still in `state`; else nothing.
  std::optional<host::JsonNode> SlotReply(const BoundReply& r, size_t n, std::string_view state, std::string_view tag,
                                          std::string_view otherwise);
  void SendNetstring3Ok(const BoundReply& r, size_t n);
  void SendNetstring2Ok(const BoundReply& r, size_t n);
  void SendNetstring1Ok(const BoundReply& r, size_t n);

  WndTowerAudioPanel& view_;
  host::RepeatTimer timer_;
  size_t active_ = 0;      // the slot whose slider was last pressed; 0 none
  bool setting_ = false;   // the slider is being set by the window itself
  host::ObjRef tooltip_;
};

}  // namespace game
