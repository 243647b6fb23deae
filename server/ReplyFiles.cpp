/*
 * Reads reply templates from JSON files and fills in their placeholders. ReplyFiles::Get() loads
 * the file named after a function and caches the outcome, including a missing or broken file, so
 * later calls do not read the disk again while the entry stays. Render() then builds a filled copy
 * and leaves the template as it was, asking the caller's lookup for each value.
 */
#include "server/ReplyFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace server {

namespace {

std::string AsText(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Inserted values are not scanned again, so a value containing "${" stays as it is. An unknown
// name leaves nothing behind, and an opening without its "}" is copied unchanged.
std::string FillText(const std::string& s, const PlaceholderLookup& lookup) {
  std::string out;
  size_t pos = 0;
  while (true) {
    size_t open = s.find("${", pos);
    if (open == std::string::npos) break;
    size_t close = s.find('}', open + 2);
    if (close == std::string::npos) break;
    out.append(s, pos, open - pos);
    if (auto v = lookup(s.substr(open + 2, close - open - 2))) out += AsText(*v);
    pos = close + 1;
  }
  out.append(s, pos, std::string::npos);
  return out;
}

// With no dots or slashes allowed, the name cannot lead out of the template directory.
bool IsFileName(const std::string& s) {
  return !s.empty() && s.size() <= 64 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

Json Render(const Json& value, const PlaceholderLookup& lookup) {
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = Render(it.value(), lookup);
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(Render(item, lookup));
    return out;
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // A text that is one single placeholder keeps the value's type: with level 7, "${level}"
    // becomes the number 7, but "Lv ${level}" the text "Lv 7". Requiring the first "}" to be the
    // last character sends "${a}${b}" to FillText().
    if (s.size() > 3 && s.rfind("${", 0) == 0 && s.back() == '}' && s.find('}') == s.size() - 1) {
      auto v = lookup(s.substr(2, s.size() - 3));
      return v ? *v : Json("");
    }
    return FillText(s, lookup);
  }
  return value;
}

ReplyFiles::Status ReplyFiles::Get(const std::string& function, ReplyTemplate* out, std::string* error) {
  if (!IsFileName(function)) return Status::Missing;
  auto it = cache_.find(function);
  if (it == cache_.end()) {
    Entry e{Status::Missing, {}, {}};
    std::string path = dir_ + "/" + function + ".json";
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      // Parsing without exceptions yields a discarded value on bad JSON, which is tested next.
      Json j = Json::parse(ss.str(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        e = {Status::Broken, {}, path + ": not a JSON object"};
      } else if (!j.contains("reply") || !j["reply"].is_object()) {
        e = {Status::Broken, {}, path + ": no \"reply\" object"};
      } else if (j.contains("id") && !j["id"].is_string()) {
        e = {Status::Broken, {}, path + ": \"id\" is not a text"};
      } else {
        e.status = Status::Found;
        e.tmpl.id = j.value("id", std::string());
        e.tmpl.reply = j["reply"];
      }
    }
    it = cache_.emplace(function, std::move(e)).first;
  }
  // The template is written only when found and the error only when broken; either pointer may be
  // null.
  if (it->second.status == Status::Found && out) *out = it->second.tmpl;
  if (it->second.status == Status::Broken && error) *error = it->second.error;
  return it->second.status;
}

}  // namespace server
