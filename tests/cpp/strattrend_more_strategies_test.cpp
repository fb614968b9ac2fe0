// The trend strategies on oscillators, directional movement, stops, price
// levels and the ALMA, HMA, regression and vortex lines, through the runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "indicators/momentum/larsson.hpp"
#include "indicators/trend/direction.hpp"
#include "indicators/trend/trailing_stops.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/registry/runner.hpp"
#include "strategy_test_support.hpp"

namespace velmoric::strategies {
namespace {

using namespace test_support;

// A quiet NaN that the non-finite test writes into the middle of a close or high series.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The exact error text from the strategies that scan their input for non-finite values. Case
// tables store its c_str(), which stays valid because the string lives for the whole program.
const std::string kNonFinite = "Input contains a non-finite value (NaN or Infinity)";

// The eighteen strategy ids covered here. The category test runs each one on a random market with
// its defaults.
const char* const kIds[] = {"kdj",          "larsson",       "balance_of_power",      "chande_forecast_oscillator",
                            "adx",          "dmi",           "lin_reg_slope",         "aroon",
                            "parabolic_sar", "super_trend",  "pivot_points",          "typical_price",
                            "fibonacci_retracement", "alma_crossover", "alma_hma_divergence", "hma_trend",
                            "lin_reg_channel", "vortex"};

// A schema fragment for a nullable 32-bit signed integer. Only the Larsson fields use it, so
// useConsolidatingFilter, consolidatingLookback and signalOffset are integers rather than a
// boolean or unsigned counts.
constexpr const char* kI32 = R"({"type":["integer","null"],"format":"int32"})";

// Checks each registration's id, display name, category, timeframes, description, parameter
// bounds, default config JSON and JSON schema against the values written out below.
TEST(StratTrendMoreRegistrations, RecordsDefaultsAndSchemas) {
  // Three timeframe lists shared by the cases. Each strategy is registered for one of them.
  const std::vector<std::string_view> intraday{"15m", "1h", "4h"}, hourly{"1h", "4h", "1d"}, four_hour{"4h", "1d"};
  // CFO and Aroon register the same three bounds, so they share this string. Bounds are joined by
  // commas, and an empty string marks a strategy with no bounds, as for balance_of_power and
  // typical_price.
  const std::string levels_5_30 = bound("period", "5.0", "30.0", "1.0") + "," +
                                  bound("overbought", "60.0", "90.0", "5.0") + "," +
                                  bound("oversold", "10.0", "40.0", "5.0");
  // Entries give id, name, category, timeframes, description, bounds, default config and schema in
  // that order. Default keys are in alphabetical order. The pivot_points bounds name only period
  // although its defaults also carry periodHigh and periodLow. typical_price has no fields, so its
  // schema is written out whole, with additionalProperties false and no property list.
  const RegistrationCase cases[] = {
      {"kdj", "KDJ Trend", "trend", intraday,
       "Generates buy signals when J crosses above oversold level and sell signals when J crosses below overbought level",
       bound("period", "5.0", "30.0", "1.0") + "," + bound("period1", "2.0", "10.0", "1.0") + "," +
           bound("period2", "2.0", "10.0", "1.0") + "," + bound("overbought", "70.0", "90.0", "1.0") + "," +
           bound("oversold", "10.0", "30.0", "1.0"),
       R"({"overbought":80.0,"oversold":20.0,"period":14,"period1":3,"period2":3})",
       schema("KdjConfig", "KDJ Strategy configuration",
              {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}, {"period1", kU32}, {"period2", kU32}})},
      {"larsson", "Larsson Trend", "trend", four_hour,
       "Generates buy signals for impulse waves and sell signals for corrective waves using Larsson indicator with consolidating filter",
       bound("useConsolidatingFilter", "0.0", "1.0", "1.0") + "," + bound("consolidatingLookback", "5.0", "20.0", "1.0") +
           "," + bound("consolidatingThresholdPct", "0.01", "0.05", "0.005") + "," +
           bound("signalOffset", "-2.0", "2.0", "1.0"),
       R"({"consolidatingLookback":10,"consolidatingThresholdPct":0.02,"signalOffset":0,"useConsolidatingFilter":1})",
       schema("LarssonConfig", "Larsson Strategy configuration",
              {{"consolidatingLookback", kI32}, {"consolidatingThresholdPct", kF64}, {"signalOffset", kI32},
               {"useConsolidatingFilter", kI32}})},
      {"balance_of_power", "Balance of Power Trend", "trend", intraday,
       "Generates buy signals when Balance of Power crosses over zero and sell signals when Balance of Power crosses under zero",
       "", R"({"period":14})",
       schema("BalanceOfPowerConfig", "Balance of Power Strategy configuration", {{"period", kU32}})},
      {"chande_forecast_oscillator", "Chande Forecast Oscillator Trend", "trend", hourly,
       "Generates buy signals when CFO crosses under oversold level and sell signals when CFO crosses over overbought level",
       levels_5_30, R"({"overbought":70.0,"oversold":30.0,"period":14})",
       schema("ChandeForecastOscillatorConfig", "Chande Forecast Oscillator Strategy configuration",
              {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"adx", "ADX Trend", "trend", hourly,
       "Generates buy signals when ADX crosses above trend threshold in bullish trends (+DI > -DI), sell signals in bearish trends (-DI > +DI) or ranging markets",
       bound("period", "5.0", "30.0", "1.0") + "," + bound("trendThreshold", "15.0", "35.0", "1.0"),
       R"({"period":14,"trendThreshold":25.0})",
       schema("ADXConfig", "ADX Strategy configuration", {{"period", kU32}, {"trendThreshold", kF64}})},
      {"dmi", "DMI Trend", "trend", hourly,
       "Uses ADX and Directional Indicators for trend signals when ADX crosses over threshold with directional bias",
       bound("periodDi", "5.0", "30.0", "1.0") + "," + bound("periodAdx", "5.0", "30.0", "1.0") + "," +
           bound("adxThreshold", "15.0", "35.0", "1.0"),
       R"({"adxThreshold":25.0,"periodAdx":14,"periodDi":14})",
       schema("DmiConfig", "DMI Strategy configuration",
              {{"adxThreshold", kF64}, {"periodAdx", kU32}, {"periodDi", kU32}})},
      {"lin_reg_slope", "Linear Regression Slope Trend", "trend", hourly,
       "Generates signals based on slope direction with ADX confirmation for trending markets",
       bound("period", "10.0", "50.0", "1.0") + "," + bound("slopePeriod", "5.0", "20.0", "1.0") + "," +
           bound("periodAdx", "5.0", "30.0", "1.0") + "," + bound("adxThreshold", "15.0", "35.0", "1.0"),
       R"({"adxThreshold":25.0,"period":20,"periodAdx":14,"slopePeriod":10})",
       schema("LinregSlopeConfig", "Linear Regression Slope Strategy configuration",
              {{"adxThreshold", kF64}, {"period", kU32}, {"periodAdx", kU32}, {"slopePeriod", kU32}})},
      {"aroon", "Aroon Trend", "trend", hourly,
       "Generates buy signals when Aroon Up crosses over overbought level and sell signals when Aroon Down crosses under oversold level",
       levels_5_30, R"({"overbought":70.0,"oversold":30.0,"period":14})",
       schema("AroonConfig", "Aroon Strategy configuration", {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"parabolic_sar", "Parabolic SAR Trend", "trend", intraday,
       "Generates buy signals when price is above SAR and sell signals when price is below SAR",
       bound("step", "0.01", "0.05", "0.005") + "," + bound("maxStep", "0.01", "0.1", "0.01"),
       R"({"maxStep":0.02,"step":0.02})",
       schema("ParabolicSarConfig", "Parabolic SAR Strategy configuration", {{"maxStep", kF64}, {"step", kF64}})},
      {"super_trend", "Super Trend Trend", "trend", intraday,
       "Generates buy signals when trend changes to up and sell signals when trend changes to down",
       bound("period", "2.0", "20.0", "1.0") + "," + bound("multiplier", "1.0", "5.0", "0.5"),
       R"({"multiplier":3.0,"period":3})",
       schema("SuperTrendConfig", "Super Trend Strategy configuration", {{"multiplier", kF64}, {"period", kU32}})},
      {"pivot_points", "Pivot Points Trend", "trend", hourly,
       "Generates signals based on price position relative to pivot levels", bound("period", "5.0", "50.0", "1.0"),
       R"({"period":20,"periodHigh":20,"periodLow":20})",
       schema("PivotPointsConfig", "Pivot Points Strategy configuration",
              {{"period", kU32}, {"periodHigh", kU32}, {"periodLow", kU32}})},
      {"typical_price", "Typical Price Trend", "trend", intraday,
       "Generates buy signals when close is above typical price and sell signals when close is below typical price", "",
       "{}",
       R"({"$schema":"http://json-schema.org/draft-07/schema#","title":"TypicalPriceConfig","description":"Typical Price Strategy configuration","type":"object","additionalProperties":false})"},
      {"fibonacci_retracement", "Fibonacci Retracement Trend", "trend", intraday,
       "Generates buy signals when price is above Fibonacci level and sell signals when price is below Fibonacci level",
       bound("period", "20.0", "100.0", "5.0") + "," + bound("fibLevel", "0.236", "0.786", "0.05"),
       R"({"fibLevel":0.618,"period":50})",
       schema("FibonacciRetracementConfig", "Fibonacci Retracement Strategy configuration",
              {{"fibLevel", kF64}, {"period", kU32}})},
      {"alma_crossover", "ALMA Crossover Trend", "trend", intraday,
       "Generates buy signals when fast ALMA crosses above slow ALMA and sell signals when fast ALMA crosses below slow ALMA",
       bound("fastPeriod", "5.0", "20.0", "1.0") + "," + bound("slowPeriod", "15.0", "50.0", "1.0") + "," +
           bound("offset", "0.5", "1.0", "0.05"),
       R"({"fastPeriod":9,"offset":0.85,"slowPeriod":21})",
       schema("AlmacrossoverConfig", "ALMA Crossover Strategy configuration",
              {{"fastPeriod", kU32}, {"offset", kF64}, {"slowPeriod", kU32}})},
      {"alma_hma_divergence", "ALMA HMA Divergence Trend", "trend", intraday,
       "Generates buy signals when ALMA diverges above HMA by threshold and sell signals when ALMA diverges below HMA by threshold",
       bound("fastPeriod", "5.0", "20.0", "1.0") + "," + bound("slowPeriod", "10.0", "50.0", "1.0") + "," +
           bound("offset", "0.5", "1.0", "0.05") + "," + bound("divergenceThreshold", "0.001", "0.1", "0.001"),
       R"({"divergenceThreshold":0.01,"fastPeriod":9,"offset":0.85,"slowPeriod":21})",
       schema("AlmahmaDivergenceConfig", "ALMA HMA Divergence Strategy configuration",
              {{"divergenceThreshold", kF64}, {"fastPeriod", kU32}, {"offset", kF64}, {"slowPeriod", kU32}})},
      {"hma_trend", "HMA Trend", "trend", intraday,
       "Generates buy signals when HMA is rising and sell signals when HMA is falling",
       bound("period", "10.0", "50.0", "1.0"), R"({"period":21})",
       schema("HmaTrendConfig", "HMA Trend Strategy configuration", {{"period", kU32}})},
      {"lin_reg_channel", "Linear Regression Channel", "trend", hourly,
       "Generates buy signals when price crosses above the linear regression line and sell signals when price crosses below",
       bound("period", "5.0", "50.0", "1.0") + "," + bound("offset", "-2.0", "2.0", "0.1"),
       R"({"offset":0.0,"period":20})",
       schema("LinRegChannelConfig", "LinRegChannelConfig is used for Linear Regression Channel trend strategy",
              {{"offset", kF64}, {"period", kU32}})},
      {"vortex", "Vortex Trend", "trend", intraday,
       "Generates buy signals when VI+ crosses above VI- and sell signals when VI+ crosses below VI-",
       bound("period", "5.0", "50.0", "1.0"), R"({"period":14})",
       schema("VortexConfig", "Vortex Strategy configuration", {{"period", kU32}})},
  };
  // Checks every case, so one mismatch does not stop the remaining strategies from being checked.
  for (const auto& c : cases) expect_registration(c);
}

// With the moving-average, KAMA and MACD strategies the family holds 29.
TEST(StratTrendMoreRegistrations, TrendCategoryHoldsAllTwentyNine) {
  // Counts every registration in the trend category, not just the eighteen ids above.
  std::size_t trend = 0;
  // The comparison yields a bool, which adds 1 for a trend entry and 0 otherwise.
  strategy_registration_list().walk([&](const StrategyRegistration& r) { trend += r.category == "trend"; });
  EXPECT_EQ(trend, 29u);
  // A 200-bar market is longer than any default minimum in the length table (fibonacci needs 50,
  // the ADX family 42). So each strategy must run on its defaults (nullopt config) and return one
  // signal per close.
  const Market m = random_market(200, 3);
  for (const char* id : kIds) {
    auto r = run_strategy(id, m.input, std::nullopt);
    // ASSERT stops the test on the first failure, so r->size() is never read from an error result.
    ASSERT_TRUE(r.has_value()) << id << ": " << r.error();
    EXPECT_EQ(r->size(), m.input.closes.size()) << id;
  }
}


// Reader and parameter failures come before any series is looked at, so
// one bar is enough to reach them; where nothing is checked the bar runs
// on or fails its length test.
TEST(StratTrendMoreConfig, ReaderAndParameterMessagesInOrder) {
  // One config per row, with the exact outcome text expected from a single-bar run.
  struct Case {
    const char* id;
    const char* config;
    const char* message;
  };
  // Where a config breaks several rules, the reported message shows which check runs first. For
  // KDJ, period is checked before period1, period1 before period2, and both before the
  // oversold/overbought order. An "Insufficient data" message means the config passed every check
  // and only the one bar failed, as for a KDJ overbought of 150 or a Larsson lookback of -5.
  // "<ok>" means the run succeeded, as with a balance_of_power period of 0. Array configs are read
  // by position and must have the field count.
  const Case cases[] = {
      {"kdj", R"({"period": 4})", "Validation error: KDJ period must be between 5 and 100"},
      {"kdj", R"({"period": 101, "period1": 1})", "Validation error: KDJ period must be between 5 and 100"},
      {"kdj", R"({"period1": 1})", "Validation error: KDJ period1 must be between 2 and 20"},
      {"kdj", R"({"period1": 21, "period2": 21})", "Validation error: KDJ period1 must be between 2 and 20"},
      {"kdj", R"({"period2": 21})", "Validation error: KDJ period2 must be between 2 and 20"},
      {"kdj", R"({"period2": 1, "oversold": 90})", "Validation error: KDJ period2 must be between 2 and 20"},
      {"kdj", R"({"oversold": 80, "overbought": 80})", "Validation error: KDJ oversold must be less than overbought"},
      {"kdj", R"({"oversold": 85})", "Validation error: KDJ oversold must be less than overbought"},
      {"kdj", R"({"overbought": 150, "oversold": -50})", "Insufficient data: Insufficient data for KDJ strategy"},
      {"kdj", "[14, 3, 3, 80]", "Config error: Invalid config for KdjConfig: invalid length 4, expected struct KdjConfig with 5 elements"},
      {"larsson", R"({"useConsolidatingFilter": true})", "Config error: Invalid config for LarssonConfig: invalid type: boolean `true`, expected i32"},
      {"larsson", R"({"signalOffset": 2147483648})", "Config error: Invalid config for LarssonConfig: invalid value: integer `2147483648`, expected i32"},
      {"larsson", R"({"signalOffset": -2147483649})", "Config error: Invalid config for LarssonConfig: invalid value: integer `-2147483649`, expected i32"},
      {"larsson", R"({"consolidatingLookback": 10.0})", "Config error: Invalid config for LarssonConfig: invalid type: floating point `10.0`, expected i32"},
      {"larsson", R"({"filter": 1})", "Config error: Invalid config for LarssonConfig: unknown field `filter`, expected one of `useConsolidatingFilter`, `consolidatingLookback`, `consolidatingThresholdPct`, `signalOffset`"},
      {"larsson", "[1, 10, 0.02]", "Config error: Invalid config for LarssonConfig: invalid length 3, expected struct LarssonConfig with 4 elements"},
      {"larsson", R"({"consolidatingLookback": -5, "signalOffset": -2147483648})", "Insufficient data: Insufficient data for Larsson strategy (need at least 30 bars)"},
      {"balance_of_power", R"({"period": 0})", "<ok>"},
      {"balance_of_power", R"({"period": 14.0})", "Config error: Invalid config for BalanceOfPowerConfig: invalid type: floating point `14.0`, expected u32"},
      {"balance_of_power", R"({"length": 14})", "Config error: Invalid config for BalanceOfPowerConfig: unknown field `length`, expected `period`"},
      {"balance_of_power", "[]", "Config error: Invalid config for BalanceOfPowerConfig: invalid length 0, expected struct BalanceOfPowerConfig with 1 element"},
      {"chande_forecast_oscillator", R"({"period": 1})", "Validation error: CFO period must be between 2 and 100"},
      {"chande_forecast_oscillator", R"({"period": 101})", "Validation error: CFO period must be between 2 and 100"},
      {"chande_forecast_oscillator", R"({"period": 2, "oversold": 80, "overbought": 20})", "Insufficient data: Insufficient data for Chande Forecast Oscillator strategy"},
      {"adx", R"({"period": 1})", "Validation error: ADX period must be between 2 and 100"},
      {"adx", R"({"period": 101})", "Validation error: ADX period must be between 2 and 100"},
      {"adx", R"({"period": 14.0})", "Config error: Invalid config for ADXConfig: invalid type: floating point `14.0`, expected u32"},
      {"dmi", R"({"periodDi": 1, "periodAdx": 1})", "Validation error: DMI DI period must be between 2 and 100"},
      {"dmi", R"({"periodAdx": 101})", "Validation error: DMI ADX period must be between 2 and 100"},
      {"lin_reg_slope", R"({"period": 1, "slopePeriod": 0})", "Validation error: LinReg period must be between 2 and 100"},
      {"lin_reg_slope", R"({"slopePeriod": 0, "periodAdx": 1})", "Validation error: Slope period must be between 1 and 50"},
      {"lin_reg_slope", R"({"slopePeriod": 51})", "Validation error: Slope period must be between 1 and 50"},
      {"lin_reg_slope", R"({"periodAdx": 1})", "Validation error: ADX period must be between 2 and 100"},
      {"aroon", R"({"period": 1})", "Validation error: Aroon period must be between 2 and 100"},
      {"aroon", R"({"period": 101})", "Validation error: Aroon period must be between 2 and 100"},
      {"parabolic_sar", R"({"step": "0.02"})", "Config error: Invalid config for ParabolicSarConfig: invalid type: string \"0.02\", expected f64"},
      {"parabolic_sar", R"({"max": 0.2})", "Config error: Invalid config for ParabolicSarConfig: unknown field `max`, expected `step` or `maxStep`"},
      {"parabolic_sar", R"({"step": -1, "maxStep": 0})", "Insufficient data: Insufficient data for Parabolic SAR strategy"},
      {"super_trend", R"({"period": 1})", "Validation error: SuperTrend period must be between 2 and 100"},
      {"super_trend", R"({"period": 101})", "Validation error: SuperTrend period must be between 2 and 100"},
      {"super_trend", R"({"period": 3.0})", "Config error: Invalid config for SuperTrendConfig: invalid type: floating point `3.0`, expected u32"},
      {"pivot_points", R"({"period": 1})", "Validation error: Pivot Points period must be between 2 and 100"},
      {"pivot_points", R"({"period": 101})", "Validation error: Pivot Points period must be between 2 and 100"},
      {"pivot_points", R"({"periodHigh": 2.5})", "Config error: Invalid config for PivotPointsConfig: invalid type: floating point `2.5`, expected u32"},
      {"typical_price", R"({"period": 14})", "Config error: Invalid config for TypicalPriceConfig: unknown field `period`, there are no fields"},
      {"typical_price", "[1]", "Config error: Invalid config for TypicalPriceConfig: invalid length 1, expected fewer elements in array"},
      {"typical_price", "5", "Config error: Invalid config for TypicalPriceConfig: invalid type: integer `5`, expected struct TypicalPriceConfig"},
      {"typical_price", "{}", "<ok>"},
      {"typical_price", "[]", "<ok>"},
      {"fibonacci_retracement", R"({"period": 9, "fibLevel": 2})", "Validation error: Fibonacci period must be between 10 and 200"},
      {"fibonacci_retracement", R"({"period": 201})", "Validation error: Fibonacci period must be between 10 and 200"},
      {"fibonacci_retracement", R"({"fibLevel": 1.5})", "Validation error: Fibonacci level must be between 0 and 1"},
      {"fibonacci_retracement", R"({"fibLevel": -0.1})", "Validation error: Fibonacci level must be between 0 and 1"},
      {"fibonacci_retracement", R"({"fibLevel": 1})", "Insufficient data: Insufficient data for Fibonacci Retracement strategy"},
      {"alma_crossover", R"({"fastPeriod": 1, "slowPeriod": 1})", "Validation error: ALMA fast period must be between 2 and 100"},
      {"alma_crossover", R"({"fastPeriod": 101})", "Validation error: ALMA fast period must be between 2 and 100"},
      {"alma_crossover", R"({"slowPeriod": 201, "offset": 5})", "Validation error: ALMA slow period must be between 2 and 200"},
      {"alma_hma_divergence", R"({"fastPeriod": 51})", "Validation error: ALMA fast period must be between 2 and 50"},
      {"alma_hma_divergence", R"({"slowPeriod": 101})", "Validation error: HMA slow period must be between 2 and 100"},
      {"alma_hma_divergence", R"({"offset": 1.01, "divergenceThreshold": 0})", "Validation error: ALMA offset must be between 0 and 1"},
      {"alma_hma_divergence", R"({"offset": -0.01})", "Validation error: ALMA offset must be between 0 and 1"},
      {"alma_hma_divergence", R"({"divergenceThreshold": 0})", "Validation error: Divergence threshold must be positive"},
      {"alma_hma_divergence", R"({"divergenceThreshold": -0.5})", "Validation error: Divergence threshold must be positive"},
      {"hma_trend", R"({"period": 1})", "Validation error: HMA period must be between 2 and 200"},
      {"hma_trend", R"({"period": 201})", "Validation error: HMA period must be between 2 and 200"},
      {"lin_reg_channel", R"({"period": 201})", "Validation error: Linear Regression Channel period must be between 2 and 200"},
      {"lin_reg_channel", R"({"period": 1})", "Validation error: Linear Regression Channel period must be between 2 and 200"},
      {"lin_reg_channel", R"({"offset": "1"})", "Config error: Invalid config for LinRegChannelConfig: invalid type: string \"1\", expected f64"},
      {"vortex", R"({"period": 1})", "Validation error: Vortex period must be between 2 and 100"},
      {"vortex", "[101]", "Validation error: Vortex period must be between 2 and 100"},
      {"vortex", "[]", "Config error: Invalid config for VortexConfig: invalid length 0, expected struct VortexConfig with 1 element"},
  };
  // outcome() gives "<ok>" or the error text. The input is a single close, which is enough to
  // reach every reader and parameter check.
  for (const auto& c : cases) EXPECT_EQ(outcome(c.id, bars({1.0}), cfg(c.config)), c.message) << c.id << " " << c.config;
}

// Configurations that must run as another does, on one market.
TEST(StratTrendMoreConfig, EquivalentConfigurations) {
  // Two configs for one strategy that must yield identical signals.
  struct Case {
    const char* id;
    const char* a;
    const char* b;
  };
  // Most pairs set a blank config against one that spells the defaults out by position, with null,
  // or as an empty object. Others show a field that leaves this market unchanged: a DMI DI period
  // of 5 or 30, a balance_of_power period of 1000, pivot periodHigh and periodLow, and a Larsson
  // filter flag of 0 or -1. The CFO and lin_reg_slope arrays fix the positional field order as
  // period, overbought, oversold and as period, slopePeriod, periodAdx, adxThreshold.
  const Case same[] = {
      {"kdj", "", R"({"period2": null})"},
      {"kdj", "", "[14, 3, 20, 80, 20]"},
      {"larsson", "", "{}"},
      {"larsson", R"({"useConsolidatingFilter": 0})", R"({"useConsolidatingFilter": -1})"},
      {"balance_of_power", "", R"({"period": 1000})"},
      {"chande_forecast_oscillator", "[14, 0.5, -0.5]", R"({"overbought": 0.5, "oversold": -0.5})"},
      {"adx", "", R"({"period": null})"},
      {"dmi", R"({"periodDi": 5})", R"({"periodDi": 30})"},
      {"lin_reg_slope", "", "[20, 10, 14, 25]"},
      {"aroon", "", "{}"},
      {"parabolic_sar", "", "[0.02, 0.02]"},
      {"super_trend", "", "{}"},
      {"pivot_points", "", R"({"periodHigh": 500, "periodLow": 0})"},
      {"typical_price", "", "{}"},
      {"fibonacci_retracement", "", "[50, 0.618]"},
      {"alma_crossover", "", "[9, 21, 0.85]"},
      {"alma_hma_divergence", "", "{}"},
      {"hma_trend", "", "[21]"},
      // Offsets are whole bars, truncated toward zero.
      {"lin_reg_channel", "", R"({"offset": 0.99})"},
      {"lin_reg_channel", R"({"offset": 1})", R"({"offset": 1.9})"},
      {"lin_reg_channel", R"({"offset": -1})", R"({"offset": -1.5})"},
      {"vortex", "", "[14]"},
  };
  // 400 bars from seed 5. The opens built next give balance_of_power a real open, without which
  // every balance is zero.
  Market m = random_market(400, 5);
  // Opens start as a copy of the closes.
  Series opens(m.input.closes.begin(), m.input.closes.end());
  // Rotating the reversed range left by one moves the last close to the front. So opens[i] equals
  // closes[i-1] for i from 1, and opens[0] is the last close.
  std::rotate(opens.rbegin(), opens.rbegin() + 1, opens.rend());
  m.input.opens = m.input.hold(std::move(opens));
  // EXPECT rather than ASSERT keeps the loop going past a failing config. An error returns empty
  // signals, which then fail the size check below.
  auto run = [&](const char* id, const char* config) {
    auto r = run_strategy(id, m.input, cfg(config));
    EXPECT_TRUE(r.has_value()) << id << " " << config << ": " << (r ? "" : r.error());
    return r.value_or(Signals{});
  };
  for (const auto& c : same) {
    const Signals a = run(c.id, c.a);
    EXPECT_EQ(a.size(), m.input.closes.size()) << c.id << " " << c.a;
    // At least one bar must signal, so the equality that follows is not between two all-zero
    // results.
    EXPECT_NE(std::count(a.begin(), a.end(), 0), static_cast<long>(a.size())) << c.id << " " << c.a;
    EXPECT_EQ(a, run(c.id, c.b)) << c.id << " " << c.a << " vs " << c.b;
  }
  // A signed offset reads the line ahead of the newest bar, or behind it.
  EXPECT_NE(run("lin_reg_channel", R"({"offset": -1})"), run("lin_reg_channel", ""));
  // The positive direction is checked separately, so a strategy that honoured only negative
  // offsets would still fail.
  EXPECT_NE(run("lin_reg_channel", R"({"offset": 1})"), run("lin_reg_channel", ""));
}

// The first bar is where a random market can first signal.
TEST(StratTrendMoreLengths, MinimumLengthAndFirstSignalBar) {
  // Each row gives id, config, the fewest closes that run, the error one bar shorter, and the
  // first bar that signals on a random market (-1 for none). The minimums fit the parameters: KDJ
  // 17 = 14 + 3, and 7 = 5 + 2. ADX and DMI need three times the ADX period, so 42 = 3 * 14 and 15
  // = 3 * 5, even with a DMI DI period of 30. Linear regression slope 8 = 5 + 3 with its ADX
  // period of 2.
  const LengthCase cases[] = {
      {"kdj", "", 17, "Insufficient data: Insufficient data for KDJ strategy", 17},
      {"kdj", R"({"period": 5, "period1": 2})", 7, "Insufficient data: Insufficient data for KDJ strategy", 7},
      {"larsson", "", 30, "Insufficient data: Insufficient data for Larsson strategy (need at least 30 bars)", 30},
      // Without opens every balance is 0.
      {"balance_of_power", "", 1, "Validation error: Input arrays cannot be empty", -1},
      {"chande_forecast_oscillator", "[14, 0.5, -0.5]", 14, "Insufficient data: Insufficient data for Chande Forecast Oscillator strategy", 14},
      {"chande_forecast_oscillator", "[2, 0.5, -0.5]", 2, "Insufficient data: Insufficient data for Chande Forecast Oscillator strategy", 2},
      {"adx", "", 42, "Insufficient data: Insufficient data for ADX strategy", 42},
      {"adx", "[5, 20]", 15, "Insufficient data: Insufficient data for ADX strategy", 15},
      {"dmi", "", 42, "Insufficient data: Insufficient data for DMI strategy", 42},
      {"dmi", "[30, 5, 20]", 15, "Insufficient data: Insufficient data for DMI strategy", 15},
      {"lin_reg_slope", "", 42, "Insufficient data: Insufficient data for Linear Regression Slope strategy", 42},
      {"lin_reg_slope", "[5, 3, 2, 20]", 8, "Insufficient data: Insufficient data for Linear Regression Slope strategy", 8},
      {"aroon", "", 14, "Insufficient data: Insufficient data for Aroon strategy", 14},
      {"parabolic_sar", "", 2, "Insufficient data: Insufficient data for Parabolic SAR strategy", 1},
      {"super_trend", "", 3, "Insufficient data: Insufficient data for SuperTrend strategy", -1},
      {"super_trend", "[3, 0.5]", 3, "Insufficient data: Insufficient data for SuperTrend strategy", 3},
      {"super_trend", "[10, 1]", 10, "Insufficient data: Insufficient data for SuperTrend strategy", 10},
      {"pivot_points", "", 20, "Insufficient data: Insufficient data for Pivot Points strategy", 19},
      {"pivot_points", R"({"period": 2})", 2, "Insufficient data: Insufficient data for Pivot Points strategy", 1},
      {"typical_price", "", 1, "Validation error: Input arrays cannot be empty", 0},
      {"fibonacci_retracement", "", 50, "Insufficient data: Insufficient data for Fibonacci Retracement strategy", 50},
      {"fibonacci_retracement", "[10, 0]", 10, "Insufficient data: Insufficient data for Fibonacci Retracement strategy", 10},
      {"alma_crossover", "", 21, "Insufficient data: Insufficient data for ALMA Crossover strategy", 21},
      // A fast period above the slow one leaves the fast line undefined longer.
      {"alma_crossover", R"({"fastPeriod": 30, "slowPeriod": 20})", 20, "Insufficient data: Insufficient data for ALMA Crossover strategy", 30},
      // The HMA is first defined at bar 23.
      {"alma_hma_divergence", "", 21, "Insufficient data: Insufficient data for ALMA HMA Divergence strategy", 23},
      {"hma_trend", "", 22, "Insufficient data: Insufficient data for HMA Trend strategy", 24},
      {"lin_reg_channel", "", 20, "Insufficient data: Insufficient data for Linear Regression Channel strategy", 20},
      {"lin_reg_channel", "[2, 0]", 2, "Insufficient data: Insufficient data for Linear Regression Channel strategy", 2},
      {"vortex", "", 14, "Insufficient data: Insufficient data for Vortex strategy", 14},
  };
  // The config does not depend on the generated market, so the lambda ignores it.
  for (const auto& c : cases) expect_lengths(c, [&](const Market&) { return cfg(c.config); });
}

// Which series must agree, which length decides, and which failure wins
// when several apply.
TEST(StratTrendMoreLengths, SeriesLengthRules) {
  // Lengths of each series to cut from one random market. The outcome text is "<ok>" when the run
  // succeeds.
  struct Case {
    const char* id;
    const char* config;
    std::size_t closes;
    long highs, lows, opens;  // -1: not given
    const char* outcome;
  };
  // In these messages an absent high or low series takes the closes' place. Series are numbered
  // highs, lows, closes, with opens first where used, and the first sets the expected length. For
  // example, KDJ with 31 highs and no lows reports index 1 (the closes standing in for lows) at 30
  // against 31. Some strategies test the length first: KDJ with 16 closes and DMI with 30 highs
  // report insufficient data rather than a mismatch. Larsson reports its mismatch even at 20 bars.
  const Case cases[] = {
      {"kdj", "", 30, 31, -1, -1, "Arrays must have equal length: Array at index 1 has length 30, expected 31"},
      {"kdj", "", 30, 31, 31, -1, "Arrays must have equal length: Array at index 2 has length 30, expected 31"},
      {"kdj", "", 30, -1, 29, -1, "Arrays must have equal length: Array at index 1 has length 29, expected 30"},
      {"kdj", "", 16, 30, 30, -1, "Insufficient data: Insufficient data for KDJ strategy"},
      {"kdj", "", 30, -1, -1, -1, "<ok>"},
      {"larsson", "", 40, 41, -1, -1, "Validation error: All input arrays must have equal length"},
      {"larsson", "", 40, -1, 39, -1, "Validation error: All input arrays must have equal length"},
      {"larsson", "", 20, 21, 21, -1, "Validation error: All input arrays must have equal length"},
      {"balance_of_power", "", 6, -1, -1, 5, "Arrays must have equal length: Array at index 1 has length 6, expected 5"},
      {"balance_of_power", "", 6, 6, 6, 0, "Validation error: Input arrays cannot be empty"},
      {"balance_of_power", "", 0, -1, -1, -1, "Validation error: Input arrays cannot be empty"},
      {"balance_of_power", "", 6, 6, 5, 6, "Arrays must have equal length: Array at index 2 has length 5, expected 6"},
      {"adx", "", 10, 11, -1, -1, "Validation error: Highs, lows, and closes arrays must have the same length"},
      {"adx", "", 50, 50, 50, -1, "<ok>"},
      {"dmi", "", 50, -1, 40, -1, "Arrays must have equal length: Array at index 1 has length 40, expected 50"},
      {"dmi", "", 50, 30, 50, -1, "Insufficient data: Insufficient data for DMI strategy"},
      {"dmi", "", 50, 50, 50, -1, "<ok>"},
      {"lin_reg_slope", "", 50, 50, 49, -1, "Arrays must have equal length: Array at index 1 has length 49, expected 50"},
      {"lin_reg_slope", "", 50, 45, 45, -1, "Arrays must have equal length: Array at index 2 has length 50, expected 45"},
      {"lin_reg_slope", "", 41, 50, 50, -1, "Insufficient data: Insufficient data for Linear Regression Slope strategy"},
      // Aroon reads the closes only in place of an absent series.
      {"aroon", "", 50, 60, 60, -1, "<ok>"},
      {"aroon", "", 50, -1, 40, -1, "Arrays must have equal length: Array at index 1 has length 40, expected 50"},
      {"aroon", "", 50, 13, 13, -1, "Insufficient data: Insufficient data for Aroon strategy"},
      {"parabolic_sar", "", 9, 10, 10, -1, "Arrays must have equal length: Array at index 2 has length 9, expected 10"},
      {"parabolic_sar", "", 5, 1, -1, -1, "Insufficient data: Insufficient data for Parabolic SAR strategy"},
      {"super_trend", R"({"period": 10})", 20, 5, -1, -1, "Insufficient data: Insufficient data for SuperTrend strategy"},
      {"super_trend", "", 20, 20, 19, -1, "Arrays must have equal length: Array at index 1 has length 19, expected 20"},
      {"pivot_points", "", 40, 30, 30, -1, "Arrays must have equal length: Array at index 2 has length 40, expected 30"},
      {"pivot_points", "", 30, 30, 40, -1, "Arrays must have equal length: Array at index 1 has length 40, expected 30"},
      {"pivot_points", "", 40, 19, 19, -1, "Insufficient data: Insufficient data for Pivot Points strategy"},
      {"typical_price", "", 4, 5, -1, -1, "Arrays must have equal length: Array at index 1 has length 4, expected 5"},
      {"typical_price", R"({"x": 1})", 0, -1, -1, -1, "Config error: Invalid config for TypicalPriceConfig: unknown field `x`, there are no fields"},
      {"typical_price", "", 0, 5, 5, -1, "Validation error: Input arrays cannot be empty"},
      {"vortex", "", 40, 30, 30, -1, "Arrays must have equal length: Array at index 2 has length 40, expected 30"},
      {"vortex", "", 40, 30, -1, -1, "Arrays must have equal length: Array at index 1 has length 40, expected 30"},
      {"vortex", "", 40, 0, -1, -1, "Arrays cannot be empty"},
      {"vortex", "", 13, 40, 40, -1, "Insufficient data: Insufficient data for Vortex strategy"},
      // The strategies on the closes alone ignore the other series.
      {"chande_forecast_oscillator", "", 40, 3, 4, 5, "<ok>"},
      {"fibonacci_retracement", "", 60, 3, 4, 5, "<ok>"},
      {"alma_crossover", "", 40, 3, 4, 5, "<ok>"},
      {"alma_hma_divergence", "", 40, 3, 4, 5, "<ok>"},
      {"hma_trend", "", 40, 3, 4, 5, "<ok>"},
      {"lin_reg_channel", "", 40, 3, 4, 5, "<ok>"},
  };
  // 60 bars are enough to cut every length in the table, the longest being 60 highs for Aroon.
  const Market m = random_market(60, 3);
  // A negative length stands for a series not given and yields nullopt; otherwise it yields the
  // first n values. The closes are never negative, so dereferencing their prefix is always valid.
  auto prefix = [](std::span<const double> s, long n) {
    return n < 0 ? std::optional<Series>() : Series(s.begin(), s.begin() + n);
  };
  for (const auto& c : cases) {
    HeldInput in = bars(*prefix(m.input.closes, static_cast<long>(c.closes)), prefix(*m.input.highs, c.highs),
                        prefix(*m.input.lows, c.lows));
    // Opens are cut from the closes. Only balance_of_power reads them, and only their length
    // matters in these rows.
    if (c.opens >= 0) in.opens = in.hold(*prefix(m.input.closes, c.opens));
    auto r = run_strategy(c.id, in, cfg(c.config));
    EXPECT_EQ(r ? std::string("<ok>") : r.error(), c.outcome)
        << c.id << " closes " << c.closes << " highs " << c.highs << " lows " << c.lows << " opens " << c.opens;
    // A run follows the highs where it loops over them, else the closes.
    if (r) EXPECT_EQ(r->size(), c.id == std::string("aroon") && c.highs >= 0 ? std::size_t(c.highs) : c.closes) << c.id;
  }
}

// Which strategies reject a non-finite value, and where that check stands.
TEST(StratTrendMoreSignals, NonFiniteValues) {
  // The strategy, the market length, the series that gets the NaN, and the expected outcome.
  struct Case {
    const char* id;
    std::size_t bars;
    char series;  // 'c' closes, 'h' highs
    const char* outcome;
  };
  // The 13-bar CFO run and the 41-bar slope run report insufficient data, so their length test
  // comes before the scan for non-finite values. lin_reg_slope rejects a NaN close but runs with a
  // NaN high, while typical_price rejects either. The "<ok>" rows accept the NaN and still return
  // signals.
  const Case cases[] = {
      {"chande_forecast_oscillator", 30, 'c', kNonFinite.c_str()},
      {"chande_forecast_oscillator", 13, 'c', "Insufficient data: Insufficient data for Chande Forecast Oscillator strategy"},
      {"lin_reg_slope", 50, 'c', kNonFinite.c_str()},
      {"lin_reg_slope", 50, 'h', "<ok>"},
      {"lin_reg_slope", 41, 'c', "Insufficient data: Insufficient data for Linear Regression Slope strategy"},
      {"typical_price", 30, 'h', kNonFinite.c_str()},
      {"typical_price", 30, 'c', kNonFinite.c_str()},
      {"alma_crossover", 30, 'c', kNonFinite.c_str()},
      {"alma_hma_divergence", 30, 'c', kNonFinite.c_str()},
      {"hma_trend", 30, 'c', kNonFinite.c_str()},
      {"lin_reg_channel", 30, 'c', kNonFinite.c_str()},
      {"kdj", 30, 'c', "<ok>"},
      {"larsson", 40, 'h', "<ok>"},
      {"balance_of_power", 30, 'c', "<ok>"},
      {"adx", 50, 'c', "<ok>"},
      {"dmi", 50, 'h', "<ok>"},
      {"aroon", 30, 'h', "<ok>"},
      {"parabolic_sar", 30, 'c', "<ok>"},
      {"super_trend", 30, 'c', "<ok>"},
      {"pivot_points", 30, 'c', "<ok>"},
      {"fibonacci_retracement", 60, 'c', "<ok>"},
      {"vortex", 30, 'h', "<ok>"},
  };
  // Each case builds its own market with seed 9, so the only difference between cases is the
  // length and where the NaN sits.
  for (const auto& c : cases) {
    const Market m = random_market(c.bars, 9);
    Series closes(m.input.closes.begin(), m.input.closes.end()), highs(m.input.highs->begin(), m.input.highs->end());
    (c.series == 'c' ? closes : highs)[c.bars / 2] = kNaN;
    EXPECT_EQ(outcome(c.id, bars(closes, highs, Series(m.input.lows->begin(), m.input.lows->end())), std::nullopt),
              c.outcome)
        << c.id << " " << c.series;
  }
}

// The expected signals come from fits and windows worked out apart from the
// library, on series without ties at the levels.
TEST(StratTrendMoreSignals, BuysAndSellsOnHandBuiltSeries) {
  // Hand-built inputs whose signals are worked out bar by bar. Optional highs, lows and opens are
  // left out where the strategy runs on closes alone.
  struct Case {
    const char* id;
    const char* config;
    Series closes;
    std::optional<Series> highs, lows, opens;
    Signals want;
  };
  // Closes 1, 2, ..., 40: a straight line with a slope of one per bar.
  const Series rising = [] {
    Series s(40);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<double>(i + 1);
    return s;
  }();
  // Builds n signals that are zero before bar first and equal to value from there on. For example,
  // from(40, 23, -1) sells on bars 23 to 39.
  auto from = [](std::size_t n, std::size_t first, std::int8_t value) {
    Signals out(n, 0);
    std::fill(out.begin() + static_cast<long>(first), out.end(), value);
    return out;
  };
  // Lows sit 1.2 below the highs and closes 0.5 below, so every bar has a range of 1.2 with the
  // close inside it.
  const Series vortex_highs{10, 11, 12, 11.5, 11, 10, 9.5, 10.5, 11.5, 12.5};
  Series vortex_lows(vortex_highs), vortex_closes(vortex_highs);
  for (double& v : vortex_lows) v -= 1.2;
  for (double& v : vortex_closes) v -= 0.5;
  const Series channel{10, 11, 12, 11, 10.5, 12, 13, 12.2, 10, 9, 11.3};
  // For the last typical_price case: bar 0 has (12 + 10 + 10) / 3 = 10.67 above the close of 10
  // and sells. Bar 1 has (10 + 8 + 10) / 3 = 9.33 below it and buys. Bar 2, where all three are
  // 10, stays silent. On closes alone the typical price equals the close except where rounding
  // shifts it, so only 0.1 and 0.7 signal.
  const Case cases[] = {
      // J = 3K - 2D on closes alone: 33.3, 3.3, 190, 100, 100, 100, 80, -90.
      {"kdj", R"({"period": 5, "period1": 2})", {5, 4, 3, 2, 1, 1.5, 1.2, 3, 4, 4.5, 5, 4.8, 3, 2, 1.5}, {}, {}, {},
       {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}},
      // Bars 0..4 form one bar less than the period; J leaving exactly 80 sells.
      {"kdj", R"({"period": 5, "period1": 2, "overbought": 100})", {5, 4, 3, 2, 1, 1.5, 1.2, 3, 4, 4.5, 5, 4.8, 3, 2, 1.5}, {}, {}, {},
       {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}},
      // The forecast fits the bar and the three before it: -4.09, -3, 3.53, 2.31, 3.5, 0.77, -2.
      {"chande_forecast_oscillator", R"({"period": 3, "overbought": 1, "oversold": -1})",
       {10, 10.5, 11, 11.5, 12, 11, 10, 10.2, 10.4, 12, 13, 13.5, 14}, {}, {}, {}, {0, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 1, 0}},
      {"chande_forecast_oscillator", "", rising, {}, {}, {}, Signals(40, 0)},
      // Aroon over four bars: up 0 -> 100 at bar 4, down 66.7 -> 33.3 at bar 5 and at bar 8.
      {"aroon", R"({"period": 3, "overbought": 70, "oversold": 50})", Series(11, 1.0),
       Series{5, 4, 3, 2, 6, 5, 4.5, 4, 3.5, 7, 6.5}, Series{4, 3.5, 3, 2.5, 4, 3, 2, 2.2, 2.4, 2.6, 2.8}, {},
       {0, 0, 0, 0, 1, -1, 0, 0, -1, 1, 0}},
      // Balances 0, 1/3, -1/3, 0 (high equal to low), 1/3, -1/3, 1/2.
      {"balance_of_power", "", {10, 11, 10, 12, 12, 10, 10.5}, Series{11, 12, 12, 12, 13, 12, 11},
       Series{9, 9, 9, 12, 10, 9, 10}, Series{10, 10, 11, 12, 11, 11, 10}, {0, 1, -1, 0, 1, -1, 1}},
      {"balance_of_power", "", {1.0}, {}, {}, {}, {0}},
      // ((c + c) + c) / 3 misses c in its last bit for 0.1 and 0.7.
      {"pivot_points", R"({"period": 2})", {0.1, 0.1, 0.7, 1.0}, {}, {}, {}, {0, -1, 1, 0}},
      {"typical_price", "", {0.1, 0.1, 0.7, 1.0}, {}, {}, {}, {-1, -1, 1, 0}},
      {"typical_price", "", {10, 10, 10}, Series{12, 10, 10}, Series{10, 8, 10}, {}, {-1, 1, 0}},
      {"fibonacci_retracement", R"({"period": 10, "fibLevel": 0.5})", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.4, 0.5, 0.6}, {}, {}, {},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 1}},
      {"alma_crossover", R"({"fastPeriod": 3, "slowPeriod": 5})", {10, 10, 10, 10, 10, 9, 8, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8},
       {}, {}, {}, {0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0}},
      // The HMA follows a straight line more closely than the ALMA, which lags it by about 0.89.
      {"alma_hma_divergence", "", rising, {}, {}, {}, from(40, 23, -1)},
      {"hma_trend", "", rising, {}, {}, {}, from(40, 24, 1)},
      {"hma_trend", "", Series(40, 7.0), {}, {}, {}, Signals(40, 0)},
      // The line at the newest bar of each window, one bar behind it, one ahead of it.
      {"lin_reg_channel", R"({"period": 3})", channel, {}, {}, {}, {0, 0, 0, -1, 1, 0, -1, 0, 0, 1, 0}},
      {"lin_reg_channel", R"({"period": 3, "offset": 1})", channel, {}, {}, {}, {0, 0, 0, -1, 0, 1, 0, -1, 0, 0, 1}},
      {"lin_reg_channel", R"({"period": 3, "offset": -1})", channel, {}, {}, {}, {0, 0, 0, 0, 1, -1, 0, 0, 1, 0, -1}},
      // Exact on a straight line, at most the close: no cross for offsets up to period - 1.
      {"lin_reg_channel", R"({"period": 5, "offset": 4})", rising, {}, {}, {}, Signals(40, 0)},
      // VI+ 1.21, 0.92, 0.39 against VI- 0.5, 0.92, 1.37, then back.
      {"vortex", R"({"period": 3})", vortex_closes, vortex_highs, vortex_lows, {}, {0, 0, 0, 0, 0, -1, 0, 0, 1, 0}},
      {"vortex", "", rising, {}, {}, {}, Signals(40, 0)},
  };
  // Each case must succeed; ASSERT keeps *r from being read on an error.
  for (const auto& c : cases) {
    HeldInput in = bars(c.closes, c.highs, c.lows);
    // Opens are added only for the balance_of_power row that supplies them.
    if (c.opens) in.opens = in.hold(*c.opens);
    auto r = run_strategy(c.id, in, cfg(c.config));
    ASSERT_TRUE(r.has_value()) << c.id << " " << c.config << ": " << r.error();
    EXPECT_EQ(*r, c.want) << c.id << " " << c.config;
  }
  // A rise of 2 per bar from 100, and a flat line at 50. The defaults need 42 bars, so 80 leaves
  // 38 bars that can signal.
  Series long_rise(80), flat(80, 50.0);
  for (std::size_t i = 0; i < long_rise.size(); ++i) long_rise[i] = 100.0 + 2.0 * static_cast<double>(i);
  // A steady rise has its ADX near 100 and a rising regression line.
  EXPECT_EQ(run_strategy("lin_reg_slope", bars(long_rise), std::nullopt).value(), from(80, 42, 1));
  // A flat line has no slope and no directional movement, so no bar signals.
  EXPECT_EQ(run_strategy("lin_reg_slope", bars(flat), std::nullopt).value(), Signals(80, 0));
}

// The stop strategies report where the indicator's side or direction
// changes, and nowhere else.
TEST(StratTrendMoreSignals, StopsSignalWhereTheSideChanges) {
  // Twenty random 300-bar markets, each checked against the SAR and SuperTrend indicators computed
  // directly.
  for (unsigned seed = 0; seed < 20; ++seed) {
    const Market m = random_market(300, 40 + seed);
    const auto& h = *m.input.highs;
    const auto& l = *m.input.lows;
    const auto& c = m.input.closes;
    struct Steps {
      const char* config;
      double step, max;
    };
    // Each config is paired with the step and maximum passed to the indicator. The pairs include a
    // step above the maximum (0.05 and 0.01), the array form [step, maxStep], and a maxStep given
    // alone with the default step.
    for (const auto& [config, step, max] : {Steps{"", 0.02, 0.02}, Steps{R"({"step": 0.05, "maxStep": 0.01})", 0.05, 0.01},
                                            Steps{"[0.01, 0.2]", 0.01, 0.2}, Steps{R"({"maxStep": 0.1})", 0.02, 0.1}}) {
      const auto conf = cfg(config);
      // The expected signals come straight from the indicator's SAR line, so the strategy must add
      // no filtering of its own.
      const auto sar = indicators::trend::parabolic_sar(h, l, c, indicators::trend::PSARConfig{step, max}).value();
      Signals want(c.size(), 0);
      // Bar 0 has no previous side and always stays 0. A close equal to the SAR counts as below
      // it, so a move onto the line from above sells.
      for (std::size_t i = 1; i < c.size(); ++i) {
        const bool was = c[i - 1] > sar.psar_result[i - 1], is = c[i] > sar.psar_result[i];
        if (was != is) want[i] = is ? 1 : -1;
      }
      EXPECT_EQ(run_strategy("parabolic_sar", m.input, conf).value(), want) << config << " seed " << seed;
    }
    // SuperTrend with a multiplier of 1.5, at periods 3 and 10. Signals come only from bar
    // `period` on, and only where the previous direction was already set, so leaving the zero
    // warm-up direction is silent.
    for (std::uint32_t period : {3u, 10u}) {
      const auto st = indicators::trend::super_trend(h, l, c, period, 1.5).value();
      Signals want(c.size(), 0);
      for (std::size_t i = period; i < c.size(); ++i)
        if (st.direction[i] != st.direction[i - 1] && st.direction[i - 1] != 0) want[i] = st.direction[i] > 0 ? 1 : -1;
      // The array form gives period first and multiplier second, matching the indicator call
      // above.
      const std::string config = "[" + std::to_string(period) + ", 1.5]";
      EXPECT_EQ(run_strategy("super_trend", m.input, cfg(config)).value(), want) << config << " seed " << seed;
    }
  }
  // Closes alone start short at the first close and buy when they rise above the stop.
  auto up = run_strategy("parabolic_sar", bars({10, 11}), std::nullopt);
  ASSERT_TRUE(up.has_value());
  // Bar 0 stays 0; bar 1 buys when the close of 11 rises above the stop.
  EXPECT_EQ(*up, (Signals{0, 1}));
}

// Only the bar of the crossing signals; a fall of the ADX through the
// threshold sells in `adx` and is silent in `dmi`.
TEST(StratTrendMoreSignals, DirectionalMovementCrossings) {
  // Falls are counted across all seeds so the test can require that the sell-on-fall path in adx
  // was reached at least once.
  long falls = 0;
  for (unsigned seed = 0; seed < 30; ++seed) {
    const Market m = random_market(400, 70 + seed);
    // The reference ADX uses period 10, as do the configs `[10, 20]` for adx and `[5, 10, 20]` for
    // dmi. The DMI's DI period of 5 must not move its signals off these period-10 lines.
    const auto r = indicators::trend::adx(*m.input.highs, *m.input.lows, m.input.closes, 10).value();
    Signals rise(400, 0), with_falls(400, 0);
    // Signals are compared from bar 30, which is three times the ADX period. Earlier bars stay 0
    // in both expected series.
    for (std::size_t i = 30; i < 400; ++i) {
      const double a0 = r.adx[i - 1], a1 = r.adx[i];
      // A rise needs the previous ADX at or below 20 and the current one strictly above it. The
      // side follows whichever DI is larger, and equal DIs give 0 even on a crossing.
      if (a0 <= 20.0 && a1 > 20.0)
        rise[i] = with_falls[i] = r.plus_di[i] > r.minus_di[i] ? 1 : r.minus_di[i] > r.plus_di[i] ? -1 : 0;
      else if (a0 >= 20.0 && a1 < 20.0)
        with_falls[i] = -1, ++falls;
    }
    // dmi takes its ADX period of 10 from the second array slot and its threshold of 20 from the
    // third.
    EXPECT_EQ(run_strategy("dmi", m.input, cfg("[5, 10, 20]")).value(), rise) << seed;
    // adx also sells when the ADX falls through the threshold from at or above 20 to strictly
    // below it.
    EXPECT_EQ(run_strategy("adx", m.input, cfg("[10, 20]")).value(), with_falls) << seed;
  }
  EXPECT_GT(falls, 0);
}

// The Larsson states are read at the offset bar, clamped to the series, and
// silenced where the window's range is small against the close.
TEST(StratTrendMoreSignals, LarssonOffsetsAndConsolidationFilter) {
  // 200 bars from seed 11, with bars 100 to 129 replaced by the quiet stretch below.
  Market m = random_market(200, 11);
  Series closes(m.input.closes.begin(), m.input.closes.end()), highs(m.input.highs->begin(), m.input.highs->end()),
      lows(m.input.lows->begin(), m.input.lows->end());
  // A quiet stretch: ranges of 1.0 on a close of 100 stay within 2 %.
  for (std::size_t i = 100; i < 130; ++i) closes[i] = 100.0, highs[i] = 100.5, lows[i] = 99.5;
  const HeldInput in = bars(closes, highs, lows);
  // States come from the indicator on highs and lows alone. State 1 maps to a buy, state 2 to a
  // sell, and any other state to no signal.
  const auto states = indicators::momentum::larsson(highs, lows).signal;
  auto state_signals = [&](long offset) {
    Signals out(200, 0);
    for (std::size_t i = 30; i < 200; ++i) {
      // The offset is clamped into 0..199. An offset of -1000 reads bar 0's state on every bar,
      // and 1000 reads bar 199's. Bars before 30 stay silent, matching the 30-bar minimum.
      const long j = std::clamp(static_cast<long>(i) + offset, 0L, 199L);
      out[i] = states[j] == 1 ? 1 : states[j] == 2 ? -1 : 0;
    }
    return out;
  };
  auto run = [&](const std::string& config) { return run_strategy("larsson", in, cfg(config)).value(); };
  // With the filter off, each offset must match the clamped state reading, including the far
  // offsets that hit either end of the series.
  for (long offset : {-2L, 0L, 2L, -1000L, 1000L})
    EXPECT_EQ(run(R"({"useConsolidatingFilter": 0, "signalOffset": )" + std::to_string(offset) + "}"),
              state_signals(offset))
        << offset;
  // A negative lookback with the filter left on silences nothing, so the run matches the
  // unfiltered states.
  EXPECT_EQ(run(R"({"consolidatingLookback": -3})"), state_signals(0));
  // The window of ten bars is quiet from bar 109 to bar 129, at exactly 1 %.
  const Signals unfiltered = state_signals(0);
  Signals filtered = unfiltered;
  // Bars 109 to 129 are silenced. The window ending at bar 130 takes in a random bar again.
  std::fill(filtered.begin() + 109, filtered.begin() + 130, 0);
  // A threshold of exactly 0.01 silences the quiet windows, so a ratio equal to the threshold
  // counts as consolidating.
  EXPECT_EQ(run(R"({"consolidatingThresholdPct": 0.01})"), filtered);
  // The quiet stretch must hold at least one signal, or the filtered check above would prove
  // nothing.
  EXPECT_NE(filtered, unfiltered);
  // Just below 1 % nothing is silenced. No window, quiet or random, falls under 0.99 %.
  EXPECT_EQ(run(R"({"consolidatingThresholdPct": 0.0099})"), unfiltered);
  // An empty window silences every bar; a window longer than the warm-up
  // leaves the bars before it alone.
  EXPECT_EQ(run(R"({"consolidatingLookback": 0})"), Signals(200, 0));
  // A threshold of 1.0 counts every full 40-bar window as quiet, so the filter silences each bar
  // from 40 on.
  const Signals late = run(R"({"consolidatingLookback": 40, "consolidatingThresholdPct": 1.0})");
  Signals want_late(200, 0);
  // Only bars 30 to 39, which come before a full window, keep their unfiltered signals.
  std::copy(unfiltered.begin() + 30, unfiltered.begin() + 40, want_late.begin() + 30);
  EXPECT_EQ(late, want_late);
}

}  // namespace
}  // namespace velmoric::strategies
