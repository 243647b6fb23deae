#pragma once
// What the playback shows on the battle screen: stat labels, the skill
// banner, pop-up numbers and the dodge word, HP labels and bars, attack
// icons, buff grids, the lunge and the hit reactions of the formations, the
// skill tint, the round label and the result overlay.
#include <functional>
#include <string>
#include <vector>

#include "Logic/FightPlayback.h"
#include "host/ObjRef.h"
#include "host/scene/SceneTypes.h"

namespace game {

class Runtime;
class BattlePanel;
class BattleModels;

class HitOutcome : public PlaybackView {
 public:
  HitOutcome(Runtime& rt, BattlePanel& view, BattleModels& models) : rt_(rt), view_(view), models_(models) {}

  std::function<void()> onShake;
  std::function<void(host::ObjRef)> onOverlayClick;
  host::ObjRef Overlay() const { return overlay_; }

  void SetStat(bool side, int stat, const std::string& text) override;
  void SideName(bool side, const std::string& text) override;
  void HpLabel(bool side, const std::string& text) override;
  void HideAttackIcons() override;
  void ShowBuffIcons(bool side, const std::vector<std::string>& icons) override;
  bool PlayEffect(const std::string& name, bool side) override;
  void JumpWord(bool side, const std::string& text) override;
  void DodgeWord(bool side) override;
  void ShowHp(bool side, double value, double fill) override;
  void SkillBanner(bool side, const std::string& text) override;
  void Tint(int bgColor) override;
  bool TintFade() override;
  void ShowShadows(bool on) override;
  void LungeModels(bool side, bool forward) override;
  void LungeQueue(bool side, bool forward) override;
  void React(Reaction r, bool target, double d, bool back) override;
  void AttackIcon(bool side, const std::string& icon) override;
  void SetRound(int round) override;
  void Shake() override;
  void BuildOverlay(int result) override;
  void OverlayClickable() override;
  void Error(const std::string& text) override;
  void Info(const std::string& text) override;

  // Whether slot object n of a side is in the upper half of its row.
  bool GetUpOrDown(bool side, int row, int n) const;

 private:
  host::ObjRef Template(const char* name) const;
  void Word(host::ObjRef anchor, host::ObjRef tpl, const std::string& text);
  void Move(host::ObjRef obj, host::Vec3 from, host::Vec3 to, double seconds);

  Runtime& rt_;
  BattlePanel& view_;
  BattleModels& models_;
  host::ObjRef overlay_;
};

}  // namespace game
