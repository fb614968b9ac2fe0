/*
 * Converts between json::Value and compact JSON text. to_text writes recursively with no
 * whitespace, listing object members in the container's iteration order. parse_text runs Reader, a
 * recursive-descent parser that must consume the whole input. Reader fails on any grammar error,
 * trailing text, invalid UTF-8, lone surrogate, nesting deeper than 128 levels, or magnitude
 * beyond a double. Integers keep an integer form, unsigned or signed depending on a leading minus,
 * and a repeated object key keeps its last value.
 */
#include "core/json.hpp"

#include <charconv>
#include <cstdint>
#include <string>

#include "core/text.hpp"
#include "core/unicode.hpp"

namespace velmoric::json {
namespace {

void write_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out.append("\\\""); continue;
      case '\\': out.append("\\\\"); continue;
      case '\b': out.append("\\b"); continue;
      case '\f': out.append("\\f"); continue;
      case '\n': out.append("\\n"); continue;
      case '\r': out.append("\\r"); continue;
      case '\t': out.append("\\t"); continue;
      default: break;
    }
    // The test uses the unsigned byte, so high bytes, which may be negative as char, are not
    // mistaken for controls.
    if (b < 0x20) {
      out.append("\\u00");
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xF]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
}

void write(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: out.append("null"); return;
    case Value::Kind::Bool: out.append(v.as_bool() ? "true" : "false"); return;
    case Value::Kind::Number: {
      const Number& n = v.as_number();
      // Integers are printed exactly; floats go through text::float_text.
      if (n.is_unsigned()) out.append(std::to_string(n.u64()));
      else if (n.is_signed()) out.append(std::to_string(n.i64()));
      else out.append(text::float_text(n.f64_raw()));
      return;
    }
    case Value::Kind::String: write_string(out, v.as_string()); return;
    case Value::Kind::Array: {
      out.push_back('[');
      bool first = true;
      for (const Value& e : v.as_array()) {
        if (!first) out.push_back(',');
        first = false;
        write(out, e);
      }
      out.push_back(']');
      return;
    }
    case Value::Kind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, e] : v.as_object()) {
        if (!first) out.push_back(',');
        first = false;
        write_string(out, key);
        out.push_back(':');
        write(out, e);
      }
      out.push_back('}');
      return;
    }
  }
}

// A recursive-descent reader over the whole text; any deviation from the
// JSON grammar fails the read.
class Reader {
 public:
  // The reader keeps only a view, so the text must outlive it; pos_ only ever moves forward.
  explicit Reader(std::string_view s) : s_(s) {}

  std::optional<Value> document() {
    auto v = value(0);
    skip_ws();
    // Anything but whitespace after the first value fails, so "1 2" fails.
    if (!v || pos_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  // value(0) reads the top level and each bracket adds one, so 128 nested containers are allowed
  // and the 129th opening bracket fails.
  static constexpr int kMaxDepth = 128;

  bool at_end() const { return pos_ >= s_.size(); }
  // Callers check at_end first; peek itself does no bounds check.
  char peek() const { return s_[pos_]; }

  void skip_ws() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++pos_;
  }

  bool literal(std::string_view word) {
    // substr clamps at the end of the text, so a cut-off literal such as "tru" compares unequal
    // instead of reading past the end.
    if (s_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::optional<Value> value(int depth) {
    skip_ws();
    if (at_end()) return std::nullopt;
    switch (peek()) {
      // The first letter picks the literal. Text that follows a matched literal, as in "nulls",
      // fails later at the separator or the document end.
      case 'n': if (literal("null")) return Value(); return std::nullopt;
      case 't': if (literal("true")) return Value(true); return std::nullopt;
      case 'f': if (literal("false")) return Value(false); return std::nullopt;
      case '"': {
        auto s = string();
        if (!s) return std::nullopt;
        return Value(std::move(*s));
      }
      case '[': return depth >= kMaxDepth ? std::nullopt : array(depth + 1);
      case '{': return depth >= kMaxDepth ? std::nullopt : object(depth + 1);
      // Anything else is tried as a number, which fails on a non-digit start.
      default: return number();
    }
  }

  // The items of an array or object after its opening bracket, up to the
  // closing one; `item` reads one item and says whether it succeeded.
  template <class Item>
  bool items(char close, Item item) {
    // Steps over the opening bracket, which the caller has already peeked.
    ++pos_;
    skip_ws();
    // An empty container closes at once. "[,]" and "[1,]" both fail because item() sees ',' or
    // ']'.
    if (!at_end() && peek() == close) {
      ++pos_;
      return true;
    }
    for (;;) {
      if (!item()) return false;
      skip_ws();
      if (at_end()) return false;
      // Consumes the separator; only a comma or the closing bracket may follow an item.
      const char c = s_[pos_++];
      if (c == close) return true;
      if (c != ',') return false;
    }
  }

  std::optional<Value> array(int depth) {
    Array out;
    const bool ok = items(']', [&] {
      auto e = value(depth);
      if (e) out.push_back(std::move(*e));
      return e.has_value();
    });
    if (!ok) return std::nullopt;
    return std::optional<Value>(std::in_place, std::move(out));
  }

  std::optional<Value> object(int depth) {
    Object out;
    const bool ok = items('}', [&] {
      skip_ws();
      if (at_end() || peek() != '"') return false;
      auto key = string();
      skip_ws();
      // The key must be followed, after optional whitespace, by a colon.
      if (!key || at_end() || s_[pos_++] != ':') return false;
      auto e = value(depth);
      // insert_or_assign lets a repeated key replace the earlier value.
      if (e) out.insert_or_assign(std::move(*key), std::move(*e));
      return e.has_value();
    });
    if (!ok) return std::nullopt;
    return std::optional<Value>(std::in_place, std::move(out));
  }

  std::optional<unsigned> hex4() {
    // Fails when fewer than four characters remain.
    if (s_.size() - pos_ < 4) return std::nullopt;
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = s_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return std::nullopt;
    }
    return v;
  }

  std::optional<std::string> string() {
    ++pos_;
    std::string out;
    while (!at_end()) {
      const auto b = static_cast<unsigned char>(peek());
      if (b == '"') {
        ++pos_;
        return out;
      }
      // Raw control characters inside a string fail; they must be escaped.
      if (b < 0x20) return std::nullopt;
      if (b >= 0x80) {
        const std::size_t start = pos_;
        // A multi-byte sequence is validated by next_code_point and then copied as its original
        // bytes.
        if (unicode::next_code_point(s_, pos_) == unicode::kInvalid) return std::nullopt;
        out.append(s_, start, pos_ - start);
        continue;
      }
      ++pos_;
      if (b != '\\') {
        out.push_back(static_cast<char>(b));
        continue;
      }
      if (at_end()) return std::nullopt;
      switch (s_[pos_++]) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          auto hi = hex4();
          if (!hi) return std::nullopt;
          char32_t c = *hi;
          // A low surrogate without a preceding high one fails.
          if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
          if (c >= 0xD800 && c <= 0xDBFF) {
            if (s_.substr(pos_, 2) != "\\u") return std::nullopt;
            pos_ += 2;
            auto lo = hex4();
            if (!lo || *lo < 0xDC00 || *lo > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (*lo - 0xDC00);
          }
          unicode::append_utf8(out, c);
          break;
        }
        default: return std::nullopt;
      }
    }
    // The text ended before the closing quote.
    return std::nullopt;
  }

  std::optional<Value> number() {
    const std::size_t start = pos_;
    const auto digits = [&] {
      const std::size_t from = pos_;
      while (!at_end() && peek() >= '0' && peek() <= '9') ++pos_;
      return s_.substr(from, pos_ - from);
    };
    const bool negative = !at_end() && peek() == '-';
    if (negative) ++pos_;
    const std::string_view int_part = digits();
    // A missing integer part, such as "+1" or ".5", fails, as do leading zeros such as "01"; "0"
    // and "-0" are accepted.
    if (int_part.empty() || (int_part.size() > 1 && int_part[0] == '0')) return std::nullopt;
    std::string_view frac_part, exp_part;
    bool is_float = false, exp_negative = false;
    if (!at_end() && peek() == '.') {
      is_float = true;
      ++pos_;
      frac_part = digits();
      // A fraction needs at least one digit, so "1." fails.
      if (frac_part.empty()) return std::nullopt;
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
      is_float = true;
      ++pos_;
      if (!at_end() && (peek() == '+' || peek() == '-')) exp_negative = s_[pos_++] == '-';
      exp_part = digits();
      // An exponent needs at least one digit, so "1e" fails.
      if (exp_part.empty()) return std::nullopt;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + pos_;
    // Only numbers without a fraction or exponent take this path; a negative one is read as i64
    // and any other as u64.
    if (!is_float) {
      // Integers beyond 64 bits fall back to the nearest float.
      if (negative) {
        std::int64_t i = 0;
        if (std::from_chars(first, last, i).ec == std::errc()) return Value(Number::from_i64(i));
      } else {
        std::uint64_t u = 0;
        if (std::from_chars(first, last, u).ec == std::errc()) return Value(Number::from_u64(u));
      }
    }
    double d = 0;
    const auto r = std::from_chars(first, last, d);
    if (r.ec == std::errc::result_out_of_range) {
      // Beyond the doubles: too large fails, too small reads as zero.
      std::int64_t exp = 0;
      // An exponent too long for int64 is set to INT64_MAX/2, so the additions below cannot
      // overflow.
      if (std::from_chars(exp_part.data(), exp_part.data() + exp_part.size(), exp).ec != std::errc())
        exp = INT64_MAX / 2;
      if (exp_negative) exp = -exp;
      const std::string all = std::string(int_part) + std::string(frac_part);
      const std::size_t lead = all.find_first_not_of('0');
      // Compares the decimal exponent of the first nonzero digit with zero. "1e400" gives 400 + 1
      // - 0 = 401 > 0 and fails, while "1e-400" gives -399 and reads as zero.
      if (lead != std::string::npos && exp + static_cast<std::int64_t>(int_part.size()) - static_cast<std::int64_t>(lead) > 0)
        return std::nullopt;
      // The sign is kept on the zero, so "-1e-400" reads as -0.0.
      d = negative ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || r.ptr != last) {
      return std::nullopt;
    }
    auto n = Number::from_f64(d);
    // A value that Number::from_f64 refuses also fails the read.
    if (!n) return std::nullopt;
    return Value(*n);
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string to_text(const Value& v) {
  std::string out;
  write(out, v);
  return out;
}

// Returns nullopt for any input that is not exactly one JSON value with optional surrounding
// whitespace.
std::optional<Value> parse_text(std::string_view text) { return Reader(text).document(); }

}  // namespace velmoric::json
