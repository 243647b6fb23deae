#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

using Json = nlohmann::ordered_json;  // keeps key order, which replies rely on

// A reply kept in a file data/replies/<Function>.json:
//   { "id": "<message id>", "reply": { ...JSON object sent after "<id>|"... } }
// String values in "reply" may hold placeholders ${name}; see Render.
struct ReplyTemplate {
  std::string id;
  Json reply;
};

// Gives the value of a placeholder name, or nothing when it has none.
using PlaceholderLookup = std::function<std::optional<Json>(const std::string& name)>;

// Fills placeholders in every string of the value. A string that is exactly
// one placeholder takes the looked-up value itself (object, array, number or
// text); elsewhere a value goes in as text (strings as they are, other values
// as their JSON text). A name without a value gives "".
Json Render(const Json& value, const PlaceholderLookup& lookup);

// Loads reply files on first use and keeps them.
class ReplyFiles {
 public:
  explicit ReplyFiles(std::string dir) : dir_(std::move(dir)) {}

  enum class Status { Found, Missing, Broken };
  // Broken: the file exists but is not a valid reply file; *error says why.
  Status Get(const std::string& function, ReplyTemplate* out, std::string* error);
  void Forget() { cache_.clear(); }
  const std::string& Dir() const { return dir_; }

 private:
  struct Entry {
    Status status;
    ReplyTemplate tmpl;
    std::string error;
  };
  std::string dir_;
  std::map<std::string, Entry> cache_;
};

}  // namespace server
