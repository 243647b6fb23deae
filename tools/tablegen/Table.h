#pragma once
// Shared model of the table generator: every generator module fills tables,
// the checker reads them all, the writer turns each into one file.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tablegen {

// One row: columns in the order they are written. Every value is text.
struct Row {
  std::vector<std::pair<std::string, std::string>> cols;
  Row& Set(const std::string& col, const std::string& value);  // adds or replaces, keeps position
  const std::string* Get(const std::string& col) const;        // nothing when the column is absent
};

struct Table {
  std::string name;       // "Excel_role"
  std::string keyColumn;  // "MonsterId"
  bool loaded = true;     // the 7 shipped-but-unread tables are false
  std::vector<Row> rows;  // written in this order, one line each
};

// Splits on the separator and drops empty fields, as the client's readers do.
std::vector<std::string> Split(const std::string& s, char sep = ';');
// A whole number in plain decimal form: "-5" yes, "05", "" and more than 18 digits no.
bool ParseInt(const std::string& s, int64_t& out);

// The whole keys lo..hi, both ends included.
std::vector<int64_t> KeyRange(int64_t lo, int64_t hi);

// All tables by name ("Excel_role" -> table).
using TableSet = std::map<std::string, Table>;

// Deterministic random source of the generator (its own, never std::rand or random_device).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
  uint64_t Next() {  // xorshift64*
    s_ ^= s_ >> 12; s_ ^= s_ << 25; s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1DULL;
  }
  int64_t Range(int64_t lo, int64_t hi) {  // inclusive both ends
    return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
 private:
  uint64_t s_;
};

}  // namespace tablegen
