/*
 * Runs the channel-breakout strategy. It reads minimum pivot count, minimum slope, parallelism
 * tolerance and lookback, and stops early when there are too few bars for the lookback. Otherwise
 * it passes the bar count and series to the channel detector, and signals_of converts the result.
 * The namespace-scope Registrar links run, ChannelsConfig, the info and the bounds.
 */
#include "strategies/patterns/channels.hpp"

#include "indicators/patterns/pivot_windows.hpp"
#include "strategies/patterns/pattern_frame.hpp"
#include "strategies/registry/strategy_support.hpp"

namespace velmoric::strategies::patterns::channels {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<ChannelsConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const PatternBars b = pattern_bars(input);
  // The lookback is widened to uint64 before 5 is added. With the default lookback of 120, at
  // least 125 bars are needed before the detector runs.
  if (auto end = short_input(b, std::uint64_t{*c->lookback} + 5)) return std::move(*end);
  // The length of the opens series serves as the bar count. The four settings are dereferenced and
  // passed as plain values.
  return signals_of(indicators::patterns::channels(b.opens.size(), b.highs, b.lows, b.closes, *c->min_points,
                                                   *c->min_slope, *c->parallelism_tolerance, *c->lookback));
}

namespace {
// parallelismTolerance is searched from 0 to 1 in steps of 0.1, and minSlope from 0 to 0.005.
constexpr std::string_view kBounds = R"([
	{"param_name": "minPoints", "min": 2, "max": 6, "step": 1},
	{"param_name": "minSlope", "min": 0.0, "max": 0.005, "step": 0.0001},
	{"param_name": "parallelismTolerance", "min": 0.0, "max": 1.0, "step": 0.1},
	{"param_name": "lookback", "min": 60, "max": 240, "step": 20}
])";
constexpr StrategyInfo kInfo{
    "channels_breakout", "Channels Breakout Strategy", "patterns", timeframes::kIntraday,
    "Detects parallel price channels and generates breakout/breakdown signals",
    kBounds};
const Registrar kRegistrar{registration<ChannelsConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::patterns::channels
