/*
 * Holds fixed display tables and the lookups over them: panel titles, buttons, buff effects, squad
 * limits, qualities, tower events and skill labels. There is no changing state, and the returned
 * spans, views and pointers refer to static data, so they stay valid for the whole run. Some
 * lookups search by key, while others use the number as a position, which makes row order part of
 * the data. FightPlayback takes its buff effect names from BuffEffectOf().
 */
#include "Logic/FuncScript.h"

#include <array>

#include "host/NumberText.h"

namespace game::FuncScript {

namespace {

constexpr std::array<LocationName, 12> kLocationNames = {{
    {"MainPanel", "主界面"},
    {"MonsterPanel", "妖怪"},
    {"BattleSquadPanel", "出战阵容"},
    {"SelMonsterPanel", "更换妖怪"},
    {"GameIdlePanel", "冒险"},
    {"StrengthenPanel", "妖怪强化"},
    {"SummonPanel", "妖怪召唤"},
    {"CompoundPanel", "妖怪合成"},
    {"PvpMainPanel", "PVP"},
    {"SelFloorPanel", "选择"},
    {"ActivePanel", "活动"},
    {"MonsterTransferPanel", "灵力转移"},
}};

constexpr std::array<FuncButton, 6> kPublicFuncs = {{
    {"FC_MainCity", "Main_MainCity", "主城"},
    {"FC_Adventure", "Main_Adventure", "冒险"},
    {"FC_Tower", "Main_Tower", "爬塔"},
    {"FC_PVP", "Main_PVP", "PVP"},
    {"FC_Summon", "Main_Summon", "召唤"},
    {"FC_Monster", "Main_Monster", "妖怪"},
}};

constexpr std::array<FuncButton, 6> kMonsterFuncs = {{
    {"Btn_BattleSquad", "YG_chuzhan", "出战阵容"},
    {"Btn_MonsterList", "YG_lieb", "妖怪列表"},
    {"Btn_TransferPower", "YG_zhuanyi", "灵力转移"},
    {"Btn_LeaderSkill", "YG_baoju", "遗失圣物"},
    {"Btn_SoulSacrifice", "YG_xianji", "灵魂献祭"},
    {"Btn_MonsterGallery", "YG_tujian", "妖怪图鉴"},
}};

// The second column is the effect for a raise, the third for a cut. An empty cut falls back to the
// raise name, and "null" means nothing is played.
constexpr std::array<BuffEffect, 11> kBuffEffects = {{
    {1, "tx_303", ""},
    {2, "tx_302", ""},
    {3, "tx_301", ""},
    {4, "null", ""},
    {5, "null", ""},
    {6, "tx_304", "tx_308"},
    {7, "tx_305", "tx_309"},
    {8, "tx_306", "tx_310"},
    {9, "tx_307", "tx_311"},
    {10, "tx_202", ""},
    {11, "tx_002", ""},
}};

// Rows must stay in ascending chapter order, because the lookups stop at the first row that
// reaches the frontier.
constexpr std::array<ArmyNumLimit, 6> kArmyNumLimits = {{
    {"111", 5},
    {"312", 10},
    {"512", 12},
    {"714", 15},
    {"1015", 17},
    {"1213", 20},
}};

constexpr std::array<IconPos, 5> kIdleLine1 = {{
    {-197, 32, 0},
    {-108, -55, 0},
    {-35, 17, 0},
    {130, -48, 0},
    {200, 40, 0},
}};

// QualityInfoOf() picks a row by position, so the numbers must run from 1 without gaps.
constexpr std::array<QualityInfo, 6> kQualities = {{
    {1, "E7DED5", "白色", 2},
    {2, "87B749", "绿色", 15},
    {3, "53BAE7", "蓝色", 50},
    {4, "BF51D6", "紫色", 250},
    {5, "F5C847", "金色", 3000},
    {6, "FF5320", "闪金", 6000},
}};

constexpr std::array<std::string_view, 11> kCategories = {
    "传说系", "飞行系", "龙系", "鬼系", "不死系", "恶魔系", "灵物系", "妖系", "兽系", "主角", "其他",
};

// Found by position as well, so row order must follow the event number. The text of event 8 takes
// one value; that of event 9 takes two, the soul stone cost first and then the demon.
constexpr std::array<TowerEventInfo, 9> kTowerEvents = {{
    {1, "魔王幻影", "", "MI_10999", 4018, 5, 1},
    {2, "顺从之魂", "", "", 4008, 3, 2},
    {3, "勇气之魂", "", "", 4009, 3, 3},
    {4, "老练之魂", "", "", 4010, 3, 4},
    {5, "雄心之魂", "", "", 4011, 3, 5},
    {6, "和谐之魂", "", "", 4006, 3, 6},
    {7, "灵性之魂", "", "", 4007, 4, 7},
    {8, "恶魔挑战", "你是否要挑战[FF5500]%s[-],挑战成功后有几率得到以下奖励。", "", -1, 5, 8},
    {9, "恶魔契约", "是否花费[FF5500]%s[-]灵魂石与[FF5500]%s[-]签订恶魔契约,签订契约后将直接获取该恶魔。", "", -1, 5, 8},
}};

constexpr std::array<std::string_view, 4> kMonthCardPerks = {
    "冒险关卡挂机时间    -25%",
    "立即跳过战斗功能开启",
    "竞技场挑战次数    +2",
    "妖怪列表上限    +50",
};

constexpr std::array<BattleFailureHint, 4> kBattleFailureHints = {{
    {"Battle_GuaJi", "挂机获得经验"},
    {"Battle_QiYue", "抽取强力英雄"},
    {"Battle_DaZao", "合成特定英雄"},
    {"Battle_Strengthen", "升级强化英雄"},
}};

// Tested in this order: the leader range sits between the combo and team ranges.
struct SkillRange {
  int lo, hi;
  std::string_view label;
};
constexpr std::array<SkillRange, 7> kSkillRanges = {{
    {1, 999, "合体技"},
    {4901, 4920, "宿魂技"},
    {1000, 1999, "单体技"},
    {2000, 2999, "进阶技"},
    {3000, 3999, "单体技"},
    {4000, 4900, "单体技"},
    {5000, 6999, "觉醒技"},
}};
constexpr std::string_view kNoSkill = "无";

// Chapters are stored as text but must be compared as numbers: as text, "1015" would come before
// "312".
int64_t ChapterCode(const ArmyNumLimit& row) { return host::ToInt64(row.Chapter); }

}  // namespace

std::span<const LocationName> GetLocationName() { return kLocationNames; }

std::optional<std::string_view> LocationNameOf(std::string_view panel) {
  for (const auto& e : kLocationNames)
    if (e.panel == panel) return e.title;
  return std::nullopt;
}

std::span<const FuncButton> GetPublicFuncInfo() { return kPublicFuncs; }
std::span<const FuncButton> GetMonsterFunc() { return kMonsterFuncs; }

std::span<const BuffEffect> GetBuffEffect() { return kBuffEffects; }

// Type 6 with a parameter of -5 gives "tx_308", with 5 or 0 "tx_304". Type 1 has no cut name, so
// -5 still gives "tx_303". Unknown types and "null" rows give nothing.
std::optional<std::string_view> BuffEffectOf(int64_t type, double param) {
  for (const auto& e : kBuffEffects) {
    if (e.type != type) continue;
    std::string_view fx = (param < 0 && !e.cut.empty()) ? e.cut : e.raise;
    if (fx.empty() || fx == "null") return std::nullopt;
    return fx;
  }
  return std::nullopt;
}

std::span<const ArmyNumLimit> GetArmyNumLimit() { return kArmyNumLimits; }

// A row counts only once the frontier is past its chapter. Frontier 512 stops at the third row and
// gives 10, 513 gives 12, and 111 or less gives 0.
int OpenSquadSlots(int64_t frontier) {
  int open = 0;
  for (const auto& row : kArmyNumLimits) {
    if (ChapterCode(row) >= frontier) break;
    open = row.NumLimit;
  }
  return open;
}

// Uses the same comparison as OpenSquadSlots(), so it returns the first row not yet counted there:
// 512 gives the row with limit 12. Past 1213 nothing is left to unlock.
std::optional<ArmyNumLimit> NextArmyUnlock(int64_t frontier) {
  for (const auto& row : kArmyNumLimits)
    if (ChapterCode(row) >= frontier) return row;
  return std::nullopt;
}

std::optional<int> ArmyNumLimitUnlockedBy(int64_t warId) {
  // The first row is the squad every player starts with: winning it announces nothing.
  for (size_t i = 1; i < kArmyNumLimits.size(); ++i)
    if (ChapterCode(kArmyNumLimits[i]) == warId) return kArmyNumLimits[i].NumLimit;
  return std::nullopt;
}

// Only line type 1 has positions; any other type gets an empty span.
std::span<const IconPos> GetIdleLineType(int64_t lineType) {
  if (lineType == 1) return kIdleLine1;
  return {};
}

std::span<const QualityInfo> GetQualityInfo() { return kQualities; }

const QualityInfo* QualityInfoOf(int64_t quality) {
  if (quality < 1 || quality > static_cast<int64_t>(kQualities.size())) return nullptr;
  return &kQualities[static_cast<size_t>(quality - 1)];
}

std::span<const std::string_view> GetCategoryName() { return kCategories; }

// Categories count from 1, so 3 is "龙系". A number outside the table gives an empty view.
std::string_view CategoryNameOf(int64_t category) {
  if (category < 1 || category > static_cast<int64_t>(kCategories.size())) return {};
  return kCategories[static_cast<size_t>(category - 1)];
}

std::span<const TowerEventInfo> GetTowerEventInfo() { return kTowerEvents; }

const TowerEventInfo* TowerEventInfoOf(int64_t event) {
  if (event < 1 || event > static_cast<int64_t>(kTowerEvents.size())) return nullptr;
  return &kTowerEvents[static_cast<size_t>(event - 1)];
}

std::span<const std::string_view> GetMonthCardInfo() { return kMonthCardPerks; }

std::span<const BattleFailureHint> GetBattleFailureInfo() { return kBattleFailureHints; }

// The first matching range wins. Ids in a gap, such as 0, 4950 or 7000, get kNoSkill, and so does
// NaN, since its comparisons are all false.
std::string_view GetSkillTypeName(double id) {
  for (const auto& r : kSkillRanges)
    if (id >= r.lo && id <= r.hi) return r.label;
  return kNoSkill;
}

std::string_view GetSkillTypeName(std::string_view idText) { return GetSkillTypeName(host::ToNumber(idText)); }

}  // namespace game::FuncScript
