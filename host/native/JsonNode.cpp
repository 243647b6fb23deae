/*
 * Parses JSON text into the flat tables of a JsonDoc and reads or writes it back through JsonNode.
 * One recursive descent checks the grammar, appends decoded text to pool and adds nodes as values
 * begin, while child lists are written as containers close. Nodes refer to text and children by
 * offset, so the tables can grow during the parse. A failure at any depth ends the whole parse,
 * and the half-filled document is dropped. JsonMap is separate: a plain ordered list of pairs
 * searched from the front.
 */
#include "host/native/JsonNode.h"


namespace host {

namespace {

// A strict RFC 8259 reader that writes straight into a JsonDoc. Strings
// are checked for well-formed UTF-8 and their escapes decoded; numbers are
// checked against the grammar and kept as written. (A general-purpose
// parser building its own tree first was measured at well over the time a
// frame can give a 4 KB reply.)
class Parser {
 public:
  Parser(std::string_view text, JsonDoc& doc) : p_(text.data()), begin_(text.data()), end_(text.data() + text.size()), doc_(doc) {}

  bool Run() {
    // A leading byte-order mark is tolerated, as many servers send one.
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
    SkipBlanks();
    if (!Value()) return false;
    SkipBlanks();
    if (p_ != end_) return Fail();
    return true;
  }
  // Meaningful only after Run returned false, since errAt_ is null until Fail sets it.
  size_t ErrorAt() const { return static_cast<size_t>(errAt_ - begin_); }

 private:
  struct Frame {
    uint32_t node;
    size_t scratchStart;
  };

  // Callers only pass the false upward, so the position recorded at the innermost failure is the
  // one reported.
  bool Fail() {
    errAt_ = p_;
    return false;
  }

  void SkipBlanks() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  uint32_t NewNode(JsonKind kind, uint32_t keyOff, uint32_t keyLen) {
    JsonDoc::Node n;
    n.kind = kind;
    n.keyOff = keyOff;
    n.keyLen = keyLen;
    uint32_t idx = static_cast<uint32_t>(doc_.nodes.size());
    doc_.nodes.push_back(n);
    // Inside a container the new index waits in scratch_ until that container closes. The
    // outermost value has no parent and is not listed; being created first, it is always node 0.
    if (depth_ > 0) scratch_.push_back(idx);
    return idx;
  }

  // Parses one value; keyOff/keyLen name it inside an object.
  bool Value(uint32_t keyOff = 0, uint32_t keyLen = 0) {
    if (p_ == end_) return Fail();
    switch (*p_) {
      case '{': return Container(JsonKind::Object, keyOff, keyLen);
      case '[': return Container(JsonKind::Array, keyOff, keyLen);
      case '"': {
        uint32_t idx = NewNode(JsonKind::String, keyOff, keyLen);
        uint32_t off, len;
        if (!String(off, len)) return false;
        doc_.nodes[idx].valOff = off;
        doc_.nodes[idx].valLen = len;
        return true;
      }
      case 't': return Literal("true", JsonKind::Bool, keyOff, keyLen);
      case 'f': return Literal("false", JsonKind::Bool, keyOff, keyLen);
      case 'n': return Literal("null", JsonKind::Null, keyOff, keyLen);
      default: return Number(keyOff, keyLen);
    }
  }

  bool Literal(std::string_view word, JsonKind kind, uint32_t keyOff, uint32_t keyLen) {
    // What follows the word is left to the caller: "truex" passes here and then fails at offset 4,
    // where the end, a comma or a closing bracket was due.
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return Fail();
    uint32_t idx = NewNode(kind, keyOff, keyLen);
    // Null stores no text; readers tell it by its kind alone.
    if (kind == JsonKind::Bool) {
      doc_.nodes[idx].valOff = Store(word);
      doc_.nodes[idx].valLen = static_cast<uint32_t>(word.size());
    }
    p_ += word.size();
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Walks the number grammar without converting anything, so precision and range don't matter:
  // "1e999" is accepted and kept as it stands.
  bool Number(uint32_t keyOff, uint32_t keyLen) {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !Digit(*p_)) return Fail();
    // A leading zero ends the integer part. "01" therefore stops after the 0, and the caller
    // rejects the 1.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return Fail();
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return Fail();
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    uint32_t idx = NewNode(JsonKind::Number, keyOff, keyLen);
    doc_.nodes[idx].valOff = Store(std::string_view(start, static_cast<size_t>(p_ - start)));
    doc_.nodes[idx].valLen = static_cast<uint32_t>(p_ - start);
    return true;
  }

  uint32_t Store(std::string_view s) {
    uint32_t off = static_cast<uint32_t>(doc_.pool.size());
    doc_.pool.append(s);
    return off;
  }

  // Appends one code point as one to four bytes: U+20AC becomes E2 82 AC. String rules out lone
  // surrogates before calling, so none can reach the pool.
  void PutUtf8(uint32_t cp) {
    std::string& o = doc_.pool;
    if (cp < 0x80) {
      o.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      o.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      o.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      o.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      o.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      o.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      o.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      o.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      o.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      o.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  bool Hex4(uint32_t& v) {
    if (end_ - p_ < 4) return Fail();
    v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = *p_++;
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
      else {
        // p_ has already moved past the bad digit; stepping back makes the error offset name that
        // digit.
        --p_;
        return Fail();
      }
    }
    return true;
  }

  // One multi-byte UTF-8 sequence starting at p_ (lead byte >= 0x80).
  bool Utf8Sequence() {
    const auto* u = reinterpret_cast<const unsigned char*>(p_);
    const size_t left = static_cast<size_t>(end_ - p_);
    unsigned char c = u[0];
    size_t n;
    // Bounds for the second byte, narrowed by some lead bytes: E0 and F0 raise the lower one to
    // refuse overlong forms, F4 lowers the upper one to stop at U+10FFFF. Leads C0, C1 and F5
    // upward match no branch and fail.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) n = 3;
    else if (c == 0xED) n = 3, hi = 0x9F;  // no surrogates
    else if (c >= 0xEE && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return Fail();
    // Must come before the continuation bytes are read, or a sequence cut off by the end of the
    // text would be read past it.
    if (left < n) return Fail();
    if (u[1] < lo || u[1] > hi) return Fail();
    for (size_t i = 2; i < n; ++i)
      if (u[i] < 0x80 || u[i] > 0xBF) return Fail();
    p_ += n;
    return true;
  }

  // Decodes a string or key into the pool and reports where it lies there, not in the source.
  // Expects p_ on the opening quote and leaves it just after the closing one.
  bool String(uint32_t& off, uint32_t& len) {
    ++p_;  // opening quote
    off = static_cast<uint32_t>(doc_.pool.size());
    for (;;) {
      // Stretches without escapes are validated byte by byte but copied in one append.
      const char* run = p_;
      while (p_ != end_) {
        unsigned char c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c >= 0x80) {
          if (!Utf8Sequence()) return false;
        } else {
          ++p_;
        }
      }
      doc_.pool.append(run, static_cast<size_t>(p_ - run));
      if (p_ == end_) return Fail();
      char c = *p_;
      if (c == '"') {
        ++p_;
        break;
      }
      if (c != '\\') return Fail();  // a raw control character
      ++p_;
      if (p_ == end_) return Fail();
      char e = *p_++;
      switch (e) {
        case '"': doc_.pool.push_back('"'); break;
        case '\\': doc_.pool.push_back('\\'); break;
        case '/': doc_.pool.push_back('/'); break;
        case 'b': doc_.pool.push_back('\b'); break;
        case 'f': doc_.pool.push_back('\f'); break;
        case 'n': doc_.pool.push_back('\n'); break;
        case 'r': doc_.pool.push_back('\r'); break;
        case 't': doc_.pool.push_back('\t'); break;
        case 'u': {
          uint32_t cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Fail();
            p_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail();
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Fail();
          }
          PutUtf8(cp);
          break;
        }
        default:
          --p_;
          return Fail();
      }
    }
    len = static_cast<uint32_t>(doc_.pool.size() - off);
    return true;
  }

  // Children's indices collect in scratch_ and move to kids in one block on closing, so each
  // container's children lie side by side. For [1,[2,3]] the nodes are 0 to 4 in text order; the
  // inner array closes first and writes 3,4 to kids, then the outer one writes 1,2 after them.
  bool Container(JsonKind kind, uint32_t keyOff, uint32_t keyLen) {
    // Limits the recursion through Value: 512 containers may be open at once, and the next opening
    // bracket fails.
    if (depth_ >= kMaxJsonDepth) return Fail();
    uint32_t idx = NewNode(kind, keyOff, keyLen);
    // Taken after NewNode, because this container's own index belongs to its parent's part of
    // scratch_.
    const size_t scratchStart = scratch_.size();
    ++depth_;
    ++p_;
    SkipBlanks();
    const char close = kind == JsonKind::Object ? '}' : ']';
    if (p_ != end_ && *p_ == close) {
      ++p_;
    } else {
      for (;;) {
        if (kind == JsonKind::Object) {
          if (p_ == end_ || *p_ != '"') return Fail();
          uint32_t kOff, kLen;
          if (!String(kOff, kLen)) return false;
          SkipBlanks();
          if (p_ == end_ || *p_ != ':') return Fail();
          ++p_;
          SkipBlanks();
          // The member's node carries the key's place in the pool, so objects need no separate key
          // table.
          if (!Value(kOff, kLen)) return false;
        } else {
          if (!Value()) return false;
        }
        SkipBlanks();
        if (p_ == end_) return Fail();
        if (*p_ == ',') {
          // No closing bracket is looked for after a comma, so "[1,]" and a trailing comma in an
          // object both fail.
          ++p_;
          SkipBlanks();
          continue;
        }
        if (*p_ != close) return Fail();
        ++p_;
        break;
      }
    }
    --depth_;
    // Fetched only now: parsing the children grows nodes, which could have left an earlier
    // reference dangling.
    auto& n = doc_.nodes[idx];
    n.kidsOff = static_cast<uint32_t>(doc_.kids.size());
    n.kidsCount = static_cast<uint32_t>(scratch_.size() - scratchStart);
    doc_.kids.insert(doc_.kids.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(scratchStart), scratch_.end());
    // Drops this container's children so that the parent again sees only its own on top.
    scratch_.resize(scratchStart);
    return true;
  }

  const char* p_;
  const char* begin_;
  const char* end_;
  const char* errAt_ = nullptr;
  JsonDoc& doc_;
  std::vector<uint32_t> scratch_;
  int depth_ = 0;
};

void AppendEscaped(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  for (char ch : s) {
    // Where char is signed, a UTF-8 byte such as 0xE4 would be negative and pass for a control
    // character below.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 15]);
        } else {
          // Multi-byte UTF-8 is copied unescaped, and so is "/".
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

// Depth is bounded by the parser's limit, so the recursion is too.
void AppendJson(std::string& out, const JsonDoc& doc, uint32_t index) {
  const auto& n = doc.nodes[index];
  switch (n.kind) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Bool:
    case JsonKind::Number: out += doc.Val(n); break;
    case JsonKind::String: AppendEscaped(out, doc.Val(n)); break;
    case JsonKind::Array:
    case JsonKind::Object: {
      const bool obj = n.kind == JsonKind::Object;
      out.push_back(obj ? '{' : '[');
      for (uint32_t i = 0; i < n.kidsCount; ++i) {
        if (i) out.push_back(',');
        uint32_t k = doc.kids[n.kidsOff + i];
        if (obj) {
          // Repeated keys are all written out, though Get would find just the last of them.
          AppendEscaped(out, doc.Key(doc.nodes[k]));
          out.push_back(':');
        }
        AppendJson(out, doc, k);
      }
      out.push_back(obj ? '}' : ']');
      break;
    }
  }
}

}  // namespace

std::optional<JsonNode> ParseJson(std::string_view text, size_t* errorAt) {
  // Offsets are 32-bit; replies are far smaller.
  if (text.size() >= (size_t{1} << 31)) {
    if (errorAt) *errorAt = 0;
    return std::nullopt;
  }
  auto doc = std::make_shared<JsonDoc>();
  doc->nodes.reserve(text.size() / 16 + 4);
  // Enough for the whole parse: no escape decodes to more bytes than it takes up in the source, so
  // the pool never outgrows the text.
  doc->pool.reserve(text.size());
  Parser parser(text, *doc);
  if (!parser.Run()) {
    if (errorAt) *errorAt = parser.ErrorAt();
    return std::nullopt;
  }
  return JsonNode(std::move(doc), 0);
}

std::optional<JsonNode> JsonNode::Get(std::string_view key) const {
  const auto& n = node();
  if (n.kind != JsonKind::Object) return std::nullopt;
  // Searches from the back so that the last of several equal keys wins. The cost grows with the
  // member count, as there is no index.
  for (uint32_t i = n.kidsCount; i-- > 0;) {
    uint32_t k = doc_->kids[n.kidsOff + i];
    if (doc_->Key(doc_->nodes[k]) == key) return JsonNode(doc_, k);
  }
  return std::nullopt;
}

std::optional<JsonNode> JsonNode::At(size_t i) const {
  const auto& n = node();
  if (!IsContainer() || i >= n.kidsCount) return std::nullopt;
  return JsonNode(doc_, doc_->kids[n.kidsOff + i]);
}

// The view points into the document's pool, so it is valid only while some JsonNode still holds
// that document.
std::string_view JsonNode::KeyAt(size_t i) const {
  const auto& n = node();
  if (n.kind != JsonKind::Object || i >= n.kidsCount) return {};
  return doc_->Key(doc_->nodes[doc_->kids[n.kidsOff + i]]);
}

std::optional<std::string> JsonNode::Text() const {
  const auto& n = node();
  switch (n.kind) {
    // Distinct from an empty JSON string, which gives an empty text rather than nothing.
    case JsonKind::Null: return std::nullopt;
    case JsonKind::Bool:
    case JsonKind::Number:
    case JsonKind::String: return std::string(doc_->Val(n));
    default: return ToJson();
  }
}

std::string JsonNode::ToJson() const {
  std::string out;
  AppendJson(out, *doc_, index_);
  return out;
}

// The pointer leads into entries_, so adding an entry may invalidate it.
const std::string* JsonMap::Find(std::string_view key) const {
  for (const auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

std::vector<std::string> JsonMap::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& e : entries_) keys.push_back(e.first);
  return keys;
}

// Scans all entries before appending, which is the cost AppendNew avoids for keys known to be new.
void JsonMap::Set(std::string key, std::string value) {
  for (auto& e : entries_)
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(value));
}

}  // namespace host
