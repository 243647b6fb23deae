#pragma once
#include <string>
#include <string_view>

#include "server/ReplyFiles.h"

namespace server {

// Appends the text as a JSON string, byte for byte what the JSON library's
// dump of that string gives (UTF-8 kept as it is; quote, backslash and
// control characters escaped), so replies built by hand read like the ones
// built as documents. Text that is not well-formed UTF-8 throws, as the dump
// does (a handler's failure: the request gets 851).
void AppendJsonString(std::string* out, std::string_view text);

// Appends the value as its dump() would write it (no indent), byte for
// byte, with the quick path above for its strings: for large documents
// (a state of thousands of monsters) the library's own writer is slow.
void AppendJson(std::string* out, const Json& value);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool WellFormedUtf8(std::string_view text);

}  // namespace server
