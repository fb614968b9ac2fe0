/*
 * Reads the period, checks that it lies in 2..100, gathers highs, lows, closes and volumes through
 * volume_bars, and turns input shorter than the period away. It then hands the closes and the
 * session VWAP to line_crossings. The registrar files run under kInfo, with the shared period
 * range as its optimisation bounds.
 */
#include "strategies/volume/volume_weighted_average_price.hpp"

#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::volume_weighted_average_price {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<VolumeWeightedAveragePriceConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  // The period is checked before the bars are read, so a bad period is reported even for input
  // that has no volumes.
  if (auto ok = validate({{outside(period, 2, 100), "VWAP period must be between 2 and 100"}}); !ok)
    return std::unexpected(std::move(ok.error()));
  auto b = volume_bars(input, "Volume Weighted Average Price");
  if (!b) return std::unexpected(std::move(b.error()));
  const std::size_t n = b->closes.size();
  // Exactly `period` bars pass this check; period 14 needs 14 closes.
  if (n < period)
    return std::unexpected(
        StrategyError::insufficient_data("Insufficient data for Volume Weighted Average Price strategy"));
  // The period is also handed on to line_crossings below, where it is the run's own setting.
  const auto vwap = session_vwap(*b, period);
  return signals::line_crossings(b->closes, vwap, vwap, n, period);
}

namespace {
constexpr StrategyInfo kInfo{
    "volume_weighted_average_price", "Volume Weighted Average Price Trend", "volume", timeframes::kIntraday,
    "Generates buy signals when price crosses above VWAP and sell signals when price crosses below VWAP",
    kPeriodBounds};
const Registrar kRegistrar{registration<VolumeWeightedAveragePriceConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::volume_weighted_average_price
