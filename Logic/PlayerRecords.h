#pragma once
// The records of the player-state store: a field value that is either text or
// a number, the positional records parsed from ";" texts, the lists and maps
// that hold them, and the attribute value under which each is stored.
//
// Records, lists and maps are shared between holders through std::shared_ptr:
// the monster list and the monster map hold the same UserMonster objects, and a
// screen that keeps a pointer sees every later change made through the store.
#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Common/define.h"

namespace game {

// One field: absent, a text as it arrived, or a number written by the client.
// Readers convert: num()/i64() read text leniently (a numeric prefix counts,
// anything else is 0), text() writes a number in its shortest decimal form.
class Value {
 public:
  Value() = default;
  Value(std::string s) : v_(std::move(s)) {}           // NOLINT(implicit)
  Value(std::string_view s) : v_(std::string(s)) {}    // NOLINT(implicit)
  Value(const char* s) : v_(std::string(s)) {}         // NOLINT(implicit)
  Value(double d) : v_(d) {}                           // NOLINT(implicit)
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Value(T i) : v_(static_cast<int64_t>(i)) {}          // NOLINT(implicit)

  bool present() const { return v_.index() != 0; }
  bool isText() const { return v_.index() == 1; }
  bool isNumber() const { return v_.index() >= 2; }

  double num() const;
  int64_t i64() const;
  std::string text() const;
  // The stored text, or null when the value is not text.
  const std::string* textPtr() const { return std::get_if<std::string>(&v_); }

  // The value as a whole number when it reads as one exactly (64-bit, no rounding).
  std::optional<int64_t> whole() const;

  // Numeric comparison of two values (or a value and a number): both read as numbers.
  bool NumEquals(const Value& o) const;
  // Exact equality: the same form and content ("35" is not 35).
  bool operator==(const Value& o) const = default;

 private:
  std::variant<std::monostate, std::string, int64_t, double> v_;
};

// Lenient number of a text (as host::ToNumber), with a quick path for plain
// digit strings, the form nearly every table cell and record field has.
double ReadNumber(std::string_view text);

// Sum of two values read as numbers: a whole number when both are whole and
// the sum fits in 64 bits, otherwise a double.
Value AddNumbers(const Value& a, const Value& b);
// The value converted to a number (whole when it reads as one); absent stays absent.
Value AsNumber(const Value& v);

// A record of fixed fields named by a key table, filled by position.
template <const auto& Keys>
class FieldRecord {
 public:
  static constexpr size_t kSize = std::tuple_size_v<std::remove_cvref_t<decltype(Keys)>>;

  Value& operator[](size_t i) { return fields_[i]; }
  const Value& operator[](size_t i) const { return fields_[i]; }

  // The field under its key text; null for a key the record does not have.
  Value* Find(std::string_view key) {
    auto i = IndexOf(key);
    return i ? &fields_[*i] : nullptr;
  }
  const Value* Find(std::string_view key) const {
    auto i = IndexOf(key);
    return i ? &fields_[*i] : nullptr;
  }
  static std::optional<size_t> IndexOf(std::string_view key) {
    for (size_t i = 0; i < kSize; ++i)
      if (Keys[i] == key) return i;
    return std::nullopt;
  }
  static std::string_view KeyOf(size_t i) { return Keys[i]; }

  bool operator==(const FieldRecord&) const = default;

 private:
  std::array<Value, kSize> fields_{};
};

// Fills the fields of r from text split on ";" with empty fields dropped:
// field k gets the k-th non-empty piece; missing pieces leave fields absent and
// surplus pieces are ignored. Nothing is converted.
template <class Record>
void FillRecordFromText(Record& r, std::string_view text) {
  size_t k = 0;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && k < Record::kSize) {
    while (i < n && text[i] == ';') ++i;
    size_t j = i;
    while (j < n && text[j] != ';') ++j;
    if (j > i) r[k++] = Value(text.substr(i, j - i));
    i = j;
  }
}

// A game section (world).
struct SectionInfo : FieldRecord<SectionType::kFields> {
  enum : size_t { SectionID, SectionName, SectionStatus, ChatServer, AppServer, SectionDate, IsRegSec };
};

// The player record.
struct UserGameData : FieldRecord<GameDataType::kFields> {
  enum : size_t {
    NickName, ContinousLogin, Gold, Diamond, Experience, Vit, SoulNum, GetEggByGoldNum, LearningPhase, IsVip,
    TotalRefund, BackPackLimit, GuaJiLimit, HeroOnCallLimit, HeroLimit, VitLimit, DiamondCost, RiceRoll, PvpPoint,
    DiscountInfo,
  };
};

// One owned monster.
struct UserMonster : FieldRecord<UserMonsterType::kFields> {
  enum : size_t {
    UCID, MonsterID, MonsterLevel, MonsterClass, WakeUpLevel, BreakUp, StrongLevel, IsLeader, LeaderSkillID,
    Attack, Defend, Speed, Critcal,
  };
};

// A login notice (filled by key from the login reply).
struct Notice : FieldRecord<NoticeType::kFields> {
  enum : size_t { content, enddate, noticeId, startdate, stat, title };
};

// The idle point.
struct CurIdlePonit : FieldRecord<WarType::kFields> {
  enum : size_t { Chapter, WarID, CurTime, IsFirst, IdleRun, RewardRun };
};

// One chapter-progress entry; entry i of the list is chapter i.
struct ChapterEntry : FieldRecord<ChapterInfoType::kFields> {
  enum : size_t { Chapter, Easy, NormalAndHard };
};

// One item stack: key the item id, value the count.
struct ItemEntry {
  Value key;
  Value value;
  bool operator==(const ItemEntry&) const = default;
};

// A list of values: a squad (UCID texts in slot order) or the gallery (monster ids).
using ValueList = std::vector<Value>;

// The three squads; Default ("s1", "s2" or "s3") names the active one.
struct EmbattleInfo {
  Value Default;
  ValueList s1, s2, s3;

  // The squad of that name, null for any other name.
  ValueList* Squad(std::string_view name);
  const ValueList* Squad(std::string_view name) const;
  bool operator==(const EmbattleInfo&) const = default;
};

// Unfulfilled payment orders: parallel lists of order ids and recharge pack ids.
// Order ids stay text so that long ids keep every digit.
struct PendingOrders {
  std::vector<std::string> orderIds;
  std::vector<std::string> chargeIds;
};

using SectionPtr = std::shared_ptr<SectionInfo>;
using SectionList = std::vector<SectionPtr>;
using NoticeList = std::vector<std::shared_ptr<Notice>>;
using MonsterPtr = std::shared_ptr<UserMonster>;
using MonsterList = std::vector<MonsterPtr>;
// UCID as a number -> the record the list also holds.
using MonsterMap = std::map<int64_t, MonsterPtr>;
using ChapterList = std::vector<std::shared_ptr<ChapterEntry>>;
using ItemPtr = std::shared_ptr<ItemEntry>;
using ItemList = std::vector<ItemPtr>;

// What the attribute map stores under a key: nothing, a plain value, or a
// shared record, list or map.
using Attribute = std::variant<std::monostate, Value, std::shared_ptr<SectionInfo>, std::shared_ptr<SectionList>,
                               std::shared_ptr<NoticeList>, std::shared_ptr<UserGameData>,
                               std::shared_ptr<UserMonster>, std::shared_ptr<MonsterList>,
                               std::shared_ptr<MonsterMap>, std::shared_ptr<EmbattleInfo>,
                               std::shared_ptr<CurIdlePonit>, std::shared_ptr<ChapterList>,
                               std::shared_ptr<ValueList>, std::shared_ptr<ItemList>>;

// Deep copies: new containers and new records, field values copied.
// A record reached twice (the list and the map) is copied twice.
SectionList DeepCopy(const SectionList& l);
NoticeList DeepCopy(const NoticeList& l);
MonsterList DeepCopy(const MonsterList& l);
MonsterMap DeepCopy(const MonsterMap& m);
ChapterList DeepCopy(const ChapterList& l);
ItemList DeepCopy(const ItemList& l);

// A deep copy of a record, list or map; nothing (monostate) for a plain value or nothing.
Attribute TableCopyTable(const Attribute& a);

}  // namespace game
