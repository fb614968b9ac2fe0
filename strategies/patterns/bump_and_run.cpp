/*
 * Runs the bump-and-run reversal strategy. It reads lead-in length, minimum slope, bump threshold
 * and lookback, and works out how many bars are needed. Input that falls short ends early;
 * otherwise the detector runs and its result is turned into signals. The namespace-scope Registrar
 * links run, BumpAndRunConfig, the info and the bounds.
 */
#include "strategies/patterns/bump_and_run.hpp"

#include <limits>

#include "indicators/patterns/runs.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::bump_and_run {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<BumpAndRunConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  const std::uint64_t lead_in = *c->lead_in_bars, lookback = *c->lookback;
  // The lead-in must leave room for a bump before the bar under test.
  const std::uint64_t fewest = lead_in + 5 >= lookback ? std::numeric_limits<std::uint64_t>::max() : lookback + 5;
  if (auto end = short_input(b, fewest)) return std::move(*end);
  // Of the price series, only the closes are passed whole. Opens, highs and lows contribute just
  // their lengths.
  return signals_of(indicators::patterns::bump_and_run(b.opens.size(), b.highs.size(), b.lows.size(), b.closes,
                                                       *c->lead_in_bars, *c->min_slope, *c->bump_threshold,
                                                       *c->lookback));
}

namespace {
// Some combinations from these ranges, such as leadInBars 40 with lookback 40, meet the lead-in
// guard above and so never produce signals.
constexpr std::string_view kBounds = R"([
	{"param_name": "leadInBars", "min": 10, "max": 40, "step": 5},
	{"param_name": "minSlope", "min": 0.0, "max": 0.01, "step": 0.0005},
	{"param_name": "bumpThreshold", "min": 0.01, "max": 0.1, "step": 0.01},
	{"param_name": "lookback", "min": 40, "max": 160, "step": 20}
])";
constexpr StrategyInfo kInfo{
    "bump_and_run_reversal", "Bump and Run Reversal Strategy", "patterns", timeframes::kIntraday,
    "Detects bump and run reversals and generates signals when price returns through the trend line",
    kBounds};
const Registrar kRegistrar{registration<BumpAndRunConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::bump_and_run
