#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "Logic/ScreenProtocol.h"

namespace game {

class LeaderSkillPanel;

// The relics screen: every relic of the game, owned or locked; the selected
// relic's texts; its big icon equips an owned relic on the leader ("MajorSkill").
class LeaderSkillCtrl : public ScreenController {
 public:
  static constexpr std::string_view kEquipButton = "LeaderSkill.Sp_HuaBg";

  explicit LeaderSkillCtrl(Runtime& rt);

  void OnCreate(host::ObjRef obj) override;
  void OnClick(host::ObjRef widget) override;
  void Close() override {}

  // The relic ids of the item table (bag group 4), lowest first.
  std::vector<int64_t> GetLeaderSkillItem() const;
  bool IsHaveLeaderSkill(int64_t relic) const;
  void SelLeaderSkill(host::ObjRef row);
  void ShowSkillInfo(int64_t relic);
  // Equips the selected relic: nothing for the equipped one, tip 10015 for
  // one not owned. False when nothing was sent.
  bool SendMajorSkill();

 private:
  void CreateLeaderSkillIcon();
  int64_t RelicOf(host::ObjRef row) const;
  int64_t Equipped() const;

  LeaderSkillPanel& view_;
};

}  // namespace game
