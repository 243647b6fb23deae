#pragma once
// The screen registry: one controller per screen name, filled once by Init
// in registry order, and Open by name.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

class Runtime;
class ScreenController;

class CtrlManager {
 public:
  // The 68 screens the logic drives, in registry order ("LoadRes" has no
  // controller and is not among them).
  static const std::array<std::string_view, 68>& ScreenNames();

  explicit CtrlManager(Runtime& rt);
  CtrlManager(const CtrlManager&) = delete;
  CtrlManager& operator=(const CtrlManager&) = delete;

  // Registers the controller of every screen that this build has, in
  // registry order (building each controller, and through it its view).
  void Init();
  // Calls the screen's Awake, which queues its panel; the panel does not
  // exist yet when Open returns. A name without a controller does nothing.
  void Open(std::string_view screen);
  ScreenController* GetCtrl(std::string_view screen) const;
  // Sets or clears one entry (tests put their own screens in with these).
  void AddCtrl(std::string_view screen, ScreenController& ctrl);
  void RemoveCtrl(std::string_view screen);
  void Close() {}

  // The registered screen names, in the order they were registered.
  std::vector<std::string> Registered() const { return order_; }

 private:
  Runtime& rt_;
  std::unordered_map<std::string, ScreenController*> ctrls_;
  std::vector<std::string> order_;
};

}  // namespace game
