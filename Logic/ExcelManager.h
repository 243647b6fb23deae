#pragma once
// Reader of the configuration tables: fixed game data shipped as one JSON Lines
// file per table under <data root>/Excel/ (<TableName>.jsonl, one row per line,
// every value a JSON string). Loaded once at start-up, read-only afterwards.
//
// Conventions of every getter:
// - "Nothing" is the only failure: an absent row, column or match gives
//   std::nullopt / nullptr / an empty container / 0. No getter logs or throws.
// - Single values are std::optional<std::string_view>; the view points into
//   the manager's own storage and stays valid until the manager is destroyed
//   or Load() is called again. Rows are `const ExcelRow*` with the same life.
// - An id is an ExcelId: a whole number stands for its decimal text (10001,
//   also 10001.0 given as a double), text is used unchanged ("010001" is not
//   "10001" for a key lookup, but is the same number for a numeric scan).
// - List getters build a new vector on every call (the caller may re-sort it);
//   the rows inside are shared, not copied. Sorted lists are ascending by the
//   number in the sort column and stable (ties keep file order).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "host/Log.h"

namespace game {

class ExcelTable;

// An id argument: a whole number (its decimal text) or a text used as is.
// Texts up to 32 bytes are copied, so an id may outlive its argument; a longer
// text is only viewed and must outlive the id.
class ExcelId {
 public:
  template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  ExcelId(T v) : isNumber_(true), number_(static_cast<double>(v)) {  // NOLINT(implicit)
    SetText(static_cast<int64_t>(v));
  }
  ExcelId(double v);                                                  // NOLINT(implicit)
  ExcelId(std::string_view text) { SetText(text); }                   // NOLINT(implicit)
  ExcelId(const char* text) { SetText(std::string_view(text)); }      // NOLINT(implicit)
  ExcelId(const std::string& text) { SetText(std::string_view(text)); }  // NOLINT(implicit)

  ExcelId(const ExcelId& o) { *this = o; }
  ExcelId& operator=(const ExcelId& o);

  // The key text of the id.
  std::string_view Text() const { return text_; }
  // The id read as a number; nothing when it is text that is not a number.
  std::optional<double> Number() const;

 private:
  void SetText(int64_t v);
  void SetText(std::string_view text);
  bool OwnsText() const { return !text_.empty() && text_.data() == buf_; }

  std::string_view text_;
  bool isNumber_ = false;
  double number_ = 0;
  char buf_[32] = {};
};

// One configuration row: column name -> text value. Column names belong to the
// row's table and are case-sensitive.
class ExcelRow {
 public:
  // The value of the column; nothing when the row has no such column ("" is a value).
  std::optional<std::string_view> Get(std::string_view column) const;
  // The value read leniently as a number (host::ToNumber); 0 when absent.
  double Number(std::string_view column) const;
  bool Has(std::string_view column) const { return Get(column).has_value(); }
  // The row key (text of the key column).
  std::string_view Key() const;
  const ExcelTable& Table() const { return *table_; }

  // Columns present in this row, in file order of first appearance in the table.
  size_t CellCount() const { return cellCount_; }
  std::string_view CellColumn(size_t i) const;
  std::string_view CellValue(size_t i) const;

 private:
  friend class ExcelTable;
  friend class ExcelLoader;
  friend class ExcelManager;
  struct Cell {
    uint32_t offset;  // into the table's text storage
    uint32_t length;
    uint16_t column;  // interned column index
  };
  std::string_view ValueOf(const Cell& c) const;
  const Cell* FindCell(uint16_t column) const;

  const ExcelTable* table_ = nullptr;
  const Cell* cells_ = nullptr;  // in the table's cell store, ascending column index
  uint32_t firstCell_ = 0;       // index of cells_[0] in that store
  uint32_t cellCount_ = 0;
  uint32_t keyOffset_ = 0;
  uint32_t keyLength_ = 0;
};

using ExcelRowList = std::vector<const ExcelRow*>;
// Row key -> row (keys view the table's storage).
using ExcelRowMap = std::map<std::string_view, const ExcelRow*, std::less<>>;

// One loaded table: rows in file order plus an index by key.
class ExcelTable {
 public:
  struct StrHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };

  const std::string& Name() const { return name_; }
  const std::string& KeyColumn() const { return keyColumn_; }
  const std::vector<ExcelRow>& Rows() const { return rows_; }
  size_t Size() const { return rows_.size(); }
  // Row under the key text of the id, or nullptr.
  const ExcelRow* Find(const ExcelId& id) const { return FindKey(id.Text()); }
  const ExcelRow* FindKey(std::string_view key) const;
  // Interned index of a column name, or -1 when no row of the table has it.
  int ColumnIndex(std::string_view column) const;
  size_t MemoryBytes() const;

 private:
  friend class ExcelRow;
  friend class ExcelLoader;
  friend class ExcelManager;
  // A column read as numbers once at load: lenient value (sorting) and whether
  // the text is a number in full (matching).
  struct NumberColumn {
    std::vector<double> value;
    std::vector<uint8_t> strict;
  };
  const NumberColumn* Numbers(std::string_view column) const;

  std::string name_;
  std::string keyColumn_;
  std::vector<std::string> columns_;
  std::unordered_map<std::string, uint16_t, StrHash, std::equal_to<>> columnIndex_;
  std::string text_;  // every value of the table, back to back
  std::vector<ExcelRow::Cell> cells_;  // every row's cells, row after row
  std::vector<ExcelRow> rows_;
  std::unordered_map<std::string_view, uint32_t, StrHash, std::equal_to<>> byKey_;
  std::map<std::string, NumberColumn, std::less<>> numbers_;
};

class ExcelManager {
 public:
  // dataRoot holds the Excel/ folder.
  ExcelManager(std::string dataRoot, host::Log& log);
  ExcelManager(const ExcelManager&) = delete;
  ExcelManager& operator=(const ExcelManager&) = delete;
  ~ExcelManager();

  // Reads the 44 loaded tables. A missing, unreadable or malformed file (bad
  // JSON or UTF-8, a non-text value, a column twice in a row, no key column,
  // a repeated key) stops loading: false, one Error line naming the file (and
  // line), and no table is kept.
  bool Load();
  bool Loaded() const { return loaded_; }

  // Names and key columns of the tables Load() reads, in load order.
  struct TableInfo {
    std::string_view name;
    std::string_view keyColumn;
  };
  static std::vector<TableInfo> LoadedTables();

  // A loaded table by its full name ("Excel_role"), or nullptr.
  const ExcelTable* Table(std::string_view name) const;
  // Estimate of the heap memory held by the loaded tables.
  size_t MemoryBytes() const;

  using Value = std::optional<std::string_view>;

  // Lookups by key: the column of the row under the id's text.
  Value GetExcel_role(const ExcelId& id, std::string_view column) const;
  Value GetExcel_skill(const ExcelId& id, std::string_view column) const;
  Value GetExcel_buff(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Chapter(const ExcelId& id, std::string_view column) const;
  Value GetExcel_improve(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Break(const ExcelId& id, std::string_view column) const;
  Value GetExcel_ClassUp(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Major_Strong(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Sacrifice(const ExcelId& id, std::string_view column) const;
  Value GetExcel_MsgInfo(const ExcelId& id, std::string_view column) const;
  Value GetExcel_GameProp(const ExcelId& id, std::string_view column) const;
  Value GetExcel_PropUse(const ExcelId& id, std::string_view column) const;
  Value GetExcel_OpenFunc(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Guide(const ExcelId& id, std::string_view column) const;
  Value GetExcel_GuideSendNetMsg(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Tower_Climb(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Tower_Battle(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Tower_Soul(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Tower_produce(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Reel(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Gacha_Library(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Pvp_Libraryinfo(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Charge_conf(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Vip_Daily_Reward(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Market(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Market_Day_Config(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Market_Week_Config(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Market_7Days_Config(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Sign(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Activity(const ExcelId& id, std::string_view column) const;
  Value GetExcel_ActivityInfo(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Achievement(const ExcelId& id, std::string_view column) const;
  Value GetExcel_Act_Charge_conf(const ExcelId& id, std::string_view column) const;

  // Numeric scans: the column of the first row whose match column, read as a
  // number, equals the argument read as a number. Text that is not a number
  // in full (on either side) matches nothing.
  Value GetExcel_battle(const ExcelId& stage, std::string_view column) const;     // ChapterName
  Value GetExcel_Embattle(const ExcelId& stage, std::string_view column) const;   // Chapter
  Value GetExcel_LevelUp(const ExcelId& cls, const ExcelId& level, std::string_view column) const;  // Class, Level
  Value GetExcel_BagUnlock(const ExcelId& bagSize, std::string_view column) const;  // BagNum
  Value GetExcel_RMBShop(const ExcelId& item, std::string_view column) const;       // Item
  // Rank band over rows in ascending id: StartRank <= rank <= EndRank, or EndRank -1.
  Value GetExcel_PvP_Reward(const ExcelId& rank, std::string_view column) const;

  // Text scans: the first row whose match column is exactly the text.
  const ExcelRow* GetExcel_AchievementById(std::string_view id) const;            // Id
  const ExcelRow* GetExcel_AchievementInfoById(std::string_view taskType) const;  // TaskType

  // Sorted lists of all rows, by the number in the key column.
  ExcelRowList GetExcel_battleList() const;
  ExcelRowList GetExcel_roleList() const;
  ExcelRowList GetExcel_GamePropList() const;
  ExcelRowList GetExcel_SacrificeList() const;
  ExcelRowList GetExcel_PvP_RewardList() const;
  ExcelRowList GetExcel_Tower_ClimbList() const;
  ExcelRowList GetExcel_Tower_produceByType() const;  // every row; no filter
  ExcelRowList GetExcel_PvPShopList() const;
  ExcelRowList GetExcel_RMBShopList() const;
  ExcelRowList GetExcel_GuideList() const;
  ExcelRowList GetExcel_GuideSendNetMsgList() const;
  ExcelRowList GetExcel_Charge_confList() const;
  // Filtered sorted lists.
  ExcelRowList GetExcel_AchievementByType(std::string_view taskType) const;   // TaskType exact, by Id
  ExcelRowList GetExcel_ActivityByType(std::string_view activityType) const;  // ActivityType exact, by ID
  // Rows named by a ";" list of keys (empty fields dropped, unknown ids skipped), by ID.
  ExcelRowList GetExcel_Act_charge_libByType(std::string_view idList) const;
  // Recipes whose Show is not "0", by the Number of their Preview monster's
  // role row; a recipe whose Preview has no role row sorts after all others.
  ExcelRowList GetExcel_SacrificeByPreview() const;

  // Arrays of all rows in no defined order (file order).
  ExcelRowList GetExcel_AchievementALL() const;  // Excel_AchievementInfo
  ExcelRowList GetAllExcel_ActivityInfo() const;
  ExcelRowList GetAllExcel_Act_Charge_conf() const;
  ExcelRowList GetAllExcel_Market_7Days() const;
  ExcelRowList GetExcel_AudioByPanel(std::string_view panel) const;  // Panel exact

  // Role rows whose Leader, read as a number, equals the flag (new map per call).
  ExcelRowMap GetExcel_roleByLeader(const ExcelId& flag) const;
  // The whole feature-unlock table (the same map every call).
  const ExcelRowMap& GetExcel_AllOpenFunc() const { return openFunc_; }
  // Rows of Excel_Achievement with TaskType exactly taskType and Id below id (as numbers).
  int64_t GetExcel_AchievementNumberById(std::string_view taskType, const ExcelId& id) const;

 private:
  enum T : uint8_t;
  const ExcelTable* Tab(T t) const { return tables_[t].get(); }
  Value Lookup(T t, const ExcelId& id, std::string_view column) const;
  const ExcelRow* ScanNumber(T t, std::string_view matchColumn, const ExcelId& arg) const;
  Value ScanValue(T t, std::string_view matchColumn, const ExcelId& arg, std::string_view column) const;
  const ExcelRow* ScanText(T t, std::string_view matchColumn, std::string_view text) const;
  ExcelRowList SortedAll(T t, std::string_view sortColumn) const;
  ExcelRowList AllRows(T t) const;
  void Clear();

  std::string root_;
  host::Log& log_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<ExcelTable>> tables_;  // indexed by T
  ExcelRowMap openFunc_;
};

}  // namespace game
