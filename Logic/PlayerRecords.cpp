/*
 * Reads, compares and adds field values that may be text or number, and makes independent copies
 * of the shared records. Comparing and adding first try both sides as whole 64-bit integers
 * through WholeOf and fall back to num(), where an absent value counts as 0. TableCopyTable picks
 * the matching DeepCopy for a container of records and a plain member copy for a single record.
 */
#include "Logic/PlayerRecords.h"

#include <cmath>

#include "host/NumberText.h"

namespace game {

double ReadNumber(std::string_view text) {
  const size_t n = text.size();
  // Up to 15 digits stay below 10^15, which both int64_t and double hold exactly; longer text
  // could round or overflow, so it takes the general reader.
  if (n == 0 || n > 15) return host::ToNumber(text);
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == n) return host::ToNumber(text);
  int64_t v = 0;
  for (; i < n; ++i) {
    // The difference is stored unsigned, so a character below '0' wraps to a huge number and the
    // one test against 9 catches both sides.
    const unsigned d = static_cast<unsigned char>(text[i]) - '0';
    if (d > 9) return host::ToNumber(text);
    v = v * 10 + d;
  }
  return static_cast<double>(text[0] == '-' ? -v : v);
}

double Value::num() const {
  switch (v_.index()) {
    case 1: return ReadNumber(std::get<1>(v_));
    case 2: return static_cast<double>(std::get<2>(v_));
    case 3: return std::get<3>(v_);
    default: return 0;
  }
}

int64_t Value::i64() const {
  switch (v_.index()) {
    case 1: return host::ToInt64(std::get<1>(v_));
    case 2: return std::get<2>(v_);
    case 3: return host::IntegerOf<int64_t>(std::get<3>(v_)).value_or(0);
    default: return 0;
  }
}

std::string Value::text() const {
  switch (v_.index()) {
    case 1: return std::get<1>(v_);
    case 2: return host::NumberText(std::get<2>(v_));
    case 3: return host::NumberText(std::get<3>(v_));
    default: return {};
  }
}

namespace {

// Whether a value reads as a whole number exactly (so 64-bit ids compare without rounding).
bool WholeOf(const Value& v, int64_t& out) {
  if (const std::string* s = v.textPtr()) {
    if (auto i = host::ParseInt64(*s)) {
      out = *i;
      return true;
    }
    return false;
  }
  if (!v.isNumber()) return false;
  const double d = v.num();
  auto i = host::IntegerOf<int64_t>(d);
  // 2.5 fails the floor test, and so does NaN, which is unequal even to itself.
  if (d != std::floor(d) || !i) return false;
  out = *i;
  return true;
}

}  // namespace

std::optional<int64_t> Value::whole() const {
  int64_t out = 0;
  if (WholeOf(*this, out)) return out;
  return std::nullopt;
}

bool Value::NumEquals(const Value& o) const {
  int64_t a = 0, b = 0;
  // As whole numbers the texts "9007199254740993" and "9007199254740992" differ, while as doubles
  // they would be equal.
  if (WholeOf(*this, a) && WholeOf(o, b)) return a == b;
  return num() == o.num();
}

Value AddNumbers(const Value& a, const Value& b) {
  int64_t x = 0, y = 0, sum = 0;
  // A sum beyond 64 bits is not wrapped but added again as doubles, which may lose low digits.
  if (WholeOf(a, x) && WholeOf(b, y) && !__builtin_add_overflow(x, y, &sum)) return Value(sum);
  return Value(a.num() + b.num());
}

Value AsNumber(const Value& v) {
  if (!v.present()) return v;
  int64_t x = 0;
  if (WholeOf(v, x)) return Value(x);
  return Value(v.num());
}

ValueList* EmbattleInfo::Squad(std::string_view name) {
  if (name == EmbattleType::s1) return &s1;
  if (name == EmbattleType::s2) return &s2;
  if (name == EmbattleType::s3) return &s3;
  return nullptr;
}

const ValueList* EmbattleInfo::Squad(std::string_view name) const {
  // The cast only reuses the lookup above; nothing is written and the result is const again.
  return const_cast<EmbattleInfo*>(this)->Squad(name);
}

namespace {

template <class T>
std::vector<std::shared_ptr<T>> CopyPtrList(const std::vector<std::shared_ptr<T>>& l) {
  std::vector<std::shared_ptr<T>> out;
  out.reserve(l.size());
  // Null entries are kept, since dropping one would shift the rest, and entry i of a chapter list
  // is chapter i.
  for (const auto& p : l) out.push_back(p ? std::make_shared<T>(*p) : nullptr);
  return out;
}

}  // namespace

SectionList DeepCopy(const SectionList& l) { return CopyPtrList(l); }
NoticeList DeepCopy(const NoticeList& l) { return CopyPtrList(l); }
MonsterList DeepCopy(const MonsterList& l) { return CopyPtrList(l); }
ChapterList DeepCopy(const ChapterList& l) { return CopyPtrList(l); }
ItemList DeepCopy(const ItemList& l) { return CopyPtrList(l); }

MonsterMap DeepCopy(const MonsterMap& m) {
  MonsterMap out;
  for (const auto& [k, p] : m) out.emplace(k, p ? std::make_shared<UserMonster>(*p) : nullptr);
  return out;
}

Attribute TableCopyTable(const Attribute& a) {
  return std::visit(
      [](const auto& v) -> Attribute {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, Value>) {
          return std::monostate{};
        } else {
          using Held = typename T::element_type;
          if (!v) return std::monostate{};
          // These containers hold pointers, so a member copy would still share the records with
          // the original.
          if constexpr (std::is_same_v<Held, SectionList> || std::is_same_v<Held, NoticeList> ||
                        std::is_same_v<Held, MonsterList> || std::is_same_v<Held, MonsterMap> ||
                        std::is_same_v<Held, ChapterList> || std::is_same_v<Held, ItemList>) {
            return std::make_shared<Held>(DeepCopy(*v));
          } else {
            // Records and value lists hold only plain values: a member copy is deep.
            return std::make_shared<Held>(*v);
          }
        }
      },
      a);
}

}  // namespace game
