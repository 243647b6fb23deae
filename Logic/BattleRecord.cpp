/*
 * Turns the server's battle reply into a BattleFight and places a squad's roles on the formation
 * slots. BattleReplyReader::Read walks the JSON once, in the order the fields arrive, and passes
 * each section to a helper that fills its part of the result. Helpers report trouble by throwing
 * Failure, which Read turns into its error text. The caller gets either a complete fight or a
 * cleared one. Parser and buffer live on between calls, so text taken from them must be copied to
 * be kept.
 */
#include "Logic/BattleRecord.h"

#include <simdjson.h>

#include <cstring>

#include "Common/functions.h"

namespace game {

namespace {

// Fields filled by a split: every one must be there for the positions to hold.
template <class Record>
bool Complete(const Record& r) {
  for (size_t i = 0; i < Record::kSize; ++i)
    if (!r[i].present()) return false;
  return true;
}

}  // namespace

void BattleFight::ClearFightFields() {
  AllyInitAttribute = {};
  EnemyInitAttribute = {};
  BattleTab.clear();
  A_BuffTab.clear();
  B_BuffTab.clear();
  // -1 stands for no result; Read accepts only BATTLEWIN and BATTLELOSE.
  BattleResult = -1;
}

void BattleFight::Clear() {
  ClearFightFields();
  allyRoles.clear();
  enemyRoles.clear();
}

BattleSideStats GetInitAttribute(std::string_view text) {
  BattleSideStats r;
  // Missing fields are not reported here; ReadSide checks the record with Complete.
  FillRecordFromText(r, text);
  return r;
}

BattleInfo GetBattleInfoTab(std::string_view text) {
  BattleInfo r;
  FillRecordFromText(r, text);
  return r;
}

const std::array<std::vector<int>, 4>& GetTeamTab() {
  // Slot 1 alone in front; lower slots at the middle of each row and higher
  // ones towards its ends, so a squad grows outward from the centre.
  static const std::array<std::vector<int>, 4> kRows = {{
      {1},
      {15, 3, 2, 14, 20},
      {17, 7, 5, 4, 6, 16},
      {19, 13, 11, 9, 8, 10, 12, 18},
  }};
  // The rows hold 1, 5, 6 and 8 slots, which together use each number from 1 to 20 once.
  // PlaceLineUp relies on that to place no role twice.
  return kRows;
}

RowPlacement PlaceLineUp(const std::vector<std::string>& roles) {
  RowPlacement out;
  const auto& rows = GetTeamTab();
  // Slots count from 1, so slot n takes roles[n - 1]. Five roles give row 0 slot 1, row 1 slots 3
  // and 2, row 2 slots 5 and 4, and an empty last row. Roles after the twentieth have no slot and
  // are left out.
  for (size_t r = 0; r < rows.size(); ++r)
    for (int slot : rows[r])
      if (static_cast<size_t>(slot) <= roles.size()) out[r].emplace_back(slot, roles[slot - 1]);
  return out;
}

namespace {

namespace od = simdjson::ondemand;

// Carries the error text from a helper up to Read, which catches it, so it does not reach Read's
// caller.
struct Failure {
  std::string text;
};

// A leaf as text: a string unquoted, a number or boolean as written; nothing
// for null or a container.
std::optional<std::string_view> Leaf(od::value v) {
  // The returned view points into the parser's or the reply's buffer, which the next Read reuses;
  // ReadBuffs and ReadFight therefore copy what they keep.
  od::json_type type;
  if (v.type().get(type)) return std::nullopt;
  switch (type) {
    case od::json_type::string: {
      std::string_view s;
      if (v.get_string().get(s)) return std::nullopt;
      return s;
    }
    case od::json_type::number:
    case od::json_type::boolean: {
      // The raw token can include the whitespace that follows it, which would otherwise become
      // part of the value: "12 " has to come out as "12".
      std::string_view raw = v.raw_json_token();
      while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
        raw.remove_suffix(1);
      return raw;
    }
    default:
      return std::nullopt;
  }
}

void ReadSide(od::value v, std::string_view key, BattleSideStats* stats, std::vector<std::string>* roles, bool* seen) {
  od::object side;
  if (v.get_object().get(side)) throw Failure{"no side object \"" + std::string(key) + "\""};
  bool matrix = false;
  for (auto field : side) {
    std::string_view k;
    if (field.unescaped_key().get(k)) throw Failure{"unreadable side \"" + std::string(key) + "\""};
    if (k == "matrix") {
      auto text = Leaf(field.value());
      if (!text) throw Failure{"\"" + std::string(key) + "\" has no \"matrix\" text"};
      *stats = GetInitAttribute(*text);
      if (!Complete(*stats))
        throw Failure{"\"" + std::string(key) + "\" matrix \"" + std::string(*text) + "\" has fewer than six fields"};
      matrix = true;
    } else if (k == "roles") {
      auto text = Leaf(field.value());
      *roles = text ? FormatTab(*text, ';') : std::vector<std::string>{};
    }
  }
  // Fields may come in any order, so a missing matrix is known only after the loop. Missing roles
  // are no error and leave the list empty.
  if (!matrix) throw Failure{"\"" + std::string(key) + "\" has no \"matrix\" text"};
  *seen = true;
}

void ReadBuffs(od::value v, BuffList* out, size_t action) {
  od::object map;
  if (v.get_object().get(map)) throw Failure{"action " + std::to_string(action) + " has a buff map that is not a map of values"};
  for (auto field : map) {
    std::string_view k;
    if (field.unescaped_key().get(k)) throw Failure{"action " + std::to_string(action) + " has an unreadable buff"};
    auto text = Leaf(field.value());
    if (!text) throw Failure{"action " + std::to_string(action) + " has a buff map that is not a map of values"};
    // Buffs keep the order of the reply, and a repeated key gives a second entry.
    out->push_back({std::string(k), std::string(*text)});
  }
}

void ReadAction(od::value v, BattleFight* out, size_t action) {
  od::object obj;
  if (v.get_object().get(obj)) throw Failure{"action " + std::to_string(action) + " is not an object"};
  // All three lists grow together before any field is read, so one index means the same action in
  // each of them, and an action without "abuf" or "bbuf" has an empty buff list at its place.
  out->BattleTab.emplace_back();
  out->A_BuffTab.emplace_back();
  out->B_BuffTab.emplace_back();
  bool data = false;
  for (auto field : obj) {
    std::string_view k;
    if (field.unescaped_key().get(k)) throw Failure{"action " + std::to_string(action) + " is unreadable"};
    if (k == "data") {
      auto text = Leaf(field.value());
      if (!text) throw Failure{"action " + std::to_string(action) + " has no \"data\" text"};
      BattleInfo& info = out->BattleTab.back();
      FillRecordFromText(info, *text);
      if (!Complete(info))
        throw Failure{"action " + std::to_string(action) + " \"" + std::string(*text) + "\" has fewer than sixteen fields"};
      data = true;
    } else if (k == "abuf") {
      ReadBuffs(field.value(), &out->A_BuffTab.back(), action);
    } else if (k == "bbuf") {
      ReadBuffs(field.value(), &out->B_BuffTab.back(), action);
    }
  }
  if (!data) throw Failure{"action " + std::to_string(action) + " has no \"data\" text"};
}

void ReadFight(od::value v, BattleFight* out, std::optional<std::string>* code) {
  od::object fight;
  if (v.get_object().get(fight)) throw Failure{"no \"fight\" object"};
  // Neither field is required here: without "rounds" the action lists stay empty, and without
  // "resultCode" the code stays unset for Read to judge.
  for (auto field : fight) {
    std::string_view k;
    if (field.unescaped_key().get(k)) throw Failure{"unreadable \"fight\""};
    if (k == "rounds") {
      od::array rounds;
      if (field.value().get_array().get(rounds)) throw Failure{"\"rounds\" is not a list"};
      // A fight has at most sixty actions in practice: one allocation each.
      out->BattleTab.reserve(64);
      out->A_BuffTab.reserve(64);
      out->B_BuffTab.reserve(64);
      size_t n = 0;
      for (auto item : rounds) {
        od::value a;
        if (item.get(a)) throw Failure{"action " + std::to_string(n + 1) + " is unreadable"};
        // Raised before the call, so error texts count actions from 1.
        ReadAction(a, out, ++n);
      }
    } else if (k == "resultCode") {
      auto text = Leaf(field.value());
      *code = text ? std::optional<std::string>(std::string(*text)) : std::optional<std::string>(std::string());
    }
  }
}

}  // namespace

struct BattleReplyReader::Impl {
  od::parser parser;
  simdjson::padded_string buffer;
};

BattleReplyReader::BattleReplyReader() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
BattleReplyReader::~BattleReplyReader() = default;

bool BattleReplyReader::Read(std::string_view json, BattleFight* out, std::string* error) {
  // The helpers append to the lists, so anything left from an earlier fight has to go first.
  out->Clear();
  auto fail = [&](std::string text) {
    out->Clear();
    if (error) *error = std::move(text);
    return false;
  };
  // The parser reads past the text's end: it is copied into a padded buffer
  // kept from one reply to the next.
  if (impl_->buffer.size() < json.size() || impl_->buffer.size() > json.size() * 4 + 4096)
    impl_->buffer = simdjson::padded_string(json.size() + json.size() / 2);
  // The buffer is allocated at one and a half times the text and replaced only when too small or
  // far too large. A reply of 10000 bytes allocates 15000, which then serves replies from 2726 to
  // 15000 bytes. An empty text is not copied, as its data pointer may be null.
  if (!json.empty()) std::memcpy(impl_->buffer.data(), json.data(), json.size());
  // The view's length is that of this reply, so leftovers of a longer earlier one are not parsed;
  // the allocated size is passed separately to vouch for the padding.
  const simdjson::padded_string_view view(impl_->buffer.data(), json.size(),
                                          impl_->buffer.size() + simdjson::SIMDJSON_PADDING);
  od::document doc;
  // This step does not validate the whole text. simdjson's on-demand parser reads values as they
  // are visited, so malformed JSON can still surface in the walk below, where simdjson_error is
  // caught.
  if (auto e = impl_->parser.iterate(view).get(doc)) return fail(std::string("no JSON: ") + simdjson::error_message(e));
  bool seenI = false, seenHe = false, seenFight = false;
  std::optional<std::string> code;
  try {
    od::object reply;
    if (doc.get_object().get(reply)) throw Failure{"the reply is no JSON object"};
    for (auto field : reply) {
      std::string_view k;
      if (field.unescaped_key().get(k)) throw Failure{"unreadable reply"};
      if (k == "I") {
        ReadSide(field.value(), "I", &out->AllyInitAttribute, &out->allyRoles, &seenI);
      } else if (k == "He") {
        ReadSide(field.value(), "He", &out->EnemyInitAttribute, &out->enemyRoles, &seenHe);
      } else if (k == "fight") {
        ReadFight(field.value(), out, &code);
        seenFight = true;
      }
    }
  } catch (const Failure& f) {
    return fail(f.text);
  } catch (const simdjson::simdjson_error& e) {
    return fail(std::string("no JSON: ") + e.what());
  }
  // Checked after the walk, since the sections may arrive in any order.
  if (!seenI) return fail("no side object \"I\"");
  if (!seenHe) return fail("no side object \"He\"");
  if (!seenFight) return fail("no \"fight\" object");
  const Value result = code ? Value(*code) : Value();
  // Leaf drops the quotes, so 1 and "1" are read alike; a fraction or any other number is refused.
  auto whole = result.whole();
  if (!whole || (*whole != BATTLEWIN && *whole != BATTLELOSE))
    return fail("\"resultCode\" \"" + (code ? *code : std::string()) + "\" is neither 0 nor 1");
  // Written last, so a result other than -1 means the whole reply was accepted.
  out->BattleResult = static_cast<int>(*whole);
  return true;
}

}  // namespace game
