// The trend strategies through the runner, as tables of cases shared across
// the strategies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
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

// A quiet NaN placed in one close or volume by the non-finite table and by the
// absolute_price_oscillator run that follows it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Positive infinity; the vwma case negates it to check that -Infinity is rejected too.
constexpr double kInf = std::numeric_limits<double>::infinity();
// The exact text expected when a strategy rejects a NaN or infinite input. Table rows keep its
// c_str() pointer, which stays valid because this string lives at namespace scope for the whole
// run.
const std::string kNonFinite = "Input contains a non-finite value (NaN or Infinity)";

// The eleven strategy ids, in the same order as the registration table. FlatAndRisingMarkets runs
// each one without a configuration.
const char* const kIds[] = {"ma_crossover",        "sma_vwap_crossover", "vwma",       "wma_confirmation",
                            "wma_momentum",        "dual_kama_crossover", "kama_slope", "kama_trend",
                            "absolute_price_oscillator", "macd",          "macd_crossover"};

// A schema property with its own description, which stands first.
std::string described(const char* doc, const char* property) {
  // Adding one to property skips its first character, so a property text starting with '{' comes
  // back as '{"description":"<doc>",' followed by the rest of that object. doc is pasted in as is,
  // so it must need no JSON escaping.
  return std::string(R"({"description":")") + doc + "\"," + (property + 1);
}

// Each row is handed whole to expect_registration, which makes the checks. This test only supplies
// the expected texts and values for each strategy id, listed in the same order as kIds.
TEST(StratTrendRegistrations, RecordsDefaultsAndSchemas) {
  // Only ma_crossover is registered with the hourly list; the other ten strategies all use
  // intraday.
  const std::vector<std::string_view> intraday{"15m", "1h", "4h"}, hourly{"1h", "4h", "1d"};
  // The first bound shared by absolute_price_oscillator, macd and macd_crossover. Each appends its
  // own slowPeriod bound and, for the MACD pair, a signalPeriod bound.
  const std::string fast_slow = bound("fastPeriod", "5.0", "20.0", "1.0");
  // The bound names of dual_kama_crossover, kama_slope and kama_trend are written in snake_case,
  // while their default configurations and schemas use camelCase, so this table checks each
  // spelling on its own. A schema property is either a bare type constant or one wrapped by
  // described. The macd and macd_crossover rows share their default configuration and property
  // list, and they differ in their titles, schema names and the slowPeriod lower bound (20 against
  // 15).
  const RegistrationCase cases[] = {
      {"ma_crossover", "Moving Average Crossover Information", "trend", hourly,
       "Generates buy signals when fast MA crosses above slow MA and sell signals when fast MA crosses below slow MA",
       bound("fastPeriod", "3.0", "10.0", "1.0") + "," + bound("slowPeriod", "10.0", "50.0", "1.0"),
       R"({"fastPeriod":5,"slowPeriod":20})",
       schema("MaCrossoverConfig", "Moving Average Crossover configuration", {{"fastPeriod", kU32}, {"slowPeriod", kU32}})},
      {"sma_vwap_crossover", "Sma Vwap Crossover", "trend", intraday,
       "Generates buy signals when SMA crosses above VWAP and sell signals when SMA crosses below VWAP",
       bound("smaPeriod", "2.0", "10.0", "1.0") + "," + bound("vwapPeriod", "5.0", "50.0", "1.0") + "," +
           bound("anchored", "0.0", "1.0", "1.0") + "," + bound("sessionLength", "60.0", "1440.0", "60.0"),
       R"({"anchored":true,"priceSource":"hlc3","sessionLength":1440,"smaPeriod":3,"vwapPeriod":14})",
       schema("SmaVwapCrossoverConfig", "SMA-VWAP Crossover configuration",
              {{"anchored", kBool}, {"priceSource", kText}, {"sessionLength", kU32}, {"smaPeriod", kU32},
               {"vwapPeriod", kU32}})},
      {"vwma", "VWMA Trend", "trend", intraday,
       "Generates buy signals when price crosses above VWMA and sell signals when price crosses below VWMA",
       bound("period", "10.0", "50.0", "1.0"), R"({"period":20})",
       schema("VwmaConfig", "VWMA Strategy configuration", {{"period", kU32}})},
      {"wma_confirmation", "WMA Confirmation Trend", "trend", intraday,
       "Generates buy signals when WMA slope is above threshold and sell signals when WMA slope is below negative threshold",
       bound("period", "5.0", "50.0", "1.0") + "," + bound("threshold", "0.0001", "0.01", "0.0001"),
       R"({"period":14,"threshold":0.02})",
       schema("WmaConfirmationConfig", "WMA Confirmation Strategy configuration", {{"period", kU32}, {"threshold", kF64}})},
      {"wma_momentum", "WMA Momentum Trend", "trend", intraday,
       "Generates buy signals when WMA is increasing and sell signals when WMA is decreasing",
       bound("period", "5.0", "50.0", "1.0"), R"({"period":14})",
       schema("WmaMomentumConfig", "WMA Momentum Strategy configuration", {{"period", kU32}})},
      {"dual_kama_crossover", "Dual KAMA Crossover", "trend", intraday,
       "Generates buy signals when the fast Kaufman adaptive moving average crosses above the slow one and sell signals on the opposite cross, with both smoothing constants adapting to trend efficiency",
       bound("fast_period", "2.0", "15.0", "1.0") + "," + bound("slow_period", "10.0", "60.0", "5.0"),
       R"({"fastPeriod":5,"slowPeriod":20})",
       schema("DualKamaCrossoverConfig", "Dual KAMA crossover configuration", {{"fastPeriod", kU32}, {"slowPeriod", kU32}})},
      {"kama_slope", "KAMA Slope State Machine", "trend", intraday,
       "Generates buy signals once the Kaufman adaptive moving average has risen for N consecutive bars and sell signals after N consecutive falling bars, using slope persistence as a noise filter",
       bound("period", "5.0", "30.0", "1.0") + "," + bound("consecutive_bars", "2.0", "8.0", "1.0"),
       R"({"consecutiveBars":3,"period":10})",
       schema("KamaSlopeConfig", "KAMA slope state-machine configuration",
              {{"consecutiveBars", described("Consecutive rising/falling KAMA bars required to arm a signal", kU32)},
               {"period", kU32}})},
      {"kama_trend", "KAMA Trend", "trend", intraday,
       "Generates buy signals when price crosses above the Kaufman adaptive moving average and sell signals on crosses below it, gated by the Kaufman efficiency ratio so signals only fire in trending regimes",
       bound("period", "2.0", "50.0", "1.0") + "," + bound("er_threshold", "0.0", "0.8", "0.05"),
       R"({"erThreshold":0.3,"period":10})",
       schema("KamaTrendConfig", "KAMA Trend configuration: price \u00d7 KAMA cross gated by efficiency ratio",
              {{"erThreshold", described("Minimum efficiency ratio for crossings to fire (0 disables the gate)", kF64)},
               {"period", described("KAMA / efficiency-ratio lookback period", kU32)}})},
      {"absolute_price_oscillator", "Absolute Price Oscillator Trend", "trend", intraday,
       "Generates buy signals when APO crosses above zero and sell signals when APO crosses below zero",
       fast_slow + "," + bound("slowPeriod", "15.0", "50.0", "1.0"), R"({"fastPeriod":10,"slowPeriod":20})",
       schema("AbsolutePriceOscillatorConfig", "Absolute Price Oscillator Strategy configuration",
              {{"fastPeriod", kU32}, {"slowPeriod", kU32}})},
      {"macd", "MACD Trend", "trend", intraday,
       "Generates buy signals when MACD line crosses above signal line and sell signals when MACD line crosses below signal line",
       fast_slow + "," + bound("slowPeriod", "20.0", "50.0", "1.0") + "," + bound("signalPeriod", "5.0", "20.0", "1.0"),
       R"({"fastPeriod":12,"signalPeriod":9,"slowPeriod":26})",
       schema("MACDConfig", "MACD Strategy configuration",
              {{"fastPeriod", kU32}, {"signalPeriod", kU32}, {"slowPeriod", kU32}})},
      {"macd_crossover", "MACD Crossover Trend", "trend", intraday,
       "Generates buy signals when MACD line crosses above signal line and sell signals when MACD line crosses below signal line",
       fast_slow + "," + bound("slowPeriod", "15.0", "50.0", "1.0") + "," + bound("signalPeriod", "5.0", "20.0", "1.0"),
       R"({"fastPeriod":12,"signalPeriod":9,"slowPeriod":26})",
       schema("MacdCrossoverConfig", "MACD Crossover Strategy configuration",
              {{"fastPeriod", kU32}, {"signalPeriod", kU32}, {"slowPeriod", kU32}})},
  };
  // Every case is checked, even after one fails, because expect_registration is called for each
  // row in turn.
  for (const auto& c : cases) expect_registration(c);
}

// One rejected configuration: the strategy id, the configuration text, and the full message
// including its "Config error:" or "Validation error:" prefix.
struct ErrorCase {
  const char* id;
  const char* config;
  const char* message;
};

// Reader and parameter failures come before any series is looked at, so
// one bar is enough to reach them.
TEST(StratTrendConfig, ReaderAndParameterMessagesInOrder) {
  // Several rows fix which failure is reported. With {"zeta", "fast"}, `fast` is named. With
  // {"slowPeriod": "x", "fast": 1}, the unknown `fast` wins over the bad type. With {"fastPeriod":
  // true, "slow": 1}, the type error wins. So the alphabetically first offending key is reported,
  // not the first one written. Arrays report their length before any element. Integral floats such
  // as 14.0 are still refused as u32, and 4294967296 is one past the u32 range. In each validation
  // row holding two bad values, the earlier check's message is the one expected.
  const ErrorCase cases[] = {
      {"ma_crossover", "[]", "Config error: Invalid config for MaCrossoverConfig: invalid length 0, expected struct MaCrossoverConfig with 2 elements"},
      {"ma_crossover", "[5]", "Config error: Invalid config for MaCrossoverConfig: invalid length 1, expected struct MaCrossoverConfig with 2 elements"},
      {"ma_crossover", "[5, 30, 1]", "Config error: Invalid config for MaCrossoverConfig: invalid length 3, expected fewer elements in array"},
      {"ma_crossover", "[5.5, true]", "Config error: Invalid config for MaCrossoverConfig: invalid type: floating point `5.5`, expected u32"},
      {"ma_crossover", R"({"FastPeriod": 5})", "Config error: Invalid config for MaCrossoverConfig: unknown field `FastPeriod`, expected `fastPeriod` or `slowPeriod`"},
      {"ma_crossover", R"({"zeta": 1, "fast": 1})", "Config error: Invalid config for MaCrossoverConfig: unknown field `fast`, expected `fastPeriod` or `slowPeriod`"},
      {"ma_crossover", R"({"slowPeriod": "x", "fast": 1})", "Config error: Invalid config for MaCrossoverConfig: unknown field `fast`, expected `fastPeriod` or `slowPeriod`"},
      {"ma_crossover", R"({"fastPeriod": true, "slow": 1})", "Config error: Invalid config for MaCrossoverConfig: invalid type: boolean `true`, expected u32"},
      {"ma_crossover", R"({"fastPeriod": -1})", "Config error: Invalid config for MaCrossoverConfig: invalid value: integer `-1`, expected u32"},
      {"ma_crossover", R"({"fastPeriod": 4294967296})", "Config error: Invalid config for MaCrossoverConfig: invalid value: integer `4294967296`, expected u32"},
      {"ma_crossover", R"({"fastPeriod": "10"})", "Config error: Invalid config for MaCrossoverConfig: invalid type: string \"10\", expected u32"},
      {"ma_crossover", R"({"fastPeriod": 14.0})", "Config error: Invalid config for MaCrossoverConfig: invalid type: floating point `14.0`, expected u32"},
      {"ma_crossover", "5", "Config error: Invalid config for MaCrossoverConfig: invalid type: integer `5`, expected struct MaCrossoverConfig"},
      {"ma_crossover", "null", "Config error: Invalid config for MaCrossoverConfig: invalid type: null, expected struct MaCrossoverConfig"},
      {"ma_crossover", R"({"fastPeriod": 1})", "Validation error: Fast MA period must be between 2 and 100"},
      {"ma_crossover", R"({"fastPeriod": 101, "slowPeriod": 201})", "Validation error: Fast MA period must be between 2 and 100"},
      {"ma_crossover", "[2, 201]", "Validation error: Slow MA period must be between 2 and 200"},
      {"sma_vwap_crossover", R"({"priceSource": 5})", "Config error: Invalid config for SmaVwapCrossoverConfig: invalid type: integer `5`, expected a string"},
      {"sma_vwap_crossover", R"({"anchored": 1})", "Config error: Invalid config for SmaVwapCrossoverConfig: invalid type: integer `1`, expected a boolean"},
      {"sma_vwap_crossover", R"({"anchored": 1.0})", "Config error: Invalid config for SmaVwapCrossoverConfig: invalid type: floating point `1.0`, expected a boolean"},
      {"sma_vwap_crossover", R"({"session": 60})", "Config error: Invalid config for SmaVwapCrossoverConfig: unknown field `session`, expected one of `smaPeriod`, `vwapPeriod`, `priceSource`, `anchored`, `sessionLength`"},
      {"sma_vwap_crossover", R"([3, 14, "hlc3", true])", "Config error: Invalid config for SmaVwapCrossoverConfig: invalid length 4, expected struct SmaVwapCrossoverConfig with 5 elements"},
      {"sma_vwap_crossover", R"({"smaPeriod": 1, "vwapPeriod": 1})", "Validation error: SMA period must be between 2 and 100"},
      {"sma_vwap_crossover", R"({"smaPeriod": 101})", "Validation error: SMA period must be between 2 and 100"},
      {"sma_vwap_crossover", R"({"vwapPeriod": 201, "sessionLength": 0})", "Validation error: VWAP period must be between 2 and 200"},
      {"vwma", "[]", "Config error: Invalid config for VwmaConfig: invalid length 0, expected struct VwmaConfig with 1 element"},
      {"vwma", "[30, 1]", "Config error: Invalid config for VwmaConfig: invalid length 2, expected fewer elements in array"},
      {"vwma", R"({"length": 5})", "Config error: Invalid config for VwmaConfig: unknown field `length`, expected `period`"},
      {"vwma", R"({"period": 1})", "Validation error: VWMA period must be between 2 and 200"},
      {"vwma", "[201]", "Validation error: VWMA period must be between 2 and 200"},
      {"wma_confirmation", R"({"limit": 1})", "Config error: Invalid config for WmaConfirmationConfig: unknown field `limit`, expected `period` or `threshold`"},
      {"wma_confirmation", R"({"threshold": "0.1"})", "Config error: Invalid config for WmaConfirmationConfig: invalid type: string \"0.1\", expected f64"},
      {"wma_confirmation", R"({"period": 1, "threshold": 0})", "Validation error: WMA period must be between 2 and 100"},
      {"wma_confirmation", R"({"period": 101})", "Validation error: WMA period must be between 2 and 100"},
      {"wma_confirmation", R"({"threshold": 0})", "Validation error: WMA threshold must be positive"},
      {"wma_confirmation", "[14, -0.01]", "Validation error: WMA threshold must be positive"},
      {"wma_momentum", "[]", "Config error: Invalid config for WmaMomentumConfig: invalid length 0, expected struct WmaMomentumConfig with 1 element"},
      {"wma_momentum", R"({"period": 101})", "Validation error: WMA period must be between 2 and 100"},
      {"dual_kama_crossover", "[5, 20, 30]", "Config error: Invalid config for DualKamaCrossoverConfig: invalid length 3, expected fewer elements in array"},
      {"dual_kama_crossover", R"({"fastPeriod": 1, "slowPeriod": 1})", "Validation error: KAMA periods must be between 2 and 200"},
      {"dual_kama_crossover", R"({"slowPeriod": 201})", "Validation error: KAMA periods must be between 2 and 200"},
      {"dual_kama_crossover", R"({"fastPeriod": 20, "slowPeriod": 20})", "Validation error: fast_period must be less than slow_period"},
      {"dual_kama_crossover", R"({"slowPeriod": 5})", "Validation error: fast_period must be less than slow_period"},
      {"kama_slope", R"({"bars": 3})", "Config error: Invalid config for KamaSlopeConfig: unknown field `bars`, expected `period` or `consecutiveBars`"},
      {"kama_slope", R"({"period": 201, "consecutiveBars": 0})", "Validation error: KAMA period must be between 2 and 200"},
      {"kama_slope", R"({"period": 1})", "Validation error: KAMA period must be between 2 and 200"},
      {"kama_slope", R"({"consecutiveBars": 0})", "Validation error: consecutive_bars must be between 1 and 50"},
      {"kama_slope", "[10, 51]", "Validation error: consecutive_bars must be between 1 and 50"},
      // Keys reach the reader camelised by the runner's Python entry, not here.
      {"kama_trend", R"({"er_threshold": 0.5})", "Config error: Invalid config for KamaTrendConfig: unknown field `er_threshold`, expected `period` or `erThreshold`"},
      {"kama_trend", R"({"period": 1, "erThreshold": 2})", "Validation error: KAMA period must be between 2 and 200"},
      {"kama_trend", R"({"erThreshold": 1.5})", "Validation error: ER threshold must be between 0 and 1"},
      {"kama_trend", R"({"erThreshold": -0.1})", "Validation error: ER threshold must be between 0 and 1"},
      {"absolute_price_oscillator", R"({"fast": 10})", "Config error: Invalid config for AbsolutePriceOscillatorConfig: unknown field `fast`, expected `fastPeriod` or `slowPeriod`"},
      {"absolute_price_oscillator", R"({"fastPeriod": 1, "slowPeriod": 300})", "Validation error: APO fast period must be between 2 and 100"},
      {"absolute_price_oscillator", R"({"fastPeriod": 101})", "Validation error: APO fast period must be between 2 and 100"},
      {"absolute_price_oscillator", R"({"slowPeriod": 1})", "Validation error: APO slow period must be between 2 and 200"},
      {"absolute_price_oscillator", "[10, 201]", "Validation error: APO slow period must be between 2 and 200"},
      {"macd", "[12, 26]", "Config error: Invalid config for MACDConfig: invalid length 2, expected struct MACDConfig with 3 elements"},
      {"macd", R"({"signalPeriod": 9.0})", "Config error: Invalid config for MACDConfig: invalid type: floating point `9.0`, expected u32"},
      {"macd", R"({"fastPeriod": 101, "signalPeriod": 51})", "Validation error: MACD fast period must be between 2 and 100"},
      {"macd", R"({"slowPeriod": 1})", "Validation error: MACD slow period must be between 2 and 200"},
      {"macd", R"({"signalPeriod": 51})", "Validation error: MACD signal period must be between 2 and 50"},
      {"macd_crossover", "[12]", "Config error: Invalid config for MacdCrossoverConfig: invalid length 1, expected struct MacdCrossoverConfig with 3 elements"},
      {"macd_crossover", R"({"slowPeriod": 201})", "Validation error: MACD slow period must be between 2 and 200"},
      {"macd_crossover", "[12, 26, 1]", "Validation error: MACD signal period must be between 2 and 50"},
  };
  // Each configuration runs on a single bar with close 1.0. This is enough because the comment
  // above says config failures come before any series check. The id and configuration are streamed
  // so a failing row can be found.
  for (const auto& c : cases) EXPECT_EQ(outcome(c.id, bars({1.0}), cfg(c.config)), c.message) << c.id << " " << c.config;
}

// A given configuration may spell the defaults in several ways; each pair
// must give the same signals on one market. `wma_confirmation` fills keys a
// configuration leaves out with other values than it runs on without one.
TEST(StratTrendConfig, EquivalentConfigurationsAndPerKeyDefaults) {
  // Two configuration texts for one strategy that must produce identical signal vectors on the
  // same market.
  struct Case {
    const char* id;
    const char* a;
    const char* b;
  };
  // The rows show how missing values are filled. A null element or null key takes the default, as
  // in "[null, 30]" matching fastPeriod 5. For wma_confirmation, "{}" means period 20 and
  // threshold 0.001, while the empty text means 14 and 0.02. An integer threshold equals its float
  // form. "HLC3" gives the same signals as "close", so the price source name is matched with its
  // case.
  const Case same[] = {
      {"ma_crossover", "", "{}"},
      {"ma_crossover", "", "[null, null]"},
      {"ma_crossover", "[null, 30]", R"({"fastPeriod": 5, "slowPeriod": 30})"},
      {"sma_vwap_crossover", "", R"([3, 14, "hlc3", true, 1440])"},
      {"sma_vwap_crossover", R"({"priceSource": "HLC3"})", R"({"priceSource": "close"})"},
      {"vwma", "", "[20]"},
      {"wma_confirmation", "", R"({"period": 14, "threshold": 0.02})"},
      {"wma_confirmation", "{}", "[20, 0.001]"},
      {"wma_confirmation", R"({"threshold": 0.05})", "[20, 0.05]"},
      {"wma_confirmation", R"({"period": 14})", "[14, 0.001]"},
      {"wma_confirmation", R"({"threshold": 1})", R"({"threshold": 1.0})"},
      {"wma_momentum", "", R"({"period": null})"},
      {"dual_kama_crossover", "", "[5, 20]"},
      {"kama_slope", "", "{}"},
      {"kama_trend", "", "[10, 0.3]"},
      {"absolute_price_oscillator", "", "[10, 20]"},
      {"macd", "", "[12, 26, 9]"},
      {"macd", "[8, 17, 5]", "[8, 17, 5]"},
      {"macd_crossover", "", "{}"},
  };
  // One 400-bar random market, shared by every run in this test so that any differences come only
  // from the configurations.
  const Market m = random_market(400, 5);
  // A failed run records a non-fatal failure with its error text and returns an empty Signals, so
  // the remaining comparisons still run; that empty vector then fails the size check.
  auto run = [&](const char* id, const char* config) {
    auto r = run_strategy(id, m.input, cfg(config));
    EXPECT_TRUE(r.has_value()) << id << " " << config << ": " << (r ? "" : r.error());
    return r.value_or(Signals{});
  };
  for (const auto& c : same) {
    const Signals a = run(c.id, c.a);
    // A successful run yields exactly one signal per close, including warm-up bars.
    EXPECT_EQ(a.size(), m.input.closes.size()) << c.id << " " << c.a;
    EXPECT_EQ(a, run(c.id, c.b)) << c.id << " " << c.a << " vs " << c.b;
  }
  // This is the per-key difference described above: 14/0.02 when there is no configuration, and
  // 20/0.001 for an empty object.
  EXPECT_NE(run("wma_confirmation", ""), run("wma_confirmation", "{}"));
  // The twins differ only in their texts.
  EXPECT_EQ(run("macd", "[8, 17, 5]"), run("macd_crossover", "[8, 17, 5]"));
  // Fast above slow is accepted; equal periods cannot cross.
  EXPECT_NE(run("ma_crossover", "[30, 20]"), run("ma_crossover", "[20, 30]"));
  // With equal periods the two averages are the same series and never cross, so all 400 bars are
  // 0.
  EXPECT_EQ(run("ma_crossover", "[20, 20]"), Signals(400, 0));
  // With equal EMA periods the oscillator is zero on every bar and never leaves zero, so no bar
  // signals.
  EXPECT_EQ(run("absolute_price_oscillator", "[15, 15]"), Signals(400, 0));
}

// The first bar is where a random market can first signal.
TEST(StratTrendLengths, MinimumLengthAndFirstSignalBar) {
  // Each row gives the id, the configuration, a bar count, the message expected for too little
  // data, and the first bar that may signal. The two wma_confirmation rows differ (15/14 against
  // 21/20), following the periods 14 and 20 from the equivalence test. For dual_kama_crossover and
  // the oscillator with [30, 20], the first signal bar lies after the bar count.
  const LengthCase cases[] = {
      {"ma_crossover", "", 20, "Insufficient data: Insufficient data for MA Crossover strategy", 20},
      {"ma_crossover", "[2, 3]", 3, "Insufficient data: Insufficient data for MA Crossover strategy", 3},
      {"sma_vwap_crossover", "", 14, "Insufficient data: Insufficient data for SMA-VWAP crossover strategy", 14},
      {"sma_vwap_crossover", R"({"smaPeriod": 5, "vwapPeriod": 2, "anchored": false})", 5, "Insufficient data: Insufficient data for SMA-VWAP crossover strategy", 5},
      {"vwma", "", 20, "Insufficient data: Insufficient data for VWMA strategy", 20},
      {"vwma", "[2]", 2, "Insufficient data: Insufficient data for VWMA strategy", 2},
      {"wma_confirmation", "", 15, "Insufficient data: Insufficient data for WMA Confirmation strategy", 14},
      {"wma_confirmation", "{}", 21, "Insufficient data: Insufficient data for WMA Confirmation strategy", 20},
      {"wma_confirmation", "[2, 0.1]", 3, "Insufficient data: Insufficient data for WMA Confirmation strategy", 2},
      {"wma_momentum", "", 15, "Insufficient data: Insufficient data for WMA Momentum strategy", 14},
      {"wma_momentum", "[2]", 3, "Insufficient data: Insufficient data for WMA Momentum strategy", 2},
      {"dual_kama_crossover", "", 21, "Insufficient data: Insufficient data for Dual KAMA Crossover strategy", 22},
      {"dual_kama_crossover", "[2, 3]", 4, "Insufficient data: Insufficient data for Dual KAMA Crossover strategy", 5},
      {"kama_slope", "", 14, "Insufficient data: Insufficient data for KAMA Slope strategy", 13},
      {"kama_slope", "[2, 1]", 4, "Insufficient data: Insufficient data for KAMA Slope strategy", 3},
      {"kama_trend", "", 11, "Insufficient data: Insufficient data for KAMA Trend strategy", 11},
      {"kama_trend", "[2, 0]", 3, "Insufficient data: Insufficient data for KAMA Trend strategy", 3},
      {"absolute_price_oscillator", "", 20, "Insufficient data: Insufficient data for Absolute Price Oscillator strategy", 20},
      // The oscillator starts at bar 29, after the warm-up the slow period sets.
      {"absolute_price_oscillator", "[30, 20]", 20, "Insufficient data: Insufficient data for Absolute Price Oscillator strategy", 30},
      {"macd", "", 35, "Insufficient data: Insufficient data for MACD strategy", 35},
      // The signal line starts at bar 12, one after the fast line.
      {"macd", R"({"slowPeriod": 10, "signalPeriod": 2})", 12, "Insufficient data: Insufficient data for MACD strategy", 13},
      {"macd_crossover", "", 35, "Insufficient data: Insufficient data for MACD Crossover strategy", 35},
  };
  // The factory ignores the market it is given and returns the row's configuration each time.
  for (const auto& c : cases) expect_lengths(c, [&](const Market&) { return cfg(c.config); });
}

// Which series must agree, and which failure wins when several apply.
TEST(StratTrendLengths, SeriesLengthRules) {
  // Prefix lengths for each series. The type is signed long so that -1 can mark an omitted series;
  // closes are always given.
  struct Case {
    const char* id;
    std::size_t closes;
    long highs, lows, volumes;  // -1: not given
    const char* outcome;
  };
  // For sma_vwap_crossover, a too-short highs, volumes or closes series reports insufficient data
  // before any length mismatch is looked at. With all optional series omitted it succeeds on
  // closes alone. For vwma, a mismatch is reported only once the closes reach the warm-up: 30
  // closes against 29 volumes mismatches, while 10 closes report insufficient data.
  const Case cases[] = {
      // Every series must hold the warm-up; then all four must agree.
      {"sma_vwap_crossover", 30, 13, -1, -1, "Insufficient data: Insufficient data for SMA-VWAP crossover strategy"},
      {"sma_vwap_crossover", 30, -1, -1, 13, "Insufficient data: Insufficient data for SMA-VWAP crossover strategy"},
      {"sma_vwap_crossover", 13, 30, 30, 30, "Insufficient data: Insufficient data for SMA-VWAP crossover strategy"},
      {"sma_vwap_crossover", 30, 31, -1, -1, "Arrays must have equal length: Array at index 1 has length 30, expected 31"},
      {"sma_vwap_crossover", 30, 30, 30, 20, "Arrays must have equal length: Array at index 3 has length 20, expected 30"},
      {"sma_vwap_crossover", 30, -1, -1, -1, "<ok>"},
      {"vwma", 30, -1, -1, 29, "Arrays must have equal length: Array at index 1 has length 29, expected 30"},
      {"vwma", 10, -1, -1, 29, "Insufficient data: Insufficient data for VWMA strategy"},
      // The strategies on the closes alone ignore the other series.
      {"ma_crossover", 40, 3, 4, 5, "<ok>"},
      {"wma_confirmation", 40, 3, 4, 5, "<ok>"},
      {"wma_momentum", 40, 3, 4, 5, "<ok>"},
      {"dual_kama_crossover", 40, 3, 4, 5, "<ok>"},
      {"kama_slope", 40, 3, 4, 5, "<ok>"},
      {"kama_trend", 40, 3, 4, 5, "<ok>"},
      {"absolute_price_oscillator", 40, 3, 4, 5, "<ok>"},
      {"macd", 40, 3, 4, 5, "<ok>"},
  };
  // The random market supplies highs and lows; volumes are a constant 1000 because only their
  // length matters here.
  const Market m = random_market(60, 3);
  const Series volumes(60, 1000.0);
  // Returns no series for a negative n, otherwise the first n values. n must not exceed the 60
  // bars, and no row asks for more than 31.
  auto prefix = [](std::span<const double> s, long n) {
    return n < 0 ? std::optional<Series>() : Series(s.begin(), s.begin() + n);
  };
  for (const auto& c : cases) {
    // closes is never negative, so dereferencing its prefix is valid; the other three may be
    // absent.
    const HeldInput in = bars(*prefix(m.input.closes, static_cast<long>(c.closes)), prefix(*m.input.highs, c.highs),
                              prefix(*m.input.lows, c.lows), prefix(volumes, c.volumes));
    // Every strategy runs without a configuration, and a success is expected as the text "<ok>".
    EXPECT_EQ(outcome(c.id, in, std::nullopt), c.outcome)
        << c.id << " closes " << c.closes << " highs " << c.highs << " lows " << c.lows << " volumes " << c.volumes;
  }
}

// Which strategies reject a non-finite value, and where that check stands.
TEST(StratTrendSignals, NonFiniteValues) {
  // A bar count, the series to poison ('c' or 'v'), the value written at its middle bar, and the
  // expected outcome.
  struct Case {
    const char* id;
    std::size_t bars;
    char series;  // 'c' closes, 'v' volumes
    double value;
    const char* outcome;
  };
  // Too few bars wins over a bad value: 19 closes for ma_crossover, 10 for kama_trend and 34 for
  // macd all report insufficient data. sma_vwap_crossover rejects an infinite close but accepts a
  // NaN volume, while vwma rejects both. absolute_price_oscillator accepts a NaN close.
  const Case cases[] = {
      {"ma_crossover", 30, 'c', kNaN, kNonFinite.c_str()},
      {"ma_crossover", 19, 'c', kNaN, "Insufficient data: Insufficient data for MA Crossover strategy"},
      {"sma_vwap_crossover", 30, 'c', kInf, kNonFinite.c_str()},
      {"sma_vwap_crossover", 30, 'v', kNaN, "<ok>"},
      {"vwma", 30, 'c', -kInf, kNonFinite.c_str()},
      {"vwma", 30, 'v', kNaN, kNonFinite.c_str()},
      {"wma_confirmation", 30, 'c', kNaN, kNonFinite.c_str()},
      {"wma_momentum", 30, 'c', kInf, kNonFinite.c_str()},
      {"dual_kama_crossover", 30, 'c', kNaN, kNonFinite.c_str()},
      {"kama_slope", 30, 'c', kNaN, kNonFinite.c_str()},
      {"kama_trend", 30, 'c', kInf, kNonFinite.c_str()},
      {"kama_trend", 10, 'c', kInf, "Insufficient data: Insufficient data for KAMA Trend strategy"},
      {"absolute_price_oscillator", 30, 'c', kNaN, "<ok>"},
      {"macd", 40, 'c', kInf, kNonFinite.c_str()},
      {"macd", 34, 'c', kInf, "Insufficient data: Insufficient data for MACD strategy"},
      {"macd_crossover", 40, 'c', kNaN, kNonFinite.c_str()},
  };
  for (const auto& c : cases) {
    // Each row gets its own market of the row's length. Closes are copied so they can be changed,
    // and volumes are a constant 500.
    const Market m = random_market(c.bars, 9);
    // The value goes at index bars / 2, for example bar 15 of 30 or bar 9 of 19.
    Series closes(m.input.closes.begin(), m.input.closes.end()), volumes(c.bars, 500.0);
    (c.series == 'c' ? closes : volumes)[c.bars / 2] = c.value;
    // No highs or lows are given, and volumes are always supplied, even to strategies that read
    // only closes.
    EXPECT_EQ(outcome(c.id, bars(closes, std::nullopt, std::nullopt, volumes), std::nullopt), c.outcome)
        << c.id << " " << c.series << " " << c.value;
  }
  // The oscillator is undefined from a NaN close on, so nothing can signal.
  Market m = random_market(300, 4);
  // A changeable copy, so that the same 300 closes can be run before and after the NaN is
  // inserted.
  Series closes(m.input.closes.begin(), m.input.closes.end());
  // The clean run gives the reference signals for the first half.
  auto before = run_strategy("absolute_price_oscillator", bars(closes), std::nullopt);
  // The NaN sits at bar 150, so the 300 signals split into two halves of 150.
  closes[150] = kNaN;
  auto after = run_strategy("absolute_price_oscillator", bars(closes), std::nullopt);
  // Both runs must succeed, since this strategy does not reject a NaN close.
  ASSERT_TRUE(before && after);
  // A value at bar 150 cannot change any earlier signal, so bars 0 to 149 match the clean run
  // exactly.
  EXPECT_EQ(Signals(after->begin(), after->begin() + 150), Signals(before->begin(), before->begin() + 150));
  // Bars 150 to 299 are all zero: once the oscillator is undefined it never crosses zero again.
  EXPECT_EQ(Signals(after->begin() + 150, after->end()), Signals(150, 0));
}

TEST(StratTrendSignals, BuysAndSellsOnHandBuiltSeries) {
  // A configuration, hand-built closes, optional highs, lows and volumes, and the exact signal
  // vector expected.
  struct Case {
    const char* id;
    const char* config;
    Series closes;
    std::optional<Series> highs, lows, volumes;
    Signals want;
  };
  // Six unit volumes, one per bar of the six-bar sma_vwap_crossover series, so that every bar has
  // equal weight in the VWAP.
  const Series ones(6, 1.0);
  // Flat, a jump, a drop, flat, a jump: the fast KAMA settles on a flat
  // stretch while the slow one still follows the move.
  const Series kama_steps{10, 10, 10, 10, 10, 16, 16, 16, 4, 4, 4, 4, 16, 16, 16};
  // Fifteen bars, one per kama_steps close: a buy at bar 10 and a sell at bar 14.
  Signals kama_steps_want(15, 0);
  kama_steps_want[10] = 1;
  kama_steps_want[14] = -1;
  // At prices near 1e-8 the band's floor of 1e-9 swallows the lag of bars 7
  // to 9 (the relation stays open, so bar 10 only settles it) and of bars
  // 12 and 13 (the sell waits for bar 14 to leave the band below).
  Series tiny_steps = kama_steps;
  // Scaling by 1.1e-9 turns 10, 16 and 4 into 1.1e-8, 1.76e-8 and 4.4e-9, so the gaps between the
  // two KAMAs fall near the band floor.
  for (double& v : tiny_steps) v *= 1.1e-9;
  // On the tiny series only the sell at bar 14 survives; the buy at bar 10 disappears.
  Signals tiny_steps_want(15, 0);
  tiny_steps_want[14] = -1;
  // Bar 4's high of 22 lifts its typical price to (22+11+12)/3 = 15 against a close of 12, and bar
  // 5's is (9+7+8)/3 = 8. This separates the hlc3 and close sources.
  const Series hl_closes{10, 10, 10, 10, 12, 8}, hl_highs{11, 11, 11, 11, 22, 9}, hl_lows{9, 9, 9, 9, 11, 7};
  // The two single-session sma_vwap_crossover rows compare SMA(2) closes of 10, 10, 10, 10, 11, 10
  // with each VWAP. Against the typical price, bar 4 only touches (11 = 11) and bar 5 drops below
  // 10.5, which sells. Against the closes, bar 4's 11 > 10.4 buys and bar 5 touches 10. The "Hlc3"
  // row gets the closes result. The kama_trend rows gate the same crossings. ER 1 passes a
  // threshold of 1 and ER 0 passes 0, so a ratio equal to the threshold fires. The default 0.3
  // passes bar 4's 1/3, but 0.5 blocks it.
  const Case cases[] = {
      // SMA(2): 10, 10, 11.5, 10, 7 against SMA(3): 10, 11, 10, 9; a touch is no cross.
      {"ma_crossover", "[2, 3]", {10, 10, 10, 13, 7, 7}, {}, {}, {}, {0, 0, 0, 1, 0, -1}},
      // The moving VWAP(3) of unit volumes is the SMA over the bars so far.
      {"sma_vwap_crossover", R"({"smaPeriod": 2, "vwapPeriod": 3, "anchored": false, "priceSource": "close"})",
       {10, 10, 10, 13, 7, 7}, {}, {}, ones, {0, 0, 0, 1, 0, -1}},
      // One session on the typical price: 10 x4, 11, 10.5; on the closes: 10 x4, 10.4, 10.
      {"sma_vwap_crossover", R"({"smaPeriod": 2, "vwapPeriod": 2, "sessionLength": 0})", hl_closes, hl_highs, hl_lows, ones, {0, 0, 0, 0, 0, -1}},
      {"sma_vwap_crossover", R"({"smaPeriod": 2, "vwapPeriod": 2, "sessionLength": 0, "priceSource": "Hlc3"})", hl_closes, hl_highs, hl_lows, ones, {0, 0, 0, 0, 1, 0}},
      // VWMA(2): 10, 10, 11, 9.75, 9.
      {"vwma", "[2]", {10, 10, 12, 9, 9}, {}, {}, Series{1, 1, 1, 3, 1}, {0, 0, 1, -1, 0}},
      // WMA(2), the newest bar weighing 2: 3, 3, 4, 4.5, 3.5; a change equal to the threshold is not above it.
      {"wma_confirmation", "[2, 0.5]", {3, 3, 3, 4.5, 4.5, 3}, {}, {}, {}, {0, 0, 0, 1, 0, -1}},
      {"wma_momentum", "[2]", {3, 3, 3, 4.5, 4.5, 3}, {}, {}, {}, {0, 0, 0, 1, 1, -1}},
      {"dual_kama_crossover", "[2, 3]", kama_steps, {}, {}, {}, kama_steps_want},
      {"dual_kama_crossover", "[2, 3]", tiny_steps, {}, {}, {}, tiny_steps_want},
      // A flat step leaves the state neutral; the second rise buys, the second fall sells.
      {"kama_slope", "[2, 2]", {5, 5, 5, 5, 6, 7, 8, 4, 3, 2}, {}, {}, {}, {0, 0, 0, 0, 0, 1, 0, 0, -1, 0}},
      // One step a run: every step fires.
      {"kama_slope", "[2, 1]", {5, 5, 5, 6, 4, 6, 4, 6}, {}, {}, {}, {0, 0, 0, 1, -1, 1, -1, 1}},
      // Efficiency ratios 1, 1/3 and 0 on the three bars examined.
      {"kama_trend", "[2, 0]", {5, 5, 5, 6, 4, 6}, {}, {}, {}, {0, 0, 0, 1, -1, 1}},
      {"kama_trend", R"({"period": 2})", {5, 5, 5, 6, 4, 6}, {}, {}, {}, {0, 0, 0, 1, -1, 0}},
      {"kama_trend", "[2, 0.5]", {5, 5, 5, 6, 4, 6}, {}, {}, {}, {0, 0, 0, 1, 0, 0}},
      {"kama_trend", "[2, 1]", {5, 5, 5, 6, 4, 6}, {}, {}, {}, {0, 0, 0, 1, 0, 0}},
      // EMA(2) - EMA(3): 0, 0.5, -0.58, -0.57; leaving exactly 0 upwards buys.
      {"absolute_price_oscillator", "[2, 3]", {10, 10, 10, 13, 7, 7}, {}, {}, {}, {0, 0, 0, 1, -1, 0}},
      // The same line against its EMA(2) from bar 3: 0.25, -0.31, -0.48, 0.14, -0.30.
      {"macd", "[2, 3, 2]", {10, 10, 10, 13, 7, 7, 12, 6}, {}, {}, {}, {0, 0, 0, 0, 0, 0, 1, -1}},
      {"macd_crossover", "[2, 3, 2]", {10, 10, 10, 13, 7, 7, 12, 6}, {}, {}, {}, {0, 0, 0, 0, 0, 0, 1, -1}},
  };
  // Each case runs its hand-built series with its own configuration.
  for (const auto& c : cases) {
    auto r = run_strategy(c.id, bars(c.closes, c.highs, c.lows, c.volumes), cfg(c.config));
    // A failed run stops the test here, since the signals below can only be read from a successful
    // result.
    ASSERT_TRUE(r.has_value()) << c.id << " " << c.config << ": " << r.error();
    // Comparing the whole vector checks both the bars that fire and every bar that must stay 0.
    EXPECT_EQ(*r, c.want) << c.id << " " << c.config;
  }
}

// Flat closes give no signal anywhere; steadily rising ones only what the
// direction rules say.
TEST(StratTrendSignals, FlatAndRisingMarkets) {
  // 80 bars: flat at 100, and rising by 1 per bar from 100 to 179.
  Series flat(80, 100.0), rising(80);
  for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = 100.0 + static_cast<double>(i);
  // Every strategy runs with no configuration, and none may signal on flat closes.
  for (const char* id : kIds) {
    auto r = run_strategy(id, bars(flat), std::nullopt);
    ASSERT_TRUE(r.has_value()) << id << ": " << r.error();
    EXPECT_EQ(*r, Signals(flat.size(), 0)) << id;
  }
  // wma_momentum signals while its WMA rises, not just when the rise starts. With the default
  // period 14, the first WMA is at bar 13 and the first rise at bar 14, so bars 14 to 79 are all
  // 1.
  Signals from_period(80, 0);
  std::fill(from_period.begin() + 14, from_period.end(), 1);
  EXPECT_EQ(run_strategy("wma_momentum", bars(rising), std::nullopt).value(), from_period);
  // The slope fires once, at the third rising step.
  Signals once(80, 0);
  // kama_slope fires only on arming: bar 13 buys once and later rising bars stay 0, unlike
  // wma_momentum above.
  once[13] = 1;
  // value() throws if the run fails, so the test still fails instead of reading an empty result.
  EXPECT_EQ(run_strategy("kama_slope", bars(rising), std::nullopt).value(), once);
}

}  // namespace
}  // namespace velmoric::strategies
