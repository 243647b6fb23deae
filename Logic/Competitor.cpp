/*
 * Moves PvP opponents between the reply's JSON array, Competitor records and the stored arena
 * text, and splits the player's own ladder text into fields. Joining and parsing the arena text
 * mirror each other, so a change of field order or escaping has to be made in both.
 */
#include "Logic/Competitor.h"

#include "Common/functions.h"
#include "Logic/PlayerRecords.h"
#include "host/native/KoJsonManager.h"

namespace game {

namespace {

// "%" is escaped too, or a name that really contains "%2C" would come back with a comma: "A,5%"
// becomes "A%2C5%25".
std::string Escape(std::string_view field) {
  std::string out;
  for (char c : field) {
    if (c == '%') out += "%25";
    else if (c == ',') out += "%2C";
    else if (c == ';') out += "%3B";
    else out += c;
  }
  return out;
}

std::string Unescape(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Near the end the piece is shorter than three characters and matches no code, so a trailing
    // "%" is copied as it is.
    std::string_view code = field.substr(i, 3);
    if (code == "%25" || code == "%2C" || code == "%2c" || code == "%3B" || code == "%3b") {
      out += code[2] == '5' ? '%' : (code[1] == '2' ? ',' : ';');
      i += 2;
    } else {
      out += field[i];
    }
  }
  return out;
}

}  // namespace

IStruct IStruct::Parse(std::string_view text) {
  IStruct r;
  const auto f = FormatTab(text, ';');
  if (f.size() > 0) r.Rank = f[0];
  if (f.size() > 1) r.PvpPoint = f[1];
  if (f.size() > 2) r.PvpTimes = f[2];
  return r;
}

std::vector<Competitor> ReadCompetitors(const host::KoJsonManager& json, const host::JsonNode& root) {
  std::vector<Competitor> out;
  const auto list = json.GetJsonRootData(root, "competitors");
  const size_t n = json.GetCount(list);
  for (size_t i = 0; i < n; ++i) {
    const auto e = json.GetJsonMapItem(list, static_cast<long long>(i));
    // An element that cannot be fetched is left out, so the result may be shorter than the array.
    if (!e) continue;
    auto text = [&](std::string_view key) { return json.GetJsonRootString(*e, key).value_or(""); };
    out.push_back(Competitor{text("n"), text("r"), text("hp"), text("id"), text("role"), 0});
  }
  return out;
}

std::string JoinArenaOpponents(const std::vector<Competitor>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    const Competitor& c = list[i];
    if (i) out += ";";
    out += Escape(c.NickName) + "," + Escape(c.Hp) + "," + Escape(c.UserID) + "," + Escape(c.HeadID) + "," +
           std::to_string(c.IsWin);
  }
  return out;
}

std::vector<Competitor> ParseArenaOpponents(std::string_view text) {
  std::vector<Competitor> out;
  for (const std::string& record : FormatTab(text, ';')) {
    // Splitting comes before decoding, so decoded separators stay inside their field.
    const auto f = FormatTab(record, ',');
    auto at = [&](size_t i) { return i < f.size() ? Unescape(f[i]) : std::string(); };
    // Rank is not part of the stored text and comes back empty.
    Competitor c{at(0), "", at(1), at(2), at(3), 0};
    c.IsWin = Value(at(4)).NumEquals(Value(1)) ? 1 : 0;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace game
