/*
 * Runs the broadening-formation strategy. It reads minimum pivot count, tolerance and lookback,
 * stops early when there are too few bars for the lookback, and otherwise passes the bar count and
 * series to the broadening detector. signals_of turns the result into signals. The namespace-scope
 * Registrar links run, BroadeningConfig, the info and the bounds.
 */
#include "strategies/patterns/broadening.hpp"

#include "indicators/patterns/pivot_windows.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::broadening {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<BroadeningConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // Widening to uint64 before adding 5 keeps the sum from wrapping for a lookback near the uint32
  // maximum. With the default lookback of 120 the threshold is 125 bars, and short_input returns
  // the early result when it fires.
  if (auto end = short_input(b, std::uint64_t{*c->lookback} + 5)) return std::move(*end);
  // The length of the opens series is passed as the bar count, beside the highs, lows and closes
  // themselves.
  return signals_of(indicators::patterns::broadening(b.opens.size(), b.highs, b.lows, b.closes, *c->min_points,
                                                     *c->tolerance, *c->lookback));
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "minPoints", "min": 2, "max": 6, "step": 1},
	{"param_name": "tolerance", "min": 0.0, "max": 0.01, "step": 0.0001},
	{"param_name": "lookback", "min": 60, "max": 240, "step": 20}
])";
constexpr StrategyInfo kInfo{
    "broadening_breakout", "Broadening Formation Breakout Strategy", "patterns", timeframes::kIntraday,
    "Detects broadening (expanding range) formations and generates breakout signals",
    kBounds};
const Registrar kRegistrar{registration<BroadeningConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::broadening
