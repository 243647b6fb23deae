#include "host/native/JsonNode.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace host {

namespace {

// Builds a JsonDoc from nlohmann's SAX events.
class DocBuilder {
 public:
  using json = nlohmann::json;
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  explicit DocBuilder(JsonDoc& doc) : doc_(doc) {}

  bool null() { return Leaf(JsonKind::Null, {}); }
  bool boolean(bool v) { return Leaf(JsonKind::Bool, v ? "true" : "false"); }
  bool number_integer(number_integer_t v) { return Integer(v); }
  bool number_unsigned(number_unsigned_t v) { return Integer(v); }
  bool number_float(number_float_t, const string_t& lexeme) { return Leaf(JsonKind::Number, lexeme); }
  bool string(string_t& s) { return Leaf(JsonKind::String, s); }
  bool binary(binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(JsonKind::Object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(JsonKind::Array); }
  bool end_array() { return Close(); }
  bool key(string_t& k) {
    keyOff_ = Store(k);
    keyLen_ = static_cast<uint32_t>(k.size());
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    errorAt_ = position;
    return false;
  }

  size_t errorAt_ = 0;
  bool tooDeep_ = false;

 private:
  struct Frame {
    uint32_t node;
    size_t scratchStart;
  };

  uint32_t Store(std::string_view s) {
    uint32_t off = static_cast<uint32_t>(doc_.pool.size());
    doc_.pool.append(s);
    return off;
  }

  template <class T>
  bool Integer(T v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return Leaf(JsonKind::Number, std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  }

  uint32_t NewNode(JsonKind kind) {
    JsonDoc::Node n;
    n.kind = kind;
    if (!stack_.empty() && doc_.nodes[stack_.back().node].kind == JsonKind::Object) {
      n.keyOff = keyOff_;
      n.keyLen = keyLen_;
    }
    uint32_t idx = static_cast<uint32_t>(doc_.nodes.size());
    doc_.nodes.push_back(n);
    if (!stack_.empty()) scratch_.push_back(idx);
    return idx;
  }

  bool Leaf(JsonKind kind, std::string_view text) {
    uint32_t idx = NewNode(kind);
    if (!text.empty()) {
      // NewNode may have grown the vector; write through the index.
      doc_.nodes[idx].valOff = Store(text);
      doc_.nodes[idx].valLen = static_cast<uint32_t>(text.size());
    }
    return true;
  }

  bool Open(JsonKind kind) {
    if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      tooDeep_ = true;
      return false;
    }
    uint32_t idx = NewNode(kind);
    stack_.push_back({idx, scratch_.size()});
    return true;
  }

  bool Close() {
    Frame f = stack_.back();
    stack_.pop_back();
    auto& n = doc_.nodes[f.node];
    n.kidsOff = static_cast<uint32_t>(doc_.kids.size());
    n.kidsCount = static_cast<uint32_t>(scratch_.size() - f.scratchStart);
    doc_.kids.insert(doc_.kids.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(f.scratchStart),
                     scratch_.end());
    scratch_.resize(f.scratchStart);
    return true;
  }

  JsonDoc& doc_;
  std::vector<Frame> stack_;
  std::vector<uint32_t> scratch_;
  uint32_t keyOff_ = 0, keyLen_ = 0;
};

void AppendEscaped(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  for (char ch : s) {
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
  auto doc = std::make_shared<JsonDoc>();
  doc->nodes.reserve(text.size() / 8 + 4);
  doc->pool.reserve(text.size());
  DocBuilder builder(*doc);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                   true);
  } catch (...) {
    ok = false;
  }
  if (!ok || doc->nodes.empty()) {
    if (errorAt) *errorAt = builder.errorAt_;
    return std::nullopt;
  }
  return JsonNode(std::move(doc), 0);
}

std::optional<JsonNode> JsonNode::Get(std::string_view key) const {
  const auto& n = node();
  if (n.kind != JsonKind::Object) return std::nullopt;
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

std::string_view JsonNode::KeyAt(size_t i) const {
  const auto& n = node();
  if (n.kind != JsonKind::Object || i >= n.kidsCount) return {};
  return doc_->Key(doc_->nodes[doc_->kids[n.kidsOff + i]]);
}

std::optional<std::string> JsonNode::Text() const {
  const auto& n = node();
  switch (n.kind) {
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

void JsonMap::Set(std::string key, std::string value) {
  for (auto& e : entries_)
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(value));
}

}  // namespace host
