#pragma once
#include <cstdint>
#include <string>

#include "server/FormCodec.h"

namespace server {

// The HTTP header that carries the session token of the user's latest login
// (the same name as the client transport's).
inline constexpr const char* kSessionHeader = "X-Session-Token";

// One request as a handler sees it: the function from the path, the
// decoded form pairs in the order they came, and the session token the
// client sent in its X-Session-Token header ("" when there was none).
struct Request {
  std::string function;
  FormPairs params;
  std::string rawBody;
  std::string session{};

  // First value of the key, or "" when absent.
  const std::string& Param(const std::string& key) const {
    static const std::string empty;
    for (const auto& [k, v] : params)
      if (k == key) return v;
    return empty;
  }
  bool Has(const std::string& key) const {
    for (const auto& kv : params)
      if (kv.first == key) return true;
    return false;
  }
};

// One reply: the message id and the JSON text; on the wire "<id>|<json>".
struct Reply {
  std::string id;
  std::string json;
  std::string Text() const { return id + "|" + json; }
};

}  // namespace server
