#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Small interface tables written into the client rather than into the
// configuration tables. Every table is a constant; lookups by number take the
// number the tables are keyed by (1 for the first row).
namespace game::FuncScript {

// Top-bar location title by the name of the current screen's panel object.
struct LocationName {
  std::string_view panel;
  std::string_view title;
};
std::span<const LocationName> GetLocationName();
// Nothing for a panel that is not listed (the bar keeps its title).
std::optional<std::string_view> LocationNameOf(std::string_view panel);

// A menu button: clone name, icon sprite and label.
struct FuncButton {
  std::string_view btnName;
  std::string_view icon;
  std::string_view info;
};
// The six bottom-bar buttons, in display order.
std::span<const FuncButton> GetPublicFuncInfo();
// The six buttons of the monster hub's menu, in display order.
std::span<const FuncButton> GetMonsterFunc();

// Battle effect by buff type: the first effect for a parameter of 0 or more,
// the second (when the type has one) for a negative parameter; "null" is none.
struct BuffEffect {
  int type;
  std::string_view raise;
  std::string_view cut;  // "" when the type has a single effect
};
std::span<const BuffEffect> GetBuffEffect();
std::optional<std::string_view> BuffEffectOf(int64_t type, double param);

// Squad size unlocked by progress: once the frontier passes Chapter, NumLimit slots are open.
struct ArmyNumLimit {
  std::string_view Chapter;  // a stage code
  int NumLimit;
};
std::span<const ArmyNumLimit> GetArmyNumLimit();
// Open squad slots at frontier stage code f: the NumLimit of the last row of
// the leading run of rows whose Chapter is below f; 0 when none is.
int OpenSquadSlots(int64_t frontier);
// The first row whose Chapter is not below f, nothing past the last row.
std::optional<ArmyNumLimit> NextArmyUnlock(int64_t frontier);
// The new squad size announced when the stage warId is won: the NumLimit of
// the row with that Chapter, nothing for other stages and for the first row.
std::optional<int> ArmyNumLimitUnlockedBy(int64_t warId);

// Positions of the five stage icons on the idle map by chapter line type;
// empty for a line type without an entry.
struct IconPos {
  double x, y, z;
};
std::span<const IconPos> GetIdleLineType(int64_t lineType);

// Monster quality 1 to 6: name colour (six hex digits), name, and the soul
// stones that firing one monster of that quality yields.
struct QualityInfo {
  int quality;
  std::string_view color;
  std::string_view name;
  int soul;
};
std::span<const QualityInfo> GetQualityInfo();
const QualityInfo* QualityInfoOf(int64_t quality);  // null outside 1..6

// Monster category names 1 to 11.
std::span<const std::string_view> GetCategoryName();
std::string_view CategoryNameOf(int64_t category);  // "" outside 1..11

// Tower events 1 to 9: 1 the fiend phantom, 2-7 the souls, 8 the devil
// challenge, 9 the devil contract. item -1 means none.
struct TowerEventInfo {
  int event;
  std::string_view eventName;
  std::string_view eventDec;
  std::string_view icon;
  int item;
  int quality;
  int showPos;
};
std::span<const TowerEventInfo> GetTowerEventInfo();
const TowerEventInfo* TowerEventInfoOf(int64_t event);  // null outside 1..9

// The four perk lines of the month card window.
std::span<const std::string_view> GetMonthCardInfo();

// The four hints shown after a lost battle.
struct BattleFailureHint {
  std::string_view icon;
  std::string_view info;
};
std::span<const BattleFailureHint> GetBattleFailureInfo();

// Label of a skill's kind by its id range; "无" for an id in no range.
std::string_view GetSkillTypeName(double id);
std::string_view GetSkillTypeName(std::string_view idText);
inline std::string_view GetSkillTypeName(int64_t id) { return GetSkillTypeName(static_cast<double>(id)); }
inline std::string_view GetSkillTypeName(int id) { return GetSkillTypeName(static_cast<double>(id)); }
inline std::string_view GetSkillTypeName(const char* idText) { return GetSkillTypeName(std::string_view(idText)); }

}  // namespace game::FuncScript
