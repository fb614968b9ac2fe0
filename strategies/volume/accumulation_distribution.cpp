/*
 * Compares the accumulation/distribution line and the close, each with its own value `period` bars
 * earlier. The bars are gathered and checked by volume_bars, the period is validated, and the line
 * is computed once. The loop then marks every bar from `period` on as buy, sell or nothing.
 */
#include "strategies/volume/accumulation_distribution.hpp"

#include "indicators/volume/accumulation_distribution.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/strategy_checks.hpp"
#include "strategies/volume/shared.hpp"

namespace velmoric::strategies::volume::accumulation_distribution {

namespace {
constexpr std::string_view kName = "Accumulation/Distribution";
}  // namespace

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto c = read_config_with_defaults<AccumulationDistributionConfig>(config);
  if (!c) return std::unexpected(std::move(c.error()));
  const std::uint32_t period = *c->period;
  // Bars are gathered before the period is checked, so missing or mismatched volumes are reported
  // ahead of a bad period.
  auto b = volume_bars(input, kName);
  if (!b) return std::unexpected(std::move(b.error()));
  if (auto ok = validate({{outside(period, 5, 50), "Period must be between 5 and 50"}}); !ok)
    return std::unexpected(std::move(ok.error()));
  const std::size_t n = b->closes.size();
  // At least one index i with period <= i < n is needed to compare against i - period.
  if (n <= period)
    return std::unexpected(StrategyError::insufficient_data("Insufficient data for Accumulation/Distribution strategy"));

  const auto ad = indicators::volume::accumulation_distribution(b->highs, b->lows, b->closes, b->volumes);
  const auto closes = b->closes;
  Signals out(n, 0);
  // A state, not an event: every bar of agreement buys, every bar of
  // divergence sells; both falling is no signal.
  for (std::size_t i = period; i < n; ++i) {
    // With a period of 20, bar 25 is compared against bar 5.
    const std::size_t j = i - period;
    const bool flow_rises = ad[i] > ad[j], price_rises = closes[i] > closes[j];
    // Equal values count as not rising. Flow up with price up gives 1, exactly one rising gives
    // -1, and neither rising gives 0.
    out[i] = flow_rises && price_rises ? 1 : flow_rises != price_rises ? -1 : 0;
  }
  return out;
}

namespace {
constexpr StrategyInfo kInfo{
    "accumulation_distribution", "Accumulation/Distribution Line", "volume", timeframes::kIntraday,
    "Generates buy signals when AD line and price are both increasing, sell signals on divergence between AD and "
    "price",
    kPeriodBounds};
const Registrar kRegistrar{registration<AccumulationDistributionConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volume::accumulation_distribution
