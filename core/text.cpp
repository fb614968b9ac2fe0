/*
 * Builds the pieces of reader messages. float_text renders doubles and quoted escapes UTF-8
 * strings for display. describe uses both to name a JSON value by its kind, and expected_keys
 * joins key names into a list phrase.
 */
#include "core/text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/unicode.hpp"

namespace velmoric::text {

std::string float_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";

  // Scientific form gives the shortest round-trip digits as d[.ddd]e±XX.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e_pos = sci.find('e');

  std::string out;
  std::size_t pos = 0;
  if (sci[0] == '-') {
    out.push_back('-');
    pos = 1;
  }
  std::string digits;
  for (std::size_t k = pos; k < e_pos; ++k)
    if (sci[k] != '.') digits.push_back(sci[k]);
  int exp = 0;
  // std::from_chars rejects a leading '+', so that sign is skipped while '-' is kept for parsing.
  std::from_chars(sci.data() + e_pos + (sci[e_pos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp);

  // Scientific output rebuilds the exponent without zero padding, so "1.5e-07" becomes "1.5e-7".
  if (exp < -5 || exp > 15) {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out.push_back(exp < 0 ? '-' : '+');
    out.append(std::to_string(std::abs(exp)));
    return out;
  }
  // For 0.00012, sci is "1.2e-04" and exp is -4, giving "0." then three zeros then "12".
  if (exp < 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-exp - 1), '0');
    out.append(digits);
    return out;
  }
  const std::size_t int_len = static_cast<std::size_t>(exp) + 1;
  // For 1200.0, sci is "1.2e+03", digits is "12" and int_len is 4, which pads to "1200" and adds
  // ".0". For 12.5, digits is "125" and the point goes after two digits.
  if (digits.size() <= int_len) {
    out.append(digits);
    out.append(int_len - digits.size(), '0');
    out.append(".0");
  } else {
    out.append(digits, 0, int_len);
    out.push_back('.');
    out.append(digits, int_len);
  }
  return out;
}

std::string quoted(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  // next_code_point advances i past one sequence, and start keeps that sequence's first byte so
  // valid bytes can be copied unchanged.
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    char32_t c = unicode::next_code_point(utf8, i);
    // A byte that starts no UTF-8 sequence shows as a replacement character.
    const bool invalid = c == unicode::kInvalid;
    if (invalid) c = 0xFFFD;
    switch (c) {
      case U'"': out.append("\\\""); continue;
      case U'\\': out.append("\\\\"); continue;
      case U'\t': out.append("\\t"); continue;
      case U'\r': out.append("\\r"); continue;
      case U'\n': out.append("\\n"); continue;
      case U'\0': out.append("\\0"); continue;
      default: break;
    }
    if (unicode::is_grapheme_extend(c) || !unicode::is_printable(c)) {
      out.append("\\u{");
      bool started = false;
      for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned nibble = (c >> shift) & 0xF;
        if (nibble != 0 || started || shift == 0) {
          out.push_back(kHex[nibble]);
          started = true;
        }
      }
      out.push_back('}');
    } else if (invalid) {
      // A printable replacement writes U+FFFD's own UTF-8 bytes instead of the malformed input
      // byte.
      out.append("\xEF\xBF\xBD");
    } else {
      out.append(utf8, start, i - start);
    }
  }
  out.push_back('"');
  return out;
}

std::string describe(const json::Value& v) {
  using K = json::Value::Kind;
  switch (v.kind()) {
    case K::Null: return "null";
    case K::Bool: return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case K::Number: {
      const auto& n = v.as_number();
      // Integers print exactly. Floats go through float_text, so a float 3.0 reads "floating point
      // `3.0`", unlike the integer 3.
      if (n.is_unsigned()) return "integer `" + std::to_string(n.u64()) + "`";
      if (n.is_signed()) return "integer `" + std::to_string(n.i64()) + "`";
      return "floating point `" + float_text(n.f64_raw()) + "`";
    }
    case K::String: return "string " + quoted(v.as_string());
    case K::Array: return "sequence";
    case K::Object: return "map";
  }
  return "map";
}

std::string expected_keys(std::span<const std::string_view> keys) {
  const auto tick = [](std::string_view k) { return "`" + std::string(k) + "`"; };
  switch (keys.size()) {
    case 0: return "there are no fields";
    case 1: return "expected " + tick(keys[0]);
    case 2: return "expected " + tick(keys[0]) + " or " + tick(keys[1]);
    default: break;
  }
  // With three or more keys, all are joined with ", " and no "or".
  std::string out = "expected one of ";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k > 0) out.append(", ");
    out.append(tick(keys[k]));
  }
  return out;
}

}  // namespace velmoric::text
