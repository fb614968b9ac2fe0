// The volume strategies' configuration schema texts, which only the
// registrations hand out (the rest is tested through Python).
#include <gtest/gtest.h>

#include <string>

#include "strategies/registry/registration.hpp"

namespace velmoric::strategies {
namespace {

// Expected schema fragment for an optional unsigned 32-bit property: the type admits null, and the
// minimum is written as the float 0.0 rather than the integer 0, so the text must match character
// for character.
constexpr const char* kU32 = R"({"type":["integer","null"],"format":"uint32","minimum":0.0})";
// Expected fragment for an optional double property; unlike kU32 it carries no minimum.
constexpr const char* kF64 = R"({"type":["number","null"],"format":"double"})";

// Builds the full expected schema text by plain concatenation, so title and description must not
// contain quotes or backslashes. Properties appear in the order given. Every case below lists them
// sorted by key, which is the order the test name claims the registrations emit. For example,
// {{"a", kU32}} yields ...,"properties":{"a":{...}},"additionalProperties":false}.
std::string schema(std::string title, std::string description,
                   std::initializer_list<std::pair<const char*, const char*>> properties) {
  std::string out = R"({"$schema":"http://json-schema.org/draft-07/schema#","title":")" + title +
                    R"(","description":")" + description + R"(","type":"object","properties":{)";
  // The separator starts empty so the first property gets no leading comma; with two properties
  // the text reads "a":X,"b":Y.
  const char* sep = "";
  for (const auto& [key, kind] : properties) {
    out += std::string(sep) + '"' + key + "\":" + kind;
    sep = ",";
  }
  // Closes the properties object and expects the schema to forbid keys that are not listed.
  return out + R"(},"additionalProperties":false})";
}

TEST(StratVolRegistrations, SchemaTextsListPropertiesInKeyOrder) {
  // Each id is paired with the exact text its registration must return; ids sharing a config type
  // would repeat the same text.
  const std::pair<const char*, std::string> cases[] = {
      {"accumulation_distribution", schema("AccumulationDistributionConfig",
                                           "Accumulation Distribution Strategy configuration", {{"period", kU32}})},
      {"chaikin_money_flow",
       schema("ChaikinMoneyFlowConfig", "Chaikin Money Flow Strategy configuration", {{"period", kU32}})},
      {"ease_of_movement",
       schema("EaseOfMovementConfig", "Ease of Movement Strategy configuration", {{"period", kU32}})},
      {"force_index", schema("ForceIndexConfig", "Force Index Strategy configuration",
                             {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"money_flow_index", schema("MoneyFlowIndexConfig", "Money Flow Index Strategy configuration",
                                  {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"negative_volume_index", schema("NegativeVolumeIndexConfig", "Negative Volume Index Strategy configuration",
                                       {{"period", kU32}, {"start", kF64}})},
      {"obv", schema("OBVConfig", "OBV Strategy configuration", {{"lookbackPeriod", kU32}})},
      {"obv_confirmation", schema("ObvConfirmationConfig", "OBV Confirmation Strategy configuration",
                                  {{"obvPeriod", kU32}, {"pricePeriod", kU32}})},
      {"volume_price_trend", schema("VolumePriceTrendConfig", "Volume Price Trend Strategy configuration",
                                    {{"minCriteriaMet", kU32}, {"vptThreshold", kF64}})},
      {"volume_weighted_average_price",
       schema("VolumeWeightedAveragePriceConfig", "Volume Weighted Average Price Strategy configuration",
              {{"period", kU32}})},
      {"vwap_breakout", schema("VwapBreakoutConfig", "VWAP Breakout Strategy configuration",
                               {{"breakoutThreshold", kF64}, {"period", kU32}})},
      {"vwap_reversion", schema("VwapReversionConfig", "VWAP Reversion Strategy configuration",
                                {{"deviationThreshold", kF64}, {"period", kU32}})},
  };
  // walk visits every registration; if an id occurred twice, the last one visited would be
  // checked.
  for (const auto& [id, text] : cases) {
    const StrategyRegistration* found = nullptr;
    strategy_registration_list().walk([&](const StrategyRegistration& r) {
      if (r.id == id) found = &r;
    });
    // ASSERT ends this test on a missing id, so the dereferences below never see null.
    ASSERT_NE(found, nullptr) << id;
    EXPECT_EQ(found->kind, "signal") << id;
    EXPECT_EQ(found->config_schema(), text) << id;
    // Two calls returning the same address show that config_schema hands out a reference to one
    // stored string instead of building a fresh one on each call.
    EXPECT_EQ(&found->config_schema(), &found->config_schema()) << id << ": the text is built once";
  }
}

}  // namespace
}  // namespace velmoric::strategies
