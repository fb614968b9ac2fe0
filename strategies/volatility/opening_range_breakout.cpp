/*
 * Opening range breakout strategy. run checks lookback and threshold_pct and starts every bar as a
 * buy. From bar lookback onward, it turns to a sell any bar whose highest-high-minus-lowest-low
 * range over the window, divided by that bar's close, is no wider than threshold_pct. price_bars
 * supplies aligned closes, highs and lows, and highest_lowest gives the window extremes.
 */
#include "strategies/volatility/opening_range_breakout.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/signals.hpp"
#include "strategies/utils/strategy_checks.hpp"

namespace velmoric::strategies::volatility::opening_range_breakout {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<OpeningRangeBreakoutConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t lookback = *c->lookback;
  const double threshold = *c->threshold_pct;
  if (auto ok = validate({{outside(lookback, 2, 50), "Opening Range Breakout lookback must be between 2 and 50"},
                          {outside(threshold, 0.001, 0.1),
                           "Opening Range Breakout threshold_pct must be between 0.001 and 0.1"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // Every window reads the highs and lows at the closes' positions.
  auto b = price_bars(input, 0, {});
  if (!b) return std::unexpected(std::move(b.error()));
  const std::size_t n = b->closes.size();
  // Every bar starts at 1, so the bars before the first full window stay buys, as do bars whose
  // range is wider than the threshold.
  Signals out(n, 1);
  for (std::size_t i = lookback; i < n; ++i) {
    // Example: with a threshold of 0.02, a window from 98 to 100 over a close of 100 gives 0.02
    // and the bar sells. A window from 97 to 100 gives 0.03 and stays a buy.
    const auto range = signals::highest_lowest(b->highs, b->lows, i, lookback);
    // A ratio that is not a number is no consolidation.
    if (threshold >= (range.high - range.low) / b->closes[i]) out[i] = -1;
  }
  return out;
}

namespace {
// Tuning ranges for the optimiser. They lie inside the 2..50 and 0.001..0.1 limits that run
// accepts.
constexpr std::string_view kBounds = R"([
		{"param_name": "lookback", "min": 5.0, "max": 20.0, "step": 1.0},
		{"param_name": "thresholdPct", "min": 0.005, "max": 0.05, "step": 0.005}
	])";
constexpr StrategyInfo kInfo{
    "opening_range_breakout", "Opening Range Breakout Strategy", "volatility", timeframes::kIntraday,
    "Generates buy signals on breakout from consolidation and sell signals during consolidation", kBounds};
const Registrar kRegistrar{registration<OpeningRangeBreakoutConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::opening_range_breakout
