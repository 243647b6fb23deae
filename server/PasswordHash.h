#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Lower-case hex SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

// Random bytes from the system's secure source, as lower-case hex
// (2 * byteCount characters); used for salts and session tokens.
std::string RandomHex(size_t byteCount);

// A stored password: PBKDF2-HMAC-SHA256 over a per-account random salt.
// Stored as one text naming its scheme, so that a later scheme can sit beside
// it: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
struct PasswordHash {
  // A login costs a few tens of milliseconds at this count; tests and
  // benchmarks may ask for fewer (ServerOptions::passwordIterations).
  static constexpr int kDefaultIterations = 100000;
  static constexpr int kMaxIterations = 10000000;

  int iterations = 0;
  std::string salt;  // hex
  std::string hash;  // hex

  static PasswordHash Make(std::string_view password, int iterations = kDefaultIterations);
  bool Matches(std::string_view password) const;

  std::string Encode() const;
  // Nothing for a text of an unknown scheme or a malformed one.
  static std::optional<PasswordHash> Decode(std::string_view text);
};

}  // namespace server
