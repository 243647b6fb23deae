#pragma once
#include <cstdint>
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class WndCompoundRecipePanel;
class ExcelRow;

// The recipe list over the fusion screen: every recipe the table reveals, by
// the catalogue number of its result; hidden, "???" and not-yet-open rows by
// their Show code, names of monsters the player does not own dimmed.
// Read-only; built once per opening.
class WndCompoundRecipeCtrl : public ScreenController {
 public:
  static constexpr std::string_view kExitMethod = "WndCompoundRecipeCtrl.ExitWndPanel";

  explicit WndCompoundRecipeCtrl(Runtime& rt);
  ~WndCompoundRecipeCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // Closes the window; the bottom bar calls it before it opens the summons.
  void ExitWndPanel();
  void createRecipePanel();
  // Owned: a monster whose id is x or x + 1000 (a category never is).
  bool CheckRole(int64_t id) const;

 private:
  void FillRow(host::ObjRef row, const ExcelRow& recipe);
  WndCompoundRecipePanel& view_;
};

}  // namespace game
