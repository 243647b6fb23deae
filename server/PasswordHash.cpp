/*
 * Hashes passwords into a salted text form and checks a password against it, with OpenSSL doing
 * the cryptography. Make draws a salt and derives the hash, Encode writes the four "$"-separated
 * fields, and Decode checks such a text before Matches derives again from its salt and count. Salt
 * and hash stay hex text throughout. The plain digest and the random hex helper also stand alone
 * for other callers.
 */
#include "server/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <random>
#include <vector>

namespace server {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// Sizes in raw bytes; as hex text the salt takes 32 characters and the hash 64, which Matches and
// Decode check.
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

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

// Upper-case digits are refused, since Hex writes lower case and Matches compares the hash as
// text.
bool IsHex(std::string_view s, size_t chars) {
  if (s.size() != chars) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// PBKDF2-HMAC-SHA256 of the password over the salt's text, as hex; "" on failure.
std::string Derive(std::string_view password, std::string_view salt, int iterations) {
  unsigned char out[kHashBytes];
  if (iterations < 1 ||
      PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), sizeof out, out) != 1)
    return {};
  return Hex(out, sizeof out);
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

PasswordHash PasswordHash::Make(std::string_view password, int iterations) {
  PasswordHash p;
  // Clamped to the range that Matches and Decode accept: 0 becomes 1, and 20000000 becomes
  // 10000000.
  p.iterations = iterations < 1 ? 1 : iterations > kMaxIterations ? kMaxIterations : iterations;
  p.salt = RandomHex(kSaltBytes);
  p.hash = Derive(password, p.salt, p.iterations);
  return p;
}

bool PasswordHash::Matches(std::string_view password) const {
  // A failed derivation leaves an empty hash, which the length test turns away, so it can match no
  // password.
  if (iterations < 1 || iterations > kMaxIterations || hash.size() != kHashBytes * 2) return false;
  std::string h = Derive(password, salt, iterations);
  // CRYPTO_memcmp takes the same time wherever the texts differ; it reads h.size() bytes of both,
  // so the sizes are compared first.
  return h.size() == hash.size() && CRYPTO_memcmp(h.data(), hash.data(), h.size()) == 0;
}

std::string PasswordHash::Encode() const {
  return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + salt + "$" + hash;
}

std::optional<PasswordHash> PasswordHash::Decode(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Stopping at five parts is enough to tell that a text has too many fields.
  while (parts.size() < 5) {
    size_t d = text.find('$', start);
    parts.push_back(text.substr(start, d == std::string_view::npos ? std::string_view::npos : d - start));
    if (d == std::string_view::npos) break;
    start = d + 1;
  }
  if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
  // Eight digits hold kMaxIterations, and the largest such number, 99999999, still fits an int, so
  // the sum below cannot overflow.
  if (parts[1].empty() || parts[1].size() > 8) return std::nullopt;
  int iterations = 0;
  for (char c : parts[1]) {
    if (c < '0' || c > '9') return std::nullopt;
    iterations = iterations * 10 + (c - '0');
  }
  if (iterations < 1 || iterations > kMaxIterations) return std::nullopt;
  if (!IsHex(parts[2], kSaltBytes * 2) || !IsHex(parts[3], kHashBytes * 2)) return std::nullopt;
  PasswordHash p;
  p.iterations = iterations;
  p.salt = std::string(parts[2]);
  p.hash = std::string(parts[3]);
  return p;
}

}  // namespace server
