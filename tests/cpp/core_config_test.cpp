/*
 * Exercises configuration records. Each test struct declares its fields through a constexpr spec()
 * that gives the record name, a description and fields with optional defaults and documentation
 * texts. config::parse reads a JSON value into the struct, either from an object keyed by field
 * name or from an array by field position, and yields an error message, no record, or a record.
 * The tests pin the exact error wording, the reading of given and null fields, signed bounds,
 * default lookup through get, resolve and defaults_json, and the draft-07 schema text built from
 * the same spec. camelize_keys appears only to turn snake-case keys into the declared field names
 * before parsing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/camelize.hpp"
#include "core/config.hpp"
#include "core/json.hpp"

namespace {

namespace config = velmoric::config;
namespace json = velmoric::json;

// One optional u32 field and no descriptions; as a one-field record it gives the singular forms of
// the unknown-field and array-length messages.
struct ATRConfig {
  std::optional<std::uint32_t> period;
  static constexpr auto spec() { return config::record<ATRConfig>("ATRConfig", "", config::field("period", &ATRConfig::period)); }
};

// Two fields, so an unknown key gets the "`period` or `stdDev`" form and the array form needs
// exactly two elements.
struct BBConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> stdDev;
  static constexpr auto spec() {
    return config::record<BBConfig>("BBConfig", "", config::field("period", &BBConfig::period),
                                    config::field("stdDev", &BBConfig::stdDev));
  }
};

struct VWAPConfig {
  std::optional<std::uint32_t> period;
  std::optional<std::string> priceSource;
  std::optional<bool> anchored;
  std::optional<std::uint32_t> sessionLength;
  static constexpr auto spec() {
    return config::record<VWAPConfig>("VWAPConfig", "", config::field("period", &VWAPConfig::period),
                                      config::field("priceSource", &VWAPConfig::priceSource),
                                      config::field("anchored", &VWAPConfig::anchored),
                                      config::field("sessionLength", &VWAPConfig::sessionLength));
  }
};

// Five fields, enough for the "expected one of" listing, which follows declaration order rather
// than byte order.
struct MultiFactorConfig {
  std::optional<std::uint32_t> rebalanceInterval;
  std::optional<double> topPercentile, valueWeight, qualityWeight, momentumWeight;
  static constexpr auto spec() {
    using R = MultiFactorConfig;
    return config::record<R>("MultiFactorConfig", "", config::field("rebalanceInterval", &R::rebalanceInterval),
                             config::field("topPercentile", &R::topPercentile),
                             config::field("valueWeight", &R::valueWeight),
                             config::field("qualityWeight", &R::qualityWeight),
                             config::field("momentumWeight", &R::momentumWeight));
  }
};

// The third argument to field is a default of -1. The member stays optional, so parsing still
// leaves it empty and only get, resolve-style lookups and defaults_json fall back to -1.
struct ShiftConfig {
  std::optional<std::int32_t> shift;
  static constexpr auto spec() {
    return config::record<ShiftConfig>("ShiftConfig", "", config::field("shift", &ShiftConfig::shift, -1));
  }
};

// No fields at all: any key is unknown, and only an empty array is a valid array form.
struct BuyAndHoldConfig {
  static constexpr auto spec() {
    return config::record<BuyAndHoldConfig>("BuyAndHoldConfig", "Buy and Hold Strategy configuration");
  }
};

// Kept at namespace scope so the spans passed as defaults in DemoConfig::spec() refer to objects
// with static storage duration, which outlive every use of the spec.
constexpr std::array<std::string_view, 2> kDefaultNames{"close", "open"};
constexpr std::array<double, 2> kDefaultWeights{0.5, 1.0};

// Every field kind, with defaults and documentation texts.
struct DemoConfig {
  std::optional<std::uint32_t> period;
  std::optional<double> stdDev;
  std::optional<bool> useEma;
  std::optional<std::string> source;
  std::optional<std::vector<std::string>> names;
  std::optional<std::vector<double>> weights;
  static constexpr auto spec() {
    using R = DemoConfig;
    // The stdDev default is written as the int 30 with an empty description. defaults_json renders
    // it as 30.0 and the schema writes no description for it; source, names and weights carry
    // defaults but no documentation text.
    return config::record<R>("DemoConfig", "Demo Strategy configuration",
                             config::field("period", &R::period, 20u, "Lookback \"period\""),
                             config::field("stdDev", &R::stdDev, 30, {}),
                             config::field("useEma", &R::useEma, false, "Use an EMA"),
                             config::field("source", &R::source, "close"),
                             config::field("names", &R::names, std::span<const std::string_view>(kDefaultNames)),
                             config::field("weights", &R::weights, std::span<const double>(kDefaultWeights)));
  }
};

// Records a failure and returns a null Value when the test text is not valid JSON.
json::Value json_of(std::string_view text) {
  auto v = json::parse_text(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : json::Value();
}

// Returns an empty string on success, so a case that unexpectedly parses fails with an empty
// message set against the expected one.
template <class R>
std::string error_of(const json::Value& v) {
  auto r = config::parse<R>(&v);
  return r ? std::string() : r.error();
}

using ErrorFn = std::string (*)(const json::Value&);

// A whole float such as 14.0 in an integer field is a type error, while an integer out of range is
// a value error. Floats print in float_text form, so 1e20 appears as `1e+20` and -0.0 keeps its
// sign. A list field rejects a null element even though the field itself may be null.
TEST(CoreConfigReader, Messages) {
  struct Case {
    ErrorFn read;
    std::string_view config;
    std::string_view message;
  };
  // Worked: {"zeta":1,"period":"bad"} reports period's type error because 'p' sorts before 'z',
  // while in {"period":"bad","Zeta":1} uppercase 'Z' sorts before 'p' and the unknown key wins.
  // For BuyAndHoldConfig, "a" is reported even though its value is null.
  const Case cases[] = {
      // Found-value kinds for an integer field.
      {error_of<BBConfig>, R"({"period":true})", "invalid type: boolean `true`, expected u32"},
      {error_of<BBConfig>, R"({"period":false})", "invalid type: boolean `false`, expected u32"},
      {error_of<BBConfig>, R"({"period":[14]})", "invalid type: sequence, expected u32"},
      {error_of<BBConfig>, R"({"period":{}})", "invalid type: map, expected u32"},
      {error_of<BBConfig>, R"({"period":"14"})", R"(invalid type: string "14", expected u32)"},
      {error_of<BBConfig>, R"({"period":"a\"b\n"})", R"(invalid type: string "a\"b\n", expected u32)"},
      // Integer bounds and floats for an integer field.
      {error_of<BBConfig>, R"({"period":-1})", "invalid value: integer `-1`, expected u32"},
      {error_of<BBConfig>, R"({"period":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {error_of<BBConfig>, R"({"period":18446744073709551615})",
       "invalid value: integer `18446744073709551615`, expected u32"},
      {error_of<BBConfig>, R"({"period":14.0})", "invalid type: floating point `14.0`, expected u32"},
      {error_of<BBConfig>, R"({"period":1e20})", "invalid type: floating point `1e+20`, expected u32"},
      {error_of<BBConfig>, R"({"period":0.5})", "invalid type: floating point `0.5`, expected u32"},
      {error_of<BBConfig>, R"({"period":-0.0})", "invalid type: floating point `-0.0`, expected u32"},
      {error_of<MultiFactorConfig>, R"({"rebalanceInterval":20.0})",
       "invalid type: floating point `20.0`, expected u32"},
      // Other field kinds.
      {error_of<BBConfig>, R"({"stdDev":"2"})", R"(invalid type: string "2", expected f64)"},
      {error_of<BBConfig>, R"({"stdDev":false})", "invalid type: boolean `false`, expected f64"},
      {error_of<VWAPConfig>, R"({"priceSource":1})", "invalid type: integer `1`, expected a string"},
      {error_of<VWAPConfig>, R"({"priceSource":["a"]})", "invalid type: sequence, expected a string"},
      {error_of<VWAPConfig>, R"({"anchored":1})", "invalid type: integer `1`, expected a boolean"},
      {error_of<VWAPConfig>, R"({"anchored":"true"})", R"(invalid type: string "true", expected a boolean)"},
      {error_of<DemoConfig>, R"({"names":"close"})", R"(invalid type: string "close", expected a sequence)"},
      {error_of<DemoConfig>, R"({"names":["a",1]})", "invalid type: integer `1`, expected a string"},
      {error_of<DemoConfig>, R"({"weights":{}})", "invalid type: map, expected a sequence"},
      {error_of<DemoConfig>, R"({"weights":[1,"x"]})", R"(invalid type: string "x", expected f64)"},
      {error_of<DemoConfig>, R"({"weights":[1,null]})", "invalid type: null, expected f64"},
      // Unknown keys, by the number of fields.
      {error_of<ATRConfig>, R"({"Period":14})", "unknown field `Period`, expected `period`"},
      {error_of<BBConfig>, R"({"window":1})", "unknown field `window`, expected `period` or `stdDev`"},
      {error_of<MultiFactorConfig>, R"({"x":1})",
       "unknown field `x`, expected one of `rebalanceInterval`, `topPercentile`, `valueWeight`, `qualityWeight`, "
       "`momentumWeight`"},
      {error_of<BuyAndHoldConfig>, R"({"b":1,"a":null})", "unknown field `a`, there are no fields"},
      // The first failing key in byte order decides.
      {error_of<BBConfig>, R"({"period":"bad","Zeta":1})", "unknown field `Zeta`, expected `period` or `stdDev`"},
      {error_of<BBConfig>, R"({"zeta":1,"period":"bad"})", R"(invalid type: string "bad", expected u32)"},
      {error_of<BBConfig>, R"({"stdDev":"x","period":-3})", "invalid value: integer `-3`, expected u32"},
      // Array form.
      {error_of<BBConfig>, "[20]", "invalid length 1, expected struct BBConfig with 2 elements"},
      {error_of<BBConfig>, "[]", "invalid length 0, expected struct BBConfig with 2 elements"},
      {error_of<ATRConfig>, "[]", "invalid length 0, expected struct ATRConfig with 1 element"},
      {error_of<VWAPConfig>, "[9,null,true]", "invalid length 3, expected struct VWAPConfig with 4 elements"},
      {error_of<BBConfig>, "[20,2.5,1]", "invalid length 3, expected fewer elements in array"},
      {error_of<BuyAndHoldConfig>, "[0]", "invalid length 1, expected fewer elements in array"},
      {error_of<BBConfig>, "[1.5]", "invalid type: floating point `1.5`, expected u32"},
      {error_of<BBConfig>, R"([1,"x",3])", R"(invalid type: string "x", expected f64)"},
      // The whole configuration of another kind.
      {error_of<BBConfig>, "5", "invalid type: integer `5`, expected struct BBConfig"},
      {error_of<BBConfig>, "-5", "invalid type: integer `-5`, expected struct BBConfig"},
      {error_of<BBConfig>, "null", "invalid type: null, expected struct BBConfig"},
      {error_of<BBConfig>, "true", "invalid type: boolean `true`, expected struct BBConfig"},
      {error_of<BBConfig>, "2.5", "invalid type: floating point `2.5`, expected struct BBConfig"},
      {error_of<BuyAndHoldConfig>, R"("x")", R"(invalid type: string "x", expected struct BuyAndHoldConfig)"},
  };
  // In the array form, elements are checked in order before the count. So [1.5] gives the
  // element's type error and [1,"x",3] gives the stdDev error, while [9,null,true] has valid
  // elements but is one short of VWAPConfig's four fields.
  for (const auto& c : cases) EXPECT_EQ(c.read(json_of(c.config)), c.message) << c.config;
}

// Reads BBConfig both ways. A null, whether as a key's value or as an array element, and a missing
// key both leave the field empty; 4294967295 is the largest period accepted.
TEST(CoreConfigReader, ObjectAndArrayFormsReadTheGivenFields) {
  // r holds either an error or an optional record. Both layers are tested before the double
  // dereference, and a default BBConfig is returned when either is empty.
  const auto bb = [](std::string_view text) {
    const json::Value v = json_of(text);
    auto r = config::parse<BBConfig>(&v);
    EXPECT_TRUE(r.has_value()) << text << ": " << (r ? "" : r.error());
    return r && *r ? **r : BBConfig{};
  };
  BBConfig a = bb(R"({"period":14,"stdDev":2})");
  EXPECT_EQ(a.period, 14u);
  EXPECT_EQ(a.stdDev, 2.0);
  a = bb("[20,2.5]");
  EXPECT_EQ(a.period, 20u);
  EXPECT_EQ(a.stdDev, 2.5);
  a = bb("[null,3]");
  EXPECT_FALSE(a.period.has_value());
  EXPECT_EQ(a.stdDev, 3.0);
  a = bb(R"({"period":null})");
  EXPECT_FALSE(a.period.has_value());
  a = bb(R"({"period":4294967295,"stdDev":-1})");
  EXPECT_EQ(a.period, 4294967295u);
  EXPECT_EQ(a.stdDev, -1.0);
  a = bb("{}");
  EXPECT_FALSE(a.period || a.stdDev);

  // A null pointer is a success that holds no record, unlike a JSON null, which fails with
  // "expected struct BBConfig".
  EXPECT_FALSE(config::parse<BBConfig>(nullptr)->has_value());
  const json::Value empty = json_of("[]");
  // With zero fields, the empty array already has the required length, so a record is produced.
  EXPECT_TRUE(config::parse<BuyAndHoldConfig>(&empty)->has_value());

  // Snake-case keys pass the key normaliser first.
  const json::Value vwap = json::camelize_keys(json_of(R"({"price_source":"hlc3","anchored":true,"session_length":390})"));
  // After camelizing, price_source and session_length match the declared names; period was not
  // given and stays empty.
  auto r = config::parse<VWAPConfig>(&vwap);
  ASSERT_TRUE(r.has_value() && r->has_value());
  EXPECT_FALSE((*r)->period.has_value());
  EXPECT_EQ((*r)->priceSource, "hlc3");
  EXPECT_EQ((*r)->anchored, true);
  EXPECT_EQ((*r)->sessionLength, 390u);
  const json::Value by_position = json_of(R"([null,"hlc3",true,390])");
  auto p = config::parse<VWAPConfig>(&by_position);
  ASSERT_TRUE(p.has_value() && p->has_value());
  // Comparing the to_json output shows that the keyed and positional forms filled the same fields
  // with the same values.
  EXPECT_EQ(config::to_json(**p), config::to_json(**r));

  const json::Value lists = json_of(R"({"names":["x","y"],"weights":[1,2.5]})");
  auto d = config::parse<DemoConfig>(&lists);
  ASSERT_TRUE(d.has_value() && d->has_value());
  EXPECT_EQ((*d)->names, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ((*d)->weights, (std::vector<double>{1.0, 2.5}));
}

TEST(CoreConfigReader, SignedIntegerField) {
  // Returns the parsed shift, or nullopt both when the field is null and when parsing failed; the
  // EXPECT inside reports the failure case.
  const auto shift = [](std::string_view text) -> std::optional<std::int32_t> {
    const json::Value v = json_of(text);
    auto r = config::parse<ShiftConfig>(&v);
    EXPECT_TRUE(r.has_value()) << text << ": " << (r ? "" : r.error());
    return r && *r ? (*r)->shift : std::nullopt;
  };
  EXPECT_EQ(shift(R"({"shift":-2147483648})"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(shift(R"({"shift":2147483647})"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(shift("[-3]"), -3);
  EXPECT_EQ(shift("[0]"), 0);
  EXPECT_FALSE(shift(R"({"shift":null})").has_value());

  // The int32 range is exact at both ends. One past either end, and the u64 maximum, are value
  // errors naming i32, and a whole float is still a type error.
  for (const auto& [text, message] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {R"({"shift":2147483648})", "invalid value: integer `2147483648`, expected i32"},
           {R"({"shift":-2147483649})", "invalid value: integer `-2147483649`, expected i32"},
           {R"({"shift":18446744073709551615})", "invalid value: integer `18446744073709551615`, expected i32"},
           {R"({"shift":-2.0})", "invalid type: floating point `-2.0`, expected i32"},
           {R"({"shift":"1"})", R"(invalid type: string "1", expected i32)"},
           {R"({"shift":true})", "invalid type: boolean `true`, expected i32"},
       })
    EXPECT_EQ(error_of<ShiftConfig>(json_of(text)), message) << text;

  // get on an absent record returns the declared default -1, and defaults_json writes the same
  // value.
  EXPECT_EQ(config::get(std::optional<ShiftConfig>{}, &ShiftConfig::shift), -1);
  EXPECT_EQ(json::to_text(config::defaults_json<ShiftConfig>()), R"({"shift":-1})");
  // A signed field's schema has format int32 and, unlike the uint32 fields, no minimum.
  EXPECT_EQ(config::schema_text<ShiftConfig>(),
            R"({"$schema":"http://json-schema.org/draft-07/schema#","title":"ShiftConfig","type":"object",)"
            R"("properties":{"shift":{"type":["integer","null"],"format":"int32"}},"additionalProperties":false})");
}

TEST(CoreConfigDefaults, GetResolveAndDefaultsJson) {
  DemoConfig given;
  given.period = 7;
  // get returns the set value when there is one, else the declared default. period is set to 7 and
  // wins over 20, while stdDev, source and names fall back to theirs.
  EXPECT_EQ(config::get(given, &DemoConfig::period), 7u);
  EXPECT_EQ(config::get(std::optional<DemoConfig>{}, &DemoConfig::period), 20u);
  EXPECT_EQ(config::get(given, &DemoConfig::stdDev), 30.0);
  EXPECT_EQ(config::get(given, &DemoConfig::source), "close");
  EXPECT_EQ(config::get(given, &DemoConfig::names), (std::vector<std::string>{"close", "open"}));

  // resolve fills every unset field from its default, keeping period 7 and taking weights from
  // kDefaultWeights.
  const DemoConfig all = config::resolve(std::optional<DemoConfig>(given));
  EXPECT_EQ(all.period, 7u);
  EXPECT_EQ(all.weights, (std::vector<double>{0.5, 1.0}));

  // to_json writes only the fields that are set, so only period appears.
  EXPECT_EQ(json::to_text(config::to_json(given)), R"({"period":7})");
  // defaults_json lists every field that has a default, in key byte order; the 30 given for stdDev
  // comes out as 30.0 because the field is a double.
  EXPECT_EQ(json::to_text(config::defaults_json<DemoConfig>()),
            R"({"names":["close","open"],"period":20,"source":"close","stdDev":30.0,"useEma":false,)"
            R"("weights":[0.5,1.0]})");
  EXPECT_EQ(json::to_text(config::defaults_json<BuyAndHoldConfig>()), "{}");

  // Fields without a declared default stay absent.
  EXPECT_EQ(json::to_text(config::defaults_json<BBConfig>()), "{}");
}

TEST(CoreConfigSchema, CompactDraft07Text) {
  const std::string demo = config::schema_text<DemoConfig>();
  // Schema text is compact, with properties in key byte order. Each type is paired with "null"
  // because every member is optional, uint32 fields get format uint32 and minimum 0.0, and a
  // description appears only where a non-empty one was given.
  EXPECT_EQ(demo,
            R"({"$schema":"http://json-schema.org/draft-07/schema#","title":"DemoConfig",)"
            R"("description":"Demo Strategy configuration","type":"object","properties":{)"
            R"("names":{"type":["array","null"],"items":{"type":"string"}},)"
            R"("period":{"description":"Lookback \"period\"","type":["integer","null"],"format":"uint32","minimum":0.0},)"
            R"("source":{"type":["string","null"]},)"
            R"("stdDev":{"type":["number","null"],"format":"double"},)"
            R"("useEma":{"description":"Use an EMA","type":["boolean","null"]},)"
            R"("weights":{"type":["array","null"],"items":{"type":"number","format":"double"}}},)"
            R"("additionalProperties":false})");
  // The escaped quotes in period's description must still leave parsable JSON.
  EXPECT_TRUE(json::parse_text(demo).has_value());

  // A record without fields omits "properties" entirely but keeps additionalProperties false,
  // matching the unknown-field errors.
  EXPECT_EQ(config::schema_text<BuyAndHoldConfig>(),
            R"({"$schema":"http://json-schema.org/draft-07/schema#","title":"BuyAndHoldConfig",)"
            R"("description":"Buy and Hold Strategy configuration","type":"object","additionalProperties":false})");
  // ATRConfig passes an empty description, and no record-level "description" key is written for
  // it.
  EXPECT_EQ(config::schema_text<ATRConfig>(),
            R"({"$schema":"http://json-schema.org/draft-07/schema#","title":"ATRConfig","type":"object",)"
            R"("properties":{"period":{"type":["integer","null"],"format":"uint32","minimum":0.0}},)"
            R"("additionalProperties":false})");
}

}  // namespace
