/*
 * Checks the text layer. float_text picks plain or exponent notation with the shortest digits,
 * quoted escapes strings in a debug style, and to_text writes compact JSON with object keys in
 * byte order. parse_text keeps integers and floats apart, and its tests cover number kinds at the
 * u64 and i64 edges, string escapes, duplicate keys, malformed text and the nesting limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/text.hpp"

namespace {

using velmoric::json::Array;
using velmoric::json::Number;
using velmoric::json::Object;
using velmoric::json::Value;
using velmoric::json::parse_text;
using velmoric::json::to_text;

// Plain form is used while the decimal exponent is from -5 to 15, and whole values get ".0". So
// 1e15 stays plain but 1e16 becomes "1e+16", and 0.00001 stays plain while 0.000001 becomes
// "1e-6". Positive exponents carry a plus sign, and no exponent is zero-padded.
TEST(CoreFloatText, ShortestDigitsPlainOrExponentForm) {
  struct Case {
    double v;
    std::string_view text;
  };
  const Case cases[] = {
      {14.0, "14.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {0.3, "0.3"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456.789, "123456.789"},
      {100.0, "100.0"},
      {1e15, "1000000000000000.0"},
      {9.999999999999998e15, "9999999999999998.0"},
      {1e16, "1e+16"},
      {1e20, "1e+20"},
      {12345678901234567.0, "1.2345678901234568e+16"},
      {0.00001, "0.00001"},
      {0.0001234, "0.0001234"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {-1.5e-7, "-1.5e-7"},
      {-42.125, "-42.125"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(velmoric::text::float_text(c.v), c.text) << c.text;
}

TEST(CoreQuotedText, EscapesLikeADebugString) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"14", R"("14")"},
      {"", R"("")"},
      {"say \"hi\" \\ 'x'", R"("say \"hi\" \\ 'x'")"},
      {"a\tb\rc\nd", R"("a\tb\rc\nd")"},
      {std::string_view("a\0b", 3), R"("a\0b")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"caf\xC3\xA9 \xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"e\xCC\x81", R"("e\u{301}")"},              // combining acute accent
      {"\xE2\x80\x8C", R"("\u{200c}")"},           // zero width non-joiner
      {"\xE0\xA6\xBE", R"("\u{9be}")"},            // spacing mark that extends a grapheme
      {"\xC2\xA0|\xE2\x80\xA8", R"("\u{a0}|\u{2028}")"},
      {"\xE2\x80\x8B\xC2\xAD", R"("\u{200b}\u{ad}")"},
      {"\xEE\x80\x80\xCD\xB8", R"("\u{e000}\u{378}")"},  // private use, unassigned
      {"\xF4\x8F\xBF\xBF", R"("\u{10ffff}")"},
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},  // a stray byte
  };
  for (const auto& c : cases) EXPECT_EQ(velmoric::text::quoted(c.in), c.out) << c.out;
}

TEST(CoreJsonText, CompactTextInKeyByteOrder) {
  Object o;
  o["b"] = Value(Array{Value::u64(1), Value::i64(-2), Value::f64(3.0), Value::f64(0.1), Value(), Value(true),
                       Value(false), Value("x\"\\\n\x01/\xC3\xA9")});
  o["a"] = Value(Object{});
  o["_"] = Value(Array{});
  o["Z"] = Value::f64(30.0);
  EXPECT_EQ(to_text(Value(o)), R"({"Z":30.0,"_":[],"a":{},"b":[1,-2,3.0,0.1,null,true,false,"x\"\\\n\u0001/)"
                               "\xC3\xA9\"]}");
  // Infinity has no JSON form and is written as null; the integer extremes print exactly.
  EXPECT_EQ(to_text(Value::f64(std::numeric_limits<double>::infinity())), "null");
  EXPECT_EQ(to_text(Value::u64(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
  EXPECT_EQ(to_text(Value::i64(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
}

TEST(CoreJsonText, RoundTripKeepsEveryRepresentation) {
  Object o;
  o["floats"] = Value(Array{Value::f64(1e16), Value::f64(5e-324), Value::f64(-1.5e-7), Value::f64(2.0),
                            Value::f64(std::numeric_limits<double>::max())});
  o["ints"] = Value(Array{Value::u64(0), Value::u64(std::numeric_limits<std::uint64_t>::max()),
                          Value::i64(std::numeric_limits<std::int64_t>::min())});
  o["nested"] = Value(Object{{"k", Value(Array{Value(Object{{"deep", Value("\t\xF0\x9F\x98\x80")}})})}});
  const Value v(o);
  const auto back = parse_text(to_text(v));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, v);
  // Index 3 is the float 2.0. It is written as "2.0", so parsing it back still gives a float
  // rather than an integer.
  EXPECT_TRUE(back->find("floats")->as_array()[3].as_number().is_float());
}

TEST(CoreJsonParse, LaidOutBoundsTextKeepsIntegerAndFloatNumbers) {
  // Spaces, tabs, CR and LF between tokens are all skipped. Unsigned integers become u64, negative
  // integers i64, and anything with a fraction or exponent f64, so step 1 stays an integer and
  // 5E-1 becomes 0.5.
  constexpr std::string_view text =
      "[\n\t{\n\t\t\"param_name\": \"period\",\n\t\t\"min\": 5,\n\t\t\"max\": 50.0,\n\t\t\"step\": 1\n\t},\r\n"
      "\t{ \"param_name\" : \"level\" , \"min\" : -2, \"max\" : 2.5e1, \"step\" : 5E-1 }\n]\n";
  const auto v = parse_text(text);
  ASSERT_TRUE(v.has_value());
  ASSERT_EQ(v->as_array().size(), 2u);
  const Value& first = v->as_array()[0];
  EXPECT_EQ(first.find("param_name")->as_string(), "period");
  EXPECT_EQ(*first.find("min"), Value::u64(5));
  EXPECT_EQ(*first.find("max"), Value::f64(50.0));
  const Value& second = v->as_array()[1];
  EXPECT_EQ(*second.find("min"), Value::i64(-2));
  EXPECT_EQ(*second.find("max"), Value::f64(25.0));
  EXPECT_EQ(*second.find("step"), Value::f64(0.5));
  EXPECT_EQ(to_text(*v), R"([{"max":50.0,"min":5,"param_name":"period","step":1},)"
                         R"({"max":25.0,"min":-2,"param_name":"level","step":0.5}])");
}

TEST(CoreJsonParse, NumbersStringsAndDuplicateKeys) {
  struct Case {
    std::string_view text;
    Value expected;
  };
  // "-0" is the unsigned integer 0, but "-0.0" is a float whose sign bit is kept, as checked after
  // the loop. Integers past the u64 maximum or below the i64 minimum fall back to floats, an
  // underflowing exponent gives 0.0, and for a duplicate key the last value wins.
  const Case cases[] = {
      {"0", Value::u64(0)},
      {"-0", Value::u64(0)},
      {"-5", Value::i64(-5)},
      {"5.0", Value::f64(5.0)},
      {"5e0", Value::f64(5.0)},
      {"-0.0", Value::f64(-0.0)},
      {"18446744073709551615", Value::u64(std::numeric_limits<std::uint64_t>::max())},
      {"18446744073709551616", Value::f64(18446744073709551616.0)},
      {"-9223372036854775808", Value::i64(std::numeric_limits<std::int64_t>::min())},
      {"-9223372036854775809", Value::f64(-9223372036854775808.0)},
      {"1e-400", Value::f64(0.0)},
      {R"("\u00e9\/\b\f\"")", Value("\xC3\xA9/\b\f\"")},
      {R"("\ud83d\ude00")", Value("\xF0\x9F\x98\x80")},
      {R"({"a":1,"a":2})", Value(Object{{"a", Value::u64(2)}})},
  };
  for (const auto& c : cases) {
    const auto v = parse_text(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.expected) << c.text;
    if (v->is_number()) {
      // The number kind is compared on its own as well as through value equality.
      EXPECT_EQ(v->as_number().kind(), c.expected.as_number().kind()) << c.text;
    }
  }
  EXPECT_TRUE(std::signbit(parse_text("-0.0")->as_number().f64_raw()));
}

TEST(CoreJsonParse, MalformedTextGivesNothing) {
  // Rejected inputs include leading zeros, plus signs, missing digits, trailing commas or text,
  // raw control characters and bad escapes in strings, lone surrogate halves, NaN and Infinity, a
  // number that overflows, and invalid UTF-8.
  const std::string_view bad[] = {
      "", " ", "[1,]", R"({"a":1,})", "01", "-01", "1.", ".5", "+1", "-", "1e", "1e+", "[1 2]", R"({"a" 1})",
      "{1:2}", "nul", "truex", "\"a", "\"\x01\"", R"("\x")", R"("\u12")", R"("\ud83d")", R"("\ude00")",
      "NaN", "Infinity", "1e400", "[1]]", "\"\xFF\"", "\"\xC0\xAF\"", "[", "{", "}", "1 2",
  };
  for (const auto& t : bad) EXPECT_FALSE(parse_text(t).has_value()) << t;

  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Nesting of 128 arrays is the deepest accepted; one more level fails, and so does a long run of
  // unclosed brackets.
  EXPECT_TRUE(parse_text(nested(128)).has_value());
  EXPECT_FALSE(parse_text(nested(129)).has_value());
  EXPECT_FALSE(parse_text(std::string(100000, '[')).has_value());
}

}  // namespace
