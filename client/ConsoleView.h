#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Host.h"

namespace client {

// Draws the panels as text: each panel with every visible widget a player
// reads (labels by name and text, button captions, inputs with their hint,
// red points, locks, models on show), and every button and text input a
// player can use numbered so that a person can name it by number. A widget
// covered by another, or outside its list's visible area, is marked so; a
// list that scrolls says how many rows lie above and below what it shows.
// One draw walks the scene for taps once (a host::HitMap).
class ConsoleView {
 public:
  explicit ConsoleView(host::Host& host) : host_(host) {}

  // Names the item or monster an icon sprite shows ("" when none does), so
  // that a cell drawn as an icon alone reads as what it holds.
  using IconNames = std::function<std::string(std::string_view sprite)>;
  void SetIconNames(IconNames names) { iconNames_ = std::move(names); }

  // Panels in screen order: base screens and their windows, then the bar
  // and the tips. Hidden panels are listed by name only.
  std::string Render(const std::vector<host::ObjRef>& panels);
  // The panel roots under UIRoot in child order, then tips under UIRoot/Container.
  std::vector<host::ObjRef> DefaultPanels() const;

  // The widget numbered n in the last Render (null when there is none).
  host::ObjRef Target(int n) const;
  size_t TargetCount() const { return targets_.size(); }
  // A number, or a widget name or path: relative to the drawn panels from
  // the front-most visible one back (by draw depth), then the hidden ones,
  // then absolute. A bare name also matches deeper in a panel.
  host::ObjRef Resolve(std::string_view what) const;

  // Whether a visible label, button caption, text input's hint, tip or a
  // list's rows line ("ScrollView_X: 2 rows above, 5 below") in the last
  // Render shows text.
  bool Shows(std::string_view text) const;
  // Where taps landed when the last Render was made.
  const host::HitMap& Hits() const { return hits_; }

 private:
  struct Caption {
    std::string text;
    host::ObjRef label;
  };
  void Walk(host::ObjRef obj, int depth, std::string& out, host::ObjRef skip);
  void Button(host::ObjRef obj, int depth, std::string& out);
  Caption CaptionOf(host::ObjRef obj) const;
  // " (out of view)", " (covered by NAME)" or "" for a usable widget.
  std::string Reach(host::ObjRef obj) const;
  std::string LabelText(host::ObjRef obj) const;  // "" when not visible
  bool LitPoint(host::ObjRef obj) const;
  bool HasLitPoint(host::ObjRef obj) const;
  bool Locked(host::ObjRef obj) const;
  bool Usable(host::ObjRef obj) const;
  // " (red)" for a text drawn red (a cost the player cannot pay), else "".
  std::string RedMark(host::ObjRef label) const;
  // What an item cell holds by its icon: "<name>", "empty", or "" for a
  // widget that is no such cell.
  std::string CellContent(host::ObjRef obj) const;
  std::vector<host::ObjRef> FrontToBack() const;

  host::Host& host_;
  IconNames iconNames_;
  std::vector<host::ObjRef> targets_;
  std::vector<host::ObjRef> drawn_;
  std::vector<std::string> shown_;
  host::HitMap hits_;
};

}  // namespace client
