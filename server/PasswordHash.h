#pragma once
#include <string>
#include <string_view>

namespace server {

// Lower-case hex SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);

// Random bytes from the system's secure source, as lower-case hex
// (2 * byteCount characters); used for salts and session tokens.
std::string RandomHex(size_t byteCount);

// A stored password: per-account salt and SHA-256(salt + password).
struct PasswordHash {
  std::string salt;
  std::string hash;

  static PasswordHash Make(std::string_view password);
  bool Matches(std::string_view password) const;
};

}  // namespace server
