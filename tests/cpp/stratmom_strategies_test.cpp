// The momentum and statistics strategies through the runner, as tables of
// cases shared across the strategies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/registry/runner.hpp"
#include "tests/cpp/strategy_test_support.hpp"

namespace velmoric::strategies {
namespace {

using namespace testing;

// The pair strategies take their second series from the configuration.
bool is_pair(std::string_view id) {
  // Exact, case-sensitive matches. Only these three ids get a secondCloses entry added by
  // config_for; every other id, including case variants, returns false.
  return id == "cointegration_pair_trading" || id == "correlation_pair_trading" ||
         id == "correlation_mean_reversion";
}

// Formats a series as a JSON array so a generated second series can be pasted into configuration
// text. An empty series gives "[]", and {1.5, 2} gives "[1.5, 2]".
std::string json_numbers(const Series& v) {
  std::ostringstream out;
  // Seventeen significant digits let any double round-trip through text. With the default of six,
  // the series the strategy parses would be rounded and no longer equal the one the test
  // generated.
  out.precision(17);
  out << '[';
  // The separator goes before every element except the first, so no trailing comma appears.
  for (std::size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << v[i];
  out << ']';
  return out.str();
}

// The configuration text with every "$" replaced by the second series.
std::string substitute(std::string text, const Series& second) {
  // The series is formatted once and the same text is used for every "$" in the configuration.
  const std::string numbers = json_numbers(second);
  // Searching resumes just past the inserted numbers, so each "$" is replaced in one left-to-right
  // pass without rescanning the long inserted text. Text without "$" is returned unchanged.
  for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + numbers.size()))
    text.replace(at, 1, numbers);
  return text;
}

// For a pair strategy, the configuration with `secondCloses` added.
std::optional<json::Value> config_for(std::string_view id, std::string text, const Series& second) {
  // Pair ids always get secondCloses; an empty text first becomes "{}" so there is an object to
  // add it to. For every other id the text passes through untouched.
  if (is_pair(id)) {
    if (text.empty()) text = "{}";
    // The key is spliced in right after the opening brace, so '{"period": 3}' becomes
    // '{"secondCloses": $, "period": 3}' before substitution. A non-empty pair configuration must
    // therefore be a JSON object whose first character is '{'.
    text = text == "{}" ? R"({"secondCloses": $})" : R"({"secondCloses": $, )" + text.substr(1);
  }
  // No text and no pair id means no configuration at all, and the runner falls back to the
  // strategy's defaults.
  if (text.empty()) return std::nullopt;
  auto v = json::parse_text(substitute(text, second));
  // A parse failure is reported here but not fatal; the empty optional is returned and the run
  // proceeds on defaults, so the failure message is the clue to a bad row.
  EXPECT_TRUE(v.has_value()) << text;
  return v;
}

// For each listed id, checks the registration record field by field against hand-written text. In
// the expected defaults, the params keys are in alphabetical order while the optimization bounds
// keep their own order (for rsi2: period, oversold, overbought). Floating bounds are printed with
// ".0", and unsigned parameters without it. The pair strategies list secondCloses as an empty
// array among their defaults.
TEST(StratMomRegistrations, RecordsDefaultsAndSchemas) {
  struct Case {
    const char* id;
    const char* name;
    const char* category;
    std::vector<std::string_view> timeframes;
    const char* description;
    std::string bounds;
    const char* params;
    std::string schema;
  };
  // Two timeframe lists shared by the rows: momentum ids up to awesome_oscillator use the intraday
  // one, the rest the hourly one.
  const std::vector<std::string_view> intraday{"15m", "1h", "4h"}, hourly{"1h", "4h", "1d"};
  const Case cases[] = {
      {"rsi2", "RSI2 Momentum Strategy", "momentum", intraday,
       "Generates buy signals when RSI crosses above oversold level and sell signals when RSI crosses below overbought level",
       bound("period", "5.0", "30.0", "1.0") + "," + bound("oversold", "10.0", "40.0", "5.0") + "," +
           bound("overbought", "60.0", "90.0", "5.0"),
       R"({"overbought":70.0,"oversold":30.0,"period":14})",
       schema("Rsi2Config", "RSI2 Strategy configuration", {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"cci", "CCI Momentum Strategy", "momentum", intraday,
       "Generates buy signals when CCI crosses below oversold level and sell signals when CCI crosses above overbought level",
       bound("period", "10.0", "30.0", "1.0") + "," + bound("oversold", "-150.0", "-80.0", "10.0") + "," +
           bound("overbought", "80.0", "150.0", "10.0"),
       R"({"overbought":100.0,"oversold":-100.0,"period":20})",
       schema("CciConfig", "CCI Strategy configuration", {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"momentum", "Momentum Trend", "momentum", intraday,
       "Generates buy signals when momentum crosses below oversold level and sell signals when momentum crosses above overbought level",
       bound("period", "5.0", "30.0", "1.0") + "," + bound("overbought", "60.0", "90.0", "5.0") + "," +
           bound("oversold", "10.0", "40.0", "5.0"),
       R"({"overbought":70.0,"oversold":30.0,"period":14})",
       schema("MomentumConfig", "Momentum Strategy configuration",
              {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"roc", "ROC Momentum Strategy", "momentum", intraday,
       "Generates buy signals when ROC crosses above oversold level and sell signals when ROC crosses below overbought level",
       bound("period", "5.0", "50.0", "1.0") + "," + bound("oversold", "-50.0", "-5.0", "5.0") + "," +
           bound("overbought", "5.0", "50.0", "5.0"),
       R"({"overbought":10.0,"oversold":-10.0,"period":14})",
       schema("RocConfig", "ROC Strategy configuration", {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"williams_r", "Williams %R Momentum Strategy", "momentum", intraday,
       "Generates buy signals when Williams %R crosses above oversold level and sell signals when Williams %R crosses below overbought level",
       bound("period", "5.0", "20.0", "1.0") + "," + bound("oversold", "-90.0", "-70.0", "1.0") + "," +
           bound("overbought", "-30.0", "-10.0", "1.0"),
       R"({"overbought":-20.0,"oversold":-80.0,"period":14})",
       schema("WilliamsRConfig", "Williams R Strategy configuration",
              {{"overbought", kF64}, {"oversold", kF64}, {"period", kU32}})},
      {"stochastic", "Stochastic Oscillator Momentum", "momentum", intraday,
       "Generates buy signals when %K crosses above oversold level and sell signals when %K crosses below overbought level",
       bound("kPeriod", "5.0", "20.0", "1.0") + "," + bound("dPeriod", "2.0", "10.0", "1.0") + "," +
           bound("oversold", "10.0", "30.0", "1.0") + "," + bound("overbought", "70.0", "90.0", "1.0"),
       R"({"dPeriod":3,"kPeriod":14,"overbought":80.0,"oversold":20.0})",
       schema("StochasticConfig", "Stochastic Oscillator configuration",
              {{"dPeriod", kU32}, {"kPeriod", kU32}, {"overbought", kF64}, {"oversold", kF64}})},
      {"ultimate_oscillator", "Ultimate Oscillator Momentum Strategy", "momentum", intraday,
       "Generates buy signals when UO crosses above oversold level and sell signals when UO crosses below overbought level",
       bound("period1", "5.0", "10.0", "1.0") + "," + bound("period2", "10.0", "20.0", "1.0") + "," +
           bound("period3", "20.0", "40.0", "1.0") + "," + bound("oversold", "10.0", "40.0", "5.0") + "," +
           bound("overbought", "60.0", "90.0", "5.0"),
       R"({"overbought":70.0,"oversold":30.0,"period1":7,"period2":14,"period3":28})",
       schema("UltimateOscillatorConfig", "Ultimate Oscillator Strategy configuration",
              {{"overbought", kF64}, {"oversold", kF64}, {"period1", kU32}, {"period2", kU32}, {"period3", kU32}})},
      {"awesome_oscillator", "Awesome Oscillator Momentum Strategy", "momentum", intraday,
       "Generates buy signals when AO crosses above zero and sell signals when AO crosses below zero",
       bound("fastPeriod", "3.0", "10.0", "1.0") + "," + bound("slowPeriod", "20.0", "50.0", "1.0"),
       R"({"fastPeriod":5,"slowPeriod":34})",
       schema("AwesomeOscillatorConfig", "Awesome Oscillator Strategy configuration",
              {{"fastPeriod", kU32}, {"slowPeriod", kU32}})},
      {"kst", "KST Trend", "momentum", hourly,
       "Generates buy signals when KST crosses above signal line and sell signals when KST crosses below signal line",
       bound("roc1Period", "5.0", "15.0", "1.0") + "," + bound("roc2Period", "10.0", "20.0", "1.0") + "," +
           bound("roc3Period", "15.0", "25.0", "1.0") + "," + bound("roc4Period", "20.0", "40.0", "1.0") + "," +
           bound("signalPeriod", "5.0", "15.0", "1.0"),
       R"({"roc1Period":10,"roc2Period":15,"roc3Period":20,"roc4Period":30,"signalPeriod":9})",
       schema("KSTConfig", "KST Strategy configuration",
              {{"roc1Period", kU32}, {"roc2Period", kU32}, {"roc3Period", kU32}, {"roc4Period", kU32},
               {"signalPeriod", kU32}})},
      {"ichimoku", "Ichimoku Cloud Trend", "momentum", hourly,
       "Generates buy signals when price crosses above cloud top and sell signals when price crosses below cloud bottom",
       bound("short", "5.0", "15.0", "1.0") + "," + bound("medium", "20.0", "35.0", "1.0") + "," +
           bound("long", "40.0", "70.0", "2.0") + "," + bound("close", "20.0", "35.0", "1.0"),
       R"({"close":26,"long":52,"medium":26,"short":9})",
       schema("IchimokuCloudConfig", "Ichimoku Cloud Strategy configuration",
              {{"close", kU32}, {"long", kU32}, {"medium", kU32}, {"short", kU32}})},
      {"cointegration_pair_trading", "Cointegration Pair Trading Strategy", "statistics", hourly,
       "Generates buy signals when spread z-score crosses under negative entry threshold and sell signals when spread z-score crosses over entry threshold",
       bound("period", "10.0", "50.0", "1.0") + "," + bound("betaPeriod", "20.0", "100.0", "5.0") + "," +
           bound("entryThreshold", "1.0", "3.0", "0.1"),
       R"({"betaPeriod":60,"entryThreshold":2.0,"period":20,"secondCloses":[]})",
       schema("CointegrationConfig", "Cointegration Strategy configuration",
              {{"betaPeriod", kU32}, {"entryThreshold", kF64}, {"period", kU32}, {"secondCloses", kF64List}})},
      {"correlation_pair_trading", "Correlation Pair Trading Strategy", "statistics", hourly,
       "Generates buy signals when correlation between two assets crosses over entry threshold and sell signals when correlation crosses under exit threshold",
       bound("period", "10.0", "50.0", "1.0") + "," + bound("entryThreshold", "0.1", "0.9", "0.05") + "," +
           bound("exitThreshold", "0.1", "0.9", "0.05"),
       R"({"entryThreshold":0.7,"exitThreshold":0.3,"period":20,"secondCloses":[],"spreadMethod":"ratio"})",
       schema("CorrelationPairConfig", "Correlation Pair Strategy configuration",
              {{"entryThreshold", kF64}, {"exitThreshold", kF64}, {"period", kU32}, {"secondCloses", kF64List},
               {"spreadMethod", kText}})},
      {"correlation_mean_reversion", "Correlation Mean Reversion Strategy", "statistics", hourly,
       "Generates buy signals when correlation drops below reversion threshold and sell signals when correlation exceeds 1.5x reversion threshold",
       bound("period", "10.0", "50.0", "1.0") + "," + bound("reversionThreshold", "0.1", "0.5", "0.05") + "," +
           bound("holdingPeriod", "1.0", "20.0", "1.0"),
       R"({"holdingPeriod":5,"period":20,"reversionThreshold":0.2,"secondCloses":[]})",
       schema("CorrelationReversionConfig", "Correlation Reversion Strategy configuration",
              {{"holdingPeriod", kU32}, {"period", kU32}, {"reversionThreshold", kF64}, {"secondCloses", kF64List}})},
      {"percent_rank_ranking", "Percent Rank Strategy", "statistics", hourly,
       "Generates buy signals when percent rank crosses over entry percentile and sell signals when percent rank crosses under exit percentile",
       bound("period", "10.0", "50.0", "1.0") + "," + bound("entryPercentile", "50.0", "95.0", "5.0") + "," +
           bound("exitPercentile", "5.0", "50.0", "5.0"),
       R"({"entryPercentile":80.0,"exitPercentile":50.0,"period":20})",
       schema("PercentRankConfig", "Percent Rank Strategy configuration",
              {{"entryPercentile", kF64}, {"exitPercentile", kF64}, {"period", kU32}})},
  };
  for (const auto& c : cases) {
    const StrategyRegistration* r = registered(c.id);
    // ASSERT because the following lines dereference r; an unregistered id stops the test here
    // with its name.
    ASSERT_NE(r, nullptr) << c.id;
    EXPECT_EQ(r->name, c.name) << c.id;
    EXPECT_EQ(r->category, c.category) << c.id;
    // The timeframes are copied into a vector of string_view so they compare element by element
    // with the row, whatever container the record keeps them in.
    EXPECT_EQ(std::vector<std::string_view>(r->default_timeframes.begin(), r->default_timeframes.end()),
              c.timeframes)
        << c.id;
    // The description must match character for character, including its wording and the letter
    // case of indicator names.
    EXPECT_EQ(r->description, c.description) << c.id;
    EXPECT_EQ(r->kind, "signal") << c.id;
    // The defaults are compared as serialized text, so key order, number formatting ("70.0"
    // against "14") and the exact bracket layout are all part of what is checked.
    EXPECT_EQ(json::to_text(r->defaults()),
              std::string(R"({"optimization_bounds":[)") + c.bounds + R"(],"params":)" + c.params + "}")
        << c.id;
    // The schema is also compared as whole text, with properties in the order the schema helper
    // was given them.
    EXPECT_EQ(r->config_schema(), c.schema) << c.id;
    // Two calls must return the same object by address, so the schema has to be kept once rather
    // than rebuilt on each call.
    EXPECT_EQ(&r->config_schema(), &r->config_schema()) << c.id;
  }
}

// Counts every registration in the two categories, including ones not in the table above; the
// table has ten momentum rows, so the expected eleven includes a momentum registration not checked
// there.
TEST(StratMomRegistrations, CategoriesHoldElevenMomentumAndFourStatistics) {
  // operator[] on a category with no registrations creates an empty list, so a missing category
  // fails the size check instead of throwing.
  std::map<std::string_view, std::vector<std::string_view>> by_category;
  strategy_registration_list().walk([&](const StrategyRegistration& r) {
    if (r.category == "momentum" || r.category == "statistics") by_category[r.category].push_back(r.id);
  });
  EXPECT_EQ(by_category["momentum"].size(), 11u);
  EXPECT_EQ(by_category["statistics"].size(), 4u);
}

// One row of expected failure text for a given id and configuration; message is the runner's whole
// error string.
struct ErrorCase {
  const char* id;
  const char* config;
  const char* message;
};

// Reader and parameter failures come before any series is looked at, so
// one bar (and no second series) is enough to reach them.
TEST(StratMomConfig, ReaderAndParameterMessagesInOrder) {
  // Rows with two bad values show which check wins. rsi2 with period 101 and oversold -5 reports
  // the period, so the period is validated before the thresholds. "[14, 30, 70]" is read
  // positionally as period 14, overbought 30, oversold 70, the order the unknown-field messages
  // list, so it fails the oversold-below-overbought rule. Short arrays name the expected element
  // count, while long arrays report "expected fewer elements in array". The cci row names `level`
  // though `zeta` comes first in the text. Pair rows with bad secondCloses fail while reading,
  // before any length check.
  const ErrorCase cases[] = {
      {"rsi2", R"({"level": 1})", "Config error: Invalid config for Rsi2Config: unknown field `level`, expected one of `period`, `overbought`, `oversold`"},
      {"rsi2", "[14, 30]", "Config error: Invalid config for Rsi2Config: invalid length 2, expected struct Rsi2Config with 3 elements"},
      {"rsi2", R"({"period": 14.0})", "Config error: Invalid config for Rsi2Config: invalid type: floating point `14.0`, expected u32"},
      {"rsi2", R"({"period": 1})", "Validation error: RSI2 period must be between 2 and 100"},
      {"rsi2", R"({"period": 101, "oversold": -5})", "Validation error: RSI2 period must be between 2 and 100"},
      {"rsi2", R"({"oversold": -5})", "Validation error: RSI2 thresholds must be between 0 and 100"},
      {"rsi2", R"({"overbought": 120})", "Validation error: RSI2 thresholds must be between 0 and 100"},
      {"rsi2", R"({"oversold": 70, "overbought": 70})", "Validation error: RSI2 oversold must be less than overbought"},
      {"rsi2", "[14, 30, 70]", "Validation error: RSI2 oversold must be less than overbought"},
      {"cci", "[20, 100]", "Config error: Invalid config for CciConfig: invalid length 2, expected struct CciConfig with 3 elements"},
      {"cci", R"({"zeta": 1, "level": 1})", "Config error: Invalid config for CciConfig: unknown field `level`, expected one of `period`, `overbought`, `oversold`"},
      {"cci", R"({"period": 101})", "Validation error: CCI period must be between 2 and 100"},
      {"cci", R"({"oversold": 100, "overbought": 100})", "Validation error: CCI oversold must be less than overbought"},
      {"momentum", R"({"period": "14"})", "Config error: Invalid config for MomentumConfig: invalid type: string \"14\", expected u32"},
      {"momentum", R"({"period": 1})", "Validation error: Momentum period must be between 2 and 100"},
      {"roc", "[14, 10, -10, 1]", "Config error: Invalid config for RocConfig: invalid length 4, expected fewer elements in array"},
      {"roc", R"({"period": 1})", "Validation error: ROC period must be between 2 and 100"},
      {"roc", R"({"oversold": -5, "overbought": -5})", "Validation error: ROC oversold must be less than overbought"},
      {"williams_r", "true", "Config error: Invalid config for WilliamsRConfig: invalid type: boolean `true`, expected struct WilliamsRConfig"},
      {"williams_r", R"({"period": 101})", "Validation error: Williams %R period must be between 2 and 100"},
      {"williams_r", R"({"oversold": 0.5})", "Validation error: Williams %R thresholds must be between -100 and 0"},
      {"williams_r", R"({"overbought": -101})", "Validation error: Williams %R thresholds must be between -100 and 0"},
      {"williams_r", R"({"oversold": -20, "overbought": -20})", "Validation error: Williams %R oversold must be less than overbought"},
      {"stochastic", R"({"k": 1})", "Config error: Invalid config for StochasticConfig: unknown field `k`, expected one of `kPeriod`, `dPeriod`, `overbought`, `oversold`"},
      {"stochastic", R"({"kPeriod": 1})", "Validation error: Stochastic K period must be between 2 and 100"},
      {"stochastic", R"({"kPeriod": 101, "dPeriod": 1})", "Validation error: Stochastic K period must be between 2 and 100"},
      {"stochastic", R"({"dPeriod": 51})", "Validation error: Stochastic D period must be between 2 and 50"},
      {"stochastic", R"({"oversold": -1})", "Validation error: Stochastic thresholds must be between 0 and 100"},
      {"stochastic", R"({"overbought": 100.5})", "Validation error: Stochastic thresholds must be between 0 and 100"},
      {"ultimate_oscillator", "[7, 14, 28, 70]", "Config error: Invalid config for UltimateOscillatorConfig: invalid length 4, expected struct UltimateOscillatorConfig with 5 elements"},
      {"ultimate_oscillator", R"({"period3": 101, "period1": 20})", "Validation error: Ultimate Oscillator periods must be between 2 and 100"},
      {"ultimate_oscillator", R"({"period1": 1})", "Validation error: Ultimate Oscillator periods must be between 2 and 100"},
      {"ultimate_oscillator", R"({"period2": 7})", "Validation error: Ultimate Oscillator periods must be in ascending order"},
      {"ultimate_oscillator", R"({"period2": 28})", "Validation error: Ultimate Oscillator periods must be in ascending order"},
      {"ultimate_oscillator", R"({"overbought": 100.5})", "Validation error: Ultimate Oscillator thresholds must be between 0 and 100"},
      {"ultimate_oscillator", R"({"oversold": 50, "overbought": 50})", "Validation error: Ultimate Oscillator oversold must be less than overbought"},
      {"awesome_oscillator", "[5]", "Config error: Invalid config for AwesomeOscillatorConfig: invalid length 1, expected struct AwesomeOscillatorConfig with 2 elements"},
      {"awesome_oscillator", R"({"fast": 5})", "Config error: Invalid config for AwesomeOscillatorConfig: unknown field `fast`, expected `fastPeriod` or `slowPeriod`"},
      {"awesome_oscillator", R"({"fastPeriod": 1})", "Validation error: Awesome Oscillator fast period must be between 2 and 100"},
      {"awesome_oscillator", R"({"fastPeriod": 101, "slowPeriod": 4})", "Validation error: Awesome Oscillator fast period must be between 2 and 100"},
      {"awesome_oscillator", R"({"slowPeriod": 4})", "Validation error: Awesome Oscillator slow period must be between 5 and 200"},
      {"awesome_oscillator", R"({"fastPeriod": 34, "slowPeriod": 34})", "Validation error: Awesome Oscillator fast period must be less than slow period"},
      {"awesome_oscillator", R"({"fastPeriod": 20, "slowPeriod": 10})", "Validation error: Awesome Oscillator fast period must be less than slow period"},
      {"kst", R"({"sma1Period": 5})", "Config error: Invalid config for KSTConfig: unknown field `sma1Period`, expected one of `roc1Period`, `roc2Period`, `roc3Period`, `roc4Period`, `signalPeriod`"},
      {"kst", "[10, 15, 20, 30, 9, 10]", "Config error: Invalid config for KSTConfig: invalid length 6, expected fewer elements in array"},
      {"kst", R"({"roc1Period": 1})", "Validation error: KST periods must be between 2 and 100"},
      {"kst", R"({"signalPeriod": 101})", "Validation error: KST periods must be between 2 and 100"},
      {"kst", R"({"roc2Period": 0, "roc3Period": 500})", "Validation error: KST periods must be between 2 and 100"},
      {"ichimoku", "[9, 26, 52]", "Config error: Invalid config for IchimokuCloudConfig: invalid length 3, expected struct IchimokuCloudConfig with 4 elements"},
      {"ichimoku", R"({"short": -1})", "Config error: Invalid config for IchimokuCloudConfig: invalid value: integer `-1`, expected u32"},
      {"cointegration_pair_trading", R"({"secondCloses": "abc"})", "Config error: Invalid config for CointegrationConfig: invalid type: string \"abc\", expected a sequence"},
      {"cointegration_pair_trading", R"({"secondCloses": [1, null, 3]})", "Config error: Invalid config for CointegrationConfig: invalid type: null, expected f64"},
      {"cointegration_pair_trading", "[20, 60, 2.0]", "Config error: Invalid config for CointegrationConfig: invalid length 3, expected struct CointegrationConfig with 4 elements"},
      {"cointegration_pair_trading", R"({"period": 1})", "Validation error: Period must be between 2 and 100"},
      {"cointegration_pair_trading", R"({"period": 101, "betaPeriod": 1})", "Validation error: Period must be between 2 and 100"},
      {"cointegration_pair_trading", R"({"betaPeriod": 201})", "Validation error: Beta period must be between 2 and 200"},
      {"cointegration_pair_trading", R"({"entryThreshold": 0})", "Validation error: Entry threshold must be positive"},
      {"cointegration_pair_trading", R"({"entryThreshold": -1})", "Validation error: Entry threshold must be positive"},
      {"cointegration_pair_trading", R"({"period": 1, "secondCloses": [1, 2]})", "Validation error: Period must be between 2 and 100"},
      {"correlation_pair_trading", R"({"spreadMethod": 1})", "Config error: Invalid config for CorrelationPairConfig: invalid type: integer `1`, expected a string"},
      {"correlation_pair_trading", R"({"spread": 1})", "Config error: Invalid config for CorrelationPairConfig: unknown field `spread`, expected one of `period`, `entryThreshold`, `exitThreshold`, `spreadMethod`, `secondCloses`"},
      {"correlation_pair_trading", R"({"period": 1, "entryThreshold": 5})", "Validation error: Period must be between 2 and 100"},
      {"correlation_pair_trading", R"({"entryThreshold": 1.01})", "Validation error: Thresholds must be between 0 and 1"},
      {"correlation_pair_trading", R"({"exitThreshold": -0.1})", "Validation error: Thresholds must be between 0 and 1"},
      {"correlation_mean_reversion", R"({"holdingPeriod": 2.5})", "Config error: Invalid config for CorrelationReversionConfig: invalid type: floating point `2.5`, expected u32"},
      {"correlation_mean_reversion", "[20, 0.2, 5, [1], 0]", "Config error: Invalid config for CorrelationReversionConfig: invalid length 5, expected fewer elements in array"},
      {"correlation_mean_reversion", R"({"period": 101, "reversionThreshold": 2})", "Validation error: Period must be between 2 and 100"},
      {"correlation_mean_reversion", R"({"reversionThreshold": 1.5})", "Validation error: Reversion threshold must be between 0 and 1"},
      {"correlation_mean_reversion", R"({"reversionThreshold": -0.1})", "Validation error: Reversion threshold must be between 0 and 1"},
      {"percent_rank_ranking", R"({"rank": 1})", "Config error: Invalid config for PercentRankConfig: unknown field `rank`, expected one of `period`, `entryPercentile`, `exitPercentile`"},
      {"percent_rank_ranking", R"({"period": 1})", "Validation error: Period must be between 2 and 100"},
      {"percent_rank_ranking", R"({"period": 101})", "Validation error: Period must be between 2 and 100"},
      {"percent_rank_ranking", R"({"entryPercentile": 100.5})", "Validation error: Percentiles must be between 0 and 100"},
      {"percent_rank_ranking", R"({"exitPercentile": -1})", "Validation error: Percentiles must be between 0 and 100"},
  };
  // A single bar is enough because every one of these failures comes before the series are used.
  // outcome turns success and error into one string, so each row is a plain string comparison.
  for (const auto& c : cases) EXPECT_EQ(outcome(c.id, bars({1.0}), cfg(c.config)), c.message) << c.id << " " << c.config;
}

// Each variant of a configuration must give exactly the signals of the
// defaults; "$" stands for the second series of the pair strategies.
TEST(StratMomConfig, EquivalentConfigurationsGiveTheDefaultSignals) {
  struct Case {
    const char* id;
    // Configuration texts expected to behave exactly like the defaults; a pair variant must carry
    // "$" itself, because it is not run through config_for.
    std::vector<const char*> variants;
  };
  // The rows cover explicit nulls, which act like absent fields, and positional arrays in field
  // order. For cointegration that order is period, betaPeriod, entryThreshold, secondCloses. For
  // correlation_pair_trading, an empty or "log" spreadMethod gives the same signals as "ratio" on
  // this market. For correlation_mean_reversion, holdingPeriod 0 and 1000 match the default 5.
  const Case cases[] = {
      {"rsi2", {"{}", R"({"period": null, "overbought": null, "oversold": null})", "[14, 70, 30]"}},
      {"cci", {"{}", "[20, 100, -100]", "[null, null, null]"}},
      {"momentum", {"{}", "[14, 70, 30]"}},
      {"roc", {"{}", "[14, 10, -10]"}},
      {"williams_r", {"{}", "[14, -20, -80]"}},
      {"stochastic", {"{}", "[14, 3, 80, 20]"}},
      {"ultimate_oscillator", {"{}", "[7, 14, 28, 70, 30]"}},
      {"awesome_oscillator", {"{}", "[5, 34]"}},
      {"kst", {"{}", "[10, 15, 20, 30, 9]"}},
      {"ichimoku", {"{}", "[9, 26, 52, 26]"}},
      {"cointegration_pair_trading",
       {"[20, 60, 2.0, $]", R"({"entryThreshold": null, "secondCloses": $})", R"({"period": null, "betaPeriod": null, "secondCloses": $})"}},
      {"correlation_pair_trading",
       {R"([20, 0.7, 0.3, "ratio", $])", R"({"spreadMethod": "", "secondCloses": $})",
        R"({"spreadMethod": "log", "secondCloses": $})"}},
      {"correlation_mean_reversion",
       {"[20, 0.2, 5, $]", R"({"holdingPeriod": 0, "secondCloses": $})", R"({"holdingPeriod": 1000, "secondCloses": $})"}},
      {"percent_rank_ranking", {"{}", "[20, 80, 50]"}},
  };
  // Fixed seed and length, so every run sees the same 150 bars, with highs, lows and an
  // independent second series.
  const Market m = random_market(150, 7);
  for (const auto& c : cases) {
    // The baseline uses config_for with no text: defaults for most ids, and {"secondCloses":
    // [...]} alone for the pair ids.
    const auto base = run_strategy(c.id, m.input, config_for(c.id, "", m.second));
    ASSERT_TRUE(base.has_value()) << c.id << ": " << base.error();
    // A successful run yields one signal per close.
    EXPECT_EQ(base->size(), m.input.closes.size()) << c.id;
    for (const char* variant : c.variants) {
      // Variants go through substitute and cfg, not config_for. Texts without "$" are unchanged,
      // and pair texts get the same second series as the baseline.
      auto r = run_strategy(c.id, m.input, cfg(substitute(variant, m.second)));
      ASSERT_TRUE(r.has_value()) << c.id << " " << variant << ": " << r.error();
      // The whole signal vectors must be equal, bar for bar.
      EXPECT_EQ(*r, *base) << c.id << " " << variant;
    }
  }
}

// Boundary values the checks accept.
TEST(StratMomConfig, BoundaryConfigurationsRun) {
  // Each row sits on an accepted limit: periods 2 and 100, thresholds 0 and 100, correlation
  // thresholds 0 and 1, and awesome slow period 200. Momentum and stochastic accept oversold above
  // overbought, since only the validation order is checked for them. Ichimoku accepts zero for any
  // of its periods.
  const std::pair<const char*, const char*> cases[] = {
      {"rsi2", R"({"period": 2, "oversold": 0, "overbought": 100})"},
      {"rsi2", R"({"period": 100})"},
      {"cci", R"({"period": 2, "oversold": -300, "overbought": 50})"},
      {"momentum", R"({"period": 100, "oversold": 80, "overbought": 20})"},
      {"roc", R"({"period": 100, "oversold": 0, "overbought": 10})"},
      {"williams_r", R"({"period": 100, "oversold": -100, "overbought": 0})"},
      {"stochastic", R"({"kPeriod": 2, "dPeriod": 50, "oversold": 80, "overbought": 20})"},
      {"stochastic", R"({"oversold": 0, "overbought": 100})"},
      {"ultimate_oscillator", R"({"period1": 2, "period2": 3, "period3": 100, "oversold": 0, "overbought": 100})"},
      {"awesome_oscillator", R"({"fastPeriod": 100, "slowPeriod": 200})"},
      {"kst", R"({"roc1Period": 100, "roc2Period": 2, "roc3Period": 50, "roc4Period": 2, "signalPeriod": 100})"},
      {"ichimoku", R"({"short": 0})"},
      {"ichimoku", R"({"long": 0})"},
      {"ichimoku", R"({"short": 0, "medium": 0, "long": 0, "close": 0})"},
      {"cointegration_pair_trading", R"({"period": 100, "betaPeriod": 2})"},
      {"correlation_pair_trading", R"({"entryThreshold": 1.0, "exitThreshold": 0.0})"},
      {"correlation_mean_reversion", R"({"reversionThreshold": 0})"},
      {"correlation_mean_reversion", R"({"reversionThreshold": 1})"},
      {"percent_rank_ranking", R"({"period": 100, "entryPercentile": 0, "exitPercentile": 100})"},
  };
  // 300 bars exceed the longest period used in the rows (200), so none of them can fail for lack
  // of data.
  const Market m = random_market(300, 11);
  for (const auto& [id, config] : cases) {
    // config_for adds the second series for the pair rows, so their length check passes too.
    auto r = run_strategy(id, m.input, config_for(id, config, m.second));
    ASSERT_TRUE(r.has_value()) << id << " " << config << ": " << r.error();
    EXPECT_EQ(r->size(), m.input.closes.size()) << id << " " << config;
  }
}

// The fewest bars a strategy accepts, and the first bar that can signal:
// on many random markets no signal comes earlier and some comes exactly
// there (a first bar of -1 skips the search where the levels are out of
// reach of a random walk).
TEST(StratMomLengths, MinimumLengthAndFirstSignalBar) {
  struct Case {
    const char* id;
    const char* config;
    std::size_t min_bars;
    const char* short_message;
    // Bar index where the first signal can appear, or -1 to skip that search.
    long first_bar;
  };
  // min_bars is not always period + 1: default momentum needs 14 bars for period 14, and
  // cointegration needs the larger of period and betaPeriod (60, 80, 5 in its rows). The first
  // signal bar is not tied to min_bars either: williams_r can signal on bar 1 though it needs 15
  // bars, while default kst needs 39 bars but cannot signal before bar 53. Only ichimoku reports a
  // validation error that names both counts.
  const Case cases[] = {
      {"rsi2", "", 15, "Insufficient data: Insufficient data for RSI2 strategy", 15},
      {"rsi2", R"({"period": 2})", 3, "Insufficient data: Insufficient data for RSI2 strategy", 3},
      {"cci", "", 21, "Insufficient data: Insufficient data for CCI strategy", 20},
      {"cci", R"({"period": 3, "overbought": 50, "oversold": -50})", 4, "Insufficient data: Insufficient data for CCI strategy", 3},
      {"momentum", "", 14, "Insufficient data: Insufficient data for Momentum strategy", -1},
      {"momentum", R"({"period": 3, "overbought": 0, "oversold": 0})", 3, "Insufficient data: Insufficient data for Momentum strategy", 3},
      {"roc", "", 15, "Insufficient data: Insufficient data for ROC strategy", -1},
      {"roc", R"({"period": 2, "overbought": 1, "oversold": 0})", 3, "Insufficient data: Insufficient data for ROC strategy", 2},
      {"williams_r", "", 15, "Insufficient data: Insufficient data for Williams %R strategy", 1},
      {"williams_r", R"({"period": 2})", 3, "Insufficient data: Insufficient data for Williams %R strategy", 1},
      {"stochastic", "", 18, "Insufficient data: Insufficient data for Stochastic strategy", 14},
      {"stochastic", R"({"kPeriod": 2, "dPeriod": 2})", 5, "Insufficient data: Insufficient data for Stochastic strategy", 2},
      {"ultimate_oscillator", "", 29, "Insufficient data: Insufficient data for Ultimate Oscillator strategy", -1},
      {"ultimate_oscillator", R"({"period1": 2, "period2": 3, "period3": 4})", 5, "Insufficient data: Insufficient data for Ultimate Oscillator strategy", 4},
      {"awesome_oscillator", "", 35, "Insufficient data: Insufficient data for Awesome Oscillator strategy", 34},
      {"awesome_oscillator", R"({"fastPeriod": 2, "slowPeriod": 5})", 6, "Insufficient data: Insufficient data for Awesome Oscillator strategy", 5},
      {"kst", "", 39, "Insufficient data: Insufficient data for KST strategy", 53},
      {"kst", R"({"roc4Period": 2, "signalPeriod": 2})", 4, "Insufficient data: Insufficient data for KST strategy", 31},
      {"kst", R"({"roc1Period": 2, "roc2Period": 2, "roc3Period": 2, "roc4Period": 2, "signalPeriod": 2})", 4, "Insufficient data: Insufficient data for KST strategy", 18},
      {"ichimoku", "", 53, "Validation error: Insufficient data for Ichimoku strategy: requires at least 53 points, got ", 52},
      {"ichimoku", R"({"close": 60})", 61, "Validation error: Insufficient data for Ichimoku strategy: requires at least 61 points, got ", -1},
      {"ichimoku", R"({"short": 2, "medium": 2, "long": 2, "close": 10})", 11, "Validation error: Insufficient data for Ichimoku strategy: requires at least 11 points, got ", 10},
      {"cointegration_pair_trading", "", 60, "Insufficient data: Insufficient data for Cointegration strategy", -1},
      {"cointegration_pair_trading", R"({"period": 80, "betaPeriod": 20})", 80, "Insufficient data: Insufficient data for Cointegration strategy", -1},
      {"cointegration_pair_trading", R"({"period": 3, "betaPeriod": 5, "entryThreshold": 0.5})", 5, "Insufficient data: Insufficient data for Cointegration strategy", 6},
      {"correlation_pair_trading", "", 21, "Insufficient data: Insufficient data for Correlation Pair strategy", 20},
      {"correlation_pair_trading", R"({"period": 3, "entryThreshold": 0.5, "exitThreshold": 0.2})", 4, "Insufficient data: Insufficient data for Correlation Pair strategy", 3},
      {"correlation_mean_reversion", "", 21, "Insufficient data: Insufficient data for Correlation Reversion strategy", 20},
      {"correlation_mean_reversion", R"({"period": 3})", 4, "Insufficient data: Insufficient data for Correlation Reversion strategy", 3},
      {"percent_rank_ranking", "", 21, "Insufficient data: Insufficient data for Percent Rank strategy", 21},
      {"percent_rank_ranking", R"({"period": 3, "entryPercentile": 50, "exitPercentile": 50})", 4, "Insufficient data: Insufficient data for Percent Rank strategy", 4},
  };
  // The id and configuration text label every message from this row.
  for (const auto& c : cases) {
    const std::string label = std::string(c.id) + " " + c.config;
    // Empty series and one bar too few fail alike; the fewest accepted run.
    for (std::size_t n : {std::size_t{0}, c.min_bars - 1}) {
      // The market, including the pair's second series, has exactly n bars, so the only fault is
      // the bar count.
      const Market m = random_market(n, 1);
      std::string want = c.short_message;
      // Ichimoku messages end with the bar count received, e.g. default ichimoku at 52 bars gives
      // "requires at least 53 points, got 52".
      if (want.ends_with("got ")) want += std::to_string(n);
      EXPECT_EQ(outcome(c.id, m.input, config_for(c.id, c.config, m.second)), want) << label << " n=" << n;
    }
    // A seed different from the failing runs, at exactly the fewest bars, must succeed and return
    // one signal per bar.
    const Market fewest = random_market(c.min_bars, 2);
    auto ok = run_strategy(c.id, fewest.input, config_for(c.id, c.config, fewest.second));
    ASSERT_TRUE(ok.has_value()) << label << ": " << ok.error();
    EXPECT_EQ(ok->size(), c.min_bars) << label;
    if (c.first_bar < 0) continue;

    const std::size_t first = static_cast<std::size_t>(c.first_bar);
    int hits = 0;
    // 600 seeded markets, each long enough to reach the first bar plus ten more or the minimum,
    // whichever is larger. Default kst gets max(53 + 10, 39) = 63 bars. Every bar before first
    // must be 0 on every market, and at least one market must signal on first itself.
    for (unsigned seed = 0; seed < 600; ++seed) {
      const Market m = random_market(std::max(first + 10, c.min_bars), 100 + seed);
      auto r = run_strategy(c.id, m.input, config_for(c.id, c.config, m.second));
      ASSERT_TRUE(r.has_value()) << label << ": " << r.error();
      // ASSERT stops at the first early signal, naming the bar and the seed that produced it.
      for (std::size_t i = 0; i < first; ++i) ASSERT_EQ((*r)[i], 0) << label << " bar " << i << " seed " << seed;
      // Buys and sells both count, since only a non-zero value is tested.
      hits += (*r)[first] != 0;
    }
    EXPECT_GT(hits, 0) << label << ": no market signals on bar " << first;
  }
}

// Which series must agree, and which failure wins when several apply.
TEST(StratMomLengths, SeriesLengthRules) {
  struct Case {
    const char* id;
    const char* config;
    std::size_t closes;
    // The length of the prefix given for highs or lows; -1 leaves the series absent.
    long highs, lows;  // -1: not given
    const char* outcome;
  };
  // The rows show which failure wins when several apply. cci with 30 closes and only 10 highs
  // reports too little data, not a length mismatch. Stochastic with 17 lows or 17 closes also
  // reports too little data. Awesome_oscillator ignores the closes and checks highs against lows,
  // treating absent lows as a mismatch. Ichimoku with close 4294967295 asks for 4294967296 points,
  // so its minimum is computed past the u32 range without wrapping. A pair strategy with no
  // secondCloses fails on length at 10 closes, but at 0 closes the empty default matches and the
  // data check reports instead.
  const Case cases[] = {
      {"cci", "", 30, 10, -1, "Insufficient data: Insufficient data for CCI strategy"},
      {"cci", "", 29, 30, 30, "Validation error: All price arrays must have the same length"},
      {"cci", "", 30, -1, 29, "Validation error: All price arrays must have the same length"},
      {"williams_r", "", 20, 10, -1, "Insufficient data: Insufficient data for Williams %R strategy"},
      {"williams_r", "", 10, 20, -1, "Validation error: All price arrays must have the same length"},
      {"stochastic", "", 25, 30, 25, "Validation error: All price arrays must have the same length"},
      {"stochastic", "", 30, 30, 17, "Insufficient data: Insufficient data for Stochastic strategy"},
      {"stochastic", "", 17, 30, 30, "Insufficient data: Insufficient data for Stochastic strategy"},
      {"ultimate_oscillator", "", 40, 20, -1, "Insufficient data: Insufficient data for Ultimate Oscillator strategy"},
      {"ultimate_oscillator", "", 30, 40, 40, "Validation error: All price arrays must have the same length"},
      {"awesome_oscillator", "", 50, 30, 40, "Insufficient data: Insufficient data for Awesome Oscillator strategy"},
      {"awesome_oscillator", "", 50, 40, 39, "Validation error: Highs and lows arrays must have the same length"},
      {"awesome_oscillator", "", 50, 40, -1, "Validation error: Highs and lows arrays must have the same length"},
      {"awesome_oscillator", "", 50, 40, 40, "<ok>"},
      {"ichimoku", "", 10, 11, -1, "Validation error: All input arrays must have equal length"},
      {"ichimoku", "", 60, -1, 59, "Validation error: All input arrays must have equal length"},
      {"ichimoku", "", 60, -1, -1, "<ok>"},
      {"ichimoku", R"({"close": 4294967295})", 60, -1, -1, "Validation error: Insufficient data for Ichimoku strategy: requires at least 4294967296 points, got 60"},
      // Strategies on the closes alone ignore the other series.
      {"rsi2", "", 20, 3, 4, "<ok>"},
      {"momentum", "", 20, 3, 4, "<ok>"},
      {"roc", "", 20, 3, 4, "<ok>"},
      {"kst", "", 40, 3, 4, "<ok>"},
      {"percent_rank_ranking", "", 25, 3, 4, "<ok>"},
      {"cointegration_pair_trading", "", 10, -1, -1, "Validation error: secondCloses must have the same length as closes"},
      {"cointegration_pair_trading", R"({"secondCloses": [1, 2]})", 10, -1, -1, "Validation error: secondCloses must have the same length as closes"},
      {"cointegration_pair_trading", "", 0, -1, -1, "Insufficient data: Insufficient data for Cointegration strategy"},
      {"correlation_pair_trading", "{}", 10, -1, -1, "Validation error: secondCloses must have the same length as closes"},
      {"correlation_pair_trading", "", 0, -1, -1, "Insufficient data: Insufficient data for Correlation Pair strategy"},
      {"correlation_mean_reversion", "", 10, -1, -1, "Validation error: secondCloses must have the same length as closes"},
      {"correlation_mean_reversion", "", 0, -1, -1, "Insufficient data: Insufficient data for Correlation Reversion strategy"},
  };
  // One 60-bar market; each row takes prefixes of it, so no count in the table may exceed 60.
  const Market m = random_market(60, 3);
  // Returns no series for a negative count, else the first n values of s.
  auto prefix = [](std::span<const double> s, long n) {
    return n < 0 ? std::optional<Series>() : Series(s.begin(), s.begin() + n);
  };
  for (const auto& c : cases) {
    // Closes are never -1 in the table, so dereferencing that optional is always valid.
    const HeldInput in = bars(*prefix(m.input.closes, static_cast<long>(c.closes)), prefix(*m.input.highs, c.highs),
                                  prefix(*m.input.lows, c.lows));
    // cfg, not config_for, so pair rows carry only the secondCloses written in their own text.
    EXPECT_EQ(outcome(c.id, in, cfg(c.config)), c.outcome)
        << c.id << " closes " << c.closes << " highs " << c.highs << " lows " << c.lows;
  }
  // The awesome oscillator counts its bars on the highs.
  auto ao = run_strategy("awesome_oscillator", bars(Series(50, 1.0), Series(40, 2.0), Series(40, 1.0)), std::nullopt);
  ASSERT_TRUE(ao.has_value());
  EXPECT_EQ(ao->size(), 40u);
}

TEST(StratMomSignals, BuysAndSellsOnHandBuiltSeries) {
  struct Case {
    const char* id;
    const char* config;
    Series closes;
    std::optional<Series> highs, lows;
    Signals want;
  };
  // Constant highs of 11 and lows of 9 for the eight-bar ultimate oscillator row.
  const Series h11(8, 11.0), l9(8, 9.0);
  // Flat, then a steady rise: KST leaves 0 at bar 20 and, once its windows
  // are full of ever smaller rates of change, turns down at bar 35.
  Series kst_closes(45, 100.0);
  // Bars 0 to 19 stay at 100, then the close rises by 2 each bar, starting at 102 on bar 20.
  for (std::size_t i = 20; i < kst_closes.size(); ++i) kst_closes[i] = 100.0 + 2.0 * static_cast<double>(i - 19);
  Signals kst_want(45, 0);
  kst_want[20] = 1;
  // Bar 35 falls 15 bars after the rise begins, the point the comment above gives for KST turning
  // down.
  kst_want[35] = -1;
  // 60 bars at 100, then a drop to 50 that holds until bar 89.
  Series ichimoku_closes(90, 100.0);
  std::fill(ichimoku_closes.begin() + 60, ichimoku_closes.end(), 50.0);
  Signals ichimoku_want(90, 0);
  ichimoku_want[77] = -1;  // the cloud's bottom is 0.0 until span B starts at bar 77
  // Each row gives the expected signal per bar: 1 is a buy, -1 a sell, 0 none. In the rsi2 row,
  // RSI goes from 0 to 50 on bar 3, crossing above oversold 30 for a buy. It reaches 75 on bar 4
  // and falls to 37.5 on bar 5, crossing below overbought 70 for a sell. In the zero-base roc row,
  // bar 3 divides 5 by 0, and the +infinity crosses above -10 from bar 2's -20 for a buy. The
  // flat-second-series row buys on every bar from 3 on, so that strategy signals on the level of
  // r, not only on a crossing.
  const Case cases[] = {
      // RSI(2): 0 at bar 2, then 50, 75, 37.5, 18.75.
      {"rsi2", R"({"period": 2})", {10, 9, 8, 9, 10, 9, 8}, {}, {}, {0, 0, 0, 1, 0, -1, 0}},
      // CCI(2) of the closes is 0 or +-66.7.
      {"cci", R"({"period": 2, "overbought": 50, "oversold": -50})", {10, 10, 9, 9, 10}, {}, {}, {0, 0, 1, 0, -1}},
      // Momentum(3): NaN, NaN, 35, 40, -15, 60, 110.
      {"momentum", R"({"period": 3})", {100, 100, 135, 140, 120, 200, 230}, {}, {}, {0, 0, 0, 0, 1, 0, -1}},
      // ROC(2): 0, 0, -12, -8, 12, 8.
      {"roc", R"({"period": 2})", {100, 100, 88, 92, 98.56, 99.36}, {}, {}, {0, 0, 0, 1, 0, -1}},
      // A zero base gives +infinity: a rise from -20 through -10.
      {"roc", R"({"period": 2})", {1, 0, 0.8, 5}, {}, {}, {0, 0, 0, 1}},
      // %R against highs 11 and lows 9: -50, -90, -70, -10, -30.
      {"williams_r", R"({"period": 2})", {10, 9.2, 9.6, 10.8, 10.4}, Series(5, 11.0), Series(5, 9.0), {0, 0, 1, 0, -1}},
      // %K: NaN, 10, 30, 90, 70.
      {"stochastic", R"({"kPeriod": 2, "dPeriod": 2})", {10, 9.2, 9.6, 10.8, 10.4}, Series(5, 11.0), Series(5, 9.0), {0, 0, 1, 0, -1}},
      // Closes at the low or the high: UO 0, 41.7, 83.3, 96.4, 58.3 from bar 3.
      {"ultimate_oscillator", R"({"period1": 2, "period2": 3, "period3": 4})", {9, 9, 9, 9, 11, 11, 11, 9}, h11, l9, {0, 0, 0, 0, 1, 0, 0, -1}},
      // AO(2, 5) of the closes: 0, -0.3, 0, 1.1 from bar 4.
      {"awesome_oscillator", R"({"fastPeriod": 2, "slowPeriod": 5})", {10, 10, 10, 10, 10, 9, 11, 12}, {}, {}, {0, 0, 0, 0, 0, -1, 0, 1}},
      {"kst", R"({"roc1Period": 2, "roc2Period": 2, "roc3Period": 2, "roc4Period": 2, "signalPeriod": 2})", kst_closes, {}, {}, kst_want},
      // Spans of two-bar midpoints: the close rises through the top at 6 and falls through the bottom at 7.
      {"ichimoku", R"({"short": 2, "medium": 2, "long": 3, "close": 1})", {10, 10, 10, 10, 10, 10, 14, 8, 8}, {}, {}, {0, 0, 0, 0, 0, 0, 1, -1, 0}},
      {"ichimoku", "", ichimoku_closes, {}, {}, ichimoku_want},
      // z: NaN x3, -1.15, 1.07, -0.98, 0.91, -0.11, -1.08, 1.07.
      {"cointegration_pair_trading", R"({"period": 3, "betaPeriod": 2, "entryThreshold": 1.0, "secondCloses": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]})",
       {10, 10, 10, 11, 10, 12, 10, 10, 13, 9}, {}, {}, {0, 0, 0, 0, -1, 0, 0, 0, 1, -1}},
      // r(3): NaN, NaN, 1, 0.87, -0.87, -0.98, 0.5, 1.
      {"correlation_pair_trading", R"({"period": 3, "secondCloses": [1, 2, 3, 3, 1, 0, 2, 4]})", {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, {0, 0, 0, 0, -1, 0, 0, 1}},
      {"correlation_mean_reversion", R"({"period": 3, "secondCloses": [1, 2, 3, 3, 1, 0, 2, 4]})", {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, {0, 0, 0, -1, 1, 1, -1, -1}},
      // A flat second series has r = 0.0: below the default threshold on every bar after the warm-up.
      {"correlation_mean_reversion", R"({"period": 3, "secondCloses": [1, 1, 1, 1, 1]})", {1, 3, 2, 5, 4}, {}, {}, {0, 0, 0, 1, 1}},
      // Ranks: 100 at bar 3, then 0, then 66.7.
      {"percent_rank_ranking", R"({"period": 3, "entryPercentile": 50, "exitPercentile": 50})", {10, 11, 12, 13, 9, 12}, {}, {}, {0, 0, 0, 0, -1, 1}},
  };
  // bars copies the row's series into a temporary input that lives until run_strategy returns.
  for (const auto& c : cases) {
    auto r = run_strategy(c.id, bars(c.closes, c.highs, c.lows), cfg(c.config));
    ASSERT_TRUE(r.has_value()) << c.id << " " << c.config << ": " << r.error();
    // The whole vector must match, so an extra signal anywhere fails the row.
    EXPECT_EQ(*r, c.want) << c.id << " " << c.config;
  }
}

// Series the crossings can never fire on.
TEST(StratMomSignals, QuietMarketsGiveNoSignal) {
  // An 80-bar straight rise from 100 to 179, and an 80-bar flat line at 100.
  Series rising(80), flat(80, 100.0);
  for (std::size_t i = 0; i < rising.size(); ++i) rising[i] = 100.0 + static_cast<double>(i);
  // Every pairing is run on defaults and expected to give 0 on all 80 bars.
  const std::pair<const char*, const Series*> cases[] = {
      {"rsi2", &rising},          {"cci", &flat},
      {"percent_rank_ranking", &rising}, {"percent_rank_ranking", &flat},
      {"stochastic", &flat},      {"ultimate_oscillator", &flat},
      {"awesome_oscillator", &flat}, {"kst", &flat},
  };
  for (const auto& [id, closes] : cases) {
    // No configuration, so each strategy runs on its own defaults and the closes alone.
    auto r = run_strategy(id, bars(*closes), std::nullopt);
    ASSERT_TRUE(r.has_value()) << id << ": " << r.error();
    EXPECT_EQ(*r, Signals(closes->size(), 0)) << id;
  }
  // A second series equal to the closes: a spread of exactly 0 has no z-score.
  auto z = run_strategy("cointegration_pair_trading", bars(rising),
                        cfg(R"({"secondCloses": )" + json_numbers(rising) + "}"));
  // The second series equals the closes, so the run itself must succeed before its signals are
  // compared.
  ASSERT_TRUE(z.has_value());
  EXPECT_EQ(*z, Signals(rising.size(), 0));
}

}  // namespace
}  // namespace velmoric::strategies
