#pragma once
#include <optional>
#include <string>

#include "Logic/ScreenProtocol.h"

namespace game {

class AchievementPanel;
class BoundReply;
class ExcelRow;

// The achievements screen: one row per kind, showing its first unclaimed
// tier, the progress towards it, its reward and a star per tier. A reached
// tier's claim ("Achieve") grants its reward and moves that row on to the
// next tier in place; each reply acts on the tier and row its request named.
class AchievementCtrl : public ScreenController {
 public:
  explicit AchievementCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;

  // Builds every row from the view's record.
  void SetItems();
  // True when the tier is not in the claimed list.
  bool IfGot(std::string_view id) const;
  // The bag check, then the claim of the tier; false when nothing was sent.
  bool GetAchievement(const std::string& id, host::ObjRef button);

  // The row object of a kind, "item_<TaskType>".
  static std::string RowName(std::string_view taskType);

 private:
  void GetAchievementBack(const BoundReply& r, const std::string& id, host::ObjRef row);
  // Draws a row for the tier at position `pos` (from 1) of its kind.
  void DrawTier(host::ObjRef row, const ExcelRow& tier, int64_t pos, int64_t maxStars);
  void DrawDone(host::ObjRef row, bool itemBack);
  std::optional<int64_t> Progress(int taskType) const;

  AchievementPanel& view_;
};

}  // namespace game
