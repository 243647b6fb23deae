#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"

namespace client {

// Draws the panels as text: each panel with its visible labels (markup
// removed), and every clickable widget and text input numbered so that a
// person can name it by number.
class ConsoleView {
 public:
  explicit ConsoleView(host::Host& host) : host_(host) {}

  // Panels in screen order: base screens and their windows, then the bar
  // and the tips. Hidden panels are listed by name only.
  std::string Render(const std::vector<host::ObjRef>& panels);
  // The panel roots under UIRoot in child order, then tips under UIRoot/Container.
  std::vector<host::ObjRef> DefaultPanels() const;

  // The widget numbered n in the last Render (null when there is none).
  host::ObjRef Target(int n) const;
  // A number or a path (absolute, or relative to any drawn panel).
  host::ObjRef Resolve(std::string_view what) const;

 private:
  void Walk(host::ObjRef obj, int depth, std::string& out);
  std::string Caption(host::ObjRef obj) const;
  host::Host& host_;
  std::vector<host::ObjRef> targets_;
  std::vector<host::ObjRef> drawn_;
};

}  // namespace client
