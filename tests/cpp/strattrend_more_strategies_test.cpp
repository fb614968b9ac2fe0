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

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kNonFinite = "Input contains a non-finite value (NaN or Infinity)";

const char* const kIds[] = {"kdj",          "larsson",       "balance_of_power",      "chande_forecast_oscillator",
                            "adx",          "dmi",           "lin_reg_slope",         "aroon",
                            "parabolic_sar", "super_trend",  "pivot_points",          "typical_price",
                            "fibonacci_retracement", "alma_crossover", "alma_hma_divergence", "hma_trend",
                            "lin_reg_channel", "vortex"};

constexpr const char* kI32 = R"({"type":["integer","null"],"format":"int32"})";

TEST(StratTrendMoreRegistrations, RecordsDefaultsAndSchemas) {
  const std::vector<std::string_view> intraday{"15m", "1h", "4h"}, hourly{"1h", "4h", "1d"}, four_hour{"4h", "1d"};
  const std::string levels_5_30 = bound("period", "5.0", "30.0", "1.0") + "," +
                                  bound("overbought", "60.0", "90.0", "5.0") + "," +
                                  bound("oversold", "10.0", "40.0", "5.0");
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
  for (const auto& c : cases) expect_registration(c);
}

// With the moving-average, KAMA and MACD strategies the family holds 29.
TEST(StratTrendMoreRegistrations, TrendCategoryHoldsAllTwentyNine) {
  std::size_t trend = 0;
  strategy_registration_list().walk([&](const StrategyRegistration& r) { trend += r.category == "trend"; });
  EXPECT_EQ(trend, 29u);
  const Market m = random_market(200, 3);
  for (const char* id : kIds) {
    auto r = run_strategy(id, m.input, std::nullopt);
    ASSERT_TRUE(r.has_value()) << id << ": " << r.error();
    EXPECT_EQ(r->size(), m.input.closes.size()) << id;
  }
}

}  // namespace
}  // namespace velmoric::strategies
