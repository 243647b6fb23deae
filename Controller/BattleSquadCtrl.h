#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <optional>
#include <vector>

#include "Logic/ScreenProtocol.h"
#include "host/loop/Scheduler.h"
#include "host/scene/SceneTypes.h"

namespace game {

class BattleSquadPanel;
class Value;
struct UserMonster;
using ValueList = std::vector<Value>;

// The formation screen: one of the three squads at a time as a grid of up to
// 20 slots; swiping switches the active squad, a click on an empty slot adds
// a monster through the picker, the arranging mode reorders by dragging and
// removes, a long press opens the monster's details. The squads are edited in
// the player state at once and saved with one "Formation" request when the
// screen is destroyed, only when they differ from the snapshot of its opening.
class BattleSquadCtrl : public ScreenController {
 public:
  static constexpr std::string_view kSlotPrefix = "Sp_MonsterIcon_";
  static constexpr std::string_view kMovePrefix = "Sp_MonsterIcon_Move_";
  // Grid rest position and the slide ends.
  static constexpr host::Vec3 kRest{-220, 168, 0};
  static constexpr host::Vec3 kLeftOut{-820, 168, 0};
  static constexpr host::Vec3 kRightOut{420, 168, 0};
  static constexpr double kSlideSeconds = 0.3;
  // A swipe: more than this many pixels across, starting below this share of the screen height.
  static constexpr double kSwipeMinDx = 20;
  static constexpr double kSwipeZone = 0.615;
  // A dragged monster takes a slot closer than this.
  static constexpr double kDropDistance = 53;
  // Entry points of the details screen: opened by name, then handed the
  // UCID by name; in a build without it the long press opens nothing.
  static constexpr std::string_view kDetailsSetUcid = "MonsterDetailsPanel.SetCurMonsterUcid";

  explicit BattleSquadCtrl(Runtime& rt);
  ~BattleSquadCtrl() override;

  void OnCreate(host::ObjRef obj) override;
  void InitAssetBundle() override;
  void InitPanel() override;
  void InitEventListener() override;
  void OnClick(host::ObjRef widget) override;
  void OnPress(host::ObjRef widget, bool pressed) override;
  void Close() override;

  // ---- the squads ----
  // The active squad (null before the player state is loaded).
  ValueList* GetCurEmbattle() const;
  bool IsOpenGrid(int slot) const;
  std::string GetOpenGridStr(int slot) const;
  void PreEmbattle();
  void NextEmbattle();
  void DownEmbattle();
  // Sends "Formation" when something differs from the snapshot; whether it sent.
  bool SendFormation();
  bool CompareEmbattle(std::string_view key) const;
  std::string GetEmbattleStr(std::string_view key) const;
  void SendFormationOk(std::string_view reply);

  // ---- the screen ----
  void CreateMonsterChild(host::Vec3 start, host::Vec3 end);
  void SelectMonster(host::ObjRef filledFace);
  void CreateOneMonsterChild(int64_t ucid);
  void RefreshEmbattle();
  void ChangeEmbattleUIType(int type);
  void UpdateSwing();
  void ShowCurEmbattleAllAttr();
  bool GetIsHaveComboMonster(std::string_view skillId) const;
  void CreateRuleInfo();
  void CreateAttrRuleInfo();
  void SelPoint(std::string_view oldKey, std::string_view newKey);
  std::optional<int64_t> GetSelMonsterUcid() const;
  void FrameUpdate();
  void TimerUpdate();

  // The 1-based slot number of a slot or any of its faces; 0 for none.
  int SlotIndex(host::ObjRef obj) const;

 private:
  void UpdateChangeEmbattle();
  void MoveMonsterIcon();
  void BeginDrag(host::ObjRef slot);
  void EndDrag();
  void DrawSlot(host::ObjRef slot, int n, bool wire);
  void DrawFilled(host::ObjRef face, const UserMonster* m);
  void ShowFaceImages(host::ObjRef face, bool on);
  void HideSelectMonster(host::ObjRef slot);
  host::ObjRef Face(host::ObjRef slot, std::string_view name) const;
  host::ObjRef SlotAt(int n) const;
  void Select(host::ObjRef slot);
  std::optional<host::Vec3> PointerWorld() const;
  void RefreshTopBar();
  void RefreshRedPoint();
  bool Alive() const;

  BattleSquadPanel& view_;
  host::FrameTicker ticker_;
  host::RepeatTimer timer_;
  bool wasHeld_ = false;
};

}  // namespace game
