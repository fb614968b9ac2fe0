// The composite strategies' schema texts and the paths the Python runner
// cannot reach: it refuses non-finite series before any strategy sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/registry/runner.hpp"

namespace velmoric::strategies {
namespace {

using Series = std::vector<double>;
// Written into closes to test how the strategies handle non-finite values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Walks the whole list and keeps the last registration with this id, or returns null when none has
// it.
const StrategyRegistration* registered(std::string_view id) {
  const StrategyRegistration* found = nullptr;
  strategy_registration_list().walk([&](const StrategyRegistration& r) {
    if (r.id == id) found = &r;
  });
  return found;
}

// `fields` lists "key:u" (unsigned 32-bit) and "key:f" (double) entries in
// the order the text must show them.
std::string schema(std::string_view title, std::string_view description, std::string_view fields) {
  // Rebuilds the expected schema byte for byte: a fixed header with title and description, one
  // property per listed field, and a closing part that forbids extra properties.
  std::string out = R"({"$schema":"http://json-schema.org/draft-07/schema#","title":")";
  out.append(title).append(R"(","description":")").append(description).append(R"(","type":"object","properties":{)");
  std::istringstream in{std::string(fields)};
  std::string field;
  // Fields are split on whitespace. first suppresses the comma before the opening property.
  for (bool first = true; in >> field; first = false) {
    // Only a ":u" suffix selects the uint32 form; any other suffix becomes a double.
    const bool u32 = field.ends_with(":u");
    // Drops the two-character type suffix to get the property key.
    out += (first ? "\"" : ",\"") + field.substr(0, field.size() - 2) + "\":";
    out += u32 ? R"({"type":["integer","null"],"format":"uint32","minimum":0.0})"
               : R"({"type":["number","null"],"format":"double"})";
  }
  return out + R"(},"additionalProperties":false})";
}

TEST(CompositeRegistrations, SchemaTexts) {
  struct Case {
    const char* id;
    const char* title;
    const char* description;
    const char* fields;
  };
  // Property keys appear in alphabetical order in every case.
  const Case cases[] = {
      {"adx_rsi_trend_momentum", "AdxRsiConfig", "ADX RSI Strategy configuration",
       "adxPeriod:u overbought:f oversold:f rsiPeriod:u trendThreshold:f"},
      {"bb_rsi_breakout", "BbRsiConfig", "BB RSI Strategy configuration",
       "bbPeriod:u bbStdDev:f rsiOverbought:f rsiOversold:f rsiPeriod:u"},
      {"ma_rsi_trend_following", "MaRsiConfig", "MA RSI Strategy configuration",
       "maPeriod:u overbought:f oversold:f rsiPeriod:u"},
      {"macd_rsi_momentum", "RsiMacdConfig", "RSI MACD Strategy configuration",
       "macdFastPeriod:u macdSignalPeriod:u macdSlowPeriod:u rsiOverbought:f rsiOversold:f rsiPeriod:u"},
      {"rsi_macd_confirmation", "RsiMacdConfig", "RSI MACD Strategy configuration",
       "macdFastPeriod:u macdSignalPeriod:u macdSlowPeriod:u rsiOverbought:f rsiOversold:f rsiPeriod:u"},
      {"macd_stochastic_confirmation", "MacdStochasticConfig", "MACD Stochastic Strategy configuration",
       "dPeriod:u fastPeriod:u kPeriod:u overbought:f oversold:f signalPeriod:u slowPeriod:u"},
      {"vwap_macd_momentum", "VwapMacdConfig", "VWAP MACD Strategy configuration",
       "macdFastPeriod:u macdSignalPeriod:u macdSlowPeriod:u"},
      {"double_top_stochastic_reversal", "DoubleTopStochasticConfig", "Double Top Stochastic Strategy configuration",
       "dPeriod:u kPeriod:u minDistance:u overbought:f oversold:f tolerance:f"},
      {"flag_pennant_macd_continuation", "FlagsPennantsMacdConfig", "Flag/Pennant + MACD Strategy configuration",
       "additionalBuffer:u breakoutThreshold:f consolidationBars:u macdFastPeriod:u macdSignalPeriod:u "
       "macdSlowPeriod:u poleLength:u"},
      {"triangle_rsi_breakout", "TriangleRsiConfig", "Triangle RSI Strategy configuration",
       "minPoints:u overbought:f oversold:f rsiPeriod:u slopeTolerance:f"},
      {"obv_rsi_volume_confirmation", "RSIConfig", "RSI Strategy configuration",
       "overbought:f oversold:f period:u"},
      {"mfi_obv_volume_flow", "MfiObvConfig", "MFI OBV Strategy configuration", "mfiPeriod:u overbought:f oversold:f"},
      {"roc_obv_rsi_momentum", "RocObvRsiConfig", "ROC OBV RSI Strategy configuration",
       "obvRocPeriod:u rsiOverbought:f rsiOversold:f rsiPeriod:u"},
      {"volume_profile_rsi", "VolumeProfileRsiConfig", "Volume Profile RSI Strategy configuration",
       "rsiOverbought:f rsiOversold:f rsiPeriod:u volumeProfileBins:u"},
      {"vwap_ema_rsi_trend", "VwapEmaRsiConfig", "VWAP EMA RSI Strategy configuration",
       "emaFastPeriod:u emaSlowPeriod:u rsiOverbought:f rsiOversold:f rsiPeriod:u"},
      {"vwap_rsi_breakout", "VwapRsiConfig", "VWAP RSI Strategy configuration",
       "overbought:f oversold:f rsiPeriod:u vwapPeriod:u"},
      {"vwap_stochastic_confirmation", "VwapStochasticConfig", "VWAP Stochastic Strategy configuration",
       "dPeriod:u kPeriod:u overbought:f oversold:f vwapPeriod:u"},
  };
  for (const auto& c : cases) {
    const StrategyRegistration* r = registered(c.id);
    ASSERT_NE(r, nullptr) << c.id;
    // Every composite registers as a signal strategy.
    EXPECT_EQ(r->kind, "signal") << c.id;
    EXPECT_EQ(r->config_schema(), schema(c.title, c.description, c.fields)) << c.id;
    // Two calls must return the same object, not freshly built text.
    EXPECT_EQ(&r->config_schema(), &r->config_schema()) << c.id;
  }
  // The OBV confirmation is configured as the RSI strategy is.
  EXPECT_EQ(registered("obv_rsi_volume_confirmation")->config_schema(), registered("rsi")->config_schema());
}

// Highs are attached only on request, so a strategy can be run without them.
struct Bars {
  Series closes, highs, volumes;
  StrategyInput input(bool with_highs) const {
    StrategyInput in;
    in.closes = closes;
    in.volumes = StrategyInput::View(volumes);
    // Only attached when the case asks for highs.
    if (with_highs) in.highs = StrategyInput::View(highs);
    return in;
  }
};

// Closes swing 5 either side of 100 on a sine with a period of 6π, about 19 bars. Highs sit 1
// above, and volumes cycle through 1000 to 1006.
Bars zigzag(std::size_t n) {
  Bars b;
  for (std::size_t i = 0; i < n; ++i) {
    const double c = 100.0 + 5.0 * std::sin(static_cast<double>(i) / 3.0);
    b.closes.push_back(c);
    b.highs.push_back(c + 1.0);
    b.volumes.push_back(1000.0 + static_cast<double>(i % 7));
  }
  return b;
}

std::optional<json::Value> cfg(std::string_view text) {
  // Empty text means no config, so the strategy uses its defaults.
  if (text.empty()) return std::nullopt;
  return json::parse_text(text).value();
}

// Own checks of the closes come after the minimum length and before the
// indicators; a zero period outranks a non-finite close.
TEST(CompositeInputs, NonFiniteClosesAndZeroPeriods) {
  constexpr const char* kNonFinite = "Input contains a non-finite value (NaN or Infinity)";
  constexpr const char* kZero = "Period must be greater than 0, got 0";
  struct Case {
    const char* id;
    const char* config;
    double bad;          // written on bar 7
    long highs;          // length of the highs given, -1 for none
    const char* outcome;
  };
  // With 60 bars, maPeriod 70 reports insufficient data before the NaN. Yet emaSlowPeriod 0 still
  // reports the non-finite close.
  const Case cases[] = {
      {"ma_rsi_trend_following", "", kNaN, -1, kNonFinite},
      {"ma_rsi_trend_following", "", -kInf, -1, kNonFinite},
      {"ma_rsi_trend_following", R"({"maPeriod": 0})", kNaN, -1, kZero},
      {"ma_rsi_trend_following", R"({"maPeriod": 70})", kNaN, -1, "Insufficient data: MA + RSI requires at least 70 data points, got 60"},
      {"vwap_ema_rsi_trend", "", kInf, 3, kNonFinite},
      {"vwap_ema_rsi_trend", R"({"emaFastPeriod": 0})", kNaN, -1, kZero},
      {"vwap_ema_rsi_trend", R"({"emaSlowPeriod": 0, "rsiPeriod": 3})", kNaN, -1, kNonFinite},
      {"bb_rsi_breakout", "", kNaN, -1, kNonFinite},
      {"bb_rsi_breakout", R"({"bbPeriod": 0})", kNaN, -1, kZero},
      {"macd_rsi_momentum", "", kNaN, -1, kNonFinite},
      {"rsi_macd_confirmation", R"({"macdFastPeriod": 0})", kNaN, -1, kZero},
      {"macd_stochastic_confirmation", "", kNaN, 60, kNonFinite},
      {"vwap_macd_momentum", "", kInf, -1, kNonFinite},
      {"flag_pennant_macd_continuation", R"({"macdFastPeriod": 0})", kNaN, -1, kZero},
      {"flag_pennant_macd_continuation", "", kNaN, -1, kNonFinite},
      // Strategies that leave their closes unchecked.
      {"adx_rsi_trend_momentum", "", kNaN, -1, "<ok>"},
      {"vwap_rsi_breakout", "", kNaN, -1, "<ok>"},
      {"vwap_stochastic_confirmation", "", kInf, -1, "<ok>"},
      {"obv_rsi_volume_confirmation", "", kNaN, -1, "<ok>"},
      {"triangle_rsi_breakout", "", kNaN, -1, "<ok>"},
      {"double_top_stochastic_reversal", "", kNaN, -1, "<ok>"},
  };
  for (const auto& c : cases) {
    Bars b = zigzag(60);
    b.closes[7] = c.bad;
    // A highs length of 3 against 60 closes still yields the non-finite error.
    if (c.highs >= 0) b.highs.resize(static_cast<std::size_t>(c.highs));
    auto r = run_strategy(c.id, b.input(c.highs >= 0), cfg(c.config));
    // "<ok>" stands for success; otherwise the error text itself must match.
    EXPECT_EQ(r ? std::string("<ok>") : r.error(), c.outcome) << c.id << " " << c.config;
    if (r) {
      // A successful run gives one signal per bar.
      EXPECT_EQ(r->size(), 60u) << c.id;
    }
  }
}

// A NaN volume poisons the VWAP's running sums: no crossing from that bar on,
// and no error.
TEST(CompositeInputs, NanVolumeSilencesTheVwapFromItsBar) {
  Bars b = zigzag(300);
  // With oversold 100 and overbought 0, the next assert ensures signals exist after bar 150, so
  // the later all-zero check means something.
  auto before = run_strategy("vwap_rsi_breakout", b.input(false), cfg(R"({"oversold": 100, "overbought": 0})"));
  ASSERT_TRUE(before.has_value());
  ASSERT_TRUE(std::any_of(before->begin() + 150, before->end(), [](std::int8_t s) { return s != 0; }));
  b.volumes[150] = kNaN;
  auto after = run_strategy("vwap_rsi_breakout", b.input(false), cfg(R"({"oversold": 100, "overbought": 0})"));
  ASSERT_TRUE(after.has_value());
  // Bars before the NaN volume keep their signals unchanged.
  EXPECT_TRUE(std::equal(after->begin(), after->begin() + 150, before->begin()));
  // From the NaN volume onward every signal is 0, and the run still succeeds.
  EXPECT_TRUE(std::all_of(after->begin() + 150, after->end(), [](std::int8_t s) { return s == 0; }));
}

}  // namespace
}  // namespace velmoric::strategies
