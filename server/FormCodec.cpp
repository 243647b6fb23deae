/*
 * Encodes and decodes percent-escaped text and reads form bodies into key and value pairs.
 * ParseForm cuts the body at its separators and passes each half to PercentDecode; one bad segment
 * refuses the whole body.
 */
#include "server/FormCodec.h"

namespace server {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Unsigned bytes keep the shifted index within 0 to 15: byte 0xC3 becomes "%C3".
  for (unsigned char c : value) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist before they are read, so a text ending in "%4" is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexValue(text[i + 1]);
    int lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::optional<FormPairs> ParseForm(std::string_view body) {
  FormPairs pairs;
  size_t pos = 0;
  // An empty body, or the end after a trailing '&', gives one empty segment, which is skipped.
  while (pos <= body.size()) {
    size_t amp = body.find('&', pos);
    if (amp == std::string_view::npos) amp = body.size();
    std::string_view seg = body.substr(pos, amp - pos);
    pos = amp + 1;
    if (seg.empty()) continue;
    size_t eq = seg.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    // Decoding after the split lets a value carry "%26" or "%3D" without being cut there.
    auto key = PercentDecode(seg.substr(0, eq));
    auto value = PercentDecode(seg.substr(eq + 1));
    if (!key || !value) return std::nullopt;
    pairs.emplace_back(std::move(*key), std::move(*value));
  }
  return pairs;
}

}  // namespace server
