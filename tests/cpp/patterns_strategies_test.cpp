// The chart-pattern strategies through the runner: their records, the
// shared reading and short-input rules as tables across the family, the
// detector wiring, and hand-built formations for the scans of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "indicators/patterns/break_of_structure.hpp"
#include "indicators/patterns/candlesticks.hpp"
#include "indicators/patterns/converging.hpp"
#include "indicators/patterns/curved.hpp"
#include "indicators/patterns/phases.hpp"
#include "indicators/patterns/tops_bottoms.hpp"
#include "strategies/registry/registration.hpp"
#include "strategies/registry/runner.hpp"
#include "pattern_fixtures.hpp"
#include "strategy_test_support.hpp"

namespace velmoric::strategies {
namespace {

using Series = std::vector<double>;
using indicators::In;
namespace ip = indicators::patterns;

using test_support::cfg;
using test_support::HeldInput;

// Four parallel bar series, one entry per bar. size() counts the closes, so the bar count stays
// right when another series is shortened to make the lengths disagree.
struct Ohlc {
  Series opens, highs, lows, closes;
  std::size_t size() const { return closes.size(); }
};

// Fills a HeldInput from the bars through hold, pointing each of the input's series at what hold
// returns. reserve(4) gives held room for all four series before the first hold, so adding the
// later ones does not reallocate it. With with_opens false the opens stay unset, which is how the
// length tests make the closes stand in for the opens.
HeldInput input_of(const Ohlc& b, bool with_opens = true) {
  HeldInput in;
  in.held.reserve(4);
  in.closes = in.hold(b.closes);
  in.highs = in.hold(b.highs);
  in.lows = in.hold(b.lows);
  if (with_opens) in.opens = in.hold(b.opens);
  return in;
}

// Builds n reproducible bars from a seeded 64-bit Mersenne twister, so the same (n, seed) always
// gives the same market and expected marks can be computed on it; n = 0 gives four empty series.
Ohlc random_walk(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> step(0.0, 1.0), gap(0.0, 0.3);
  std::uniform_real_distribution<double> wick(0.05, 1.5);
  Ohlc b;
  double price = 100.0;
  for (std::size_t i = 0; i < n; ++i) {
    // The walk takes unit normal steps and fabs reflects it at zero, so price never goes negative;
    // the close sits 20 above it, so every close is at least 20.
    price = std::fabs(price + step(rng));
    const double c = price + 20;
    b.closes.push_back(c);
    // Opens differ from the close by a normal gap of deviation 0.3, and the wicks reach 0.05 to
    // 1.5 past the larger and smaller of open and close, so each bar keeps low < min(open, close)
    // and high > max(open, close). Example: close 120, open 120.2 and wicks 0.4 and 1.0 give high
    // 120.6 and low 119.
    b.opens.push_back(c + gap(rng));
    b.highs.push_back(std::max(c, b.opens.back()) + wick(rng));
    b.lows.push_back(std::min(c, b.opens.back()) - wick(rng));
  }
  return b;
}

// The shared runner outcome, configured from text.
std::string outcome_of(std::string_view id, const StrategyInput& in, std::string_view config = "") {
  // Returns test_support::outcome's text for the run, which callers compare either to "<ok>" for a
  // run that succeeds or to the full error message, prefix included.
  return test_support::outcome(id, in, cfg(config));
}

// The marked bars of a run, as bar -> signal.
std::map<std::size_t, int> marks(std::string_view id, const StrategyInput& in, std::string_view config = "") {
  // A failed run is reported through EXPECT_TRUE and yields an empty map, so a comparison against
  // expected marks still fails instead of dereferencing an error.
  auto r = run_strategy(id, in, cfg(config));
  EXPECT_TRUE(r.has_value()) << id << " " << config << ": " << (r ? "" : r.error());
  std::map<std::size_t, int> out;
  if (!r) return out;
  // One signal per bar: the length reference is the highs when the input has them and otherwise
  // the closes, as in the closes-only input of the empty-window test.
  EXPECT_EQ(r->size(), in.highs ? in.highs->size() : in.closes.size()) << id;
  // Only nonzero signals are kept, so an empty map means the run marked no bar at all.
  for (std::size_t i = 0; i < r->size(); ++i)
    if ((*r)[i] != 0) out[i] = (*r)[i];
  return out;
}

// Walks the whole registration list and keeps a pointer to the record with the id, or nullptr when
// none has it; were several to share an id, the last one walked would win.
const StrategyRegistration* registered(std::string_view id) {
  const StrategyRegistration* found = nullptr;
  strategy_registration_list().walk([&](const StrategyRegistration& r) {
    if (r.id == id) found = &r;
  });
  return found;
}

// The eighteen pattern ids, checked one by one against their records and, as a count, against the
// category.
const char* const kIds[] = {
    "break_of_structure",         "broadening_breakout",         "bump_and_run_reversal",
    "candlestick_reversal",       "channels_breakout",           "cup_and_handle_breakout",
    "diamond_reversal",           "double_top_bottom_reversal",  "elliott_wave_pattern",
    "flags_pennants_continuation", "head_and_shoulders_reversal", "island_reversal",
    "power_of_three",             "rectangle_breakout",          "rounding_reversal",
    "triangle_breakout",          "triple_top_bottom_reversal",  "wedge_breakout"};

// The category walk counts every record filed under "patterns", so a new pattern strategy changes
// the count of 18 even when it is missing from kIds.
TEST(PatternStrategyRecords, EighteenInTheirCategory) {
  std::vector<std::string_view> ids;
  strategy_registration_list().walk([&](const StrategyRegistration& r) {
    if (r.category == "patterns") ids.push_back(r.id);
  });
  EXPECT_EQ(ids.size(), 18u);
  for (const char* id : kIds) {
    const StrategyRegistration* r = registered(id);
    ASSERT_NE(r, nullptr) << id;
    EXPECT_EQ(r->category, "patterns");
    EXPECT_EQ(r->kind, "signal");
    // The timeframes are copied into string views so the comparison is by text, whatever their
    // stored element type.
    const std::vector<std::string_view> frames(r->default_timeframes.begin(), r->default_timeframes.end());
    // elliott_wave_pattern is the only id with the frames 1h, 4h, 1d; every other id uses 15m, 1h,
    // 4h.
    EXPECT_EQ(frames, (std::string_view(id) == "elliott_wave_pattern"
                           ? std::vector<std::string_view>{"1h", "4h", "1d"}
                           : std::vector<std::string_view>{"15m", "1h", "4h"}))
        << id;
    // Comparing the addresses of two calls holds only when config_schema yields the same stored
    // object each time rather than building the text anew.
    EXPECT_EQ(&r->config_schema(), &r->config_schema()) << id;
    // Every schema closes its properties with additionalProperties false, the rule behind the
    // unknown-field messages checked in the reader test.
    EXPECT_TRUE(r->config_schema().ends_with(R"(},"additionalProperties":false})")) << id;
  }
}

// The notations the bounds texts keep (integers, floats), the null
// defaults of the candle fields, and the schema texts that carry their own
// descriptions.
TEST(PatternStrategyRecords, DefaultsAndSchemaTexts) {
  // The defaults are compared as whole JSON texts, so key order, null entries and the spelling of
  // each number all count: break_of_structure writes its bounds as 10.0 and 1.0 while
  // cup_and_handle_breakout writes 50 and 10.
  const std::pair<const char*, const char*> defaults[] = {
      {"break_of_structure",
       R"({"optimization_bounds":[{"max":10.0,"min":1.0,"param_name":"lookaround","step":1.0},{"max":10.0,"min":2.0,"param_name":"trendlinePoints","step":1.0}],"params":{"lookaround":2,"mode":"horizontal","trendlinePoints":3}})"},
      {"cup_and_handle_breakout",
       R"({"optimization_bounds":[{"max":0.3,"min":0.05,"param_name":"cupDepth","step":0.01},{"max":0.5,"min":0.1,"param_name":"handleRetracement","step":0.05},{"max":50,"min":10,"param_name":"minDuration","step":5}],"params":{"cupDepth":0.15,"handleRetracement":0.3,"minDuration":20}})"},
      {"power_of_three",
       R"({"optimization_bounds":[{"max":60.0,"min":10.0,"param_name":"accumulationPeriod","step":5.0},{"max":0.05,"min":0.005,"param_name":"accumulationThreshold","step":0.005},{"max":0.02,"min":0.001,"param_name":"manipulationThreshold","step":0.001}],"params":{"accumulationPeriod":20,"accumulationThreshold":0.015,"manipulationBars":5,"manipulationThreshold":0.005}})"},
      {"candlestick_reversal",
       R"({"optimization_bounds":[{"max":0.5,"min":0.0,"param_name":"bodyRatio","step":0.05},{"max":4.0,"min":1.0,"param_name":"shadowMultiplier","step":0.5},{"max":10,"min":2,"param_name":"trendBars","step":1},{"max":0.9,"min":0.1,"param_name":"minBodyRatio","step":0.1},{"max":0.01,"min":0.0,"param_name":"shadowTolerance","step":0.0005}],"params":{"bodyRatio":null,"minBodyRatio":null,"pattern":"hammer","shadowMultiplier":null,"shadowTolerance":null,"trendBars":null}})"},
      {"rectangle_breakout",
       R"({"optimization_bounds":[{"max":6,"min":2,"param_name":"minPoints","step":1},{"max":0.005,"min":0.0,"param_name":"slopeTolerance","step":0.0001},{"max":0.05,"min":0.0,"param_name":"minSpread","step":0.005},{"max":240,"min":60,"param_name":"lookback","step":20},{"max":50,"min":10,"param_name":"trendBars","step":5},{"max":0.1,"min":0.01,"param_name":"minTrend","step":0.01}],"params":{"lookback":120,"minPoints":3,"minSpread":0.01,"minTrend":0.03,"slopeTolerance":0.0002,"trendBars":30}})"},
  };
  // json::to_text of each record's defaults must equal its text character for character.
  for (const auto& [id, text] : defaults) EXPECT_EQ(json::to_text(registered(id)->defaults()), text) << id;

  // The draft-07 prefix every full schema text starts with; the three expected schemas after it
  // differ in title, description and properties.
  const std::string head = R"({"$schema":"http://json-schema.org/draft-07/schema#",)";
  EXPECT_EQ(registered("break_of_structure")->config_schema(),
            head + R"("title":"BreakOfStructureConfig","description":"Break of Structure Strategy configuration","type":"object","properties":{"lookaround":{"type":["integer","null"],"format":"uint32","minimum":0.0},"mode":{"description":"\"horizontal\" | \"trendline\" | \"either\"","type":["string","null"]},"trendlinePoints":{"type":["integer","null"],"format":"uint32","minimum":0.0}},"additionalProperties":false})");
  EXPECT_EQ(registered("candlestick_reversal")->config_schema(),
            head + R"("title":"CandlestickConfig","description":"Candlestick Reversal Strategy configuration\n\n`pattern` selects which candlestick pattern to detect (e.g. `\"hammer\"`, `\"shooting_star\"`, `\"three_white_soldiers\"`, ...). `None`-valued numeric fields fall through to each detector's own per-pattern defaults.","type":"object","properties":{"bodyRatio":{"type":["number","null"],"format":"double"},"minBodyRatio":{"type":["number","null"],"format":"double"},"pattern":{"type":["string","null"]},"shadowMultiplier":{"type":["number","null"],"format":"double"},"shadowTolerance":{"type":["number","null"],"format":"double"},"trendBars":{"type":["integer","null"],"format":"uint32","minimum":0.0}},"additionalProperties":false})");
  EXPECT_EQ(registered("island_reversal")->config_schema(),
            head + R"("title":"IslandReversalConfig","description":"Island Reversal Strategy configuration","type":"object","properties":{"maxIslandBars":{"type":["integer","null"],"format":"uint32","minimum":0.0},"minIslandBars":{"type":["integer","null"],"format":"uint32","minimum":0.0}},"additionalProperties":false})");
}

// Every count down to 0 on inputs down to 0 bars: one signal per bar, never a
// read outside the series.
TEST(PatternStrategyLengths, SmallCountsOnSmallInputs) {
  // For each strategy, the config keys that hold counts. elliott_wave_pattern is absent because it
  // rejects counts outside its ranges, as the validation test shows.
  const std::pair<const char*, std::vector<const char*>> counts[] = {
      {"break_of_structure", {"lookaround", "trendlinePoints"}},
      {"broadening_breakout", {"minPoints", "lookback"}},
      {"bump_and_run_reversal", {"leadInBars", "lookback"}},
      {"candlestick_reversal", {"trendBars"}},
      {"channels_breakout", {"minPoints", "lookback"}},
      {"cup_and_handle_breakout", {"minDuration"}},
      {"diamond_reversal", {"minPoints", "lookback"}},
      {"double_top_bottom_reversal", {"minDistance", "lookaround"}},
      {"flags_pennants_continuation", {"poleLength", "consolidationBars", "additionalBuffer"}},
      {"head_and_shoulders_reversal", {"minDistance", "minDataLength"}},
      {"island_reversal", {"minIslandBars", "maxIslandBars"}},
      {"power_of_three", {"accumulationPeriod", "manipulationBars"}},
      {"rectangle_breakout", {"minPoints", "lookback", "trendBars"}},
      {"rounding_reversal", {"lookback"}},
      {"triangle_breakout", {"minPoints", "minDataLength"}},
      {"triple_top_bottom_reversal", {"minSeparation", "lookaround"}},
      {"wedge_breakout", {"minPoints", "minDataLength", "lookback"}},
  };
  for (const auto& [id, keys] : counts) {
    // Bar counts from empty up to 13 bars; the seed equals n, so each length gets its own market.
    for (std::size_t n : {0u, 1u, 2u, 3u, 5u, 8u, 13u}) {
      const Ohlc walk = random_walk(n, static_cast<unsigned>(n));
      const HeldInput in = input_of(walk);
      // Each key k gets (value + k) % 4, so over the four passes every key takes each of 0..3 and
      // neighbouring keys differ. With keys lookaround and trendlinePoints, value 3 writes
      // {"lookaround": 3, "trendlinePoints": 0}.
      for (unsigned value = 0; value < 4; ++value) {
        std::string config = "{";
        for (std::size_t k = 0; k < keys.size(); ++k)
          config += (k ? ", \"" : "\"") + std::string(keys[k]) + "\": " + std::to_string((value + k) % 4);
        config += "}";
        auto r = run_strategy(id, in, cfg(config));
        // Every combination must be accepted and give exactly n signals, including n = 0 with a
        // count of 0; the first failure stops the test.
        ASSERT_TRUE(r.has_value()) << id << " " << config << ": " << r.error();
        EXPECT_EQ(r->size(), n) << id << " " << config;
      }
    }
  }
}

// The array form, nulls and integers for floats read as the defaults do.
TEST(PatternStrategyConfig, EquivalentConfigurationsGiveTheSameSignals) {
  // A base configuration and variants that must each give exactly the marks of the base on the
  // same market.
  struct Case {
    const char* id;
    const char* base;
    std::vector<const char*> variants;
  };
  // The variants cover the array form in declaration order, nulls read as defaults, mode text in
  // any letter case, the unknown mode "diagonal" giving the marks of the default horizontal,
  // fields the chosen pattern does not use, and an integer where a float is expected.
  const Case cases[] = {
      {"break_of_structure", "", {"{}", R"([2, "horizontal", 3])", R"({"mode": null})", R"({"mode": "diagonal"})"}},
      {"break_of_structure", R"({"mode": "trendline"})", {R"({"mode": "TRENDLINE"})", R"([null, "Trendline", null])"}},
      {"broadening_breakout", "", {"[3, 0.0005, 120]", "[null, null, null]"}},
      {"bump_and_run_reversal", "", {"[20, 0.001, 0.03, 80]"}},
      {"candlestick_reversal", "", {R"({"pattern": null})", R"(["hammer", null, null, null, null, null])",
                                    R"({"pattern": "hammer", "shadowTolerance": 0.5, "minBodyRatio": 0.9})"}},
      {"candlestick_reversal", R"({"pattern": "hammer", "bodyRatio": 0.3, "shadowMultiplier": 2.0, "trendBars": 5})", {""}},
      {"channels_breakout", "", {"[3, 0.0005, 0.5, 120]"}},
      {"cup_and_handle_breakout", "", {"[0.15, 0.3, 20]"}},
      {"diamond_reversal", "", {"[2, 0.0005, 0, 150]"}},
      {"double_top_bottom_reversal", "", {"[10, 0.03, 2]"}},
      {"elliott_wave_pattern", "", {"[0.618, 0.382, 1.618, 5, 2, 0.1]"}},
      {"flags_pennants_continuation", "", {"[10, 10, 0.02, 5]"}},
      {"head_and_shoulders_reversal", "", {"[5, 0.02, 0.005, 15]"}},
      {"island_reversal", "", {"[2, 15]", R"({"maxIslandBars": null})"}},
      {"power_of_three", "", {"[20, 0.015, 0.005, 5]"}},
      {"rectangle_breakout", "", {"[3, 0.0002, 0.01, 120, 30, 0.03]"}},
      {"rounding_reversal", "", {"[0.01, 120]"}},
      {"triangle_breakout", "", {"[4, 0.01, 20, 0.001]"}},
      {"triangle_breakout", R"({"slopeTolerance": 0.0})", {R"({"slopeTolerance": 0})"}},
      {"triple_top_bottom_reversal", "", {"[0.03, 8, 2]"}},
      {"wedge_breakout", "", {"[4, 0.0001, 20, 120]"}},
  };
  // One 1500-bar walk serves every case, so the marks differ only through the configurations.
  const Ohlc walk = random_walk(1500, 21);
  const HeldInput in = input_of(walk);
  for (const auto& c : cases) {
    // The base run's marks are the reference; a failed base run records its failure in marks and
    // leaves an empty map.
    const auto base = marks(c.id, in, c.base);
    for (const char* variant : c.variants) EXPECT_EQ(marks(c.id, in, variant), base) << c.id << " " << variant;
  }
}

// A strategy id, a config text and the exact message its run must return. The Elliott validation
// test leaves the id empty and names the strategy at the call.
struct ErrorCase {
  const char* id;
  const char* config;
  const char* message;
};

// The reader comes first: one bar, and series that disagree in length, are
// enough to show each record's messages. The unknown-field message lists the
// fields in their declaration order, which is also the order of the array form.
TEST(PatternStrategyConfig, ReaderMessagesComeFirst) {
  // Unknown fields list every field, or "expected `a` or `b`" when there are two. An array that is
  // too short says "with N elements", one that is too long "expected fewer elements in array".
  // Integer fields reject floats and negatives, and string fields reject numbers.
  const ErrorCase cases[] = {
      {"break_of_structure", R"({"lookAround": 2})", "Config error: Invalid config for BreakOfStructureConfig: unknown field `lookAround`, expected one of `lookaround`, `mode`, `trendlinePoints`"},
      {"break_of_structure", R"([3, "either"])", "Config error: Invalid config for BreakOfStructureConfig: invalid length 2, expected struct BreakOfStructureConfig with 3 elements"},
      {"break_of_structure", R"({"mode": 1})", "Config error: Invalid config for BreakOfStructureConfig: invalid type: integer `1`, expected a string"},
      {"broadening_breakout", R"({"points": 3})", "Config error: Invalid config for BroadeningConfig: unknown field `points`, expected one of `minPoints`, `tolerance`, `lookback`"},
      {"broadening_breakout", "[3, 0.1, 120, 1]", "Config error: Invalid config for BroadeningConfig: invalid length 4, expected fewer elements in array"},
      {"bump_and_run_reversal", R"({"leadIn": 3})", "Config error: Invalid config for BumpAndRunConfig: unknown field `leadIn`, expected one of `leadInBars`, `minSlope`, `bumpThreshold`, `lookback`"},
      {"bump_and_run_reversal", R"({"lookback": -1})", "Config error: Invalid config for BumpAndRunConfig: invalid value: integer `-1`, expected u32"},
      {"candlestick_reversal", R"({"name": "hammer"})", "Config error: Invalid config for CandlestickConfig: unknown field `name`, expected one of `pattern`, `bodyRatio`, `shadowMultiplier`, `trendBars`, `minBodyRatio`, `shadowTolerance`"},
      {"candlestick_reversal", R"({"trendBars": 5.0})", "Config error: Invalid config for CandlestickConfig: invalid type: floating point `5.0`, expected u32"},
      {"channels_breakout", R"({"slope": 1})", "Config error: Invalid config for ChannelsConfig: unknown field `slope`, expected one of `minPoints`, `minSlope`, `parallelismTolerance`, `lookback`"},
      {"cup_and_handle_breakout", "[0.1, 0.2]", "Config error: Invalid config for CupAndHandleConfig: invalid length 2, expected struct CupAndHandleConfig with 3 elements"},
      {"cup_and_handle_breakout", R"({"minDuration": 14.5})", "Config error: Invalid config for CupAndHandleConfig: invalid type: floating point `14.5`, expected u32"},
      {"diamond_reversal", R"({"points": 2})", "Config error: Invalid config for DiamondConfig: unknown field `points`, expected one of `minPoints`, `tolerance`, `breakoutThreshold`, `lookback`"},
      {"double_top_bottom_reversal", R"({"minSeparation": 10})", "Config error: Invalid config for DoubleTopBottomConfig: unknown field `minSeparation`, expected one of `minDistance`, `tolerance`, `lookaround`"},
      {"elliott_wave_pattern", R"({"wave2": 0.5})", "Config error: Invalid config for ElliottWaveConfig: unknown field `wave2`, expected one of `wave2Retracement`, `wave4Retracement`, `wave3MinExtension`, `minWaveSeparation`, `lookaround`, `retracementTolerance`"},
      {"elliott_wave_pattern", R"("x")", "Config error: Invalid config for ElliottWaveConfig: invalid type: string \"x\", expected struct ElliottWaveConfig"},
      {"flags_pennants_continuation", R"({"pole": 1})", "Config error: Invalid config for FlagsPennantsConfig: unknown field `pole`, expected one of `poleLength`, `consolidationBars`, `breakoutThreshold`, `additionalBuffer`"},
      {"head_and_shoulders_reversal", R"({"minDist": 1})", "Config error: Invalid config for HeadAndShouldersConfig: unknown field `minDist`, expected one of `minDistance`, `tolerance`, `deviation`, `minDataLength`"},
      {"island_reversal", R"({"bars": 1})", "Config error: Invalid config for IslandReversalConfig: unknown field `bars`, expected `minIslandBars` or `maxIslandBars`"},
      {"island_reversal", "[1]", "Config error: Invalid config for IslandReversalConfig: invalid length 1, expected struct IslandReversalConfig with 2 elements"},
      {"power_of_three", R"({"period": 1})", "Config error: Invalid config for PowerOfThreeConfig: unknown field `period`, expected one of `accumulationPeriod`, `accumulationThreshold`, `manipulationThreshold`, `manipulationBars`"},
      {"rectangle_breakout", R"({"trend": 1})", "Config error: Invalid config for RectangleConfig: unknown field `trend`, expected one of `minPoints`, `slopeTolerance`, `minSpread`, `lookback`, `trendBars`, `minTrend`"},
      {"rounding_reversal", R"({"curvature": 1})", "Config error: Invalid config for RoundingConfig: unknown field `curvature`, expected `curvatureTolerance` or `lookback`"},
      {"rounding_reversal", "true", "Config error: Invalid config for RoundingConfig: invalid type: boolean `true`, expected struct RoundingConfig"},
      {"triangle_breakout", R"({"points": 1})", "Config error: Invalid config for TriangleConfig: unknown field `points`, expected one of `minPoints`, `slopeTolerance`, `minDataLength`, `angleTolerance`"},
      {"triple_top_bottom_reversal", R"({"minDistance": 1})", "Config error: Invalid config for TripleTopBottomConfig: unknown field `minDistance`, expected one of `tolerance`, `minSeparation`, `lookaround`"},
      {"wedge_breakout", R"({"minPoints": "4"})", "Config error: Invalid config for WedgeConfig: invalid type: string \"4\", expected u32"},
      // Unused fields keep their type test.
      {"candlestick_reversal", R"({"shadowTolerance": "x"})", "Config error: Invalid config for CandlestickConfig: invalid type: string \"x\", expected f64"},
      // The pattern name is checked before any series, exactly as written.
      {"candlestick_reversal", R"({"pattern": "Hammer"})", "Config error: Unknown candlestick pattern 'Hammer'. Valid patterns: hammer, inverted_hammer, hanging_man, shooting_star, spinning_top, long_legged_doji, dragonfly_doji, gravestone_doji, bullish_harami, bearish_harami, piercing_line, dark_cloud_cover, tweezer_bottom, tweezer_top, three_white_soldiers, three_black_crows, three_inside_up, three_inside_down, three_outside_up, three_outside_down, abandoned_baby"},
      {"candlestick_reversal", R"({"pattern": " hammer"})", "Config error: Unknown candlestick pattern ' hammer'. Valid patterns: hammer, inverted_hammer, hanging_man, shooting_star, spinning_top, long_legged_doji, dragonfly_doji, gravestone_doji, bullish_harami, bearish_harami, piercing_line, dark_cloud_cover, tweezer_bottom, tweezer_top, three_white_soldiers, three_black_crows, three_inside_up, three_inside_down, three_outside_up, three_outside_down, abandoned_baby"},
      {"candlestick_reversal", R"({"pattern": ""})", "Config error: Unknown candlestick pattern ''. Valid patterns: hammer, inverted_hammer, hanging_man, shooting_star, spinning_top, long_legged_doji, dragonfly_doji, gravestone_doji, bullish_harami, bearish_harami, piercing_line, dark_cloud_cover, tweezer_bottom, tweezer_top, three_white_soldiers, three_black_crows, three_inside_up, three_inside_down, three_outside_up, three_outside_down, abandoned_baby"},
  };
  // Opens, highs and closes hold one bar while the lows hold none, so any run that got past the
  // reader would fail on lengths; every expected message being a reader message shows the config
  // is read first.
  Ohlc one{{1.0}, {2.0}, {}, {1.0}};
  const HeldInput uneven = input_of(one);
  // The full text is compared, including the "Config error: Invalid config for" prefix and the
  // record's type name.
  for (const auto& c : cases) EXPECT_EQ(outcome_of(c.id, uneven, c.config), c.message) << c.id << " " << c.config;
}

// The one strategy that checks its parameters: lengths first, then the
// ranges in a fixed order, every bound inclusive.
TEST(PatternStrategyConfig, ElliottWaveChecksLengthsThenRanges) {
  // 30 bars are enough, since every case here is decided by validation before any detection.
  const Ohlc walk = random_walk(30, 3);
  const HeldInput in = input_of(walk);
  // The id field is unused here, as every case runs elliott_wave_pattern. Each field is pushed
  // just past an edge. The tolerance 0.5 beside the retracement and extension cases is itself out
  // of range, yet their messages win. That fixes the order: separation and lookaround,
  // retracements, wave 3 extension, tolerance. The u32 maximum for lookaround fails as a range
  // error.
  const ErrorCase failing[] = {
      {"", R"({"lookaround": 0})", "Validation error: Wave separation or lookaround out of range"},
      {"", R"({"lookaround": 6})", "Validation error: Wave separation or lookaround out of range"},
      {"", R"({"minWaveSeparation": 1})", "Validation error: Wave separation or lookaround out of range"},
      {"", R"({"minWaveSeparation": 21})", "Validation error: Wave separation or lookaround out of range"},
      {"", R"({"wave2Retracement": 0.29})", "Validation error: Retracement values out of range"},
      {"", R"({"wave4Retracement": 0.85, "retracementTolerance": 0.5})", "Validation error: Retracement values out of range"},
      {"", R"({"wave3MinExtension": 3.01, "retracementTolerance": 0.5})", "Validation error: Wave 3 extension out of range"},
      {"", R"({"retracementTolerance": 0.04})", "Validation error: Retracement tolerance out of range"},
      {"", R"({"lookaround": 4294967295})", "Validation error: Wave separation or lookaround out of range"},
  };
  for (const auto& c : failing) EXPECT_EQ(outcome_of("elliott_wave_pattern", in, c.config), c.message) << c.config;
  // The accepted values include a neighbour of each failing one: lookaround 1 and 5,
  // minWaveSeparation 2 and 20, wave2Retracement 0.3, wave4Retracement 0.8, wave3MinExtension 3.0
  // and retracementTolerance 0.05. The array gives them in declaration order.
  for (const char* ok : {R"({"wave2Retracement": 0.3, "wave4Retracement": 0.8, "wave3MinExtension": 3.0,
                             "minWaveSeparation": 20, "lookaround": 5, "retracementTolerance": 0.3})",
                         R"([1.0, 0.2, 1.0, 2, 1, 0.05])"})
    EXPECT_EQ(outcome_of("elliott_wave_pattern", in, ok), "<ok>") << ok;

  // Opens are checked for length although their values are never read;
  // the length check wins over a bad range.
  for (int which = 0; which < 3; ++which) {
    // which = 0, 1, 2 shortens the opens, highs and lows in turn by one bar, each run paired with
    // the out-of-range lookaround 0.
    Ohlc b = walk;
    (which == 0 ? b.opens : which == 1 ? b.highs : b.lows).pop_back();
    EXPECT_EQ(outcome_of("elliott_wave_pattern", input_of(b), R"({"lookaround": 0})"),
              "Validation error: All input arrays must have equal length")
        << which;
  }
}

// Codes round to the nearest integer: +-2 trade like +-1.
TEST(PatternStrategyConfig, ElliottWaveReadsCodesByRounding) {
  // The same 3000-bar walk as the detection test; the check below requires it to carry corrective
  // codes of magnitude 2.
  const Ohlc walk = random_walk(3000, 3);
  const HeldInput in = input_of(walk);
  const char* config = R"({"wave2Retracement": 0.5, "retracementTolerance": 0.3, "wave3MinExtension": 1.0, "minWaveSeparation": 3})";
  // A direct detector call with the config's values and the remaining defaults: wave2 0.5, wave4
  // 0.382, wave3 extension 1.0, separation 3, lookaround 2, tolerance 0.3.
  auto codes = ip::elliott_wave(walk.size(), walk.highs, walk.lows, walk.closes, 0.5, 0.382, 1.0, 3u, 2u, 0.3);
  ASSERT_TRUE(codes.has_value());
  std::map<std::size_t, int> want;
  int corrective = 0;
  for (std::size_t i = 0; i < codes->size(); ++i)
    if ((*codes)[i] != 0) {
      // Any positive code maps to 1 and any negative code to -1, so a code of -2 is expected as
      // -1.
      want[i] = (*codes)[i] > 0 ? 1 : -1;
      corrective += std::fabs((*codes)[i]) == 2.0;
    }
  // Without at least one code of magnitude 2, the comparison below would not exercise the rounding
  // at all.
  EXPECT_GT(corrective, 0);
  EXPECT_EQ(marks("elliott_wave_pattern", in, config), want);
}

// Lengths are compared before any short-input answer, so unequal series
// always fail with the family's message, while equal series too short for
// the detection give one 0 per bar.
TEST(PatternStrategyLengths, ShortInputChecksLengthsFirst) {
  // One strategy configuration, its largest all-zero input length, and the exact message expected
  // when the lows lose a bar.
  struct Case {
    const char* id;
    const char* config;
    std::size_t short_bars;  // the most bars that still give zeros unseen
    const char* mismatch;    // with the lows one bar short; "" when lows count from the highs
  };
  // Huge counts such as the u32 maximum put even 300 bars under the short-input answer.
  const Case cases[] = {
      {"broadening_breakout", "", 124, ""},
      {"broadening_breakout", R"({"lookback": 4294967295})", 300, ""},
      {"bump_and_run_reversal", "", 84, ""},
      {"bump_and_run_reversal", R"({"leadInBars": 75})", 300, ""},
      {"channels_breakout", "", 124, ""},
      {"cup_and_handle_breakout", "", 19, ""},
      {"diamond_reversal", "", 159, ""},
      {"diamond_reversal", R"({"lookback": 60})", 69, ""},
      {"double_top_bottom_reversal", "", 19, ""},
      {"double_top_bottom_reversal", R"({"minDistance": 4294967295})", 300, ""},
      {"flags_pennants_continuation", "", 24, ""},
      {"flags_pennants_continuation", R"({"additionalBuffer": 20})", 39, ""},
      {"head_and_shoulders_reversal", "", 14, ""},
      {"island_reversal", "", 2, ""},
      {"rectangle_breakout", "", 154, ""},
      {"rectangle_breakout", R"({"lookback": 4294967295, "trendBars": 4294967295})", 300, ""},
      {"rounding_reversal", "", 121, ""},
      {"triangle_breakout", "", 19, ""},
      {"wedge_breakout", "", 19, ""},
      // No short-input path: the detectors see every input.
      {"break_of_structure", "", 8, "Arrays must have equal length: Array at index 1 has length {s}, expected {n}"},
      {"power_of_three", "", 25, "Arrays must have equal length: Array at index 1 has length {s}, expected {n}"},
      {"triple_top_bottom_reversal", "", 3, ""},
      {"candlestick_reversal", "", 5, ""},
      {"elliott_wave_pattern", "", 19, "Validation error: All input arrays must have equal length"},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.id) + " " + c.config;
    // A walk of exactly short_bars bars (seed 5) must mark nothing while still returning one
    // signal per bar, which marks checks.
    const Ohlc walk = random_walk(c.short_bars, 5);
    EXPECT_EQ(marks(c.id, input_of(walk), c.config), (std::map<std::size_t, int>{})) << label;
    Ohlc uneven = walk;
    uneven.lows.pop_back();
    // The default message names index 2, the lows. Example with short_bars 124: "{s}" becomes 123
    // and "{n}" 124, giving "Array at index 2 has length 123, expected 124". A message with no
    // placeholder is left as it is, since find returns npos.
    std::string want = *c.mismatch ? c.mismatch : "Arrays must have equal length: Array at index 2 has length {s}, expected {n}";
    for (auto [mark, value] : {std::pair{"{s}", c.short_bars - 1}, std::pair{"{n}", c.short_bars}})
      if (auto at = want.find(mark); at != std::string::npos) want.replace(at, 3, std::to_string(value));
    EXPECT_EQ(outcome_of(c.id, input_of(uneven), c.config), want) << label;
    // No series but empty closes: an empty result.
    HeldInput empty;
    auto r = run_strategy(c.id, empty, cfg(c.config));
    ASSERT_TRUE(r.has_value()) << label << ": " << r.error();
    EXPECT_TRUE(r->empty()) << label;
  }
}

// Where the opens count, their length is the reference and the closes stand
// in for them when absent; the strategies that never read them ignore them.
TEST(PatternStrategyLengths, WhichSeriesIsTheReference) {
  // 200 bars, seed 9; each variant below shortens exactly one series by one bar.
  const Ohlc walk = random_walk(200, 9);
  Ohlc short_opens = walk;
  short_opens.opens.pop_back();
  // With short opens, their 199 is reported as the expected length and the highs at index 1 are
  // flagged at 200. The opens thus set the reference for rounding_reversal and island_reversal.
  EXPECT_EQ(outcome_of("rounding_reversal", input_of(short_opens)),
            "Arrays must have equal length: Array at index 1 has length 200, expected 199");
  EXPECT_EQ(outcome_of("island_reversal", input_of(short_opens)),
            "Arrays must have equal length: Array at index 1 has length 200, expected 199");
  // These two never read the opens, so short opens leave their marks equal to those of the full
  // walk.
  for (const char* id : {"break_of_structure", "power_of_three"})
    EXPECT_EQ(marks(id, input_of(short_opens)), marks(id, input_of(walk))) << id;
  Ohlc short_closes = walk;
  short_closes.closes.pop_back();
  // Without opens the closes stand in for them: the 199 closes become the reference and the 200
  // highs at index 1 are flagged.
  EXPECT_EQ(outcome_of("bump_and_run_reversal", input_of(short_closes, false)),
            "Arrays must have equal length: Array at index 1 has length 200, expected 199");
  // Here the opens are present and full length, so the short closes at index 3 are flagged against
  // 200.
  EXPECT_EQ(outcome_of("broadening_breakout", input_of(short_closes)),
            "Arrays must have equal length: Array at index 3 has length 199, expected 200");
  // Only the lengths of highs and lows reach the rounding detection.
  Ohlc moved = walk;
  for (double& h : moved.highs) h += 50;
  for (double& l : moved.lows) l -= 50;
  // Shifting highs up and lows down by 50 leaves the rounding marks unchanged, so only the closes'
  // values feed the detection; the direct call in the detection test likewise passes bare lengths
  // for the other series.
  EXPECT_EQ(marks("rounding_reversal", input_of(moved), R"({"lookback": 40})"),
            marks("rounding_reversal", input_of(walk), R"({"lookback": 40})"));
}

// Counts at the top of their range never wrap an index: they give no
// signal and no error.
TEST(PatternStrategyLengths, ExtremeCountsGiveNoSignal) {
  // Counts at the u32 maximum, some paired with 0 for a companion count, for each strategy that
  // has count fields.
  const std::pair<const char*, const char*> cases[] = {
      {"break_of_structure", R"({"lookaround": 4294967295})"},
      {"break_of_structure", R"({"trendlinePoints": 4294967295, "mode": "trendline"})"},
      {"broadening_breakout", R"({"minPoints": 4294967295, "lookback": 10})"},
      {"bump_and_run_reversal", R"({"lookback": 4294967295})"},
      {"bump_and_run_reversal", R"({"leadInBars": 4294967295})"},
      {"candlestick_reversal", R"({"trendBars": 4294967295})"},
      {"candlestick_reversal", R"({"pattern": "spinning_top", "trendBars": 4294967295})"},
      {"channels_breakout", R"({"lookback": 4294967295})"},
      {"channels_breakout", R"({"minPoints": 4294967295, "lookback": 10})"},
      {"cup_and_handle_breakout", R"({"minDuration": 4294967295})"},
      {"diamond_reversal", R"({"lookback": 4294967295})"},
      {"diamond_reversal", R"({"minPoints": 4294967295, "lookback": 20})"},
      {"double_top_bottom_reversal", R"({"minDistance": 0, "lookaround": 4294967295})"},
      {"flags_pennants_continuation", R"({"poleLength": 4294967295, "consolidationBars": 4294967295, "additionalBuffer": 4294967295})"},
      {"head_and_shoulders_reversal", R"({"minDistance": 4294967295, "minDataLength": 0})"},
      {"island_reversal", R"({"minIslandBars": 4294967295, "maxIslandBars": 4294967295})"},
      {"power_of_three", R"({"accumulationPeriod": 4294967295, "manipulationBars": 4294967295})"},
      {"rectangle_breakout", R"({"trendBars": 4294967295, "lookback": 0, "minPoints": 0})"},
      {"rounding_reversal", R"({"lookback": 4294967295})"},
      {"triangle_breakout", R"({"minPoints": 4294967295, "minDataLength": 0})"},
      {"triple_top_bottom_reversal", R"({"minSeparation": 4294967295})"},
      {"triple_top_bottom_reversal", R"({"lookaround": 4294967295})"},
      {"wedge_breakout", R"({"lookback": 4294967295, "minDataLength": 0})"},
      {"wedge_breakout", R"({"minPoints": 4294967295, "minDataLength": 0})"},
  };
  // 400 bars, seed 13, so an empty result must come from the extreme counts and not from a short
  // input at default settings.
  const Ohlc walk = random_walk(400, 13);
  const HeldInput in = input_of(walk);
  for (const auto& [id, config] : cases) EXPECT_EQ(marks(id, in, config), (std::map<std::size_t, int>{})) << id << config;
}

// What the detectors mark, read as the strategies read it.
std::map<std::size_t, int> read_marks(const indicators::Result<Series>& bullish,
                                      const indicators::Result<Series>& bearish = Series{}) {
  // Both detector results must succeed; a failure is reported and gives an empty map.
  EXPECT_TRUE(bullish.has_value() && bearish.has_value());
  std::map<std::size_t, int> out;
  if (!bullish || !bearish) return out;
  // A bullish value above 0.5 wins its bar. A bearish series is read only where it has that bar.
  // With no bearish series, negative bullish values are the bearish marks. Example: bullish {0, 2,
  // -1} and no bearish series read as {1: 1, 2: -1}; the 2 reads as 1 because only its side of 0.5
  // counts.
  for (std::size_t i = 0; i < bullish->size(); ++i) {
    if ((*bullish)[i] > 0.5) out[i] = 1;
    else if (i < bearish->size() && (*bearish)[i] < -0.5) out[i] = -1;
    else if (bearish->empty() && (*bullish)[i] < -0.5) out[i] = -1;
  }
  return out;
}

// Each configured field reaches its detector argument: with values away
// from the defaults the strategy marks exactly what the detector marks, and
// the market is chosen so that it marks something.
TEST(PatternStrategyDetection, ConfiguredFieldsReachTheDetectors) {
  // A strategy id, a configuration with values away from the defaults, and a function giving the
  // marks its detector makes on the same bars with those values.
  struct Case {
    const char* id;
    const char* config;
    std::function<std::map<std::size_t, int>(const Ohlc&)> expected;
  };
  using B = const Ohlc&;
  // Array configs follow declaration order while detector arguments may not:
  // double_top_bottom_reversal's [8, 0.01, 3] is minDistance 8, tolerance 0.01 and lookaround 3,
  // passed as 0.01, 8, 3. Some fields, such as additionalBuffer, minDataLength and the
  // three_inside_down bodyRatio, have no detector argument here, yet the marks must still match.
  const Case cases[] = {
      {"break_of_structure", R"({"lookaround": 3, "mode": "Either", "trendlinePoints": 4})",
       [](B b) { return read_marks(ip::break_of_structure(b.highs, b.lows, b.closes, 3u, "either", 4u)); }},
      {"cup_and_handle_breakout", "[0.02, 0.8, 30]",
       [](B b) { return read_marks(ip::cup_and_handle(b.size(), b.highs, b.lows, b.closes, 0.02, 0.8, 30u)); }},
      {"diamond_reversal", R"({"minPoints": 1, "tolerance": 0.0, "breakoutThreshold": -0.01, "lookback": 30})",
       [](B b) {
         // The diamond detector returns both sides in one result, bottoms read as bullish and tops
         // as bearish; an error is reported and compared as no marks.
         const auto marks = ip::diamond(b.size(), b.highs, b.lows, b.closes, 1, 0.0, -0.01, 30);
         if (!marks) ADD_FAILURE() << marks.error().message();
         return marks ? read_marks(marks->bottoms, marks->tops) : std::map<std::size_t, int>{};
       }},
      {"double_top_bottom_reversal", "[8, 0.01, 3]",
       [](B b) {
         // Bottoms give the bullish side and tops the bearish, both with tolerance 0.01, distance
         // 8 and lookaround 3.
         return read_marks(ip::double_bottom(b.size(), b.highs, b.lows, b.closes, 0.01, 8u, 3u),
                           ip::double_top(b.size(), b.highs, b.lows, b.closes, 0.01, 8u, 3u));
       }},
      {"flags_pennants_continuation", "[8, 6, 0.0, 3]",
       [](B b) { return read_marks(ip::flags_pennants(b.size(), b.highs, b.lows, b.closes, 8u, 6u, 0.0)); }},
      {"head_and_shoulders_reversal", "[4, 0.05, 0.01, 30]",
       [](B b) { return read_marks(ip::head_and_shoulders(b.size(), b.highs, b.lows, b.size(), 4u, 0.05, 0.01)); }},
      {"power_of_three", "[10, 0.05, 0.001, 3]",
       [](B b) { return read_marks(ip::power_of_three(b.highs, b.lows, b.closes, 10u, 0.05, 0.001, 3u)); }},
      {"rounding_reversal", "[0.02, 40]",
       [](B b) {
         const std::size_t n = b.size();
         // The call with true gives the bullish side and false the bearish; the three lengths
         // passed as n stand where other detectors take series.
         return read_marks(ip::rounding(n, n, n, b.closes, true, 0.02, 40), ip::rounding(n, n, n, b.closes, false, 0.02, 40));
       }},
      {"triangle_breakout", "[3, 0.05, 30, 0.005]",
       [](B b) { return read_marks(ip::triangles(b.size(), b.highs, b.lows, b.closes, 3u, 0.05, 0.005)); }},
      {"triple_top_bottom_reversal", "[0.02, 4, 2]",
       [](B b) {
         // The same bullish and bearish split for triple bottoms and tops, with tolerance 0.02,
         // separation 4 and lookaround 2.
         return read_marks(ip::triple_top_bottom(b.size(), b.highs, b.lows, b.closes, true, 0.02, 4, 2),
                           ip::triple_top_bottom(b.size(), b.highs, b.lows, b.closes, false, 0.02, 4, 2));
       }},
      {"wedge_breakout", "[3, 0.0002, 30, 80]",
       [](B b) { return read_marks(ip::wedges(b.size(), b.highs, b.lows, b.closes, 3u, 0.0002, 80u)); }},
      {"candlestick_reversal", R"({"pattern": "hanging_man", "bodyRatio": 0.4, "shadowMultiplier": 1.5, "trendBars": 3})",
       [](B b) {
         // hanging_man maps onto the hammer_like detector with its two flags false and true; the
         // config arrives as body ratio 0.4, shadow multiplier 1.5 and 3 trend bars.
         return read_marks(ip::candlesticks::hammer_like(b.opens, b.highs, b.lows, b.closes, 0.4, 1.5, 3u, false, true));
       }},
      {"candlestick_reversal", R"({"pattern": "three_inside_down", "minBodyRatio": 0.2, "bodyRatio": 0.9})",
       [](B b) {
         return read_marks(ip::candlesticks::three_inside(b.opens, b.highs, b.lows, b.closes, 0.2, false));
       }},
      {"candlestick_reversal", R"({"pattern": "tweezer_top", "shadowTolerance": 0.01})",
       [](B b) { return read_marks(ip::candlesticks::tweezer(b.opens, b.highs, b.lows, b.closes, 0.01, false)); }},
      {"candlestick_reversal", R"({"pattern": "abandoned_baby", "bodyRatio": 0.5, "minBodyRatio": 0.1})",
       [](B b) { return read_marks(ip::candlesticks::abandoned_baby(b.opens, b.highs, b.lows, b.closes, 0.5, 0.1)); }},
      {"candlestick_reversal", R"({"pattern": "bullish_harami"})",
       [](B b) {
         // A pattern with no numeric field set passes std::nullopt, so the detector's own default
         // applies.
         return read_marks(ip::candlesticks::harami(b.opens, b.highs, b.lows, b.closes, std::nullopt, true));
       }},
  };
  // The same 3000-bar walk as the Elliott rounding test, long enough for each chosen configuration
  // to mark something.
  const Ohlc walk = random_walk(3000, 3);
  const HeldInput in = input_of(walk);
  for (const auto& c : cases) {
    const auto want = c.expected(walk);
    // A non-empty expectation keeps the comparison from passing on two empty maps.
    EXPECT_FALSE(want.empty()) << c.id << " " << c.config << ": the market forms no pattern";
    EXPECT_EQ(marks(c.id, in, c.config), want) << c.id << " " << c.config;
  }
}

// The shared fixtures as strategy input, the opens on the closes.
Ohlc ohlc(const pattern_fixtures::Bars& b) { return {b.closes, b.highs, b.lows, b.closes}; }
// The points go to pattern_fixtures::path, and ohlc puts the opens on the resulting closes.
Ohlc path(const std::vector<std::pair<std::size_t, double>>& points) { return ohlc(pattern_fixtures::path(points)); }
// Tops become bottoms; every mirrored figure here has its opens on its closes.
Ohlc mirrored(const Ohlc& b, double axis = 200) {
  // Only highs, lows and closes pass through pattern_fixtures::mirror; the opens are rebuilt from
  // the mirrored closes, and the axis defaults to 200.
  return ohlc(pattern_fixtures::mirror({b.highs, b.lows, b.closes}, axis));
}
// Mirrors a fixture's bars directly, with the same axis default.
Ohlc mirrored(const pattern_fixtures::Bars& b, double axis = 200) { return ohlc(pattern_fixtures::mirror(b, axis)); }

// A named figure, the strategy that trades it, its bars, its config text and the exact bar ->
// signal map expected.
struct FormationCase {
  const char* name;
  const char* id;
  Ohlc bars;
  const char* config;
  std::map<std::size_t, int> expected;
};

// Each case's name labels its failure, since one call checks many figures.
void run_formations(const std::vector<FormationCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(marks(c.id, input_of(c.bars), c.config), c.expected) << c.name;
}

// A zig-zag of closes between two lines, turning every 5 bars from bar 5
// (peaks) and bar 10 (troughs) on, until bar `last`; then a run to `target`
// over 6 bars.
Ohlc between_lines(double peak0, double peak_step, double trough0, double trough_step, std::size_t last,
                   double target, std::vector<std::pair<std::size_t, double>> lead = {{0, 100.0}}) {
  // The zig-zag starts 5 bars after the lead's last point. Trace for between_lines(102, 1, 98, -1,
  // 60, ...): bar 5 peak 102, bar 10 trough 98, bar 15 peak 103, bar 20 trough 97, on to bar 60
  // trough 93.
  std::vector<std::pair<std::size_t, double>> points = lead;
  const std::size_t start = points.back().first;
  for (std::size_t x = start + 5, k = 0; x <= last; x += 5, ++k) {
    // Integer division lets k = 0 and 1 share t = 0 and k = 2 and 3 share t = 1, so a peak and the
    // trough after it take the same number of steps.
    const double t = static_cast<double>(k / 2);
    points.emplace_back(x, k % 2 == 0 ? peak0 + peak_step * t : trough0 + trough_step * t);
  }
  // The run ends 6 bars after the last zig-zag point, whichever of peak or trough that is.
  points.emplace_back(points.back().first + 6, target);
  // pattern_fixtures::path builds the bars from the points, and ohlc puts the opens on the closes.
  return path(points);
}

TEST(PatternStrategyFormations, WindowLines) {
  // Peaks 10 bars apart rising 1 a time (0.1 a bar), troughs falling alike:
  // a broadening range. The run from the last trough (93 at bar 60) to 125
  // crosses the upper line (108.3 at bar 63) between bars 62 and 63.
  const Ohlc broad = between_lines(102, 1, 98, -1, 60, 125);
  const Ohlc parallel = between_lines(102, 1, 98, 1, 60, 125);
  const Ohlc channel_down = between_lines(102, 1, 98, 1, 60, 80);
  const char* broad_config = R"({"minPoints": 2, "tolerance": 0.0001, "lookback": 60})";
  const char* channel_config = R"({"minPoints": 2, "lookback": 60})";
  // A rise into a flat range, broken upward; the same range after a fall.
  const std::vector<std::pair<std::size_t, double>> rise{{0, 80.0}, {25, 100.0}}, fall{{0, 120.0}, {25, 100.0}};
  // The lead-ins end on 100 at bar 25, so the flat zig-zag runs from bar 30 to a trough at bar 85,
  // and the run to 115 (or to 85 for range_down) ends at bar 91.
  const Ohlc range_up = between_lines(102, 0, 98, 0, 85, 115, rise);
  const Ohlc range_after_fall = between_lines(102, 0, 98, 0, 85, 115, fall);
  const Ohlc range_down = between_lines(102, 0, 98, 0, 85, 85, fall);
  const char* range_config = R"({"minPoints": 2, "lookback": 50, "trendBars": 20})";
  run_formations({
      {"broadening breaks up", "broadening_breakout", broad, broad_config, {{63, 1}}},
      {"broadening breaks down (mirror)", "broadening_breakout", mirrored(broad), broad_config, {{63, -1}}},
      {"broadening, slopes below the tolerance", "broadening_breakout", broad, R"({"minPoints": 2, "tolerance": 0.01, "lookback": 60})", {}},
      {"parallel lines are no broadening", "broadening_breakout", parallel, broad_config, {}},
      {"rising channel breaks up", "channels_breakout", parallel, channel_config, {{62, 1}}},
      {"falling channel breaks down (mirror)", "channels_breakout", mirrored(parallel), channel_config, {{62, -1}}},
      {"rising channel broken downward", "channels_breakout", channel_down, channel_config, {}},
      {"diverging lines are no channel", "channels_breakout", broad, channel_config, {}},
      {"channel, lines not parallel enough", "channels_breakout", between_lines(102, 1, 98, 0.3, 60, 125), channel_config, {}},
      {"rectangle after a rise breaks up", "rectangle_breakout", range_up, range_config, {{87, 1}}},
      {"rectangle after a fall breaks down", "rectangle_breakout", range_down, range_config, {{86, -1}}},
      {"rectangle after a fall broken upward", "rectangle_breakout", range_after_fall, range_config, {}},
      {"rectangle too narrow", "rectangle_breakout", range_up, R"({"minPoints": 2, "lookback": 50, "trendBars": 20, "minSpread": 0.1})", {}},
      {"sloped lines are no rectangle", "rectangle_breakout", between_lines(102, 1, 98, 1, 85, 135, rise), range_config, {}},
  });
}

// With no window at all (lookback 0, so bar 0 is a candidate too) there is
// no formation to break.
TEST(PatternStrategyFormations, EmptyWindowsMarkNothing) {
  // Only the closes are set, so marks checks the result against their length.
  const Series flip{1, -1, 1, -1, 1, -1};
  HeldInput in;
  in.closes = in.hold(flip);
  // Empty windows fit the line 0 = 0 with no slope or spread to measure:
  // closes flipping across it break no formation.
  const std::pair<const char*, const char*> runs[] = {
      {"broadening_breakout", R"({"lookback": 0, "minPoints": 0})"},
      {"channels_breakout", R"({"lookback": 0, "minPoints": 0})"},
      {"rectangle_breakout", R"({"lookback": 0, "trendBars": 0, "minPoints": 0, "minTrend": -1})"},
  };
  // Every run here sets its counts, lookback included, to 0.
  for (const auto& [id, config] : runs) EXPECT_EQ(marks(id, in, config), (std::map<std::size_t, int>{})) << id;
}

// Flat bars at 9..10, an island of `bars` bars at 12..13 opened by a gap
// up at bar 3, and a gap down to a bar whose high is `cover_high`.
Ohlc island(std::size_t bars, double cover_high) {
  // Example island(3, 8.5): bars 0..2 span 9..10, bars 3..5 span 12..13, bar 6 spans 8..8.5 and
  // bar 7 spans 8..8.6, and the island top is marked at bar 6.
  Ohlc b;
  // Each bar has its open and close at the midpoint, so only highs and lows shape the gaps.
  const auto bar = [&](double low, double high) {
    b.lows.push_back(low);
    b.highs.push_back(high);
    b.closes.push_back((low + high) / 2);
    b.opens.push_back((low + high) / 2);
  };
  for (int i = 0; i < 3; ++i) bar(9, 10);
  for (std::size_t i = 0; i < bars; ++i) bar(12, 13);
  bar(cover_high - 0.5, cover_high);
  // One more bar after the covering one, its high 0.1 higher.
  bar(cover_high - 0.5, cover_high + 0.1);
  return b;
}

// The covering bar sits at index 3 + bars, where each marked case puts its signal: 6 for three
// island bars, 19 for sixteen, 4 for one.
TEST(PatternStrategyFormations, IslandReversals) {
  run_formations({
      {"island top", "island_reversal", island(3, 8.5), "", {{6, -1}}},
      {"island bottom (mirror)", "island_reversal", mirrored(island(3, 8.5), 30), "", {{6, 1}}},
      {"island shorter than the least", "island_reversal", island(3, 8.5), R"({"minIslandBars": 3})", {}},
      {"covering gap above the bar before the first gap", "island_reversal", island(3, 9.5), "", {}},
      {"longest island", "island_reversal", island(16, 8.5), "", {{19, -1}}},
      {"island one bar too long", "island_reversal", island(17, 8.5), "", {}},
      {"no bar between the gaps", "island_reversal", island(1, 8.5), "", {}},
      {"no bar between the gaps, least 0", "island_reversal", island(1, 8.5), R"({"minIslandBars": 0})", {{4, -1}}},
  });
}

// A lead-in rising half a point a bar from 100 over bars 0..19, then closes
// `bump` above that line at its highest (bar 50) and 1 above it at bar 79,
// and under it from bar 80 on.
Ohlc bump(double height) {
  // off is 0 before bar 20, rises linearly to height at bar 50 and falls back toward 1 by bar 79,
  // then is -2 from bar 80 on. Example bump(10): bar 35 gets off 1 + 9 × 0.5 = 5.5 above its line
  // of 117.5, a close of 123, and bar 50 closes at 125 + 10 = 135.
  Ohlc b;
  for (std::size_t x = 0; x < 100; ++x) {
    const double line = 100 + 0.5 * static_cast<double>(x);
    double off = 0;
    if (x >= 20 && x < 80) off = 1 + (height - 1) * (1 - std::fabs(static_cast<double>(x) - 50) / 30);
    if (x >= 80) off = -2;
    b.closes.push_back(line + off);
  }
  // Opens, highs and lows all copy the closes, so each bar is a single price.
  b.opens = b.highs = b.lows = b.closes;
  return b;
}

// The bump of `bump(10)` five bars later, after five bars on its lead-in
// line of which bar 2 has no close: an earlier lead-in window holds it, the
// one of the run at bar 85 does not.
Ohlc bump_after_gap() {
  // Inserting at the front from x = 4 down to 0 leaves bars 0..4 at 97.5, 98, NaN, 99 and 99.5, on
  // the bump's line, which reaches 100 at the new bar 5. Every bump bar moves 5 later, so the run
  // marked at 80 in bump(10) is marked at 85 here.
  Ohlc b = bump(10);
  for (int x = 4; x >= 0; --x)
    b.closes.insert(b.closes.begin(), x == 2 ? std::numeric_limits<double>::quiet_NaN() : 97.5 + 0.5 * x);
  b.opens = b.highs = b.lows = b.closes;
  return b;
}

// The expected marks fall on bar 80, the first close 2 under the lead-in line, or on bar 85 for
// the shifted figure.
TEST(PatternStrategyFormations, BumpAndRun) {
  run_formations({
      {"a gap that has left the lead-in hides nothing", "bump_and_run_reversal", bump_after_gap(), "", {{85, -1}}},
      {"bump above a rising lead-in runs back under it", "bump_and_run_reversal", bump(10), "", {{80, -1}}},
      {"bump below a falling lead-in (mirror)", "bump_and_run_reversal", mirrored(bump(10), 400), "", {{80, 1}}},
      {"bump too low", "bump_and_run_reversal", bump(2), "", {}},
      {"lead-in too flat", "bump_and_run_reversal", bump(10), R"({"minSlope": 0.01})", {}},
      {"lead-in too long for the look-back", "bump_and_run_reversal", bump(10), R"({"leadInBars": 75})", {}},
  });
}

// Six bars of closes falling (or rising) by 2, bodiless and half a point
// wide, then the candle under test at bar 6.
Ohlc candle_after(bool falling, double open, double high, double low, double close) {
  // Lead-in bars have open equal to close and a range of 1, falling from 110 by 2 to 100 at bar 5,
  // or rising from 90 to 100.
  Ohlc b;
  for (int j = 0; j < 6; ++j) {
    const double c = falling ? 110.0 - 2 * j : 90.0 + 2 * j;
    b.opens.push_back(c);
    b.closes.push_back(c);
    b.highs.push_back(c + 0.5);
    b.lows.push_back(c - 0.5);
  }
  b.opens.push_back(open);
  b.highs.push_back(high);
  b.lows.push_back(low);
  b.closes.push_back(close);
  return b;
}

TEST(PatternStrategyFormations, DojiCandles) {
  // top_down's candle has a body of 0.2 (99.9 to 100.1), a tenth of its range of 2, and shadows of
  // 0.9 on each side. dragonfly has a body of 0.1 with its close on the high and a lower shadow of
  // 1.9; gravestone is its mirror, close on the low and upper shadow 1.9.
  const Ohlc top_down = candle_after(true, 99.9, 101, 99, 100.1), top_up = candle_after(false, 99.9, 101, 99, 100.1);
  const Ohlc dragonfly = candle_after(true, 100.9, 101, 99, 101), gravestone = candle_after(false, 99.1, 101, 99, 99);
  // The direction follows the lead-in, a fall giving 1 and a rise -1; with trendBars 0 the same
  // candle is not marked.
  run_formations({
      {"spinning top after a fall", "candlestick_reversal", top_down, R"({"pattern": "spinning_top"})", {{6, 1}}},
      {"spinning top after a rise", "candlestick_reversal", top_up, R"({"pattern": "spinning_top"})", {{6, -1}}},
      {"spinning top, body too large", "candlestick_reversal", top_down, R"({"pattern": "spinning_top", "bodyRatio": 0.05})", {}},
      {"spinning top, no trend", "candlestick_reversal", top_down, R"({"pattern": "spinning_top", "trendBars": 0})", {}},
      {"long-legged doji, body exactly at the ratio", "candlestick_reversal", top_down, R"({"pattern": "long_legged_doji"})", {{6, 1}}},
      {"long-legged doji, shadows too short", "candlestick_reversal", top_down, R"({"pattern": "long_legged_doji", "shadowMultiplier": 5})", {}},
      {"dragonfly doji after a fall", "candlestick_reversal", dragonfly, R"({"pattern": "dragonfly_doji"})", {{6, 1}}},
      {"dragonfly doji after a rise", "candlestick_reversal", candle_after(false, 100.9, 101, 99, 101), R"({"pattern": "dragonfly_doji"})", {}},
      {"a dragonfly is no gravestone", "candlestick_reversal", dragonfly, R"({"pattern": "gravestone_doji"})", {}},
      {"gravestone doji after a rise", "candlestick_reversal", gravestone, R"({"pattern": "gravestone_doji"})", {{6, -1}}},
      {"gravestone doji after a fall", "candlestick_reversal", candle_after(true, 99.1, 101, 99, 99), R"({"pattern": "gravestone_doji"})", {}},
  });
}

// Repeated lows (or, mirrored, highs) confirmed by a close through the
// neckline, and the same figures with one low too far off.
TEST(PatternStrategyFormations, RepeatedExtremes) {
  // Troughs at bars 10 and 30 (lows 99.5), the neckline the high of 106.5 at
  // bar 20; the close climbs 1.2 a bar from bar 30 and first clears it at 36.
  const Ohlc double_bottom = path({{0, 110}, {10, 100}, {20, 106}, {30, 100}, {40, 112}});
  // Only the second trough differs: 95 instead of 100, 5% under the first.
  const Ohlc uneven_bottom = path({{0, 110}, {10, 100}, {20, 106}, {30, 95}, {40, 112}});
  // Troughs at 10, 25 and 40, the middle one lowest; neckline 106.5.
  const Ohlc triple_bottom = path({{0, 110}, {10, 100}, {17, 106}, {25, 99.8}, {32, 106}, {40, 100}, {50, 112}});
  // The middle trough at 100.5 now sits above the outer ones at 100.
  const Ohlc raised_middle = path({{0, 110}, {10, 100}, {17, 106}, {25, 100.5}, {32, 106}, {40, 100}, {50, 112}});
  // Shoulders at 105, the head at 110; the low under the neckline (99.5, the
  // lowest low from shoulder to shoulder) comes at bar 34.
  const Ohlc top = path({{0, 98}, {10, 105}, {15, 100}, {20, 110}, {25, 100}, {30, 105}, {40, 90}});
  // Only the right shoulder moves, from 105 to 108, against the left one at 105.
  const Ohlc lopsided = path({{0, 98}, {10, 105}, {15, 100}, {20, 110}, {25, 100}, {30, 108}, {40, 90}});
  // deviation 0 is shared by all three head-and-shoulders cases, so only the figure differs
  // between them.
  const char* hs = R"({"deviation": 0})";
  run_formations({
      {"double bottom", "double_top_bottom_reversal", double_bottom, "", {{36, 1}}},
      {"double top (mirror)", "double_top_bottom_reversal", mirrored(double_bottom), "", {{36, -1}}},
      {"double bottom, second low 5% lower", "double_top_bottom_reversal", uneven_bottom, "", {}},
      {"double bottom, lows closer than the least distance", "double_top_bottom_reversal", double_bottom, R"({"minDistance": 21})", {}},
      {"triple bottom", "triple_top_bottom_reversal", triple_bottom, "", {{46, 1}}},
      {"triple top (mirror)", "triple_top_bottom_reversal", mirrored(triple_bottom), "", {{46, -1}}},
      {"triple bottom whose middle low is not the lowest", "triple_top_bottom_reversal", raised_middle, "", {}},
      {"head and shoulders top", "head_and_shoulders_reversal", top, hs, {{34, -1}}},
      {"inverse head and shoulders (mirror)", "head_and_shoulders_reversal", mirrored(top), hs, {{34, 1}}},
      {"shoulders too far apart in height", "head_and_shoulders_reversal", lopsided, hs, {}},
  });
}

// The figures the detectors' own tests are built on, traded through the
// runner with the matching configuration, and each with a variant that just
// misses.
TEST(PatternStrategyFormations, DetectorFigures) {
  namespace fx = pattern_fixtures;
  // Takes the fixture bars by value, applies the edit and converts, so the shared fixture itself
  // is left untouched.
  const auto edited = [](fx::Bars b, auto f) {
    f(b);
    return ohlc(b);
  };
  // In array order minPoints 3, tolerance 0.001, breakoutThreshold 0.01 and lookback 50; the
  // variant that misses raises only the tolerance, to 0.01.
  const char* diamond = "[3, 0.001, 0.01, 50]";
  // The too-flat variant changes only curvatureTolerance, to 1.0.
  const char* bowl = R"({"curvatureTolerance": 0.1, "lookback": 20})";
  // Each near miss differs from its figure in one fixture argument, one edited low or one config
  // value.
  run_formations({
      {"ascending triangle", "triangle_breakout", ohlc(fx::channel(0.005, 0.1, 103)), "", {{124, 1}}},
      {"descending triangle", "triangle_breakout", mirrored(fx::channel(0.005, 0.1, 103)), "", {{124, -1}}},
      {"ascending triangle, close stays below", "triangle_breakout", ohlc(fx::channel(0.005, 0.1, 100.2)), "", {}},
      {"rising wedge", "wedge_breakout", ohlc(fx::channel(0.05, 0.1, 85)), "", {{121, -1}}},
      {"falling wedge", "wedge_breakout", mirrored(fx::channel(0.05, 0.1, 85)), "", {{121, 1}}},
      {"widening lines", "wedge_breakout", ohlc(fx::channel(0.1, 0.05, 85)), "", {}},
      {"bull flag", "flags_pennants_continuation", ohlc(fx::flag(105)), "", {{22, 1}}},
      {"bear flag", "flags_pennants_continuation", mirrored(fx::flag(106), 220), "", {{22, -1}}},
      {"pole too weak", "flags_pennants_continuation", ohlc(fx::flag(104.9)), "", {}},
      {"cup and handle", "cup_and_handle_breakout", ohlc(fx::cup_fixture()), "", {{31, 1}}},
      {"cup too shallow", "cup_and_handle_breakout", edited(fx::cup_fixture(), [](fx::Bars& b) { b.lows[15] = 85.1; }), "", {}},
      {"rounding bottom", "rounding_reversal", ohlc(fx::bowl()), bowl, {{20, 1}}},
      {"rounding top", "rounding_reversal", mirrored(fx::bowl()), bowl, {{20, -1}}},
      {"bowl too flat", "rounding_reversal", ohlc(fx::bowl()), R"({"curvatureTolerance": 1.0, "lookback": 20})", {}},
      {"diamond bottom", "diamond_reversal", ohlc(fx::diamond_fixture()), diamond, {{56, 1}}},
      {"diamond top", "diamond_reversal", mirrored(fx::diamond_fixture()), diamond, {{56, -1}}},
      {"diamond slopes below the tolerance", "diamond_reversal", ohlc(fx::diamond_fixture()), "[3, 0.01, 0.01, 50]", {}},
      {"impulse and pullback up", "elliott_wave_pattern", ohlc(fx::impulse()), "", {{24, 1}, {30, 1}}},
      {"impulse and pullback down", "elliott_wave_pattern", mirrored(fx::impulse(), 250), "", {{24, -1}, {30, -1}}},
      {"wave 2 retraces too little", "elliott_wave_pattern", ohlc(fx::impulse(106, 124, 116)), "", {}},
      {"sweep below, close above", "power_of_three", ohlc(fx::accumulation()), "", {{25, 1}}},
      {"sweep above, close below", "power_of_three", ohlc(fx::accumulation(101, 100, 99.5, 101.6)), "", {{25, -1}}},
      {"sweep too shallow", "power_of_three", ohlc(fx::accumulation(101, 99.6)), "", {}},
  });
}

}  // namespace
}  // namespace velmoric::strategies
