/*
 * A counter-trend Donchian strategy. It reads the shared period, builds the channel of the closes
 * and hands it to line_crossings with the lower edge as the buy line and the upper edge as the
 * sell line, the reverse of the Bollinger breakout's order.
 */
#include "indicators/volatility/bands.hpp"
#include "strategies/registry/strategy_support.hpp"
#include "strategies/utils/level_signals.hpp"
#include "strategies/volatility/bounds.hpp"
#include "strategies/volatility/channel_period.hpp"
#include "strategies/volatility/donchian_breakout.hpp"

namespace velmoric::strategies::volatility::donchian_reversion {

StrategyResult<Signals> run(const StrategyInput& input, std::optional<json::Value> config) {
  auto period = channel_period<DonchianTurtleConfig>(config, "Donchian Reversion period must be between 2 and 100");
  if (!period) return std::unexpected(std::move(period.error()));
  const auto closes = input.closes;
  auto channel = indicators::volatility::donchian_channel(closes, *period);
  if (!channel) return std::unexpected(StrategyError(std::move(channel.error())));
  // Swapping the two lines turns this into a breakout. Here the warm-up is the period itself, not
  // period + 1 as in the breakout.
  return signals::line_crossings(closes, channel->lower, channel->upper, closes.size(), *period);
}

namespace {
constexpr StrategyInfo kInfo{
    "donchian_reversion", "Donchian Mean Reversion Strategy", "volatility", timeframes::kIntraday,
    "Counter-trend strategy: generates buy signals when price crosses over lower channel and sell signals when "
    "price crosses under upper channel",
    kPeriodBounds};
const Registrar kRegistrar{registration<DonchianTurtleConfig, kInfo, &run>};
}  // namespace

}  // namespace velmoric::strategies::volatility::donchian_reversion
