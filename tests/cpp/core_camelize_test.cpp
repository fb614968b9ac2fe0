/*
 * Checks that camelize_keys rewrites object keys at every depth of a parsed JSON value and leaves
 * string values, numbers and null unchanged. It also checks which value survives when two old keys
 * map to the same new key. Each case goes through parse_text, then camelize_keys, then to_text, so
 * the expected texts also show to_text's key byte order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/camelize.hpp"
#include "core/json.hpp"

namespace {

using velmoric::json::camelize_keys;
using velmoric::json::parse_text;
using velmoric::json::to_text;

// Fails the current test and returns an empty string on unparsable input, so a bad case shows up
// as a mismatch instead of dereferencing an empty result.
std::string camelized(std::string_view json_text) {
  auto v = parse_text(json_text);
  EXPECT_TRUE(v.has_value()) << json_text;
  return v ? to_text(camelize_keys(std::move(*v))) : std::string();
}

TEST(CoreCamelize, KeysAtEveryDepth) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // Each underscore is dropped and the character after it is uppercased, including non-ASCII
  // letters whose uppercase is longer. So a leading underscore capitalises the first letter, a
  // trailing one just vanishes, and a digit after it stays as it is.
  const Case cases[] = {
      {R"({"fast_period":1})", R"({"fastPeriod":1})"},
      {R"({"fastPeriod":1})", R"({"fastPeriod":1})"},
      {R"({"_":1})", R"({"":1})"},
      {R"({"__a":1})", R"({"A":1})"},
      {R"({"a_":1})", R"({"a":1})"},
      {R"({"a__b":1})", R"({"aB":1})"},
      {R"({"A_B_C":1})", R"({"ABC":1})"},
      {R"({"s1_mult":1,"roc1_period":2,"x_1":3})", R"({"roc1Period":2,"s1Mult":1,"x1":3})"},
      {R"({"x_é":1})", R"({"xÉ":1})"},
      {R"({"x_ß":1})", R"({"xSS":1})"},
      {R"({"a_ﬀ":1,"é_é":2})", R"({"aFF":1,"éÉ":2})"},
      {R"({"b_x":1,"a_y":2,"B":3})", R"({"B":3,"aY":2,"bX":1})"},
      {R"({"outer_key":[{"inner_key":{"deep_key":1}},2,"snake_value"]})",
       R"({"outerKey":[{"innerKey":{"deepKey":1}},2,"snake_value"]})"},
      {R"([{"a_b":1},[{"c_d":null}],"e_f"])", R"([{"aB":1},[{"cD":null}],"e_f"])"},
      {R"("snake_text")", R"("snake_text")"},
      {"12.5", "12.5"},
      {"null", "null"},
      {"{}", "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(camelized(c.in), c.out) << c.in;
}

TEST(CoreCamelize, CollidingKeysKeepTheLastOldKeyInByteOrder) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // Worked: in {"a~":1,"a_~":2} both keys become "a~". Since '_' sorts before '~', "a~" is the
  // last old key in byte order, so its value 1 survives.
  const Case cases[] = {
      {R"({"fastPeriod":7,"fast_period":5})", R"({"fastPeriod":5})"},
      {R"({"fast__period":1,"fast_period":2})", R"({"fastPeriod":2})"},
      {R"({"fast_Period":1,"fast_period":2})", R"({"fastPeriod":2})"},
      {R"({"a~":1,"a_~":2})", R"({"a~":1})"},
      {R"({"a_b":1,"aB":2,"a__b":3,"z":4})", R"({"aB":1,"z":4})"},
      {R"({"x":[{"k_v":1,"kV":2}]})", R"({"x":[{"kV":1}]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(camelized(c.in), c.out) << c.in;
}

TEST(CoreCamelize, LargeObjectWithCollisions) {
  // Beyond the sizes a short sort handles: 40 keys, every second one colliding.
  std::string in = "{", out = "{";
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(100 + i);
    in += (i ? "," : "") + std::string("\"k") + n + "V\":0,\"k" + n + "_v\":" + std::to_string(i);
    out += (i ? "," : "") + std::string("\"k") + n + "V\":" + std::to_string(i);
  }
  in += "}";
  out += "}";
  EXPECT_EQ(camelized(in), out);
}

}  // namespace
