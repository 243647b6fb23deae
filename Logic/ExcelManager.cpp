/*
 * Loads the configuration tables from JSON-lines files and answers key lookups, scans and sorted
 * lists over them. Load reads file after file into one buffer, and the loader turns each into a
 * table whose cells are offsets into a single text block. The getters then go through a few shared
 * helpers that find a row by key text, scan a column, or sort rows by number; before a successful
 * Load they return empty results. Returned rows and text views point into the tables, so the next
 * Clear or Load ends their life.
 */
#include "Logic/ExcelManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include <simdjson.h>

#include "Common/functions.h"
#include "host/NumberText.h"

namespace game {

// ---------------------------------------------------------------- ExcelId

ExcelId::ExcelId(double v) : isNumber_(true), number_(v) {
  // A whole number is written without a fraction, so 5.0 becomes "5" and matches a key of that
  // text.
  if (auto whole = host::IntegerOf<int64_t>(v); whole && v == std::trunc(v)) {
    SetText(*whole);
  } else {
    SetText(std::string_view(host::NumberText(v)));
    // The number's text may be a temporary. When it was too long to be copied into buf_, text_
    // would be left pointing at it, so the view is emptied.
    if (!OwnsText()) text_ = {};  // too long to be any key
  }
}

// Short text is copied into the object and text_ points at the copy. Longer text is merely viewed,
// so the caller's string has to outlive the id.
void ExcelId::SetText(std::string_view text) {
  if (text.size() <= sizeof buf_ && !text.empty()) {
    std::memcpy(buf_, text.data(), text.size());
    text_ = std::string_view(buf_, text.size());
  } else {
    text_ = text;
  }
}

// Relies on buf_ having room for 20 characters, the length of the smallest 64-bit integer with its
// sign.
void ExcelId::SetText(int64_t v) {
  auto r = std::to_chars(buf_, buf_ + sizeof buf_, v);
  text_ = std::string_view(buf_, static_cast<size_t>(r.ptr - buf_));
}

// A member-wise copy would leave text_ pointing into the other object's buffer. The view is
// therefore set anew on this object's buffer when the source owns its text, and taken over as it
// is when the source views foreign text.
ExcelId& ExcelId::operator=(const ExcelId& o) {
  if (this == &o) return *this;
  isNumber_ = o.isNumber_;
  number_ = o.number_;
  std::memcpy(buf_, o.buf_, sizeof buf_);
  text_ = o.OwnsText() ? std::string_view(buf_, o.text_.size()) : o.text_;
  return *this;
}

std::optional<double> ExcelId::Number() const {
  if (isNumber_) {
    // Infinity and NaN count as no number, so a numeric scan for them finds nothing.
    if (!std::isfinite(number_)) return std::nullopt;
    return number_;
  }
  return host::ParseDouble(text_);
}

// ---------------------------------------------------------------- ExcelRow

std::string_view ExcelRow::ValueOf(const Cell& c) const {
  // Cells keep offsets instead of pointers, so they stay right when the text block is resized or
  // moved during loading.
  return std::string_view(table_->text_.data() + c.offset, c.length);
}

const ExcelRow::Cell* ExcelRow::FindCell(uint16_t column) const {
  // Rows usually carry every column in table order, so the index is the slot.
  if (column < cellCount_ && cells_[column].column == column) return &cells_[column];
  const Cell* end = cells_ + cellCount_;
  // Reached when a row leaves out columns. With cells for columns 0 and 2, a request for column 2
  // misses the direct slot and is found here. The search needs the cells sorted by column, which
  // the loader sees to.
  const Cell* it =
      std::lower_bound(cells_, end, column, [](const Cell& c, uint16_t col) { return c.column < col; });
  if (it != end && it->column == column) return it;
  return nullptr;
}

// An unknown column and a cell missing from this row both give an empty optional. A cell that is
// present but empty gives an empty view, so the two cases can be told apart.
std::optional<std::string_view> ExcelRow::Get(std::string_view column) const {
  int idx = table_->ColumnIndex(column);
  if (idx < 0) return std::nullopt;
  const Cell* c = FindCell(static_cast<uint16_t>(idx));
  if (!c) return std::nullopt;
  return ValueOf(*c);
}

// A missing cell reads as 0, the same as a cell that holds "0"; use Get where the difference
// matters.
double ExcelRow::Number(std::string_view column) const {
  auto v = Get(column);
  return v ? host::ToNumber(*v) : 0;
}

std::string_view ExcelRow::Key() const { return std::string_view(table_->text_.data() + keyOffset_, keyLength_); }

std::string_view ExcelRow::CellColumn(size_t i) const {
  // An index past the last cell gives an empty view instead of reading beyond the row.
  return i < cellCount_ ? std::string_view(table_->columns_[cells_[i].column]) : std::string_view();
}

std::string_view ExcelRow::CellValue(size_t i) const {
  return i < cellCount_ ? ValueOf(cells_[i]) : std::string_view();
}

// ---------------------------------------------------------------- ExcelTable

const ExcelRow* ExcelTable::FindKey(std::string_view key) const {
  // Keys are compared as text, so "01" does not find the row with the key "1".
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : &rows_[it->second];
}

int ExcelTable::ColumnIndex(std::string_view column) const {
  auto it = columnIndex_.find(column);
  return it == columnIndex_.end() ? -1 : it->second;
}

// Null means that the column was not prepared at load. Prepared are the key column and the columns
// named in the table's spec.
const ExcelTable::NumberColumn* ExcelTable::Numbers(std::string_view column) const {
  auto it = numbers_.find(column);
  return it == numbers_.end() ? nullptr : &it->second;
}

// An estimate for reporting: node sizes are assumed, and the allocator's own overhead is not
// measured.
size_t ExcelTable::MemoryBytes() const {
  // Node-based containers: one allocation per entry plus the bucket array.
  constexpr size_t kNode = 16;
  size_t n = sizeof(ExcelTable) + name_.capacity() + keyColumn_.capacity() + text_.capacity();
  n += rows_.capacity() * sizeof(ExcelRow) + cells_.capacity() * sizeof(ExcelRow::Cell);
  n += columns_.capacity() * sizeof(std::string);
  // In libstdc++ up to 15 characters live inside the string object itself, which is already
  // counted; longer names have their own allocation.
  for (const auto& c : columns_) n += c.capacity() > 15 ? c.capacity() + 1 : 0;
  n += columnIndex_.bucket_count() * sizeof(void*);
  for (const auto& [k, v] : columnIndex_) {
    n += sizeof(std::pair<const std::string, uint16_t>) + kNode + (k.capacity() > 15 ? k.capacity() + 1 : 0);
    (void)v;
  }
  n += byKey_.bucket_count() * sizeof(void*) + byKey_.size() * (sizeof(std::pair<const std::string_view, uint32_t>) + kNode);
  for (const auto& [k, nc] : numbers_) {
    n += 64 + k.capacity() + nc.value.capacity() * sizeof(double) + nc.strict.capacity();
  }
  return n;
}

// ---------------------------------------------------------------- loading

namespace {

// Describes one file to load: its base name, the column whose value must be unique, and further
// columns to prepare as numbers.
struct TableSpec {
  const char* name;
  const char* key;
  // Columns read as numbers by scans and sorts, parsed once at load.
  std::vector<const char*> numeric;
};

}  // namespace

// A value here selects the table at the same position in Specs, because Load stores the tables in
// that order. A new table has to be inserted at the same place in both lists, or the getters
// behind it would read a different table without any error.
enum ExcelManager::T : uint8_t {
  kAchievement, kAchievementInfo, kAct_Charge_conf, kAct_charge_lib, kActivity, kActivityInfo, kAudio,
  kBagUnlock, kBreak, kChapter, kCharge_conf, kClassUp, kEmbattle, kGacha_Library, kGameProp, kGuide,
  kGuideSendNetMsg, kLevelUp, kMajor_Strong, kMarket, kMarket_7Days, kMarket_7Days_Config,
  kMarket_Day_Config, kMarket_Week_Config, kMsgInfo, kOpenFunc, kPropUse, kPvPShop, kPvP_Reward,
  kPvp_Libraryinfo, kRMBShop, kReel, kSacrifice, kSign, kTower_Battle, kTower_Climb, kTower_Soul,
  kTower_produce, kVip_Daily_Reward, kbattle, kbuff, kimprove, krole, kskill, kTableCount
};

namespace {

// The loaded tables, in the order of ExcelManager::T. The seven shipped but
// unread tables are deliberately absent: they are never opened.
const std::vector<TableSpec>& Specs() {
  // The third field can stay empty where just the key is needed as a number, since the loader adds
  // the key column by itself. GetExcel_LevelUp, GetExcel_PvP_Reward, GetExcel_roleByLeader and
  // GetExcel_SacrificeByPreview use their number columns without a null test, so Class, Level,
  // StartRank, EndRank, Leader and Number must remain listed.
  static const std::vector<TableSpec> specs = {
      {"Excel_Achievement", "Id", {}},
      {"Excel_AchievementInfo", "TaskType", {}},
      {"Excel_Act_Charge_conf", "Id", {}},
      {"Excel_Act_charge_lib", "ID", {}},
      {"Excel_Activity", "ID", {}},
      {"Excel_ActivityInfo", "ActivityType", {}},
      {"Excel_Audio", "Id", {}},
      {"Excel_BagUnlock", "BagLvl", {"BagNum"}},
      {"Excel_Break", "BreakLvl", {}},
      {"Excel_Chapter", "ChapterId", {}},
      {"Excel_Charge_conf", "chargeID", {}},
      {"Excel_ClassUp", "Class", {}},
      {"Excel_Embattle", "ID", {"Chapter"}},
      {"Excel_Gacha_Library", "ID", {}},
      {"Excel_GameProp", "ItemId", {}},
      {"Excel_Guide", "id", {}},
      {"Excel_GuideSendNetMsg", "Guide", {}},
      {"Excel_LevelUp", "Id", {"Class", "Level"}},
      {"Excel_Major_Strong", "Level", {}},
      {"Excel_Market", "Id", {}},
      {"Excel_Market_7Days", "Id", {}},
      {"Excel_Market_7Days_Config", "Id", {}},
      {"Excel_Market_Day_Config", "Date", {}},
      {"Excel_Market_Week_Config", "Id", {}},
      {"Excel_MsgInfo", "MsgId", {}},
      {"Excel_OpenFunc", "id", {}},
      {"Excel_PropUse", "SourceId", {}},
      {"Excel_PvPShop", "Id", {}},
      {"Excel_PvP_Reward", "id", {"StartRank", "EndRank"}},
      {"Excel_Pvp_Libraryinfo", "Gachapond", {}},
      {"Excel_RMBShop", "Id", {"Item"}},
      {"Excel_Reel", "ID", {}},
      {"Excel_Sacrifice", "Id", {}},
      {"Excel_Sign", "Date", {}},
      {"Excel_Tower_Battle", "ID", {}},
      {"Excel_Tower_Climb", "Id", {}},
      {"Excel_Tower_Soul", "SoulId", {}},
      {"Excel_Tower_produce", "ID", {}},
      {"Excel_Vip_Daily_Reward", "ID", {}},
      {"Excel_battle", "ChapterId", {"ChapterName"}},
      {"Excel_buff", "buffid", {}},
      {"Excel_improve", "level", {}},
      {"Excel_role", "MonsterId", {"Leader", "Number"}},
      {"Excel_skill", "skillid", {}},
  };
  return specs;
}

// On failure out keeps its old value, so callers read it after a true result alone.
bool StrictNumber(std::string_view text, double& out) {
  auto v = host::ParseDouble(text);
  if (!v) return false;
  out = *v;
  return true;
}

namespace od = simdjson::ondemand;

// Kept apart so that Load can log a different message for each kind of failure.
enum class ReadStatus { kOk, kMissing, kUnreadable, kTooLarge };

// Reads the whole file with one read into buf, which keeps SIMDJSON_PADDING
// bytes past the end for the JSON reader (their content does not matter). The
// buffer is reused from file to file.
ReadStatus ReadWhole(const std::string& path, std::string& buf, size_t& size) {
  size = 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // ENOTDIR means that a part of the path is a file instead of a directory, so the table cannot
  // exist there and counts as missing too.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kUnreadable;
  // Closes the descriptor on each of the return paths below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return ReadStatus::kUnreadable;
  // A directory or device bearing the table's name is treated like an absent file.
  if (!S_ISREG(st.st_mode)) return ReadStatus::kMissing;
  // Offsets into a table's text are 32-bit.
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) >= std::numeric_limits<uint32_t>::max())
    return ReadStatus::kTooLarge;
  const size_t want = static_cast<size_t>(st.st_size);
  // The buffer grows but never shrinks, so bytes of an earlier, longer file may follow the current
  // one. The file's length is therefore size, not buf.size().
  if (buf.size() < want + simdjson::SIMDJSON_PADDING) buf.resize(want + simdjson::SIMDJSON_PADDING);
  // One read may deliver less than was asked for, so reading goes on behind the bytes that are
  // already there.
  while (size < want) {
    ssize_t n = ::read(fd, buf.data() + size, want - size);
    if (n < 0) {
      // A signal interrupted the call before any byte arrived; this is no error and the read is
      // repeated.
      if (errno == EINTR) continue;
      return ReadStatus::kUnreadable;
    }
    if (n == 0) break;  // shrank while being read: keep what is there
    size += static_cast<size_t>(n);
  }
  return ReadStatus::kOk;
}

std::string Describe(simdjson::error_code e) {
  switch (e) {
    case simdjson::UTF8_ERROR:
      return "not valid UTF-8";
    case simdjson::UNESCAPED_CHARS:
      return "control character inside text";
    case simdjson::INCORRECT_TYPE:
      return "not a JSON object";
    default:
      return "not valid JSON";
  }
}

// A column name that is its own JSON text: a key can be compared with it raw,
// without unescaping.
bool PlainName(std::string_view name) {
  // Without the cast, the bytes of a non-ASCII UTF-8 name could be negative where char is signed,
  // and would be taken for control characters.
  for (char ch : name)
    if (ch == '\\' || ch == '"' || static_cast<unsigned char>(ch) < 0x20) return false;
  return true;
}

// The text of a string token that holds no escape, or a null view (not a
// string, or one the reader has to unescape).
std::string_view RawPlainString(std::string_view token, bool noEscapes) {
  // The raw token can reach up to the next token, so white space before a comma or brace has to go
  // before the closing quote is tested.
  while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
    token.remove_suffix(1);
  if (token.size() < 2 || token.front() != '"' || token.back() != '"') return {};
  // The reader has already matched the quotes: the last one closes the string.
  std::string_view inner = token.substr(1, token.size() - 2);
  if (!noEscapes)
    for (char ch : inner)
      if (ch == '\\') return {};
  // For "" this is an empty view with a non-null pointer, while the refusals above return a null
  // one. Parse depends on that to tell an empty value from one it still has to unescape.
  return inner;
}

}  // namespace

// Builds one table from its file text; the first problem is reported in err.
class ExcelLoader {
 public:
  // text[0, size) is the file; capacity bytes are readable from text, at least
  // SIMDJSON_PADDING past the end.
  static bool Parse(od::parser& parser, const TableSpec& spec, const std::string& label, const char* text,
                    size_t size, size_t capacity, ExcelTable& tab, std::string& err) {
    tab.name_ = spec.name;
    tab.keyColumn_ = spec.key;
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {  // a byte order mark left by an editor
      text += 3;
      size -= 3;
      // Text moves forward by three bytes, so the readable range behind it shrinks by the same
      // amount.
      capacity -= 3;
    }
    // Unescaped values are never longer than the file: they are written at
    // a cursor into text sized for the file, then cut to what was written.
    tab.text_.resize(size);
    size_t used = 0;

    std::vector<uint8_t> plain;   // per column: PlainName
    // Line numbers start at 1, so the initial 0 means that the column has not been seen on any
    // line yet.
    std::vector<size_t> seenOn;   // per column: the line that last had it
    int keyIndex = -1;
    size_t pos = 0;
    size_t lineNo = 0;
    while (pos < size) {
      const char* nl = static_cast<const char*>(std::memchr(text + pos, '\n', size - pos));
      const size_t start = pos;
      // The last line may end without a newline; pos then passes size and the loop stops.
      const size_t end = nl ? static_cast<size_t>(nl - text) : size;
      size_t len = end - start;
      pos = end + 1;
      ++lineNo;
      // Files with Windows line ends leave a carriage return at the end of the line.
      if (len > 0 && text[start + len - 1] == '\r') --len;
      std::string_view line(text + start, len);
      // Skipped lines were counted already, so line numbers in messages agree with those in an
      // editor.
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank line
      auto fail = [&](const std::string& what) {
        err = label + ":" + std::to_string(lineNo) + ": " + what;
        return false;
      };

      // Most lines hold no escape at all: their values are their own bytes.
      const bool noEscapes = !std::memchr(line.data(), '\\', line.size());
      od::document doc;
      // The line is parsed in place. The bytes behind it, whether further lines or the buffer's
      // tail, serve as the padding that the reader needs, hence the capacity measured from the
      // start of this line.
      simdjson::error_code e = parser.iterate(text + start, len, capacity - start).get(doc);
      if (e) return fail(Describe(e));
      od::object obj;
      if ((e = doc.get_object().get(obj))) return fail(Describe(e));

      ExcelRow row;
      row.table_ = &tab;
      // Kept as an index because cells_ may move while it grows.
      const size_t firstCell = tab.cells_.size();
      bool haveKey = false;
      bool ordered = true;
      size_t expect = 0;  // rows nearly always list the columns in the table's order
      for (auto item : obj) {
        od::field field;
        if ((e = std::move(item).get(field))) return fail(Describe(e));
        uint16_t idx;
        // The raw key may be compared without unescaping: the name holds no
        // quote or backslash, and the padding after the line covers the read.
        if (expect < tab.columns_.size() && plain[expect] && field.key().unsafe_is_equal(tab.columns_[expect])) {
          idx = static_cast<uint16_t>(expect);
        } else {
          std::string_view name;
          if ((e = field.unescaped_key().get(name))) return fail(Describe(e));
          auto it = tab.columnIndex_.find(name);
          if (it != tab.columnIndex_.end()) {
            idx = it->second;
          } else {
            // Cells store the column in 16 bits, so the highest index given out is 65534.
            if (tab.columns_.size() >= std::numeric_limits<uint16_t>::max()) return fail("too many columns");
            idx = static_cast<uint16_t>(tab.columns_.size());
            // The name is a view into the reader's memory, so the table keeps its own copy.
            tab.columns_.emplace_back(name);
            tab.columnIndex_.emplace(tab.columns_.back(), idx);
            plain.push_back(PlainName(name));
            seenOn.push_back(0);
            // The key column is recognised on whichever line it first appears, and at any position
            // in that line.
            if (name == tab.keyColumn_) keyIndex = idx;
          }
        }
        // A repeated column would leave one of its values unreadable.
        if (seenOn[idx] == lineNo) return fail("column \"" + tab.columns_[idx] + "\" repeated");
        seenOn[idx] = lineNo;
        // A value without escapes is its own JSON text between the quotes and
        // is taken as it stands; the rest are unescaped by the reader. The
        // bytes were checked as UTF-8 without control characters already.
        std::string_view value = RawPlainString(field.value().raw_json_token(), noEscapes);
        if (!value.data()) {
          e = field.value().get_string().get(value);
          // Values have to be quoted: "5" loads, while a bare 5 is refused even in a column that
          // is later read as a number.
          if (e == simdjson::INCORRECT_TYPE) return fail("value of \"" + tab.columns_[idx] + "\" is not text");
          if (e) return fail(Describe(e));
        }
        // The bytes written never exceed the file's size, which ReadWhole keeps below the 32-bit
        // limit, so these casts lose nothing.
        ExcelRow::Cell c{static_cast<uint32_t>(used), static_cast<uint32_t>(value.size()), idx};
        if (!value.empty()) std::memcpy(tab.text_.data() + used, value.data(), value.size());
        used += value.size();
        // Compares with the previous cell of the same row; the size test keeps the first cell from
        // being compared with the row before.
        if (tab.cells_.size() > firstCell && tab.cells_.back().column > idx) ordered = false;
        tab.cells_.push_back(c);
        if (idx == keyIndex) {
          haveKey = true;
          row.keyOffset_ = c.offset;
          row.keyLength_ = c.length;
        }
        // Lets the quick comparison resume after a gap. With columns A, B and C and a row holding
        // A and C, C is looked up by name because B was expected, and the next expected index is
        // 3.
        expect = static_cast<size_t>(idx) + 1;
      }
      // Past the object the line must be over: the reader says "out of bounds" there.
      if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return fail("not valid JSON");
      if (!haveKey) return fail("no key column \"" + tab.keyColumn_ + "\"");
      // FindCell's binary search needs ascending columns, so a row that lists them in another
      // order is sorted here.
      if (!ordered)
        std::sort(tab.cells_.begin() + static_cast<std::ptrdiff_t>(firstCell), tab.cells_.end(),
                  [](const ExcelRow::Cell& a, const ExcelRow::Cell& b) { return a.column < b.column; });
      if (tab.rows_.size() >= std::numeric_limits<uint32_t>::max() ||
          tab.cells_.size() >= std::numeric_limits<uint32_t>::max())
        return fail("too many rows");
      row.firstCell_ = static_cast<uint32_t>(firstCell);
      row.cellCount_ = static_cast<uint32_t>(tab.cells_.size() - firstCell);
      tab.rows_.push_back(std::move(row));
    }
    tab.text_.resize(used);
    tab.text_.shrink_to_fit();
    tab.rows_.shrink_to_fit();
    tab.cells_.shrink_to_fit();
    // Set after shrink_to_fit, which may move the cell array and would leave earlier pointers
    // dangling.
    for (ExcelRow& r : tab.rows_) r.cells_ = tab.cells_.data() + r.firstCell_;

    // Views into text_ are safe from here on: it no longer changes. Keys are
    // unique; a repeated key would silently hide a row, so it is refused.
    tab.byKey_.reserve(tab.rows_.size());
    size_t rowNo = 0;
    for (const ExcelRow& r : tab.rows_) {
      // The row in the message is counted from 1 and leaves out blank lines, so it can be lower
      // than the line number in the file.
      if (!tab.byKey_.emplace(r.Key(), static_cast<uint32_t>(rowNo)).second) {
        err = label + ": repeated key \"" + std::string(r.Key()) + "\" (row " + std::to_string(rowNo + 1) + ")";
        return false;
      }
      ++rowNo;
    }

    std::vector<std::string_view> numeric(spec.numeric.begin(), spec.numeric.end());
    // Adding the key here is what lets SortedAll order by it without parsing text again.
    numeric.push_back(tab.keyColumn_);
    for (std::string_view col : numeric) {
      ExcelTable::NumberColumn nc;
      nc.value.resize(tab.rows_.size(), 0);
      nc.strict.resize(tab.rows_.size(), 0);
      const int ci = tab.ColumnIndex(col);
      // A column that occurs in no row gives -1, and its arrays remain all zero with no strict
      // mark. Numbers still returns them, so the getters that skip the null test work on an empty
      // table as well.
      for (size_t i = 0; ci >= 0 && i < tab.rows_.size(); ++i) {
        const ExcelRow& r = tab.rows_[i];
        const ExcelRow::Cell* c = r.FindCell(static_cast<uint16_t>(ci));
        if (!c) continue;
        std::string_view v = r.ValueOf(*c);
        double d;
        // The strict mark separates a real "0" from text that is no number. Scans demand the mark,
        // while sorts use the value alone, so an unmarked cell still gets a place in a list.
        if (StrictNumber(v, d)) {
          nc.value[i] = d;
          nc.strict[i] = 1;
        } else {
          nc.value[i] = host::ToNumber(v);
        }
      }
      tab.numbers_.insert_or_assign(std::string(col), std::move(nc));
    }
    return true;
  }
};

ExcelManager::ExcelManager(std::string dataRoot, host::Log& log) : root_(std::move(dataRoot)), log_(log) {}
ExcelManager::~ExcelManager() = default;

// The open-function map points at rows, so it is emptied before the tables that own them.
void ExcelManager::Clear() {
  loaded_ = false;
  openFunc_.clear();
  tables_.clear();
}

// Stops at the first table that is missing, unreadable or malformed, logs it and returns false.
// The previous tables have been dropped by then, so a failed reload leaves nothing loaded instead
// of the old data.
bool ExcelManager::Load() {
  namespace fs = std::filesystem;
  Clear();
  std::vector<std::unique_ptr<ExcelTable>> tables;
  tables.reserve(Specs().size());
  const fs::path dir = fs::path(root_) / "Excel";
  // One parser and one buffer serve all files, so their memory is reused from table to table.
  od::parser parser;
  std::string buf;
  for (const TableSpec& spec : Specs()) {
    const std::string label = (dir / (std::string(spec.name) + ".jsonl")).string();
    size_t size = 0;
    switch (ReadWhole(label, buf, size)) {
      case ReadStatus::kOk:
        break;
      case ReadStatus::kMissing:
        log_.Error("configuration table missing: " + label);
        return false;
      case ReadStatus::kUnreadable:
        log_.Error("configuration table unreadable: " + label);
        return false;
      case ReadStatus::kTooLarge:
        log_.Error("configuration table malformed: " + label + ": file too large");
        return false;
    }
    // Rows keep a pointer to their table, so the table must not change its address. Moving the
    // unique_ptr later leaves the table itself where it is.
    auto tab = std::make_unique<ExcelTable>();
    std::string err;
    // ReadWhole has sized the buffer to the file plus the padding, which meets the capacity that
    // Parse asks for.
    if (!ExcelLoader::Parse(parser, spec, label, buf.data(), size, buf.size(), *tab, err)) {
      log_.Error("configuration table malformed: " + err);
      return false;
    }
    tables.push_back(std::move(tab));
  }
  // The new tables become visible together, after the last one has parsed.
  tables_ = std::move(tables);
  for (const ExcelRow& r : Tab(kOpenFunc)->Rows()) openFunc_.emplace(r.Key(), &r);
  loaded_ = true;
  return true;
}

std::vector<ExcelManager::TableInfo> ExcelManager::LoadedTables() {
  std::vector<TableInfo> out;
  // Lists the specs, not the tables in memory, so the result is complete even before Load.
  for (const TableSpec& s : Specs()) out.push_back({s.name, s.key});
  return out;
}

// Compares names one by one and returns null for an unknown name or while nothing is loaded.
const ExcelTable* ExcelManager::Table(std::string_view name) const {
  for (const auto& t : tables_)
    if (t->Name() == name) return t.get();
  return nullptr;
}

size_t ExcelManager::MemoryBytes() const {
  size_t n = tables_.capacity() * sizeof(void*);
  for (const auto& t : tables_) n += t->MemoryBytes();
  n += openFunc_.size() * (sizeof(ExcelRowMap::value_type) + 32);
  return n;
}

// ---------------------------------------------------------------- getter forms

ExcelManager::Value ExcelManager::Lookup(T t, const ExcelId& id, std::string_view column) const {
  if (!loaded_) return std::nullopt;
  // The id is matched by its text, so the number 5 and the text "5" find the same row.
  const ExcelRow* r = Tab(t)->FindKey(id.Text());
  return r ? r->Get(column) : std::nullopt;
}

// Returns the first match in file order. The comparison is numeric, so the argument "5" also
// matches a cell "5.0"; an argument that is no number matches nothing.
const ExcelRow* ExcelManager::ScanNumber(T t, std::string_view matchColumn, const ExcelId& arg) const {
  if (!loaded_) return nullptr;
  auto x = arg.Number();
  if (!x) return nullptr;
  const ExcelTable& tab = *Tab(t);
  if (const auto* nc = tab.Numbers(matchColumn)) {
    const double* v = nc->value.data();
    const uint8_t* s = nc->strict.data();
    const size_t n = nc->value.size();
    // Without the strict test a search for 0 could hit cells whose text is no number.
    for (size_t i = 0; i < n; ++i)
      if (s[i] && v[i] == *x) return &tab.rows_[i];
    return nullptr;
  }
  // Columns that were not prepared at load are parsed cell by cell, with the same result but at a
  // higher cost.
  for (const ExcelRow& r : tab.rows_) {
    auto v = r.Get(matchColumn);
    double d;
    if (v && StrictNumber(*v, d) && d == *x) return &r;
  }
  return nullptr;
}

ExcelManager::Value ExcelManager::ScanValue(T t, std::string_view matchColumn, const ExcelId& arg,
                                            std::string_view column) const {
  const ExcelRow* r = ScanNumber(t, matchColumn, arg);
  return r ? r->Get(column) : std::nullopt;
}

// Compares exact text, unlike ScanNumber: "01" does not match "1". The first match in file order
// wins.
const ExcelRow* ExcelManager::ScanText(T t, std::string_view matchColumn, std::string_view text) const {
  if (!loaded_) return nullptr;
  const ExcelTable& tab = *Tab(t);
  int idx = tab.ColumnIndex(matchColumn);
  if (idx < 0) return nullptr;
  for (const ExcelRow& r : tab.rows_) {
    const auto* c = r.FindCell(static_cast<uint16_t>(idx));
    if (c && r.ValueOf(*c) == text) return &r;
  }
  return nullptr;
}

namespace {

// Stable ascending sort of rows by a precomputed number per row.
ExcelRowList SortByNumbers(std::vector<std::pair<double, const ExcelRow*>>& keyed) {
  // Rows with equal numbers keep the order in which they were passed in, so the lists come out the
  // same each time.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ExcelRowList out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

}  // namespace

// The order is numeric, so key 9 comes before key 10, which a text sort would turn round.
ExcelRowList ExcelManager::SortedAll(T t, std::string_view sortColumn) const {
  if (!loaded_) return {};
  const ExcelTable& tab = *Tab(t);
  std::vector<std::pair<double, const ExcelRow*>> keyed;
  keyed.reserve(tab.rows_.size());
  const auto* nc = tab.Numbers(sortColumn);
  for (size_t i = 0; i < tab.rows_.size(); ++i)
    keyed.emplace_back(nc ? nc->value[i] : tab.rows_[i].Number(sortColumn), &tab.rows_[i]);
  return SortByNumbers(keyed);
}

ExcelRowList ExcelManager::AllRows(T t) const {
  if (!loaded_) return {};
  ExcelRowList out;
  out.reserve(Tab(t)->rows_.size());
  for (const ExcelRow& r : Tab(t)->rows_) out.push_back(&r);
  return out;
}

// ---------------------------------------------------------------- lookups

#define KO_EXCEL_LOOKUP(getter, table)                                                            \
  ExcelManager::Value ExcelManager::getter(const ExcelId& id, std::string_view column) const { \
    return Lookup(table, id, column);                                                             \
  }

// These getters differ in their table alone. An unknown id, an unknown column and a cell missing
// from the row all come back as an empty optional.
KO_EXCEL_LOOKUP(GetExcel_role, krole)
KO_EXCEL_LOOKUP(GetExcel_skill, kskill)
KO_EXCEL_LOOKUP(GetExcel_buff, kbuff)
KO_EXCEL_LOOKUP(GetExcel_Chapter, kChapter)
KO_EXCEL_LOOKUP(GetExcel_improve, kimprove)
KO_EXCEL_LOOKUP(GetExcel_Break, kBreak)
KO_EXCEL_LOOKUP(GetExcel_ClassUp, kClassUp)
KO_EXCEL_LOOKUP(GetExcel_Major_Strong, kMajor_Strong)
KO_EXCEL_LOOKUP(GetExcel_Sacrifice, kSacrifice)
KO_EXCEL_LOOKUP(GetExcel_MsgInfo, kMsgInfo)
KO_EXCEL_LOOKUP(GetExcel_GameProp, kGameProp)
KO_EXCEL_LOOKUP(GetExcel_PropUse, kPropUse)
KO_EXCEL_LOOKUP(GetExcel_OpenFunc, kOpenFunc)
KO_EXCEL_LOOKUP(GetExcel_Guide, kGuide)
KO_EXCEL_LOOKUP(GetExcel_GuideSendNetMsg, kGuideSendNetMsg)
KO_EXCEL_LOOKUP(GetExcel_Tower_Climb, kTower_Climb)
KO_EXCEL_LOOKUP(GetExcel_Tower_Battle, kTower_Battle)
KO_EXCEL_LOOKUP(GetExcel_Tower_Soul, kTower_Soul)
KO_EXCEL_LOOKUP(GetExcel_Tower_produce, kTower_produce)
KO_EXCEL_LOOKUP(GetExcel_Reel, kReel)
KO_EXCEL_LOOKUP(GetExcel_Gacha_Library, kGacha_Library)
KO_EXCEL_LOOKUP(GetExcel_Pvp_Libraryinfo, kPvp_Libraryinfo)
KO_EXCEL_LOOKUP(GetExcel_Charge_conf, kCharge_conf)
KO_EXCEL_LOOKUP(GetExcel_Vip_Daily_Reward, kVip_Daily_Reward)
KO_EXCEL_LOOKUP(GetExcel_Market, kMarket)
KO_EXCEL_LOOKUP(GetExcel_Market_Day_Config, kMarket_Day_Config)
KO_EXCEL_LOOKUP(GetExcel_Market_Week_Config, kMarket_Week_Config)
KO_EXCEL_LOOKUP(GetExcel_Market_7Days_Config, kMarket_7Days_Config)
KO_EXCEL_LOOKUP(GetExcel_Sign, kSign)
KO_EXCEL_LOOKUP(GetExcel_Activity, kActivity)
KO_EXCEL_LOOKUP(GetExcel_ActivityInfo, kActivityInfo)
KO_EXCEL_LOOKUP(GetExcel_Achievement, kAchievement)
KO_EXCEL_LOOKUP(GetExcel_Act_Charge_conf, kAct_Charge_conf)

#undef KO_EXCEL_LOOKUP

// ---------------------------------------------------------------- scans

ExcelManager::Value ExcelManager::GetExcel_battle(const ExcelId& stage, std::string_view column) const {
  // The table is keyed by ChapterId, but callers pass the stage, which is held in ChapterName;
  // hence a scan instead of a key lookup.
  return ScanValue(kbattle, "ChapterName", stage, column);
}

ExcelManager::Value ExcelManager::GetExcel_Embattle(const ExcelId& stage, std::string_view column) const {
  return ScanValue(kEmbattle, "Chapter", stage, column);
}

ExcelManager::Value ExcelManager::GetExcel_LevelUp(const ExcelId& cls, const ExcelId& level,
                                                   std::string_view column) const {
  if (!loaded_) return std::nullopt;
  auto c = cls.Number();
  auto l = level.Number();
  // Both parts have to be numbers; class 3 with level 10 returns the first row that holds the two
  // together.
  if (!c || !l) return std::nullopt;
  const ExcelTable& tab = *Tab(kLevelUp);
  const auto* nc = tab.Numbers("Class");
  const auto* nl = tab.Numbers("Level");
  for (size_t i = 0; i < tab.rows_.size(); ++i)
    if (nc->strict[i] && nl->strict[i] && nc->value[i] == *c && nl->value[i] == *l) return tab.rows_[i].Get(column);
  return std::nullopt;
}

ExcelManager::Value ExcelManager::GetExcel_BagUnlock(const ExcelId& bagSize, std::string_view column) const {
  // Goes from a bag size back to its row, while the key is BagLvl. The size has to match exactly;
  // one that lies between two rows finds nothing.
  return ScanValue(kBagUnlock, "BagNum", bagSize, column);
}

ExcelManager::Value ExcelManager::GetExcel_RMBShop(const ExcelId& item, std::string_view column) const {
  return ScanValue(kRMBShop, "Item", item, column);
}

// With bands 1 to 1, 2 to 10 and 11 to -1, rank 5 falls into the second, as 2 <= 5 <= 10. Rank 50
// fails both closed bands and gets the third, whose end of -1 leaves it open.
ExcelManager::Value ExcelManager::GetExcel_PvP_Reward(const ExcelId& rank, std::string_view column) const {
  if (!loaded_) return std::nullopt;
  auto x = rank.Number();
  if (!x) return std::nullopt;
  const ExcelTable& tab = *Tab(kPvP_Reward);
  const auto* s = tab.Numbers("StartRank");
  const auto* e = tab.Numbers("EndRank");
  // Bands are tried in ascending id, so an open-ended band placed last only
  // catches what the closed bands before it leave.
  for (const ExcelRow* r : SortedAll(kPvP_Reward, "id")) {
    // The number arrays run parallel to the rows in file order, so the sorted row's original index
    // is recovered from its address.
    size_t i = static_cast<size_t>(r - tab.rows_.data());
    // An open band is accepted without a look at StartRank, so its id has to be the highest.
    bool open = e->strict[i] && e->value[i] == -1;
    bool inBand = s->strict[i] && e->strict[i] && s->value[i] <= *x && *x <= e->value[i];
    if (open || inBand) return r->Get(column);
  }
  return std::nullopt;
}

const ExcelRow* ExcelManager::GetExcel_AchievementById(std::string_view id) const {
  return ScanText(kAchievement, "Id", id);
}

const ExcelRow* ExcelManager::GetExcel_AchievementInfoById(std::string_view taskType) const {
  return ScanText(kAchievementInfo, "TaskType", taskType);
}

// ---------------------------------------------------------------- lists

ExcelRowList ExcelManager::GetExcel_battleList() const { return SortedAll(kbattle, "ChapterId"); }
ExcelRowList ExcelManager::GetExcel_roleList() const { return SortedAll(krole, "MonsterId"); }
ExcelRowList ExcelManager::GetExcel_GamePropList() const { return SortedAll(kGameProp, "ItemId"); }
ExcelRowList ExcelManager::GetExcel_SacrificeList() const { return SortedAll(kSacrifice, "Id"); }
ExcelRowList ExcelManager::GetExcel_PvP_RewardList() const { return SortedAll(kPvP_Reward, "id"); }
ExcelRowList ExcelManager::GetExcel_Tower_ClimbList() const { return SortedAll(kTower_Climb, "Id"); }
// Each row is returned in ID order; a caller interested in one type has to pick it out.
ExcelRowList ExcelManager::GetExcel_Tower_produceByType() const { return SortedAll(kTower_produce, "ID"); }
ExcelRowList ExcelManager::GetExcel_PvPShopList() const { return SortedAll(kPvPShop, "Id"); }
ExcelRowList ExcelManager::GetExcel_RMBShopList() const { return SortedAll(kRMBShop, "Id"); }
ExcelRowList ExcelManager::GetExcel_GuideList() const { return SortedAll(kGuide, "id"); }
ExcelRowList ExcelManager::GetExcel_GuideSendNetMsgList() const { return SortedAll(kGuideSendNetMsg, "Guide"); }
ExcelRowList ExcelManager::GetExcel_Charge_confList() const { return SortedAll(kCharge_conf, "chargeID"); }

namespace {

// Keeps the order of the rows passed in and drops those without the column.
ExcelRowList FilterExact(const ExcelRowList& rows, std::string_view column, std::string_view text) {
  ExcelRowList out;
  for (const ExcelRow* r : rows) {
    auto v = r->Get(column);
    if (v && *v == text) out.push_back(r);
  }
  return out;
}

}  // namespace

ExcelRowList ExcelManager::GetExcel_AchievementByType(std::string_view taskType) const {
  return FilterExact(SortedAll(kAchievement, "Id"), "TaskType", taskType);
}

ExcelRowList ExcelManager::GetExcel_ActivityByType(std::string_view activityType) const {
  return FilterExact(SortedAll(kActivity, "ID"), "ActivityType", activityType);
}

// For the list "3;1;3" the result is the rows 1, 3 and 3: the order follows the numeric ID, not
// the list, and a repeated id is kept. Ids without a row are skipped.
ExcelRowList ExcelManager::GetExcel_Act_charge_libByType(std::string_view idList) const {
  if (!loaded_) return {};
  const ExcelTable& tab = *Tab(kAct_charge_lib);
  const auto* nc = tab.Numbers("ID");
  std::vector<std::pair<double, const ExcelRow*>> keyed;
  ForEachField(idList, ';', [&](std::string_view id) {
    if (const ExcelRow* r = tab.FindKey(id)) keyed.emplace_back(nc->value[static_cast<size_t>(r - tab.rows_.data())], r);
  });
  return SortByNumbers(keyed);
}

// Orders recipes by the Number of the role that each one previews. Previews numbered 7 and 2 come
// out as 2, then 7, and recipes without a matching role follow at the end in file order.
ExcelRowList ExcelManager::GetExcel_SacrificeByPreview() const {
  if (!loaded_) return {};
  const ExcelTable& recipes = *Tab(kSacrifice);
  const ExcelTable& roles = *Tab(krole);
  const auto* number = roles.Numbers("Number");
  std::vector<std::pair<double, const ExcelRow*>> keyed;
  for (const ExcelRow& r : recipes.rows_) {
    auto show = r.Get("Show");
    // Only the text "0" hides a recipe; a row without the column is shown.
    if (show && *show == "0") continue;
    double key = std::numeric_limits<double>::infinity();  // no preview monster: last
    if (auto preview = r.Get("Preview"))
      if (const ExcelRow* m = roles.FindKey(*preview)) key = number->value[static_cast<size_t>(m - roles.rows_.data())];
    keyed.emplace_back(key, &r);
  }
  return SortByNumbers(keyed);
}

// This list and the three below keep the file order, so the order of lines in those files is what
// callers see.
ExcelRowList ExcelManager::GetExcel_AchievementALL() const { return AllRows(kAchievementInfo); }
ExcelRowList ExcelManager::GetAllExcel_ActivityInfo() const { return AllRows(kActivityInfo); }
ExcelRowList ExcelManager::GetAllExcel_Act_Charge_conf() const { return AllRows(kAct_Charge_conf); }
ExcelRowList ExcelManager::GetAllExcel_Market_7Days() const { return AllRows(kMarket_7Days); }

ExcelRowList ExcelManager::GetExcel_AudioByPanel(std::string_view panel) const {
  // Starts from the file order, so the sounds of a panel are listed as they were written.
  return FilterExact(AllRows(kAudio), "Panel", panel);
}

// Gathers the roles whose Leader number equals the flag, entered under their row key. A flag that
// is no number gives an empty map.
ExcelRowMap ExcelManager::GetExcel_roleByLeader(const ExcelId& flag) const {
  ExcelRowMap out;
  if (!loaded_) return out;
  auto x = flag.Number();
  if (!x) return out;
  const ExcelTable& tab = *Tab(krole);
  const auto* nc = tab.Numbers("Leader");
  for (size_t i = 0; i < tab.rows_.size(); ++i)
    if (nc->strict[i] && nc->value[i] == *x) out.emplace(tab.rows_[i].Key(), &tab.rows_[i]);
  return out;
}

// Counts the achievements of one type whose Id lies below the given one. With Ids 101, 102 and 103
// of that type, 103 gives 2 and 101 gives 0. The id need not exist: 999 would give 3.
int64_t ExcelManager::GetExcel_AchievementNumberById(std::string_view taskType, const ExcelId& id) const {
  if (!loaded_) return 0;
  auto x = id.Number();
  if (!x) return 0;
  const ExcelTable& tab = *Tab(kAchievement);
  const auto* nc = tab.Numbers("Id");
  int64_t n = 0;
  for (size_t i = 0; i < tab.rows_.size(); ++i) {
    auto t = tab.rows_[i].Get("TaskType");
    if (t && *t == taskType && nc->strict[i] && nc->value[i] < *x) ++n;
  }
  return n;
}

}  // namespace game
