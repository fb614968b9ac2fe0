// The volatility strategies through the runner, as tables of cases shared
// across the strategies.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/registry/runner.hpp"
#include "strategy_test_support.hpp"

namespace velmoric::strategies {
namespace {

using namespace test_support;

// Quiet NaN used below to poison single closes.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Checks every volatility registration's metadata, defaults document and schema against a fixed
// table, then inspects the Revin schema piece by piece.
TEST(StratVolRegistrations, RecordsDefaultsAndSchemas) {
  struct Case {
    const char* id;
    const char* name;
    bool hourly;  // "1h", "4h", "1d" rather than "15m", "1h", "4h"
    const char* description;
    // Comma-joined bound() texts, placed between the brackets of "optimization_bounds". They
    // follow each strategy's own parameter order, not key order; the Revin row lists period,
    // atrPeriod, midlineForgivenessPct, maxConsecutiveFlips, cooldownBars.
    std::string bounds;
    // Exact serialized params object. Its keys are sorted, and doubles keep a decimal point (4.0)
    // while integer fields print bare (20).
    const char* params;
    // An empty string skips the exact schema comparison; only the Revin row uses that, and its
    // schema is checked structurally after the loop.
    std::string schema;
  };
  // Bound limits are written with decimals even for integer parameters such as period ("5.0",
  // "50.0"), whereas params prints the period as 20.
  const std::string period = bound("period", "5.0", "50.0", "1.0");
  // Order matters here: period's bound comes first, then the multiplier's, matching the order the
  // registrations list them.
  const std::string period_multiplier = period + "," + bound("multiplier", "1.0", "5.0", "0.1");
  const std::string period_std_dev = period + "," + bound("stdDev", "1.0", "3.0", "0.1");
  // Both Bollinger strategies share one config type, so one expected text serves both rows; the
  // same holds for the Donchian and Keltner pairs below.
  const std::string bollinger = schema("BollingerBandsConfig", "Bollinger Bands Strategy configuration",
                                       {{"period", kU32}, {"stdDev", kF64}});
  const std::string donchian =
      schema("DonchianTurtleConfig", "Donchian Turtle Strategy configuration", {{"period", kU32}});
  const std::string keltner =
      schema("KeltnerChannelConfig", "Keltner Channel Strategy configuration", {{"period", kU32}});
  // Prepends a description as the first key of a property fragment. kind + 1 drops the fragment's
  // opening brace, so kBool becomes {"description":"<text>","type":["boolean","null"]}.
  auto doc = [](const char* text, const char* kind) { return std::string("{\"description\":\"") + text + "\"," + (kind + 1); };
  // Fragment for an optional boolean, used for exitFlatOnCooldown.
  const char* kBool = R"({"type":["boolean","null"]})";
  const Case cases[] = {
      {"acceleration_bands", "Acceleration Bands Strategy", false,
       "Generates buy signals when price crosses under lower band and sell signals when price crosses over upper band",
       period_multiplier, R"({"multiplier":4.0,"period":20})",
       schema("AccelerationBandsConfig", "Acceleration Bands Strategy configuration",
              {{"multiplier", kF64}, {"period", kU32}})},
      {"atr_threshold", "ATR Threshold Strategy", false,
       "Generates signals based on ATR threshold comparison with price range", period_multiplier,
       R"({"multiplier":2.0,"period":14})",
       schema("AtrThresholdConfig", "ATR Threshold Strategy configuration", {{"multiplier", kF64}, {"period", kU32}})},
      {"atr_volatility_threshold", "ATR Volatility Threshold Strategy", false,
       "Generates buy signals when ATR is below threshold and sell signals when ATR exceeds threshold",
       period + "," + bound("volatilityThreshold", "0.4", "4.0", "0.05"), R"({"period":14,"volatilityThreshold":1.2})",
       schema("AtrVolatilityThresholdConfig", "ATR Volatility Threshold Strategy configuration",
              {{"period", kU32}, {"volatilityThreshold", kF64}})},
      {"bollinger_bands", "Bollinger Bands Strategy", false,
       "Generates buy signals when price crosses above upper band and sell signals when price crosses below lower band",
       period_std_dev, R"({"period":20,"stdDev":2.0})", bollinger},
      {"bollinger_bands_mean_reversion", "Bollinger Bands Mean Reversion Strategy", false,
       "Generates buy signals when price falls below lower band and sell signals when price rises above upper band",
       period_std_dev, R"({"period":20,"stdDev":2.0})", bollinger},
      {"donchian_breakout", "Donchian Breakout Strategy", false,
       "True Turtle Trading strategy: generates buy signals when price crosses over upper channel and sell signals when price crosses under lower channel",
       period, R"({"period":20})", donchian},
      {"donchian_reversion", "Donchian Mean Reversion Strategy", false,
       "Counter-trend strategy: generates buy signals when price crosses over lower channel and sell signals when price crosses under upper channel",
       period, R"({"period":20})", donchian},
      {"keltner_channel_breakout", "Keltner Channel Breakout Strategy", false,
       "Generates buy signals when price crosses over upper Keltner channel and sell signals when price crosses under lower channel",
       period, R"({"period":20})", keltner},
      {"keltner_channel_reversion", "Keltner Channel Mean Reversion Strategy", false,
       "Generates buy signals when price crosses over lower Keltner channel and sell signals when price crosses under upper channel",
       period, R"({"period":20})", keltner},
      {"keltner_volatility_breakout", "Keltner Volatility Breakout Strategy", false,
       "Generates sell signals when close exceeds upper channel and buy signals when close falls below lower channel",
       period, R"({"period":20})",
       schema("KeltnerVolatilityBreakoutConfig", "Keltner Volatility Breakout Strategy configuration", {{"period", kU32}})},
      {"mad_reversion", "MAD Reversion Strategy", false,
       "Generates buy signals when price falls below mean minus deviation and sell signals when price exceeds mean plus deviation",
       period + "," + bound("deviationMultiplier", "1.0", "3.0", "0.1"), R"({"deviationMultiplier":2.0,"period":20})",
       schema("MadReversionConfig", "MAD Reversion Strategy configuration",
              {{"deviationMultiplier", kF64}, {"period", kU32}})},
      {"opening_range_breakout", "Opening Range Breakout Strategy", false,
       "Generates buy signals on breakout from consolidation and sell signals during consolidation",
       bound("lookback", "5.0", "20.0", "1.0") + "," + bound("thresholdPct", "0.005", "0.05", "0.005"),
       R"({"lookback":10,"thresholdPct":0.02})",
       schema("OpeningRangeBreakoutConfig", "Opening Range Breakout Strategy configuration",
              {{"lookback", kU32}, {"thresholdPct", kF64}})},
      {"pairs_trading", "Pairs Trading Strategy", false,
       "Stateful strategy that enters positions based on z-score entry thresholds and exits on exit thresholds",
       bound("period", "20.0", "200.0", "10.0") + "," + bound("entryThreshold", "1.0", "3.0", "0.1") + "," +
           bound("exitThreshold", "0.1", "1.0", "0.1"),
       R"({"entryThreshold":2.0,"exitThreshold":0.5,"period":100})",
       schema("PairsTradingConfig", "Pairs Trading Strategy configuration",
              {{"entryThreshold", kF64}, {"exitThreshold", kF64}, {"period", kU32}})},
      {"projection_oscillator", "Projection Oscillator Strategy", false,
       "Generates buy signals when projection oscillator exceeds overbought level and sell signals when it falls below oversold level",
       bound("period", "5.0", "30.0", "1.0") + "," + bound("smooth", "2.0", "10.0", "1.0"), R"({"period":14,"smooth":3})",
       schema("ProjectionOscillatorConfig", "Projection Oscillator Strategy configuration",
              {{"period", kU32}, {"smooth", kU32}})},
      {"revin_ribbons_strategy", "Revin Ribbons Strategy", true,
       "Open approximation of Revin Ribbons midline flip system: close>midline long, close<midline short, with forgiveness/cooldown filters and optional flat-on-cooldown. Loses in chop, captures trends.",
       period + "," + bound("atrPeriod", "5.0", "50.0", "1.0") + "," +
           bound("midlineForgivenessPct", "0.0", "50.0", "5.0") + "," +
           bound("maxConsecutiveFlips", "1.0", "5.0", "1.0") + "," + bound("cooldownBars", "0.0", "20.0", "1.0"),
       R"({"atrPeriod":14,"cooldownBars":5,"exitFlatOnCooldown":true,"maxConsecutiveFlips":3,"midlineForgivenessPct":0.0,"period":20,"s1Mult":1.5,"s2Mult":2.5,"s3Mult":3.5})",
       ""},
      {"standard_deviation", "Standard Deviation Strategy", false,
       "Generates buy signals when standard deviation is below threshold and sell signals when it exceeds threshold",
       period + "," + bound("threshold", "1.0", "5.0", "0.1"), R"({"period":14,"threshold":2.0})",
       schema("StandardDeviationConfig", "Standard Deviation Strategy configuration",
              {{"period", kU32}, {"threshold", kF64}})},
      {"variance_stop", "Variance Stop Strategy", false,
       "Generates buy signals when variance is below multiplier and sell signals when it exceeds multiplier",
       period_multiplier, R"({"multiplier":2.0,"period":14})",
       schema("VarianceStopConfig", "Variance Stop Strategy configuration", {{"multiplier", kF64}, {"period", kU32}})},
      {"volatility_adjusted", "Volatility Adjusted Strategy", false,
       "Generates buy signals when annualized volatility is below target and sell signals when it exceeds target",
       period + "," + bound("targetVolatility", "0.05", "0.5", "0.01"), R"({"period":20,"targetVolatility":0.15})",
       schema("VolatilityAdjustedConfig", "Volatility Adjusted Strategy configuration",
              {{"period", kU32}, {"targetVolatility", kF64}})},
      {"z_score_breakout", "Z-Score Breakout Strategy", true,
       "Generates buy signals when z-score crosses over positive threshold and sell signals when z-score crosses under negative threshold",
       bound("meanPeriod", "5.0", "50.0", "1.0") + "," + bound("stdPeriod", "5.0", "50.0", "1.0") + "," +
           bound("threshold", "1.0", "3.0", "0.1"),
       R"({"meanPeriod":20,"stdPeriod":20,"threshold":2.0})",
       schema("ZScoreConfig", "Z-Score Strategy configuration",
              {{"meanPeriod", kU32}, {"stdPeriod", kU32}, {"threshold", kF64}})},
      {"z_score_reversion", "Z-Score Reversion Strategy", false,
       "Generates buy signals when z-score is below negative threshold and sell signals when it exceeds positive threshold",
       period + "," + bound("threshold", "0.1", "5.0", "0.1"), R"({"period":20,"threshold":2.0})",
       schema("ZScoreReversionConfig", "Z-Score Reversion Strategy configuration",
              {{"period", kU32}, {"threshold", kF64}})},
  };
  // The bool adds 1 for each registration whose category is "volatility".
  std::size_t in_category = 0;
  strategy_registration_list().walk([&](const StrategyRegistration& r) { in_category += r.category == "volatility"; });
  // A volatility strategy registered without a row here, or a row whose registration changed
  // category, makes the counts differ.
  EXPECT_EQ(in_category, std::size(cases));
  for (const auto& c : cases) {
    // ASSERT stops the test before the dereferences below when an id is not registered.
    const StrategyRegistration* r = registered(c.id);
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(r->name, c.name) << c.id;
    EXPECT_EQ(r->category, "volatility") << c.id;
    // Copies the timeframes into string_views so they compare element by element with the literal
    // lists below.
    const std::vector<std::string_view> timeframes(r->default_timeframes.begin(), r->default_timeframes.end());
    const std::vector<std::string_view> hourly{"1h", "4h", "1d"}, intraday{"15m", "1h", "4h"};
    // Only the Revin and Z-Score Breakout rows expect the longer "1h", "4h", "1d" set.
    EXPECT_EQ(timeframes, c.hourly ? hourly : intraday) << c.id;
    EXPECT_EQ(r->description, c.description) << c.id;
    EXPECT_EQ(r->kind, "signal") << c.id;
    // The defaults document puts optimization_bounds before params. For acceleration_bands it must
    // read
    // {"optimization_bounds":[<period>,<multiplier>],"params":{"multiplier":4.0,"period":20}}.
    EXPECT_EQ(json::to_text(r->defaults()),
              std::string(R"({"optimization_bounds":[)") + c.bounds + R"(],"params":)" + c.params + "}")
        << c.id;
    // Revin's long schema is not spelled out in the table; it is checked after the loop.
    if (!c.schema.empty()) {
      EXPECT_EQ(r->config_schema(), c.schema) << c.id;
    }
    // Same-address check as in the schema test: each record builds its text once and keeps it.
    EXPECT_EQ(&r->config_schema(), &r->config_schema()) << c.id;
  }

  // The Revin record documents every property and explains its filters in a
  // second paragraph.
  const std::string revin = registered("revin_ribbons_strategy")->config_schema();
  // The Revin text must be valid JSON; ASSERT keeps the dereference on the next line from touching
  // an empty result.
  auto parsed = json::parse_text(revin);
  ASSERT_TRUE(parsed.has_value());
  const auto& root = parsed->as_object();
  // to_text prints a string value with its quotes, hence the quoted expectation.
  EXPECT_EQ(json::to_text(root.at("title")), R"("RevinRibbonsStrategyConfig")");
  const std::string description = root.at("description").as_string();
  EXPECT_TRUE(description.starts_with("Revin Ribbons Strategy configuration")) << description;
  // A blank line inside the description separates its first paragraph from the one explaining the
  // filters.
  EXPECT_NE(description.find("\n\n"), std::string::npos);
  // The prose names the filters in snake_case even though the properties themselves are camelCase.
  for (const char* key : {"midline_forgiveness_pct", "max_consecutive_flips", "cooldown_bars", "exit_flat_on_cooldown"})
    EXPECT_NE(description.find(key), std::string::npos) << key;
  // Each property is looked up as a raw substring, which also fixes the order inside it: the
  // description key comes before "type".
  for (const std::string& property :
       {R"("exitFlatOnCooldown":)" + doc("If true, exit to flat during cooldown; if false, hold position through cooldown (default true).", kBool),
        R"("period":)" + doc("Midline EMA period (default 20).", kU32),
        R"("midlineForgivenessPct":)" + doc("Forgiveness as % of band width before a midline flip counts (default 0 = no forgiveness).", kF64)})
    EXPECT_NE(revin.find(property), std::string::npos) << property;
  // Nine properties, one for each key in the Revin params default: atrPeriod, cooldownBars,
  // exitFlatOnCooldown, maxConsecutiveFlips, midlineForgivenessPct, period, s1Mult, s2Mult,
  // s3Mult.
  EXPECT_EQ(root.at("properties").as_object().size(), 9u);
  // Extra keys are refused here too, as in the generated schemas of the other records.
  EXPECT_EQ(json::to_text(root.at("additionalProperties")), "false");
}

// One configuration and the exact text outcome must give for it.
struct ErrorCase {
  const char* id;
  // Raw JSON text handed to cfg.
  const char* config;
  const char* message;  // "<ok>" where the value is accepted
};

// Reader and parameter failures come before any series is looked at, and
// values on a bound are accepted.
TEST(StratVolConfig, ReaderAndParameterMessagesInOrder) {
  // The rows pin the order of checks. With {"period": 1, "multiplier": 0} both values are out of
  // range, yet only the period is reported, so period is validated first. Omitted fields take
  // their defaults, which is why {"multiplier": 10.01} fails on the multiplier alone. Ranges
  // include their ends (period 100 with multiplier 0.1 passes; 10.01 and 0.09 fail). A u32 field
  // refuses 14.0 even though the value is whole. Arrays are positional: one element too few names
  // the expected count, one too many says "expected fewer elements in array".
  const ErrorCase cases[] = {
      {"acceleration_bands", "[20]", "Config error: Invalid config for AccelerationBandsConfig: invalid length 1, expected struct AccelerationBandsConfig with 2 elements"},
      {"acceleration_bands", R"({"width": 1})", "Config error: Invalid config for AccelerationBandsConfig: unknown field `width`, expected `period` or `multiplier`"},
      {"acceleration_bands", R"({"period": 1, "multiplier": 0})", "Validation error: Acceleration Bands period must be between 2 and 100"},
      {"acceleration_bands", R"({"multiplier": 10.01})", "Validation error: Acceleration Bands multiplier must be between 0.1 and 10.0"},
      {"acceleration_bands", R"({"multiplier": 0.09})", "Validation error: Acceleration Bands multiplier must be between 0.1 and 10.0"},
      {"acceleration_bands", R"({"period": 100, "multiplier": 0.1})", "<ok>"},
      {"atr_threshold", R"({"period": 14.0})", "Config error: Invalid config for AtrThresholdConfig: invalid type: floating point `14.0`, expected u32"},
      {"atr_threshold", R"({"period": 101})", "Validation error: ATR Threshold period must be between 2 and 100"},
      {"atr_threshold", R"({"multiplier": 10.5})", "Validation error: ATR Threshold multiplier must be between 0.1 and 10.0"},
      {"atr_threshold", R"({"period": 2, "multiplier": 10})", "<ok>"},
      {"atr_volatility_threshold", "[20]", "Config error: Invalid config for AtrVolatilityThresholdConfig: invalid length 1, expected struct AtrVolatilityThresholdConfig with 2 elements"},
      {"atr_volatility_threshold", R"({"period": 1})", "Validation error: ATR Volatility Threshold period must be between 2 and 100"},
      {"atr_volatility_threshold", R"({"volatilityThreshold": 0.05})", "Validation error: ATR Volatility Threshold volatility_threshold must be between 0.1 and 10.0"},
      {"bollinger_bands", "[20]", "Config error: Invalid config for BollingerBandsConfig: invalid length 1, expected struct BollingerBandsConfig with 2 elements"},
      {"bollinger_bands", R"({"width": 1})", "Config error: Invalid config for BollingerBandsConfig: unknown field `width`, expected `period` or `stdDev`"},
      {"bollinger_bands", R"({"period": 101})", "Validation error: Bollinger Bands Breaknout period must be between 2 and 100"},
      {"bollinger_bands", R"({"stdDev": 5.01})", "Validation error: Bollinger Bands Breaknout std_dev must be between 0.1 and 5.0"},
      {"bollinger_bands", R"({"period": 2, "stdDev": 5.0})", "<ok>"},
      {"bollinger_bands_mean_reversion", R"({"period": 1})", "Validation error: Bollinger Bands Mean Reversion period must be between 2 and 100"},
      {"bollinger_bands_mean_reversion", R"({"stdDev": 0.09})", "Validation error: Bollinger Bands Mean Reversion std_dev must be between 0.1 and 5.0"},
      {"donchian_breakout", "[]", "Config error: Invalid config for DonchianTurtleConfig: invalid length 0, expected struct DonchianTurtleConfig with 1 element"},
      {"donchian_breakout", "[20, 1]", "Config error: Invalid config for DonchianTurtleConfig: invalid length 2, expected fewer elements in array"},
      {"donchian_breakout", R"({"length": 20})", "Config error: Invalid config for DonchianTurtleConfig: unknown field `length`, expected `period`"},
      {"donchian_breakout", R"({"period": 1})", "Validation error: Donchian Breakout period must be between 2 and 100"},
      {"donchian_reversion", R"({"period": 101})", "Validation error: Donchian Reversion period must be between 2 and 100"},
      {"donchian_reversion", R"({"period": 2})", "<ok>"},
      {"keltner_channel_breakout", R"({"period": "20"})", "Config error: Invalid config for KeltnerChannelConfig: invalid type: string \"20\", expected u32"},
      {"keltner_channel_breakout", R"({"period": 0})", "Validation error: Keltner Channel period must be between 2 and 100"},
      {"keltner_channel_reversion", R"({"multiplier": 2})", "Config error: Invalid config for KeltnerChannelConfig: unknown field `multiplier`, expected `period`"},
      {"keltner_channel_reversion", R"({"period": 101})", "Validation error: Keltner Channel period must be between 2 and 100"},
      {"keltner_volatility_breakout", "[]", "Config error: Invalid config for KeltnerVolatilityBreakoutConfig: invalid length 0, expected struct KeltnerVolatilityBreakoutConfig with 1 element"},
      {"keltner_volatility_breakout", R"({"period": 1})", "Validation error: Keltner Volatility Breakout period must be between 2 and 100"},
      {"keltner_volatility_breakout", R"({"period": 100})", "<ok>"},
      {"mad_reversion", R"({"multiplier": 1.5})", "Config error: Invalid config for MadReversionConfig: unknown field `multiplier`, expected `period` or `deviationMultiplier`"},
      {"mad_reversion", R"({"period": 101})", "Validation error: MAD Reversion period must be between 2 and 100"},
      {"mad_reversion", R"({"deviationMultiplier": 10.5})", "Validation error: MAD Reversion deviation_multiplier must be between 0.1 and 10.0"},
      {"opening_range_breakout", R"({"lookback": 10.0})", "Config error: Invalid config for OpeningRangeBreakoutConfig: invalid type: floating point `10.0`, expected u32"},
      {"opening_range_breakout", R"({"lookback": 10, "period": 1})", "Config error: Invalid config for OpeningRangeBreakoutConfig: unknown field `period`, expected `lookback` or `thresholdPct`"},
      {"opening_range_breakout", "[10, 0.02, 1]", "Config error: Invalid config for OpeningRangeBreakoutConfig: invalid length 3, expected fewer elements in array"},
      {"opening_range_breakout", R"({"lookback": 51})", "Validation error: Opening Range Breakout lookback must be between 2 and 50"},
      {"opening_range_breakout", R"({"thresholdPct": 0})", "Validation error: Opening Range Breakout threshold_pct must be between 0.001 and 0.1"},
      {"opening_range_breakout", R"({"thresholdPct": 0.11})", "Validation error: Opening Range Breakout threshold_pct must be between 0.001 and 0.1"},
      {"opening_range_breakout", R"({"lookback": 50, "thresholdPct": 0.001})", "<ok>"},
      {"pairs_trading", "[100, 2.0, 0.5, 1]", "Config error: Invalid config for PairsTradingConfig: invalid length 4, expected fewer elements in array"},
      {"pairs_trading", R"({"z": 1})", "Config error: Invalid config for PairsTradingConfig: unknown field `z`, expected one of `period`, `entryThreshold`, `exitThreshold`"},
      {"pairs_trading", R"({"period": 501})", "Validation error: Pairs Trading period must be between 2 and 500"},
      {"pairs_trading", R"({"entryThreshold": 0.05})", "Validation error: Pairs Trading entry_threshold must be between 0.1 and 10.0"},
      {"pairs_trading", R"({"exitThreshold": 5.01})", "Validation error: Pairs Trading exit_threshold must be between 0.1 and 5.0"},
      {"projection_oscillator", "[14]", "Config error: Invalid config for ProjectionOscillatorConfig: invalid length 1, expected struct ProjectionOscillatorConfig with 2 elements"},
      {"projection_oscillator", R"({"overbought": 70})", "Config error: Invalid config for ProjectionOscillatorConfig: unknown field `overbought`, expected `period` or `smooth`"},
      {"projection_oscillator", R"({"period": 101, "smooth": 1})", "Validation error: Projection Oscillator period must be between 2 and 100"},
      {"projection_oscillator", R"({"smooth": 21})", "Validation error: Projection Oscillator smooth must be between 2 and 20"},
      {"revin_ribbons_strategy", R"({"exitFlatOnCooldown": 1})", "Config error: Invalid config for RevinRibbonsStrategyConfig: invalid type: integer `1`, expected a boolean"},
      {"revin_ribbons_strategy", "[20, 14, 1.5, 2.5, 3.5, 0, 3, 5]", "Config error: Invalid config for RevinRibbonsStrategyConfig: invalid length 8, expected struct RevinRibbonsStrategyConfig with 9 elements"},
      {"revin_ribbons_strategy", R"({"period": 1})", "Validation error: Revin Ribbons period must be between 2 and 100"},
      {"revin_ribbons_strategy", R"({"atrPeriod": 0})", "Validation error: Revin Ribbons atr_period must be between 2 and 100"},
      {"revin_ribbons_strategy", R"({"s1Mult": 0.05})", "Validation error: Revin Ribbons multipliers must be between 0.1 and 10"},
      {"revin_ribbons_strategy", R"({"s3Mult": 12})", "Validation error: Revin Ribbons multipliers must be between 0.1 and 10"},
      {"revin_ribbons_strategy", R"({"midlineForgivenessPct": -1})", "Validation error: midline_forgiveness_pct must be between 0 and 100"},
      {"revin_ribbons_strategy", R"({"midlineForgivenessPct": 150})", "Validation error: midline_forgiveness_pct must be between 0 and 100"},
      {"revin_ribbons_strategy", "[20, 14, 1.5, 2.5, 3.5, 0, 0, 0, false]", "<ok>"},
      {"standard_deviation", R"({"multiplier": 1.0})", "Config error: Invalid config for StandardDeviationConfig: unknown field `multiplier`, expected `period` or `threshold`"},
      {"standard_deviation", "[20, 1.5, 3]", "Config error: Invalid config for StandardDeviationConfig: invalid length 3, expected fewer elements in array"},
      {"standard_deviation", R"({"period": 101})", "Validation error: Standard Deviation period must be between 2 and 100"},
      {"standard_deviation", R"({"threshold": 0.09})", "Validation error: Standard Deviation threshold must be between 0.1 and 10.0"},
      {"variance_stop", R"({"threshold": 1.0})", "Config error: Invalid config for VarianceStopConfig: unknown field `threshold`, expected `period` or `multiplier`"},
      {"variance_stop", R"({"period": 1})", "Validation error: Variance Stop period must be between 2 and 100"},
      {"variance_stop", R"({"multiplier": 10.5})", "Validation error: Variance Stop multiplier must be between 0.1 and 10.0"},
      {"volatility_adjusted", "[30]", "Config error: Invalid config for VolatilityAdjustedConfig: invalid length 1, expected struct VolatilityAdjustedConfig with 2 elements"},
      {"volatility_adjusted", R"({"period": 253})", "Validation error: Volatility Adjusted period must be between 2 and 252"},
      {"volatility_adjusted", R"({"targetVolatility": 0.009})", "Validation error: Volatility Adjusted target_volatility must be between 0.01 and 1.0"},
      {"volatility_adjusted", R"({"targetVolatility": 1.5})", "Validation error: Volatility Adjusted target_volatility must be between 0.01 and 1.0"},
      {"volatility_adjusted", R"({"period": 252, "targetVolatility": 1})", "<ok>"},
      {"z_score_breakout", "[20, 20]", "Config error: Invalid config for ZScoreConfig: invalid length 2, expected struct ZScoreConfig with 3 elements"},
      {"z_score_breakout", R"({"meanPeriod": 14.5})", "Config error: Invalid config for ZScoreConfig: invalid type: floating point `14.5`, expected u32"},
      {"z_score_breakout", R"({"meanPeriod": 1, "stdPeriod": 1})", "Validation error: Mean period must be between 2 and 100"},
      {"z_score_breakout", R"({"stdPeriod": 101})", "Validation error: Std period must be between 2 and 100"},
      {"z_score_breakout", R"({"threshold": 0})", "Validation error: Threshold must be positive"},
      {"z_score_breakout", R"({"threshold": -1})", "Validation error: Threshold must be positive"},
      {"z_score_reversion", R"({"period": 101})", "Validation error: Z-Score Reversion period must be between 2 and 100"},
      {"z_score_reversion", R"({"threshold": 10.5})", "Validation error: Z-Score Reversion threshold must be between 0.1 and 10.0"},
  };
  // 120 random bars from seed 5: enough for every default window in the table, so an accepted
  // configuration yields "<ok>" instead of a data error.
  const Market m = random_market(120, 5);
  for (const auto& c : cases) {
    // An accepted configuration must run on a full market; a refused one is
    // refused before the one-bar input could matter.
    const bool ok = std::string_view(c.message) == "<ok>";
    // A single close. If a refused configuration were wrongly accepted, this input would give
    // "<ok>" or a data error instead of the expected reader or validation text.
    const HeldInput one = bars({1.0});
    // The streamed id and config name the failing row.
    EXPECT_EQ(outcome(c.id, ok ? m.input : one, cfg(c.config)), c.message) << c.id << " " << c.config;
  }
}

// Absent, empty, all-null and array configurations read alike, and
// snake_case never reaches the reader.
TEST(StratVolConfig, EquivalentConfigurationsGiveTheDefaultSignals) {
  // Array forms are positional in declaration order, not key order: [20, 4.0] is period then
  // multiplier, while params sorts multiplier first. [14, 2] passes an integer for the double
  // multiplier and still equals the default 2.0. The nine-element Revin array runs period,
  // atrPeriod, s1Mult, s2Mult, s3Mult, midlineForgivenessPct, maxConsecutiveFlips, cooldownBars,
  // exitFlatOnCooldown.
  const std::pair<const char*, std::vector<const char*>> cases[] = {
      {"acceleration_bands", {"{}", "[20, 4.0]", R"({"period": null, "multiplier": null})"}},
      {"atr_threshold", {"{}", "[14, 2]"}},
      {"atr_volatility_threshold", {"{}", "[14, 1.2]"}},
      {"bollinger_bands", {"{}", "[20, 2.0]", "[null, null]"}},
      {"bollinger_bands_mean_reversion", {"{}", "[20, 2]"}},
      {"donchian_breakout", {"{}", "[20]"}},
      {"donchian_reversion", {"{}", "[null]"}},
      {"keltner_channel_breakout", {"{}", "[20]"}},
      {"keltner_channel_reversion", {"{}", "[20]"}},
      {"keltner_volatility_breakout", {"{}", "[20]"}},
      {"mad_reversion", {"{}", "[20, 2.0]"}},
      {"opening_range_breakout", {"{}", "[10, 0.02]"}},
      {"pairs_trading", {"{}", "[100, 2.0, 0.5]"}},
      {"projection_oscillator", {"{}", "[14, 3]"}},
      {"revin_ribbons_strategy", {"{}", "[20, 14, 1.5, 2.5, 3.5, 0.0, 3, 5, true]", "[null, null, null, null, null, null, null, null, null]"}},
      {"standard_deviation", {"{}", "[14, 2]"}},
      {"variance_stop", {"{}", "[14, 2.0]"}},
      {"volatility_adjusted", {"{}", "[20, 0.15]"}},
      {"z_score_breakout", {"{}", "[20, 20, 2]"}},
      {"z_score_reversion", {"{}", "[20, 2.0]"}},
  };
  // 400 bars give enough data for pairs_trading's default period of 100.
  const Market m = random_market(400, 7);
  for (const auto& [id, variants] : cases) {
    // std::nullopt passes no configuration at all; this run is the reference every variant must
    // reproduce.
    const auto base = run_strategy(id, m.input, std::nullopt);
    ASSERT_TRUE(base.has_value()) << id << ": " << base.error();
    // One signal per close.
    EXPECT_EQ(base->size(), m.input.closes.size()) << id;
    for (const char* variant : variants) {
      auto r = run_strategy(id, m.input, cfg(variant));
      ASSERT_TRUE(r.has_value()) << id << " " << variant << ": " << r.error();
      // Signals must match bar for bar, not just in count.
      EXPECT_EQ(*r, *base) << id << " " << variant;
    }
  }
}

// Which series must agree, which must be there, and which failure wins.
TEST(StratVolLengths, SeriesLengthRules) {
  // One combination of series lengths for a strategy and the outcome text it must produce.
  struct Case {
    const char* id;
    const char* config;
    long closes, highs, lows;  // -1: not given
    const char* outcome;
  };
  // Lows (index 1) checked against highs of length 30: with closes 31, highs 30, lows 31 the lows
  // are the first to differ.
  const char* kIndex1 = "Arrays must have equal length: Array at index 1 has length 31, expected 30";
  // With closes 30, highs 31, lows 31 the lows agree, so the closes at index 2 are reported
  // against 31.
  const char* kIndex2 = "Arrays must have equal length: Array at index 2 has length 30, expected 31";
  // Single message from strategies that check lengths themselves rather than through the library.
  const char* kSame = "Validation error: All price arrays must have the same length";
  // Reported for empty closes by the strategies whose rows expect it, while others accept the
  // empty input.
  const char* kEmptyPrices = "Highs, lows, and closings arrays cannot be empty";
  // Absent series take the closes' length. For atr_threshold with closes 31, highs 30 and no lows,
  // the lows become 31 long and fail against 30 at index 1. The z-score rows show the window needs
  // as many bars as the longer period: meanPeriod 2 with stdPeriod 25 still fails on 24 closes.
  // pairs_trading needs its whole period: 31 closes pass only with period 31.
  const Case cases[] = {
      // The library compares lows, then closes, with the highs; the closes stand in for absent series.
      {"acceleration_bands", "", 31, 30, 31, kIndex1},
      {"acceleration_bands", "", 30, 31, 31, kIndex2},
      {"acceleration_bands", "", 0, -1, -1, kEmptyPrices},
      {"atr_threshold", "", 31, 30, -1, kIndex1},
      {"atr_volatility_threshold", "", 30, -1, 31, "Arrays must have equal length: Array at index 1 has length 31, expected 30"},
      {"atr_threshold", "", 0, -1, -1, "<ok>"},
      {"keltner_channel_breakout", "", 31, 30, 31, kIndex1},
      {"keltner_channel_reversion", "", 30, 31, 31, kIndex2},
      {"keltner_volatility_breakout", "", 0, -1, -1, "<ok>"},
      {"projection_oscillator", "", 31, 30, 31, kIndex1},
      {"projection_oscillator", "", 0, -1, -1, kEmptyPrices},
      {"projection_oscillator", "", 17, -1, -1, "<ok>"},
      {"revin_ribbons_strategy", "", 30, -1, 31, "Arrays must have equal length: Array at index 1 has length 31, expected 30"},
      {"revin_ribbons_strategy", "", 0, -1, -1, "<ok>"},
      // The window of every bar reads highs and lows at the closes' positions.
      {"opening_range_breakout", "", 31, 30, -1, kSame},
      {"opening_range_breakout", "", 31, -1, 30, kSame},
      {"opening_range_breakout", "", 30, 31, 31, kSame},
      {"opening_range_breakout", R"({"lookback": 1})", 31, 30, -1, "Validation error: Opening Range Breakout lookback must be between 2 and 50"},
      {"opening_range_breakout", "", 0, -1, -1, "<ok>"},
      // The strategies on the closes alone ignore the other series.
      {"bollinger_bands", "", 30, 3, 4, "<ok>"},
      {"bollinger_bands_mean_reversion", "", 0, -1, -1, "<ok>"},
      {"donchian_breakout", "", 30, 3, 4, "<ok>"},
      {"donchian_reversion", "", 0, -1, -1, "Closings array cannot be empty"},
      {"mad_reversion", "", 30, 3, -1, "<ok>"},
      {"standard_deviation", "", 0, -1, -1, "<ok>"},
      {"variance_stop", "", 30, -1, 3, "<ok>"},
      {"volatility_adjusted", "", 0, 3, 4, "<ok>"},
      // The z-score strategies need their windows filled.
      {"z_score_breakout", "", 19, -1, -1, "Insufficient data: Insufficient data for Z-Score Breakout strategy"},
      {"z_score_breakout", R"({"meanPeriod": 2, "stdPeriod": 25})", 24, -1, -1, "Insufficient data: Insufficient data for Z-Score Breakout strategy"},
      {"z_score_breakout", "", 0, -1, -1, "Insufficient data: Insufficient data for Z-Score Breakout strategy"},
      {"z_score_breakout", "", 20, 3, 4, "<ok>"},
      {"z_score_reversion", "", 19, -1, -1, "Not enough data points. Need at least 20, got 19"},
      {"z_score_reversion", "", 20, -1, -1, "<ok>"},
      {"pairs_trading", "", 31, -1, -1, "Not enough data points. Need at least 100, got 31"},
      {"pairs_trading", R"({"period": 31})", 31, -1, -1, "<ok>"},
  };
  // 31 bars, the longest length any row asks for; every prefix is cut from this one market.
  const Market m = random_market(31, 3);
  // n < 0 gives an empty optional (series not given); otherwise the first n values. n must not
  // exceed the series size, and the highs and lows of the market must be present for the
  // dereferences below.
  auto prefix = [](std::span<const double> s, long n) {
    return n < 0 ? std::optional<Series>() : Series(s.begin(), s.begin() + n);
  };
  for (const auto& c : cases) {
    // Closes are dereferenced unconditionally, so no row may give -1 for closes.
    const HeldInput in = bars(*prefix(m.input.closes, c.closes), prefix(*m.input.highs, c.highs),
                              prefix(*m.input.lows, c.lows));
    // The streamed lengths identify the failing row.
    EXPECT_EQ(outcome(c.id, in, cfg(c.config)), c.outcome)
        << c.id << " closes " << c.closes << " highs " << c.highs << " lows " << c.lows;
  }
}

// Non-finite closes: refused by the strategies whose library call scans for
// them, passed over elsewhere.
TEST(StratVolLengths, NonFiniteCloses) {
  // Text for the strategies whose library call scans the closes for NaN or infinity.
  const char* kNonFinite = "Input contains a non-finite value (NaN or Infinity)";
  // The last six rows expect success: those strategies accept a non-finite close without an error.
  const std::pair<const char*, const char*> cases[] = {
      {"bollinger_bands", kNonFinite},       {"bollinger_bands_mean_reversion", kNonFinite},
      {"donchian_breakout", kNonFinite},     {"donchian_reversion", kNonFinite},
      {"mad_reversion", kNonFinite},         {"standard_deviation", kNonFinite},
      {"variance_stop", kNonFinite},         {"z_score_breakout", kNonFinite},
      {"z_score_reversion", kNonFinite},     {"pairs_trading", kNonFinite},
      {"revin_ribbons_strategy", kNonFinite}, {"acceleration_bands", "<ok>"},
      {"atr_threshold", "<ok>"},             {"keltner_channel_breakout", "<ok>"},
      {"projection_oscillator", "<ok>"},     {"opening_range_breakout", "<ok>"},
      {"volatility_adjusted", "<ok>"},
  };
  // 150 bars from seed 9, enough for every default window, so a refusal can only come from the bad
  // value.
  const Market m = random_market(150, 9);
  // Each bad value gets its own copy of the market, so a NaN and an infinity are never tested
  // together.
  for (const double bad : {kNaN, std::numeric_limits<double>::infinity()}) {
    Series closes(m.input.closes.begin(), m.input.closes.end());
    closes[3] = bad;  // inside every warm-up
    // Only closes are given, so every strategy reads the same poisoned series.
    const HeldInput in = bars(closes);
    // No configuration, so each strategy runs with its defaults.
    for (const auto& [id, want] : cases) EXPECT_EQ(outcome(id, in, std::nullopt), want) << id << " " << bad;
  }
  // A NaN close ends the Keltner middle line: no signal from that bar on.
  Series closes(m.input.closes.begin(), m.input.closes.end());
  // Bar 60 lies past the default period of 20, so the line has already started before the NaN
  // arrives.
  closes[60] = kNaN;
  for (const char* id : {"keltner_channel_breakout", "keltner_channel_reversion", "keltner_volatility_breakout"}) {
    // These rows expect success from outcome above, so has_value must hold here too.
    auto r = run_strategy(id, bars(closes), std::nullopt);
    ASSERT_TRUE(r.has_value()) << id;
    // From bar 60 to the end, 150 - 60 = 90 bars, every signal must be 0; earlier bars are not
    // checked.
    EXPECT_EQ(Signals(r->begin() + 60, r->end()), Signals(closes.size() - 60, 0)) << id;
  }
}

// No signal before the first bar a strategy can judge, and some market
// signals exactly there; shorter inputs give only their warm-up value.
TEST(StratVolLengths, WarmUpAndFirstSignalBar) {
  // first_bar is the index of the earliest bar on which the strategy may signal.
  struct Case {
    const char* id;
    const char* config;
    std::size_t first_bar;
  };
  // Warm-ups depend on each strategy's own window. The default Donchian Breakout starts one bar
  // later than the Reversion (21 against 20). The Revin strategy with period 2 may signal on bar
  // 1.
  const Case cases[] = {
      {"acceleration_bands", "", 20},          {"acceleration_bands", R"({"period": 2, "multiplier": 0.1})", 2},
      {"atr_threshold", "", 14},               {"atr_volatility_threshold", "", 14},
      {"bollinger_bands", "", 20},             {"bollinger_bands_mean_reversion", R"({"period": 3, "stdDev": 1})", 3},
      {"donchian_breakout", "", 21},           {"donchian_reversion", "", 20},
      {"keltner_channel_breakout", "", 20},    {"keltner_channel_reversion", "", 20},
      {"keltner_volatility_breakout", "", 20}, {"mad_reversion", "", 20},
      {"opening_range_breakout", R"({"thresholdPct": 0.05})", 10},      {"pairs_trading", R"({"period": 20})", 20},
      {"projection_oscillator", "", 17},       {"projection_oscillator", R"({"period": 2, "smooth": 2})", 4},
      {"revin_ribbons_strategy", "", 19},      {"revin_ribbons_strategy", R"({"period": 2})", 1},
      {"standard_deviation", "", 14},          {"variance_stop", "", 14},
      {"volatility_adjusted", "", 20},         {"volatility_adjusted", R"({"period": 2})", 2},
      {"z_score_breakout", "", 19},            {"z_score_breakout", R"({"meanPeriod": 5, "stdPeriod": 3})", 4},
      {"z_score_reversion", "", 20},
  };
  for (const auto& c : cases) {
    // The label names the row and config in every failure message.
    const std::string label = std::string(c.id) + " " + c.config;
    // Every bar of the warm-up is 0, except in the range breakout, whose
    // bars before the first window all buy.
    const std::int8_t early = std::string_view(c.id) == "opening_range_breakout" ? 1 : 0;
    // Counts the markets that gave a real signal exactly on first_bar.
    int hits = 0;
    // 400 seeds, 100 to 499, make it very likely that some random market signals on the first
    // possible bar.
    for (unsigned seed = 0; seed < 400; ++seed) {
      // Five bars past the warm-up; only first_bar itself is scored, but the length check covers
      // the whole run.
      const Market m = random_market(c.first_bar + 5, 100 + seed);
      auto r = run_strategy(c.id, m.input, cfg(c.config));
      ASSERT_TRUE(r.has_value()) << label << ": " << r.error();
      // One signal per bar, as the equivalence test also requires.
      ASSERT_EQ(r->size(), c.first_bar + 5) << label;
      // ASSERT stops at the first early bar that differs, so one bad seed does not flood the
      // output.
      for (std::size_t i = 0; i < c.first_bar; ++i) ASSERT_EQ((*r)[i], early) << label << " bar " << i << " seed " << seed;
      // A hit must differ from both 0 and the warm-up value; for the range breakout only a -1 on
      // first_bar counts, since its warm-up is already 1.
      hits += (*r)[c.first_bar] != 0 && (*r)[c.first_bar] != early;
    }
    // Without any hit, first_bar could be set too early and the check on earlier bars would still
    // pass.
    EXPECT_GT(hits, 0) << label << ": no market signals on bar " << c.first_bar;
  }
}

// Each row fixes small inputs whose signals can be traced by hand and compares the whole signal
// vector.
TEST(StratVolSignals, BuysAndSellsOnHandBuiltSeries) {
  struct Case {
    const char* id;
    const char* config;
    Series closes;
    std::optional<Series> highs, lows;
    // Expected signal per bar: 1 buys, -1 sells, 0 does nothing.
    Signals want;
  };
  // Eight bars at 10, a jump to 12 for six, a fall to 8 for six, in a 0.2 wide range.
  Series jump(8, 10.0);
  // Bars 8 to 13 are 12 and bars 14 to 19 are 8, 20 bars in all; the at() marks at 8 and 14 fall
  // on the first bar of each jump.
  jump.insert(jump.end(), 6, 12.0);
  jump.insert(jump.end(), 6, 8.0);
  // Highs and lows sit 0.1 either side of each close, for the Keltner rows.
  Series jump_highs = jump, jump_lows = jump;
  for (double& h : jump_highs) h += 0.1;
  for (double& l : jump_lows) l -= 0.1;
  // Builds n zero signals, then sets the listed bars: at(20, {{8, 1}, {14, -1}}) buys on bar 8 and
  // sells on bar 14.
  auto at = [](std::size_t n, std::initializer_list<std::pair<std::size_t, std::int8_t>> marks) {
    Signals s(n, 0);
    for (auto [i, v] : marks) s[i] = v;
    return s;
  };
  // rising climbs one a bar from 100 to 107; flat stays at 100 for eight bars.
  Series rising(8), flat(8, 100.0);
  for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = 100.0 + static_cast<double>(i);
  // spike is flat with bar 3 raised to 110; the range breakout row passes it as highs.
  Series spike = flat;
  spike[3] = 110.0;
  // Closes on alternate sides of the two-bar midline from bar 2 on.
  Series alternating{10, 10};
  // Bars 2 to 13 alternate 12, 8, 12, ..., making 14 bars.
  for (int i = 0; i < 12; ++i) alternating.push_back(i % 2 == 0 ? 12.0 : 8.0);
  // Two bars at 10, then five at 12 (bars 2 to 6), five at 8 (7 to 11) and five at 12 (12 to 16).
  Series five_apart{10, 10};
  for (double level : {12.0, 8.0, 12.0}) five_apart.insert(five_apart.end(), 5, level);
  // Bars 17 and 18 at 8 bring the length to 19, matching the row's at(19, ...).
  five_apart.insert(five_apart.end(), 2, 8.0);
  // Each row's want vector must be as long as its closes.
  const Case cases[] = {
      // Breakouts against returns on the same jumps.
      {"bollinger_bands", R"({"period": 5, "stdDev": 1})", jump, {}, {}, at(20, {{8, 1}, {14, -1}})},
      {"bollinger_bands_mean_reversion", R"({"period": 5, "stdDev": 1})", jump, {}, {}, at(20, {{8, 1}, {10, -1}, {14, -1}, {16, 1}})},
      {"keltner_channel_breakout", R"({"period": 5})", jump, jump_highs, jump_lows, at(20, {{8, 1}, {14, -1}})},
      {"keltner_channel_reversion", R"({"period": 5})", jump, jump_highs, jump_lows, at(20, {{9, -1}, {15, 1}})},
      {"keltner_volatility_breakout", R"({"period": 5})", jump, jump_highs, jump_lows, at(20, {{8, -1}, {14, 1}})},
      // Highs below lows at bar 0 turn the channel inside out: the sell test comes first.
      {"keltner_volatility_breakout", R"({"period": 2})", Series(3, 10.0), Series{9, 10, 10}, Series{11, 10, 10}, {0, 0, -1}},
      {"donchian_breakout", R"({"period": 5})", jump, {}, {}, at(20, {{8, 1}, {14, -1}})},
      {"donchian_breakout", R"({"period": 2})", rising, {}, {}, {0, 0, 0, 1, 1, 1, 1, 1}},
      {"donchian_reversion", R"({"period": 2})", rising, {}, {}, Signals(8, 0)},
      // Only closes: both bands are the two-bar average.
      {"acceleration_bands", R"({"period": 2})", {10, 10, 10, 8, 8, 12, 12}, {}, {}, {0, 0, 0, 1, 0, -1, 0}},
      // True ranges 2, 2, 2, 4, 1 and their averages 2, 2, 2, 3, 2.
      {"atr_threshold", R"({"period": 2, "multiplier": 1})", Series(5, 10.0), Series{11, 11, 11, 12, 10.5}, Series{9, 9, 9, 8, 9.5}, {0, 0, 0, -1, 1}},
      {"atr_volatility_threshold", R"({"period": 2, "volatilityThreshold": 2.5})", Series(5, 10.0), Series{11, 11, 11, 12, 10.5}, Series{9, 9, 9, 8, 9.5}, {0, 0, 1, -1, 1}},
      // Deviations and variances of exactly 1, then 10 and 100: the levels are absolute.
      {"standard_deviation", R"({"period": 2, "threshold": 1.5})", {10, 12, 10, 12}, {}, {}, {0, 0, 1, 1}},
      {"standard_deviation", R"({"period": 2, "threshold": 1.0})", {10, 12, 10, 12}, {}, {}, {0, 0, 0, 0}},
      {"standard_deviation", R"({"period": 2})", {100, 120, 100, 120}, {}, {}, {0, 0, -1, -1}},
      {"variance_stop", R"({"period": 2, "multiplier": 0.5})", {10, 12, 10, 12}, {}, {}, {0, 0, -1, -1}},
      {"variance_stop", R"({"period": 2})", {10, 12, 10, 12}, {}, {}, {0, 0, 1, 1}},
      // Bar 2: lower edge 10.5 above the close 10; bar 4: upper edge 18 below 20.
      {"mad_reversion", R"({"period": 2, "deviationMultiplier": 0.5})", {10, 12, 10, 12, 20}, {}, {}, {0, 0, 1, -1, -1}},
      {"mad_reversion", R"({"period": 2, "deviationMultiplier": 0.5})", {100, 120, 100, 120, 200}, {}, {}, {0, 0, 1, -1, -1}},
      {"mad_reversion", R"({"period": 2, "deviationMultiplier": 1.0})", {10, 12, 10, 12, 20}, {}, {}, {0, 0, 0, 0, 0}},
      // Wide swings sell; a return from a close of 0 has no volatility and no signal.
      {"volatility_adjusted", R"({"period": 2, "targetVolatility": 0.5})", {100, 200, 100, 200, 0, 100}, {}, {}, {0, 0, -1, -1, 0, 0}},
      {"volatility_adjusted", R"({"period": 2, "targetVolatility": 0.5})", {100, 101, 100, 101, -5, 100}, {}, {}, {0, 0, 1, 1, 0, 0}},
      {"volatility_adjusted", R"({"period": 2})", Series(6, 50.0), {}, {}, {0, 0, 1, 1, 1, 1}},
      // Two-bar z-scores: +1, -1, 0, +1, +1.
      {"z_score_reversion", R"({"period": 2, "threshold": 0.5})", {10, 12, 10, 10, 12, 14}, {}, {}, {0, 0, 1, 0, -1, -1}},
      {"z_score_breakout", R"({"meanPeriod": 2, "stdPeriod": 2, "threshold": 0.5})", {10, 12, 10, 10, 12, 14}, {}, {}, {0, 1, -1, 0, 1, 0}},
      // Long and short opened and closed; a closing bar opens nothing.
      {"pairs_trading", R"({"period": 2, "entryThreshold": 0.5, "exitThreshold": 0.1})", {10, 12, 10, 10, 12, 12, 10, 12}, {}, {}, {0, 0, 1, -1, -1, 1, 1, -1}},
      // z -1 holds a long at exit 1.0 (not above -1.0); z 0 closes it.
      {"pairs_trading", R"({"period": 2, "entryThreshold": 0.5, "exitThreshold": 1.0})", {10, 12, 10, 8, 8}, {}, {}, {0, 0, 1, 0, -1}},
      // Oscillator 100, 0 and 50 with highs c + 1 and lows c - 1; 0 where the bands meet.
      {"projection_oscillator", R"({"period": 2, "smooth": 2})", Series(6, 11.0), Series(6, 11.0), Series(6, 9.0), {0, 0, 0, 0, 1, 1}},
      {"projection_oscillator", R"({"period": 2, "smooth": 2})", Series(6, 9.0), Series(6, 11.0), Series(6, 9.0), {0, 0, 0, 0, -1, -1}},
      {"projection_oscillator", R"({"period": 2, "smooth": 2})", Series(6, 10.0), Series(6, 11.0), Series(6, 9.0), Signals(6, 0)},
      {"projection_oscillator", R"({"period": 2, "smooth": 2})", Series(6, 10.0), {}, {}, {0, 0, 0, 0, -1, -1}},
      // Ranges of exactly the threshold consolidate; a spike breaks out while a window holds it.
      {"opening_range_breakout", "", Series(12, 100.0), Series(12, 101.0), Series(12, 99.0), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1}},
      {"opening_range_breakout", "", Series(12, 100.0), Series(12, 103.0), Series(12, 99.0), Signals(12, 1)},
      {"opening_range_breakout", R"({"lookback": 2})", flat, spike, {}, {1, 1, -1, 1, 1, -1, -1, -1}},
      // A close of 0, a NaN close and a negative close.
      {"opening_range_breakout", R"({"lookback": 2})", {100, 100, 0, kNaN, -100}, Series(5, 101.0), Series(5, 99.0), {1, 1, 1, 1, -1}},
      // Flips at 2, 3 and 4 reach the limit of 3: five quiet bars, then the flat direction flips at once.
      {"revin_ribbons_strategy", R"({"period": 2})", alternating, {}, {}, at(14, {{2, 1}, {3, -1}, {4, 1}, {10, 1}, {11, -1}, {12, 1}})},
      // Held through the cooldown, the long of bar 4 survives bar 10; the run restarts at bar 11.
      {"revin_ribbons_strategy", R"({"period": 2, "exitFlatOnCooldown": false})", alternating, {}, {}, at(14, {{2, 1}, {3, -1}, {4, 1}, {11, -1}, {12, 1}, {13, -1}})},
      // Changes five bars apart still run together with a period of 2.
      {"revin_ribbons_strategy", R"({"period": 2})", five_apart, {}, {}, at(19, {{2, 1}, {7, -1}, {12, 1}, {18, -1}})},
      // Without a cooldown the limit only resets the count.
      {"revin_ribbons_strategy", R"({"period": 2, "cooldownBars": 0})", alternating, {}, {}, at(14, {{2, 1}, {3, -1}, {4, 1}, {5, -1}, {6, 1}, {7, -1}, {8, 1}, {9, -1}, {10, 1}, {11, -1}, {12, 1}, {13, -1}})},
      // A forgiveness as wide as the ribbons keeps every close inside it.
      {"revin_ribbons_strategy", R"({"period": 2, "midlineForgivenessPct": 100, "s1Mult": 10})", alternating, {}, {}, Signals(14, 0)},
  };
  for (const auto& c : cases) {
    // Absent highs and lows go in as empty optionals.
    auto r = run_strategy(c.id, bars(c.closes, c.highs, c.lows), cfg(c.config));
    // Every row here must be accepted; the error text shows why if not.
    ASSERT_TRUE(r.has_value()) << c.id << " " << c.config << ": " << r.error();
    // Whole vectors compare, so an extra or missing signal anywhere fails the row.
    EXPECT_EQ(*r, c.want) << c.id << " " << c.config;
  }
}

// Constant closes: no spread, no band to leave.
TEST(StratVolSignals, ConstantClosesGiveTheLevelsTheirOwnReading) {
  // 60 identical closes, so every window has zero spread.
  const Series flat(60, 100.0);
  // The expected value for the last 20 bars. Threshold strategies read zero volatility as under
  // their level and buy (1); the range breakout and the projection oscillator sell (-1); the rest
  // stay at 0.
  const std::pair<const char*, std::int8_t> cases[] = {
      {"bollinger_bands", 0},  {"bollinger_bands_mean_reversion", 0}, {"donchian_breakout", 0},
      {"donchian_reversion", 0}, {"keltner_channel_breakout", 0},     {"keltner_volatility_breakout", 0},
      {"mad_reversion", 0},    {"z_score_breakout", 0},               {"z_score_reversion", 0},
      {"pairs_trading", 0},    {"revin_ribbons_strategy", 0},         {"standard_deviation", 1},
      {"variance_stop", 1},    {"atr_volatility_threshold", 1},       {"atr_threshold", 0},
      {"volatility_adjusted", 1}, {"opening_range_breakout", -1},     {"projection_oscillator", -1},
  };
  for (const auto& [id, after_warm_up] : cases) {
    // pairs_trading's default period of 100 exceeds the 60 bars and would fail with "Not enough
    // data points", so it runs with period 20.
    auto r = run_strategy(id, bars(flat), cfg(std::string_view(id) == "pairs_trading" ? R"({"period": 20})" : ""));
    ASSERT_TRUE(r.has_value()) << id << ": " << r.error();
    // Only the last 20 bars are checked. Bar 40 lies past every default warm-up in the
    // first-signal table (at most 21), so no warm-up value is compared.
    EXPECT_EQ(Signals(r->end() - 20, r->end()), Signals(20, after_warm_up)) << id;
  }
}

}  // namespace
}  // namespace velmoric::strategies
