/*
 * Checks the warm-up bar counts the strategy runner reserves before an indicator's output is
 * usable. The first test checks each per-indicator formula at ordinary periods and at the edges of
 * the u32 range. There, sums that would pass the limit are expected to stop at it rather than
 * wrap. The second test checks the lookup by name, which picks a formula from the indicator's name
 * and reads its periods from an optional JSON object. Each test is one table of cases walked by a
 * single loop, with every row's label streamed into its failure message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/json.hpp"
#include "strategies/warmup/warmup.hpp"

namespace velmoric::strategies::warmup {
namespace {

// The largest u32, 2^32 - 1. Every row whose true count would pass it expects exactly this value
// instead of a wrapped small number.
constexpr u32 kMax = 4294967295u;

// Rows come in pairs just below and at each overflow threshold to pin where saturation starts. For
// example, rsi of 1431655765 gives 3 × 1431655765 = 4294967295, still exact, while 1431655766
// gives 4294967298, past kMax, so kMax is expected. Likewise ema of 2^31 - 1 gives 4294967294 but
// 2^31 saturates. Williams adds one to twice the period, so 0 gives 1 and 2^31 - 1 already reaches
// kMax. Rows with swapped macd periods and a large kst signal period show the count is not
// symmetric in its inputs and can be set by the signal period alone.
TEST(RunnerWarmup, FormulasAtTheirBoundaries) {
  struct Case {
    const char* what;
    u32 got, want;
  };
  const Case cases[] = {
      {"rsi 14", calculate_rsi_warmup(14), 42},
      {"rsi saturates", calculate_rsi_warmup(1431655766), kMax},
      {"rsi 0", calculate_rsi_warmup(0), 0},
      {"adx", calculate_adx_warmup(14), 42},
      {"ema 2^31", calculate_ema_warmup(2147483648u), kMax},
      {"ema 2^31-1", calculate_ema_warmup(2147483647u), 4294967294u},
      {"williams 2^31-1", calculate_williams_rwarmup(2147483647u), kMax},
      {"williams 2^31", calculate_williams_rwarmup(2147483648u), kMax},
      {"williams 0", calculate_williams_rwarmup(0), 1},
      {"atr 14", calculate_atr_warmup(14), 35},
      {"atr 3", calculate_atr_warmup(3), 8},
      {"atr 1717986918", calculate_atr_warmup(1717986918), kMax},
      {"atr 1717986917", calculate_atr_warmup(1717986917), 4294967293u},
      {"atr max", calculate_atr_warmup(kMax), kMax},
      {"supertrend", calculate_supertrend_warmup(14), 35},
      {"keltner", calculate_keltner_channel_warmup(14), 35},
      {"chandelier", calculate_chandelier_exit_warmup(14), 35},
      {"vwap 1", calculate_vwap_warmup(1), 2},
      {"vwap 0", calculate_vwap_warmup(0), 0},
      {"vwap 2", calculate_vwap_warmup(2), 3},
      {"obv", calculate_obv_warmup(14), 21},
      {"mfi", calculate_mfi_warmup(14), 21},
      {"bollinger max", calculate_bollinger_bands_warmup(kMax), kMax},
      {"projection 14 3", calculate_projection_oscillator_warmup(14, 3), 26},
      {"projection max 2", calculate_projection_oscillator_warmup(kMax, 2), kMax},
      {"macd 12 26 9", calculate_macd_warmup(12, 26, 9), 52},
      {"macd 30 10 9", calculate_macd_warmup(30, 10, 9), 48},
      {"macd max", calculate_macd_warmup(kMax, 1, kMax), kMax},
      {"stochastic", calculate_stochastic_warmup(14, 3), 31},
      {"stochastic max", calculate_stochastic_warmup(kMax, kMax), kMax},
      {"ichimoku", calculate_ichimoku_warmup(9, 26, 52), 104},
      {"ichimoku max", calculate_ichimoku_warmup(1, kMax, 2), kMax},
      {"chaikin", calculate_chaikin_oscillator_warmup(3, 10), 25},
      {"chaikin max 1", calculate_chaikin_oscillator_warmup(kMax, 1), kMax},
      {"kst", calculate_kst_warmup(10, 15, 20, 30, 10, 10, 10, 15, 9), 45},
      {"kst signal", calculate_kst_warmup(10, 15, 20, 30, 10, 10, 10, 15, 100), 100},
      {"kst max", calculate_kst_warmup(kMax, 0, 0, 0, 0, 0, 0, 1, 0), kMax},
      {"ad", calculate_accumulation_distribution_warmup(), 15},
      {"psar", calculate_parabolic_sar_warmup(), 50},
      {"alma", calculate_alma_warmup(kMax), kMax},
      {"hma", calculate_hma_warmup(7), 7},
      {"wma", calculate_wma_warmup(7), 7},
      {"linreg", calculate_linreg_warmup(7), 7},
      {"mad", calculate_mad_warmup(7), 7},
      {"variance", calculate_variance_warmup(7), 7},
      {"correlation", calculate_correlation_warmup(7), 7},
      {"percent rank", calculate_percent_rank_warmup(0), 0},
      {"bos", calculate_break_of_structure_warmup(2), 9},
      {"bos max", calculate_break_of_structure_warmup(2147483645u), kMax},
      {"po3", calculate_power_of_three_warmup(20, 5), 30},
      {"po3 max", calculate_power_of_three_warmup(kMax - 5, 1), kMax},
  };
  // EXPECT rather than ASSERT, so every row runs and each mismatch is reported with its label.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// The name picks the formula and which JSON keys count. Matching ignores letter case only: "RSI"
// and "Rsi" find rsi, but a leading space, an underscore variant, an empty or unknown name all
// fall back to twice the period (28 by default, 10 for period 5). A parameter is used only when it
// is a non-negative integer under its exact key. 10.0, -5, true, "10", null and "Period" all leave
// rsi at its default 42. Integers past u32, such as 4294967297, saturate to kMax instead of
// wrapping to 1.
TEST(RunnerWarmup, ByName) {
  struct Case {
    const char* name;
    const char* params;  // JSON text, already camelCase; null for none
    u32 want;
  };
  const Case cases[] = {
      // Every known name with its defaults.
      {"rsi", nullptr, 42}, {"adx", nullptr, 42}, {"ema", nullptr, 28},
      {"sma", nullptr, 14}, {"hma", nullptr, 14}, {"wma", nullptr, 14}, {"mad", nullptr, 14},
      {"alma", nullptr, 14}, {"stddev", nullptr, 14}, {"linreg", nullptr, 14}, {"variance", nullptr, 14},
      {"correlation", nullptr, 14}, {"percentrank", nullptr, 14}, {"meanabsolutedeviation", nullptr, 14},
      {"er", nullptr, 15}, {"kama", nullptr, 15}, {"kaufman", nullptr, 15}, {"efficiency", nullptr, 15},
      {"williams", nullptr, 29}, {"williamsr", nullptr, 29}, {"williams-r", nullptr, 29},
      {"atr", nullptr, 35}, {"keltner", nullptr, 35}, {"supertrend", nullptr, 35}, {"chandelier", nullptr, 35},
      {"bb", nullptr, 21}, {"bollinger", nullptr, 21}, {"vwap", nullptr, 21}, {"obv", nullptr, 21},
      {"mfi", nullptr, 21}, {"ad", nullptr, 15}, {"accumulation", nullptr, 15},
      {"psar", nullptr, 50}, {"parabolic", nullptr, 50}, {"macd", nullptr, 52}, {"stochastic", nullptr, 31},
      {"chaikin", nullptr, 25}, {"ichimoku", nullptr, 104}, {"kst", nullptr, 45}, {"projection", nullptr, 26},
      {"bos", nullptr, 9}, {"breakofstructure", nullptr, 9},
      {"po3", nullptr, 30}, {"amd", nullptr, 30}, {"powerofthree", nullptr, 30},
      // Names: any letter case, nothing else normalised.
      {"RSI", nullptr, 42}, {"Rsi", R"({"period": 10})", 30}, {"\xE2\x84\xAAST", nullptr, 45},
      {"williams_r", nullptr, 28}, {" rsi", nullptr, 28}, {"", nullptr, 28}, {"unknown", nullptr, 28},
      {"unknown", R"({"period": 5})", 10}, {"\xC3\x8Dma", nullptr, 28},
      // Parameters: only non-negative integers count.
      {"rsi", R"({"period": 10.0})", 42}, {"rsi", R"({"period": -5})", 42}, {"rsi", R"({"period": true})", 42},
      {"rsi", R"({"period": "10"})", 42}, {"rsi", R"({"period": null})", 42}, {"rsi", R"({"Period": 10})", 42},
      {"rsi", R"({"period": 4294967297})", kMax}, {"rsi", R"({"period": 1431655765})", 4294967295u},
      {"macd", R"({"fastPeriod": 30, "slowPeriod": 10})", 48}, {"macd", "[1, 2]", 52}, {"macd", "7", 52},
      {"stochastic", R"({"kPeriod": 5, "dPeriod": 1})", 11}, {"chaikin", R"({"fastPeriod": 30})", 37},
      {"kst", R"({"roc1Period": 50})", 45}, {"kst", R"({"roc1": 50})", 65}, {"kst", R"({"signalPeriod": 99})", 99},
      {"ad", R"({"period": 100})", 15}, {"ichimoku", R"({"long": 60})", 120},
      {"projection", R"({"period": 4294967295, "smooth": 2})", kMax}, {"projection", R"({"smooth": 0})", 21},
      {"bos", R"({"lookaround": 10})", 25}, {"po3", R"({"accumulationPeriod": 1, "manipulationBars": 1})", 7},
      {"kama", R"({"period": 4294967295})", kMax}, {"sma", R"({"period": 0})", 0},
  };
  for (const auto& c : cases) {
    // Left empty for rows with no params text, so the lookup receives a null pointer and uses
    // every default.
    std::optional<json::Value> params;
    if (c.params != nullptr) {
      params = json::parse_text(c.params);
      // ASSERT so a typo in a row's JSON stops the test instead of quietly checking the defaults.
      ASSERT_TRUE(params.has_value()) << c.params;
    }
    // &*params points into the optional, which outlives this call, so the pointer stays valid
    // while the warm-up is computed.
    EXPECT_EQ(calculate_indicator_warmup(c.name, params ? &*params : nullptr), c.want)
        << c.name << " " << (c.params ? c.params : "");
  }
}

}  // namespace
}  // namespace velmoric::strategies::warmup
