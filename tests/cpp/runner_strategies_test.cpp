/*
 * Runs strategies through the registry by id. run_strategy takes held input series and an optional
 * JSON configuration and returns either signals or an error, and outcome gives that error's text.
 * Signals hold one value per bar: 1 to buy, -1 to sell, 0 for nothing. Each error text starts with
 * its category, and configuration errors are reported before problems with the input series.
 * Registrations also carry display metadata, default parameters with optimization bounds, and a
 * JSON schema for the configuration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/registry/runner.hpp"
#include "tests/cpp/strategy_test_support.hpp"

namespace velmoric::strategies {
namespace {

using namespace testing;

// Wraps the shared bars helper so a case only lists closing prices.
HeldInput closes(std::vector<double> c) { return bars(std::move(c)); }

struct ErrorCase {
  const char* config;
  const char* message;
};

// Lookup uses the exact, case-sensitive id. An unknown id is reported the same way whether or not
// a configuration is given.
TEST(RunnerLookup, FindsRegisteredIdsExactly) {
  EXPECT_NE(find_strategy("buy_and_hold"), nullptr);
  EXPECT_NE(find_strategy("rsi"), nullptr);
  EXPECT_EQ(find_strategy("RSI"), nullptr);
  EXPECT_EQ(find_strategy(""), nullptr);
  EXPECT_EQ(outcome("nope", closes({1.0}), std::nullopt), "Unknown strategy: nope");
  EXPECT_EQ(outcome("Rsi", closes({1.0}), cfg("{}")), "Unknown strategy: Rsi");
}

TEST(RunnerBuyAndHold, BuysOnTheFirstBarOnly) {
  for (const auto& c : {std::vector<double>{5.0, 6.0, 7.0}, std::vector<double>{42.0}}) {
    HeldInput in = closes(c);
    in.highs = in.hold({1.0});  // other series are never read
    // The empty string is passed as std::nullopt. "{}" and "[]" are both accepted as an empty
    // configuration.
    for (const char* config : {"", "{}", "[]"}) {
      auto r = run_strategy("buy_and_hold", in, *config ? cfg(config) : std::nullopt);
      ASSERT_TRUE(r.has_value()) << config;
      Signals want(c.size(), 0);
      want[0] = 1;
      // Every configuration form gives 1 on bar 0 and 0 elsewhere, even on a single bar.
      EXPECT_EQ(*r, want);
    }
  }
}

TEST(RunnerBuyAndHold, Errors) {
  // With no configuration, an empty close series fails validation.
  EXPECT_EQ(outcome("buy_and_hold", closes({}), std::nullopt),
            "Validation error: Input arrays cannot be empty");
  // The configuration has no fields, so any key or array element is rejected. For zeta and alpha
  // the error names alpha, not zeta, the key written first. Scalars fail as the wrong type.
  const ErrorCase cases[] = {
      {R"({"period": 3})", "unknown field `period`, there are no fields"},
      {R"({"zeta": 1, "alpha": 2})", "unknown field `alpha`, there are no fields"},
      {"[0]", "invalid length 1, expected fewer elements in array"},
      {"true", "invalid type: boolean `true`, expected struct BuyAndHoldConfig"},
      {R"("x")", "invalid type: string \"x\", expected struct BuyAndHoldConfig"},
  };
  for (const auto& c : cases) {
    // The configuration is checked before the series.
    EXPECT_EQ(outcome("buy_and_hold", closes({}), cfg(c.config)),
              std::string("Config error: Invalid config for BuyAndHoldConfig: ") + c.message)
        << c.config;
  }
}

TEST(RunnerRsi, ConfigurationErrors) {
  // Parsing is strict: a float is not accepted as a u32 period, and -1 and 2^32 fall outside u32.
  // An array must list period, oversold and overbought in that order, exactly three of them, with
  // null allowed. Values that parse are then range-checked: period from 2 to 100, each threshold
  // from 0 to 100.
  const ErrorCase cases[] = {
      {R"({"period": 14.0})", "Config error: Invalid config for RSIConfig: invalid type: floating point `14.0`, expected u32"},
      {R"({"level": 1})", "Config error: Invalid config for RSIConfig: unknown field `level`, expected one of `period`, `oversold`, `overbought`"},
      {R"({"zeta": 1, "beta": 1})", "Config error: Invalid config for RSIConfig: unknown field `beta`, expected one of `period`, `oversold`, `overbought`"},
      {R"({"period": -1})", "Config error: Invalid config for RSIConfig: invalid value: integer `-1`, expected u32"},
      {R"({"period": 4294967296})", "Config error: Invalid config for RSIConfig: invalid value: integer `4294967296`, expected u32"},
      {R"({"oversold": "x"})", "Config error: Invalid config for RSIConfig: invalid type: string \"x\", expected f64"},
      {"[14, 30]", "Config error: Invalid config for RSIConfig: invalid length 2, expected struct RSIConfig with 3 elements"},
      {"[]", "Config error: Invalid config for RSIConfig: invalid length 0, expected struct RSIConfig with 3 elements"},
      {"[14, 30, 70, 1]", "Config error: Invalid config for RSIConfig: invalid length 4, expected fewer elements in array"},
      {"5", "Config error: Invalid config for RSIConfig: invalid type: integer `5`, expected struct RSIConfig"},
      {R"({"period": 1})", "Validation error: RSI period must be at least 2"},
      {"[101, null, null]", "Validation error: RSI period must be at most 100"},
      {R"({"oversold": -1})", "Validation error: RSI oversold threshold must be at least 0"},
      {R"({"oversold": 100.5})", "Validation error: RSI oversold threshold must be at most 100"},
      {R"({"overbought": -0.5})", "Validation error: RSI overbought threshold must be at least 0"},
      {R"({"overbought": 100.5})", "Validation error: RSI overbought threshold must be at most 100"},
      // Checks come before the length test, and the first failing one wins.
      {R"({"period": 0, "oversold": -1})", "Validation error: RSI period must be at least 2"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome("rsi", closes({1.0}), cfg(c.config)), c.message) << c.config;
}

TEST(RunnerRsi, AcceptedConfigurationsMatchTheDefaults) {
  std::vector<double> c;
  // Builds a 40-bar series from cycles of length 7 and 3, long enough for every period tested
  // below.
  for (int i = 0; i < 40; ++i) c.push_back(100.0 + (i % 7) * 3.0 - (i % 3) * 4.0);
  const auto base = run_strategy("rsi", closes(c), std::nullopt);
  ASSERT_TRUE(base.has_value());
  // Null fields, the positional form, a float 30.0 for the f64 threshold and a lone period 14 all
  // resolve to the defaults 14, 30 and 70.
  for (const char* config : {"{}", R"({"period": null, "oversold": null, "overbought": null})", "[14, 30, 70]",
                             "[null, 30.0, null]", R"({"period": 14})"}) {
    auto r = run_strategy("rsi", closes(c), cfg(config));
    ASSERT_TRUE(r.has_value()) << config;
    EXPECT_EQ(*r, *base) << config;
  }
  // Range edges are accepted, and so is oversold above overbought, since no check relates the two
  // levels. Period 39 still runs on 40 bars.
  for (const char* config : {R"({"period": 2})", R"({"period": 39})", R"({"oversold": 0, "overbought": 100})",
                             R"({"oversold": 80, "overbought": 20})"}) {
    auto r = run_strategy("rsi", closes(c), cfg(config));
    // gtest evaluates the streamed message only when the assertion fails, so r.error() is read
    // only on an error result.
    ASSERT_TRUE(r.has_value()) << config << ": " << r.error();
    EXPECT_EQ(r->size(), c.size());
  }
}

TEST(RunnerRsi, MinimumLength) {
  // The series must be longer than the period: 14 bars fail the default period 14, 2 bars fail
  // period 2, and 15 bars pass.
  const std::string want = "Insufficient data: Insufficient data for RSI strategy";
  EXPECT_EQ(outcome("rsi", closes({}), std::nullopt), want);
  EXPECT_EQ(outcome("rsi", closes(std::vector<double>(14, 1.0)), std::nullopt), want);
  EXPECT_EQ(outcome("rsi", closes({1.0, 2.0}), cfg(R"({"period": 2})")), want);
  auto r = run_strategy("rsi", closes(std::vector<double>(15, 1.0)), std::nullopt);
  ASSERT_TRUE(r.has_value());
  // A flat series produces no crossing, so every signal is 0.
  EXPECT_EQ(*r, Signals(15, 0));
}

TEST(RunnerRsi, FirstSignalComesTheBarAfterTheSeed) {
  // Fourteen falls seed the RSI at 0 on bar 14; the jump on bar 15 lifts it
  // through 30.
  std::vector<double> c;
  // Closes fall from 100 to 86 over bars 0 to 14, and bar 15 closes at 96.
  for (int i = 0; i < 15; ++i) c.push_back(100.0 - i);
  c.push_back(96.0);
  auto r = run_strategy("rsi", closes(c), std::nullopt);
  ASSERT_TRUE(r.has_value());
  Signals want(16, 0);
  want[15] = 1;
  EXPECT_EQ(*r, want);
}

TEST(RunnerRsi, BuysAndSellsOnLevelCrossings) {
  // Period 2: RSI 0 at bar 2, then 50, 75, 37.5, 18.75.
  auto r = run_strategy("rsi", closes({10, 9, 8, 9, 10, 9, 8}), cfg(R"({"period": 2})"));
  ASSERT_TRUE(r.has_value());
  // With levels 30 and 70, bar 3 buys as the RSI rises from 0 to 50 through 30. Bar 4 stays quiet
  // because the rise from 50 to 75 starts above 30. Bar 5 sells as 75 falls to 37.5 through 70.
  EXPECT_EQ(*r, (Signals{0, 0, 0, 1, 0, -1, 0}));
  // Swapped levels: 50 is no rise through 80, 37.5 is a fall through 40.
  r = run_strategy("rsi", closes({10, 9, 8, 9, 10, 9, 8}), cfg("[2, 80, 40]"));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, (Signals{0, 0, 0, 0, 0, -1, 0}));
  // A steady rise pins the RSI at its no-loss value: nothing crosses.
  std::vector<double> rising;
  for (int i = 0; i < 30; ++i) rising.push_back(i);
  r = run_strategy("rsi", closes(rising), std::nullopt);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, Signals(30, 0));
}

TEST(RunnerRegistrations, RecordsDefaultsAndSchemas) {
  struct Case {
    const char* id;
    const char* name;
    const char* category;
    std::vector<std::string_view> timeframes;
    const char* description;
    const char* defaults;
    const char* schema;
  };
  // The defaults give period as the integer 14 and the thresholds as doubles, 30.0 and 70.0. The
  // RSI schema allows null for every field.
  const Case cases[] = {
      {"buy_and_hold", "Buy and Hold", "special", {"1d", "1w", "1M"}, "Buy on first bar and hold position forever",
       R"({"optimization_bounds":[],"params":{}})",
       R"({"$schema":"http://json-schema.org/draft-07/schema#","title":"BuyAndHoldConfig","description":"Buy and Hold Strategy configuration","type":"object","additionalProperties":false})"},
      {"rsi", "RSI Momentum Strategy", "momentum", {"15m", "1h", "4h"},
       "Generates buy signals when RSI crosses above oversold level and sell signals when RSI crosses below overbought level",
       R"({"optimization_bounds":[{"max":30.0,"min":5.0,"param_name":"period","step":1.0},{"max":40.0,"min":10.0,"param_name":"oversold","step":5.0},{"max":90.0,"min":60.0,"param_name":"overbought","step":5.0}],"params":{"overbought":70.0,"oversold":30.0,"period":14}})",
       R"({"$schema":"http://json-schema.org/draft-07/schema#","title":"RSIConfig","description":"RSI Strategy configuration","type":"object","properties":{"overbought":{"type":["number","null"],"format":"double"},"oversold":{"type":["number","null"],"format":"double"},"period":{"type":["integer","null"],"format":"uint32","minimum":0.0}},"additionalProperties":false})"},
  };
  for (const auto& c : cases) {
    const StrategyRegistration* r = registered(c.id);
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(r->name, c.name);
    EXPECT_EQ(r->category, c.category);
    EXPECT_EQ(std::vector<std::string_view>(r->default_timeframes.begin(), r->default_timeframes.end()),
              c.timeframes);
    EXPECT_EQ(r->description, c.description);
    // Both registered strategies are of the signal kind.
    EXPECT_EQ(r->kind, "signal");
    // The defaults are compared as text, so key order and number formatting both matter. Keys come
    // out in alphabetical order at every level.
    EXPECT_EQ(json::to_text(r->defaults()), c.defaults) << c.id;
    EXPECT_EQ(r->config_schema(), c.schema) << c.id;
    // config_schema returns a reference to the same string on every call.
    EXPECT_EQ(&r->config_schema(), &r->config_schema()) << "the schema text is built once";
  }
}

}  // namespace
}  // namespace velmoric::strategies
