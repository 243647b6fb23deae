#pragma once
#include <cstdint>
#include <string_view>

#include "Logic/PlayerRecords.h"
#include "Logic/ScreenProtocol.h"

namespace game {

class BoundReply;
class StrengthenPanel;

// The level-up screen: one row per position of the active squad. In the
// level-up tab a row's button levels its monster up by one level for
// experience, or opens the class-up window at the top of a class; from class
// 5 a second button opens the break-up window. In the strengthen tab the row
// button opens the strengthen window (the leader's own window for the
// leader). After a level-up a quick button offers up to ten more levels at
// once for two seconds.
class StrengthenCtrl : public ScreenController {
 public:
  // One level-up at a time per screen: a press while one is in flight sends nothing.
  static constexpr std::string_view kLevelUpButton = "Strengthen.LevelUp";

  explicit StrengthenCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // Redraws every row for the tab (StrengthenPanel::STATE_LEVELUP or
  // STATE_STREBGTHEN); does nothing while the screen is not built.
  void RefreshMonsterStreChild(int state);
  // A level-up of n levels of that monster: the experience is checked first
  // (tip 816 and nothing sent when short). False when nothing was sent.
  bool SendCharLevelUp(int64_t ucid, int64_t levels);
  // The client check of a level-up: true when the player's experience pays
  // for those levels, else tip 816.
  bool CheckCharLevelUp(int64_t ucid, int64_t levels);
  // The reply of a level-up of that monster by that many levels, asked from
  // that row (the quick button is offered there).
  void SendCharLevelUpOk(const BoundReply& r, int64_t ucid, int64_t levels, host::ObjRef row);
  // The quick button in the row for what the player's experience now buys.
  void ShowMaxBtn(int64_t ucid, host::ObjRef row);
  bool Alive() const;

 private:
  void CreateMonsterStreChild();
  void DrawRow(size_t position, int state);
  MonsterPtr Monster(int64_t ucid) const;
  // The UCID at a squad position (from 1); 0 for none.
  int64_t UcidAt(size_t position) const;
  // The squad position a row's widget belongs to, from the row's name.
  size_t PositionOf(host::ObjRef widget) const;
  void RowAction(int64_t ucid);
  void DestroyMaxBtn();

  StrengthenPanel& view_;
};

}  // namespace game
