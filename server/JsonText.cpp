/*
 * Appends JSON text to a caller's string. AppendJson descends through objects and arrays and sends
 * keys and strings to AppendJsonString, which copies plain text directly after a WellFormedUtf8
 * check and leaves the rest to the library.
 */
#include "server/JsonText.h"

#include "server/ReplyFiles.h"

namespace server {

bool WellFormedUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  auto cont = [&](const unsigned char* q, unsigned char lo, unsigned char hi) { return q < end && *q >= lo && *q <= hi; };
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    // The first continuation byte's range depends on the lead byte; the rest are 80..BF.
    int more = 0;
    // The narrowed ranges shut out E0 80 80 (overlong), ED A0 80 (a surrogate) and F4 90 80 80
    // (above U+10FFFF).
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c == 0xE0) more = 2, lo = 0xA0;
    else if (c == 0xED) more = 2, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) more = 2;
    else if (c == 0xF0) more = 3, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) more = 3;
    else if (c == 0xF4) more = 3, hi = 0x8F;
    else return false;
    // The bounds test inside cont also makes a sequence cut off by the end of the text fail.
    if (!cont(p + 1, lo, hi)) return false;
    for (int i = 2; i <= more; ++i)
      if (!cont(p + i, 0x80, 0xBF)) return false;
    p += more + 1;
  }
  return true;
}

void AppendJsonString(std::string* out, std::string_view text) {
  bool plain = true, ascii = true;
  // Stopping early is fine although ascii may be unfinished: it is read only when plain is still
  // true.
  for (unsigned char c : text) {
    if (c < 0x20 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
    ascii = ascii && c < 0x80;
  }
  if (plain && (ascii || WellFormedUtf8(text))) {
    out->push_back('"');
    out->append(text);
    out->push_back('"');
    return;
  }
  // Escapes, and the library's own refusal of broken text.
  *out += Json(std::string(text)).dump();
}

void AppendJson(std::string* out, const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: {
      out->push_back('{');
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out->push_back(',');
        first = false;
        AppendJsonString(out, it.key());
        out->push_back(':');
        AppendJson(out, it.value());
      }
      out->push_back('}');
      return;
    }
    case Json::value_t::array: {
      out->push_back('[');
      for (size_t i = 0; i < value.size(); ++i) {
        if (i) out->push_back(',');
        AppendJson(out, value[i]);
      }
      out->push_back(']');
      return;
    }
    case Json::value_t::string:
      AppendJsonString(out, value.get_ref<const std::string&>());
      return;
    // Numbers, booleans and null hold no nested strings, so the quick path has nothing to gain
    // there.
    default:
      *out += value.dump();
  }
}

}  // namespace server
