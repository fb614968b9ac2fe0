/*
 * Signals where a simple moving average of the closes crosses the volume-weighted average price.
 * The config is read, highs, lows and volumes come from or_closes, and the periods are
 * range-checked only when given. The data must cover the longer of the two periods, the closes
 * must be finite, and all four lengths must match. Both lines then go to line_crossings, which
 * buys where the average crosses over VWAP and sells where it crosses under, from the warm-up bar
 * on.
 */
#include "strategies/trend/sma_vwap_crossover.hpp"

#include <algorithm>

#include "indicators/internal/primitives.hpp"
#include "indicators/volume/vwap.hpp"
#include "strategies/trend/common.hpp"
#include "strategies/utils/level_signals.hpp"

namespace velmoric::strategies::trend::sma_vwap_crossover {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_trend_config<SmaVwapCrossoverConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const SmaVwapCrossoverConfig& p = c->values;
  const auto highs = or_closes(input.highs, input), lows = or_closes(input.lows, input);
  const auto volumes = or_closes(input.volumes, input);
  const auto& closes = input.closes;
  if (auto ok = validate_given(c->given, {{outside(*p.sma_period, 2, 100), "SMA period must be between 2 and 100"},
                                          {outside(*p.vwap_period, 2, 200), "VWAP period must be between 2 and 200"}});
      !ok)
    return std::unexpected(std::move(ok.error()));

  // The warm-up is the larger period. With the defaults 3 and 14, no signal can appear before bar
  // 14.
  const std::size_t warmup = std::max(*p.sma_period, *p.vwap_period);
  // The shortest series is measured, so a series too short for the warm-up gets the
  // insufficient-data error before the length check runs.
  const std::size_t shortest = std::min({volumes.size(), closes.size(), highs.size(), lows.size()});
  if (auto ok = require_bars(shortest, warmup, "Insufficient data for SMA-VWAP crossover strategy"); !ok)
    return std::unexpected(std::move(ok.error()));
  if (auto ok = require_finite(closes); !ok) return std::unexpected(std::move(ok.error()));
  // The average price reads all four series by bar: unequal ones would
  // leave it empty and every bar silently at 0.
  if (auto ok = indicators::check_lengths({highs.size(), lows.size(), closes.size(), volumes.size()}); !ok)
    return std::unexpected(StrategyError(ok.error()));

  const auto line = indicators::internal::sma(closes, *p.sma_period);
  const auto vwap = indicators::volume::vwap(
      highs, lows, closes, volumes,
      indicators::volume::VWAPConfig{*p.vwap_period, *p.price_source, *p.anchored, *p.session_length});
  // Passing vwap as both the buy and the sell line makes this a plain two-way crossing. The bar
  // count is taken from highs, which the length check has already made equal to the others.
  return signals::line_crossings(line, vwap, vwap, highs.size(), warmup);
}

namespace {
constexpr std::string_view kBounds = R"([
	{"param_name": "smaPeriod", "min": 2.0, "max": 10.0, "step": 1.0},
	{"param_name": "vwapPeriod", "min": 5.0, "max": 50.0, "step": 1.0},
	{"param_name": "anchored", "min": 0.0, "max": 1.0, "step": 1.0},
	{"param_name": "sessionLength", "min": 60.0, "max": 1440.0, "step": 60.0}
])";
constexpr StrategyInfo kInfo{"sma_vwap_crossover", "Sma Vwap Crossover", "trend", timeframes::kIntraday,
                             "Generates buy signals when SMA crosses above VWAP and sell signals when SMA crosses "
                             "below VWAP",
                             kBounds};
const Registrar kRegistrar{registration<SmaVwapCrossoverConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::trend::sma_vwap_crossover
