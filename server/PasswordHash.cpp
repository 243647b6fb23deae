#include "server/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <random>
#include <vector>

namespace server {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
  return Hex(md, len);
}

std::string RandomHex(size_t byteCount) {
  std::vector<unsigned char> buf(byteCount);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) {
    // No secure source: fall back to the OS device through the standard library.
    std::random_device rd;
    for (auto& b : buf) b = static_cast<unsigned char>(rd());
  }
  return Hex(buf.data(), buf.size());
}

PasswordHash PasswordHash::Make(std::string_view password) {
  PasswordHash p;
  p.salt = RandomHex(16);
  p.hash = Sha256Hex(p.salt + std::string(password));
  return p;
}

bool PasswordHash::Matches(std::string_view password) const {
  std::string h = Sha256Hex(salt + std::string(password));
  return !h.empty() && h.size() == hash.size() && CRYPTO_memcmp(h.data(), hash.data(), h.size()) == 0;
}

}  // namespace server
