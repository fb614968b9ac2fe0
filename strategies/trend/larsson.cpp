/*
 * Maps the bar states of the Larsson indicator to buy and sell signals, optionally skipping bars
 * in a narrow price range. run reads the filter switch, look-back, threshold and offset, and
 * checks the lengths of any given highs and lows. It requires 30 bars and computes the states from
 * highs and lows. From bar 30 on, for each bar the filter lets through, it reads the state at the
 * offset bar.
 */
#include "strategies/trend/larsson.hpp"

#include <algorithm>
#include <limits>

#include "indicators/internal/primitives.hpp"
#include "indicators/momentum/larsson.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::larsson {

namespace {
// The slowest of the indicator's averages needs this many bars.
constexpr std::size_t kWarmup = 30;
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<LarssonConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const bool filter = *c->values.use_consolidating_filter > 0;
  const std::int32_t lookback = *c->values.consolidating_lookback, offset = *c->values.signal_offset;
  const double threshold = *c->values.consolidating_threshold_pct;

  const auto& closes = input.closes;
  const std::size_t n = closes.size();
  // Highs and lows are optional, so each is compared with the closes only when present.
  if ((input.highs && input.highs->size() != n) || (input.lows && input.lows->size() != n))
    return std::unexpected(StrategyError::validation("All input arrays must have equal length"));
  if (auto ok = require_bars(n, kWarmup, "Insufficient data for Larsson strategy (need at least 30 bars)"); !ok)
    return std::unexpected(std::move(ok.error()));
  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const auto states = indicators::momentum::larsson(highs, lows).signal;

  // A negative look-back never filters; an empty window has a range of
  // -infinity, so it silences every bar with a positive close.
  const bool filtering = filter && lookback >= 0 && static_cast<std::size_t>(lookback) < n;
  const std::size_t window = filtering ? static_cast<std::size_t>(lookback) : 0;
  indicators::Series high_max, low_min;
  if (filtering && window > 0) {
    high_max = indicators::utils::rolling_max(highs, window);
    low_min = indicators::utils::rolling_min(lows, window);
  }
  const auto range = [&](std::size_t i) {
    return window == 0 ? -std::numeric_limits<double>::infinity() : high_max[i] - low_min[i];
  };

  Signals out(n, 0);
  const auto last = static_cast<std::int64_t>(n) - 1;
  for (std::size_t i = kWarmup; i < n; ++i) {
    // With a window high of 102, low of 100 and close of 101, the range is about 0.0198 of the
    // close, at or under the default 0.02, so the bar stays 0. Bars before the window fills are
    // not filtered.
    if (filtering && i >= window && range(i) / closes[i] <= threshold) continue;
    // The offset bar is clamped into the series: offset -2 at bar 30 reads state 28, and +2 at the
    // last bar reads the last bar.
    const auto j = static_cast<std::size_t>(std::clamp(static_cast<std::int64_t>(i) + offset, std::int64_t{0}, last));
    if (j >= states.size()) continue;
    // State 1 buys, state 2 sells, and any other state gives 0.
    out[i] = states[j] == 1 ? 1 : states[j] == 2 ? -1 : 0;
  }
  return out;
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "useConsolidatingFilter", "min": 0.0, "max": 1.0, "step": 1.0},
	{"param_name": "consolidatingLookback", "min": 5.0, "max": 20.0, "step": 1.0},
	{"param_name": "consolidatingThresholdPct", "min": 0.01, "max": 0.05, "step": 0.005},
	{"param_name": "signalOffset", "min": -2.0, "max": 2.0, "step": 1.0}
])";
constexpr StrategyInfo kInfo{"larsson", "Larsson Trend", "trend", timeframes::kFourHourToDaily,
                             "Generates buy signals for impulse waves and sell signals for corrective waves using "
                             "Larsson indicator with consolidating filter",
                             kBounds};
const Registrar kRegistrar{registration<LarssonConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::larsson
