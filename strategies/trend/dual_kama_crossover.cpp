/*
 * Computes two Kaufman adaptive averages of the closes over the fast and slow periods, leaving the
 * indicator's other settings empty. It then tracks which side of the slow line the fast line is
 * on. A move from below to above gives a buy and the reverse gives a sell. Values inside a
 * relative tolerance band keep the previous side, and NaN bars are skipped without changing it.
 * The three checks, including fast < slow, run only for a supplied configuration.
 */
#include "strategies/trend/dual_kama_crossover.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/trend/averages.hpp"
#include "strategies/trend/common.hpp"

namespace velmoric::strategies::trend::dual_kama_crossover {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<DualKamaCrossoverConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t fast = *c->values.fast_period, slow = *c->values.slow_period;
  if (auto ok = validate_given(c->given, {{outside(fast, 2, 200), "KAMA periods must be between 2 and 200"},
                                          {outside(slow, 2, 200), "KAMA periods must be between 2 and 200"},
                                          {fast >= slow, "fast_period must be less than slow_period"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  const auto& closes = input.closes;
  // One bar more than the slow period is required because the scan starts at slow + 1. With the
  // default 20, exactly 21 closes pass the check but yield all zeros.
  if (auto ok = require_bars(closes.size(), std::size_t{slow} + 1, "Insufficient data for Dual KAMA Crossover strategy");
      !ok)
    return std::unexpected(std::move(ok.error()));
  auto fast_line = indicators::trend::kama(closes, indicators::trend::KAMAConfig{fast, {}, {}});
  if (!fast_line) return std::unexpected(StrategyError(fast_line.error()));
  auto slow_line = indicators::trend::kama(closes, indicators::trend::KAMAConfig{slow, {}, {}});
  if (!slow_line) return std::unexpected(StrategyError(slow_line.error()));

  // The side the fast line was last seen on, outside the band; a signal is
  // a change of side, however many bars the band held it.
  enum class Side { Undecided, Above, Below } side = Side::Undecided;
  const std::size_t n = closes.size();
  Signals out(n, 0);
  for (std::size_t t = std::size_t{slow} + 1; t < n; ++t) {
    const double f = (*fast_line)[t], s = (*slow_line)[t];
    // A skipped bar leaves side unchanged, so a cross that spans NaN bars still signals at the
    // next valid one.
    if (std::isnan(f) || std::isnan(s)) continue;
    // The band scales with magnitude: around 100 it is 1e-7, and when both values are below 1 in
    // size it stays at 1e-9.
    const double tolerance = 1e-9 * std::max({std::fabs(f), std::fabs(s), 1.0});
    // A value inside the band keeps the old side, so Undecided persists until the lines first
    // separate.
    const Side now = f > s + tolerance ? Side::Above : f < s - tolerance ? Side::Below : side;
    // From Undecided neither branch matches, so the first side reached only sets the state and
    // does not signal.
    if (side == Side::Below && now == Side::Above) out[t] = 1;
    else if (side == Side::Above && now == Side::Below) out[t] = -1;
    side = now;
  }
  return out;
}

namespace {
// These keys are snake_case, unlike the camelCase fastPeriod and slowPeriod that FastSlowConfig
// reads.
constexpr std::string_view kBounds = R"([
	{"param_name": "fast_period", "min": 2.0, "max": 15.0, "step": 1.0},
	{"param_name": "slow_period", "min": 10.0, "max": 60.0, "step": 5.0}
])";
constexpr StrategyInfo kInfo{
    "dual_kama_crossover", "Dual KAMA Crossover", "trend", timeframes::kIntraday,
    "Generates buy signals when the fast Kaufman adaptive moving average crosses above the slow one and sell signals "
    "on the opposite cross, with both smoothing constants adapting to trend efficiency",
    kBounds};
const Registrar kRegistrar{registration<DualKamaCrossoverConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::dual_kama_crossover
