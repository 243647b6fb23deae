/*
 * Holds the rules each configuration table has to meet, as data that CheckAll in Checks.cpp walks
 * through. Three helpers cover the usual kinds of key set: an unbroken range, a range with gaps,
 * and a fixed list. Build calls them once, on the first call of TableCatalog, and FindSpec
 * searches the same list by exact name. The list lives until the program ends, so references and
 * pointers into it stay valid.
 */
#include "tools/tablegen/Catalog.h"

namespace tablegen {

namespace {

// The row count follows from the bounds, both included: 10001 to 10660 makes 660 rows. The values
// are given in the order of TableSpec's fields, so a field added or moved there must be matched in
// these helpers.
TableSpec Range(const char* name, const char* key, bool loaded, int64_t lo, int64_t hi) {
  TableSpec s{name, key, loaded, lo, hi, hi - lo + 1, true, {}, true};
  return s;
}

// Gaps are allowed, but the first and last row must still hold lo and hi. With rows given the
// count is fixed as well: Excel_Reel has 64 rows among 107 possible keys.
TableSpec Bounds(const char* name, const char* key, int64_t lo, int64_t hi, int64_t rows = -1) {
  TableSpec s{name, key, true, lo, hi, rows, false, {}, true};
  return s;
}

// The list must not be empty, since front and back are read, and must be ascending, since
// CheckTable compares it with a sorted list.
TableSpec Keys(const char* name, const char* key, bool loaded, std::vector<int64_t> keys) {
  TableSpec s{name, key, loaded, keys.front(), keys.back(), static_cast<int64_t>(keys.size()), false, keys, true};
  return s;
}

std::vector<TableSpec> Build() {
  std::vector<int64_t> guideGroups;
  for (int64_t g = 100; g <= 2000; g += 100) guideGroups.push_back(g);
  // Written out because no helper fits: the upper bound is open and the rows may come in any
  // order. 500 still holds as the smallest key allowed, though no row has to use it.
  TableSpec propUse{"Excel_PropUse", "SourceId", true, 500, -1, -1, false, {}, false};
  return {
      Range("Excel_Achievement", "Id", true, 1, 34),
      Keys("Excel_AchievementInfo", "TaskType", true, {1, 4, 9, 11, 12, 14, 18}),
      Range("Excel_Act_Charge_conf", "Id", true, 1, 4),
      Range("Excel_Act_charge_lib", "ID", true, 1, 11),
      Bounds("Excel_Activity", "ID", 1, 72),
      Keys("Excel_ActivityInfo", "ActivityType", true, {1, 2, 4, 5, 9, 10, 11, 12, 13, 14, 16}),
      Bounds("Excel_Audio", "Id", 1, 106),
      Range("Excel_BagUnlock", "BagLvl", true, 1, 20),
      Range("Excel_Break", "BreakLvl", true, 1, 9),
      Range("Excel_Chapter", "ChapterId", true, 1, 50),
      Range("Excel_Charge_conf", "chargeID", true, 1, 7),
      Range("Excel_Chest_Library", "ID", false, 601, 604),
      Range("Excel_ClassUp", "Class", true, 1, 10),
      Range("Excel_Embattle", "ID", true, 10001, 10660),
      Range("Excel_Gacha", "ID", false, 1, 26),
      Bounds("Excel_Gacha_Library", "ID", 1, 113),
      Bounds("Excel_GameProp", "ItemId", 100, 5010),
      Bounds("Excel_Guide", "id", 1, 275),
      Keys("Excel_GuideSendNetMsg", "Guide", true, guideGroups),
      Range("Excel_LeaderSkill", "Num", false, 1, 10),
      Range("Excel_LevelUp", "Id", true, 1, 300),
      Range("Excel_Major_Strong", "Level", true, 0, 11),
      Bounds("Excel_Market", "Id", 1, 3007),
      Range("Excel_Market_7Days", "Id", true, 1, 7),
      Keys("Excel_Market_7Days_Config", "Id", true, {1}),
      Range("Excel_Market_Day_Config", "Date", true, 1, 31),
      Range("Excel_Market_Week_Config", "Id", true, 1, 3),
      Bounds("Excel_MsgInfo", "MsgId", 800, 10029, 86),
      Range("Excel_OpenFunc", "id", true, 1, 15),
      propUse,
      Range("Excel_PvPShop", "Id", true, 1, 16),
      Range("Excel_PvP_Chest", "ID", false, 1, 9),
      Range("Excel_PvP_Reward", "id", true, 1, 9),
      Range("Excel_Pvp_Library", "ID", false, 1, 17),
      Keys("Excel_Pvp_Libraryinfo", "Gachapond", true, {1, 4, 9}),
      Range("Excel_RMBShop", "Id", true, 1, 10),
      Bounds("Excel_Reel", "ID", 3001, 3107, 64),
      Range("Excel_Sacrifice", "Id", true, 1, 976),
      Range("Excel_Sign", "Date", true, 1, 31),
      Range("Excel_Stage_Unlock", "Stage", false, 1, 50),
      Bounds("Excel_Tower_Battle", "ID", 1, 1400),
      Range("Excel_Tower_Climb", "Id", true, 1, 25),
      Range("Excel_Tower_Soul", "SoulId", true, 4006, 4011),
      Range("Excel_Tower_produce", "ID", true, 1, 4),
      Range("Excel_Version", "channelID", false, 0, 6),
      Keys("Excel_Vip_Daily_Reward", "ID", true, {1}),
      Range("Excel_battle", "ChapterId", true, 10001, 10660),
      Range("Excel_buff", "buffid", true, 1, 18),
      Range("Excel_improve", "level", true, 0, 30),
      Bounds("Excel_role", "MonsterId", 10001, 12012),
      Bounds("Excel_skill", "skillid", 1, 6216),
  };
}

}  // namespace

const std::vector<TableSpec>& TableCatalog() {
  static const std::vector<TableSpec> catalog = Build();  // immutable after first use
  return catalog;
}

const TableSpec* FindSpec(const std::string& name) {
  for (const auto& s : TableCatalog())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace tablegen
